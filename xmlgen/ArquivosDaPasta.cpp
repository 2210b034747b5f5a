/*
 * Helpers for the hidden files made beside a target: nomeOculto builds a name with a random
 * six-character suffix, and nomeOcultoDe recognises exactly that shape. sincronizaPasta flushes
 * the folder, escreveTudo writes a whole buffer, and textoDoErro formats every error text.
 */
#include "xmlgen/ArquivosDaPasta.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace arquivos {

namespace {
constexpr int kSufixo = 6;
// sizeof includes the terminating NUL, so the draw uses sizeof - 1, that is 62 characters.
const char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool letraOuDigito(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}

QByteArray pastaDe(const QString &path) { return QFile::encodeName(QFileInfo(path).absolutePath()) + '/'; }

QByteArray nomeOculto(const QString &path, const QByteArray &meio)
{
    QByteArray nome = pastaDe(path) + '.' + QFile::encodeName(QFileInfo(path).fileName()) + '.' + meio;
    for (int i = 0; i < kSufixo; ++i)
        nome += kLetras[QRandomGenerator::global()->bounded(int(sizeof kLetras - 1))];
    return nome;
}

bool nomeOcultoDe(const QByteArray &nome, const QByteArray &alvo, const QByteArray &meio)
{
    const QByteArray prefixo = '.' + alvo + '.' + meio;
    // The exact length plus an alphanumeric suffix keeps a name like ".x.tmp" with a longer tail
    // from matching.
    return nome.size() == prefixo.size() + kSufixo && nome.startsWith(prefixo)
        && std::all_of(nome.cend() - kSufixo, nome.cend(), letraOuDigito);
}

void sincronizaPasta(const QByteArray &pasta)
{
    // A folder that cannot be opened is skipped without any error.
    const int dir = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

int escreveTudo(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype resta = bytes.size();
    while (resta > 0) {
        const ssize_t n = ::write(fd, p, size_t(resta));
        // An interrupted write is retried. Any other failure returns its errno, and a write of
        // zero bytes is reported as ENOSPC so the loop cannot spin forever.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        p += n;
        resta -= n;
    }
    return 0;
}

std::string textoDoErro(const char *what, const QByteArray &path, int err)
{
    return std::string(what) + ' ' + path.toStdString() + ": " + std::strerror(err);
}

} // namespace arquivos
