#include "xmlgen/XmlListWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qsizetype kBuffer = 1 << 16;
// A pair's record holds a line of a few hundred bytes for each file.
constexpr qsizetype kMaiorRegistro = 64 * 1024;

// Blanks for the indents, so an indent is one append.
constexpr char kBlanks[] = "                                                                ";
constexpr qsizetype kMaxBlanks = sizeof kBlanks - 1;

// A temporary file of a target "<folder>/<name>" is "<folder>/.<name>.XXXXXX",
// the X being letters or digits: hidden, beside the target, on its file system.
constexpr int kSufixo = 6;
const char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

QByteArray pastaDe(const QString &path) { return QFile::encodeName(QFileInfo(path).absolutePath()) + '/'; }

QByteArray nomeTemporario(const QString &path)
{
    QByteArray tmp = pastaDe(path) + '.' + QFile::encodeName(QFileInfo(path).fileName()) + '.';
    for (int i = 0; i < kSufixo; ++i)
        tmp += kLetras[QRandomGenerator::global()->bounded(int(sizeof kLetras - 1))];
    return tmp;
}

bool letraOuDigito(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

void sincronizaPasta(const QByteArray &pasta)
{
    // A folder that cannot be synced (some file systems refuse it) still
    // holds the whole new files.
    const int dir = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// "<what> <path>: <the system's text of err>", the text of every error here.
std::string textoDoErro(const char *what, const QByteArray &path, int err)
{
    return std::string(what) + ' ' + path.toStdString() + ": " + std::strerror(err);
}

// Writes all of `bytes` to `fd`; 0, or the errno of the write that failed
// (a write that takes nothing counts as a full disk).
int escreveTudo(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype resta = bytes.size();
    while (resta > 0) {
        const ssize_t n = ::write(fd, p, size_t(resta));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        p += n;
        resta -= n;
    }
    return 0;
}
}

XmlListWriter::XmlListWriter(const QString &path) : path_(path) {}

XmlListWriter::~XmlListWriter() { discard(); }

void XmlListWriter::discard() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!tmpPath_.isEmpty())
        ::unlink(tmpPath_.constData());
    tmpPath_.clear();
}

void XmlListWriter::fail(const char *what, int err)
{
    discard();
    throw std::runtime_error(textoDoErro(what, QFile::encodeName(path_), err));
}

void XmlListWriter::begin()
{
    // Never write in place: the temporary file sits next to the target, so
    // the final rename replaces the old file in one step.
    // A folder in the file's place can never be replaced: say so before the
    // pass spends its time on the query.
    struct stat antigo;
    const bool existe = ::stat(QFile::encodeName(path_).constData(), &antigo) == 0;
    if (existe && S_ISDIR(antigo.st_mode))
        fail("cannot replace", EISDIR);
    int err = EEXIST;
    for (int tentativa = 0; tentativa < 100 && fd_ < 0 && err == EEXIST; ++tentativa) {
        const QByteArray tmp = nomeTemporario(path_);
        fd_ = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            tmpPath_ = tmp;
        else
            err = errno;
    }
    if (fd_ < 0)
        fail("cannot write", err);
    // The new file keeps the permissions of the one it replaces.
    if (existe)
        ::fchmod(fd_, antigo.st_mode & 07777);
    buf_.reserve(kBuffer + 4096);
    buf_.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

void XmlListWriter::indent()
{
    // The root is level 0, its children level 1.
    for (qsizetype n = qsizetype(2 * (open_.size() + 1)); n > 0; n -= kMaxBlanks)
        buf_.append(kBlanks, std::min(n, kMaxBlanks));
}

void XmlListWriter::openText(const char *name)
{
    if (!hasRecords_)
        buf_.append("<lista>\n");
    hasRecords_ = true;
    indent();
    buf_.append('<').append(name);
}

void XmlListWriter::startElement(const char *name)
{
    openText(name);
    buf_.append(">\n");
    open_.push_back(name);
}

void XmlListWriter::endElement()
{
    if (open_.empty())
        throw std::logic_error("XmlListWriter: no open element");
    const char *name = open_.back();
    open_.pop_back();
    indent();
    buf_.append("</").append(name).append(">\n");
    if (open_.empty())
        flushIfLarge();
}

void XmlListWriter::element(const char *name, const QString &value)
{
    openText(name);
    if (value.isEmpty()) {
        buf_.append("/>\n");
        return;
    }
    buf_.append('>');
    appendEscaped(buf_, value);
    buf_.append("</").append(name).append(">\n");
}

void XmlListWriter::write()
{
    if (fd_ < 0)
        throw std::logic_error("XmlListWriter: not open");
    if (const int err = escreveTudo(fd_, buf_))
        fail("cannot write", err);
    buf_.resize(0);
}

void XmlListWriter::flushIfLarge()
{
    if (buf_.size() >= kBuffer)
        write();
}

void XmlListWriter::complete()
{
    if (!open_.empty())
        throw std::logic_error("XmlListWriter: element left open");
    buf_.append(hasRecords_ ? "</lista>\n" : "<lista/>\n");
    write();
    // Every byte on the disk before the old file goes: a write the disk
    // refuses late shows up here, not as a short file after the rename.
    if (::fsync(fd_) != 0)
        fail("cannot save", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail("cannot save", errno);
    complete_ = true;
}

QString XmlListWriter::temporaryPath() const { return QFile::decodeName(tmpPath_); }

void XmlListWriter::finish()
{
    complete();
    putInPlace({this});
}

// ------------------------------------------------------ putting files in place

namespace {

XmlListWriter::FileOpHook &ganchoDeArquivo()
{
    static XmlListWriter::FileOpHook gancho;
    return gancho;
}

// Renames that must not replace a file of somebody else's put under the
// name meanwhile: the kernel refuses where a file exists. A file system
// without that kind of rename gets the plain one, checked just before.
int renomeiaSemSubstituir(const QByteArray &de, const QByteArray &para)
{
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    return ::rename(de.constData(), para.constData());
}

// The calls a test may fail; -1 with errno set when they fail.
int operacao(XmlListWriter::FileOp op, const QByteArray &de, const QByteArray &para = {}, bool substitui = true)
{
    if (const auto &gancho = ganchoDeArquivo()) {
        if (const int err = gancho(op, de.constData(), para.isNull() ? nullptr : para.constData())) {
            errno = err;
            return -1;
        }
    }
    switch (op) {
    case XmlListWriter::FileOp::Link: return ::link(de.constData(), para.constData());
    case XmlListWriter::FileOp::Rename:
        return substitui ? ::rename(de.constData(), para.constData()) : renomeiaSemSubstituir(de, para);
    case XmlListWriter::FileOp::Unlink: return ::unlink(de.constData());
    case XmlListWriter::FileOp::Look: break;
    }
    errno = EINVAL;
    return -1;
}

// A look at a name: 0, ENOENT when nothing is there, or the errno of a look
// that failed, which tells nothing about the name (an I/O error is no
// answer that the file is gone).
int olha(const QByteArray &path, struct stat &s)
{
    if (const auto &gancho = ganchoDeArquivo())
        if (const int err = gancho(XmlListWriter::FileOp::Look, path.constData(), nullptr))
            return err;
    return ::lstat(path.constData(), &s) == 0 ? 0 : errno;
}

const QByteArray kAnterior = "anterior.";

// The second name that keeps a target's old file: ".<name>.anterior.XXXXXX".
QByteArray nomeDoAnterior(const QString &path)
{
    const QByteArray tmp = nomeTemporario(path);
    return tmp.left(tmp.size() - kSufixo) + kAnterior + tmp.right(kSufixo);
}

// ".<nome>." + [meio] + six letters or digits: a name this writer gives.
bool nomeNosso(const QByteArray &nome, const QByteArray &alvo, const QByteArray &meio)
{
    const QByteArray prefixo = '.' + alvo + '.' + meio;
    return nome.size() == prefixo.size() + kSufixo && nome.startsWith(prefixo)
        && std::all_of(nome.cend() - kSufixo, nome.cend(), letraOuDigito);
}

qint64 mtimeNs(const struct stat &s) { return qint64(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec; }

// Who a file is: device, inode, size and modification time, so that a
// file under a name can be told apart from anything else put there since.
struct Identidade {
    quint64 dev = 0, ino = 0;
    qint64 tamanho = 0, mtime = 0;

    static Identidade de(const struct stat &s)
    {
        return {quint64(s.st_dev), quint64(s.st_ino), qint64(s.st_size), mtimeNs(s)};
    }
    bool e(const struct stat &s) const { return S_ISREG(s.st_mode) && Identidade::de(s) == *this; }
    bool operator==(const Identidade &) const = default;
};

bool mesmoArquivo(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// One file of a pair as the record holds it: its name, the name of its
// new file while that waits, the name that keeps its old file ("-": there
// was none), who the new file is and, when there was one, who the old
// file was.
struct Entrada {
    QByteArray alvo, novo, antigo; // file names, without the folder
    bool temAntigo = false;
    Identidade idNovo;
    std::optional<Identidade> idAntigo; // unknown in a record without it
};

QByteArray colunas(const Identidade &id)
{
    return QByteArray::number(id.dev) + '\t' + QByteArray::number(id.ino) + '\t' + QByteArray::number(id.tamanho) + '\t'
        + QByteArray::number(id.mtime);
}

QByteArray linhaDoRegistro(const Entrada &e)
{
    QByteArray linha =
        e.alvo + '\t' + e.novo + '\t' + (e.temAntigo ? e.antigo : QByteArray("-")) + '\t' + colunas(e.idNovo);
    if (e.idAntigo)
        linha += '\t' + colunas(*e.idAntigo);
    return linha + '\n';
}

std::optional<Identidade> leIdentidade(const QList<QByteArray> &c, qsizetype i)
{
    bool ok[4];
    const Identidade id{c[i].toULongLong(&ok[0]), c[i + 1].toULongLong(&ok[1]), c[i + 2].toLongLong(&ok[2]),
                        c[i + 3].toLongLong(&ok[3])};
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
        return std::nullopt;
    return id;
}

// The entries of a record that name one of `alvos` and only names this
// writer gives; a line cut short (a run killed while writing the record,
// before anything moved) is no entry. A line without the old file's
// identity (as records were first written) still counts.
std::vector<Entrada> leRegistro(const QByteArray &conteudo, const QList<QByteArray> &alvos)
{
    std::vector<Entrada> entradas;
    const QList<QByteArray> linhas = conteudo.split('\n');
    // the last piece follows the last line feed: empty, or a line cut short
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i) {
        const QList<QByteArray> c = linhas[i].split('\t');
        if ((c.size() != 7 && c.size() != 11) || !alvos.contains(c[0]))
            continue;
        Entrada e;
        e.alvo = c[0];
        e.novo = c[1];
        e.temAntigo = c[2] != "-";
        e.antigo = e.temAntigo ? c[2] : QByteArray();
        const std::optional<Identidade> novo = leIdentidade(c, 3);
        const bool comIdAntigo = c.size() == 11 && e.temAntigo;
        if (comIdAntigo)
            e.idAntigo = leIdentidade(c, 7);
        if (!novo || (comIdAntigo && !e.idAntigo) || !nomeNosso(e.novo, e.alvo, {})
            || (e.temAntigo && !nomeNosso(e.antigo, e.alvo, kAnterior)))
            continue;
        e.idNovo = *novo;
        entradas.push_back(e);
    }
    return entradas;
}

void gravaRegistro(const QByteArray &registro, const QByteArray &conteudo)
{
    const int fd = ::open(registro.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        throw std::runtime_error(textoDoErro("cannot write", registro, errno));
    int err = escreveTudo(fd, conteudo);
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err) {
        ::unlink(registro.constData());
        throw std::runtime_error(textoDoErro("cannot write", registro, err));
    }
}

// What the folder holds under one entry's names, from a look at each.
SplitPairError::File examina(const QByteArray &pasta, const Entrada &e)
{
    using Holds = SplitPairError::Holds;
    SplitPairError::File f;
    f.target = QFile::decodeName(pasta + e.alvo);
    f.hadOld = e.temAntigo;
    struct stat alvo, guardado;
    const int errAlvo = olha(pasta + e.alvo, alvo);
    const int errGuardado = e.temAntigo ? olha(pasta + e.antigo, guardado) : ENOENT;
    if (errAlvo == ENOENT)
        f.holds = Holds::Nothing;
    else if (errAlvo != 0)
        f.holds = Holds::Unknown;
    else if (e.idNovo.e(alvo))
        f.holds = Holds::New;
    else if (e.temAntigo && ((errGuardado == 0 && mesmoArquivo(alvo, guardado)) || (e.idAntigo && e.idAntigo->e(alvo))))
        f.holds = Holds::Old;
    else
        f.holds = Holds::Other;
    if (e.temAntigo && f.holds != Holds::Old && errGuardado != ENOENT) {
        f.oldKeptAt = QFile::decodeName(pasta + e.antigo);
        f.oldKeptSeen = errGuardado == 0;
    }
    return f;
}

// The old pair, as it was before the put-in-place began.
bool parAntigo(const std::vector<SplitPairError::File> &arquivos)
{
    using Holds = SplitPairError::Holds;
    return std::all_of(arquivos.begin(), arquivos.end(), [](const SplitPairError::File &f) {
        return f.hadOld ? f.holds == Holds::Old : f.holds == Holds::Nothing || f.holds == Holds::Other;
    });
}

struct Volta {
    std::vector<SplitPairError::File> soltos; // empty: the old pair is back
    int errRegistro = 0;                      // the record's removal failed
};

// Back to the old files the record names, newest first. Every step can be
// taken again: what is already back stays so. A kept old file goes back
// only over what the put-in-place left at its target (its new file, a
// second name of the old one, or nothing): anything else there is
// somebody else's, and stays, as does a name whose look failed. Then the
// folder is looked at again: when it holds the old pair, the record goes;
// otherwise it stays, and what each name holds is returned.
Volta voltaAoAnterior(const QByteArray &pasta, const QByteArray &registro, const std::vector<Entrada> &entradas)
{
    using Op = XmlListWriter::FileOp;
    for (size_t i = entradas.size(); i-- > 0;) {
        const Entrada &e = entradas[i];
        const QByteArray alvo = pasta + e.alvo;
        struct stat a;
        if (!e.temAntigo) {
            if (olha(alvo, a) == 0 && e.idNovo.e(a))
                operacao(Op::Unlink, alvo);
            continue;
        }
        const QByteArray antigo = pasta + e.antigo;
        struct stat g;
        if (olha(antigo, g) != 0)
            continue; // never moved or already back, or no telling: left as it is
        const int errAlvo = olha(alvo, a);
        if (errAlvo == 0 && mesmoArquivo(a, g))
            operacao(Op::Unlink, antigo); // the old file never left its place
        else if (errAlvo == 0 && e.idNovo.e(a))
            operacao(Op::Rename, antigo, alvo);
        else if (errAlvo == ENOENT)
            operacao(Op::Rename, antigo, alvo, false);
    }
    for (const Entrada &e : entradas)
        operacao(Op::Unlink, pasta + e.novo);

    Volta volta;
    for (const Entrada &e : entradas)
        volta.soltos.push_back(examina(pasta, e));
    if (parAntigo(volta.soltos)) {
        volta.soltos.clear();
        if (operacao(Op::Unlink, registro) != 0 && errno != ENOENT)
            volta.errRegistro = errno;
    }
    sincronizaPasta(pasta);
    return volta;
}

} // namespace

void XmlListWriter::setFileOpHook(FileOpHook hook) { ganchoDeArquivo() = std::move(hook); }

void XmlListWriter::putInPlace(const std::vector<XmlListWriter *> &w, const QString &record)
{
    for (const XmlListWriter *x : w)
        if (!x->complete_ || x->tmpPath_.isEmpty())
            throw std::logic_error("XmlListWriter: file not complete");
    if (w.empty())
        return;
    const QByteArray pasta = pastaDe(w.front()->path_);

    if (w.size() == 1 && record.isEmpty()) {
        XmlListWriter *x = w.front();
        if (operacao(FileOp::Rename, x->tmpPath_, QFile::encodeName(x->path_)) != 0)
            x->fail("cannot save", errno);
        x->tmpPath_.clear();
        sincronizaPasta(pasta);
        return;
    }
    if (record.isEmpty())
        throw std::logic_error("XmlListWriter: files that go in place together need a record");
    for (const XmlListWriter *x : w)
        if (pastaDe(x->path_) != pasta)
            throw std::logic_error("XmlListWriter: files that go in place together share a folder");

    const QByteArray registro = QFile::encodeName(record);
    const auto descarta = [&w] {
        for (XmlListWriter *x : w)
            x->discard();
    };

    // The record first, on the disk before anything moves.
    std::vector<Entrada> entradas;
    QByteArray conteudo;
    for (XmlListWriter *x : w) {
        Entrada e;
        e.alvo = QFile::encodeName(QFileInfo(x->path_).fileName());
        e.novo = x->tmpPath_.mid(pasta.size());
        struct stat s;
        // Whether there is an old file to keep must be known before
        // anything moves.
        if (const int err = olha(pasta + e.alvo, s); err != 0 && err != ENOENT) {
            descarta();
            x->fail("cannot look at", err);
        } else {
            e.temAntigo = err == 0;
        }
        // A folder in a file's place can never be replaced, nor moved aside.
        if (e.temAntigo && S_ISDIR(s.st_mode)) {
            descarta();
            x->fail("cannot replace", EISDIR);
        }
        if (e.temAntigo)
            e.idAntigo = Identidade::de(s);
        for (int tentativa = 0; e.temAntigo && tentativa < 100; ++tentativa) {
            e.antigo = nomeDoAnterior(x->path_).mid(pasta.size());
            struct stat livre;
            if (olha(pasta + e.antigo, livre) == ENOENT)
                break;
        }
        if (const int err = olha(x->tmpPath_, s)) {
            descarta();
            throw std::runtime_error(textoDoErro("cannot look at", x->tmpPath_, err));
        }
        e.idNovo = Identidade::de(s);
        conteudo += linhaDoRegistro(e);
        entradas.push_back(e);
    }
    try {
        gravaRegistro(registro, conteudo);
    } catch (...) {
        descarta();
        throw;
    }
    sincronizaPasta(pasta);

    // The renames, back to back; each old file keeps a second name first.
    size_t feitos = 0;
    int err = 0;
    for (; feitos < entradas.size() && !err; ++feitos) {
        const Entrada &e = entradas[feitos];
        const QByteArray alvo = pasta + e.alvo;
        if (e.temAntigo && operacao(FileOp::Link, alvo, pasta + e.antigo) != 0
            && operacao(FileOp::Rename, alvo, pasta + e.antigo) != 0)
            err = errno;
        else if (operacao(FileOp::Rename, pasta + e.novo, alvo) != 0)
            err = errno;
        else
            w[feitos]->tmpPath_.clear();
    }
    QByteArray culpado = err ? QFile::encodeName(w[feitos - 1]->path_) : QByteArray();
    // The record's removal is the moment the new files become the folder's.
    if (!err && operacao(FileOp::Unlink, registro) != 0) {
        err = errno;
        culpado = registro;
    }

    if (err) {
        const std::string motivo = textoDoErro("cannot save", culpado, err);
        descarta();
        Volta volta = voltaAoAnterior(pasta, registro, entradas);
        if (!volta.soltos.empty())
            throw SplitPairError(motivo + "; the old files could not all be put back", std::move(volta.soltos));
        if (volta.errRegistro)
            throw std::runtime_error(motivo + "; " + textoDoErro("cannot remove", registro, volta.errRegistro));
        throw std::runtime_error(motivo);
    }

    sincronizaPasta(pasta);
    // The second names of the old files; one that stays (it cannot be
    // removed) is a leftover the next run removes.
    for (const Entrada &e : entradas)
        if (e.temAntigo)
            operacao(FileOp::Unlink, pasta + e.antigo);
}

void XmlListWriter::restorePair(const QString &record, const QStringList &targets)
{
    using Reason = PairRecordError::Reason;
    const QByteArray registro = QFile::encodeName(record);
    const QByteArray pasta = pastaDe(record);
    const int fd = ::open(registro.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT)
            return;
        throw PairRecordError(textoDoErro("cannot read", registro, err),
                              err == ELOOP ? Reason::NotAFile : Reason::Unreadable, err);
    }
    QByteArray conteudo;
    struct stat s;
    int err = 0;
    Reason motivo = Reason::Unreadable;
    if (::fstat(fd, &s) != 0) {
        err = errno;
    } else if (!S_ISREG(s.st_mode)) {
        err = EINVAL;
        motivo = Reason::NotAFile;
    } else if (s.st_size > kMaiorRegistro) {
        err = EFBIG;
        motivo = Reason::TooLong;
    } else {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                err = errno;
            if (n <= 0)
                break;
            conteudo.append(buf, n);
            if (conteudo.size() > kMaiorRegistro) {
                err = EFBIG;
                motivo = Reason::TooLong;
                break;
            }
        }
    }
    ::close(fd);
    if (err)
        throw PairRecordError(textoDoErro("cannot read", registro, err), motivo, err);

    QList<QByteArray> alvos;
    for (const QString &t : targets)
        alvos << QFile::encodeName(t);
    Volta volta = voltaAoAnterior(pasta, registro, leRegistro(conteudo, alvos));
    if (!volta.soltos.empty())
        throw SplitPairError("cannot put back the old files of " + registro.toStdString(), std::move(volta.soltos));
    if (volta.errRegistro)
        throw PairRecordError(textoDoErro("cannot remove", registro, volta.errRegistro), Reason::NotRemovable,
                              volta.errRegistro);
}

int XmlListWriter::removeLeftovers(const QString &path, const QString &record)
{
    const QByteArray alvo = QFile::encodeName(QFileInfo(path).fileName());
    const QByteArray pasta = pastaDe(path);
    struct stat s;
    // A record that a look cannot rule out may still need the kept files.
    const bool comRegistro = !record.isEmpty() && olha(QFile::encodeName(record), s) != ENOENT;
    DIR *d = ::opendir(pasta.constData());
    if (!d)
        return 0;
    int removidos = 0;
    while (const dirent *e = ::readdir(d)) {
        const QByteArray nome(e->d_name);
        if (!nomeNosso(nome, alvo, {}) && (comRegistro || !nomeNosso(nome, alvo, kAnterior)))
            continue;
        if (olha(pasta + nome, s) == 0 && S_ISREG(s.st_mode) && ::unlinkat(::dirfd(d), e->d_name, 0) == 0)
            ++removidos;
    }
    ::closedir(d);
    return removidos;
}

void XmlListWriter::appendEscaped(QByteArray &out, const QString &value)
{
    // Straight into the UTF-8 buffer: at most five bytes per UTF-16 unit
    // ("&amp;", "&#13;"; a BMP character takes three, a pair four).
    const qsizetype n = value.size();
    const qsizetype inicio = out.size();
    const qsizetype precisa = inicio + 5 * n;
    if (out.capacity() < precisa)
        out.reserve(std::max(precisa, 2 * out.capacity()));
    out.resize(precisa);
    char *d = out.data() + inicio;
    const char16_t *s = reinterpret_cast<const char16_t *>(value.constData());
    const auto copia = [&d](const char *t, size_t len) {
        std::memcpy(d, t, len);
        d += len;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            switch (u) {
            case u'&': copia("&amp;", 5); break;
            case u'<': copia("&lt;", 4); break;
            case u'>': copia("&gt;", 4); break;
            case u'\r': copia("&#13;", 5); break;
            case u'\t':
            case u'\n': *d++ = char(u); break;
            default: *d++ = u < 0x20 ? ' ' : char(u);
            }
        } else if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t c = QChar::surrogateToUcs4(u, s[i + 1]);
            ++i;
            *d++ = char(0xF0 | (c >> 18));
            *d++ = char(0x80 | ((c >> 12) & 0x3F));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(u) || u == 0xFFFE || u == 0xFFFF) {
            *d++ = ' ';
        } else {
            *d++ = char(0xE0 | (u >> 12));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        }
    }
    out.resize(d - out.constData());
}
