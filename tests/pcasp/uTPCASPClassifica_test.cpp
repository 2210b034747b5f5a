/*
 * Checks how TPCASP turns expense and revenue codes into lookups and results. It uses a fake data
 * access that records each call's database, SQL text and parameters, and answers statements from a
 * map keyed by their exact text. Each test fills the answers, builds TPCASP with a state and a
 * year, and inspects only the calls made after construction, because construction already queries
 * PCASP once for the state's row. The national nature table is loaded on first use and shared by
 * CatecNacional and FiltroCatecNacional. A final fixture runs the same operations against seeded
 * databases through TPCASPDataTavrik.
 */
#include "FakePCASPDataAccess.h"
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataTavrik.h"
#include "support/FixtureDb.h"

#include <gtest/gtest.h>

namespace {

using pcasp_teste::fakeConstrucao;
using pcasp_teste::FakeDataAccess;

// The statements the classification sends, written out here on purpose rather
// than taken from the code: the tests pin their exact text.
const QString SQL_TABCATEC = QStringLiteral("select * from TABCATEC where CATEC = cast(? as varchar(32765)) "
                                            "and uf = cast(? as varchar(32765)) and ano = cast(? as varchar(32765)) ");
// Sent to the Contabil database with the code exactly as typed. Only rows marked valid and not yet
// imported qualify, which the fixture test relies on to reject 3.3.90.30.01.03.
const QString SQL_TABCATEC_SUB = QStringLiteral("select * from tabcatec_sub where catecsub = cast(? as varchar(32765)) "
                                                "and valido = 'S' and importado = 'N' ");
const QString SQL_TABRECEITA =
    QStringLiteral("select * from tabreceita where codre = cast(? as varchar(32765)) "
                   "and uf = cast(? as varchar(32765)) and ano = cast(? as varchar(32765)) ");
// Takes the year before the exercise and a state. The ORDER BY GRUPO matters because
// ContaContrapartida reads the row that follows an account.
const QString SQL_CONTRAPARTIDA =
    QStringLiteral("select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' "
                   "AND ANO=cast(? as varchar(32765)) AND UF = cast(? as varchar(32765)) ORDER BY GRUPO");
// Rows with UF 'ZZ' form the national table. The aliases C, G, M, E, D and TIPO are the column
// names that nacional builds its fake answers with.
const QString SQL_NMSC = QStringLiteral("select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo "
                                        "from tabcatec where uf = 'ZZ' and ano = cast(? as varchar(32765)) ");

const QStringList COLUNAS_DESPESA = {QStringLiteral("EMPENHO_DEBITO"), QStringLiteral("EMPENHO_CREDITO"),
                                     QStringLiteral("CONTA_VARIACAO"), QStringLiteral("CONTA_COMPETEN")};

// Builds a one-row packet. Per the assertions below, EMPENHO_DEBITO feeds GetFiltroDebito,
// EMPENHO_CREDITO feeds GetFiltroCredito, CONTA_VARIACAO feeds GetContaDebito and CONTA_COMPETEN
// feeds GetContaCredito.
TDataPacket linhaDespesa(const char *debito, const char *credito, const char *variacao, const char *competen)
{
    return TDataPacket(COLUNAS_DESPESA,
                       {{QString::fromLatin1(debito), QString::fromLatin1(credito), QString::fromLatin1(variacao),
                         QString::fromLatin1(competen)}});
}

// The calls after construction.
std::vector<FakeDataAccess::Chamada> depois(const FakeDataAccess &f, size_t construcao)
{
    // Copies the log from index construcao on. The caller must pass a count taken from this same
    // fake, and no larger than its current number of calls.
    return {f.chamadas.begin() + std::ptrdiff_t(construcao), f.chamadas.end()};
}

// estado and padrao feed construction, the two flags choose whether each table answers one row or
// none, and the rest is what the lookups and the result must show.
struct CasoDespesa {
    const char *estado, *padrao, *codigo;
    // Whether TABCATEC and tabcatec_sub each answer one row.
    bool achaTabcatec, achaSub;
    // expected
    const char *chave, *ufDespesa;
    // Whether a second query, on tabcatec_sub, must follow the TABCATEC one.
    bool consultaSub;
    bool preenchido; // from TABCATEC (T) or from tabcatec_sub (S), else empty
};

TEST(ClassificaDespesa, LooksUpTheStateKeyAndFallsBackToTheSubBreakdownsOfRS)
{
    // The keys follow each state's zero suffix: 3.3.90.30.01 gives the digits 33903001, padded to
    // 339030010000 for MT, 33903001000000 for RS and 3390300100 for SP. A code with its own
    // sub-breakdown (02.03) is taken without padding. An S in padrao's second place sends SP as
    // the UF but keeps the client's suffix, as the AL case shows.
    const CasoDespesa casos[] = {
        // found in the chart-of-accounts table, with the state's suffix
        {"MT", "NNN", "3.3.90.30.01", true, false, "339030010000", "MT", false, true},
        // the standard expense tables: the key keeps the client's suffix
        {"AL", "NSN", "3.3.90.30.01", true, false, "3390300100000000", "SP", false, true},
        // RS: not in the table, found among the sub-breakdowns by the code as typed
        {"RS", "NNN", "3.3.90.30.01.02.03", false, true, "339030010203", "RS", true, true},
        {"rs", "NNN", "3.3.90.30.01", false, true, "33903001000000", "rs", true, true},
        // RS: missing in both
        {"RS", "NNN", "3.3.90.30.01", false, false, "33903001000000", "RS", true, false},
        // any other state: missing means empty, without the sub-breakdowns
        {"SP", "NNN", "3.3.90.30.01", false, true, "3390300100", "SP", false, false},
        // found in the table: RS does not look further
        {"RS", "NNN", "3.3.90.30.01", true, true, "33903001000000", "RS", false, true},
    };
    for (const CasoDespesa &c : casos) {
        SCOPED_TRACE(std::string(c.estado) + " " + c.codigo);
        auto f = fakeConstrucao(c.padrao);
        // An empty packet with the same columns stands for a missing row.
        f->respostas[SQL_TABCATEC] = c.achaTabcatec
            ? linhaDespesa("/*CONTA*/ like '6%' and /*CONTA*/ <> '6'", "/*conta*/ = 1", "3.1.1", "2.1.1")
            : TDataPacket(COLUNAS_DESPESA);
        f->respostas[SQL_TABCATEC_SUB] =
            c.achaSub ? linhaDespesa("sub /*CONTA*/", "sub2", "3.9.9", "2.9.9") : TDataPacket(COLUNAS_DESPESA);
        TPCASP p(QString::fromLatin1(c.estado), QStringLiteral("2019"), f);
        // Calls up to here belong to construction; only the later ones are the classification's.
        const size_t construcao = f->chamadas.size();

        const std::shared_ptr<IPCASPDespesaResult> r = p.ClassificaDespesa(QString::fromLatin1(c.codigo));
        const auto chamadas = depois(*f, construcao);
        // ASSERT rather than EXPECT, so the indexing below never reads past the end when the count
        // is wrong.
        ASSERT_EQ(chamadas.size(), c.consultaSub ? 2u : 1u);
        EXPECT_EQ(chamadas[0].banco, "PCASP");
        EXPECT_EQ(chamadas[0].sql, SQL_TABCATEC);
        // Parameter order: the key, then the expense UF, then the exercise as text.
        EXPECT_EQ(
            chamadas[0].params,
            (QVariantList{QString::fromLatin1(c.chave), QString::fromLatin1(c.ufDespesa), QStringLiteral("2019")}));
        if (c.consultaSub) {
            EXPECT_EQ(chamadas[1].banco, "Contabil");
            EXPECT_EQ(chamadas[1].sql, SQL_TABCATEC_SUB);
            // The fallback takes the code as typed, not the key, so 3.3.90.30.01.02.03 reaches it
            // with its dots.
            EXPECT_EQ(chamadas[1].params, QVariantList{QString::fromLatin1(c.codigo)});
        }
        if (!c.preenchido) {
            EXPECT_EQ(r->GetFiltroDebito(), "");
            EXPECT_EQ(r->GetFiltroCredito(), "");
            EXPECT_EQ(r->GetContaDebito(), "");
            EXPECT_EQ(r->GetContaCredito(), "");
        } else if (c.achaTabcatec) {
            // every placeholder replaced, and only the exact one
            EXPECT_EQ(r->GetFiltroDebito(), "BALCO like '6%' and BALCO <> '6'");
            EXPECT_EQ(r->GetFiltroCredito(), "/*conta*/ = 1");
            EXPECT_EQ(r->GetContaDebito(), "3.1.1");
            EXPECT_EQ(r->GetContaCredito(), "2.1.1");
        } else {
            // A row from tabcatec_sub gets the same placeholder rewrite and the same
            // column-to-getter mapping as a TABCATEC row.
            EXPECT_EQ(r->GetFiltroDebito(), "sub BALCO");
            EXPECT_EQ(r->GetFiltroCredito(), "sub2");
            EXPECT_EQ(r->GetContaDebito(), "3.9.9");
            EXPECT_EQ(r->GetContaCredito(), "2.9.9");
        }
    }
}

TEST(ClassificaReceita, LooksUpTheCutCodeOfTheRevenueState)
{
    // The two filters map to GetFILTRO_BALCO_PATRIM_V and _C, and the two accounts to
    // GetCONTA_BALCO_PATRIM_V and _C.
    const QStringList colunas = {QStringLiteral("FILTRO_VARIACAO"), QStringLiteral("FILTRO_COMPETEN"),
                                 QStringLiteral("CONTA_VARIACAO"), QStringLiteral("CONTA_COMPETEN")};
    struct Caso {
        const char *estado, *padrao, *ano, *chave, *ufReceita;
        bool acha;
    };
    // The revenue code is cut to the length its state uses in that year: BA keeps 12 digits in
    // 2019 (111250010000) but 8 in 2017 (11125001), and SP keeps 10 in 2019. An S in padrao's
    // first place sends SP as the UF while the cut still follows BA, which is why BA/SNN/2019
    // sends 12 digits with SP.
    const Caso casos[] = {
        {"BA", "NNN", "2019", "111250010000", "BA", true},
        {"BA", "SNN", "2017", "11125001", "SP", true},
        // on the standard tables the code is still cut at the client state's length
        {"BA", "SNN", "2019", "111250010000", "SP", true},
        {"SP", "NNN", "2019", "1112500100", "SP", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.estado) + " " + c.ano);
        auto f = fakeConstrucao(c.padrao);
        f->respostas[SQL_TABRECEITA] = c.acha
            ? TDataPacket(colunas,
                          {{QStringLiteral("/*CONTA*/ like '4%' or /*CONTA*/ like '3%'"),
                            QStringLiteral("/*CONTA*/ = '1'"), QStringLiteral("4.1"), QStringLiteral("1.1")}})
            : TDataPacket(colunas);
        TPCASP p(QString::fromLatin1(c.estado), QString::fromLatin1(c.ano), f);
        const size_t construcao = f->chamadas.size();

        const auto r = p.ClassificaReceita(QStringLiteral("1.1.1.2.50.0.1.00.00"));
        const auto chamadas = depois(*f, construcao);
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(chamadas[0].banco, "PCASP");
        EXPECT_EQ(
            chamadas[0].params,
            (QVariantList{QString::fromLatin1(c.chave), QString::fromLatin1(c.ufReceita), QString::fromLatin1(c.ano)}));
        // A missing row yields empty strings from all four getters, not a null result; r is
        // dereferenced in either case.
        EXPECT_EQ(r->GetFILTRO_BALCO_PATRIM_V(), c.acha ? "BALCO like '4%' or BALCO like '3%'" : "");
        EXPECT_EQ(r->GetFILTRO_BALCO_PATRIM_C(), c.acha ? "BALCO = '1'" : "");
        EXPECT_EQ(r->GetCONTA_BALCO_PATRIM_V(), c.acha ? "4.1" : "");
        EXPECT_EQ(r->GetCONTA_BALCO_PATRIM_C(), c.acha ? "1.1" : "");
    }
}

TEST(ClassificaReceita, YearThatIsNotANumberIsAConversionErrorBeforeAnyQuery)
{
    auto f = fakeConstrucao();
    TPCASP p(QStringLiteral("SP"), QStringLiteral("20x9"), f);
    const size_t construcao = f->chamadas.size();
    // Both calls parse the year, the counterpart one to step back a year, so both raise
    // plat::DbError. The unchanged call count proves neither reached the data access.
    EXPECT_THROW(p.ClassificaReceita(QStringLiteral("1.1")), plat::DbError);
    EXPECT_THROW(p.ContaContrapartida(QStringLiteral("2.1")), plat::DbError);
    EXPECT_EQ(f->chamadas.size(), construcao);
}

TEST(ContaContrapartida, TheRowAfterTheDebitOfTheAccount)
{
    auto f = fakeConstrucao("NNS"); // the standard chart
    // Rows come in GRUPO order. 2.1.9 appears twice, first as a credit, so only its first row
    // decides.
    f->respostas[SQL_CONTRAPARTIDA] =
        TDataPacket({QStringLiteral("GRUPO"), QStringLiteral("CONTA"), QStringLiteral("D_C")},
                    {{QStringLiteral("1"), QStringLiteral("2.1.1"), QStringLiteral("D")},
                     {QStringLiteral("1"), QStringLiteral("2.1.9"), QStringLiteral("C")},
                     {QStringLiteral("2"), QStringLiteral("2.1.9"), QStringLiteral("D")},
                     {QStringLiteral("3"), QStringLiteral("2.3.1"), QStringLiteral("C")},
                     {QStringLiteral("4"), QStringLiteral("2.4.1"), QStringLiteral("D")}});
    TPCASP p(QStringLiteral("GO"), QStringLiteral("2019"), f);

    // The lookup finds the account's first row by whole-string equality. A D there returns the
    // next row's CONTA and a C returns empty. For 2.1.1 (row 1, D) the answer is row 2's 2.1.9.
    const std::pair<const char *, const char *> casos[] = {
        {"2.1.1", "2.1.9"}, // debit: the next row
        {"2.1.9", ""},      // the first row of the account is a credit
        {"2.3.1", ""},      // credit
        {"2.4.1", "2.4.1"}, // debit on the last row: the cursor stays, the account itself
        {"2.1.1 ", ""},     // whole value
        {"2.9.9", ""},      {"", ""},
    };
    for (const auto &[conta, contrapartida] : casos)
        EXPECT_EQ(p.ContaContrapartida(QString::fromLatin1(conta)), QString::fromLatin1(contrapartida)) << conta;
    // The standard chart sends SP as the UF although the client is GO, and exercise 2019 becomes
    // 2018.
    EXPECT_EQ(f->chamadas.back().sql, SQL_CONTRAPARTIDA);
    EXPECT_EQ(f->chamadas.back().params, (QVariantList{QStringLiteral("2018"), QStringLiteral("SP")}));
}

// National rows: C, G, M, E, D, TIPO.
TDataPacket nacional(std::initializer_list<std::array<const char *, 6>> linhas)
{
    // Column names match the aliases in SQL_NMSC.
    TDataPacket t({QStringLiteral("C"), QStringLiteral("G"), QStringLiteral("M"), QStringLiteral("E"),
                   QStringLiteral("D"), QStringLiteral("TIPO")});
    for (const auto &l : linhas) {
        QVariantList row;
        for (const char *v : l)
            row << (v ? QVariant(QString::fromLatin1(v)) : QVariant());
        t.appendRow(row);
    }
    return t;
}

TEST(CatecNacional, TypeSOrAUnlessOnlyAIsAsked)
{
    auto f = fakeConstrucao();
    f->respostas[SQL_NMSC] = nacional({{"3", "3", "90", "30", "01", "S"},
                                       {"3", "3", "90", "39", "00", "A"},
                                       {"3", "1", "90", "11", "01", "S"},
                                       {"3", "1", "90", "11", "01", "A"},
                                       {"4", "4", "90", "51", nullptr, "A"}});
    TPCASP p(QStringLiteral("SP"), QStringLiteral("2019"), f);

    struct Caso {
        const char *codigo;
        bool qualquer, somenteA;
    };
    const Caso casos[] = {
        {"3.3.90.30.01", true, false},    // only as S
        {"3.3.90.39.00", true, true},     // only as A
        {"3.1.90.11.01", true, true},     // as both
        {"3.3.90.30.01.05", true, false}, // digits after the breakdown do not count
        {"339030.01", true, false},       // the dots do not count either
        {"3.3.90.30", false, false},      // no row without a breakdown
        {"4.4.90.51", true, true},        // ... unless the breakdown is null
        {"3.3.90.30.02", false, false},   {"", false, false},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(p.CatecNacional(QString::fromLatin1(c.codigo), false), c.qualquer) << c.codigo;
        EXPECT_EQ(p.CatecNacional(QString::fromLatin1(c.codigo), true), c.somenteA) << c.codigo;
    }
    // loaded once, and shared with the prefix filter
    p.FiltroCatecNacional(QStringLiteral("3.3.90.30"));
    // After eighteen CatecNacional calls and one filter there are two PCASP queries:
    // construction's one and a single national load.
    EXPECT_EQ(f->quantas("PCASP"), 2); // the state's row, then the national table
    EXPECT_EQ(f->chamadas.back().sql, SQL_NMSC);
    EXPECT_EQ(f->chamadas.back().params, QVariantList{QStringLiteral("2019")});
}

TEST(CatecNacional, ExerciseWithoutNationalRowsIsLoadedOnce)
{
    auto f = fakeConstrucao();
    // An empty answer still marks the table as loaded, so the four calls below add just one query.
    f->respostas[SQL_NMSC] = nacional({});
    TPCASP p(QStringLiteral("SP"), QStringLiteral("2019"), f);
    const size_t construcao = f->chamadas.size();
    EXPECT_FALSE(p.CatecNacional(QStringLiteral("3.3.90.30.01"), false));
    // With no national rows the filter is the empty string, not a LIKE clause.
    EXPECT_EQ(p.FiltroCatecNacional(QStringLiteral("3.3.90.30.01")), "");
    EXPECT_FALSE(p.CatecNacional(QStringLiteral("3.3.90.30.01"), true));
    EXPECT_EQ(p.FiltroCatecNacional(QStringLiteral("7.1")), "");
    EXPECT_EQ(f->chamadas.size(), construcao + 1);
}

TEST(FiltroCatecNacional, DeepestKnownPrefix)
{
    const TDataPacket base = nacional({{"3", "3", "90", "30", "01", "S"},
                                       {"3", "1", "90", "94", "00", "A"},
                                       {"3", "1", "90", "01", "00", "A"},
                                       {"3", "1", "91", "13", "00", "A"},
                                       {"4", "4", "90", "51", "00", "S"}});
    // Adds the complete 9.9.99.99.99 row that category 7 codes resolve to.
    TDataPacket comNoves = base;
    comNoves.appendRow({QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("99"), QStringLiteral("99"),
                        QStringLiteral("99"), QStringLiteral("S")});
    TDataPacket noveIncompleto = base; // 9.9.99.99 without the breakdown 99
    noveIncompleto.appendRow({QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("99"), QStringLiteral("99"),
                              QStringLiteral("00"), QStringLiteral("S")});

    struct Caso {
        const char *estado;
        const TDataPacket *tabela;
        const char *codigo, *filtro;
    };
    const Caso casos[] = {
        {"SP", &base, "3.3.90.30.99", " TABCATEC.CATEC LIKE '339030%' "},
        {"SP", &base, "3.3.90.39", " TABCATEC.CATEC LIKE '3390%' "},
        {"SP", &base, "3.3.50.39", " TABCATEC.CATEC LIKE '33%' "},
        {"SP", &base, "3.2.90.21", " TABCATEC.CATEC LIKE '3%' "},
        {"SP", &base, "5.1.90.21", " TABCATEC.CATEC LIKE '-1%' "},
        // Goiás files some natures of group 3 under group 1, and 3.1.90.34 under group 3
        {"GO", &base, "3.3.90.94", " TABCATEC.CATEC LIKE '319094%' "},
        {"SP", &base, "3.3.90.94", " TABCATEC.CATEC LIKE '3390%' "},
        {"GO", &base, "3.3.90.01.05", " TABCATEC.CATEC LIKE '319001%' "},
        {"GO", &base, "3.3.90.03", " TABCATEC.CATEC LIKE '3190%' "},
        {"GO", &base, "3.1.90.34", " TABCATEC.CATEC LIKE '3390%' "},
        {"GO", &base, "3.3.90.30", " TABCATEC.CATEC LIKE '339030%' "},
        // category 7: the 99999999 row, complete, or nothing
        {"SP", &comNoves, "7.1.90.01", " TABCATEC.CATEC LIKE '99999999%' "},
        {"SP", &noveIncompleto, "7.1.90.01", " TABCATEC.CATEC LIKE '-1%' "},
        {"SP", &base, "7.1.90.01", " TABCATEC.CATEC LIKE '-1%' "},
        {"SP", &comNoves, "8.1.90.01", " TABCATEC.CATEC LIKE '-1%' "},
    };
    // A fresh fake and object for each case, so the one-time load sees that case's table.
    for (const Caso &c : casos) {
        auto f = fakeConstrucao();
        f->respostas[SQL_NMSC] = *c.tabela;
        TPCASP p(QString::fromLatin1(c.estado), QStringLiteral("2019"), f);
        EXPECT_EQ(p.FiltroCatecNacional(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.filtro))
            << c.estado << ' ' << c.codigo;
    }
}

// The same operations on the fixture databases: the statements as the
// server runs them.
class ClassificacaoNoBanco : public ::testing::Test {
protected:
    // Fixture for exercise 2019: conn() is the Contabil database and pcasp() the PCASP one.
    FixtureDb fx{2019};

    void SetUp() override
    {
        // The client is in RS, so RS is the state whose rows must match below.
        fx.conn().execute(QStringLiteral("insert into CADCLI (CODCLI, MEXER, EST, CGC, PCASP) values (1, '2019', 'RS', "
                                         "'11.111.111/0001-11', 'S')"));
        fx.conn().execute(QStringLiteral(
            "insert into TABCATEC_SUB (CATECSUB, VALIDO, IMPORTADO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, "
            "CONTA_COMPETEN) values ('3.3.90.30.01.02', 'S', 'N', '/*CONTA*/ like ''3%''', 'c', '3.3.1', '2.1.3')"));
        // Marked imported, so the IMPORTADO = 'N' condition leaves it out.
        fx.conn().execute(QStringLiteral(
            "insert into TABCATEC_SUB (CATECSUB, VALIDO, IMPORTADO, CONTA_VARIACAO) values ('3.3.90.30.01.03', 'S', "
            "'S', 'importado')"));
        plat::FbConnection &pc = fx.pcasp();
        // RS uses none of the standard tables, so every lookup below goes with UF RS.
        pc.execute(QStringLiteral("insert into ESTADOS_PCASP (UF, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, "
                                  "UTILIZA_PLANO_PADRAO, EXERC_INICIAL) values ('RS', 'N', 'N', 'N', '2015')"));
        // 33903001000000 is what 3.3.90.30.01 becomes for RS, with its six-zero suffix.
        pc.execute(QStringLiteral(
            "insert into TABCATEC (CATEC, UF, ANO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, CONTA_COMPETEN) "
            "values ('33903001000000', 'RS', '2019', '/*CONTA*/ = ''1''', '/*CONTA*/ = ''2''', '3.1', '2.1')"));
        // 11125001000000 is 1.1.1.2.50.0.1.00.00.00.00 cut to the 14 digits RS uses in 2019.
        pc.execute(QStringLiteral("insert into TABRECEITA (CODRE, UF, ANO, FILTRO_VARIACAO, FILTRO_COMPETEN, "
                                  "CONTA_VARIACAO, CONTA_COMPETEN) values ('11125001000000', 'RS', '2019', "
                                  "'/*CONTA*/ like ''4%''', '', '4.1', '1.1')"));
        // the previous year's closing event; the exercise's own rows and other
        // events do not count
        const char *const grupo[] = {"'2018', '8.13-22', 1, '2.1.1', 'D'", "'2018', '8.13-22', 2, '2.1.8', 'C'",
                                     "'2018', '8.13-22', 3, '2.2.1', 'D'", "'2019', '8.13-22', 0, '2.2.1', 'D'",
                                     "'2018', '8.13-21', 4, '2.2.9', 'D'", "'2018', '8.13-22', 5, '1.1.1', 'D'"};
        // Only the 2018 rows of event 8.13-22 with an account starting with 2 pass the counterpart
        // query, which leaves groups 1, 2 and 3 in that order.
        for (const char *g : grupo)
            pc.execute(QStringLiteral("insert into GRUPO (UF, ANO, EVENTO, GRUPO, CONTA, D_C) values ('RS', %1)")
                           .arg(QLatin1String(g)));
        // National rows carry UF ZZ. CATEC is a filler because the national query reads only the
        // split columns and TIPO.
        const char *const nacionais[] = {"'3', '3', '90', '30', '01', 'S'", "'3', '1', '90', '11', '00', 'A'"};
        for (const char *n : nacionais)
            pc.execute(QStringLiteral("insert into TABCATEC (CATEC, UF, ANO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
                                      "DESDOBRO, TIPO) values ('x', 'ZZ', '2019', %1)")
                           .arg(QLatin1String(n)));
        pc.disconnect();
    }

    std::shared_ptr<IPCASP> objeto()
    {
        // The object under test, built by the CriaPCASP factory over both fixture connections.
        return CriaPCASP(QStringLiteral("RS"), QStringLiteral("2019"),
                         std::make_shared<TPCASPDataTavrik>(fx.conn(), fx.pcasp()));
    }
};

TEST_F(ClassificacaoNoBanco, ExpenseRevenueCounterpartAndNationalTable)
{
    const std::shared_ptr<IPCASP> p = objeto();

    // For RS, 3.3.90.30.01 becomes 33903001000000 and hits the seeded TABCATEC row.
    auto d = p->ClassificaDespesa(QStringLiteral("3.3.90.30.01"));
    EXPECT_EQ(d->GetFiltroDebito(), "BALCO = '1'");
    EXPECT_EQ(d->GetFiltroCredito(), "BALCO = '2'");
    EXPECT_EQ(d->GetContaDebito(), "3.1");
    EXPECT_EQ(d->GetContaCredito(), "2.1");
    d = p->ClassificaDespesa(QStringLiteral("3.3.90.30.01.02")); // from the sub-breakdowns
    // This code is not in TABCATEC, so RS falls back to TABCATEC_SUB by the code as typed.
    EXPECT_EQ(d->GetFiltroDebito(), "BALCO like '3%'");
    EXPECT_EQ(d->GetContaCredito(), "2.1.3");
    d = p->ClassificaDespesa(QStringLiteral("3.3.90.30.01.03")); // already imported: none
    EXPECT_EQ(d->GetContaDebito(), "");
    d = p->ClassificaDespesa(QStringLiteral("3.3.90.30.01.0'2")); // a quote is a value, not SQL
    EXPECT_EQ(d->GetContaDebito(), "");

    // Eleven parts cut to 14 digits match the seeded TABRECEITA row.
    const auto r = p->ClassificaReceita(QStringLiteral("1.1.1.2.50.0.1.00.00.00.00"));
    EXPECT_EQ(r->GetFILTRO_BALCO_PATRIM_V(), "BALCO like '4%'");
    EXPECT_EQ(r->GetCONTA_BALCO_PATRIM_V(), "4.1");
    EXPECT_EQ(r->GetCONTA_BALCO_PATRIM_C(), "1.1");

    // 2.1.1 is a debit followed by 2.1.8. 2.2.1 is a debit on the last qualifying row, so it comes
    // back itself. 2.1.8 is a credit, so the answer is empty.
    EXPECT_EQ(p->ContaContrapartida(QStringLiteral("2.1.1")), "2.1.8");
    EXPECT_EQ(p->ContaContrapartida(QStringLiteral("2.2.1")), "2.2.1");
    EXPECT_EQ(p->ContaContrapartida(QStringLiteral("2.1.8")), "");

    // 3.3.90.30.01 is national only as S, and 3.1.90.11.00 only as A.
    EXPECT_TRUE(p->CatecNacional(QStringLiteral("3.3.90.30.01"), false));
    EXPECT_FALSE(p->CatecNacional(QStringLiteral("3.3.90.30.01"), true));
    EXPECT_TRUE(p->CatecNacional(QStringLiteral("3.1.90.11.00"), true));
    // 3.3.90 exists nationally but element 39 does not, so the prefix stops at 3390.
    EXPECT_EQ(p->FiltroCatecNacional(QStringLiteral("3.3.90.39")), " TABCATEC.CATEC LIKE '3390%' ");
}

} // namespace
