/*
 * Tests TPCASP, the per-state chart-of-accounts settings, against a FakeDataAccess that returns
 * canned packets keyed by SQL text and records every call. The table-driven suite builds one fake
 * per case, constructs TPCASP for a state and year, and checks three things: the queries made at
 * construction, every derived setting, and how many PCASP-bank queries UtilizaPcasp adds. The
 * standalone tests cover several further behaviours: parameter binding, year conversion errors,
 * release of the shared data access on failure and on reset, UFToPCASPUF and TamanhoSubdesdobro
 * lookups, empty result objects, TDataPacket column lookup and CamposContaCorrente.
 */
#include "FakePCASPDataAccess.h"
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPContaCorrente.h"

#include <gtest/gtest.h>

#include <QMap>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using pcasp_teste::FakeDataAccess;
using pcasp_teste::SQL_CGC;
using pcasp_teste::SQL_EXERC;
using pcasp_teste::SQL_PCASP;
using pcasp_teste::SQL_UF;

// In the MG cases this tax number makes a 2017 exercise use FONTE_AGRUPADA; other tax numbers, or
// MG from 2018, get FONTE_SUBSTRING.
const QString CGC_AGRUPADO = QStringLiteral("18.000.000/0001-00");
const QString FONTE_AGRUPADA = QStringLiteral(" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
const QString FONTE_SUBSTRING =
    QStringLiteral(" SUBSTRING(CONDIA_TCE.foncodigo from 2 for 1) ||  SUBSTRING(CONDIA_TCE.vingrupo from 2 for 2) ");

// One ESTADOS_PCASP row: receita, despesa and plano flags and the first year.
struct LinhaEstado {
    // Null exercInicial stands for a NULL EXERC_INICIAL column, not an empty string.
    const char *receita, *despesa, *plano, *exercInicial;
};

// Builds a fresh fake answering all four queries; the default tax number is not CGC_AGRUPADO, so
// MG objects built with it get FONTE_SUBSTRING.
std::shared_ptr<FakeDataAccess> fake(const QString &pcasp, std::optional<LinhaEstado> linha,
                                     const QString &cgc = QStringLiteral("11.111.111/0001-11"))
{
    // Each call returns its own fake, so the call log and query counts of one test never leak into
    // another.
    auto f = std::make_shared<FakeDataAccess>();
    f->respostas[SQL_PCASP] = TDataPacket({QStringLiteral("PCASP")}, {{pcasp}});
    f->respostas[SQL_CGC] = TDataPacket({QStringLiteral("CGC")}, {{cgc}});
    // The UF and EXERC packets always keep their columns; without a row they stay empty, which is
    // how a state missing from ESTADOS_PCASP is simulated.
    TDataPacket uf({QStringLiteral("UTILIZA_RECEITA_PADRAO"), QStringLiteral("UTILIZA_DESPESA_PADRAO"),
                    QStringLiteral("UTILIZA_PLANO_PADRAO")});
    TDataPacket exerc({QStringLiteral("EXERC_INICIAL")});
    if (linha) {
        uf.appendRow({QString::fromLatin1(linha->receita), QString::fromLatin1(linha->despesa),
                      QString::fromLatin1(linha->plano)});
        // A null exercInicial becomes an invalid QVariant, so the code under test sees a NULL
        // column rather than text.
        exerc.appendRow({linha->exercInicial ? QVariant(QString::fromLatin1(linha->exercInicial)) : QVariant()});
    }
    // Both packets are stored even when empty, so the object's queries never hit an unanswered SQL
    // key.
    f->respostas[SQL_UF] = uf;
    f->respostas[SQL_EXERC] = exerc;
    return f;
}

// M2018_ masks have one-digit third and fourth groups where the M_ masks have two; the suffix is
// the level count the case expects alongside the mask.
const char *const M2018_11 = R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)";
const char *const M2018_10 = R"(0000\.00\.0\.0\.00\.00\.00;1;_)";
const char *const M2018_9 = R"(0000\.00\.0\.0\.00\.00;1;_)";
const char *const M2018_8 = R"(0000\.00\.0\.0\.00;1;_)";
const char *const M_11 = R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)";
const char *const M_10 = R"(0000\.00\.00\.00\.00\.00\.00;1;_)";
const char *const M_9 = R"(0000\.00\.00\.00\.00\.00;1;_)";
const char *const M_8 = R"(0000\.00\.00\.00\.00;1;_)";
const char *const M_7 = R"(0000\.00\.00\.00;1;_)";

// One parameterized case: the input state, year, ESTADOS_PCASP row, client flag and optional tax
// number, followed by every expected value.
struct Caso {
    const char *estado, *exercicio;
    std::optional<LinhaEstado> linha;
    const char *pcasp;
    const char *cgc;
    // expected
    const char *ufReceita, *ufDespesa, *ufPlano;
    bool planoPadrao, utilizaPcasp, subdesdobro, plano2018;
    int niveis;
    const char *mascara;
    const char *filtroFonte;
    int consultasPcasp; // chart-of-accounts queries after UtilizaPcasp
};

// PADRAO sets all three standard flags and a first year of 2015, so with the client flag off,
// exercises up to 2014 compare as not using PCASP.
const LinhaEstado PADRAO{"S", "S", "S", "2015"};
const LinhaEstado PROPRIO{"N", "N", "N", "2014"};

// consultasPcasp counts PCASP-bank calls after UtilizaPcasp has run twice: 1 means only the SQL_UF
// query from construction, 2 means one SQL_EXERC was added. Example: PA 2014 with flag "N" reads
// first year "2015", and "2015" > "2014", so PCASP is off.
const Caso casos[] = {
    // PA 2014 with the client flag on: PCASP without asking for the first year
    {"PA", "2014", PADRAO, "S", nullptr, "SP", "SP", "SP", true, true, true, false, 8, M_8, "", 1},
    // ... with the flag off the first year decides: 2015 > 2014
    {"PA", "2014", PADRAO, "N", nullptr, "SP", "SP", "SP", true, false, false, false, 8, M_8, "", 2},
    // the flag only counts for PA in 2014
    {"PA", "2015", PADRAO, "S", nullptr, "SP", "SP", "SP", true, true, true, false, 8, M_8, "", 2},
    // equal years: PCASP in use
    {"SC", "2014", PROPRIO, "S", nullptr, "SC", "SC", "SC", false, true, false, false, 7, M_7, "", 2},
    {"SC", "2013", PROPRIO, "S", nullptr, "SC", "SC", "SC", false, false, false, false, 7, M_7, "", 2},
    // years compare as text: "999" comes after "2014"
    {"SC", "999", PROPRIO, "S", nullptr, "SC", "SC", "SC", false, true, false, false, 7, M_7, "", 2},
    // PE before 2014: standard chart whatever the table says; revenue and expense follow the table
    {"PE", "2013", (LinhaEstado{"N", "S", "N", "2013"}), "S", nullptr, "PE", "SP", "SP", true, true, false, false, 7,
     M_7, "", 2},
    {"PE", "2014", (LinhaEstado{"N", "S", "N", "2013"}), "S", nullptr, "PE", "SP", "PE", false, true, false, false, 7,
     M_7, "", 2},
    // RR, PI, PB before 2014: standard tables for all three
    {"RR", "2013", PROPRIO, "S", nullptr, "SP", "SP", "SP", true, false, false, false, 7, M_7, "", 2},
    {"PB", "2013", PROPRIO, "S", nullptr, "SP", "SP", "SP", true, false, false, false, 7, M_7, "", 2},
    {"RR", "2014", PROPRIO, "S", nullptr, "RR", "RR", "RR", false, true, false, false, 7, M_7, "", 2},
    // the state code is compared exactly
    {"rr", "2013", PROPRIO, "S", nullptr, "rr", "rr", "rr", false, false, false, false, 7, M_7, "", 2},
    // TO: the 2018 layout only from 2019
    {"TO", "2018", PROPRIO, "S", nullptr, "TO", "TO", "TO", false, true, true, false, 11, M_11, "", 2},
    {"TO", "2019", PROPRIO, "S", nullptr, "TO", "TO", "TO", false, true, true, true, 11, M2018_11, "", 2},
    {"AL", "2017", PROPRIO, "S", nullptr, "AL", "AL", "AL", false, true, true, false, 11, M_11, "", 2},
    {"RS", "2017", PROPRIO, "S", nullptr, "RS", "RS", "RS", false, true, true, false, 10, M_10, "", 2},
    {"RS", "2018", PROPRIO, "S", nullptr, "RS", "RS", "RS", false, true, true, true, 11, M2018_11, "", 2},
    {"PR", "2017", PROPRIO, "S", nullptr, "PR", "PR", "PR", false, true, true, false, 9, M_9, "", 2},
    {"MT", "2017", PROPRIO, "S", nullptr, "MT", "MT", "MT", false, true, true, false, 8, M_8, "", 2},
    {"BA", "2020", PROPRIO, "S", nullptr, "BA", "BA", "BA", false, true, false, true, 10, M2018_10, "", 2},
    {"AC", "2019", PROPRIO, "S", nullptr, "AC", "AC", "AC", false, true, false, true, 9, M2018_9, "", 2},
    {"RN", "2018", PROPRIO, "S", nullptr, "RN", "RN", "RN", false, true, false, true, 9, M2018_9, "", 2},
    // a state outside every list: 9 levels on the standard revenue from 2019, 8 before
    {"GO", "2019", (LinhaEstado{"S", "N", "N", "2014"}), "S", nullptr, "SP", "GO", "GO", false, true, false, true, 9,
     M2018_9, "", 2},
    {"GO", "2018", (LinhaEstado{"S", "N", "N", "2014"}), "S", nullptr, "SP", "GO", "GO", false, true, false, true, 8,
     M2018_8, "", 2},
    {"GO", "2019", PROPRIO, "S", nullptr, "GO", "GO", "GO", false, true, false, true, 8, M2018_8, "", 2},
    // a state without a row: its own tables, PCASP in use
    {"DF", "2019", std::nullopt, "S", nullptr, "DF", "DF", "DF", false, true, false, true, 8, M2018_8, "", 2},
    // MG: the source expression depends on the tax number and the year
    {"MG", "2017", PROPRIO, "S", "18.000.000/0001-00", "MG", "MG", "MG", false, true, false, false, 7, M_7,
     " CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ", 2},
    {"MG", "2018", PROPRIO, "S", "18.000.000/0001-00", "MG", "MG", "MG", false, true, false, true, 8, M2018_8,
     " SUBSTRING(CONDIA_TCE.foncodigo from 2 for 1) ||  SUBSTRING(CONDIA_TCE.vingrupo from 2 for 2) ", 2},
    {"MG", "2015", PROPRIO, "S", "22.222.222/0001-22", "MG", "MG", "MG", false, true, false, false, 7, M_7,
     " SUBSTRING(CONDIA_TCE.foncodigo from 2 for 1) ||  SUBSTRING(CONDIA_TCE.vingrupo from 2 for 2) ", 2},
};

// Google Test uses this overload to describe a failing parameter, so the message names the state,
// year, client flag and table row rather than raw bytes.
void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.estado << ' ' << c.exercicio << " pcasp=" << c.pcasp;
    // A missing row and a row with a null first year print differently, so the two cases can be
    // told apart in failure output.
    if (c.linha)
        *os << " ESTADOS_PCASP(" << c.linha->receita << c.linha->despesa << c.linha->plano << ' '
            << (c.linha->exercInicial ? c.linha->exercInicial : "null") << ')';
    else
        *os << " no ESTADOS_PCASP row";
    if (c.cgc)
        *os << " cgc=" << c.cgc;
}

class Configuracao : public ::testing::TestWithParam<Caso> {};

// Checks the full construction contract per case: which databases are queried and in what order,
// the bound parameters, and each derived setting.
TEST_P(Configuracao, PerStateSettings)
{
    const Caso &c = GetParam();
    const QString estado = QString::fromLatin1(c.estado);
    // When a case gives no tax number, the fake's default is used, which is not CGC_AGRUPADO.
    auto f = c.cgc ? fake(QString::fromLatin1(c.pcasp), c.linha, QString::fromLatin1(c.cgc))
                   : fake(QString::fromLatin1(c.pcasp), c.linha);
    TPCASP p(estado, QString::fromLatin1(c.exercicio), f);

    // construction: the client flag, the tax number for MG only, then the state's row
    const bool mg = estado == QLatin1String("MG");
    // Construction makes exactly two calls, or three for MG, which also reads the tax number;
    // SQL_EXERC is not read yet.
    ASSERT_EQ(f->chamadas.size(), mg ? 3u : 2u);
    EXPECT_EQ(f->chamadas[0].banco, "Contabil");
    EXPECT_EQ(f->chamadas[0].sql, SQL_PCASP);
    if (mg)
        EXPECT_EQ(f->chamadas[1].sql, SQL_CGC);
    EXPECT_EQ(f->chamadas.back().banco, "PCASP");
    EXPECT_EQ(f->chamadas.back().sql, SQL_UF);
    // The state reaches the query as a bound parameter, not as part of the SQL text.
    EXPECT_EQ(f->chamadas.back().params, QVariantList{estado});

    EXPECT_EQ(p.Get_UF_RECEITA(), QLatin1String(c.ufReceita));
    EXPECT_EQ(p.Get_UF_DESPESA(), QLatin1String(c.ufDespesa));
    EXPECT_EQ(p.Get_UF_PLANO(), QLatin1String(c.ufPlano));
    EXPECT_EQ(p.GetUtilizaPlanoPadrao(), c.planoPadrao);
    EXPECT_EQ(p.FiltroFonte(), QLatin1String(c.filtroFonte));
    EXPECT_EQ(p.UtilizaPlano2018(), c.plano2018);
    EXPECT_EQ(p.QtdNiveisConta(), c.niveis);
    EXPECT_EQ(p.MascaraConta(), QLatin1String(c.mascara));

    // UtilizaPcasp is called twice before the count is checked, so a count of 2 shows the second
    // call did not query again.
    EXPECT_EQ(p.UtilizaSubdesdobro(), c.subdesdobro);
    EXPECT_EQ(p.UtilizaPcasp(), c.utilizaPcasp);
    EXPECT_EQ(p.UtilizaPcasp(), c.utilizaPcasp);
    EXPECT_EQ(f->quantas("PCASP"), c.consultasPcasp);
    // When the first year was read, it must be the last call and be bound to the same state.
    if (c.consultasPcasp == 2) {
        EXPECT_EQ(f->chamadas.back().sql, SQL_EXERC);
        EXPECT_EQ(f->chamadas.back().params, QVariantList{estado});
    }
}

INSTANTIATE_TEST_SUITE_P(TPCASP, Configuracao, ::testing::ValuesIn(casos));

// A state containing a quote must never appear in SQL text; every PCASP-bank call carries it only
// in params.
TEST(TPCASP, StateWithQuotesIsBoundNotSpliced)
{
    auto f = fake(QStringLiteral("S"), std::nullopt);
    // No ESTADOS_PCASP row is given, so the state's own code is kept and Get_UF_PLANO returns it
    // unchanged.
    TPCASP p(QStringLiteral("S'P"), QStringLiteral("2019"), f);
    p.UtilizaPcasp();
    for (const auto &c : f->chamadas) {
        EXPECT_FALSE(c.sql.contains(QLatin1Char('\''))) << c.sql.toStdString();
        if (c.banco == QLatin1String("PCASP"))
            EXPECT_EQ(c.params, QVariantList{QStringLiteral("S'P")});
    }
    EXPECT_EQ(p.Get_UF_PLANO(), "S'P");
}

// The year string is converted only on paths that need it, and a bad value surfaces as a DbError
// of kind Conversion.
TEST(TPCASP, NonNumericYearIsAConversionErrorWhereTheYearIsUsed)
{
    // not converted for a state outside the rules: construction goes through
    auto f = fake(QStringLiteral("S"), PROPRIO);
    // SP falls under no state-specific rule, so construction does not convert "20x9" and succeeds.
    TPCASP sp(QStringLiteral("SP"), QStringLiteral("20x9"), f);
    // Unary plus turns each captureless lambda into a plain function pointer, so the braced list
    // deduces one element type.
    for (auto chamada : {+[](TPCASP &p) { p.UtilizaPlano2018(); }, +[](TPCASP &p) { p.QtdNiveisConta(); },
                         +[](TPCASP &p) { p.MascaraConta(); }}) {
        try {
            chamada(sp);
            // Reached only if the call returned normally, which the test treats as a failure.
            ADD_FAILURE() << "no conversion error";
        } catch (const plat::DbError &e) {
            EXPECT_EQ(e.kind(), plat::DbErrorKind::Conversion);
            EXPECT_EQ(e.text(), "'20x9' is not a valid integer value");
        }
    }

    // RR converts it while loading the state's tables; MG with the listed tax number too
    EXPECT_THROW(TPCASP(QStringLiteral("RR"), QStringLiteral("abc"), fake(QStringLiteral("S"), PROPRIO)),
                 plat::DbError);
    EXPECT_THROW(TPCASP(QStringLiteral("MG"), QStringLiteral("abc"), fake(QStringLiteral("S"), PROPRIO, CGC_AGRUPADO)),
                 plat::DbError);
    // MG with a tax number other than CGC_AGRUPADO never converts the year and falls back to
    // FONTE_SUBSTRING.
    TPCASP mg(QStringLiteral("MG"), QStringLiteral("abc"), fake(QStringLiteral("S"), PROPRIO));
    EXPECT_EQ(mg.FiltroFonte(), FONTE_SUBSTRING);
}

// Makes each constructor query fail in turn; CriaPCASP must throw, leave obj empty and drop every
// reference to the fake.
TEST(TPCASP, FailingQueryEndsCreationAndReleasesTheDataAccess)
{
    for (const QString &sql : {SQL_PCASP, SQL_UF}) {
        auto f = fake(QStringLiteral("S"), PROPRIO);
        // Setting falha makes the fake fail the query whose SQL matches this text.
        f->falha = sql;
        // f is moved into CriaPCASP, so only this weak_ptr can still tell whether the fake was
        // destroyed.
        std::weak_ptr<FakeDataAccess> vivo = f;
        std::shared_ptr<IPCASP> obj;
        EXPECT_THROW(obj = CriaPCASP(QStringLiteral("SP"), QStringLiteral("2019"), std::move(f)), plat::DbError);
        EXPECT_FALSE(obj);
        EXPECT_TRUE(vivo.expired());
    }
}

// The created object owns the data access; resetting the last shared_ptr to it must destroy the
// fake as well.
TEST(TPCASP, ReleasingTheObjectReleasesTheDataAccess)
{
    // Flag "N" keeps the path free of any PA special case; only ownership is under test here.
    auto f = fake(QStringLiteral("N"), PROPRIO);
    std::weak_ptr<FakeDataAccess> vivo = f;
    std::shared_ptr<IPCASP> obj = CriaPCASP(QStringLiteral("SP"), QStringLiteral("2019"), std::move(f));
    EXPECT_FALSE(vivo.expired());
    obj.reset();
    EXPECT_TRUE(vivo.expired());
}

// A client table with no rows counts as the flag being off, not as an error.
TEST(TPCASP, EmptyClientTableMeansNoPcaspFlag)
{
    auto f = fake(QStringLiteral("S"), PADRAO);
    f->respostas[SQL_PCASP] = TDataPacket({QStringLiteral("PCASP")});
    TPCASP p(QStringLiteral("PA"), QStringLiteral("2014"), f);
    // PA 2014 with PADRAO then reads first year "2015", which is greater than "2014", so the
    // answer is false after the second PCASP query.
    EXPECT_FALSE(p.UtilizaPcasp()); // the first year (2015) decides
    EXPECT_EQ(f->quantas("PCASP"), 2);
}

// The TPCASPUF enumerators follow the alphabetical order of the codes; lookup ignores case but
// does not trim whitespace.
TEST(UFToPCASPUF, AllCodesInOrderWithoutRegardToCase)
{
    const char *const ordem[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                 "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    // Ties the list length to the last enumerator, so adding a state without updating this list
    // fails to compile.
    static_assert(std::size(ordem) == UfTO + 1);
    for (int i = 0; i <= UfTO; ++i) {
        const QString uf = QString::fromLatin1(ordem[i]);
        EXPECT_EQ(UFToPCASPUF(uf), std::optional<TPCASPUF>(TPCASPUF(i))) << ordem[i];
        EXPECT_EQ(UFToPCASPUF(uf.toLower()), std::optional<TPCASPUF>(TPCASPUF(i))) << ordem[i];
    }
    EXPECT_EQ(UFToPCASPUF(QStringLiteral("Rs")), UfRS);
    EXPECT_EQ(UFToPCASPUF(QStringLiteral("XX")), std::nullopt);
    EXPECT_EQ(UFToPCASPUF(QString()), std::nullopt);
    // The trailing space makes the lookup fail; input is matched whole, with no trimming.
    EXPECT_EQ(UFToPCASPUF(QStringLiteral("SP ")), std::nullopt);
}

// The size depends only on the state passed in and ignores case; unknown or empty codes fall back
// to 2, whatever state the object was built for.
TEST(TPCASP, TamanhoSubdesdobroFollowsTheArgumentNotTheClientState)
{
    TPCASP p(QStringLiteral("SP"), QStringLiteral("2019"), fake(QStringLiteral("S"), PROPRIO));
    const std::pair<const char *, int> casos[] = {{"AL", 8}, {"to", 8}, {"RO", 6}, {"rs", 6}, {"MT", 4}, {"PA", 4},
                                                  {"pr", 4}, {"SP", 2}, {"MG", 2}, {"AC", 2}, {"XX", 2}, {"", 2}};
    for (const auto &[uf, tamanho] : casos)
        EXPECT_EQ(p.TamanhoSubdesdobro(QString::fromLatin1(uf)), tamanho) << uf;
}

// Default-constructed results have empty accounts and filters, which is what callers see when a
// classification matches nothing.
TEST(PCASPResult, FreshObjectsAreEmpty)
{
    // a classification that finds nothing leaves its result as created
    TPCASPDespesaResult d;
    EXPECT_EQ(d.GetContaDebito(), "");
    EXPECT_EQ(d.GetFiltroDebito(), "");
    EXPECT_EQ(d.GetContaCredito(), "");
    EXPECT_EQ(d.GetFiltroCredito(), "");
    TPCASPReceitaResult r;
    EXPECT_EQ(r.GetCONTA_BALCO_PATRIM_V(), "");
    EXPECT_EQ(r.GetCONTA_BALCO_PATRIM_C(), "");
    EXPECT_EQ(r.GetFILTRO_BALCO_PATRIM_V(), "");
    EXPECT_EQ(r.GetFILTRO_BALCO_PATRIM_C(), "");
}

// Column names are looked up ignoring case; a row past the end or a null value reads as an empty
// string or a null QVariant, and only an unknown column name throws.
TEST(TDataPacket, ColumnsByNameWithoutCaseAndEmptyResultKeepsThem)
{
    const TDataPacket vazio({QStringLiteral("EXERC_INICIAL")});
    EXPECT_EQ(vazio.recordCount(), 0);
    // Row 0 does not exist in the empty packet, yet asString returns "" instead of throwing,
    // because the column itself exists.
    EXPECT_EQ(vazio.asString(0, QStringLiteral("exerc_inicial")), "");
    EXPECT_TRUE(vazio.value(0, 0).isNull());

    const TDataPacket p({QStringLiteral("UF"), QStringLiteral("EXERC_INICIAL")},
                        {{QStringLiteral("SP"), QVariant()}, {QStringLiteral("TO"), QStringLiteral("2014")}});
    EXPECT_EQ(p.asString(1, QStringLiteral("Exerc_Inicial")), "2014");
    EXPECT_EQ(p.asString(0, QStringLiteral("exerc_inicial")), ""); // null
    EXPECT_TRUE(p.value(0, 1).isNull());
    EXPECT_EQ(p.fieldIndex(QStringLiteral("uf")), 0);
    // fieldIndex reports a missing column as -1, whereas asString throws FieldNotFound for the
    // same name.
    EXPECT_EQ(p.fieldIndex(QStringLiteral("nada")), -1);
    try {
        p.asString(0, QStringLiteral("NADA"));
        ADD_FAILURE() << "no error for a missing column";
    } catch (const plat::DbError &e) {
        EXPECT_EQ(e.kind(), plat::DbErrorKind::FieldNotFound);
        EXPECT_EQ(e.text(), "Field 'NADA' not found");
    }
}

} // namespace

namespace {

// CamposContaCorrente forwards to CamposContaCorrenteTabela using the object's plan state, year
// and source expression.
TEST(TPCASP, CamposContaCorrenteAnswersForThePlanStateAndYear)
{
    // a client in BA on the standard chart gets the standard (SP) layouts
    TPCASP ba(QStringLiteral("BA"), QStringLiteral("2019"),
              fake(QStringLiteral("S"), LinhaEstado{"N", "N", "S", "2014"}));
    // UTILIZA_PLANO_PADRAO is "S" for BA, so every tested type and part must match the SP table.
    for (int tipo : {0, 2, 8, 30})
        for (const char *parte : {"A", "S", "G"})
            EXPECT_EQ(ba.CamposContaCorrente(tipo, QLatin1String(parte)),
                      CamposContaCorrenteTabela(QStringLiteral("SP"), QStringLiteral("2019"), QString(), tipo,
                                                QLatin1String(parte)))
                << tipo << parte;
    // The BA table gives a different answer for type 2, part "A", which shows the SP match above
    // comes from the plan state and not from BA's own table.
    EXPECT_NE(
        ba.CamposContaCorrente(2, QStringLiteral("A")),
        CamposContaCorrenteTabela(QStringLiteral("BA"), QStringLiteral("2019"), QString(), 2, QStringLiteral("A")));
    // MG's court forms carry the object's source expression
    TPCASP mg(QStringLiteral("MG"), QStringLiteral("2019"), fake(QStringLiteral("S"), PROPRIO));
    // The MG object was built with the default tax number, so its FONTE_SUBSTRING expression is
    // passed to the table lookup.
    EXPECT_EQ(mg.CamposContaCorrente(11, QStringLiteral("TCES")),
              CamposContaCorrenteTabela(QStringLiteral("MG"), QStringLiteral("2019"), FONTE_SUBSTRING, 11,
                                        QStringLiteral("TCES")));
    // a state without a table of its own
    TPCASP to(QStringLiteral("TO"), QStringLiteral("2019"), fake(QStringLiteral("S"), PROPRIO));
    EXPECT_EQ(to.CamposContaCorrente(57, QStringLiteral("A")),
              QVariant(QStringList{QStringLiteral("UG"), QStringLiteral("BALCO"), QStringLiteral("ISF")}));
    // For TO, type 0 with part "s" has no entry, and the result is an invalid QVariant rather than
    // an empty list.
    EXPECT_FALSE(to.CamposContaCorrente(0, QStringLiteral("s")).isValid());
}

} // namespace
