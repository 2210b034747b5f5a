/*
 * Answers, for a plan state, an exercise and an account-detail type, one part of that type's
 * layout: the field list ("A"), the select text ("S"), the group text ("G"), or the court's select
 * and group texts ("TCES", "TCEG"). CamposContaCorrenteTabela finds the state's table, or the
 * general one for an unlisted state, and for early exercises may switch to the inherited state's
 * table. It then keeps the rows of the type and picks one form by its exercise rule, and a
 * Montador expands that row's cells through the table's labels and footnotes. The tables are built
 * once, on the first call, and are only read after that. The exercise is converted to a number at
 * most once per call, and only when a rule or the table asks for it.
 */
#include "pcasp/uTPCASPContaCorrente.h"

#include "platform/DbError.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>
#include <vector>

// Each court's account-detail types are kept below as tables written the way
// the courts' layouts are documented: per state the labelled expressions, the
// footnote expressions and one row per type (and exercise range) with its
// field names and its select / group item lists. One assembler turns a row
// into the answer, so a layout change is a change of one table cell.
//
// Item lists are texts of items separated by ", ":
//   NAME               the column CONDIA_TCE.NAME
//   LABEL*             the state's labelled expression; in a select it carries
//                      " AS " and its alias, in a group it stands alone
//   LABEL* (without its alias)
//                      the labelled expression without alias in every list
//   "text"             the text as written
//   expression (x)     the state's footnote expression (x), as written
// A whole cell may instead be
//   as fields          (select) the CONDIA_TCE columns of the field names
//   as select          (group) the select items, each without its alias
//   as court select    (court group) the court select items, without alias
//   (empty text)       (select, group) an empty text
//   —                  the row has no such text
// In a field list "(empty text)" is an element that is an empty text.
// A select or group text is its items joined by ", " with one blank before
// the first item and one after the last.

namespace {

// The exercises a row is valid for. Ranges compare the exercise as a whole
// number; exercicio()/naoExercicio() compare its text and never convert it.
struct Exercicios {
    enum Regra { Todos, Ate, Desde, Entre, Igual, Diferente };
    Regra regra = Todos;
    // Lower bound, inclusive. Only Desde and Entre read it; the other rules leave it at 0.
    int primeiro = 0;
    // Upper bound, inclusive. Only Ate and Entre read it, so ate(2016) holds for 2016 and every
    // earlier exercise.
    int ultimo = 0;
    // The literal exercise text of Igual and Diferente. It is null for the four other rules, which
    // never read it.
    const char *texto = nullptr;
};
// The rule of a row written without one. Linha's shorter constructor leaves this value in place
// through the member's default.
constexpr Exercicios todos{};
// Example: ate(2016) admits 2016, 2015 and every earlier year, and rejects 2017.
constexpr Exercicios ate(int ano) { return {Exercicios::Ate, 0, ano, nullptr}; }
constexpr Exercicios desde(int ano) { return {Exercicios::Desde, ano, 0, nullptr}; }
// Both bounds are inclusive: entre(2015, 2017) admits 2015, 2016 and 2017, and rejects 2014 and
// 2018.
constexpr Exercicios entre(int de, int a) { return {Exercicios::Entre, de, a, nullptr}; }
// Compares the whole exercise text with the literal, with no conversion, so only a text equal to
// "2015" matches exercicio("2015").
constexpr Exercicios exercicio(const char *texto) { return {Exercicios::Igual, 0, 0, texto}; }
// Holds for every exercise text but the given one. MT pairs it with exercicio() so that the two
// forms of a type cover every year between them.
constexpr Exercicios naoExercicio(const char *texto) { return {Exercicios::Diferente, 0, 0, texto}; }

// One type of a court (in one exercise range). A null text is a column the
// table does not have for this state.
struct Linha {
    // Type number matched against the requested type. Several rows may share it, one per exercise
    // range, and they are tried in table order.
    int tipo;
    Exercicios exercicios;
    // Field names, items separated by ", ". The "A" part returns them as a list, and a select cell
    // of "as fields" reuses them as select items.
    const char *campos;
    // Select cell. Both constructors require it, so every row has a text for the "S" part and for
    // "G" when the group repeats the select.
    const char *select;
    // Group cell. When it is null or "—", the "G" part answers an empty QVariant.
    const char *grupo = nullptr;
    // Court select cell, used by "TCES" and as the source of "as court select". When it is null or
    // "—", both court parts answer an empty QVariant.
    const char *selectTce = nullptr;
    // Court group cell. It is used only when the court select cell is present too, since "as court
    // select" draws its items from that cell.
    const char *grupoTce = nullptr;

    Linha(int t, const char *c, const char *s, const char *g = nullptr, const char *st = nullptr,
          const char *gt = nullptr)
        : tipo(t), campos(c), select(s), grupo(g), selectTce(st), grupoTce(gt)
    {}
    // Row valid only where its rule holds. For example, RO's {1, ate(2016), ...} and {1,
    // desde(2017), ...} split type 1 at 2017.
    Linha(int t, Exercicios e, const char *c, const char *s, const char *g = nullptr, const char *st = nullptr,
          const char *gt = nullptr)
        : tipo(t), exercicios(e), campos(c), select(s), grupo(g), selectTce(st), grupoTce(gt)
    {}
};

// A labelled expression (LABEL*) with its alias. A null expression stands
// for the resource-source expression that the classification object holds.
struct Rotulo {
    // Name as it appears in a cell, star included, such as "ISF*". Items must equal it exactly to
    // be replaced.
    const char *rotulo;
    const char *expressao;
    // Appended as " AS alias" only in a select, and only when the item is not marked "(without its
    // alias)". Both group places use the bare expression.
    const char *alias;
};

// A footnote expression, referred to as "expression (x)".
struct Nota {
    // The exact item text that calls the note, such as "expression (a)". Notes are compared before
    // labels and plain columns.
    const char *nota;
    // SQL inserted as written. An alias at its end is kept in a select and in a group cell of its
    // own, and is dropped only where a group repeats the select.
    const char *texto;
};

// Rows of another state's table that stand in for types of this one in the
// early exercises.
struct Heranca {
    // State whose table is used instead. When it is null there is no inheritance, and the exercise
    // is not read for this test.
    const char *uf = nullptr;
    // Type ranges written "first-last" and separated by ", ". A range without a dash stands for
    // that single type.
    const char *tipos = nullptr; // "0-8, 19-25"
    // Last exercise, inclusive, in which the inheritance applies. BA with 2015 takes SP's rows for
    // the listed types in 2015 and earlier.
    int ateExercicio = 0;
};

// One state's layout. CamposContaCorrenteTabela looks it up by uf, and a Montador built on it
// reads its labels and footnotes.
struct Tabela {
    // Plan state code, compared case-sensitively with the requested one. Only the general table
    // leaves it null.
    const char *uf;
    // The exercise is converted on every call, whatever the type and code.
    bool exercicioSempre = false;
    // Codes whose answer depends on the exercise for the types with more
    // than one form, separated by blanks; null: every code. For the other
    // codes the forms agree, and the first is taken without reading the
    // exercise.
    const char *codigosPorExercicio = nullptr;
    // Labels this state defines. A starred name not found here falls back to the shared ISF*, and
    // any other starred name stays in the text as written.
    std::vector<Rotulo> rotulos = {};
    // Footnote expressions that items name whole. Only rows assembled with this table see them,
    // and that table is the inherited one when inheritance applies.
    std::vector<Nota> notas = {};
    // Rows in the order their forms are tried. For one type, the first row whose rule holds wins,
    // so overlapping rules resolve by position.
    std::vector<Linha> linhas = {};
    // Left empty, with a null uf, for every state but BA.
    Heranca heranca = {};
};

// Shared by every state through Montador::rotulo. COALESCE takes the CONDIA_TCE value and, where
// that is null, the CONPLA_TCE column.
const Rotulo ISF = {"ISF*", "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)", "ISF"};

// Only MG's FONTERECURSO* label uses it. That label's text is therefore whatever filtroFonte the
// caller of CamposContaCorrenteTabela passes in.
const char *const FILTRO_FONTE = nullptr;

// clang-format off
const std::vector<Tabela> &tabelas()
{
    // A function-local static: it is initialised once, on the first call, as the language does for
    // such statics, and is shared by every later call. The Tabela pointers handed out by the
    // lookups point into it and stay valid, because the vector is const and never resized.
    static const std::vector<Tabela> t = {
        {
            .uf = "AM",
            .rotulos = {
                {"DESFOR_NOME*", "DESFOR.NOME", "DESFOR_NOME"},
                {"RECTAB_NOME*", "RECTAB.NOMRE", "RECTAB_NOME"},
            },
            .linhas = {
                {0, "UG, BALCO, CODLO, ISF", "UG, BALCO, CODLO, ISF*", "—"},
                {1, "UG, CODLO, FONCODIGO", "UG, FONCODIGO", "as select"},
                {2, "FONCODIGO, BANCO, AGENCIA, CONTA", "UG, FONCODIGO, BANCO, AGENCIA, CONTA", "as select"},
                {3, "BANCO, AGENCIA, CONTA", "UG, BANCO, AGENCIA, CONTA", "as select"},
                {4, "CODLO, CDCATEC", "UG, CDCATEC", "as select"},
                {5, "CODRE", "UG, CODRE", "as select"},
                {6, "UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF", "UG, FORN_IDENT, FORN_TIPO, DESFOR_NOME*, CODIF", "as select"},
                {7, "UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, NUMLIC, LICIT", "UG, FORN_IDENT, FORN_TIPO, DESFOR_NOME*, LICIT, NUMLIC, ANO_DOC, NDOC, CODIF", "as select"},
                {8, "UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, DATA_XML", "UG, FORN_IDENT, FORN_TIPO, DESFOR_NOME*, DATA_XML", "as select"},
                {9, "UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, DATA_XML", "UG, FORN_IDENT, FORN_TIPO, DESFOR_NOME*, DATA_XML", "as select"},
                {10, "UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF", "UG, FORN_IDENT, FORN_TIPO, DESFOR_NOME*", "as select"},
                {11, "UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF", "UG, FORN_IDENT, FORN_TIPO, DESFOR_NOME*", "as select"},
                {12, "UG, BALCO, FORN_TIPO, FORN_IDENT, CODLO, NDOC", "UG, FORN_IDENT, FORN_TIPO, DESFOR_NOME*, ANO_DOC, NDOC, CODIF, CODLO", "as select"},
                {13, "UG, BALCO, CONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO, CODIF", R"~(UG, CONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO, "COALESCE(CONDIA_TCE.FORN_IDENT, DF_CONTR.AUDESP_NUMERO) AS FORN_IDENT", "COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP) AS FORN_TIPO", "COALESCE(DESFOR.NOME, DF_CONTR.NOME) AS DESFOR_NOME")~", "as select"},
                {14, "UG, BALCO, CONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO", "UG, CONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO", "as select"},
                {15, "UG, BALCO, CODRE", "UG, CODRE, RECTAB_NOME*", "as select"},
                {16, "UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF", "UG, FORN_TIPO, FORN_IDENT, DESFOR_NOME*, CODIF", "as select"},
                {17, "UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, FONCODIGO", "UG, FORN_IDENT, CODIF, FONCODIGO", "as select"},
                {18, "UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF", "UG, FORN_IDENT, CODIF", "as select"},
                {19, "UG, BALCO, CODLO, FONCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, ANO_DOC, NDOC", R"~(UG, FONCODIGO, CDFUNCAO, CDSUBFUNCAO, "SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1) AS CATEC_GRUPO", ANO_DOC, NDOC, "CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END AS TIPO_RECURSO")~", "as select"},
                {20, "UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT", "UG, ANO_CONV, NUMCONV, DESFOR_NOME*", "as select"},
                {21, "UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT", "UG, ANO_CONV, NUMCONV, DESFOR_NOME*", "as select"},
                {22, "UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT", R"~(UG, ANO_CONV, NUMCONV, "COALESCE(DESFOR.NOME, DF_CONC.NOME) AS DESFOR_NOME")~", "as select"},
                {23, "UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT", "UG, ANO_CONV, NUMCONV, DESFOR_NOME*", "as select"},
                {24, "UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT", "UG, ANO_CONV, NUMCONV, DESFOR_NOME*", "as select"},
                {25, "UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT", "UG, ANO_CONV, NUMCONV, DESFOR_NOME*", "as select"},
                {26, "UG, BALCO, FORN_TIPO, FORN_IDENT", "UG, FORN_TIPO, FORN_IDENT, DESFOR_NOME*", "as select"},
                {27, "UG, BALCO, FORN_TIPO, FORN_IDENT", "UG, FORN_TIPO, FORN_IDENT, DESFOR_NOME*", "as select"},
                {28, "UG, BALCO, FORN_TIPO, FORN_IDENT, CODLO, NDOC", "UG, DESFOR_NOME*, ANO_DOC, NDOC", "as select"},
                {29, "UG, BALCO, FORN_TIPO, FORN_IDENT", "UG, FORN_TIPO, FORN_IDENT, DESFOR_NOME*", "as select"},
                {30, "UG, BALCO, CODRE", "UG, CODRE, RECTAB_NOME*", "as select"},
                {31, "UG, BALCO, CODRE", "UG, RECTAB_NOME*", "as select"},
                {32, "UG, BALCO, CODRE", "UG, RECTAB_NOME*", "as select"},
                {33, "UG, BALCO, CODLO, CDPROGRAMA, CDPROJATIV, CDACAO", "UG, CDPROGRAMA, CDPROJATIV, CDACAO", "as select"},
            },
        },
        {
            .uf = "MG",
            .rotulos = {
                {"FONTERECURSO*", FILTRO_FONTE, "FONTERECURSO"},
                {"CDACAO*", "COALESCE(CONDIA_TCE.CDACAO, '0000')", "CDACAO"},
            },
            .notas = {
                {"expression (a)", "CASE WHEN ((CONDIA_TCE.ANO_DOC = (SELECT CADCLI.MEXER FROM CADCLI)) OR "
                                   "(NULLIF(CONDIA_TCE.ANO_DOC, '')) IS NULL) THEN '10000'"
                                   " "
                                   "ELSE '2'||CONDIA_TCE.ANO_DOC END AS  TIPORECURSO"},
            },
            .linhas = {
                {0, "UG, BALCO, ISF", "UG, BALCO, ISF*", "—", "—", "—"},
                {11, "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, VINGRUPO, VINCODIGO", "as fields", "as select", R"~(UG, BALCO, CDCATEC, "TABUNIDADE.CODTCE", CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONTERECURSO*)~", "as court select"},
                {12, "UG, BALCO, CODRE, FONCODIGO, VINGRUPO, VINCODIGO", "as fields", "as select", "UG, BALCO, CODRE, FONTERECURSO*", "as court select"},
                {13, "UG, BALCO, CDPROGRAMA, CDPROJATIV, CDACAO", "as fields", "as select", "UG, BALCO, CDPROGRAMA, CDPROJATIV, CDACAO", "as court select"},
                {14, "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, VINGRUPO, VINCODIGO, NDOC, ANO_DOC", "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO*, FONCODIGO, VINGRUPO, VINCODIGO, NDOC, ANO_DOC", "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO*, VINGRUPO, VINCODIGO, FONCODIGO, NDOC, ANO_DOC", "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO*, FONTERECURSO*, NDOC, ANO_DOC", "as court select"},
                {15, "UG, BALCO, ISF", "UG, BALCO, ISF*, IE", "as select", "UG, BALCO, ISF*, IE", "as court select"},
                {16, "UG, BALCO, ISF, FONCODIGO, VINGRUPO, VINCODIGO", "UG, BALCO, ISF*, VINGRUPO, VINCODIGO, FONCODIGO", "UG, BALCO, ISF*, FONCODIGO, VINCODIGO, VINGRUPO", "UG, BALCO, ISF*, FONTERECURSO*", "as court select"},
                {17, "UG, BALCO, ISF, FONCODIGO, VINGRUPO, VINCODIGO, CONTA", "UG, BALCO, ISF*, FONCODIGO, VINGRUPO, VINCODIGO, CONTA", "as select", "UG, BALCO, ISF*, FONTERECURSO*, CONTA", "as court select"},
                {18, "UG, BALCO, FONCODIGO, VINGRUPO, VINCODIGO", "as fields", "as select", "UG, BALCO, FONTERECURSO*", "as court select"},
                {19, "UG, BALCO, FORN_IDENT, FORN_TIPO", "UG, BALCO, FORN_IDENT", "as select", "UG, BALCO, FORN_IDENT", "as court select"},
                {20, "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, VINGRUPO, VINCODIGO, FORN_IDENT, FORN_TIPO, ANO_DOC", "as fields", "as select", "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONTERECURSO*, FORN_IDENT, FORN_TIPO, expression (a)", "UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONTERECURSO*, FORN_IDENT, FORN_TIPO, ANO_DOC"},
                {21, "UG, BALCO, FONCODIGO, VINGRUPO, FORN_IDENT, FORN_TIPO", "UG, BALCO, FORN_IDENT, FORN_TIPO, FONCODIGO, VINGRUPO", "as select", "UG, BALCO, FORN_IDENT, FORN_TIPO, FONTERECURSO*", "as court select"},
                {22, "UG, BALCO, ISF, CONTA", "UG, BALCO, ISF*, CONTA", "as select", "UG, BALCO, ISF*, CONTA", "as court select"},
                {23, "UG, BALCO, CODRE", "as fields", "as select", "UG, BALCO, CODRE", "as court select"},
                {24, "UG, BALCO, CODLO", "as fields", "as select", "UG, BALCO, CODLO", "as court select"},
                {25, "UG, BALCO, CODRE, ISF", "UG, BALCO, CODRE, ISF*", "as select", "UG, BALCO, CODRE, ISF*", "as court select"},
                {26, "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF*", "as select", "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF*", "as court select"},
                {27, "UG, BALCO, CODLO, FONCODIGO, VINGRUPO, ISF", "UG, BALCO, CODLO, FONCODIGO, VINGRUPO, ISF*", "as select", "UG, BALCO, CODLO, FONTERECURSO*, ISF*", "as court select"},
                {28, "UG, BALCO, CONTA, FONCODIGO, VINGRUPO", "as fields", "as select", "UG, BALCO, CONTA, FONTERECURSO*", "as court select"},
            },
        },
        {
            .uf = "RO",
            .exercicioSempre = true,
            .rotulos = {
                {"FONCODIGO*", "COALESCE(CONDIA_TCE.FONCODIGO,'00')", "FONCODIGO"},
                {"FONRO*", "COALESCE(CONDIA_TCE.FONRO,0)", "FONRO"},
            },
            .linhas = {
                {0, todos, "UG, BALCO, ISF", "UG, BALCO, ISF*"},
                {1, ate(2016), "UG, BALCO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, ISF", "UG, BALCO, FONGRUPO, FONCODIGO*, FONRO*, VINGRUPO, VINCODIGO, ISF*"},
                {1, desde(2017), "UG, BALCO, ISF", "UG, BALCO, ISF*"},
                {2, todos, "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, ISF", "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, ISF*"},
                {3, ate(2016), "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF*"},
                {3, desde(2017), "UG, BALCO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, ISF", "UG, BALCO, FONGRUPO, FONCODIGO*, FONRO*, VINGRUPO, VINCODIGO, ISF*"},
                {4, todos, "UG, BALCO, CODRE, ISF", "UG, BALCO, CODRE, ISF*"},
                {6, desde(2017), "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF*"},
                {9, desde(2017), "UG, BALCO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, ISF", "UG, BALCO, FONGRUPO, FONCODIGO*, FONRO*, VINGRUPO, VINCODIGO, ISF*"},
                {10, desde(2017), "UG, BALCO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, ISF", "UG, BALCO, FONGRUPO, FONCODIGO*, FONRO*, VINGRUPO, VINCODIGO, ISF*"},
                {11, desde(2017), "UG, BALCO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, ISF", "UG, BALCO, FONGRUPO, FONCODIGO*, FONRO*, VINGRUPO, VINCODIGO, ISF*"},
                {13, desde(2017), "UG, BALCO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, ISF", "UG, BALCO, FONGRUPO, FONCODIGO*, FONRO*, VINGRUPO, VINCODIGO, ISF*"},
            },
        },
        {
            .uf = "MT",
            .rotulos = {
                {"CDCATEC*", "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00')", "CDCATEC"},
                {"FONINDUSO*", "COALESCE(CONDIA_TCE.FONINDUSO, 0)", "FONINDUSO"},
            },
            .linhas = {
                {0, todos, "UG, BALCO, ISF", "UG, BALCO, ISF*"},
                {1, todos, "UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO", "as fields"},
                {2, todos, "UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "as fields"},
                {3, naoExercicio("2015"), "UG, BALCO, FORN_TIPO, FORN_IDENT", "as fields"},
                {3, exercicio("2015"), "UG, BALCO, FORN_TIPO, FORN_IDENT", "UG, BALCO, FORN_IDENT"},
                {4, naoExercicio("2015"), "UG, BALCO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "as fields"},
                {4, exercicio("2015"), "UG, BALCO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "UG, BALCO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"},
                {5, naoExercicio("2015"), "UG, BALCO, FORN_TIPO, FORN_IDENT, MES, EXERC_COMPET", "as fields"},
                {5, exercicio("2015"), "UG, BALCO, FORN_TIPO, FORN_IDENT, MES, EXERC_COMPET", "UG, BALCO, FORN_IDENT, MES, EXERC_COMPET"},
                {6, naoExercicio("2015"), "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ORGAORECEBEDOR, ORGAOCONCESSOR, FORN_TIPO, FORN_IDENT", R"~(UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, "ORGAORECEBEDOR", "ORGAOCONCESSOR", FORN_TIPO, FORN_IDENT)~"},
                {6, exercicio("2015"), "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ORGAORECEBEDOR, ORGAOCONCESSOR", R"~(UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, "ORGAORECEBEDOR", "ORGAOCONCESSOR")~"},
                {7, todos, "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, GRUPO_DES, MES, EXERC_COMPET", "as fields"},
                {8, todos, "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "as fields"},
                {9, todos, "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, GRUPO_DES", "as fields"},
                {10, naoExercicio("2015"), "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DECRETO_TIPOALT", "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DECRETO_TIPOALT"},
                {10, exercicio("2015"), "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, GRUPO_DES, MES, EXERC_COMPET", "as fields"},
                {11, naoExercicio("2015"), "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"},
                {11, exercicio("2015"), "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO", "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*"},
                {12, naoExercicio("2015"), "UG, BALCO, CODLO, NDOC, ANO_DOC", "as fields"},
                {12, exercicio("2015"), "UG, BALCO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT", "UG, BALCO, NDOC, ANO_DOC, FORN_IDENT, FORN_TIPO"},
                {13, todos, "UG, BALCO, CODRE", "as fields"},
                {14, naoExercicio("2015"), "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, MES", "as fields"},
                {14, exercicio("2015"), "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "as fields"},
                {15, todos, "UG, BALCO, GRUPO_PAT, CHAPA_PAT", "UG, BALCO, CODRE, GRUPO_PAT, CHAPA_PAT"},
                {16, naoExercicio("2015"), "UG, BALCO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO", "UG, BALCO, CONTRATO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO"},
                {16, exercicio("2015"), "UG, BALCO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO", "as fields"},
                {17, todos, "UG, BALCO, NUMCONV, ANO_CONV, CONVENIO_ADIT, CONVENIO_ADIT_ANO", "as fields"},
                {18, todos, "UG, BALCO, DOC_FIN, DOC_FIN_TIPO, ORDPGSEQ", "as fields"},
                {19, todos, "UG, BALCO, CODLO, NDOC, ANO_DOC", "as fields"},
                {20, todos, "UG, BALCO, CODLO, NDOC, ANO_DOC, EXERC_COMPET, MES", "as fields"},
                {21, todos, "UG, BALCO, GRUPO_PAT, CHAPA_PAT", "as fields"},
                {22, todos, "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET", "as fields"},
                {23, todos, "UG, BALCO, OBRA_NUMERO, OBRA_ANO", "as fields"},
                {24, naoExercicio("2015"), "UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FORN_TIPO, FORN_IDENT", "UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC* (without its alias), FONINDUSO, FONGRUPO, FONCODIGO, FONRO, FORN_TIPO, FORN_IDENT"},
                {24, exercicio("2015"), "UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FORN_TIPO, FORN_IDENT", "UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC* (without its alias), FORN_TIPO, FORN_IDENT"},
                {25, naoExercicio("2015"), "UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, FORN_TIPO, FORN_IDENT", "UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, FORN_TIPO, FORN_IDENT"},
                {25, exercicio("2015"), "UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FORN_TIPO, FORN_IDENT", "UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*, FORN_TIPO, FORN_IDENT"},
                {26, naoExercicio("2015"), "UG, BALCO, MES, EXERC_COMPET, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "UG, BALCO, MES, EXERC_COMPET, CDFUNCAO, CDSUBFUNCAO, CDCATEC*, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"},
                {26, exercicio("2015"), "UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"},
                {27, naoExercicio("2015"), "UG, BALCO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "as fields"},
                {27, exercicio("2015"), "UG, BALCO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "UG, BALCO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"},
                {28, naoExercicio("2015"), "UG, BALCO, CODDIVIDA_FUNDADA, PROCESSO", "as fields"},
                {29, naoExercicio("2015"), "UG, BALCO, CODDIVIDA_FUNDADA", "as fields"},
                {30, naoExercicio("2015"), "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NUMEROATO, DECRETO, DECRETO_TIPOALT", "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NUMEROATO, DECRETO, DECRETO_TIPOALT"},
                {31, naoExercicio("2015"), "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"},
                {32, naoExercicio("2015"), "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT", "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT"},
                {33, naoExercicio("2015"), "UG, BALCO, NDOC, ANO_DOC", "as fields"},
                {34, naoExercicio("2015"), "UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"},
                {37, naoExercicio("2015"), "UG, BALCO", "as fields"},
                {40, naoExercicio("2015"), "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NUMEROATO, DECRETO, DECRETO_TIPOALT, TIPOATO", "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NUMEROATO, DECRETO, DECRETO_TIPOALT, TIPOATO"},
                {41, naoExercicio("2015"), "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, MES, NDOC_TIPO", "as fields"},
                {42, naoExercicio("2015"), "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "as fields"},
                {43, naoExercicio("2015"), "UG, BALCO, CODRE", "as fields"},
                {44, naoExercicio("2015"), "UG, BALCO, CODRE", "as fields"},
                {47, naoExercicio("2015"), "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "UG, BALCO, FONINDUSO*, FONGRUPO, FONCODIGO, FONRO"},
                {48, naoExercicio("2015"), "UG, BALCO, CODLO, NDOC, ANO_DOC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "UG, BALCO, CODLO, NDOC, ANO_DOC, FONINDUSO*, FONGRUPO, FONCODIGO, FONRO"},
                {49, naoExercicio("2015"), "UG, BALCO, CODLO, NDOC, ANO_DOC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "UG, BALCO, CODLO, NDOC, ANO_DOC, FONINDUSO*, FONGRUPO, FONCODIGO, FONRO"},
                {50, naoExercicio("2015"), "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, EXERC_COMPET, NUMEROATO", "as fields"},
                {55, naoExercicio("2015"), "UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MOV, FORN_TIPO, FORN_IDENT", "as fields"},
                {56, naoExercicio("2015"), "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MOV", "as fields"},
                {57, naoExercicio("2015"), "UG, BALCO, CODLO, NDOC, ANO_DOC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", "UG, BALCO, CODLO, NDOC, ANO_DOC, FONINDUSO*, FONGRUPO, FONCODIGO, FONRO"},
                {58, naoExercicio("2015"), "UG, BALCO, CODRE", "as fields"},
                {59, naoExercicio("2015"), "UG, BALCO, CODRE", "as fields"},
                {60, naoExercicio("2015"), "UG, BALCO, CODRE", "as fields"},
                {61, naoExercicio("2015"), "UG, BALCO, CODRE", "as fields"},
            },
        },
        {
            .uf = "PA",
            .rotulos = {
                {"CDCATEC*", "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00')", "CDCATEC"},
            },
            .linhas = {
                {0, "UG, BALCO, EVTCE, HISTOTCE", "UG, BALCO"},
                {1, "UG, BALCO, ISF, EVTCE, HISTOTCE", "UG, BALCO, ISF*"},
                {2, "UG, BALCO, BANCO, AGENCIA, CONTA_XML, EVTCE, HISTOTCE", "UG, BALCO, BANCO, AGENCIA, CONTA_XML"},
                {3, "UG, BALCO, BANCO, AGENCIA, CONTA_XML, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE", "UG, BALCO, BANCO, AGENCIA, CONTA_XML, FONINDUSO, FONGRUPO, FONCODIGO"},
                {4, "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE", "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*, FONINDUSO, FONGRUPO, FONCODIGO"},
                {5, "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE", "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO"},
                {6, "UG, BALCO, FORN_TIPO, FORN_IDENT", "as fields"},
                {7, "UG, BALCO, FORN_TIPO, FORN_IDENT, (empty text), (empty text)", "UG, BALCO, FORN_IDENT"},
                {8, "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, FONGRUPO, FONCODIGO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, FORN_TIPO, FORN_IDENT, EVTCE, HISTOTCE", "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, FONGRUPO, FONCODIGO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, FORN_TIPO, FORN_IDENT"},
                {9, "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, ISF, EVTCE, HISTOTCE", "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, ISF*"},
                {10, "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE", "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO"},
                {11, "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE", "UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO"},
                {12, "UG, BALCO, EVTCE, HISTOTCE", "UG, BALCO"},
                {13, "UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE", "UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC*, FONINDUSO, FONGRUPO, FONCODIGO"},
                {14, "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET, EVTCE, HISTOTCE", "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET"},
                {15, "UG, BALCO, ISF, EVTCE, HISTOTCE", "UG, BALCO, ISF*"},
                {17, "UG, BALCO, ISF, EVTCE, HISTOTCE", "UG, BALCO, ISF*"},
                {18, "UG, BALCO, ISF, EVTCE, HISTOTCE", "UG, BALCO, ISF*"},
            },
        },
        {
            .uf = "PB",
            .codigosPorExercicio = "G",
            .notas = {
                {"expression (a)", "COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||CONDIA_TCE.NDOC,7)"},
                {"expression (b)", "case  when CONDIA_TCE.CODRE like '95%' then (select first 1                                        left(replace(D.CODRE, '.', ''), 8)                                         from RECORC_DEDUCOES D                                         where D.COD_TCE = CONDIA_TCE.CODRE)  else coalesce((select first 1 RECDIS.COD_TCE                 from RECDIS                 inner join RECTAB on RECDIS.CODRE = RECTAB.CODRE                 where RECTAB.CODRENUMERO = CONDIA_TCE.CODRE), (replace(left(CONDIA_TCE.CODRE, 8), '.', ''))) end || VINCODIGO.VINCODIGO_TCE || VINCODIGO.VINCODIGO_TCE"},
                {"expression (c)", "RIGHT('0000000000000'||CONDIA_TCE.CONTA,13)||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
                {"expression (d)", "DESCON.BANCO||RIGHT('000000'||replace(DESCON.AGENCIA, '-', ''),6)||RIGHT('0000000000000'||replace(CONDIA_TCE.CONTA, '-', ''),13)||CASE DESCON_DETALHE.BALCO_TCE WHEN '111115000' THEN 2 WHEN '111115001' THEN 3 WHEN '111115002' THEN 4 WHEN '111115003' THEN 5 WHEN '111115004' THEN 6 WHEN '111115099' THEN 7 ELSE 1 END|| COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
                {"expression (e)", "REPLACE(COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_TCE.CDFUNCAO,2)||RIGHT('000'||CONDIA_TCE.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_TCE.CDPROGRAMA,4)||RIGHT('0000'||CONDIA_TCE.CDPROJATIV,4)||CONDIA_TCE.CDCATEC,'.','')"},
                {"expression (f)", "REPLACE(COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_TCE.CDFUNCAO,2)||RIGHT('000'||CONDIA_TCE.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_TCE.CDPROGRAMA,4)||RIGHT('0000'||CONDIA_TCE.CDPROJATIV,4)||LEFT(CONDIA_TCE.CDCATEC,9),'.','')||VINCODIGO.VINCODIGO_TCE"},
                {"expression (g)", "COALESCE(RIGHT('00000000000000'||CONDIA_TCE.FORN_IDENT,14), '00000000000000')||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
                {"expression (h)", "CONDIA_TCE.ANO_DOC||COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||CONDIA_TCE.NDOC,7)||RIGHT('0000000'||CONDIA_TCE.NUMLIQ,7)||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
                {"expression (i)", "COALESCE(RIGHT('00000'||CONDIA_TCE.CODLO,5),'XXXXX')||CONDIA_TCE.NDOC||CONDIA_TCE.ANO_DOC"},
                {"expression (j)", "CONDIA_TCE.EXERC_COMPET||CONDIA_TCE.CDPROGRAMA||CONDIA_TCE.CDPROJATIV"},
            },
            .linhas = {
                {0, todos, "UG, BALCO", "as fields", R"~("'Sem conta corrente'")~"},
                {1, todos, "UG, BALCO, ISF", "UG, BALCO, ISF*", "ISF*"},
                {2, todos, "UG, BALCO, CODLO, NDOC, ANO_DOC", "UG, BALCO, CODLO, NDOC", "expression (a)"},
                {3, todos, "UG, BALCO, VINGRUPO, VINCODIGO", "as fields", R"~("COALESCE(VINCODIGO.VINCODIGO_TCE, '00')")~"},
                {4, ate(2016), "UG, BALCO, CODRE, VINCODIGO_TCE", R"~(UG, BALCO, CODRE, "VINCODIGO.VINCODIGO_TCE")~", R"~("REPLACE(CONDIA_TCE.CODRE,'.','')")~"},
                {4, desde(2017), "UG, BALCO, CODRE, VINCODIGO_TCE", R"~(UG, BALCO, CODRE, "VINCODIGO.VINCODIGO_TCE")~", "expression (b)"},
                {5, ate(2016), "UG, BALCO, CONTA, ISF", "UG, BALCO, CONTA, ISF*", "expression (c)"},
                {5, desde(2017), "UG, BALCO, CONTA, ISF", "UG, BALCO, CONTA, ISF*", "expression (d)"},
                {6, ate(2016), "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, VINCODIGO_TCE", R"~(UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "VINCODIGO.VINCODIGO_TCE")~", "expression (e)"},
                {6, desde(2017), "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, VINCODIGO_TCE", R"~(UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, "VINCODIGO.VINCODIGO_TCE")~", "expression (f)"},
                {7, todos, "UG, BALCO, FORN_IDENT, ISF", "UG, BALCO, FORN_IDENT, ISF*", "expression (g)"},
                {8, todos, "UG, BALCO, CODLO, NDOC, NUMLIQ, ISF", "UG, BALCO, CODLO, ANO_DOC, NDOC, NUMLIQ, ISF*", "expression (h)"},
                {9, todos, "UG, BALCO, CODLO, NDOC, ANO_DOC", "as fields", "expression (i)"},
                {10, todos, "UG, BALCO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET", "as fields", "expression (j)"},
            },
        },
        {
            .uf = "AC",
            .linhas = {
                {0, "UG, BALCO", "(empty text)", "as select"},
                {1, "UG, BALCO, FORN_TIPO, FORN_IDENT", "FORN_TIPO, FORN_IDENT", "as select"},
                {2, "UG, BALCO, CODRE", "CODRE", "as select"},
                {3, "UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO", "CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO", "as select"},
                {4, "UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, FORN_IDENT, FORN_TIPO", "NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, FORN_IDENT, FORN_TIPO", "as select"},
                {5, "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, FONGRUPO, VINGRUPO, VINCODIGO", "as fields", "as select"},
                {6, "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO", "FONGRUPO, VINGRUPO, VINCODIGO", "as select"},
                {7, "UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, FORN_IDENT, FORN_TIPO", "NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, FORN_IDENT, FORN_TIPO", "as select"},
                {8, "UG, BALCO, CONTRATO, ANO_CONTRATO", "CONTRATO, ANO_CONTRATO", "as select"},
                {9, "UG, BALCO, CONTRATO, ANO_CONTRATO", "CONTRATO, ANO_CONTRATO", "as select"},
            },
        },
        {
            .uf = "PI",
            .rotulos = {
                {"FONGRUPO*", "CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER)", "FONGRUPO"},
            },
            .notas = {
                {"expression (a)", "CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO"},
            },
            .linhas = {
                {0, todos, "UG, BALCO", "as fields", "—"},
                {1, todos, "UG, BALCO, FONGRUPO, ISF", "UG, BALCO, FONGRUPO*, ISF*, IE", "as select"},
                {2, todos, "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ISF, FONGRUPO, TIPO_MOV", "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA, expression (a), ISF*, FONGRUPO*, TIPO_MOV, IE", "as select"},
                {3, todos, "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", "UG, BALCO, FORN_IDENT, ISF*", "as select"},
                {4, todos, "UG, BALCO, CODRE, FONGRUPO, ISF", "UG, BALCO, CODRE, FONGRUPO*, ISF*", "as select"},
                {5, todos, "UG, BALCO, CODRE, FONGRUPO", "UG, BALCO, CODRE, FONGRUPO*", "as select"},
                {6, todos, "UG, BALCO, CODRE, FONGRUPO", "UG, BALCO, CODRE, FONGRUPO*", "as select"},
                {7, todos, "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO", "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO*", "as select"},
                {8, todos, "UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, DECRETO_TIPOALT", "UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO*, DECRETO_TIPOALT", "as select"},
                {9, todos, "UG, BALCO, CODLO, UO, NDOC, ANO_DOC", "UG, BALCO, CODLO, UO, NDOC", "as select"},
                {10, todos, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, TIPO_MOV", "UG, BALCO, CODLO, UO, DATA_XML, NDOC, TIPO_MOV", "as select"},
                {11, ate(2015), "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ", "UG, BALCO, CODLO, UO, DATA_XML, NDOC", "as select"},
                {11, desde(2016), "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ", "UG, BALCO, CODLO, UO, DATA_XML, NDOC, NUMLIQ", "as select"},
                {12, todos, "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, ORDPGSEQ, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, FORN_IDENT, NUMLIQ, CONTA", "UG, BALCO, CODLO, UO, NDOC, ORDPGSEQ, FONGRUPO*, VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, FORN_IDENT, NUMLIQ, CONTA", "as select"},
                {13, todos, "UG, BALCO, CODLO, UO, DTREF, ANO_DOC, NDOC, NUMLIQ", "UG, BALCO, CODLO, UO, DTREF, NDOC, ANO_DOC, NDOC_TIPO, NUMLIQ", "as select"},
                {14, todos, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ", "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, NDOC_TIPO, NUMLIQ", "as select"},
                {15, ate(2015), "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ", "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC", "as select"},
                {15, desde(2016), "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NDOC_TIPO, NUMLIQ", "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, NDOC_TIPO, NUMLIQ", "as select"},
                {16, ate(2015), "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ", "as fields", "as select"},
                {16, desde(2016), "UG, BALCO, CODLO, UO, NDOC, NDOC_TIPO, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, NUMLIQ, FONGRUPO, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, CONTA", "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, NUMLIQ, FONGRUPO, ATO_DATA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, NDOC_TIPO, FORN_IDENT, CONTA", "as select"},
                {17, todos, "UG, BALCO, CODLO, UO, DATA_XML, DATAE, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT", "UG, BALCO, CODLO, UO, DATA_XML, DATAE, NDOC, FORN_IDENT", "as select"},
                {18, todos, "UG, BALCO, ORGAORECEBEDOR", "as fields", "as select"},
                {19, todos, "UG, BALCO, ORGAOCONCESSOR", "as fields", "as select"},
                {20, todos, "UG, BALCO, ISF, ANO_DOC, DATA_XML, NUMLIQ", "UG, BALCO, ISF*, NDOC, ANO_DOC, CODLO, ANO_DOC, DATA_XML, NUMLIQ, IE", "as select"},
                {21, todos, "UG, BALCO, ISF", "UG, BALCO, ISF*", "as select"},
            },
        },
        {
            .uf = "PE",
            .codigosPorExercicio = "G",
            .notas = {
                {"expression (a)", "CONDIA_TCE.UG||CONDIA_TCE.BALCO||CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END  AS ISF"},
                {"expression (b)", "CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END"},
                {"expression (c)", "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||VINCODIGO.VINCODIGO_TCE),'.','')"},
                {"expression (d)", "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)),'.','')"},
                {"expression (e)", "REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)|| VINCODIGO.VINCODIGO_TCE), '.', '')"},
                {"expression (f)", "REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '')"},
                {"expression (g)", "REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '')"},
                {"expression (h)", "REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||VINCODIGO.VINCODIGO_TCE),'.','')"},
                {"expression (i)", "REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)),'.','')"},
                {"expression (j)", "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||VINCODIGO.VINCODIGO_TCE||CONDIA_TCE.ANO_DOC),'.','')"},
                {"expression (k)", "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)||CONDIA_TCE.ANO_DOC),'.','')"},
                {"expression (l)", "REPLACE(( RIGHT(('000'||CONDIA_TCE.BANCO),3)    || RIGHT(('000000'||CONDIA_TCE.AGENCIA),5) || RIGHT(('0'||CONDIA_TCE.DVAGENCIA),1) ||  RIGHT(('00000000000'||CONDIA_TCE.CONTA_XML),11) || RIGHT(('0'||CONDIA_TCE.DVCONTA_XML),1) || CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END),'.','')"},
                {"expression (m)", "(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)"},
            },
            .linhas = {
                {0, todos, "UG, BALCO, ISF", "UG, BALCO, ISF*", "expression (a)"},
                {1, todos, "UG, BALCO, ISF", "UG, BALCO, ISF*", "expression (b)"},
                {2, ate(2014), "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, VINGRUPO, VINCODIGO", "as fields", "expression (c)"},
                {2, desde(2015), "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, VINGRUPO, VINCODIGO", "as fields", "expression (d)"},
                {3, ate(2014), "UG, BALCO, CODRE, VINGRUPO, VINCODIGO", "as fields", "expression (e)"},
                {3, entre(2015, 2017), "UG, BALCO, CODRE, VINGRUPO, VINCODIGO", "as fields", "expression (f)"},
                {3, desde(2018), "UG, BALCO, CODRE, VINGRUPO, VINCODIGO", "as fields", "expression (g)"},
                {4, ate(2014), "UG, BALCO, ANO_DOC, CDFUNCAO, CDSUBFUNCAO, CDCATEC, VINGRUPO, VINCODIGO", "as fields", "expression (h)"},
                {4, desde(2015), "UG, BALCO, ANO_DOC, CDFUNCAO, CDSUBFUNCAO, CDCATEC, VINGRUPO, VINCODIGO", "as fields", "expression (i)"},
                {5, ate(2014), "UG, BALCO, ANO_DOC, CDFUNCAO, CDSUBFUNCAO, CDCATEC, VINGRUPO, VINCODIGO", "as fields", "expression (j)"},
                {5, desde(2015), "UG, BALCO, ANO_DOC, CDFUNCAO, CDSUBFUNCAO, CDCATEC, VINGRUPO, VINCODIGO", "as fields", "expression (k)"},
                {6, todos, "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, ISF", "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, ISF*", "expression (l)"},
                {7, ate(2014), "UG, BALCO, VINGRUPO, VINCODIGO", "as fields", R"~("VINCODIGO.VINCODIGO_TCE")~"},
                {7, desde(2015), "UG, BALCO, VINGRUPO, VINCODIGO", "as fields", "expression (m)"},
            },
        },
        {
            .uf = "RR",
            .codigosPorExercicio = "A S G",
            .rotulos = {
                {"FONGRUPO*", "CAST(COALESCE(NULLIF(FONGRUPO.FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER)", "FONGRUPO"},
            },
            .linhas = {
                {0, todos, "UG, BALCO", "as fields", "—"},
                {1, ate(2018), "UG, BALCO, FONGRUPO, ISF", "UG, BALCO, FONGRUPO*, ISF*", "as select"},
                {1, desde(2019), "UG, BALCO, FONINDUSO, FONGRUPO, FONRO, ISF", "UG, BALCO, FONINDUSO, FONGRUPO*, FONRO, ISF*", "as select"},
                {2, todos, "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ISF", "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ISF*", "as select"},
                {3, todos, "UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", "UG, BALCO, FORN_IDENT, ISF*", "as select"},
                {4, ate(2018), "UG, BALCO, CODRE, FONGRUPO, ISF", "UG, BALCO, CODRE, FONGRUPO*, ISF*", "as select"},
                {4, desde(2019), "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONRO, ISF", "UG, BALCO, CODRE, FONINDUSO, FONGRUPO*, FONRO, ISF*", "as select"},
                {5, ate(2018), "UG, BALCO, CODRE, FONGRUPO", "UG, BALCO, CODRE, FONGRUPO*", "as select"},
                {5, desde(2019), "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONRO", "UG, BALCO, CODRE, FONINDUSO, FONGRUPO*, FONRO", "as select"},
                {6, ate(2018), "UG, BALCO, CODRE, FONGRUPO", "UG, BALCO, CODRE, FONGRUPO*", "as select"},
                {6, desde(2019), "UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONRO", "UG, BALCO, CODRE, FONINDUSO, FONGRUPO*, FONRO", "as select"},
                {7, ate(2018), "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO", "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO*", "as select"},
                {7, desde(2019), "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, FONGRUPO, FONRO", "UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, FONGRUPO*, FONRO", "as select"},
                {8, ate(2018), "UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, DECRETO_TIPOALT", "UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO*, DECRETO_TIPOALT", "as select"},
                {8, desde(2019), "UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, FONGRUPO, FONRO, DECRETO_TIPOALT", "UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, FONGRUPO*, FONRO, DECRETO_TIPOALT", "as select"},
                {9, todos, "UG, BALCO, CODLO, UO, NDOC, ANO_DOC", "UG, BALCO, CODLO, UO, NDOC", "as select"},
                {10, todos, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, ANO_DOC", "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC", "as select"},
                {11, todos, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ", "UG, BALCO, CODLO, UO, DATA_XML, NDOC, NUMLIQ", "as select"},
                {12, ate(2018), "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, ORDPGSEQ, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO", "UG, BALCO, CODLO, UO, NDOC, ORDPGSEQ, FONGRUPO*, VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO", "as select"},
                {12, desde(2019), "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, ORDPGSEQ, FONINDUSO, FONGRUPO, FONRO, VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, NUMLIQ, FORN_IDENT", "UG, BALCO, CODLO, UO, NDOC, ORDPGSEQ, FONINDUSO, FONGRUPO*, FONRO, VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, NUMLIQ, FORN_IDENT", "as select"},
                {13, todos, "UG, BALCO, CODLO, UO, DTREF, ANO_DOC, NDOC, CONDIA_TCE.NDOC_TIPO", "UG, BALCO, CODLO, UO, DTREF, NDOC, ANO_DOC, NDOC_TIPO", "as select"},
                {14, todos, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC", "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, TPEM_NDOC", "as select"},
                {15, todos, "UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, FORN_IDENT, FONGRUPO, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, NDOC_TIPO", "as fields", "as select"},
                {16, todos, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ, NDOC_TIPO", "UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, NUMLIQ, NDOC_TIPO", "as select"},
                {17, todos, "UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT, ANO_DOC", "UG, BALCO, CODLO, UO, DATA_XML, NDOC, FORN_IDENT, ANO_DOC", "as select"},
                {18, todos, "UG, BALCO, ORGAORECEBEDOR", "as fields", "as select"},
                {19, todos, "UG, BALCO, ORGAOCONCESSOR", "as fields", "as select"},
                {20, todos, "UG, BALCO, ISF", "UG, BALCO, ISF*, NDOC, ANO_DOC, CODLO", "as select"},
                {21, todos, "UG, BALCO, ISF", "UG, BALCO, ISF*", "as select"},
            },
        },
        {
            .uf = "SP",
            .linhas = {
                {0, todos, "UG, BALCO, ISF", "UG, BALCO, ISF*"},
                {1, todos, "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO", "as fields"},
                {2, ate(2017), "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML", "as fields"},
                {2, desde(2018), "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, FONGRUPO, VINGRUPO, VINCODIGO", "as fields"},
                {3, todos, "UG, BALCO, FORN_TIPO, FORN_IDENT", "as fields"},
                {4, todos, "UG, BALCO, CODRE", "as fields"},
                {5, todos, "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO", "as fields"},
                {6, todos, "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, MES", "as fields"},
                {7, todos, "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO", "as fields"},
                {8, ate(2013), "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML", "as fields"},
                {8, desde(2014), "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, NUMEROATO, TIPOATO", "as fields"},
                {9, todos, "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, FORN_TIPO, FORN_IDENT", "as fields"},
                {10, todos, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC", "as fields"},
                {11, todos, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC", "as fields"},
                {12, todos, "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, GRUPO_DES, MES", "as fields"},
                {13, todos, "UG, BALCO", "as fields"},
                {14, todos, "UG, BALCO, UO, UE, DATA_XML, ANO_DOC, NDOC", "as fields"},
                {15, todos, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC", "as fields"},
                {16, todos, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC", "as fields"},
                {17, todos, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC", "as fields"},
                {18, todos, "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, DATA_XML", "as fields"},
                {19, todos, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT, AD_PERIODO", "as fields"},
                {20, todos, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT", "as fields"},
                {21, todos, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT", "as fields"},
                {22, todos, "UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT", "as fields"},
                {23, todos, "UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT", "as fields"},
                {24, todos, "UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT", "as fields"},
                {25, todos, "UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT", "as fields"},
                {26, todos, "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, PROCESSO, DATA_XML", "as fields"},
                {27, todos, "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO", "as fields"},
                {28, todos, "UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC", "as fields"},
                {29, todos, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC", "as fields"},
                {30, todos, "UG, BALCO, ORGAORECEBEDOR", "as fields"},
                {31, todos, "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO", "as fields"},
                {32, todos, "UG, BALCO, ORGAOCONCESSOR", "as fields"},
                {33, todos, "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES", "as fields"},
                {34, todos, "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES, ANO_DOC, CODCONTRIBUICAO", "as fields"},
                {35, todos, "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT, DATA_XML", "as fields"},
            },
        },
        {
            // Up to 2015 the court used the standard layouts for most types.
            .uf = "BA",
            .exercicioSempre = true,
            .linhas = {
                {1, desde(2016), "UG, BALCO, ISF", "UG, BALCO, ISF*"},
                {2, todos, "UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML", "as fields"},
                {3, desde(2016), "UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO", "as fields"},
                {4, desde(2016), "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO", "as fields"},
                {5, todos, "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO", "as fields"},
                {6, desde(2016), "UG, BALCO, FORN_TIPO, FORN_IDENT", "as fields"},
                {7, desde(2016), "UG, BALCO, FORN_TIPO, FORN_IDENT", "as fields"},
                {8, desde(2016), "UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC", "as fields"},
                {9, desde(2016), "UG, BALCO, FONGRUPO, ISF", "as fields"},
                {10, desde(2016), "UG, BALCO, FONGRUPO", "as fields"},
                {11, desde(2016), "UG, BALCO, FONGRUPO", "as fields"},
                {14, desde(2016), "UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET", "as fields"},
                {17, desde(2016), "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO", "as fields"},
                {18, desde(2016), "UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO", "as fields"},
                {99, todos, "UG, BALCO, FICHA_DES", "as fields"},
            },
            .heranca = {"SP", "0-8, 19-25, 27-35", 2015},
        },
        {
            .uf = "PR",
            .linhas = {
                {0, "UG, BALCO, ISF", "UG, BALCO, VINGRUPO, VINCODIGO, ISF*", "as select"},
                {2, "UG, BALCO, BANCO, AGENCIA, CONTA, DVAGENCIA, CONTA_XML, DVCONTA_XML, FONGRUPO, VINGRUPO, VINCODIGO", "as fields", "—"},
                {3, "UG, BALCO, FORN_TIPO, FORN_IDENT, VINGRUPO, VINCODIGO, ISF", "UG, BALCO, FORN_TIPO, FORN_IDENT, VINGRUPO, VINCODIGO, ISF*", "as select"},
                {9, "UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, FORN_TIPO, FORN_IDENT", "as fields", "—"},
                {14, "UG, BALCO, UO, UE, DATA_XML, ANO_DOC, NDOC", "as fields", "—"},
                {15, "UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC", "as fields", "—"},
            },
        },
    };
    // Returned by reference. CamposContaCorrenteTabela, tabelaDe and each Montador keep pointers
    // or references into it.
    return t;
}

// Every other plan state: one answer for any type number.
const Tabela &tabelaGeral()
{
    // The single row is type 0 but serves every type. The caller takes linhas.front() without
    // comparing types or reading the exercise.
    static const Tabela t = {
        .uf = nullptr,
        .linhas = {
            {0, "UG, BALCO, ISF", "UG, BALCO, ISF*",
             R"~("CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")~"},
        },
    };
    // For this table, "S" gives " CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF,
    // CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ", and "G" gives the quoted concatenation without
    // its quotes, padded with blanks. It has no court cells, so "TCES" and "TCEG" give an empty
    // QVariant.
    return t;
}
// clang-format on

// The exercise as a whole number, converted once and only when a rule needs
// it; a text that is not a whole number raises the conversion error.
class Ano {
public:
    // Keeps the text. Nothing is converted until valor() is first called.
    explicit Ano(const QString &texto) : texto_(texto) {}
    // Read by the Igual and Diferente rules, which compare text and never need the number.
    const QString &texto() const { return texto_; }
    // Converts on the first call and caches the number, so later calls, including the two reads of
    // an Entre rule, reuse it.
    int valor()
    {
        if (!valor_) {
            bool ok = false;
            const int n = texto_.toInt(&ok);
            // A failed conversion leaves valor_ empty, so every later call tries again and throws
            // the same error.
            if (!ok)
                throw plat::DbError(plat::DbErrorKind::Conversion,
                                    QStringLiteral("'%1' is not a valid integer value").arg(texto_));
            valor_ = n;
        }
        return *valor_;
    }

private:
    QString texto_;
    // Empty until a conversion succeeds. It is then kept for the life of this Ano, which is one
    // call of CamposContaCorrenteTabela.
    std::optional<int> valor_;
};

bool vale(const Exercicios &e, Ano &ano)
{
    switch (e.regra) {
    case Exercicios::Todos: return true;
    // ate(2016) with exercise 2017 gives false; with 2016 it gives true.
    case Exercicios::Ate: return ano.valor() <= e.ultimo;
    case Exercicios::Desde: return ano.valor() >= e.primeiro;
    // entre(2015, 2017) with 2018: the first test holds and the second fails, so the row is
    // skipped.
    case Exercicios::Entre: return ano.valor() >= e.primeiro && ano.valor() <= e.ultimo;
    // Text compare with the rule's literal. An exercise that is not a number passes through these
    // two rules without any error.
    case Exercicios::Igual: return ano.texto() == QLatin1String(e.texto);
    case Exercicios::Diferente: return ano.texto() != QLatin1String(e.texto);
    }
    // Reached only for a Regra value outside the six the switch lists.
    return false;
}

// Whether tipo falls inside one of the ranges. With "0-8, 19-25, 27-35", types 3 and 30 do, while
// 9 and 26 do not.
bool temTipo(const char *faixas, int tipo)
{
    // Ranges are split at ", " exactly, as the Heranca literal writes them.
    for (const QString &faixa : QString::fromLatin1(faixas).split(QStringLiteral(", "))) {
        // A range without '-' gives one element, so first() and last() are the same number and the
        // range is that single type.
        const QStringList limites = faixa.split(QLatin1Char('-'));
        // toInt returns 0 for text that is not a number, so a malformed bound reads as 0.
        if (tipo >= limites.first().toInt() && tipo <= limites.last().toInt())
            return true;
    }
    return false;
}

// A state's table by exact code, used to reach the inherited state. It returns null when the code
// has no table in the list.
const Tabela *tabelaDe(const char *uf)
{
    for (const Tabela &t : tabelas())
        if (QLatin1String(t.uf) == QLatin1String(uf))
            return &t;
    return nullptr;
}

// The items of a list cell, split at ", " outside double quotes.
QStringList itens(const QString &celula)
{
    QStringList lista;
    QString atual;
    // True between an opening and a closing double quote. With an unclosed quote, every comma
    // after it stays inside the current item.
    bool aspas = false;
    for (int i = 0; i < celula.size(); ++i) {
        const QChar c = celula.at(i);
        // A quote toggles the quoted state and is still copied into the item, so a quoted item
        // keeps its quotes for expressao to recognise and strip.
        if (c == QLatin1Char('"'))
            aspas = !aspas;
        // Only a comma followed by a blank separates items. A comma with no blank after it stays
        // in the item, so `UG, "COALESCE(a, b) AS X"` gives two items, the second with its quotes.
        if (!aspas && c == QLatin1Char(',') && i + 1 < celula.size() && celula.at(i + 1) == QLatin1Char(' ')) {
            lista << atual;
            atual.clear();
            // Steps over the blank after the comma, so the next item starts at its first
            // character.
            ++i;
            continue;
        }
        atual += c;
    }
    // The last item is always appended, so an empty cell gives one empty item rather than an empty
    // list.
    lista << atual;
    return lista;
}

// Matched only at the very end of an item, including its leading blank.
const QString SEM_ALIAS = QStringLiteral(" (without its alias)");

// Where an item stands: in a select, in a group of its own, or in a group
// that repeats the select.
enum class Lugar { Selecao, Grupo, GrupoDaSelecao };

// Builds the texts of one row from a table's cells. It reads that table's labels and notes, and
// holds the resource-source expression used by labels with a null expression. One is built per
// call, on the chosen table.
class Montador {
public:
    // Keeps a reference to the table, which lives in the static lists, and its own copy of the
    // source expression.
    Montador(const Tabela &tabela, const QString &filtroFonte) : tabela_(tabela), filtroFonte_(filtroFonte) {}

    // Field names as written, without the CONDIA_TCE prefix. Each "(empty text)" element becomes
    // an empty, non-null string: PA's type 7 gives six names, the last two empty.
    QStringList campos(const Linha &l) const
    {
        QStringList lista = itens(QString::fromUtf8(l.campos));
        for (QString &campo : lista)
            if (campo == QLatin1String("(empty text)"))
                campo = QString(QLatin1String(""));
        return lista;
    }

    // The select items of the row, with "as fields" resolved.
    QStringList itensSelect(const Linha &l) const
    {
        // Only the exact text "as fields" is resolved here. Any other cell, including "(empty
        // text)", goes through celula.
        if (QLatin1String(l.select) == QLatin1String("as fields"))
            return campos(l);
        return celula(l.select);
    }

    // Joins the expanded items with ", " and pads one blank at each end. An empty list gives an
    // empty, non-null text without blanks. For example, ["UG", "BALCO"] in a select gives "
    // CONDIA_TCE.UG, CONDIA_TCE.BALCO ".
    QString texto(const QStringList &lista, Lugar lugar) const
    {
        if (lista.isEmpty())
            return QString(QLatin1String(""));
        QStringList partes;
        for (const QString &item : lista)
            partes << expressao(item, lugar);
        return QLatin1Char(' ') + partes.join(QStringLiteral(", ")) + QLatin1Char(' ');
    }

    // A group cell: its own items, or the given select items without alias.
    QString grupo(const char *cel, const char *comoSelect, const QStringList &select) const
    {
        // The marker depends on the caller: "as select" for G and "as court select" for TCEG. On a
        // match, the given items are repeated in GrupoDaSelecao, which drops every alias.
        if (QLatin1String(cel) == QLatin1String(comoSelect))
            return texto(select, Lugar::GrupoDaSelecao);
        // A group cell with its own items goes through Lugar::Grupo. Labels there lose their
        // alias, but written expressions and notes keep theirs.
        return texto(celula(cel), Lugar::Grupo);
    }

    // A cell's items, where a whole cell of "(empty text)" means no items at all. This is how AC's
    // type 0 gets an empty select and, through "as select", an empty group.
    static QStringList celula(const char *cel)
    {
        const QString c = QString::fromUtf8(cel);
        if (c == QLatin1String("(empty text)"))
            return {};
        return itens(c);
    }

private:
    QString expressao(const QString &item, Lugar lugar) const
    {
        // A quoted item is SQL as written. The size check keeps an item made of a single quote out
        // of this branch, since that item both starts and ends with '"'.
        if (item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"')) && item.size() >= 2)
            return comoEscrito(item.mid(1, item.size() - 2), lugar);
        // Note names are tried before labels and plain columns, so an item such as "expression
        // (a)" resolves to the text of that note in this table.
        for (const Nota &n : tabela_.notas)
            if (item == QLatin1String(n.nota))
                return comoEscrito(QString::fromUtf8(n.texto), lugar);
        const bool semAlias = item.endsWith(SEM_ALIAS);
        // For example, "CDCATEC* (without its alias)" gives the name "CDCATEC*", which MT's label
        // turns into its expression with no " AS CDCATEC", even in a select.
        const QString nome = semAlias ? item.left(item.size() - SEM_ALIAS.size()) : item;
        // Starred names are labels: the state's own are tried first, then the shared ISF*.
        if (nome.endsWith(QLatin1Char('*'))) {
            if (const Rotulo *r = rotulo(nome)) {
                // A label with a null expression takes filtroFonte_. MG's FONTERECURSO* in a
                // select thus becomes the passed source expression followed by " AS FONTERECURSO".
                const QString expr = r->expressao ? QString::fromUtf8(r->expressao) : filtroFonte_;
                // The alias is added only in a select and only without the suffix. In both group
                // places the bare expression stands, so the group lists the expression itself and
                // not a name.
                if (lugar == Lugar::Selecao && !semAlias)
                    return expr + QStringLiteral(" AS ") + QLatin1String(r->alias);
                return expr;
            }
            return item; // not a label of this state: left visible
        }
        // Every other item is a CONDIA_TCE column, so "NDOC" becomes "CONDIA_TCE.NDOC".
        return QStringLiteral("CONDIA_TCE.") + item;
    }

    // A written expression keeps its alias except where a group repeats the
    // select.
    static QString comoEscrito(const QString &texto, Lugar lugar)
    {
        // Matches a trailing " AS name" at the very end of the text, with any blanks around an
        // upper-case AS. "... END AS TIPO_RECURSO" loses " AS TIPO_RECURSO", while a lower-case "
        // as x" stays.
        static const QRegularExpression alias(QStringLiteral("\\s+AS\\s+[A-Za-z_][A-Za-z0-9_]*$"));
        if (lugar != Lugar::GrupoDaSelecao)
            return texto;
        QString semAlias = texto;
        // remove drops every match, and with the $ anchor there is at most one: the final alias.
        semAlias.remove(alias);
        return semAlias;
    }

    // State labels come first, so a state's own ISF* would take the place of the shared one. The
    // shared ISF is reached only after them.
    const Rotulo *rotulo(const QString &nome) const
    {
        for (const Rotulo &r : tabela_.rotulos)
            if (nome == QLatin1String(r.rotulo))
                return &r;
        if (nome == QLatin1String(ISF.rotulo))
            return &ISF;
        // A null result makes expressao leave the starred item visible in the text.
        return nullptr;
    }

    // Refers into the static lists, which live for the whole program.
    const Tabela &tabela_;
    QString filtroFonte_;
};

// Whether the part's answer depends on the exercise. A null list means every part does; otherwise
// only the list's blank-separated codes do, matched exactly. With "A S G", TCES and TCEG take the
// first form; with "G", only G picks by year.
bool codigoNaLista(const char *lista, const QString &parte)
{
    return !lista || QString::fromLatin1(lista).split(QLatin1Char(' ')).contains(parte);
}

// A cell counts as present when it is non-null and not the dash. Both of those stand for a column
// this state's table lacks.
bool tem(const char *celula) { return celula && QLatin1String(celula) != QLatin1String("—"); }

} // namespace

// parte picks the answer: a QStringList for "A" and a text for every other part. An unknown part,
// a type the table lacks, or a type with no form valid in the exercise gives an empty QVariant.
// When the exercise has to be read and is not a whole number, it throws plat::DbError of kind
// Conversion.
QVariant CamposContaCorrenteTabela(const QString &ufPlano, const QString &exercicio, const QString &filtroFonte,
                                   int tipo, const QString &parte)
{
    // Not converted yet. Every later step that needs the number calls valor() and shares the
    // single conversion.
    Ano ano(exercicio);
    const Tabela *tabela = nullptr;
    // Exact, case-sensitive compare: "mg" finds no table and gets the general one.
    for (const Tabela &t : tabelas())
        if (ufPlano == QLatin1String(t.uf)) {
            tabela = &t;
            break;
        }

    const Linha *linha = nullptr;
    if (!tabela) {
        // The general table answers every type with its one row and never reads the exercise, so
        // an unlisted state gets no conversion error.
        tabela = &tabelaGeral();
        linha = &tabela->linhas.front();
    } else {
        // For RO and BA the exercise is converted here, and the result is thrown away. A bad
        // exercise then throws on every call, even for a type that has no row or whose forms need
        // no year.
        if (tabela->exercicioSempre)
            ano.valor();
        const Heranca &h = tabela->heranca;
        // h.uf is tested first, so the exercise is read here only for a table that inherits. BA in
        // 2015 with type 3: 2015 <= 2015 and 3 is in "0-8", so SP's table is used. BA in 2015 with
        // type 9 stays with BA.
        if (h.uf && ano.valor() <= h.ateExercicio && temTipo(h.tipos, tipo))
            tabela = tabelaDe(h.uf);

        // The type's rows in table order. After inheritance these are the inherited table's rows,
        // and that table's codigosPorExercicio applies below.
        std::vector<const Linha *> formas;
        for (const Linha &l : tabela->linhas)
            if (l.tipo == tipo)
                formas.push_back(&l);
        // A type that the table does not list answers empty, without reading the exercise unless
        // exercicioSempre already did.
        if (formas.empty())
            return {};
        // For a part outside codigosPorExercicio the first form is taken and the exercise is not
        // read. PB's type 4 takes its ate(2016) row for "A" and "S" in any year, while its "G"
        // picks by year.
        if (!codigoNaLista(tabela->codigosPorExercicio, parte)) {
            linha = formas.front();
        } else {
            // The first row whose rule holds is taken. MT's type 3 in "2015" skips the
            // naoExercicio("2015") row and takes the exercicio("2015") one.
            for (const Linha *l : formas)
                if (vale(l->exercicios, ano)) {
                    linha = l;
                    break;
                }
            // No form is valid for the exercise. BA's type 9 in 2015, whose only row is
            // desde(2016), ends here with an empty QVariant.
            if (!linha)
                return {};
        }
    }

    // Built on the chosen table, so labels and notes come from the inherited state whenever
    // inheritance applied.
    const Montador m(*tabela, filtroFonte);
    if (parte == QLatin1String("A"))
        return m.campos(*linha);
    if (parte == QLatin1String("S"))
        return m.texto(m.itensSelect(*linha), Lugar::Selecao);
    if (parte == QLatin1String("G"))
        return tem(linha->grupo) ? QVariant(m.grupo(linha->grupo, "as select", m.itensSelect(*linha))) : QVariant();
    if (parte == QLatin1String("TCES"))
        return tem(linha->selectTce) ? QVariant(m.texto(Montador::celula(linha->selectTce), Lugar::Selecao))
                                     : QVariant();
    if (parte == QLatin1String("TCEG"))
        return tem(linha->grupoTce) && tem(linha->selectTce)
            ? QVariant(m.grupo(linha->grupoTce, "as court select", Montador::celula(linha->selectTce)))
            : QVariant();
    // Any other part text, compared case-sensitively, answers an empty QVariant.
    return {};
}
