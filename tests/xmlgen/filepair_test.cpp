// Files put in place together (FilePair): the record, the renames, the way
// back after a failure or a kill, and what a look at the folder tells.
#include "support/Conteudo.h"
#include "support/FalhasDeArquivo.h"
#include "xmlgen/FilePair.h"
#include "xmlgen/XmlListWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

using Op = FilePair::FileOp;
using Holds = FilePair::Holds;

const QStringList kAlvos{"Lancamento.xml", "Partida.xml"};

// A file system without hard links; the second rename failing.
const FalhaDeArquivo semLinks{Op::Link, nomes::kQualquer, EPERM};
const FalhaDeArquivo segunda{Op::Rename, nomes::kNovoPartida, EIO};

struct PastaDoPar {
    QTemporaryDir dir, fora;
    QString lanc = dir.filePath(QStringLiteral("Lancamento.xml"));
    QString part = dir.filePath(QStringLiteral("Partida.xml"));
    QString registro = dir.filePath(QStringLiteral(".par"));
    // where Lancamento.xml points when it is a symbolic link
    QString apontado = fora.filePath(QStringLiteral("lancamento.xml"));
    XmlListWriter wl{lanc}, wp{part};

    // The old pair (Lancamento.xml only when `lancamentoAntigo`; a symbolic
    // link to a file in another folder when `comoLink`) and the two new
    // files, complete and waiting to go in place.
    explicit PastaDoPar(bool lancamentoAntigo = true, bool comoLink = false)
    {
        if (comoLink) {
            Escreve(apontado, "old L\n");
            ::symlink(QFile::encodeName(apontado).constData(), QFile::encodeName(lanc).constData());
        } else if (lancamentoAntigo) {
            Escreve(lanc, "old L\n");
        }
        Escreve(part, "old P\n");
        for (XmlListWriter *w : {&wl, &wp}) {
            w->begin();
            w->element("numero", w == &wl ? QStringLiteral("L") : QStringLiteral("P"));
            w->complete();
        }
    }
    QStringList Arquivos() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    bool Novo(const QString &path) const { return Conteudo(path).contains("<numero>"); }
    void PoeNoLugar() { FilePair::putInPlace({&wl, &wp}, registro); }
    // Killed between the two renames: the new Lancamento.xml in place, the
    // old one kept by a second name, Partida.xml still the old one (call
    // under ASSERT_NO_FATAL_FAILURE).
    void MorreEntreAsRenomeacoes()
    {
        ASSERT_NO_FATAL_FAILURE(MorreEm({{Op::Rename, nomes::kNovoPartida, kMorre}}, [this] { PoeNoLugar(); }));
        ASSERT_FALSE(GuardadoLancamento().isEmpty());
    }
    // The kept old Lancamento.xml after a kill, by its full path.
    QString GuardadoLancamento() const
    {
        const QStringList g = QDir(dir.path()).entryList({".Lancamento.xml.anterior.*"}, QDir::Hidden | QDir::Files);
        return g.size() == 1 ? dir.filePath(g[0]) : QString();
    }
    // Each line of the record changed by `muda` (its columns in, its
    // columns out).
    void MudaRegistro(const std::function<void(QList<QByteArray> &)> &muda) const
    {
        QList<QByteArray> linhas = Conteudo(registro).split('\n');
        for (QByteArray &l : linhas) {
            if (l.isEmpty())
                continue;
            QList<QByteArray> c = l.split('\t');
            muda(c);
            l = c.join('\t');
        }
        Escreve(registro, linhas.join('\n'));
    }
    // The record as earlier builds wrote it: the first `colunas` columns of
    // each line (11: without the new file's digest; 7: without the old
    // file's identity either).
    void RegistroDeColunas(int colunas) const
    {
        MudaRegistro([colunas](QList<QByteArray> &c) { c = c.mid(0, colunas); });
    }
    // The record as the folder reads after a remount: every device and
    // inode number in it is another.
    void OutrosDispositivos() const
    {
        MudaRegistro([](QList<QByteArray> &c) {
            for (const qsizetype i : {3, 4, 7, 8})
                if (i < c.size() - 1)
                    c[i] = QByteArray::number(c[i].toULongLong() + 1000);
        });
    }
};

} // namespace

TEST(FilePair, GoesInPlaceTogetherOrNotAtAll)
{
    struct Caso {
        const char *nome;
        bool lancamentoAntigo;
        bool pastaNoLugar; // a folder takes Partida.xml's place once both files are complete
    };
    const QList<Caso> casos = {
        {"both replaced", true, false},
        {"second rename fails: the first file comes back", true, true},
        {"second rename fails: the first file had none before", false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString lanc = dir.filePath(QStringLiteral("Lancamento.xml"));
        const QString part = dir.filePath(QStringLiteral("Partida.xml"));
        for (const QString &path : {lanc, part}) {
            if (path == lanc && !c.lancamentoAntigo)
                continue;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old\n");
        }
        XmlListWriter wl(lanc), wp(part);
        for (XmlListWriter *w : {&wl, &wp}) {
            w->begin();
            w->element("numero", QStringLiteral("1"));
            w->complete();
        }
        // Complete and on the disk, but not in place yet.
        EXPECT_EQ(Conteudo(wl.temporaryPath()).count("numero"), 2);
        EXPECT_EQ(Conteudo(part), QByteArray("old\n"));
        if (c.pastaNoLugar) {
            ASSERT_TRUE(QFile::remove(part));
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Partida.xml")));
            EXPECT_THROW(FilePair::putInPlace({&wl, &wp}, dir.filePath(QStringLiteral(".par"))), std::runtime_error);
            EXPECT_EQ(Conteudo(lanc), c.lancamentoAntigo ? QByteArray("old\n") : QByteArray("<missing>"));
            EXPECT_TRUE(QFileInfo(part).isDir());
        } else {
            FilePair::putInPlace({&wl, &wp}, dir.filePath(QStringLiteral(".par")));
            EXPECT_EQ(Conteudo(lanc).count("numero"), 2);
            EXPECT_EQ(Conteudo(lanc), Conteudo(part));
        }
        EXPECT_TRUE(wl.temporaryPath().isEmpty());
        EXPECT_TRUE(wp.temporaryPath().isEmpty());
        QStringList esperado;
        if (c.lancamentoAntigo || !c.pastaNoLugar)
            esperado << QStringLiteral("Lancamento.xml");
        if (!c.pastaNoLugar)
            esperado << QStringLiteral("Partida.xml");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), esperado);
    }
}

TEST(FilePair, FaultsLeaveOldPairOrSayWhatTheFolderHolds)
{
    const FalhaDeArquivo primeira{Op::Rename, nomes::kNovoLancamento, EIO};
    const FalhaDeArquivo volta{Op::Rename, nomes::kAnteriorLancamento, EIO};
    const FalhaDeArquivo voltaSemAnterior{Op::Unlink, nomes::kLancamento, EIO};
    const FalhaDeArquivo registro{Op::Unlink, R"(/\.par$)", EIO, 1};
    // Looks that fail with an I/O error once the put-in-place has measured
    // what it needs (its first look at each name).
    const FalhaDeArquivo olhaGuardado{Op::Look, nomes::kAnteriorLancamento, EIO, 0, 1};
    const FalhaDeArquivo olhaAlvo{Op::Look, nomes::kLancamento, EIO, 0, 1};
    const FalhaDeArquivo olhaPartida{Op::Look, nomes::kPartida, EIO, 0, 1};
    // A file system gone read-only after the first link.
    const FalhaDeArquivo renomeia{Op::Rename, nomes::kQualquer, EROFS};
    const FalhaDeArquivo remove{Op::Unlink, nomes::kQualquer, EROFS};
    // Somebody saves a Lancamento.xml of their own the moment before the
    // new one is renamed onto the name, which was free.
    const FalhaDeArquivo doUsuario{Op::Rename, nomes::kNovoLancamento, 0, 0, 0, [](const char *novo) {
                                       Escreve(QFileInfo(QFile::decodeName(novo)).dir().filePath("Lancamento.xml"),
                                               "the user's\n");
                                   }};
    enum class Fim { NovoPar, ParAntigo, Separado };
    struct Caso {
        const char *nome;
        std::vector<FalhaDeArquivo> falhas;
        bool lancamentoAntigo;
        Fim fim;
        // Separado: what Lancamento.xml holds and whether its kept old file
        // was seen, and what Partida.xml holds; ParAntigo: whether the
        // record and a kept name stay for the next restore.
        Holds lancamento = Holds::New;
        bool guardadoVisto = true;
        bool registroFica = false;
        Holds partida = Holds::Old;
        bool comoLink = false;                 // the old Lancamento.xml is a symbolic link
        const char *lancamentoFinal = nullptr; // ParAntigo: Lancamento.xml's bytes, when not the old ones
    };
    const std::vector<Caso> casos = {
        {"no fault", {}, true, Fim::NovoPar},
        {"no hard links: the old file is renamed aside", {semLinks}, true, Fim::NovoPar},
        {"second rename fails", {segunda}, true, Fim::ParAntigo},
        {"second rename fails, no hard links", {semLinks, segunda}, true, Fim::ParAntigo},
        {"second rename fails, no old Lancamento", {segunda}, false, Fim::ParAntigo},
        {"the record cannot be removed", {registro}, true, Fim::ParAntigo},
        {"a look at Partida.xml fails before anything moves", {{Op::Look, nomes::kPartida, EIO}}, true, Fim::ParAntigo},
        {"a look at the new Partida fails before anything moves",
         {{Op::Look, nomes::kNovoPartida, EIO}},
         true,
         Fim::ParAntigo},
        {"every rename fails: the old pair never left", {renomeia}, true, Fim::ParAntigo},
        {"a file under the kept name: the old one is not moved over it",
         {{Op::Link, nomes::kQualquer, EEXIST}},
         true,
         Fim::ParAntigo},
        {"every rename and removal fails: the record stays",
         {renomeia, remove},
         true,
         Fim::ParAntigo,
         Holds::Old,
         true,
         true},
        {.nome = "a symbolic link as the old Lancamento, second rename fails",
         .falhas = {segunda},
         .lancamentoAntigo = true,
         .fim = Fim::ParAntigo,
         .comoLink = true},
        {.nome = "a symbolic link as the old Lancamento, its rename fails",
         .falhas = {primeira},
         .lancamentoAntigo = true,
         .fim = Fim::ParAntigo,
         .comoLink = true},
        {.nome = "a file appears under Lancamento.xml, which had none, just before the rename",
         .falhas = {doUsuario},
         .lancamentoAntigo = false,
         .fim = Fim::ParAntigo,
         .lancamentoFinal = "the user's\n"},
        {"the way back fails", {segunda, volta}, true, Fim::Separado},
        {"the way back fails, no hard links", {semLinks, segunda, volta}, true, Fim::Separado},
        {"the way back fails, no old Lancamento", {segunda, voltaSemAnterior}, false, Fim::Separado},
        {"a look at the kept Lancamento fails on the way back",
         {segunda, olhaGuardado},
         true,
         Fim::Separado,
         Holds::New,
         false},
        {"one look at the kept Lancamento fails on the way back",
         {segunda, {Op::Look, nomes::kAnteriorLancamento, EIO, 1, 1}},
         true,
         Fim::Separado},
        {"a look at Lancamento.xml fails on the way back", {segunda, olhaAlvo}, true, Fim::Separado, Holds::Unknown},
        {.nome = "a look at Partida.xml fails on the way back",
         .falhas = {segunda, volta, olhaPartida},
         .lancamentoAntigo = true,
         .fim = Fim::Separado,
         .partida = Holds::Unknown},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        PastaDoPar p(c.lancamentoAntigo, c.comoLink);
        std::optional<SplitPairError> separado;
        {
            FalhasDeArquivo falhas(c.falhas);
            try {
                p.PoeNoLugar();
                EXPECT_EQ(c.fim, Fim::NovoPar);
            } catch (const SplitPairError &e) {
                separado = e;
            } catch (const std::runtime_error &e) {
                EXPECT_EQ(c.fim, Fim::ParAntigo) << e.what();
                // the text names what failed
                if (c.registroFica)
                    EXPECT_NE(std::string(e.what()).find(".par"), std::string::npos) << e.what();
            }
        }
        EXPECT_TRUE(p.wl.temporaryPath().isEmpty());
        EXPECT_TRUE(p.wp.temporaryPath().isEmpty());
        const QStringList par = c.lancamentoAntigo || c.fim == Fim::NovoPar || c.lancamentoFinal
            ? QStringList{"Lancamento.xml", "Partida.xml"}
            : QStringList{"Partida.xml"};
        if (c.fim == Fim::NovoPar) {
            EXPECT_TRUE(p.Novo(p.lanc));
            EXPECT_TRUE(p.Novo(p.part));
        } else if (c.fim == Fim::ParAntigo) {
            const QByteArray lancamento = c.lancamentoFinal ? QByteArray(c.lancamentoFinal)
                : c.lancamentoAntigo                        ? QByteArray("old L\n")
                                                            : QByteArray("<missing>");
            EXPECT_EQ(Conteudo(p.lanc), lancamento);
            EXPECT_EQ(Conteudo(p.part), QByteArray("old P\n"));
        }
        if (c.comoLink) // the link itself is back, pointing where it did
            EXPECT_EQ(QFileInfo(p.lanc).symLinkTarget(), p.apontado);
        if (c.fim != Fim::Separado) {
            EXPECT_FALSE(separado);
            EXPECT_EQ(QFileInfo::exists(p.registro), c.registroFica);
            if (c.registroFica)
                EXPECT_TRUE(FilePair::restore(p.registro, kAlvos).empty());
            EXPECT_EQ(p.Arquivos(), par);
            continue;
        }

        // The new Lancamento.xml stayed; the old one is kept where the
        // error says, and the record stays for the next run.
        ASSERT_TRUE(separado);
        EXPECT_TRUE(separado->recordStays);
        ASSERT_EQ(separado->files.size(), 2u);
        const FilePair::File &l = separado->files[0], &pa = separado->files[1];
        EXPECT_EQ(l.target, p.lanc);
        EXPECT_EQ(l.holds, c.lancamento);
        EXPECT_EQ(l.hadOld, c.lancamentoAntigo);
        EXPECT_TRUE(p.Novo(p.lanc));
        EXPECT_EQ(l.oldKeptSeen, c.lancamentoAntigo && c.guardadoVisto);
        if (c.lancamentoAntigo)
            EXPECT_EQ(Conteudo(l.oldKeptAt), QByteArray("old L\n")) << l.oldKeptAt.toStdString();
        else
            EXPECT_TRUE(l.oldKeptAt.isEmpty());
        EXPECT_EQ(pa.target, p.part);
        EXPECT_EQ(pa.holds, c.partida);
        EXPECT_TRUE(pa.hadOld);
        EXPECT_EQ(pa.oldKeptAt.isEmpty(), c.partida == Holds::Old);
        EXPECT_EQ(Conteudo(p.part), QByteArray("old P\n"));
        EXPECT_TRUE(QFileInfo::exists(p.registro));
        // Nothing removes the kept file as a leftover before it is back,
        // not even when a look at the record fails.
        FilePair::removeLeftovers(p.lanc, p.registro);
        {
            FalhasDeArquivo falhas({{Op::Look, R"(/\.par$)", EIO}});
            FilePair::removeLeftovers(p.lanc, p.registro);
        }
        if (c.lancamentoAntigo)
            EXPECT_EQ(Conteudo(l.oldKeptAt), QByteArray("old L\n"));

        // The next time, the old pair comes back whole.
        EXPECT_TRUE(FilePair::restore(p.registro, kAlvos).empty());
        EXPECT_EQ(Conteudo(p.lanc), c.lancamentoAntigo ? QByteArray("old L\n") : QByteArray("<missing>"));
        EXPECT_EQ(Conteudo(p.part), QByteArray("old P\n"));
        EXPECT_EQ(p.Arquivos(), par);
    }
}

TEST(FilePair, KillAtAnyStepOfPuttingThePairInPlaceLeavesOnePairAfterRestore)
{
    // Every call of the put-in-place in turn is where the process dies, and
    // some calls of its way back; each with the record as this build writes
    // it and, where it matters, as the build before wrote it (7 columns).
    const FalhaDeArquivo morreGuardando{Op::Link, nomes::kQualquer, kMorre};
    const FalhaDeArquivo morreEntre{Op::Rename, nomes::kNovoPartida, kMorre};
    const FalhaDeArquivo morreNaVolta{Op::Rename, nomes::kAnteriorLancamento, kMorre};
    const FalhaDeArquivo morreLimpando{Op::Unlink, nomes::kAnteriorLancamento, kMorre};
    struct Passo {
        const char *nome;
        std::vector<FalhaDeArquivo> regras;
        int colunas = 0;       // the record cut to this many columns, as an earlier build wrote it
        bool novo = false;     // killed once the record went: the new pair is the folder's
        bool comoLink = false; // the old Lancamento.xml is a symbolic link
    };
    const std::vector<Passo> passos = {
        {"keeping the old Lancamento", {morreGuardando}},
        {"keeping the old Lancamento, a 7-column record", {morreGuardando}, 7},
        {"moving the old Lancamento aside", {semLinks, {Op::Rename, R"(/Lancamento\.xml$)", kMorre}}},
        {"the old Lancamento aside, the new one not yet in", {semLinks, {Op::Rename, nomes::kNovoLancamento, kMorre}}},
        {"between the two renames", {morreEntre}},
        {"between the two renames, a 7-column record", {morreEntre}, 7},
        {"between the two renames, an 11-column record", {morreEntre}, 11},
        {"between the two renames, no hard links", {semLinks, morreEntre}},
        {"between the two renames, no hard links, a 7-column record", {semLinks, morreEntre}, 7},
        {"before the record goes", {{Op::Unlink, R"(/\.par$)", kMorre}}},
        {"putting the old Lancamento back", {segunda, morreNaVolta}},
        {"putting the old Lancamento back, a 7-column record", {segunda, morreNaVolta}, 7},
        {"putting the old Lancamento back, no hard links, a 7-column record", {semLinks, segunda, morreNaVolta}, 7},
        {.nome = "clearing the kept names", .regras = {morreLimpando}, .novo = true},
        {.nome = "clearing the kept names, the old Lancamento a symbolic link",
         .regras = {morreLimpando},
         .novo = true,
         .comoLink = true},
        {.nome = "clearing the kept names, no hard links, the old Lancamento a symbolic link",
         .regras = {semLinks, morreLimpando},
         .novo = true,
         .comoLink = true},
    };
    for (const Passo &passo : passos) {
        SCOPED_TRACE(passo.nome);
        PastaDoPar p(true, passo.comoLink);
        ASSERT_NO_FATAL_FAILURE(MorreEm(passo.regras, [&p] { p.PoeNoLugar(); }));
        EXPECT_EQ(QFileInfo::exists(p.registro), !passo.novo);
        if (passo.colunas)
            p.RegistroDeColunas(passo.colunas);

        // Silently: the folder holds one pair, and the record is gone; the
        // next run's sweep takes every kept name, a kept link as well.
        EXPECT_TRUE(FilePair::restore(p.registro, kAlvos).empty());
        for (const QString &alvo : {p.lanc, p.part})
            FilePair::removeLeftovers(alvo, p.registro);
        if (passo.novo) {
            EXPECT_TRUE(p.Novo(p.lanc));
            EXPECT_TRUE(p.Novo(p.part));
        } else {
            EXPECT_EQ(Conteudo(p.lanc), QByteArray("old L\n"));
            EXPECT_EQ(Conteudo(p.part), QByteArray("old P\n"));
        }
        EXPECT_EQ(p.Arquivos(), (QStringList{"Lancamento.xml", "Partida.xml"}));
        if (passo.comoLink) // what the link pointed to is untouched
            EXPECT_EQ(Conteudo(p.apontado), QByteArray("old L\n"));
    }
}

TEST(FilePair, RestoreAfterAKillBelievesOnlyWhatItSees)
{
    // Killed between the two renames: the new Lancamento.xml in place, the
    // old one kept by a second name, Partida.xml still the old one.
    enum class Fim {
        ParAntigo, // the old pair back, silently
        Resolvido, // nothing left to put back: the record goes, the split is told
        Separado,  // nothing moved on a guess: the record stays
    };
    struct Caso {
        const char *nome;
        std::vector<FalhaDeArquivo> falhas;
        Fim fim;
        Holds lancamento = Holds::Old; // Resolvido, Separado: what Lancamento.xml holds
        bool guardadoVisto = true;
        bool arquivoDoUsuario = false; // the user puts a Lancamento.xml of their own there
        bool semGuardado = false;      // the user removes the kept old Lancamento
        bool remontada = false;        // the folder's disk mounted again: other device and inode numbers
        bool registroDe7Colunas = false;
        Holds partida = Holds::Old; // Separado: what Partida.xml holds
    };
    const std::vector<Caso> casos = {
        {"a look at the kept Lancamento fails",
         {{Op::Look, nomes::kAnteriorLancamento, EIO}},
         Fim::Separado,
         Holds::New,
         false},
        {"a look at Lancamento.xml fails", {{Op::Look, nomes::kLancamento, EIO}}, Fim::Separado, Holds::Unknown},
        {.nome = "a look at Partida.xml fails",
         .falhas = {{Op::Look, nomes::kPartida, EIO}},
         .fim = Fim::Separado,
         .partida = Holds::Unknown},
        {.nome = "a file of the user's under Lancamento.xml",
         .fim = Fim::Separado,
         .lancamento = Holds::Other,
         .arquivoDoUsuario = true},
        {.nome = "the kept Lancamento is gone", .fim = Fim::Resolvido, .lancamento = Holds::New, .semGuardado = true},
        {.nome = "the kept Lancamento is gone, a 7-column record",
         .fim = Fim::Resolvido,
         .lancamento = Holds::New,
         .semGuardado = true,
         .registroDe7Colunas = true},
        {.nome = "every device and inode number changed", .fim = Fim::ParAntigo, .remontada = true},
        {.nome = "every device and inode number changed, a file of the user's of the same size",
         .fim = Fim::Separado,
         .lancamento = Holds::Other,
         .arquivoDoUsuario = true,
         .remontada = true},
        {.nome = "every device and inode number changed, the kept Lancamento is gone",
         .fim = Fim::Resolvido,
         .lancamento = Holds::New,
         .semGuardado = true,
         .remontada = true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        PastaDoPar p;
        const QByteArray novo = Conteudo(p.wl.temporaryPath());
        ASSERT_NO_FATAL_FAILURE(p.MorreEntreAsRenomeacoes());
        const QString guardado = p.GuardadoLancamento();
        // The user's file: as long as the new one, other bytes.
        QByteArray doUsuario = novo;
        doUsuario.replace("<numero>L<", "<numero>U<");
        if (c.arquivoDoUsuario) {
            ASSERT_TRUE(QFile::remove(p.lanc));
            Escreve(p.lanc, doUsuario);
        }
        if (c.semGuardado)
            ASSERT_TRUE(QFile::remove(guardado));
        if (c.remontada)
            p.OutrosDispositivos();
        if (c.registroDe7Colunas)
            p.RegistroDeColunas(7);
        const QByteArray lancamento = Conteudo(p.lanc);

        std::optional<SplitPairError> separado;
        std::vector<FilePair::File> resolvido;
        {
            FalhasDeArquivo falhas(c.falhas);
            try {
                resolvido = FilePair::restore(p.registro, kAlvos);
            } catch (const SplitPairError &e) {
                separado = e;
            }
        }
        if (c.fim == Fim::ParAntigo) {
            EXPECT_FALSE(separado);
            EXPECT_TRUE(resolvido.empty());
            EXPECT_EQ(Conteudo(p.lanc), QByteArray("old L\n"));
            EXPECT_EQ(p.Arquivos(), (QStringList{"Lancamento.xml", "Partida.xml"}));
            continue;
        }
        if (c.fim == Fim::Resolvido) {
            // Told once: the new Lancamento.xml without its old file, the
            // old Partida.xml; the record is gone and the next restore
            // has nothing to say.
            EXPECT_FALSE(separado);
            ASSERT_EQ(resolvido.size(), 2u);
            EXPECT_EQ(resolvido[0].holds, c.lancamento);
            EXPECT_TRUE(resolvido[0].hadOld);
            EXPECT_TRUE(resolvido[0].oldKeptAt.isEmpty());
            EXPECT_EQ(resolvido[1].holds, Holds::Old);
            EXPECT_EQ(Conteudo(p.lanc), novo);
            EXPECT_EQ(Conteudo(p.part), QByteArray("old P\n"));
            EXPECT_EQ(p.Arquivos(), (QStringList{"Lancamento.xml", "Partida.xml"}));
            EXPECT_TRUE(FilePair::restore(p.registro, kAlvos).empty());
            continue;
        }
        // Nothing moved on a guess: the record, the kept file and whatever
        // is under Lancamento.xml stay as they were.
        ASSERT_TRUE(separado);
        EXPECT_TRUE(separado->recordStays);
        ASSERT_EQ(separado->files.size(), 2u);
        EXPECT_EQ(separado->files[0].holds, c.lancamento);
        if (c.lancamento != Holds::Old) {
            EXPECT_EQ(separado->files[0].oldKeptAt, guardado);
            EXPECT_EQ(separado->files[0].oldKeptSeen, c.guardadoVisto);
            EXPECT_EQ(Conteudo(p.lanc), lancamento);
            EXPECT_EQ(Conteudo(guardado), QByteArray("old L\n"));
        } else {
            EXPECT_EQ(Conteudo(p.lanc), QByteArray("old L\n"));
        }
        EXPECT_EQ(separado->files[1].holds, c.partida);
        EXPECT_EQ(Conteudo(p.part), QByteArray("old P\n"));
        EXPECT_TRUE(QFileInfo::exists(p.registro));

        if (c.arquivoDoUsuario) {
            // Not while the user's file is there, however often it is tried.
            EXPECT_THROW(FilePair::restore(p.registro, kAlvos), SplitPairError);
            EXPECT_EQ(Conteudo(p.lanc), doUsuario);
            // Moved away by the user, it frees the name for the old file.
            ASSERT_TRUE(QFile::rename(p.lanc, p.dir.filePath("meu.xml")));
        }
        EXPECT_TRUE(FilePair::restore(p.registro, kAlvos).empty());
        EXPECT_EQ(Conteudo(p.lanc), QByteArray("old L\n"));
        EXPECT_EQ(Conteudo(p.part), QByteArray("old P\n"));
        QStringList esperado{"Lancamento.xml", "Partida.xml"};
        if (c.arquivoDoUsuario)
            esperado.append("meu.xml");
        EXPECT_EQ(p.Arquivos(), esperado);
    }
}

TEST(FilePair, ARecordLineItCannotReadRefusesTheRecordAndMovesNothing)
{
    // Killed between the two renames, then the record changed: each line
    // of it by `linha` (its text, without the line feed), or the whole text
    // by `todo`.
    struct Caso {
        const char *nome;
        std::function<QByteArray(QByteArray)> linha;
        bool lido;                                  // else refused
        std::function<QByteArray(QByteArray)> todo; // applied after `linha`
    };
    const auto mesma = [](QByteArray l) { return l; };
    const auto coluna = [](int i, QByteArray valor) {
        return [i, valor](QByteArray l) {
            QList<QByteArray> c = l.split('\t');
            c[i < 0 ? c.size() + i : i] = valor;
            return c.join('\t');
        };
    };
    const std::vector<Caso> casos = {
        {"CRLF line ends: read as line ends", [](QByteArray l) { return l + '\r'; }, true},
        {"a last line cut short: passed over", mesma, true,
         [](QByteArray t) { return t + "Partida.xml\t.Partida.xml.abcdef\t-\t1\t2"; }},
        {"a digest that is not hex", coluna(-1, QByteArray(64, 'z')), false},
        {"a digest in capitals",
         [](QByteArray l) {
             QList<QByteArray> c = l.split('\t');
             c.last() = c.last().toUpper();
             return c.join('\t');
         },
         false},
        {"one column more", [](QByteArray l) { return l + "\tnova"; }, false},
        {"a size that is no number", coluna(5, "doze"), false},
        {"a name that is none of the targets", coluna(0, "notas.txt"), false},
        {"a new file's name the put-in-place never gives", coluna(1, "../x"), false},
        {"an empty line", mesma, false, [](QByteArray t) { return "\n" + t; }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        PastaDoPar p;
        const QByteArray novo = Conteudo(p.wl.temporaryPath());
        ASSERT_NO_FATAL_FAILURE(p.MorreEntreAsRenomeacoes());
        const QString guardado = p.GuardadoLancamento();
        QList<QByteArray> linhas = Conteudo(p.registro).split('\n');
        ASSERT_EQ(linhas.size(), 3); // two lines, and nothing after the last line feed
        for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
            linhas[i] = c.linha(linhas[i]);
        QByteArray registro = linhas.join('\n');
        if (c.todo)
            registro = c.todo(registro);
        Escreve(p.registro, registro);
        const QStringList antes = p.Arquivos();

        if (c.lido) {
            EXPECT_TRUE(FilePair::restore(p.registro, kAlvos).empty());
            EXPECT_EQ(Conteudo(p.lanc), QByteArray("old L\n"));
            EXPECT_EQ(Conteudo(p.part), QByteArray("old P\n"));
            EXPECT_EQ(p.Arquivos(), (QStringList{"Lancamento.xml", "Partida.xml"}));
            continue;
        }
        // Refused, naming the kept old files; nothing moved or went, and
        // the leftover sweep leaves them while the record is there.
        try {
            FilePair::restore(p.registro, kAlvos);
            ADD_FAILURE() << "the record was used";
        } catch (const PairRecordError &e) {
            EXPECT_EQ(e.reason, PairRecordError::Reason::NotUnderstood);
            // not Partida.xml's second name, made just before the kill: a
            // hard link of the Partida.xml in place
            ASSERT_EQ(e.keptOld.size(), 1u);
            EXPECT_EQ(e.keptOld[0].keptAt, guardado);
            EXPECT_EQ(e.keptOld[0].target, p.lanc);
        }
        EXPECT_EQ(p.Arquivos(), antes);
        EXPECT_EQ(Conteudo(p.registro), registro);
        for (const QString &alvo : {p.lanc, p.part})
            FilePair::removeLeftovers(alvo, p.registro);
        EXPECT_EQ(Conteudo(p.lanc), novo);
        EXPECT_EQ(Conteudo(guardado), QByteArray("old L\n"));
        EXPECT_EQ(Conteudo(p.part), QByteArray("old P\n"));
    }
    // No record: nothing to do.
    QTemporaryDir vazia;
    EXPECT_TRUE(FilePair::restore(vazia.filePath(".par"), kAlvos).empty());
}

TEST(FilePair, ARecordIsUsedOnlyWhereItTellsWhichKeptOldFileGoesBack)
{
    using Reason = PairRecordError::Reason;
    const FalhaDeArquivo morreGuardando{Op::Link, nomes::kQualquer, kMorre};
    const FalhaDeArquivo morreEntre{Op::Rename, nomes::kNovoPartida, kMorre};
    const FalhaDeArquivo morreNoFim{Op::Unlink, R"(/\.par$)", kMorre};
    enum class Fim {
        Recusado,  // refused: nothing moves, nothing goes
        ParAntigo, // the old pair back, silently
        Usado,     // used: no refusal, the record gone
        Devolvido, // the old pair back, but the record cannot be removed
    };
    struct Caso {
        const char *nome;
        FalhaDeArquivo morte;
        std::function<void(PastaDoPar &)> muda; // what a hand or a tool does after the kill
        Fim fim;
        Reason motivo = Reason::LeavesOut;
        // Recusado, Devolvido: the kept files listed, by target, in their order ("-"
        // after one whose look fails; after one of several of a name, "*"
        // for the one the record names, " earlier" for an earlier run's,
        // " newest" and " older" where none is known)
        QStringList guardados = {};
        std::vector<FalhaDeArquivo> falhas = {}; // while the record is used
        bool comoLink = false;                   // the old Lancamento.xml is a symbolic link
        bool lancamentoAntigo = true;            // there was an old Lancamento.xml
        bool semLinks = false;                   // the old files were renamed aside, not linked
    };
    const auto texto = [](const std::function<QByteArray(QByteArray)> &muda) {
        return [muda](PastaDoPar &p) { Escreve(p.registro, muda(Conteudo(p.registro))); };
    };
    const auto semLinha = [](const char *alvo) {
        return [alvo](QByteArray t) {
            QList<QByteArray> linhas = t.split('\n');
            linhas.removeIf([alvo](const QByteArray &l) { return l.startsWith(alvo); });
            return linhas.join('\n');
        };
    };
    const auto colunaAMais = [](QByteArray t) { return t.replace('\n', "\tnova\n"); };
    // What a run killed after its record went leaves where no sweep runs (a
    // folder whose file system keeps no locks): the old files it kept, a
    // day older than this run's.
    const auto anteriores = [](std::vector<const char *> alvos) {
        return [alvos](PastaDoPar &p) {
            for (const char *alvo : alvos) {
                const QString path = p.dir.filePath(QStringLiteral(".%1.anterior.qwerty").arg(alvo));
                Escreve(path, "older\n");
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
            }
        };
    };
    const auto eAnteriores = [&anteriores](std::function<void(PastaDoPar &)> muda, std::vector<const char *> alvos) {
        return [muda, sobra = anteriores(alvos)](PastaDoPar &p) {
            ASSERT_NO_FATAL_FAILURE(muda(p));
            sobra(p);
        };
    };
    const std::vector<Caso> casos = {
        {"its last line feed gone",
         morreNoFim,
         texto([](QByteArray t) { return t.chopped(1); }),
         Fim::Recusado,
         Reason::LeavesOut,
         {"Lancamento.xml", "Partida.xml"}},
        {"its last line feed gone, Partida.xml's second name the file in place", morreEntre,
         texto([](QByteArray t) { return t.chopped(1); }), Fim::ParAntigo},
        {"emptied",
         morreNoFim,
         texto([](QByteArray) { return QByteArray(); }),
         Fim::Recusado,
         Reason::LeavesOut,
         {"Lancamento.xml", "Partida.xml"}},
        {"emptied, killed between the renames",
         morreEntre,
         texto([](QByteArray) { return QByteArray(); }),
         Fim::Recusado,
         Reason::LeavesOut,
         {"Lancamento.xml"}},
        {"Lancamento.xml's line gone",
         morreNoFim,
         texto(semLinha("Lancamento.xml\t")),
         Fim::Recusado,
         Reason::LeavesOut,
         {"Lancamento.xml", "Partida.xml"}},
        {"the kept name on Lancamento.xml's line changed",
         morreNoFim,
         [](PastaDoPar &p) {
             const QByteArray guardado = QFile::encodeName(QFileInfo(p.GuardadoLancamento()).fileName());
             Escreve(p.registro, Conteudo(p.registro).replace(guardado, ".Lancamento.xml.anterior.zzzzzz"));
         },
         Fim::Recusado,
         Reason::LeavesOut,
         {"Lancamento.xml", "Partida.xml"}},
        // Killed before anything was kept, the folder holding an earlier
        // run's kept file: the record's identity of the old file tells that it
        // is in place; a record of a build that wrote no identity cannot.
        {"a kept file an earlier sweep left, beside a record of nothing kept yet", morreGuardando,
         anteriores({"Partida.xml"}), Fim::ParAntigo},
        {"a kept file an earlier sweep left, beside a 7-column record of nothing kept yet",
         morreGuardando,
         eAnteriores([](PastaDoPar &p) { p.RegistroDeColunas(7); }, {"Partida.xml"}),
         Fim::Recusado,
         Reason::LeavesOut,
         {"Partida.xml"}},
        {"Partida.xml's line gone, the look at its kept file failing",
         morreNoFim,
         texto(semLinha("Partida.xml\t")),
         Fim::Recusado,
         Reason::LeavesOut,
         {"Lancamento.xml", "Partida.xml-"},
         {{Op::Look, nomes::kAnteriorPartida, EIO}}},
        {"a line it cannot read, the look at a kept file failing",
         morreNoFim,
         texto(colunaAMais),
         Fim::Recusado,
         Reason::NotUnderstood,
         {"Lancamento.xml-", "Partida.xml"},
         {{Op::Look, nomes::kAnteriorLancamento, EIO}}},
        {"a line it cannot read, the old Lancamento.xml a symbolic link",
         morreNoFim,
         texto(colunaAMais),
         Fim::Recusado,
         Reason::NotUnderstood,
         {"Lancamento.xml", "Partida.xml"},
         {},
         true},
        {"a second name in another folder, as a backup by hard links makes",
         morreNoFim,
         [](PastaDoPar &p) {
             ASSERT_EQ(::link(QFile::encodeName(p.registro).constData(),
                              QFile::encodeName(p.fora.filePath("copia.par")).constData()),
                       0);
         },
         Fim::Recusado,
         Reason::OtherName,
         {"Lancamento.xml", "Partida.xml"}},
        // a kept file put back by hand is no reason to refuse
        {"a line whose kept file is gone", morreNoFim,
         [](PastaDoPar &p) { ASSERT_TRUE(QFile::remove(p.GuardadoLancamento())); }, Fim::Usado},
        // killed while writing the record: nothing was kept yet
        {"no whole line, nothing kept", morreGuardando, texto([](QByteArray t) { return t.left(20); }), Fim::ParAntigo},
        // an earlier run's kept files, where the record tells which to put back
        {"an earlier run's kept files beside a record that names others", morreEntre,
         anteriores({"Lancamento.xml", "Partida.xml"}), Fim::ParAntigo},
        {.nome = "an earlier run's kept files, no hard links",
         .morte = morreEntre,
         .muda = anteriores({"Lancamento.xml", "Partida.xml"}),
         .fim = Fim::ParAntigo,
         .semLinks = true},
        {.nome = "an earlier run's kept file beside a record that says there was none",
         .morte = morreEntre,
         .muda = anteriores({"Lancamento.xml"}),
         .fim = Fim::ParAntigo,
         .lancamentoAntigo = false},
        // killed after Lancamento.xml's rename, before Partida.xml's old file
        // was kept: its line names a kept file never made, and Partida.xml is
        // the old file the record's identity names
        {"an earlier run's kept files, Partida.xml's old file never kept",
         {Op::Link, nomes::kPartida, kMorre},
         anteriores({"Lancamento.xml", "Partida.xml"}),
         Fim::ParAntigo},
        {"an earlier run's kept files, Partida.xml's old file never kept, the disk mounted again",
         {Op::Link, nomes::kPartida, kMorre},
         eAnteriores([](PastaDoPar &p) { p.OutrosDispositivos(); }, {"Lancamento.xml", "Partida.xml"}),
         Fim::ParAntigo},
        {.nome = "an earlier run's kept files, Partida.xml's old file never kept, no hard links",
         .morte = {Op::Rename, nomes::kPartida, kMorre},
         .muda = anteriores({"Lancamento.xml", "Partida.xml"}),
         .fim = Fim::ParAntigo,
         .semLinks = true},
        // all put back, and only an earlier run's kept files are left to tell of
        {.nome = "an earlier run's kept files, the record not removable once all is back",
         .morte = morreEntre,
         .muda = anteriores({"Lancamento.xml", "Partida.xml"}),
         .fim = Fim::Devolvido,
         .motivo = Reason::NotRemovable,
         .guardados = {"Lancamento.xml earlier", "Partida.xml earlier"},
         .falhas = {{Op::Unlink, R"(/\.par$)", EACCES}}},
        // and where it cannot: listed newest first, or the named one first
        {"an earlier run's kept file beside a record with no line for its name",
         morreNoFim,
         eAnteriores(texto(semLinha("Lancamento.xml\t")), {"Lancamento.xml"}),
         Fim::Recusado,
         Reason::LeavesOut,
         {"Lancamento.xml newest", "Lancamento.xml older", "Partida.xml"}},
        {"an earlier run's kept file beside the named one, another line gone",
         morreNoFim,
         eAnteriores(texto(semLinha("Partida.xml\t")), {"Lancamento.xml"}),
         Fim::Recusado,
         Reason::LeavesOut,
         {"Lancamento.xml*", "Lancamento.xml earlier", "Partida.xml"}},
        {.nome = "an earlier run's kept file beside a line that says there was none, another line gone",
         .morte = morreNoFim,
         .muda = eAnteriores(texto(semLinha("Partida.xml\t")), {"Lancamento.xml"}),
         .fim = Fim::Recusado,
         .guardados = {"Lancamento.xml earlier", "Partida.xml"},
         .lancamentoAntigo = false},
        // a second name of the file in place, made by hand, tells nothing
        // against the kept file the record names
        {"a hand-made second name of the new Lancamento.xml, another line gone",
         morreNoFim,
         [semPartida = texto(semLinha("Partida.xml\t"))](PastaDoPar &p) {
             ASSERT_EQ(::link(QFile::encodeName(p.lanc).constData(),
                              QFile::encodeName(p.dir.filePath(".Lancamento.xml.anterior.manual")).constData()),
                       0);
             semPartida(p);
         },
         Fim::Recusado,
         Reason::LeavesOut,
         {"Lancamento.xml", "Partida.xml"}},
        {"an earlier run's kept file beside a line whose kept file is gone",
         morreNoFim,
         eAnteriores([](PastaDoPar &p) { ASSERT_TRUE(QFile::remove(p.GuardadoLancamento())); }, {"Lancamento.xml"}),
         Fim::Recusado,
         Reason::LeavesOut,
         {"Lancamento.xml", "Partida.xml"}},
        // killed between the renames: Partida.xml's second name shows its
        // old file there, the record read or not
        {"an earlier run's kept Partida.xml, Lancamento.xml's line gone",
         morreEntre,
         eAnteriores(texto(semLinha("Lancamento.xml\t")), {"Partida.xml"}),
         Fim::Recusado,
         Reason::LeavesOut,
         {"Lancamento.xml", "Partida.xml earlier"}},
        {"an earlier run's kept Partida.xml, a second name of the record",
         morreEntre,
         eAnteriores(
             [](PastaDoPar &p) {
                 ASSERT_EQ(::link(QFile::encodeName(p.registro).constData(),
                                  QFile::encodeName(p.fora.filePath("copia.par")).constData()),
                           0);
             },
             {"Partida.xml"}),
         Fim::Recusado,
         Reason::OtherName,
         {"Lancamento.xml", "Partida.xml earlier"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        PastaDoPar p(c.lancamentoAntigo, c.comoLink);
        std::vector<FalhaDeArquivo> morte{c.morte};
        if (c.semLinks)
            morte.push_back(semLinks);
        ASSERT_NO_FATAL_FAILURE(MorreEm(morte, [&p] { p.PoeNoLugar(); }));
        ASSERT_NO_FATAL_FAILURE(c.muda(p));
        const QStringList antes = p.Arquivos();
        const QByteArray registro = Conteudo(p.registro);
        std::optional<PairRecordError> recusa;
        {
            FalhasDeArquivo falhas(c.falhas);
            try {
                FilePair::restore(p.registro, kAlvos);
            } catch (const PairRecordError &e) {
                recusa = e;
            }
        }
        if (c.fim == Fim::Usado) {
            EXPECT_FALSE(recusa) << recusa->what();
            EXPECT_FALSE(QFileInfo::exists(p.registro));
            EXPECT_EQ(Conteudo(p.part), QByteArray("old P\n"));
            continue;
        }
        if (c.fim == Fim::ParAntigo) {
            EXPECT_FALSE(recusa) << recusa->what();
        } else if (!recusa) {
            ADD_FAILURE() << "the record was used";
            continue;
        } else {
            EXPECT_EQ(recusa->reason, c.motivo) << recusa->what();
            QStringList nomeados;
            for (const PairRecordError::Kept &g : recusa->keptOld) {
                EXPECT_TRUE(
                    QFileInfo(g.keptAt).fileName().startsWith('.' + QFileInfo(g.target).fileName() + ".anterior."));
                using Role = PairRecordError::Kept::Role;
                static const std::map<Role, const char *> papel = {{Role::Only, ""},
                                                                   {Role::Named, "*"},
                                                                   {Role::Earlier, " earlier"},
                                                                   {Role::Newest, " newest"},
                                                                   {Role::Older, " older"}};
                nomeados << QFileInfo(g.target).fileName() + (g.seen ? "" : "-") + papel.at(g.role);
                if (g.role != Role::Only) // an earlier run's is one this case put there
                    EXPECT_EQ(Conteudo(g.keptAt).startsWith("older"), g.role == Role::Earlier || g.role == Role::Older);
                if (g.seen) // the old file's date
                    EXPECT_EQ(g.modified, QFileInfo(g.keptAt).fileTime(QFileDevice::FileModificationTime));
            }
            EXPECT_EQ(nomeados, c.guardados);
        }
        if (c.fim == Fim::ParAntigo || c.fim == Fim::Devolvido) {
            EXPECT_EQ(Conteudo(p.lanc), c.lancamentoAntigo ? QByteArray("old L\n") : QByteArray("<missing>"));
            EXPECT_EQ(Conteudo(p.part), QByteArray("old P\n"));
            EXPECT_EQ(QFileInfo::exists(p.registro), c.fim == Fim::Devolvido);
            // An earlier run's kept files stay, for the sweep to take once
            // no record is left.
            const QStringList anteriores = p.Arquivos().filter(".qwerty");
            EXPECT_EQ(anteriores, antes.filter(".qwerty"));
            for (const QString &nome : anteriores)
                EXPECT_EQ(Conteudo(p.dir.filePath(nome)), QByteArray("older\n"));
            if (c.fim == Fim::Devolvido)
                continue;
            for (const QString &alvo : {p.lanc, p.part})
                FilePair::removeLeftovers(alvo, p.registro);
            EXPECT_EQ(p.Arquivos(),
                      (c.lancamentoAntigo ? QStringList{"Lancamento.xml", "Partida.xml"} : QStringList{"Partida.xml"}));
            continue;
        }
        // Nothing moved or went, and the leftover sweep leaves every kept
        // file while the record is there.
        EXPECT_EQ(p.Arquivos(), antes);
        EXPECT_EQ(Conteudo(p.registro), registro);
        for (const QString &alvo : {p.lanc, p.part})
            FilePair::removeLeftovers(alvo, p.registro);
        const QStringList depois = p.Arquivos();
        for (const QString &nome : antes)
            EXPECT_TRUE(depois.contains(nome) || QRegularExpression(R"(^\.\w+\.xml\.\w{6}$)").match(nome).hasMatch())
                << qPrintable(nome); // only the new files' temporary names may go
        for (const PairRecordError::Kept &g : recusa->keptOld)
            EXPECT_TRUE(QFileInfo(g.keptAt).isSymLink() || Conteudo(g.keptAt).startsWith("old"));
    }
}

TEST(FilePair, RenamesReachTheDiskBeforeTheRecordGoes)
{
    // On every way the record goes (in place, back after a failure, back
    // after a kill), the folder is synced after the last rename and before
    // the record's removal, and again after it.
    enum class Caminho { NoLugar, VoltaDaFalha, VoltaDoMorto };
    for (const Caminho caminho : {Caminho::NoLugar, Caminho::VoltaDaFalha, Caminho::VoltaDoMorto}) {
        SCOPED_TRACE(int(caminho));
        PastaDoPar p;
        if (caminho == Caminho::VoltaDoMorto)
            ASSERT_NO_FATAL_FAILURE(p.MorreEntreAsRenomeacoes());
        std::vector<FalhasDeArquivo::Chamada> chamadas;
        {
            FalhasDeArquivo falhas(caminho == Caminho::VoltaDaFalha ? std::vector<FalhaDeArquivo>{segunda}
                                                                    : std::vector<FalhaDeArquivo>{});
            if (caminho == Caminho::VoltaDoMorto)
                EXPECT_TRUE(FilePair::restore(p.registro, kAlvos).empty());
            else if (caminho == Caminho::VoltaDaFalha)
                EXPECT_THROW(p.PoeNoLugar(), std::runtime_error);
            else
                p.PoeNoLugar();
            chamadas = falhas.chamadas();
        }
        EXPECT_FALSE(QFileInfo::exists(p.registro));
        const auto registro = std::find_if(chamadas.begin(), chamadas.end(), [&p](const auto &ch) {
            return ch.op == Op::Unlink && ch.path == p.registro;
        });
        ASSERT_NE(registro, chamadas.end());
        const auto ultimaRenomeacao = std::find_if(std::make_reverse_iterator(registro), chamadas.rend(),
                                                   [](const auto &ch) { return ch.op == Op::Rename; });
        ASSERT_NE(ultimaRenomeacao, chamadas.rend());
        EXPECT_TRUE(std::any_of(ultimaRenomeacao.base(), registro, [](const auto &ch) { return ch.op == Op::Sync; }));
        EXPECT_TRUE(std::any_of(registro, chamadas.end(), [](const auto &ch) { return ch.op == Op::Sync; }));
        if (caminho == Caminho::NoLugar) {
            // and the kept old files' second names go only after that
            const auto sync = std::find_if(registro, chamadas.end(), [](const auto &ch) { return ch.op == Op::Sync; });
            EXPECT_TRUE(std::none_of(
                registro, sync, [](const auto &ch) { return ch.op == Op::Unlink && ch.path.contains(".anterior."); }));
        }
    }
}
