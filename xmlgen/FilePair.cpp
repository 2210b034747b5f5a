#include "xmlgen/FilePair.h"

#include "xmlgen/ArquivosDaPasta.h"
#include "xmlgen/XmlListWriter.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using arquivos::textoDoErro;
using Holds = FilePair::Holds;
using Op = FilePair::FileOp;

namespace {

// A record holds a line of a few hundred bytes for each file.
constexpr qsizetype kMaiorRegistro = 64 * 1024;
// The digest of a new file: fast enough to go unnoticed beside a run.
constexpr auto kResumo = QCryptographicHash::Blake2b_256;
const QByteArray kAnterior = "anterior.";

// ------------------------------------------------------------------ the calls

FilePair::FileOpHook &ganchoDeArquivo()
{
    static FilePair::FileOpHook gancho;
    return gancho;
}

// The calls a test may fail, each through the hook; -1 with errno set when
// they fail. A rename that must not replace (`substitui` false) fails with
// EEXIST where anything is; a file system without that kind of rename gets
// the plain one, right after a look finds the name free. A folder's sync
// is never a failure the caller sees (see sincronizaPasta).
int operacao(Op op, const QByteArray &de, const QByteArray &para = {}, bool substitui = true)
{
    if (const auto &gancho = ganchoDeArquivo()) {
        if (const int err = gancho(op, de.constData(), para.isNull() ? nullptr : para.constData())) {
            errno = err;
            return -1;
        }
    }
    switch (op) {
    case Op::Link: return ::link(de.constData(), para.constData());
    case Op::Rename:
        if (substitui)
            return ::rename(de.constData(), para.constData());
        if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS)
            return -1;
        if (struct stat s; ::lstat(para.constData(), &s) == 0) {
            errno = EEXIST;
            return -1;
        }
        if (errno != ENOENT)
            return -1;
        return ::rename(de.constData(), para.constData());
    case Op::Unlink: return ::unlink(de.constData());
    case Op::Sync: arquivos::sincronizaPasta(de); return 0;
    case Op::Look: break;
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
        if (const int err = gancho(Op::Look, path.constData(), nullptr))
            return err;
    return ::lstat(path.constData(), &s) == 0 ? 0 : errno;
}

// The errors of a link where the file system, or its rules, have no hard
// links for this file (FAT, some shares, protected_hardlinks, a file at
// its limit of links). Any other error, a name already taken above all,
// is a failure.
bool semLinks(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EXDEV || err == EMLINK; }

bool mesmoArquivo(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Makes the renames and removals made so far in the folder durable, before
// a step that must not reach the disk without them.
void sincroniza(const QByteArray &pasta) { operacao(Op::Sync, pasta); }

// The names in the folder `pasta`, in their order; nothing, with errno
// set, when it cannot be read.
std::optional<QList<QByteArray>> nomesNaPasta(const QByteArray &pasta)
{
    DIR *d = ::opendir(pasta.constData());
    if (!d)
        return std::nullopt;
    QList<QByteArray> nomes;
    int err = 0;
    for (;;) {
        errno = 0;
        const dirent *e = ::readdir(d);
        if (!e) {
            err = errno;
            break;
        }
        nomes << QByteArray(e->d_name);
    }
    ::closedir(d);
    if (err) {
        errno = err;
        return std::nullopt;
    }
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

// The names `nomes` as the file system takes them.
QList<QByteArray> nomesCodificados(const QStringList &nomes)
{
    QList<QByteArray> codificados;
    for (const QString &n : nomes)
        codificados << QFile::encodeName(n);
    return codificados;
}

// ------------------------------------------------------------ who a file is

// Device, inode, size and modification time: a file under a name can be
// told apart from anything else put there since, as long as the folder
// stays mounted where it was.
struct Identidade {
    quint64 dev = 0, ino = 0;
    qint64 tamanho = 0, mtime = 0;

    static Identidade de(const struct stat &s)
    {
        return {quint64(s.st_dev), quint64(s.st_ino), qint64(s.st_size),
                qint64(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec};
    }
    bool operator==(const Identidade &) const = default;
};

// A kept old file in the folder: a name a put-in-place gives the old file
// of one of its targets (".<target>.anterior.XXXXXX") that holds anything
// but a folder (the old file may have been a file or a symbolic link; no
// put-in-place keeps a folder), or that a look could not tell about. This
// one test decides what a kept old file is, for the record's check, its
// refusal and the leftovers' sweep alike.
struct Guardado {
    QByteArray nome;    // in the folder
    qsizetype alvo = 0; // which of the targets it keeps the old file of
    int err = 0;        // the errno of a look that failed; 0: seen
    Identidade id;      // seen: who it is; its time is the old file's
    // Whose it is, decided once where the record is checked (decideDonos).
    enum class Dono {
        Registro,  // the record names it: it goes back
        Anterior,  // an earlier run's: where the old file of its name is, is known
        NaoSeSabe, // nothing tells whether it is the old file
    } dono = Dono::NaoSeSabe;
};

// The kept old files among `nomes`, the names the folder holds, in their
// order.
std::vector<Guardado> guardadosEm(const QByteArray &pasta, const QList<QByteArray> &nomes,
                                  const QList<QByteArray> &alvos)
{
    std::vector<Guardado> guardados;
    for (const QByteArray &nome : nomes) {
        for (qsizetype i = 0; i < alvos.size(); ++i) {
            if (!arquivos::nomeOcultoDe(nome, alvos[i], kAnterior))
                continue;
            struct stat g;
            const int err = olha(pasta + nome, g);
            if (err == ENOENT || (err == 0 && S_ISDIR(g.st_mode)))
                continue;
            guardados.push_back({nome, i, err, err == 0 ? Identidade::de(g) : Identidade{}});
        }
    }
    return guardados;
}

// Reads `fd` to its end, a part at a time, into `usa`, which may stop it by
// returning false; 0, or the errno of the read that failed.
template <typename Usa> int leEmPartes(int fd, Usa &&usa)
{
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0 || !usa(buf, qsizetype(n)))
            return 0;
    }
}

// The digest of the regular file `path`, in hex; empty with `err` set when
// it cannot be read (or is no longer the file `s` describes).
QByteArray resumoDe(const QByteArray &path, const struct stat &s, int &err)
{
    err = 0;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return {};
    }
    QCryptographicHash resumo(kResumo);
    struct stat aberto;
    if (::fstat(fd, &aberto) != 0)
        err = errno;
    else if (!mesmoArquivo(aberto, s))
        err = ESTALE;
    if (!err)
        err = leEmPartes(fd, [&resumo](const char *p, qsizetype n) {
            resumo.addData(QByteArrayView(p, n));
            return true;
        });
    ::close(fd);
    return err ? QByteArray() : resumo.result().toHex();
}

// ----------------------------------------------------------------- the record

// One file as the record holds it (see the header).
struct Entrada {
    QByteArray alvo, novo, antigo; // file names, without the folder
    bool temAntigo = false;
    Identidade idNovo;
    QByteArray resumoNovo;              // empty in a record without it
    std::optional<Identidade> idAntigo; // unknown in a record without it
};

enum class Novo { Sim, Nao, NaoSei };

// Whether `s`, a look at the entry's name, is its old file, as its size and
// modification time tell: a remount, or a copy that keeps times, gives it
// other device and inode numbers. No record of an earlier build tells.
bool ehAntigo(const struct stat &s, const Entrada &e)
{
    return e.idAntigo && qint64(s.st_size) == e.idAntigo->tamanho && Identidade::de(s).mtime == e.idAntigo->mtime;
}

// Whether `s`, the look at `path`, is the entry's new file: the same file,
// or, wherever the folder is mounted now, one of the same size and digest.
Novo ehNovo(const QByteArray &path, const struct stat &s, const Entrada &e)
{
    if (!S_ISREG(s.st_mode))
        return Novo::Nao;
    if (Identidade::de(s) == e.idNovo)
        return Novo::Sim;
    if (e.resumoNovo.isEmpty() || qint64(s.st_size) != e.idNovo.tamanho)
        return Novo::Nao;
    int err = 0;
    const QByteArray resumo = resumoDe(path, s, err);
    if (err)
        return Novo::NaoSei;
    return resumo == e.resumoNovo ? Novo::Sim : Novo::Nao;
}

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
    return linha + '\t' + e.resumoNovo + '\n';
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

bool resumoValido(const QByteArray &r)
{
    return r.size() == 64
        && std::all_of(r.begin(), r.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The entries of a record. Every complete line must be an entry of one of
// `alvos` with only names a put-in-place gives, else the record is of no
// use and PairRecordError says so: skipping a line would take a kept old
// file for a leftover. A carriage return before a line feed (the record
// saved by an editor of another system) belongs to the line end. The last
// piece, after the last line feed, is a line cut short (a run killed while
// writing the record, before anything moved) and no entry. Lines of 8 or
// 12 columns end in the digest; those of 11 or 12 hold the old file's
// identity.
std::vector<Entrada> leRegistro(const QByteArray &registro, const QByteArray &conteudo, const QList<QByteArray> &alvos)
{
    const auto ilegivel = [&registro](qsizetype linha) {
        const std::string what = "cannot use line " + std::to_string(linha) + " of";
        return PairRecordError(textoDoErro(what.c_str(), registro, EINVAL), PairRecordError::Reason::NotUnderstood,
                               EINVAL);
    };
    std::vector<Entrada> entradas;
    const QList<QByteArray> linhas = conteudo.split('\n');
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i) {
        QByteArray linha = linhas[i];
        if (linha.endsWith('\r'))
            linha.chop(1);
        const QList<QByteArray> c = linha.split('\t');
        const qsizetype n = c.size();
        if (n != 7 && n != 8 && n != 11 && n != 12)
            throw ilegivel(i + 1);
        Entrada e;
        e.alvo = c[0];
        e.novo = c[1];
        e.temAntigo = c[2] != "-";
        e.antigo = e.temAntigo ? c[2] : QByteArray();
        const std::optional<Identidade> novo = leIdentidade(c, 3);
        if (n >= 11)
            e.idAntigo = leIdentidade(c, 7);
        if (n % 2 == 0)
            e.resumoNovo = c[n - 1];
        if (!novo || (n >= 11 && !e.idAntigo) || (n % 2 == 0 && !resumoValido(e.resumoNovo)) || !alvos.contains(e.alvo)
            || !arquivos::nomeOcultoDe(e.novo, e.alvo)
            || (e.temAntigo && !arquivos::nomeOcultoDe(e.antigo, e.alvo, kAnterior)))
            throw ilegivel(i + 1);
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
    int err = arquivos::escreveTudo(fd, conteudo);
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err) {
        ::unlink(registro.constData());
        throw std::runtime_error(textoDoErro("cannot write", registro, err));
    }
}

// The record's whole text; throws PairRecordError when it cannot be used,
// nothing when there is no record. Anything under its name but a regular
// file with one name is refused before it is opened: opening a device or a
// pipe can have effects of its own, and a second name means a link made
// to it from elsewhere, which no run makes.
std::optional<QByteArray> leArquivoDoRegistro(const QByteArray &registro)
{
    using Reason = PairRecordError::Reason;
    const auto recusa = [&registro](int err, Reason motivo) {
        return PairRecordError(textoDoErro("cannot read", registro, err), motivo, err);
    };
    struct stat visto;
    if (::lstat(registro.constData(), &visto) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw recusa(errno, Reason::Unreadable);
    }
    if (!S_ISREG(visto.st_mode))
        throw recusa(EINVAL, Reason::NotAFile);
    if (visto.st_nlink != 1)
        throw recusa(EMLINK, Reason::OtherName);
    if (visto.st_size > kMaiorRegistro)
        throw recusa(EFBIG, Reason::TooLong);
    const int fd = ::open(registro.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT)
            return std::nullopt;
        throw recusa(err, err == ELOOP ? Reason::NotAFile : Reason::Unreadable);
    }
    // What was opened is what was looked at, not a file put there since;
    // read to no more than a record holds.
    QByteArray conteudo;
    struct stat s;
    int err = ::fstat(fd, &s) != 0 ? errno : mesmoArquivo(s, visto) ? 0 : ESTALE;
    if (!err)
        err = leEmPartes(fd, [&](const char *p, qsizetype n) {
            conteudo.append(p, n);
            return conteudo.size() <= kMaiorRegistro;
        });
    ::close(fd);
    if (err)
        throw recusa(err, Reason::Unreadable);
    if (conteudo.size() > kMaiorRegistro)
        throw recusa(EFBIG, Reason::TooLong);
    return conteudo;
}

// Decides whose each kept old file is, name by name (see the header), and
// drops the second names of the files under their names: they keep nothing
// that is not there. `entradas` is empty when the record cannot be read.
void decideDonos(const QByteArray &pasta, std::vector<Guardado> &guardados, const QList<QByteArray> &alvos,
                 const std::vector<Entrada> &entradas)
{
    using Dono = Guardado::Dono;
    for (qsizetype i = 0; i < alvos.size(); ++i) {
        const auto doAlvo = [i](const Guardado &g) { return g.alvo == i; };
        if (std::none_of(guardados.begin(), guardados.end(), doAlvo))
            continue; // no look at a name that needs none
        struct stat a;
        const bool visto = olha(pasta + alvos[i], a) == 0;
        const auto segundoNome = [&](const Guardado &g) {
            return doAlvo(g) && visto && g.err == 0 && g.id.dev == quint64(a.st_dev) && g.id.ino == quint64(a.st_ino);
        };
        const auto linha =
            std::find_if(entradas.begin(), entradas.end(), [&](const Entrada &e) { return e.alvo == alvos[i]; });
        const bool temLinha = linha != entradas.end();
        const auto indicado = [&](const Guardado &g) {
            return doAlvo(g) && temLinha && linha->temAntigo && g.nome == linha->antigo;
        };
        // where the old file is: kept where the line says, nowhere, or under its name
        const bool localizado = (temLinha && (!linha->temAntigo || (visto && ehAntigo(a, *linha))))
            || std::any_of(guardados.begin(), guardados.end(),
                           [&](const Guardado &g) { return indicado(g) || segundoNome(g); });
        std::erase_if(guardados, segundoNome);
        for (Guardado &g : guardados)
            if (doAlvo(g))
                g.dono = indicado(g) ? Dono::Registro : localizado ? Dono::Anterior : Dono::NaoSeSabe;
    }
}

// The kept old files a refusal lists, by target: the one the record names
// first, then the others newest first, those a look failed at last.
std::vector<PairRecordError::Kept> listaDaRecusa(const QByteArray &pasta, std::vector<Guardado> guardados,
                                                 const QList<QByteArray> &alvos)
{
    using Role = PairRecordError::Kept::Role;
    std::ranges::stable_sort(guardados, {}, [](const Guardado &g) {
        return std::tuple(g.alvo, g.dono != Guardado::Dono::Registro, g.err != 0, -g.id.mtime);
    });
    std::vector<PairRecordError::Kept> lista;
    for (size_t i = 0; i < guardados.size(); ++i) {
        const Guardado &g = guardados[i];
        const bool primeiro = i == 0 || guardados[i - 1].alvo != g.alvo;
        const bool sozinho = primeiro && (i + 1 == guardados.size() || guardados[i + 1].alvo != g.alvo);
        PairRecordError::Kept k{.keptAt = QFile::decodeName(pasta + g.nome),
                                .target = QFile::decodeName(pasta + alvos[g.alvo]),
                                .seen = g.err == 0,
                                .modified = g.err ? QDateTime() : QDateTime::fromMSecsSinceEpoch(g.id.mtime / 1000000)};
        if (g.dono == Guardado::Dono::Anterior)
            k.role = Role::Earlier;
        else if (!sozinho && g.dono == Guardado::Dono::Registro)
            k.role = Role::Named;
        else if (!sozinho && k.seen)
            k.role = primeiro ? Role::Newest : Role::Older;
        lista.push_back(k);
    }
    return lista;
}

// A record the way back can use, and the folder's kept old files, decided.
struct RegistroUtil {
    std::vector<Entrada> entradas;
    std::vector<Guardado> guardados;
};

// The record, once it is known to tell which kept old file goes back under
// each name; nothing when there is none. Throws PairRecordError, with the
// kept old files the folder holds, when it cannot be used;
// std::runtime_error when the folder cannot be listed (no look then tells
// what the record must name). Nothing moves either way.
std::optional<RegistroUtil> registroUtil(const QByteArray &registro, const QList<QByteArray> &alvos)
{
    const QByteArray pasta = arquivos::pastaDe(QFile::decodeName(registro));
    RegistroUtil r;
    std::optional<PairRecordError> recusa;
    try {
        const std::optional<QByteArray> conteudo = leArquivoDoRegistro(registro);
        if (!conteudo)
            return std::nullopt;
        r.entradas = leRegistro(registro, *conteudo, alvos);
    } catch (const PairRecordError &e) {
        recusa = e;
    }
    const std::optional<QList<QByteArray>> nomes = nomesNaPasta(pasta);
    if (!nomes)
        throw std::runtime_error(textoDoErro("cannot list the folder of", registro, errno));
    r.guardados = guardadosEm(pasta, *nomes, alvos);
    decideDonos(pasta, r.guardados, alvos, r.entradas);
    // Used as it is, it could put back the wrong kept file, or let the
    // right one go as a leftover.
    if (const auto g = std::ranges::find(r.guardados, Guardado::Dono::NaoSeSabe, &Guardado::dono);
        !recusa && g != r.guardados.end())
        recusa.emplace(textoDoErro(("cannot use, as it leaves out the kept old file " + g->nome + ",").constData(),
                                   registro, EINVAL),
                       PairRecordError::Reason::LeavesOut, EINVAL);
    if (recusa) {
        // Unused, the record may be all that tells a kept old file from a
        // leftover: whoever removes it must put those files back first, so
        // every refusal names them.
        recusa->keptOld = listaDaRecusa(pasta, std::move(r.guardados), alvos);
        throw *recusa;
    }
    return r;
}

// --------------------------------------------------------------- the way back

// What one name holds, from a look at it and at its kept name once the way
// back is over; `devolvido`: the way back itself saw the old file at the
// name (it renamed the kept file there, or found the name holding it).
FilePair::File examina(const QByteArray &pasta, const Entrada &e, bool devolvido)
{
    FilePair::File f;
    f.target = QFile::decodeName(pasta + e.alvo);
    f.hadOld = e.temAntigo;
    const QByteArray alvo = pasta + e.alvo;
    struct stat a, g;
    const int errAlvo = olha(alvo, a);
    const int errGuardado = e.temAntigo ? olha(pasta + e.antigo, g) : ENOENT;
    // Who the file is decides first, then what the way back saw, then what
    // the file holds: a new file whose bytes are those of the old one is
    // still the old one when the way back put it there.
    const bool antigoVisto =
        devolvido || (errGuardado == 0 && errAlvo == 0 && mesmoArquivo(a, g)) || (errAlvo == 0 && ehAntigo(a, e));
    if (errAlvo == ENOENT) {
        f.holds = Holds::Nothing;
    } else if (errAlvo != 0) {
        f.holds = Holds::Unknown;
    } else if (S_ISREG(a.st_mode) && Identidade::de(a) == e.idNovo) {
        f.holds = Holds::New;
    } else if (e.temAntigo && antigoVisto) {
        f.holds = Holds::Old;
    } else if (const Novo novo = ehNovo(alvo, a, e); novo != Novo::Nao) {
        f.holds = novo == Novo::Sim ? Holds::New : Holds::Unknown;
    } else if (!e.temAntigo) {
        f.holds = Holds::Other;
    } else {
        f.holds = errGuardado == ENOENT ? Holds::MaybeOld : Holds::Other;
    }
    if (e.temAntigo && f.holds != Holds::Old && errGuardado != ENOENT) {
        f.oldKeptAt = QFile::decodeName(pasta + e.antigo);
        f.oldKeptSeen = errGuardado == 0;
    }
    return f;
}

// Whether a later way back can still do something for this name: put its
// kept old file back, or take the new file off a name that had none.
bool aDevolver(const FilePair::File &f)
{
    return f.hadOld ? f.holds != Holds::Old && !f.oldKeptAt.isEmpty()
                    : f.holds == Holds::New || f.holds == Holds::Unknown;
}

// The old pair, as far as a look tells.
bool parAntigo(const std::vector<FilePair::File> &arquivos)
{
    return std::all_of(arquivos.begin(), arquivos.end(),
                       [](const FilePair::File &f) { return f.back() == FilePair::File::Back::Yes; });
}

struct Volta {
    std::vector<FilePair::File> arquivos; // empty: the old pair is back
    bool registroFica = false;            // something is left to put back
    int errRegistro = 0;                  // the record's removal failed
};

// Back to the old files the record names, newest first. Every step can be
// taken again: what is already back stays so. A kept old file goes back
// only over what the put-in-place left at its name (its new file, a second
// name of the old one, or nothing): anything else there is somebody
// else's, and stays, as does a name whose look failed. Then every name is
// looked at again; the record goes unless something is left to put back.
Volta voltaAoAnterior(const QByteArray &pasta, const QByteArray &registro, const std::vector<Entrada> &entradas)
{
    std::vector<bool> devolvido(entradas.size());
    for (size_t i = entradas.size(); i-- > 0;) {
        const Entrada &e = entradas[i];
        const QByteArray alvo = pasta + e.alvo;
        struct stat a;
        if (!e.temAntigo) {
            if (olha(alvo, a) == 0 && ehNovo(alvo, a, e) == Novo::Sim)
                operacao(Op::Unlink, alvo);
            continue;
        }
        const QByteArray antigo = pasta + e.antigo;
        struct stat g;
        if (olha(antigo, g) != 0)
            continue; // never kept or already back, or no telling: left as it is
        const int errAlvo = olha(alvo, a);
        if (errAlvo == 0 && mesmoArquivo(a, g)) {
            devolvido[i] = true; // the old file never left its name
            operacao(Op::Unlink, antigo);
        } else if (errAlvo == 0 && ehNovo(alvo, a, e) == Novo::Sim) {
            devolvido[i] = operacao(Op::Rename, antigo, alvo) == 0;
        } else if (errAlvo == ENOENT) {
            devolvido[i] = operacao(Op::Rename, antigo, alvo, false) == 0;
        }
    }
    for (const Entrada &e : entradas)
        operacao(Op::Unlink, pasta + e.novo);

    Volta volta;
    for (size_t i = 0; i < entradas.size(); ++i)
        volta.arquivos.push_back(examina(pasta, entradas[i], devolvido[i]));
    volta.registroFica = std::any_of(volta.arquivos.begin(), volta.arquivos.end(), aDevolver);
    // What the way back moved is on the disk before the record goes: a
    // file system that keeps its changes out of order could otherwise keep
    // the record's removal and lose a rename back.
    sincroniza(pasta);
    if (!volta.registroFica) {
        if (operacao(Op::Unlink, registro) != 0 && errno != ENOENT)
            volta.errRegistro = errno;
        if (parAntigo(volta.arquivos))
            volta.arquivos.clear();
        sincroniza(pasta);
    }
    return volta;
}

} // namespace

void FilePair::setFileOpHook(FileOpHook hook) { ganchoDeArquivo() = std::move(hook); }

FilePair::File::Back FilePair::File::back() const
{
    switch (holds) {
    case Holds::Old:
    case Holds::MaybeOld: return Back::Yes;
    case Holds::Nothing:
    case Holds::Other: return hadOld ? Back::No : Back::Yes;
    case Holds::New: return Back::No;
    case Holds::Unknown: break;
    }
    return Back::Unknown;
}

// ------------------------------------------------------------ putting in place

void FilePair::putInPlace(const std::vector<XmlListWriter *> &files, const QString &record)
{
    if (files.empty() || record.isEmpty())
        throw std::logic_error("FilePair: no files, or no record");
    const QByteArray pasta = arquivos::pastaDe(files.front()->path());
    for (const XmlListWriter *x : files)
        if (arquivos::pastaDe(x->path()) != pasta)
            throw std::logic_error("FilePair: files that go in place together share a folder");
    for (const XmlListWriter *x : files)
        if (!x->isComplete())
            throw std::logic_error("FilePair: file not complete");

    // From here on the temporary files are the put-in-place's to remove.
    std::vector<Entrada> entradas;
    for (XmlListWriter *x : files) {
        Entrada e;
        e.alvo = QFile::encodeName(QFileInfo(x->path()).fileName());
        e.novo = QFile::encodeName(x->takeTemporary()).mid(pasta.size());
        entradas.push_back(e);
    }
    const auto descarta = [&] {
        for (const Entrada &e : entradas)
            operacao(Op::Unlink, pasta + e.novo);
    };
    const auto falha = [&](const char *what, const QByteArray &path, int err) {
        descarta();
        throw std::runtime_error(textoDoErro(what, path, err));
    };

    // What the record needs, known before anything moves.
    const QByteArray registro = QFile::encodeName(record);
    QByteArray conteudo;
    for (Entrada &e : entradas) {
        const QByteArray alvo = pasta + e.alvo, novo = pasta + e.novo;
        struct stat s;
        const int err = olha(alvo, s);
        if (err != 0 && err != ENOENT)
            falha("cannot look at", alvo, err);
        e.temAntigo = err == 0;
        // A folder in a file's place can never be replaced, nor moved aside.
        if (e.temAntigo && S_ISDIR(s.st_mode))
            falha("cannot replace", alvo, EISDIR);
        if (e.temAntigo)
            e.idAntigo = Identidade::de(s);
        for (int tentativa = 0; e.temAntigo && tentativa < 100; ++tentativa) {
            e.antigo = arquivos::nomeOculto(QFile::decodeName(alvo), kAnterior).mid(pasta.size());
            struct stat livre;
            if (olha(pasta + e.antigo, livre) == ENOENT)
                break;
        }
        if (const int err = olha(novo, s))
            falha("cannot look at", novo, err);
        e.idNovo = Identidade::de(s);
        int errResumo = 0;
        e.resumoNovo = resumoDe(novo, s, errResumo);
        if (errResumo)
            falha("cannot read", novo, errResumo);
        conteudo += linhaDoRegistro(e);
    }
    try {
        gravaRegistro(registro, conteudo);
    } catch (...) {
        descarta();
        throw;
    }
    sincroniza(pasta);

    // The renames, back to back. Each old file keeps a second name first,
    // where nothing is; the new file then replaces only an old file kept
    // so, and goes onto any other name without replacing.
    size_t feitos = 0;
    int err = 0;
    for (; feitos < entradas.size() && !err; ++feitos) {
        const Entrada &e = entradas[feitos];
        const QByteArray alvo = pasta + e.alvo;
        bool antigoLigado = false; // the name still holds the old file, kept by a link
        if (e.temAntigo) {
            antigoLigado = operacao(Op::Link, alvo, pasta + e.antigo) == 0;
            if (!antigoLigado && (!semLinks(errno) || operacao(Op::Rename, alvo, pasta + e.antigo, false) != 0)) {
                err = errno;
                continue;
            }
        }
        if (operacao(Op::Rename, pasta + e.novo, alvo, antigoLigado) != 0)
            err = errno;
    }
    QByteArray culpado = err ? pasta + entradas[feitos - 1].alvo : QByteArray();
    // The record's removal is the moment the new files become the folder's:
    // the renames reach the disk first, so that no file system keeps the
    // removal without them and lets a later run take a kept old file for a
    // leftover.
    if (!err) {
        sincroniza(pasta);
        if (operacao(Op::Unlink, registro) != 0) {
            err = errno;
            culpado = registro;
        }
    }

    if (err) {
        const std::string motivo = textoDoErro("cannot save", culpado, err);
        // the way back removes the new files that did not go in place too
        Volta volta = voltaAoAnterior(pasta, registro, entradas);
        if (!volta.arquivos.empty())
            throw SplitPairError(motivo + "; the old files could not all be put back", std::move(volta.arquivos),
                                 volta.registroFica);
        if (volta.errRegistro)
            throw std::runtime_error(motivo + "; " + textoDoErro("cannot remove", registro, volta.errRegistro));
        throw std::runtime_error(motivo);
    }

    // The record's removal reaches the disk before the second names go, so
    // that no later run finds the record without the old files it names.
    sincroniza(pasta);
    // The second names of the old files; one that stays (it cannot be
    // removed) is a leftover the next run removes.
    for (const Entrada &e : entradas)
        if (e.temAntigo)
            operacao(Op::Unlink, pasta + e.antigo);
}

// ----------------------------------------------------------- at a run's start

void FilePair::checkRecord(const QString &record, const QStringList &targets)
{
    registroUtil(QFile::encodeName(record), nomesCodificados(targets));
}

std::vector<FilePair::File> FilePair::restore(const QString &record, const QStringList &targets)
{
    const QByteArray registro = QFile::encodeName(record);
    const QByteArray pasta = arquivos::pastaDe(record);
    const QList<QByteArray> alvos = nomesCodificados(targets);
    std::optional<RegistroUtil> r = registroUtil(registro, alvos);
    if (!r)
        return {};
    Volta volta = voltaAoAnterior(pasta, registro, r->entradas);
    if (volta.registroFica)
        throw SplitPairError("cannot put back the old files of " + registro.toStdString(), std::move(volta.arquivos),
                             true);
    if (volta.errRegistro) {
        PairRecordError e(textoDoErro("cannot remove", registro, volta.errRegistro),
                          PairRecordError::Reason::NotRemovable, volta.errRegistro);
        // What the record named is back, or gone: only an earlier run's
        // kept files are left, as they were.
        std::erase_if(r->guardados, [](const Guardado &g) { return g.dono != Guardado::Dono::Anterior; });
        e.keptOld = listaDaRecusa(pasta, std::move(r->guardados), alvos);
        throw e;
    }
    return std::move(volta.arquivos);
}

int FilePair::removeLeftovers(const QString &path, const QString &record)
{
    const QByteArray alvo = QFile::encodeName(QFileInfo(path).fileName());
    const QByteArray pasta = arquivos::pastaDe(path);
    const std::optional<QList<QByteArray>> nomes = nomesNaPasta(pasta);
    if (!nomes)
        return 0;
    struct stat s;
    int removidos = 0;
    // The new files of killed runs: regular files under their hidden names.
    for (const QByteArray &nome : *nomes)
        if (arquivos::nomeOcultoDe(nome, alvo) && olha(pasta + nome, s) == 0 && S_ISREG(s.st_mode)
            && operacao(Op::Unlink, pasta + nome) == 0)
            ++removidos;
    // Kept old files, once no record can need them (a record that a look
    // cannot rule out may): whatever they are, a file or a symbolic link,
    // as the run's own clean-up removes them. Removing a name removes no
    // data another name still holds.
    if (!record.isEmpty() && olha(QFile::encodeName(record), s) != ENOENT)
        return removidos;
    for (const Guardado &g : guardadosEm(pasta, *nomes, {alvo}))
        if (g.err == 0 && operacao(Op::Unlink, pasta + g.nome) == 0)
            ++removidos;
    return removidos;
}
