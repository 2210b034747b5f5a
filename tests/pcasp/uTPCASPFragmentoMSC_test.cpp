/*
 * Tests TPCASP::FragmentoMSC and QtdNiveisConta. FragmentoMSC returns a piece of SQL text for a
 * type and a part: "S" for select items, "L" for joins, "G" for group-by items. QtdNiveisConta
 * gives the level count that picks the type 6 revenue-nature join. Objects come from objeto over a
 * fake data access, with padrao passed to fakeConstrucao. The first tests compare the texts: the
 * exercise text "2018" has its own set of types 0 to 8, and any other exercise has types 0 to 9.
 * The fixture tests splice the fragments into queries over CONDIA_TCE, run them on a 2019
 * database, and check the columns, values and revenue rows they give.
 */
#include "FakePCASPDataAccess.h"
#include "pcasp/uTPCASP.h"
#include "support/FixtureDb.h"

#include "platform/FbDataset.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

namespace {

using pcasp_teste::fakeConstrucao;

// The entity join on TABEMPRESA, which C.CONTA_MATRIZ (the PO column) reads. Each join fragment
// compared in full below begins with it.
const QString L1 = QStringLiteral(" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ");

// A classification object of the state (with its own revenue tables unless
// `padrao` says otherwise) and exercise.
std::unique_ptr<TPCASP> objeto(const char *estado, const char *exercicio, const char *padrao = "NNN")
{
    // The exercise goes in as text, so values such as "2018 " and "20x9" reach the object
    // unchanged.
    return std::make_unique<TPCASP>(QString::fromLatin1(estado), QString::fromLatin1(exercicio),
                                    fakeConstrucao(padrao));
}

QString texto(const QVariant &v)
{
    // An invalid variant records a failure but still returns an empty text, so the calling check
    // goes on and reports its own mismatch.
    EXPECT_TRUE(v.isValid());
    EXPECT_EQ(v.typeId(), QMetaType::QString);
    return v.toString();
}

// One expected result per type. juncao is a key into juncoes, except "6", which has no entry and
// is skipped further down, since juncoes.at would throw for it.
struct CasoTipo {
    int tipo;
    const char *fimS;   // how the select fragment ends
    const char *juncao; // "L1", "L7a", "L7b", "" (empty text) or "6"
    const char *fimG;   // how the group fragment ends
};

TEST(FragmentoMSC, FragmentsOfEachTypeInBothSets)
{
    // Used only for the exercise text "2018".
    const CasoTipo de2018[] = {
        {0, "", "", ""},
        {1, " C.CONTA_MATRIZ AS PO, ", "L1", " ,C.CONTA_MATRIZ "},
        {2, "else null end FP,  ", "L1", "else null END "},
        {3, "else null end FP, '0' DC ", "L1", "else null END "},
        {4, "end FP, A.FONTE_STN FR, ", "L1", "else null END, A.FONTE_STN "},
        {5, " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, ", "L1", " ,C.CONTA_MATRIZ, A.FONTE_STN "},
        {6, " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, D.CONTA_MATRIZ AS NR, ", "6",
         " ,C.CONTA_MATRIZ, A.FONTE_STN, D.CONTA_MATRIZ "},
        {7, "E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) AS ND, ", "L7a",
         "E.CONTA_MATRIZ, A.FONTE_STN, SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) "},
        {8, "end FP, '0' AS DC, A.FONTE_STN AS FR,  ", "L1", "else null END, A.FONTE_STN "},
    };
    // Used for every other exercise. Type 3 ends with a comma after DC here, types 7 and 8 differ
    // from the 2018 set, and type 9 exists only in this set.
    const CasoTipo corrente[] = {
        {0, "", "", ""},
        {1, " C.CONTA_MATRIZ AS PO, ", "L1", " ,C.CONTA_MATRIZ "},
        {2, "else null end FP,  ", "L1", "else null END "},
        {3, "else null end FP, '0' DC, ", "L1", "else null END "},
        {4, "end FP, A.FONTE_STN FR, ", "L1", "else null END, A.FONTE_STN "},
        {5, " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, ", "L1", " ,C.CONTA_MATRIZ, A.FONTE_STN "},
        {6, " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, D.CONTA_MATRIZ AS NR, ", "6",
         " ,C.CONTA_MATRIZ, A.FONTE_STN, D.CONTA_MATRIZ "},
        {7, "A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, ",
         "L7b", "A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END "},
        {8,
         "A.FONTE_STN AS FR,  case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND "
         "coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end DC, ",
         "L1",
         "A.FONTE_STN, case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND "
         "coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end "},
        {9, "END AS ES, A.ANO_DOC AS AI, ", "L7b", "END, A.ANO_DOC "},
    };
    // The expected join fragments by key. The key "" maps to the empty text of type 0.
    const std::map<std::string, QString> juncoes = {
        {"L1", L1},
        {"L7a",
         L1
             + QStringLiteral(" LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC  LEFT JOIN TABFUNCAOSUBFUNCAO E ON "
                              "E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ")},
        {"L7b",
         L1
             + QStringLiteral(" LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = "
                              "A.CDSUBFUNCAO ")},
        {"", QString()},
    };

    // 2017 is included to show that an earlier exercise gets the current set, not the 2018 one.
    for (const char *exercicio : {"2018", "2019", "2017"}) {
        const auto p = objeto("SP", exercicio);
        // e2018 also picks the first type past the set: 9 for 2018 and 10 otherwise. That type,
        // like -1 and 1000, gives an invalid QVariant for each part rather than an empty text.
        const bool e2018 = QLatin1String(exercicio) == QLatin1String("2018");
        const std::vector<CasoTipo> casos = e2018 ? std::vector<CasoTipo>(std::begin(de2018), std::end(de2018))
                                                  : std::vector<CasoTipo>(std::begin(corrente), std::end(corrente));
        for (const CasoTipo &c : casos) {
            SCOPED_TRACE(std::string(exercicio) + " type " + std::to_string(c.tipo));
            const QString s = texto(p->FragmentoMSC(c.tipo, QStringLiteral("S")));
            const QString g = texto(p->FragmentoMSC(c.tipo, QStringLiteral("G")));
            // Only the ends and starts are fixed here. The middle of each fragment is checked by
            // running it in the fixture tests.
            EXPECT_TRUE(s.endsWith(QLatin1String(c.fimS))) << s.toStdString();
            EXPECT_TRUE(g.endsWith(QLatin1String(c.fimG))) << g.toStdString();
            if (c.tipo == 0) {
                // Type 0 gives an empty text held in a valid QVariant, unlike the types past the
                // set.
                EXPECT_EQ(s, "");
                EXPECT_EQ(g, "");
            } else {
                // Every nonzero type starts with the PO column and its group item.
                EXPECT_TRUE(s.startsWith(QLatin1String(" C.CONTA_MATRIZ AS PO, "))) << s.toStdString();
                EXPECT_TRUE(g.startsWith(QLatin1String(" ,C.CONTA_MATRIZ"))) << g.toStdString();
            }
            // Type 6's join depends on the state and the level count, so it is tested on its own
            // below.
            if (c.tipo != 6)
                EXPECT_EQ(texto(p->FragmentoMSC(c.tipo, QStringLiteral("L"))), juncoes.at(c.juncao));
        }
        // beyond the set, and parts other than S, L, G (compared exactly)
        for (int tipo : {-1, e2018 ? 9 : 10, 1000})
            for (const char *parte : {"S", "L", "G"})
                EXPECT_FALSE(p->FragmentoMSC(tipo, QLatin1String(parte)).isValid()) << exercicio << ' ' << tipo;
        for (const char *parte : {"s", "l", "g", "", "S ", "SL"})
            EXPECT_FALSE(p->FragmentoMSC(1, QLatin1String(parte)).isValid()) << parte;
    }
}

TEST(FragmentoMSC, ExerciseComparedAsText)
{
    // "2018 " is not "2018": the current set (with its comma after DC)
    const auto p = objeto("SP", "2018 ");
    // With "2018 " the current set applies, so type 3 ends with "'0' DC, " and type 9 exists.
    EXPECT_TRUE(texto(p->FragmentoMSC(3, QStringLiteral("S"))).endsWith(QLatin1String("'0' DC, ")));
    EXPECT_TRUE(p->FragmentoMSC(9, QStringLiteral("S")).isValid());
    // The current set's type 6 join ends with the validity test on D.
    EXPECT_TRUE(texto(p->FragmentoMSC(6, QStringLiteral("L"))).endsWith(QLatin1String("AND D.VALIDO = 'S'")));

    // the level count of type 6 converts the year: only for the joins
    const auto x = objeto("SP", "20x9");
    EXPECT_THROW(x->FragmentoMSC(6, QStringLiteral("L")), plat::DbError);
    EXPECT_TRUE(x->FragmentoMSC(6, QStringLiteral("S")).isValid());
    // An unknown part comes back invalid without reaching the year conversion, and type 1's join
    // converts nothing.
    EXPECT_FALSE(x->FragmentoMSC(6, QStringLiteral("X")).isValid());
    EXPECT_TRUE(x->FragmentoMSC(1, QStringLiteral("L")).isValid());
}

TEST(FragmentoMSC, RevenueNatureJoinsByLevelCountAndRevenueState)
{
    // Each case gives the state, exercise and padrao passed to objeto, the level count the fake
    // then reports, and the join text expected after L1.
    struct Caso {
        const char *estado, *exercicio, *padrao;
        int niveis;
        const char *depoisDeL1; // what follows the entity join; nullptr for no join at all
    };
    // Worked example: with 9 levels the 2018 join takes the first 10 digits of A.CODRE plus '00'
    // as F.CODRENUMERO, and reaches D through F.CODRE_ORIGEM. With 8 levels it takes 8 digits plus
    // '00' and joins D directly. With 10 and 11 levels it takes 12 and 14 digits.
    const Caso casos[] = {
        {"SC", "2018", "NNN", 8, " LEFT JOIN RECTAB D ON D.CODRENUMERO = substring(A.CODRE FROM 1 FOR 8)||'00' "},
        {"AC", "2018", "NNN", 9,
         " LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 10)||'00'  "
         "LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
        {"BA", "2018", "NNN", 10,
         " LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 12)||'00'  "
         "LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
        {"RS", "2018", "NNN", 11,
         " LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 14)||'00'  "
         "LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
        {"SC", "2017", "NNN", 7, nullptr},
        {"TO", "2017", "NNN", 11, "F.CODRE_ORIGEM "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.estado) + " " + c.exercicio);
        const auto p = objeto(c.estado, c.exercicio, c.padrao);
        // The assertion stops the case when the fake's level count differs, since every later
        // expectation depends on it.
        ASSERT_EQ(p->QtdNiveisConta(), c.niveis);
        const QVariant l = p->FragmentoMSC(6, QStringLiteral("L"));
        // SC in 2017 has 7 levels and no join at all: the fragment is invalid.
        if (!c.depoisDeL1) {
            EXPECT_FALSE(l.isValid());
            continue;
        }
        // The 2018 join is compared whole. For other exercises only its ending is compared.
        if (QLatin1String(c.exercicio) == QLatin1String("2018"))
            EXPECT_EQ(texto(l), L1 + QLatin1String(c.depoisDeL1));
        else
            EXPECT_TRUE(texto(l).endsWith(QLatin1String(c.depoisDeL1)));
    }

    // the current set: Paraíba's 8-level join goes through the deductions
    const auto pb = objeto("PB", "2019");
    ASSERT_EQ(pb->QtdNiveisConta(), 8);
    const QString lpb = texto(pb->FragmentoMSC(6, QStringLiteral("L")));
    EXPECT_TRUE(lpb.contains(QLatin1String("FROM RECORC_DEDUCOES Z WHERE Z.COD_TCE = A.CODRE")));
    EXPECT_TRUE(lpb.endsWith(QLatin1String("AND D.VALIDO = 'S'")));
    const auto go = objeto("GO", "2019");
    ASSERT_EQ(go->QtdNiveisConta(), 8);
    const QString lgo = texto(go->FragmentoMSC(6, QStringLiteral("L")));
    EXPECT_FALSE(lgo.contains(QLatin1String("RECORC_DEDUCOES")));
    EXPECT_TRUE(lgo.endsWith(QLatin1String("AND D.VALIDO = 'S'")));
    // with 9 levels PB gets the common join (revenue on the standard tables)
    const auto pb9 = objeto("PB", "2019", "SNN");
    ASSERT_EQ(pb9->QtdNiveisConta(), 9);
    EXPECT_FALSE(texto(pb9->FragmentoMSC(6, QStringLiteral("L"))).contains(QLatin1String("RECORC_DEDUCOES")));
}

// Every fragment, in the query shape that it is written for, runs on the
// accounting database: its select and group items agree and its joins are
// sound. The revenue-nature joins find the expected rows.
class FragmentoMSCNoBanco : public ::testing::Test {
protected:
    // The fixture database for exercise 2019 that every fragment runs on.
    FixtureDb fx{2019};

    // Builds "select A.UG" plus the select fragment and any extra columns. The from clause is
    // CONDIA_TCE with the chart joined twice as X and B, the names the fragments read. Then come
    // the join fragment and "group by A.UG" followed by the group fragment, whose leading " ,"
    // extends the list. Example, type 1: "select A.UG, C.CONTA_MATRIZ AS PO from ... LEFT JOIN
    // TABEMPRESA C ... group by A.UG ,C.CONTA_MATRIZ".
    QString consulta(const TPCASP &p, int tipo, const QString &colunas = QString())
    {
        QString s = texto(p.FragmentoMSC(tipo, QStringLiteral("S"))).trimmed();
        // Some select fragments end with a comma and some do not (2018 type 3 ends "'0' DC ").
        // After trimming, the trailing comma is dropped so the fragment can close the select list.
        if (s.endsWith(QLatin1Char(',')))
            s.chop(1);
        return QStringLiteral("select A.UG") + (s.isEmpty() ? QString() : QStringLiteral(", ") + s) + colunas
            + QStringLiteral(" from CONDIA_TCE A left join CONPLA_TCE X on X.BALCO = A.BALCO "
                             "left join CONPLA_TCE B on B.BALCO = A.BALCO ")
            + texto(p.FragmentoMSC(tipo, QStringLiteral("L"))) + QStringLiteral(" group by A.UG")
            + texto(p.FragmentoMSC(tipo, QStringLiteral("G")));
    }

    // NR of each revenue code of the journal, by type 6's joins.
    std::map<QString, QString> naturezas(const TPCASP &p)
    {
        // Reads CODRE and D.CONTA_MATRIZ for each journal row through type 6's joins, keyed by
        // CODRE. A null CONTA_MATRIZ reads as an empty text, which the expected maps use for no
        // nature. A repeated CODRE would keep the last row.
        plat::FbDataset ds(fx.conn(), QStringLiteral("ds"));
        ds.setCommandText(QStringLiteral("select A.CODRE, D.CONTA_MATRIZ from CONDIA_TCE A ")
                          + texto(p.FragmentoMSC(6, QStringLiteral("L"))));
        ds.open();
        std::map<QString, QString> r;
        for (; !ds.eof(); ds.next())
            r[ds.fieldByName(QStringLiteral("CODRE")).asString()] =
                ds.fieldByName(QStringLiteral("CONTA_MATRIZ")).asString();
        return r;
    }
};

TEST_F(FragmentoMSCNoBanco, EveryFragmentRunsInItsQuery)
{
    // Each query must open and give exactly one group for this single journal row.
    fx.conn().execute(QStringLiteral("insert into CONDIA_TCE (UG, BALCO, CODRE, CDCATEC, FONTE_STN, TIPO_MSC) "
                                     "values (1, '1.1.1', '11125001', '33903001', '1.500', 'ED')"));
    struct Objeto {
        const char *estado, *exercicio, *padrao;
    };
    const Objeto objetos[] = {{"SC", "2018", "NNN"}, {"AC", "2018", "NNN"}, {"BA", "2018", "NNN"},
                              {"RS", "2018", "NNN"}, {"GO", "2019", "NNN"}, {"PB", "2019", "NNN"},
                              {"SP", "2019", "NNN"}, {"BA", "2019", "NNN"}, {"RS", "2019", "NNN"}};
    for (const Objeto &o : objetos) {
        const auto p = objeto(o.estado, o.exercicio, o.padrao);
        // Types 0 to 8 for 2018 and 0 to 9 otherwise, matching each set.
        for (int tipo = 0; tipo <= (QLatin1String(o.exercicio) == QLatin1String("2018") ? 8 : 9); ++tipo) {
            const QString sql = consulta(*p, tipo);
            plat::FbDataset ds(fx.conn(), QStringLiteral("ds"));
            ds.setCommandText(sql);
            // A failure is recorded with the state, type and SQL, and the loop goes on to the
            // remaining types and objects.
            try {
                ds.open();
                EXPECT_EQ(ds.recordCount(), 1);
            } catch (const plat::DbError &e) {
                ADD_FAILURE() << o.estado << ' ' << o.exercicio << " type " << tipo << ": " << e.text().toStdString()
                              << "\n"
                              << sql.toStdString();
            }
        }
    }
}

// Spliced the way a caller extends its query over the journal (its own
// select items after the select fragment, its group-by list before the group
// fragment), each type's fragments yield the complement columns it names,
// with the values that the journal rows, the entity, the chart of accounts
// and the tables of the joins give them.
TEST_F(FragmentoMSCNoBanco, FragmentsYieldTheirColumnsInTheCallersQuery)
{
    // Five accounts with one journal row each. Ordered by A.BALCO they come in insert order, with
    // DEBIT 100 to 500, so the sum on row n is 100 times n.
    fx.run(QStringLiteral(
        "insert into TABEMPRESA (EMPRESA, CONTA_MATRIZ) values (1, '10131');\n"
        "insert into TABEMPRESA (EMPRESA, CONTA_MATRIZ) values (2, '20231');\n"
        "insert into CONPLA_TCE (BALCO, IDENTIFICADOR_SUP_FINAN, CONTA_MATRIZ) values ('1111101', 'F', '111110100');\n"
        "insert into CONPLA_TCE (BALCO, IDENTIFICADOR_SUP_FINAN, CONTA_MATRIZ) values ('2111101', 'P', '211110100');\n"
        "insert into CONPLA_TCE (BALCO, IDENTIFICADOR_SUP_FINAN, CONTA_MATRIZ) values ('2211101', 'F', '221110100');\n"
        "insert into CONPLA_TCE (BALCO, IDENTIFICADOR_SUP_FINAN, CONTA_MATRIZ) values ('2211102', 'F', '221110200');\n"
        "insert into CONPLA_TCE (BALCO, IDENTIFICADOR_SUP_FINAN, CONTA_MATRIZ) values ('6221301', null, '622130100');\n"
        "insert into TABCATEC (CATEC, CONTA_MATRIZ) values ('3.3.90.30.01', '3390300100');\n"
        "insert into TABFUNCAOSUBFUNCAO (FUNCAO, SUBFUNCAO, CONTA_MATRIZ) values ('12', '361', 'FS-12361');\n"
        "insert into RECTAB (CODRE, CODRENUMERO, VALIDO, CONTA_MATRIZ) values ('1.1', '1112500100', 'S', 'NR-11');\n"
        // one journal row an account: the entity, ISF (null takes the chart's), source, codes, year
        "insert into CONDIA_TCE (BALCO, UG, ISF, DEBIT, FONTE_STN, CODRE, CDCATEC, CDCATEC_STN, CDFUNCAO, "
        "CDSUBFUNCAO, TIPO_MSC, ANO_DOC) values "
        "('1111101', 1, null, 100, '1500', '11125001', '3.3.90.30.01', '33903001', '12', '361', 'ED', '2019');\n"
        "insert into CONDIA_TCE (BALCO, UG, ISF, DEBIT, FONTE_STN, CODRE, CDCATEC, CDCATEC_STN, CDFUNCAO, "
        "CDSUBFUNCAO, TIPO_MSC, ANO_DOC) values "
        "('2111101', 1, null, 200, '1500', '99999999', '3.3.90.39.00', '33903900', '12', '122', 'SD', '2018');\n"
        "insert into CONDIA_TCE (BALCO, UG, ISF, DEBIT, FONTE_STN) values ('2211101', 2, null, 300, '1600');\n"
        "insert into CONDIA_TCE (BALCO, UG, ISF, DEBIT, FONTE_STN) values ('2211102', 2, 'P', 400, '1700');\n"
        "insert into CONDIA_TCE (BALCO, UG, ISF, DEBIT) values ('6221301', 2, 'F', 500);\n"));

    // Each column's value on the five accounts, in their order; nullptr for null.
    using Valores = std::array<const char *, 5>;
    // Worked example for DC: 2111101's chart code 211110100 is like '21%', giving "1". 2211101 is
    // like '22%' with ISF null and the chart's 'F', giving "1". 2211102 has ISF 'P', giving null.
    // For NR: only the first row's CODRE 11125001 becomes 1112500100 at 8 levels, the numbered
    // code of NR-11.
    const std::map<std::string, Valores> valores = {
        {"PO", {"10131", "10131", "20231", "20231", "20231"}},
        // classes 1 and 2 only: "1" for a financial surplus, the row's ISF before the chart's
        {"FP", {"1", "2", "1", "2", nullptr}},
        {"DC0", {"0", "0", "0", "0", "0"}},
        // 21..., and 22... with a financial surplus
        {"DC", {nullptr, "1", "1", nullptr, nullptr}},
        {"FR", {"1500", "1500", "1600", "1700", nullptr}},
        {"NR", {"NR-11", nullptr, nullptr, nullptr, nullptr}},
        {"FS", {"FS-12361", nullptr, nullptr, nullptr, nullptr}},
        {"ND2018", {"33903001", nullptr, nullptr, nullptr, nullptr}},
        {"ND", {"33903001", "33903900", nullptr, nullptr, nullptr}},
        {"ES", {"1", "2", nullptr, nullptr, nullptr}},
        {"AI", {"2019", "2018", nullptr, nullptr, nullptr}},
    };
    // The values' keys of each type's columns, in select order (a column is
    // named by its key's first two letters). The sets differ from type 7 on.
    using Colunas = std::vector<std::vector<const char *>>;
    // Types 0 to 6 are the same in both sets.
    const Colunas comuns = {
        {}, {"PO"}, {"PO", "FP"}, {"PO", "FP", "DC0"}, {"PO", "FP", "FR"}, {"PO", "FR"}, {"PO", "FR", "NR"},
    };
    Colunas de2018 = comuns, corrente = comuns;
    // The 2018 set's types 7 and 8. DC0 and ND2018 name the DC and ND columns with values of their
    // own.
    de2018.insert(de2018.end(), {{"PO", "FS", "FR", "ND2018"}, {"PO", "FP", "DC0", "FR"}});
    // The current set's types 7, 8 and 9.
    corrente.insert(corrente.end(),
                    {{"PO", "FS", "FR", "ND", "ES"}, {"PO", "FP", "FR", "DC"}, {"PO", "FS", "FR", "ND", "ES", "AI"}});
    // Santa Catarina in 2018 and Goiás in 2019: 8 levels, revenue code + '00'
    for (const char *estado : {"SC", "GO"}) {
        // Both states give 8 levels, so NR comes from the first 8 digits of CODRE plus '00'.
        const auto p = objeto(estado, QLatin1String(estado) == QLatin1String("SC") ? "2018" : "2019");
        ASSERT_EQ(p->QtdNiveisConta(), 8);
        const Colunas &tipos = QLatin1String(estado) == QLatin1String("SC") ? de2018 : corrente;
        for (int tipo = 0; tipo < int(tipos.size()); ++tipo) {
            const std::vector<const char *> &colunas = tipos[std::size_t(tipo)];
            SCOPED_TRACE(std::string(estado) + " type " + std::to_string(tipo));
            QString s = texto(p->FragmentoMSC(tipo, QStringLiteral("S")));
            // the select fragment without a comma of its own needs one before the caller's items
            if (!s.isEmpty() && !s.trimmed().endsWith(QLatin1Char(',')))
                s += QStringLiteral(", ");
            // The account comes first as CONTA, then the fragment's columns, then the summed
            // debit. The query groups by A.BALCO followed by the group fragment.
            const QString sql = QStringLiteral("select A.BALCO AS CONTA, ") + s
                + QStringLiteral("sum(A.DEBIT) AS VALOR from CONDIA_TCE A "
                                 "left join CONPLA_TCE X on X.BALCO = A.BALCO "
                                 "left join CONPLA_TCE B on B.BALCO = A.BALCO ")
                + texto(p->FragmentoMSC(tipo, QStringLiteral("L"))) + QStringLiteral(" group by A.BALCO")
                + texto(p->FragmentoMSC(tipo, QStringLiteral("G"))) + QStringLiteral(" order by 1");
            plat::FbDataset ds(fx.conn(), QStringLiteral("ds"));
            try {
                ds.open(sql);
            } catch (const plat::DbError &e) {
                ADD_FAILURE() << e.text().toStdString() << "\n" << sql.toStdString();
                // The failure is reported and the next type is tried.
                continue;
            }
            QStringList nomes{QStringLiteral("CONTA")};
            for (const char *k : colunas)
                nomes << QString::fromLatin1(k, 2);
            nomes << QStringLiteral("VALOR");
            // The names check both the aliases and their order: CONTA, then each key's first two
            // letters, then VALOR.
            EXPECT_EQ(ds.fieldNames(), nomes);
            // one row an account: the joins add none
            ASSERT_EQ(ds.recordCount(), 5);
            for (std::size_t linha = 0; !ds.eof(); ds.next(), ++linha) {
                // A join that doubled an account's row would double its sum, so this also checks
                // that no row is added.
                EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 100.0 * double(linha + 1));
                for (const char *k : colunas) {
                    const plat::FbField f = ds.fieldByName(QString::fromLatin1(k, 2));
                    // valores.at throws for a key missing from the table, so every key a type uses
                    // must be listed there.
                    const char *esperado = valores.at(k)[linha];
                    EXPECT_EQ(f.isNull() ? std::string("(null)") : f.asString().toStdString(),
                              esperado ? esperado : "(null)")
                        << k << " of " << ds.fieldByName(QStringLiteral("CONTA")).asString().toStdString();
                }
            }
        }
    }
}

TEST_F(FragmentoMSCNoBanco, RevenueNatureOfDeductionsAndPlainCodes)
{
    // RECTAB rows given as CODRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ. F.1 carries the
    // 12-digit code that the 9-level join numbers, and it points to '1.1'.
    const char *const rectab[] = {
        "'1.1', '1112500100', null, 'S', 'NR-11'",      "'1.7', '1712500100', null, 'S', 'NR-17'",
        "'1.2', '1234567800', null, 'S', 'NR-12'",      "'9.9', '9991234560', null, 'S', 'NR-999'",
        "'1.3', '1300000000', null, 'N', 'NR-invalid'", "'F.1', '111250010000', '1.1', 'S', null",
    };
    for (const char *r : rectab)
        fx.conn().execute(
            QStringLiteral("insert into RECTAB (CODRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) values (%1)")
                .arg(QLatin1String(r)));
    // Journal codes of differing lengths and leading digits.
    for (const char *codre : {"97125001", "912345678", "999123456", "1112500199", "13000000"})
        fx.conn().execute(QStringLiteral("insert into CONDIA_TCE (UG, CODRE) values (1, ?)"), {QLatin1String(codre)});
    // The deduction row that PB's join uses for code 912345678.
    fx.conn().execute(QStringLiteral("insert into RECORC_DEDUCOES (CODRE, COD_TCE) values ('1.7.1.2.5.0.0.1', "
                                     "'912345678')"));

    // 8 levels: 97 turns its nines into ones, 9 loses it, 999 is taken whole
    const std::map<QString, QString> oito = {{"97125001", "NR-17"},
                                             {"912345678", "NR-12"},
                                             {"999123456", "NR-999"},
                                             {"1112500199", "NR-11"},
                                             {"13000000", ""}};
    // Worked example: 1112500199 keeps its first 8 digits, 11125001, and adding '00' gives
    // 1112500100, the numbered code of NR-11. 13000000 reaches 1300000000, whose row has VALIDO
    // 'N', so its nature is empty.
    EXPECT_EQ(naturezas(*objeto("GO", "2019")), oito);
    // Paraíba: a deduction takes the code of its deduction row
    std::map<QString, QString> pb = oito;
    // PB reads the nature of 912345678 through its deduction row and gets NR-17, where GO gets
    // NR-12.
    pb["912345678"] = QStringLiteral("NR-17");
    pb["97125001"] = QString(); // the deduction row decides, and there is none
    EXPECT_EQ(naturezas(*objeto("PB", "2019")), pb);
    // 9 levels: through the code of origin
    const auto sp = objeto("SP", "2019", "SNN");
    ASSERT_EQ(sp->QtdNiveisConta(), 9);
    // Worked example: at 9 levels, 1112500199 gives 11125001 plus '0000'. That is F.1's numbered
    // code, and F.1's origin '1.1' carries NR-11.
    EXPECT_EQ(naturezas(*sp)[QStringLiteral("1112500199")], "NR-11");
}

TEST_F(FragmentoMSCNoBanco, RevenueNatureThroughTheCodeOfOriginByLevelCount)
{
    // RECTAB F numbers the code at the layout's length; its code of origin is
    // the RECTAB D row that carries the nature
    const char *const rectab[] = {
        "'1.1', null, null, 'S', 'NR-11'",
        "'1.7', null, null, 'S', 'NR-17'",
        "'9.9', null, null, 'S', 'NR-999'",
        "'F9.1', '111250010000', '1.1', 'S', null",
        "'F9.7', '171250010000', '1.7', 'S', null",
        "'F10.1', '11125001000000', '1.1', 'S', null",
        "'F10.7', '17125001000000', '1.7', 'S', null",
        "'F11.1', '1112500100000000', '1.1', 'S', null",
        "'F999', '99912345670', '9.9', 'S', null",
        "'F11.3', '1300000000000000', '1.1', 'N', null",
    };
    // Only the F rows have numbered codes, so each nature is reached through a code of origin.
    for (const char *r : rectab)
        fx.conn().execute(
            QStringLiteral("insert into RECTAB (CODRE, CODRENUMERO, CODRE_ORIGEM, VALIDO, CONTA_MATRIZ) values (%1)")
                .arg(QLatin1String(r)));
    // Codes sized for each layout, with leading nines and with tails past the numbered length.
    const char *const codigos[] = {"1112500199",       "911125001",      "97125001",     "9991234567",
                                   "11125001000099",   "9111250010000",  "971250010000", "1112500100000099",
                                   "9111250010000000", "130000000000000"};
    for (const char *codre : codigos)
        fx.conn().execute(QStringLiteral("insert into CONDIA_TCE (UG, CODRE) values (1, ?)"), {QLatin1String(codre)});

    struct Caso {
        const char *estado, *padrao;
        int niveis;
        std::map<QString, QString> nr;
    };
    // Each case lists only the codes whose nature it checks. At 10 levels, 11125001000099 keeps 12
    // digits, 111250010000, and adding '00' gives F10.1's 11125001000000, whose origin carries
    // NR-11. 1112500199 is shorter than 12 digits, so it gives 111250019900 and finds no row.
    const Caso casos[] = {
        // 9 levels: eight digits and '0000'
        {"SP",
         "SNN",
         9,
         {{"1112500199", "NR-11"}, {"911125001", "NR-11"}, {"97125001", "NR-17"}, {"9991234567", "NR-999"}}},
        // 10 levels: twelve digits and '00'
        {"BA",
         "NNN",
         10,
         {{"11125001000099", "NR-11"},
          {"9111250010000", "NR-11"},
          {"971250010000", "NR-17"},
          {"9991234567", "NR-999"},
          {"1112500199", ""}}},
        // 11 levels: fourteen digits and '00'; a row that is not valid is not joined
        {"RS",
         "NNN",
         11,
         {{"1112500100000099", "NR-11"},
          {"9111250010000000", "NR-11"},
          {"130000000000000", ""},
          {"11125001000099", ""}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.estado);
        const auto p = objeto(c.estado, "2019", c.padrao);
        ASSERT_EQ(p->QtdNiveisConta(), c.niveis);
        // At 11 levels, 130000000000000 keeps 14 digits, and adding '00' gives F11.3's
        // 1300000000000000. That row has VALIDO 'N', so the nature is empty.
        const std::map<QString, QString> achadas = naturezas(*p);
        // achadas.at throws if a listed code has no journal row.
        for (const auto &[codre, nr] : c.nr)
            EXPECT_EQ(achadas.at(codre), nr) << codre.toStdString();
    }
}

} // namespace
