// Benchmark (not a test): the journal renumbering of a large municipality's
// month, set against the engine writing the very same numbers alone.
//
// A year is grown from the sample installation's March journal: every month
// gets `copies` copies of it, each copy of an entry on a day of its own in
// that month and with a key of its own, its old numbers scattered or empty,
// on the fixture's indexes (DATAE, UG, SEQ_QUILMAR). Then March of entity 1
// is renumbered, round by round, in two ways that alternate:
//
//   engine  one statement in one transaction: a MERGE that gives each line
//           the DENSE_RANK of its entry, counting on from February's highest;
//   module  the configuration module's renumbering, asked for as the window
//           asks for it (month and listed entity), checks included.
//
// The same is then done on a year of a third of the copies. For each size:
// min and median time and the module's ratio to the engine; then how the
// time grew from the smaller year to the larger. After every round each way
// must have left the numbers of the tests' own reading of the rule
// (NumeracaoPelaRegra), and the module must have reported that reading's
// entries as its parts; the exit status is 1 when either did not.
//
//   sequencia_benchmark [copies] [rounds]   (defaults: 610 copies, 5 rounds)
//
// 610 copies give a month of about 35.4k journal lines of entity 1 (in thousands of
// entries) and a year of about 550k.
#include "Medicao.h"
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"
#include "platform/FbScript.h"
#include "platform/Regional.h"
#include "shell/udm_Config.h"
#include "support/AcertoDeSequencia.h"
#include "support/FixtureDb.h"
#include "support/MesGrande.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {
// The engine's own one-statement numbering, written here apart from the
// module's text: the rule as the engine would be asked for it by hand.
const char *const kMergeDoMotor =
    "merge into CONDIA_TCE alvo "
    "using (select c.RDB$DB_KEY as k, "
    "(select coalesce(max(SEQ_QUILMAR), 0) from CONDIA_TCE where UG = 1 and extract(month from DATAE) = 2) "
    "+ dense_rank() over (order by e.TIPO, iif(c.IE = 0, 1, c.IE), c.DATAE, coalesce(c.EVENTO, 'NC'), "
    "coalesce(c.CHAVE, c.AUTOMA, 'NC')) as n "
    "from CONDIA_TCE c join TABEMPRESA e on e.EMPRESA = c.UG "
    "where c.UG = 1 and extract(month from c.DATAE) = 3) origem "
    "on alvo.RDB$DB_KEY = origem.k "
    "when matched then update set alvo.SEQ_QUILMAR = origem.n";

qint64 umValor(plat::FbConnection &c, const QString &sql)
{
    plat::FbDataset ds(c, QStringLiteral("valor"));
    ds.open(sql);
    return ds.field(0).asInteger();
}

// A year: the sample's data, then every month filled with copies of the
// sample's March, each copy's entries on a day of their own and with keys
// of their own.
void CarregaAno(FixtureDb &db, int copias)
{
    plat::FbConnection &c = db.conn();
    plat::runScriptFile(c, QStringLiteral(CORVANE_FIXTURES "/../../demo/accounting_data.sql"));
    const qint64 ultimaOriginal = umValor(c, QStringLiteral("select max(ID) from CONDIA_TCE"));

    const QStringList nomes = ColunasDoDiario(c);
    QStringList origem;
    for (const QString &n : nomes)
        origem << QStringLiteral("l.") + n;
    const auto troca = [&](const char *coluna, const QString &expressao) {
        origem.replaceInStrings(QRegularExpression(QStringLiteral("^l\\.%1$").arg(QLatin1String(coluna))), expressao);
    };
    // the day: the copy's own, the same for every line of one entry
    troca("DATAE",
          QStringLiteral("dateadd(mod(k.I + extract(day from l.DATAE), 28) day to "
                         "cast('2024-%%MES%%-01' as date))"));
    troca("CHAVE", QStringLiteral("coalesce(l.CHAVE, 'C') || '/' || k.I"));
    troca("SEQ_QUILMAR", QStringLiteral("iif(mod(k.I, 5) = 0, null, mod(k.I * 7919 + l.ID, 100000))"));

    c.execute(QStringLiteral("create table COPIAS (I integer)"));
    c.startTransaction();
    c.execute(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                             "insert into COPIAS values (:i); i = i + 1; end end")
                  .arg(copias));
    const QString copia = QStringLiteral("insert into CONDIA_TCE (%1) select %2 from CONDIA_TCE l cross join COPIAS k "
                                         "where l.ID <= %3 and extract(month from l.DATAE) = 3")
                              .arg(nomes.join(QLatin1String(", ")), origem.join(QLatin1String(", ")))
                              .arg(ultimaOriginal);
    for (int mes = 1; mes <= 12; ++mes)
        c.execute(QString(copia).replace(QLatin1String("%%MES%%"), QString::number(mes)));
    c.commit();
    c.execute(QStringLiteral("drop table COPIAS"));
    // fresh index statistics, as a database in use has them
    for (const char *indice : {"IX_CONDIA_TCE_DATAE", "IX_CONDIA_TCE_UG", "IX_CONDIA_TCE_SEQ"})
        c.execute(QStringLiteral("set statistics index %1").arg(QLatin1String(indice)));
}

struct Medida {
    int copias = 0;
    qint64 linhasAno = 0, linhasMes = 0, lancamentos = 0;
    std::vector<double> motor, modulo;
    // whether each way left the rule's numbers in every round
    bool motorCerto = true, moduloCerto = true;
};

Medida mede(int copias, int rodadas)
{
    Medida m;
    m.copias = copias;
    FixtureDb db;
    QElapsedTimer t;
    t.start();
    CarregaAno(db, copias);
    plat::FbConnection &c = db.conn();
    m.linhasAno = umValor(c, QStringLiteral("select count(*) from CONDIA_TCE"));
    m.linhasMes =
        umValor(c, QStringLiteral("select count(*) from CONDIA_TCE where UG = 1 and extract(month from DATAE) = 3"));
    std::printf("%d copies: a year of %lld lines, %lld in March of entity 1, ready in %.1f s\n", copias,
                static_cast<long long>(m.linhasAno), static_cast<long long>(m.linhasMes), t.elapsed() / 1000.0);

    const NumeracaoDaRegra regra = NumeracaoPelaRegra(c, 1, 3);

    Tdm_Config cfg(c);
    RelatoSequencia relato;
    cfg.setObservador(&relato);
    const auto modulo = [&] {
        // a report of this round's own: a round that fails shows what it
        // did, never the count of the round before
        relato = RelatoSequencia();
        cfg.AcertaSequencia(PedidoDaLista(cfg, 3, QStringLiteral("0001")));
        if (relato.eventos.value(2) != QLatin1String("fim"))
            std::printf("the module's renumbering did not end well: %s\n",
                        relato.eventos.join(QLatin1String("; ")).toLocal8Bit().constData());
        m.lancamentos = relato.concluidas;
        m.moduloCerto = m.moduloCerto && std::size_t(relato.concluidas) == regra.lancamentos;
    };
    const auto motor = [&] {
        c.startTransaction();
        c.execute(QString::fromLatin1(kMergeDoMotor));
        c.commit();
    };
    // One step's time, from scattered numbers, so that each step writes
    // every line; `certo` keeps whether the step left the rule's numbers.
    const auto cronometra = [&](const std::function<void()> &passo, bool &certo) {
        c.execute(QStringLiteral("update CONDIA_TCE set SEQ_QUILMAR = mod(ID * 7919, 100000) "
                                 "where UG = 1 and extract(month from DATAE) = 3"));
        t.restart();
        passo();
        const double segundos = t.elapsed() / 1000.0;
        certo = certo && NumerosDoDiario(c) == regra.numeros;
        return segundos;
    };
    for (int r = 0; r < rodadas; ++r) {
        const double sMotor = cronometra(motor, m.motorCerto);
        const double sModulo = cronometra(modulo, m.moduloCerto);
        if (r == 0)
            continue; // warm-up
        m.motor.push_back(sMotor);
        m.modulo.push_back(sModulo);
    }
    return m;
}

void relata(const Medida &m)
{
    const double motorMin = *std::min_element(m.motor.begin(), m.motor.end());
    const double moduloMin = *std::min_element(m.modulo.begin(), m.modulo.end());
    std::printf("%d copies (%lld lines in the month, %lld entries), %zu measured rounds after one warm-up\n", m.copias,
                static_cast<long long>(m.linhasMes), static_cast<long long>(m.lancamentos), m.motor.size());
    std::printf("  %-8s %8s %8s %8s %8s\n", "step", "min s", "median s", "min x", "median x");
    std::printf("  %-8s %8.2f %8.2f %8.3f %8.3f\n", "engine", motorMin, medicao::mediana(m.motor), 1.0, 1.0);
    std::printf("  %-8s %8.2f %8.2f %8.3f %8.3f\n", "module", moduloMin, medicao::mediana(m.modulo),
                moduloMin / motorMin, medicao::mediana(m.modulo) / medicao::mediana(m.motor));
    std::printf("  the engine's numbers %s the rule's; the module's numbers and parts %s the rule's\n",
                m.motorCerto ? "are" : "are NOT", m.moduloCerto ? "are" : "are NOT");
}

int uso(std::FILE *saida, const char *programa)
{
    std::fprintf(saida,
                 "usage: %s [copies] [rounds]\n"
                 "  copies  copies of the sample's March in every month (default 610: a month of about 35.4k\n"
                 "          lines of entity 1, a year of about 550k); a year of a third of them follows\n"
                 "  rounds  rounds, the first a warm-up (default 5, at least 2)\n",
                 programa);
    return saida == stdout ? 0 : 2;
}
}

int main(int argc, char **argv)
{
    if (medicao::pedeAjuda(argc, argv))
        return uso(stdout, argv[0]);
    int copias = 610, rodadas = 5;
    if (argc > 3 || !medicao::copiasERodadas(argc, argv, 3, copias, rodadas))
        return uso(stderr, argv[0]);
    QTemporaryDir lock;
    qputenv("FIREBIRD_LOCK", lock.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    plat::setRegional(plat::Regional::portuguese());

    const Medida grande = mede(copias, rodadas);
    const Medida terco = mede(copias / 3, rodadas);
    relata(terco);
    relata(grande);
    const double linhas = double(grande.linhasMes) / double(terco.linhasMes);
    std::printf("from a third to the whole: %.2fx the lines; the engine took %.2fx the time, the module %.2fx\n",
                linhas, medicao::mediana(grande.motor) / medicao::mediana(terco.motor),
                medicao::mediana(grande.modulo) / medicao::mediana(terco.modulo));
    return grande.motorCerto && grande.moduloCerto && terco.motorCerto && terco.moduloCerto ? 0 : 1;
}
