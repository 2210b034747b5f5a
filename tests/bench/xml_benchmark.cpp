// Benchmark (not a test): a large synthetic month, the sample installation's
// March journal repeated (support/MesGrande.h), is generated for entity 1 in
// four ways, set against the engine's own work on the same queries:
//
//   engine  select count(*) over each of the run's own queries (the
//           Lancamento union and every section of Partida, with the run's
//           entity filter): the scans the engine cannot avoid, on the
//           engine's default page cache; every ratio is to this step;
//   cached  the same on the page cache the program asks for;
//   fetch   the same queries fetched row by row through the client library,
//           nothing kept;
//   window  the generation window (offscreen), its month, entity and folder
//           typed into its fields and its button clicked;
//   module  the two passes of the generation module without a window.
//
// The steps alternate round by round and the first round is a warm-up. For
// each step: min and median time, the ratio of each to the engine's, and the
// step's own peak memory (the high-water mark is reset before each step).
//
//   xml_benchmark [copies] [rounds] [steps]   (defaults: 470 copies, 5 rounds, all steps)
//
// steps: a comma-separated list of engine, cached, fetch, window, module,
// to profile one of them alone.
//
// 470 copies give about 36k journal lines in the month, 1850 about 140k.
#include "Medicao.h"
#include "platform/Cp1252.h"
#include "platform/FbClient.h"
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"
#include "platform/FbStatus.h"
#include "platform/Paths.h"
#include "platform/Regional.h"
#include "support/FixtureDb.h"
#include "support/GeracaoDb.h"
#include "support/MesGrande.h"
#include "xmlgen/LancamentoBlocos.h"
#include "xmlgen/PartidaSecoes.h"
#include "xmlgen/PartidaSql.h"
#include "xmlgen/UGeraArquivoXML.h"
#include "xmlgen/udmGeraArqXML.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <functional>
#include <vector>

namespace {
const QString kMes = QStringLiteral("03");

long statusKb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(int(qstrlen(campo))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Resets the peak to the current resident size.
void zeraPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The run's own queries, from the code that builds them.
QStringList consultasDaExecucao(const QString &filtro)
{
    QStringList q{lanc::SqlLancamento(kMes, kMes, partida::filtroJornal(filtro))};
    for (const auto &s : partida::secoesPartida())
        if (!s.soDezembro)
            q << partida::sqlSecao(s, kMes, filtro);
    return q;
}

qint64 conta(plat::FbConnection &c, const QString &sql)
{
    plat::FbDataset ds(c, QStringLiteral("conta"));
    ds.setCommandText(QStringLiteral("select count(*) from (") + sql + QStringLiteral(")"));
    ds.open();
    return ds.field(0).asInteger();
}

// Every row through the client library's cursor into one message buffer.
qint64 busca(plat::FbConnection &c, const QString &sql, qint64 *bytes = nullptr)
{
    using namespace Firebird;
    plat::FbStatus st(c.client());
    bool propria = false;
    ITransaction *tra = c.beginWork(propria);
    const QByteArray texto = plat::toCp1252(sql);
    IStatement *stmt =
        c.attachment()->prepare(&st, tra, 0, texto.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    if (st.failed())
        throw c.client().toError(st.get());
    IMessageMetadata *meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> msg(meta->getMessageLength(&st));
    IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
    if (st.failed())
        throw c.client().toError(st.get());
    qint64 n = 0;
    while (rs->fetchNext(&st, msg.data()) == IStatus::RESULT_OK)
        ++n;
    if (bytes)
        *bytes = n * qint64(msg.size());
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    c.endWork(tra, propria, true);
    return n;
}

// The program's page cache for the accounting database, and the engine's
// default (0).
constexpr qint64 kCacheDoPrograma = plat::kJournalCacheBytes;

struct Passo {
    const char *nome;
    std::function<void()> roda;
    qint64 cache = kCacheDoPrograma;
    std::vector<double> tempos;
    long picoKb = 0;
};

// Reopens the database with another page cache (the cache is the
// database's, sized by its first attachment); returns its page buffers.
qint64 reabre(plat::FbConnection &c, qint64 cache)
{
    c.setEmbeddedCacheBytes(cache);
    c.disconnect();
    c.connect();
    plat::FbDataset ds(c, QStringLiteral("buffers"));
    ds.open(QStringLiteral("select MON$PAGE_BUFFERS from MON$DATABASE"));
    return ds.field(0).asInteger();
}

const char *const kPassos[] = {"engine", "cached", "fetch", "window", "module"};

int uso(std::FILE *saida, const char *programa)
{
    std::fprintf(saida,
                 "usage: %s [copies] [rounds] [steps]\n"
                 "  copies  copies of the sample's March journal (default 470, about 36k lines)\n"
                 "  rounds  rounds, the first a warm-up (default 5, at least 2)\n"
                 "  steps   comma-separated, of: engine, cached, fetch, window, module (default all)\n",
                 programa);
    return saida == stdout ? 0 : 2;
}
}

int main(int argc, char **argv)
{
    if (medicao::pedeAjuda(argc, argv))
        return uso(stdout, argv[0]);
    int copias = 470, rodadas = 5;
    if (argc > 4 || !medicao::copiasERodadas(argc, argv, 0, copias, rodadas))
        return uso(stderr, argv[0]);
    if (argc > 3) {
        for (const QString &p : QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','))) {
            if (std::none_of(std::begin(kPassos), std::end(kPassos),
                             [&](const char *k) { return p == QLatin1String(k); })) {
                std::fprintf(stderr, "unknown step: %s\n", p.toLocal8Bit().constData());
                return uso(stderr, argv[0]);
            }
        }
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // QT_QPA_PLATFORM=xcb measures a real X server
    QTemporaryDir lock;
    qputenv("FIREBIRD_LOCK", lock.path().toLocal8Bit());
    QApplication app(argc, argv);
    plat::useUtf8FileNames();
    plat::setRegional(plat::Regional::portuguese());

    FixtureDb db;
    QElapsedTimer t;
    t.start();
    CarregaMesGrande(db, copias);
    plat::FbConnection &c = db.conn();
    std::printf("synthetic month: %d copies ready in %.1f s\n", copias, t.elapsed() / 1000.0);

    // The filter of the run, set before any query text is built.
    const QString filtro = FiltroDaEntidade(1);
    const QStringList consultas = consultasDaExecucao(filtro);
    qint64 linhasMes = 0, linhasRun = 0, maiorConsulta = 0;
    {
        plat::FbDataset ds(c, QStringLiteral("n"));
        ds.setCommandText(QStringLiteral("select count(*) from CONDIA_TCE where EXTRACT(MONTH FROM DATAE) = 3"));
        ds.open();
        linhasMes = ds.field(0).asInteger();
    }
    qint64 maiorBruto = 0;
    for (const QString &q : consultas) {
        const qint64 n = conta(c, q);
        linhasRun += n;
        maiorConsulta = std::max(maiorConsulta, n);
        qint64 bruto = 0;
        busca(c, q, &bruto);
        maiorBruto = std::max(maiorBruto, bruto);
    }
    std::printf("journal lines in the month: %lld; rows the run writes: %lld in %lld queries\n",
                static_cast<long long>(linhasMes), static_cast<long long>(linhasRun),
                static_cast<long long>(consultas.size()));

    QTemporaryDir saidaJanela, saidaModulo;
    GeracaoDb dm(c);

    std::vector<Passo> passos;
    const auto motor = [&] {
        for (const QString &q : consultas)
            conta(c, q);
    };
    passos.push_back({"engine (count)", motor, 0});
    passos.push_back({"cached (count)", motor});
    passos.push_back({"fetch (client)", [&] {
                          for (const QString &q : consultas)
                              busca(c, q);
                      }});
    passos.push_back({"window", [&] {
                          TfrmGeraArquivoXML janela(dm);
                          janela.show();
                          janela.findChild<QLineEdit *>(QStringLiteral("edCaminho"))
                              ->setText(QDir::toNativeSeparators(saidaJanela.path()) + QDir::separator());
                          janela.findChild<QComboBox *>(QStringLiteral("cboMes"))->setCurrentIndex(2);
                          janela.findChild<QLineEdit *>(QStringLiteral("edEmpresa"))->setText(QStringLiteral("1"));
                          janela.findChild<QAbstractButton *>(QStringLiteral("btnGeraArq"))->click();
                          if (dm.erro)
                              std::printf("window run ended in error\n");
                      }});
    passos.push_back({"module", [&] {
                          dm.FiltroEntidade = filtro;
                          dm.sdtMes = dm._cboMes = kMes;
                          dm.PastaSaida = QDir::toNativeSeparators(saidaModulo.path()) + QDir::separator();
                          dm.Gera_Lancamento();
                          dm.Gera_Partida();
                      }});

    // A third argument keeps only the steps it names (for a profiler).
    if (argc > 3) {
        const QStringList quais = QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','));
        std::erase_if(passos, [&](const Passo &p) {
            return !quais.contains(QString::fromLatin1(p.nome).section(QLatin1Char(' '), 0, 0));
        });
    }
    qint64 cacheAtual = -1;
    for (int r = 0; r < rodadas; ++r) {
        for (Passo &p : passos) {
            if (p.cache != cacheAtual) {
                const qint64 buffers = reabre(c, p.cache);
                if (r == 0)
                    std::printf("%s: %lld page buffers\n", p.nome, static_cast<long long>(buffers));
                cacheAtual = p.cache;
            }
            zeraPico();
            const long antes = statusKb("VmRSS:");
            t.restart();
            p.roda();
            const double s = t.elapsed() / 1000.0;
            if (r == 0)
                continue; // warm-up
            p.tempos.push_back(s);
            p.picoKb = std::max(p.picoKb, statusKb("VmHWM:") - antes);
        }
    }

    // Ratios need the engine's step; without it they read as 0.
    const bool comMotor = !passos.empty() && std::strncmp(passos[0].nome, "engine", 6) == 0;
    const double motorMin = comMotor ? *std::min_element(passos[0].tempos.begin(), passos[0].tempos.end()) : 0;
    const double motorMed = comMotor ? medicao::mediana(passos[0].tempos) : 0;
    std::printf("%d measured rounds after one warm-up\n", rodadas - 1);
    std::printf("%-16s %8s %8s %8s %8s %12s\n", "step", "min s", "median s", "min x", "median x", "peak +KiB");
    for (const Passo &p : passos) {
        const double mn = *std::min_element(p.tempos.begin(), p.tempos.end()), md = medicao::mediana(p.tempos);
        std::printf("%-16s %8.2f %8.2f %8.3f %8.3f %12ld\n", p.nome, mn, md, comMotor ? mn / motorMin : 0,
                    comMotor ? md / motorMed : 0, p.picoKb);
    }
    const auto tam = [&](const char *n) {
        return QFileInfo(saidaModulo.filePath(QString::fromLatin1(n))).size() / 1024;
    };
    std::printf("largest query's raw result: %lld KiB (its rows times the client's row message)\n",
                static_cast<long long>(maiorBruto / 1024));
    std::printf("(the fetch keeps no row: its peak is the engine's own working memory, which every step shares)\n");
    std::printf("largest query: %lld rows; files: Lancamento.xml %lld KiB, Partida.xml %lld KiB\n",
                static_cast<long long>(maiorConsulta), static_cast<long long>(tam("Lancamento.xml")),
                static_cast<long long>(tam("Partida.xml")));
    return 0;
}
