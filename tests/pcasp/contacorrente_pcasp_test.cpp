/*
 * Checks the contents of CamposContaCorrenteTabela, which returns the column text for a state
 * code, an exercise year, a type number and a part, or an invalid QVariant when the tables hold no
 * answer. The parts seen here are "S" and "G" for select and group texts, "TCES" and "TCEG" for
 * court forms, and "A" for a list of field names. Two parameterized suites compare single answers
 * against literal expectations. One test records which state, type and part combinations parse the
 * exercise as an integer. A final sweep walks every state, year and type and checks that each
 * answer has the expected form.
 */
#include "pcasp/uTPCASPContaCorrente.h"

#include "platform/DbError.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <ostream>

namespace {

// The two resource-source expressions the classification object may hold for MG.
const QString FONTE_AGRUPADA = QStringLiteral(" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
// The two source expressions both begin and end with a blank. The function copies them verbatim
// into MG's court texts, so the expected strings show a doubled blank on each side, for example ",
// CDACAO,  SUBSTRING(...)  AS FONTERECURSO ".
const QString FONTE_SUBSTRING =
    QStringLiteral(" SUBSTRING(CONDIA_TCE.foncodigo from 2 for 1) ||  SUBSTRING(CONDIA_TCE.vingrupo from 2 for 2) ");

// Wraps the call for the tests, converting the C-string arguments from Latin-1. The library takes
// the source expression third, ahead of the type and the part, while this helper takes it last so
// that most callers can leave it out.
QVariant cc(const char *uf, const char *exercicio, int tipo, const char *parte, const QString &fonte = {})
{
    // A QString default-constructed here reaches the function as an empty source expression; only
    // the MG cases and the sweep at the end of the file pass a real one.
    return CamposContaCorrenteTabela(QString::fromLatin1(uf), QString::fromLatin1(exercicio), fonte, tipo,
                                     QString::fromLatin1(parte));
}

// A select or group text; a null expectation is an empty (unassigned) result.
struct Texto {
    // The state and exercise stay as raw C strings so the case tables can be written as literals;
    // cc converts them when the test runs.
    const char *uf;
    const char *exercicio;
    int tipo;
    const char *parte;
    // A null pointer expects an invalid QVariant (no answer), while "" expects a valid empty
    // string; the AC type 0 cases depend on that difference.
    const char *esperado;
    // Defaulted so that only the MG rows need to name a source expression.
    QString fonte = {};
};

// GoogleTest finds this overload by argument-dependent lookup in the same anonymous namespace and
// uses it to name a failing parameter. The expected text is left out because it can run to
// hundreds of characters.
void PrintTo(const Texto &c, std::ostream *os)
{
    *os << c.uf << " " << c.exercicio << " type " << c.tipo << " " << c.parte;
}

// The fixture adds nothing; it exists only to bind the Texto parameter type for TEST_P.
class CamposContaCorrenteTexto : public ::testing::TestWithParam<Texto> {};

TEST_P(CamposContaCorrenteTexto, AsTheTableGivesIt)
{
    const Texto &c = GetParam();
    // The select, group and court parts all come back as a single string, so one test body covers
    // each of them.
    const QVariant v = cc(c.uf, c.exercicio, c.tipo, c.parte, c.fonte);
    // Stops here for a null expectation, so the type and text checks never compare against a null
    // pointer. If an answer does come back, the failure message prints it.
    if (!c.esperado) {
        EXPECT_FALSE(v.isValid()) << v.toString().toStdString();
        return;
    }
    // Stops the case if the result is a string list or another type, so the text comparison below
    // never runs on a converted value.
    ASSERT_EQ(v.typeId(), QMetaType::QString);
    // The comparison is an exact byte match, so each leading, trailing and doubled blank in the
    // expectation matters.
    EXPECT_EQ(v.toString().toStdString(), std::string(c.esperado));
}

// The same ISF item in its select and group forms, as every table uses it.
#define ISF_S "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF"
// The group form is the select item without its " AS ISF" alias. Both macros are spliced into the
// expectations by adjacent-literal concatenation, so ISF_S and ISF_G must stay plain string
// literals.
#define ISF_G "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"

// TO has no table of its own here. Type 57 and type -1 give the same group text, and an "abc"
// exercise gives the type 0 select text without any error. The lower-case part "s" and the part
// "TCES" give no answer, and so does an empty state code.
INSTANTIATE_TEST_SUITE_P(
    Fallback, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"TO", "2019", 0, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, " ISF_S " "},
        Texto{"TO", "2019", 57, "G",
              " CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "},
        Texto{"TO", "2019", -1, "G",
              " CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "},
        Texto{"TO", "abc", 3, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, " ISF_S " "},
        Texto{"TO", "2019", 0, "TCES", nullptr}, Texto{"TO", "2019", 0, "s", nullptr},
        // Plan states compare exactly: a lower-case code has no table of its own.
        Texto{"am", "2019", 5, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, " ISF_S " "},
        Texto{"", "2019", 5, "TCEG", nullptr}));

// In AM the select form and the group form differ by type: type 0 has a select text but no group
// text, and type 1 gives the same text for both. Type 34, type -1 and the court part give no
// answer. An "abc" exercise is accepted for type 31, in line with AM never converting the
// exercise.
INSTANTIATE_TEST_SUITE_P(
    AM, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"AM", "2019", 0, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, " ISF_S " "},
        Texto{"AM", "2019", 0, "G", nullptr}, Texto{"AM", "2019", 1, "S", " CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO "},
        Texto{"AM", "2019", 1, "G", " CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO "},
        Texto{"AM", "2019", 6, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, "
              "CONDIA_TCE.CODIF "},
        Texto{"AM", "2019", 6, "G",
              " CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME, CONDIA_TCE.CODIF "},
        Texto{"AM", "2019", 13, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_TIPO, "
              "CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO, "
              "COALESCE(CONDIA_TCE.FORN_IDENT, DF_CONTR.AUDESP_NUMERO) AS FORN_IDENT, "
              "COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP) AS FORN_TIPO, "
              "COALESCE(DESFOR.NOME, DF_CONTR.NOME) AS DESFOR_NOME "},
        Texto{"AM", "2019", 13, "G",
              " CONDIA_TCE.UG, CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_TIPO, "
              "CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO, "
              "COALESCE(CONDIA_TCE.FORN_IDENT, DF_CONTR.AUDESP_NUMERO), "
              "COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP), "
              "COALESCE(DESFOR.NOME, DF_CONTR.NOME) "},
        Texto{"AM", "2019", 19, "G",
              " CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
              "SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1), CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, "
              "CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END "},
        Texto{"AM", "2019", 31, "S", " CONDIA_TCE.UG, RECTAB.NOMRE AS RECTAB_NOME "},
        Texto{"AM", "abc", 31, "G", " CONDIA_TCE.UG, RECTAB.NOMRE "}, Texto{"AM", "2019", 34, "S", nullptr},
        Texto{"AM", "2019", -1, "S", nullptr}, Texto{"AM", "2019", 1, "TCES", nullptr}));

// Only MG has court texts in these cases. In them the source expression passed to cc appears
// verbatim: with " AS FONTERECURSO" appended in TCES, and alone in TCEG, where for type 14 it
// takes the place of the separate FONCODIGO, VINGRUPO and VINCODIGO items. Type 0 has only a
// select text. Types 5 and 10 and the part "A" for type 29 give nothing.
INSTANTIATE_TEST_SUITE_P(
    MG, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"MG", "2019", 0, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, " ISF_S " ", FONTE_SUBSTRING},
        Texto{"MG", "2019", 0, "G", nullptr, FONTE_SUBSTRING}, Texto{"MG", "2019", 0, "TCES", nullptr, FONTE_SUBSTRING},
        Texto{"MG", "2019", 0, "TCEG", nullptr, FONTE_SUBSTRING},
        Texto{"MG", "2019", 11, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
              "CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, "
              "CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ",
              FONTE_SUBSTRING},
        Texto{"MG", "2019", 11, "G",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
              "CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, "
              "CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ",
              FONTE_SUBSTRING},
        Texto{"MG", "2019", 11, "TCES",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, "
              "CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO,  "
              "SUBSTRING(CONDIA_TCE.foncodigo from 2 for 1) ||  SUBSTRING(CONDIA_TCE.vingrupo from 2 for 2)  "
              "AS FONTERECURSO ",
              FONTE_SUBSTRING},
        Texto{"MG", "2019", 11, "TCEG",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, "
              "CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO,  "
              "SUBSTRING(CONDIA_TCE.foncodigo from 2 for 1) ||  SUBSTRING(CONDIA_TCE.vingrupo from 2 for 2)  ",
              FONTE_SUBSTRING},
        Texto{"MG", "2017", 12, "TCES",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE,  CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo  "
              "AS FONTERECURSO ",
              FONTE_AGRUPADA},
        Texto{"MG", "2017", 12, "TCEG",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE,  CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo  ",
              FONTE_AGRUPADA},
        Texto{"MG", "2019", 14, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
              "CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
              "COALESCE(CONDIA_TCE.CDACAO, '0000') AS CDACAO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, "
              "CONDIA_TCE.VINCODIGO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC ",
              FONTE_SUBSTRING},
        Texto{"MG", "2019", 14, "G",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
              "CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
              "COALESCE(CONDIA_TCE.CDACAO, '0000'), CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "
              "CONDIA_TCE.FONCODIGO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC ",
              FONTE_SUBSTRING},
        Texto{"MG", "2019", 14, "TCEG",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
              "CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
              "COALESCE(CONDIA_TCE.CDACAO, '0000'),  CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo , "
              "CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC ",
              FONTE_AGRUPADA},
        Texto{"MG", "2019", 16, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, " ISF_S ", CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "
              "CONDIA_TCE.FONCODIGO ",
              FONTE_SUBSTRING},
        Texto{"MG", "2019", 16, "G",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, " ISF_G ", CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINCODIGO, "
              "CONDIA_TCE.VINGRUPO ",
              FONTE_SUBSTRING},
        Texto{"MG", "2019", 20, "TCES",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
              "CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO,  "
              "SUBSTRING(CONDIA_TCE.foncodigo from 2 for 1) ||  SUBSTRING(CONDIA_TCE.vingrupo from 2 for 2)  "
              "AS FONTERECURSO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, "
              "CASE WHEN ((CONDIA_TCE.ANO_DOC = (SELECT CADCLI.MEXER FROM CADCLI)) OR "
              "(NULLIF(CONDIA_TCE.ANO_DOC, '')) IS NULL) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_DOC END AS  "
              "TIPORECURSO ",
              FONTE_SUBSTRING},
        Texto{"MG", "2019", 20, "TCEG",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
              "CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO,  "
              "SUBSTRING(CONDIA_TCE.foncodigo from 2 for 1) ||  SUBSTRING(CONDIA_TCE.vingrupo from 2 for 2) , "
              "CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC ",
              FONTE_SUBSTRING},
        Texto{"MG", "2019", 25, "TCEG", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, " ISF_G " ",
              FONTE_SUBSTRING},
        Texto{"MG", "2019", 5, "S", nullptr, FONTE_SUBSTRING},
        Texto{"MG", "2019", 10, "TCES", nullptr, FONTE_SUBSTRING},
        Texto{"MG", "2019", 29, "A", nullptr, FONTE_SUBSTRING}));

// RO answers depend on the year. Type 1 in 2016 carries the full source columns, while in 2017 it
// reduces to UG, BALCO and ISF. Type 6 has no answer in 2016 but has one in 2017.
INSTANTIATE_TEST_SUITE_P(
    RO, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"RO", "2016", 1, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, COALESCE(CONDIA_TCE.FONCODIGO,'00') AS "
              "FONCODIGO, COALESCE(CONDIA_TCE.FONRO,0) AS FONRO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, " ISF_S
              " "},
        Texto{"RO", "2017", 1, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, " ISF_S " "},
        Texto{"RO", "2016", 3, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, " ISF_S " "},
        Texto{"RO", "2016", 6, "S", nullptr},
        Texto{"RO", "2017", 6, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, " ISF_S " "},
        Texto{"RO", "2019", 5, "S", nullptr}, Texto{"RO", "2019", 0, "G", nullptr}));

// MT distinguishes 2015 from every other exercise text. Types 3, 6, 24 and 25 change their
// columns, and types 28 and 30 exist only after 2015. Type 8 group, type 35 and 2015's type 30
// give no answer.
INSTANTIATE_TEST_SUITE_P(
    MT, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"MT", "2015", 3, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT "},
        Texto{"MT", "2016", 3, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT "},
        Texto{"MT", "2015", 6, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, "
              "CONDIA_TCE.FONRO, ORGAORECEBEDOR, ORGAOCONCESSOR "},
        Texto{"MT", "2016", 24, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, "
              "CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
              "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00'), CONDIA_TCE.FONINDUSO, "
              "CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO, CONDIA_TCE.FORN_TIPO, "
              "CONDIA_TCE.FORN_IDENT "},
        Texto{"MT", "2015", 25, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, "
              "CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
              "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC, CONDIA_TCE.FORN_TIPO, "
              "CONDIA_TCE.FORN_IDENT "},
        Texto{"MT", "2016", 47, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.FONINDUSO, 0) AS FONINDUSO, "
              "CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO "},
        Texto{"MT", "2015", 28, "S", nullptr},
        Texto{"MT", "2016", 28, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODDIVIDA_FUNDADA, CONDIA_TCE.PROCESSO "},
        // Any text other than "2015" selects the later table, a non-number included.
        Texto{"MT", "abc", 30, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
              "CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
              "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC, CONDIA_TCE.FONINDUSO, "
              "CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO, CONDIA_TCE.NUMEROATO, "
              "CONDIA_TCE.DECRETO, CONDIA_TCE.DECRETO_TIPOALT "},
        Texto{"MT", "2015", 30, "S", nullptr}, Texto{"MT", "2016", 35, "S", nullptr},
        Texto{"MT", "2016", 8, "G", nullptr}));

// PA answers only in select form in these cases; type 1 group and type 16 select are empty.
INSTANTIATE_TEST_SUITE_P(
    PA, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"PA", "2019", 0, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO "},
        Texto{"PA", "2019", 4, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
              "CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
              "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC, CONDIA_TCE.FONINDUSO, "
              "CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO "},
        Texto{"PA", "2019", 6, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT "},
        Texto{"PA", "2019", 7, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT "},
        Texto{"PA", "2019", 16, "S", nullptr}, Texto{"PA", "2019", 1, "G", nullptr}));

// PB group texts are single concatenated expressions rather than column lists. Type 0 group is a
// constant string literal. Types 4 and 5 switch between 2016 and 2017, and an "abc" exercise is
// accepted where the year does not matter (type 2 group, type 4 select). The court part gives no
// answer.
INSTANTIATE_TEST_SUITE_P(
    PB, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"PB", "2019", 0, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO "},
        Texto{"PB", "2019", 0, "G", " 'Sem conta corrente' "}, Texto{"PB", "2019", 1, "G", " " ISF_G " "},
        Texto{"PB", "2019", 2, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.NDOC "},
        Texto{"PB", "abc", 2, "G",
              " COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||CONDIA_TCE.NDOC,7) "},
        Texto{"PB", "2019", 3, "G", " COALESCE(VINCODIGO.VINCODIGO_TCE, '00') "},
        Texto{"PB", "abc", 4, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, VINCODIGO.VINCODIGO_TCE "},
        Texto{"PB", "2016", 4, "G", " REPLACE(CONDIA_TCE.CODRE,'.','') "},
        Texto{"PB", "2017", 4, "G",
              " case  when CONDIA_TCE.CODRE like '95%' then (select first 1                                        "
              "left(replace(D.CODRE, '.', ''), 8)                                         from RECORC_DEDUCOES D     "
              "                                    where D.COD_TCE = CONDIA_TCE.CODRE)  else coalesce((select first 1 "
              "RECDIS.COD_TCE                 from RECDIS                 inner join RECTAB on RECDIS.CODRE = "
              "RECTAB.CODRE                 where RECTAB.CODRENUMERO = CONDIA_TCE.CODRE), "
              "(replace(left(CONDIA_TCE.CODRE, 8), '.', ''))) end || VINCODIGO.VINCODIGO_TCE || "
              "VINCODIGO.VINCODIGO_TCE "},
        Texto{"PB", "2016", 5, "G",
              " RIGHT('0000000000000'||CONDIA_TCE.CONTA,13)||COALESCE(CONDIA_TCE.ISF, "
              "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "},
        Texto{"PB", "2017", 5, "G",
              " DESCON.BANCO||RIGHT('000000'||replace(DESCON.AGENCIA, '-', ''),6)||RIGHT('0000000000000'||"
              "replace(CONDIA_TCE.CONTA, '-', ''),13)||CASE DESCON_DETALHE.BALCO_TCE WHEN '111115000' THEN 2 WHEN "
              "'111115001' THEN 3 WHEN '111115002' THEN 4 WHEN '111115003' THEN 5 WHEN '111115004' THEN 6 WHEN "
              "'111115099' THEN 7 ELSE 1 END|| COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "},
        Texto{"PB", "2016", 6, "G",
              " REPLACE(COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_TCE.CDFUNCAO,2)||"
              "RIGHT('000'||CONDIA_TCE.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_TCE.CDPROGRAMA,4)||RIGHT('0000'||"
              "CONDIA_TCE.CDPROJATIV,4)||CONDIA_TCE.CDCATEC,'.','') "},
        Texto{"PB", "2019", 10, "G", " CONDIA_TCE.EXERC_COMPET||CONDIA_TCE.CDPROGRAMA||CONDIA_TCE.CDPROJATIV "},
        Texto{"PB", "2019", 11, "S", nullptr}, Texto{"PB", "abc", 4, "TCES", nullptr}));

// AC type 0 answers with an empty string, not an invalid value, in both forms. Its type 1 lists no
// UG or BALCO column.
INSTANTIATE_TEST_SUITE_P(
    AC, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"AC", "2019", 0, "S", ""}, Texto{"AC", "2019", 0, "G", ""},
        Texto{"AC", "2019", 1, "S", " CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT "},
        Texto{"AC", "2019", 1, "G", " CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT "},
        Texto{"AC", "2019", 5, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.DVAGENCIA, "
              "CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.FONGRUPO, CONDIA_TCE.VINGRUPO, "
              "CONDIA_TCE.VINCODIGO "},
        Texto{"AC", "2019", 10, "S", nullptr}));

// PI type 11 gains NUMLIQ between 2015 and 2016. Type 2's CASE expression keeps its alias only in
// the select form. Type 12 court and type 22 select give no answer.
INSTANTIATE_TEST_SUITE_P(
    PI, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"PI", "2019", 0, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO "}, Texto{"PI", "2019", 0, "G", nullptr},
        Texto{"PI", "2019", 1, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER) AS FONGRUPO, " ISF_S
              ", CONDIA_TCE.IE "},
        Texto{"PI", "2019", 1, "G",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER), " ISF_G
              ", CONDIA_TCE.IE "},
        Texto{"PI", "2019", 2, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.DVAGENCIA, "
              "CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA, CASE   WHEN "
              "SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE CONDIA_TCE.CONTA_TIPO END AS "
              "CONTA_TIPO, " ISF_S ", CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER) AS FONGRUPO, "
              "CONDIA_TCE.TIPO_MOV, CONDIA_TCE.IE "},
        Texto{"PI", "2019", 2, "G",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.DVAGENCIA, "
              "CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA, CASE   WHEN "
              "SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE CONDIA_TCE.CONTA_TIPO END, " ISF_G
              ", CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER), CONDIA_TCE.TIPO_MOV, CONDIA_TCE.IE "},
        Texto{"PI", "2015", 11, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, "
              "CONDIA_TCE.NDOC "},
        Texto{"PI", "2016", 11, "G",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, "
              "CONDIA_TCE.NDOC, CONDIA_TCE.NUMLIQ "},
        Texto{"PI", "2019", 20, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, " ISF_S ", CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, "
              "CONDIA_TCE.ANO_DOC, CONDIA_TCE.DATA_XML, CONDIA_TCE.NUMLIQ, CONDIA_TCE.IE "},
        Texto{"PI", "abc", 12, "TCES", nullptr}, Texto{"PI", "2019", 22, "S", nullptr}));

// PE type 3 group takes four forms over the years: 2014 uses VINCODIGO_TCE, 2015 and 2017 share a
// form, and 2018 first cuts CODRE to 8 characters. Type 7 group switches between 2014 and 2015.
// The type 0 group text alone carries an alias, and an "abc" exercise passes there.
INSTANTIATE_TEST_SUITE_P(
    PE, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"PE", "abc", 0, "G",
              " CONDIA_TCE.UG||CONDIA_TCE.BALCO||CASE   WHEN coalesce(CONDIA_TCE.ISF, "
              "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_TCE.ISF, "
              "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END  AS ISF "},
        Texto{"PE", "2019", 1, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, " ISF_S " "},
        Texto{"PE", "abc", 3, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO "},
        Texto{"PE", "2014", 3, "G",
              " REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)|| VINCODIGO.VINCODIGO_TCE), '.', '') "},
        Texto{"PE", "2015", 3, "G",
              " REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '') "},
        Texto{"PE", "2017", 3, "G",
              " REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '') "},
        Texto{"PE", "2018", 3, "G",
              " REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||"
              "(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '') "},
        Texto{"PE", "2014", 7, "G", " VINCODIGO.VINCODIGO_TCE "},
        Texto{"PE", "2015", 7, "G", " (CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO) "},
        Texto{"PE", "2019", 8, "G", nullptr}));

// RR type 1 derives FONGRUPO from FONGRUPOTCE, then FONGRUPO, then 0. The 2019 group form also
// adds FONINDUSO and FONRO. An "abc" exercise with the part "TCES" or "s" returns nothing rather
// than raising an error.
INSTANTIATE_TEST_SUITE_P(
    RR, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"RR", "2019", 0, "G", nullptr},
        Texto{"RR", "2018", 1, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CAST(COALESCE(NULLIF(FONGRUPO.FONGRUPOTCE, ''), "
              "NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER) AS FONGRUPO, " ISF_S " "},
        Texto{"RR", "2019", 1, "G",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONINDUSO, CAST(COALESCE(NULLIF(FONGRUPO.FONGRUPOTCE, "
              "''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER), CONDIA_TCE.FONRO, " ISF_G " "},
        Texto{"RR", "2019", 13, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DTREF, "
              "CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC_TIPO "},
        Texto{"RR", "abc", 1, "TCES", nullptr}, Texto{"RR", "abc", 1, "s", nullptr},
        Texto{"RR", "2019", 22, "S", nullptr}));

// SP type 2 select in 2018 carries the source columns after the account fields. Type 3 group and
// type 36 select give no answer.
INSTANTIATE_TEST_SUITE_P(
    SP, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"SP", "2019", 0, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, " ISF_S " "},
        Texto{"SP", "2018", 2, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.DVAGENCIA, "
              "CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.FONGRUPO, CONDIA_TCE.VINGRUPO, "
              "CONDIA_TCE.VINCODIGO "},
        Texto{"SP", "2019", 30, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ORGAORECEBEDOR "},
        Texto{"SP", "2019", 3, "G", nullptr}, Texto{"SP", "2019", 36, "S", nullptr}));

// BA answers with a select text for type 0 in 2015 but not in 2016. Type 99 is the same in both
// years. Type 26 "A" in 2015, type 12 and the group form give no answer.
INSTANTIATE_TEST_SUITE_P(
    BA, CamposContaCorrenteTexto,
    ::testing::Values(Texto{"BA", "2015", 0, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, " ISF_S " "},
                      Texto{"BA", "2016", 0, "S", nullptr}, Texto{"BA", "2015", 26, "A", nullptr},
                      Texto{"BA", "2016", 1, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, " ISF_S " "},
                      Texto{"BA", "2016", 9, "S",
                            " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.ISF "},
                      Texto{"BA", "2015", 99, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FICHA_DES "},
                      Texto{"BA", "2016", 99, "S", " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FICHA_DES "},
                      Texto{"BA", "2016", 12, "S", nullptr}, Texto{"BA", "2016", 1, "G", nullptr}));

// PR has type 2 only in select form and has no type 1 select; types 0 and 3 carry VINGRUPO,
// VINCODIGO and ISF in both forms.
INSTANTIATE_TEST_SUITE_P(
    PR, CamposContaCorrenteTexto,
    ::testing::Values(
        Texto{"PR", "2019", 0, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, " ISF_S " "},
        Texto{"PR", "2019", 0, "G",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, " ISF_G " "},
        Texto{"PR", "2019", 3, "G",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.VINGRUPO, "
              "CONDIA_TCE.VINCODIGO, " ISF_G " "},
        Texto{"PR", "2019", 2, "G", nullptr},
        Texto{"PR", "2019", 2, "S",
              " CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA, "
              "CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.FONGRUPO, "
              "CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO "},
        Texto{"PR", "2019", 1, "S", nullptr}));

// The field names ("A"); a null list is an empty (unassigned) result.
struct Campos {
    // The state and exercise are raw literals that cc converts, as in Texto.
    const char *uf;
    const char *exercicio;
    int tipo;
    // The expected names in order; QStringList equality checks both the count and the position of
    // each entry.
    QStringList esperado;
    // An empty expected list cannot on its own say "no answer", so this flag marks the cases that
    // expect an invalid QVariant and skips the list comparison.
    bool vazio = false;
};

// Used by GoogleTest to name a failing parameter; the part is always "A", so it is not printed.
void PrintTo(const Campos &c, std::ostream *os) { *os << c.uf << " " << c.exercicio << " type " << c.tipo; }

// Type 8 as SP, and BA up to 2015, name its fields; from 2014 on the list
// ends with the act's number and kind.
const QStringList kTipo8Ate2013 = {"UG",       "BALCO",    "CDCATEC",     "CODLO",      "UO",
                                   "UE",       "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
                                   "FONGRUPO", "VINGRUPO", "VINCODIGO",   "DATA_XML"};
// Type 8 is the 2013 list with NUMEROATO and TIPOATO appended. SP and BA both expect these shared
// lists, in 2013 and 2014, so one edit keeps the two states in step.
const QStringList kTipo8Desde2014 = kTipo8Ate2013 + QStringList{"NUMEROATO", "TIPOATO"};

// An empty fixture whose only role is to bind the Campos parameter type.
class CamposContaCorrenteNomes : public ::testing::TestWithParam<Campos> {};

TEST_P(CamposContaCorrenteNomes, AsTheTableGivesThem)
{
    const Campos &c = GetParam();
    // Field names are asked for with the part "A" and no source expression.
    const QVariant v = cc(c.uf, c.exercicio, c.tipo, "A");
    if (c.vazio) {
        EXPECT_FALSE(v.isValid());
        return;
    }
    // Field names arrive as a QStringList rather than a string; this assertion keeps the
    // comparison below from running on another type.
    ASSERT_EQ(v.typeId(), QMetaType::QStringList);
    // Joining with '|' shows empty entries and the boundaries between names in a failure message.
    EXPECT_EQ(v.toStringList(), c.esperado) << v.toStringList().join(QLatin1Char('|')).toStdString();
}

// Examples of how the year takes effect: RO 2017 type 3 returns the long source layout that 2016
// uses for type 1, and MT type 10 changes all of its columns after 2015. MG type 5, RO 2016 type
// 13 and MT 2015 type 28 expect no answer.
INSTANTIATE_TEST_SUITE_P(
    Tables, CamposContaCorrenteNomes,
    ::testing::Values(
        Campos{"TO", "2019", 0, {"UG", "BALCO", "ISF"}}, Campos{"TO", "2019", 57, {"UG", "BALCO", "ISF"}},
        Campos{"TO", "abc", -1, {"UG", "BALCO", "ISF"}}, Campos{"AM", "2019", 1, {"UG", "CODLO", "FONCODIGO"}},
        Campos{"AM", "2019", 5, {"CODRE"}},
        Campos{"MG", "2019", 21, {"UG", "BALCO", "FONCODIGO", "VINGRUPO", "FORN_IDENT", "FORN_TIPO"}},
        Campos{"MG", "2019", 5, {}, true},
        Campos{"RO", "2016", 1, {"UG", "BALCO", "FONGRUPO", "FONCODIGO", "FONRO", "VINGRUPO", "VINCODIGO", "ISF"}},
        Campos{"RO", "2017", 1, {"UG", "BALCO", "ISF"}},
        Campos{"RO", "2017", 3, {"UG", "BALCO", "FONGRUPO", "FONCODIGO", "FONRO", "VINGRUPO", "VINCODIGO", "ISF"}},
        Campos{"RO", "2016", 13, {}, true},
        Campos{"MT",
               "2015",
               10,
               {"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "GRUPO_DES", "MES", "EXERC_COMPET"}},
        Campos{"MT",
               "2016",
               10,
               {"UG", "BALCO", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDCATEC", "SUBDESDOBRO",
                "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "DECRETO_TIPOALT"}},
        Campos{"MT", "2015", 28, {}, true}, Campos{"MT", "2016", 28, {"UG", "BALCO", "CODDIVIDA_FUNDADA", "PROCESSO"}},
        Campos{"PA", "2019", 7, {"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "", ""}},
        Campos{"PA", "2019", 0, {"UG", "BALCO", "EVTCE", "HISTOTCE"}},
        Campos{"PB", "abc", 4, {"UG", "BALCO", "CODRE", "VINCODIGO_TCE"}},
        Campos{"PB", "2019", 2, {"UG", "BALCO", "CODLO", "NDOC", "ANO_DOC"}}, Campos{"AC", "2019", 0, {"UG", "BALCO"}},
        Campos{"PI",
               "2015",
               16,
               {"UG", "BALCO", "CODLO", "UO", "NDOC", "ANO_DOC", "DATA_XML", "BANCO", "AGENCIA", "DVAGENCIA",
                "CONTA_XML", "DVCONTA_XML", "CONTA_TIPO", "ORDPGSEQ"}},
        Campos{"PI", "2016", 15, {"UG", "BALCO", "CODLO", "UO", "DATA_XML", "ANO_DOC", "NDOC", "NDOC_TIPO", "NUMLIQ"}},
        Campos{
            "PE", "abc", 5, {"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "VINGRUPO", "VINCODIGO"}},
        Campos{"RR", "2019", 13, {"UG", "BALCO", "CODLO", "UO", "DTREF", "ANO_DOC", "NDOC", "CONDIA_TCE.NDOC_TIPO"}},
        Campos{"RR", "2019", 10, {"UG", "BALCO", "CODLO", "UO", "DATA_XML", "ANO_DOC", "NDOC", "ANO_DOC"}},
        Campos{"RR",
               "2018",
               12,
               {"UG", "BALCO", "CODLO", "UO", "NDOC", "ANO_DOC", "ORDPGSEQ", "FONGRUPO", "VINGRUPO", "VINCODIGO",
                "DATA_XML", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML", "CONTA_TIPO"}},
        Campos{"RR", "2019", 12, {"UG",         "BALCO",     "CODLO",     "UO",        "NDOC",      "ANO_DOC",
                                  "ORDPGSEQ",   "FONINDUSO", "FONGRUPO",  "FONRO",     "VINGRUPO",  "VINCODIGO",
                                  "DATA_XML",   "BANCO",     "AGENCIA",   "DVAGENCIA", "CONTA_XML", "DVCONTA_XML",
                                  "CONTA_TIPO", "NUMLIQ",    "FORN_IDENT"}},
        Campos{"SP", "2017", 2, {"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML"}},
        Campos{"SP",
               "2018",
               2,
               {"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML", "FONGRUPO", "VINGRUPO",
                "VINCODIGO"}},
        Campos{"SP", "2013", 8, kTipo8Ate2013}, Campos{"SP", "2014", 8, kTipo8Desde2014},
        Campos{"SP",
               "2019",
               26,
               {"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
                "FONGRUPO", "VINGRUPO", "VINCODIGO", "PROCESSO", "DATA_XML"}},
        // Up to 2015 BA answers with the standard layouts, in their form for the year.
        Campos{"BA", "2015", 1, {"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO"}},
        Campos{"BA", "2013", 8, kTipo8Ate2013}, Campos{"BA", "2014", 8, kTipo8Desde2014},
        Campos{"BA", "2016", 8, {"UG", "BALCO", "CODLO", "UO", "UE", "NDOC", "ANO_DOC"}},
        Campos{"BA", "2019", 2, {"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML"}},
        Campos{"BA",
               "2015",
               35,
               {"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO", "ANO_CONTRATO", "NUMCONTRATO", "FORN_TIPO",
                "FORN_IDENT", "DATA_XML"}},
        Campos{"PR", "2019", 3, {"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "VINGRUPO", "VINCODIGO", "ISF"}}));

// Where an answer depends on the exercise, a text that is not a whole number
// raises the conversion error; elsewhere the exercise is not read at all.
TEST(CamposContaCorrente, ExerciseIsConvertedOnlyWhereTheAnswerDependsOnIt)
{
    // One state, type and part to call with a malformed exercise.
    struct Caso {
        const char *uf;
        int tipo;
        const char *parte;
    };
    // These calls must throw. They include the unknown part "X" (RO, PI) and the types 99 and 50,
    // which shows that for these combinations the exercise is converted before the part or the
    // type can end the lookup.
    const Caso convertem[] = {
        {"RO", 0, "A"},  {"RO", 99, "S"}, {"RO", 0, "X"}, {"BA", 99, "A"}, {"BA", 50, "S"},
        {"PI", 11, "A"}, {"PI", 16, "X"}, {"SP", 2, "S"}, {"SP", 8, "G"},  {"RR", 1, "A"},
        {"RR", 12, "G"}, {"PB", 4, "G"},  {"PB", 6, "G"}, {"PE", 3, "G"},  {"PE", 7, "G"},
    };
    // SCOPED_TRACE labels any failure with the case at hand, since the loop body is shared by all
    // the cases.
    for (const Caso &c : convertem) {
        SCOPED_TRACE(std::string(c.uf) + " " + std::to_string(c.tipo) + " " + c.parte);
        try {
            // The returned value is thrown away, since only the throw matters. ADD_FAILURE runs
            // only when nothing is thrown, and an exception of any other type escapes and fails
            // the whole test.
            cc(c.uf, "20x9", c.tipo, c.parte);
            ADD_FAILURE() << "no conversion error";
        } catch (const plat::DbError &e) {
            // Both the kind and the exact message are checked, including the quoted input text.
            EXPECT_EQ(e.kind(), plat::DbErrorKind::Conversion);
            EXPECT_EQ(e.text(), QStringLiteral("'20x9' is not a valid integer value"));
        }
    }
    // These calls must not throw with the same malformed exercise. Several share a state with a
    // converting case but differ in type or part: RR 1 "TCES" against RR 1 "A", PB 5 against PB 4
    // "G", and PE 3 "S" against PE 3 "G".
    const Caso naoConvertem[] = {
        {"AM", 1, "S"}, {"MG", 11, "TCES"}, {"MT", 3, "S"}, {"PA", 1, "A"},    {"AC", 1, "G"},
        {"PR", 0, "G"}, {"PI", 12, "S"},    {"SP", 3, "A"}, {"RR", 1, "TCES"}, {"RR", 2, "A"},
        {"PB", 5, "A"}, {"PB", 5, "S"},     {"PE", 3, "S"}, {"PE", 0, "G"},    {"TO", 1, "G"},
    };
    // EXPECT_NO_THROW records a failure and carries on, so every case is reported in a single run.
    for (const Caso &c : naoConvertem) {
        SCOPED_TRACE(std::string(c.uf) + " " + std::to_string(c.tipo) + " " + c.parte);
        EXPECT_NO_THROW(cc(c.uf, "20x9", c.tipo, c.parte));
    }
}

// Every answer of every table, over the years the rules distinguish: no
// notation of the tables may survive into a text, and every select or group
// text carries its blank before the first and after the last item.
TEST(CamposContaCorrente, NoAnswerCarriesTableNotation)
{
    // Fourteen state codes, one for each state with a table in the suites above plus the fallback
    // TO.
    const char *ufs[] = {"AM", "MG", "RO", "MT", "PA", "PB", "AC", "PI", "PE", "RR", "SP", "BA", "PR", "TO"};
    // "A" is not listed here because field names come back as a list and are checked separately
    // above.
    const char *partes[] = {"S", "G", "TCES", "TCEG"};
    // Any of these substrings found in an answer fails the test. "CONDIA_TCE.," catches a table
    // prefix followed straight by a comma, with no column name between them.
    const QStringList notacao = {QStringLiteral("*"),
                                 QStringLiteral("\""),
                                 QStringLiteral("expression ("),
                                 QStringLiteral("as fields"),
                                 QStringLiteral("as select"),
                                 QStringLiteral("as court select"),
                                 QStringLiteral("empty text"),
                                 QStringLiteral("without its alias"),
                                 QStringLiteral("—"),
                                 QStringLiteral("CONDIA_TCE.,")};
    // Counts the valid text answers, so the final check can tell that the sweep looked at
    // something.
    int respostas = 0;
    // Nine years (2012 to 2020) times 102 types (-1 to 100) times 14 states gives 12,852
    // combinations, and each makes five calls, for 64,260 lookups.
    for (const char *uf : ufs)
        for (int ano = 2012; ano <= 2020; ++ano)
            for (int tipo = -1; tipo <= 100; ++tipo) {
                // The years are built from integers, so no call can raise the conversion error
                // that the test above expects for "20x9".
                const QByteArray exercicio = QByteArray::number(ano);
                // The field-name list is checked for notation only. Its entries are bare names
                // without padding, so the blank rule below does not apply to them.
                const QVariant campos = cc(uf, exercicio.constData(), tipo, "A", FONTE_SUBSTRING);
                // An invalid result here means no field list, so nothing is checked for it.
                if (campos.isValid())
                    for (const QString &campo : campos.toStringList())
                        for (const QString &n : notacao)
                            EXPECT_FALSE(campo.contains(n)) << uf << ano << " " << tipo << " " << campo.toStdString();
                // Each text part is asked for separately. A combination can answer one part and
                // not another, as AM type 0 does for "S" but not for "G".
                for (const char *parte : partes) {
                    const QVariant v = cc(uf, exercicio.constData(), tipo, parte, FONTE_SUBSTRING);
                    // Parts with no answer are skipped and not counted.
                    if (!v.isValid())
                        continue;
                    ++respostas;
                    // All four parts return a single string, so toString gives the full text.
                    const QString t = v.toString();
                    for (const QString &n : notacao)
                        EXPECT_FALSE(t.contains(n)) << uf << ano << " " << tipo << " " << parte << t.toStdString();
                    // Empty answers are exempt from the blank rule; AC type 0 returns "" and would
                    // otherwise fail it.
                    if (!t.isEmpty())
                        EXPECT_TRUE(t.startsWith(QLatin1Char(' ')) && t.endsWith(QLatin1Char(' ')))
                            << uf << ano << " " << tipo << " " << parte;
                }
            }
    // Ensures that the sweep did not pass only because every call came back invalid.
    EXPECT_GT(respostas, 0);
}

} // namespace
