/*
 * Builds the SQL query of the accounting entries from a table with one row per event code.
 * SqlLancamento walks the table in order and asks SqlBloco for each row's ordinary block, plus a
 * block B or a reversal block as the row's Blocos says. SqlBloco turns the row's join labels,
 * description source, a.IE range, accounts cell and conditions into one select, using the helpers
 * above it. A reversal block is the ordinary block reshaped by the row's Estorno rule: sides
 * swapped, conditions replaced or dropped, conditions appended. A malformed row or rule throws
 * std::logic_error while the query is being built.
 */
#include "xmlgen/LancamentoBlocos.h"

#include <QStringList>
#include <stdexcept>

namespace lanc {
namespace {

// Conditions that reversal rules refer to.
const char *const ANULA = "upper(a.DISCRI) like '%ANULA%'";
// NAO_ANULA is the complement of ANULA. COMO_117 and COMO_319 replace one with the other, so their
// reversal block takes exactly the lines their ordinary block leaves out. SqlBloco finds a
// condition to replace by its exact text, so sharing these constants keeps the rule and the row in
// step.
const char *const NAO_ANULA = "upper(a.DISCRI) not like '%ANULA%'";
// Code 53 and its kin require this in their ordinary block; COMO_53 drops it from their reversal
// block.
const char *const LIQ = "upper(a.DISCRI) like 'LIQ%'";
// Appended by COMO_53 in place of LIQ. SqlBloco reads it with fromUtf8, so this source file must
// stay UTF-8 for the accented letters to reach the query intact.
const char *const ANULACAO_LIQUIDACAO = "upper(a.DISCRI) like '%ANULAÇÃO LIQUIDAÇÃO%'";
// Code 192's ordinary exclusion. COMO_192 swaps it for the list below, which also excludes
// '3.R.040' and '3.R.040B'.
const char *const EVENTOS_192 = "a.EVENTO NOT IN ('3.R.056','3.R.0561','3.R.060')";
const char *const EVENTOS_192_ESTORNO = "a.EVENTO NOT IN ('3.R.040','3.R.040B','3.R.056','3.R.0561','3.R.060')";

// The reversal rules of the table.
const Estorno SEM{};
// Fields in order are trocaLados, substitui and acrescenta: here sides swap, nothing is replaced,
// and ANULA is appended.
const Estorno TROCADOS_E_ANULA{true, {}, {ANULA}};
// Only the sides swap; the conditions stay as in the ordinary block.
const Estorno SO_TROCADOS{true, {}, {}};
// The empty replacement drops LIQ instead of replacing it, then ANULACAO_LIQUIDACAO is appended at
// the end.
const Estorno COMO_53{true, {{LIQ, ""}}, {ANULACAO_LIQUIDACAO}};
// LIQ stays in place here; the reversal block adds an event exclusion and ANULA after the row's
// own conditions.
const Estorno COMO_88{true, {}, {"a.EVENTO NOT IN ('3.R.020.1')", ANULA}};
// No side swap: the reversal keeps the ordinary accounts and only flips NAO_ANULA to ANULA in
// place.
const Estorno COMO_117{false, {{NAO_ANULA, ANULA}}, {}};
// The event-list condition is replaced in the same position, and ANULA is appended after it.
const Estorno COMO_192{true, {{EVENTOS_192, EVENTOS_192_ESTORNO}}, {ANULA}};
// Same replacement as COMO_117, but the account sides swap as well.
const Estorno COMO_319{true, {{NAO_ANULA, ANULA}}, {}};

// Conditions shared by the budget-revenue codes 15 and 16.
#define RECEITA_ARRECADADA "a.RECEIT is not null", "coalesce(substring(a.NDOC from 1 for 3), 'XXX') <> 'REX'"
// The exclusion of the three payment events of the remainders codes 83 and 85.
#define EVENTOS_83 "((a.EVENTO <> '3.R.040B') and (a.EVENTO <> '3.R.052B') and (a.EVENTO <> '3.R.055B'))"

using B = Blocos;
using H = Historico;

// clang-format off
const std::vector<Evento> TABELA = {
    // code  blocks             joins      description   a.IE        accounts and sides (ordinary)    further conditions (ordinary)    reversal
    {"1",   B::Ordinario,      "R",       H::DISCRI,    Ie::Igual2, "6211 C, 5211 D", {}, SEM},
    {"2",   B::Ordinario,      "R",       H::DISCRI,    Ie::Nenhum, "6211 C, 52121 D", {"(a.EVENTO = '10.R.001')"}, SEM},
    {"4",   B::Ambos,          "P, D, E", H::E_PRODU,   Ie::De1a30, "6221301 C, 62211 D", {"a.EVTCE = '4'"}, TROCADOS_E_ANULA},
    {"6",   B::Ambos,          "P, V",    H::D_PRODU,   Ie::De1a30, "115 C", {"a.EVENTO = '3.R.020.1'"}, SO_TROCADOS},
    {"8",   B::Ordinario,      "",        H::DISCRI,    Ie::Igual2, "62211 C, 5221101 D", {}, SEM},
    {"14",  B::Ordinario,      "",        H::DISCRI,    Ie::De1a30, "112 D", {"a.EVENTO = '3.R.063'"}, SEM},
    {"15",  B::Ambos,          "R",       H::DISCRI,    Ie::De1a30, "6211 D, 6212 C, 11111 D",
     {RECEITA_ARRECADADA, "substring(a.CODRE from 1 for 3) = '111' and b.CONTR_VARIACAO = 'C'",
      "upper(a.DISCRI) not like '%9510%'"},
     TROCADOS_E_ANULA},
    {"16",  B::Ambos,          "R, C",    H::C_HISTO,   Ie::De1a30, "6211 D, 6212 C, 11111 D",
     {RECEITA_ARRECADADA,
      "(substring(a.CODRE from 1 for 3) <> '111' OR (substring(a.CODRE from 1 for 3) = '111' and b.CONTR_VARIACAO = 'V'))",
      "upper(a.DISCRI) not like '%9510%'"},
     TROCADOS_E_ANULA},
    {"18",  B::Ordinario,      "",        H::DISCRI,    Ie::De1a30, "21 C", {"a.EVENTO = '4.R.12'"}, SEM},
    {"19",  B::Ordinario,      "",        H::DISCRI,    Ie::De1a30, "22 C", {"a.EVENTO = '3.R.098'"}, SEM},
    {"22",  B::Ambos,          "P, D, E", H::E_PRODU,   Ie::De1a30, "6221303 D, 6221304 C",
     {"a.PKEMP is not null", "coalesce(d.EXTRA, 'N') = 'N'", "upper(a.DISCRI) like 'PAG%'",
      "upper(a.DISCRI) not like '%DESCONTO%'", "a.EVENTO = '3.R.040'"},
     TROCADOS_E_ANULA},
    {"28",  B::Ordinario,      "",        H::DISCRI,    Ie::De1a30, "3424 D", {"a.EVENTO like '3.R.073%'"}, SEM},
    {"42",  B::Ambos,          "",        H::DISCRI,    Ie::De1a30, "11111 C", {"a.EVENTO = '3.R.056'"}, SO_TROCADOS},
    {"51",  B::Ordinario,      "P",       H::Constante, Ie::De1a30, "6221303 D, 6221304 C",
     {"a.ORDPGSEQ is not null", "a.PKEMP is not null", "(a.EVENTO = '3.R.040B')"}, SEM},
    {"53",  B::Ambos,          "P, D, E", H::E_PRODU,   Ie::De1a30, "6221301 D, 6221303 C",
     {"a.NUMLIQ is not null", "a.PKEMP is not null", "e.BALCO_DEBITO like '3%'", "coalesce(d.EXTRA, 'N') = 'N'", LIQ,
      "a.EVENTO <> '2.R.004'"},
     COMO_53},
    {"54",  B::Ambos,          "P, D, E", H::E_PRODU,   Ie::De1a30, "6221301 D, 6221303 C",
     {"a.NUMLIQ is not null", "a.PKEMP is not null", "e.BALCO_DEBITO like '123%'", "coalesce(d.EXTRA, 'N') = 'N'", LIQ,
      "a.EVENTO <> '2.R.004'"},
     COMO_53},
    {"55",  B::Ambos,          "P, D, E", H::E_PRODU,   Ie::De1a30, "6221301 D, 6221303 C",
     {"a.NUMLIQ is not null", "a.PKEMP is not null", "e.BALCO_DEBITO like '115%'", "coalesce(d.EXTRA, 'N') = 'N'", LIQ,
      "a.EVENTO NOT IN ('2.R.004', '3.R.020.1')"},
     COMO_53},
    {"58",  B::Ambos,          "",        H::DISCRI,    Ie::De1a30, "11111 D", {"a.EVENTO = '3.R.0561'"}, SO_TROCADOS},
    {"64",  B::DoisOrdinarios, "",        H::DISCRI,    Ie::De2a30, "A: 5221201 D, 62211 C; B: 5221303 D, 5221399 C",
     {"a.PKEMP is null", "a.EVTCE = '64'"}, SEM},
    {"65",  B::DoisOrdinarios, "",        H::DISCRI,    Ie::De2a30, "A: 5221201 D, 62211 C; B: 5221304 D, 5221399 C",
     {"a.PKEMP is null", "a.EVTCE = '65'"}, SEM},
    {"66",  B::DoisOrdinarios, "",        H::DISCRI,    Ie::De2a30, "A: 5221201 D, 62211 C; B: 5221302 D, 5221399 C",
     {"a.PKEMP is null", "a.EVTCE = '66'"}, SEM},
    {"67",  B::DoisOrdinarios, "",        H::DISCRI,    Ie::De2a30, "A: 5221201 D, 62211 C; B: 5221304 D, 5221399 C",
     {"a.PKEMP is null", "a.EVTCE = '67'"}, SEM},
    {"69",  B::DoisOrdinarios, "",        H::DISCRI,    Ie::De2a30, "A: 5221202 D, 62211 C; B: 5221303 D, 5221399 C",
     {"a.PKEMP is null", "A.EVENTO = '10.R.008'", "A.EVTCE = '69'"}, SEM},
    {"70",  B::DoisOrdinarios, "",        H::DISCRI,    Ie::De2a30, "A: 5221202 D, 62211 C; B: 5221301 D, 5221399 C",
     {"a.PKEMP is null", "a.EVTCE = '70'"}, SEM},
    {"71",  B::DoisOrdinarios, "",        H::DISCRI,    Ie::De2a30, "A: 5221202 D, 62211 C; B: 5221302 D, 5221399 C",
     {"a.PKEMP is null", "a.EVTCE = '71'"}, SEM},
    {"72",  B::DoisOrdinarios, "",        H::DISCRI,    Ie::De2a30, "A: 5221202 D, 62211 C; B: 5221304 D, 5221399 C",
     {"a.PKEMP is null", "a.EVTCE = '72'"}, SEM},
    {"74",  B::DoisOrdinarios, "",        H::DISCRI,    Ie::De2a30, "A: 5221203 D, 62211 C; B: 5221303 D, 5221399 C",
     {"a.PKEMP is null", "a.EVTCE = '74'"}, SEM},
    {"75",  B::DoisOrdinarios, "",        H::DISCRI,    Ie::De2a30, "A: 5221203 D, 62211 C; B: 5221301 D, 5221399 C",
     {"a.PKEMP is null", "a.EVTCE = '75'"}, SEM},
    {"76",  B::Ordinario,      "",        H::DISCRI,    Ie::De2a30, "5221203 D, 62211 C", {"a.PKEMP is null", "a.EVTCE = '76'"}, SEM},
    {"83",  B::Ambos,          "P, E, D2", H::E_PRODU,  Ie::De1a30, "6321 D, 6322 C",
     {"a.PKEMP is not null", "coalesce(d.EXTRA, 'N') = 'S'", "coalesce(d.RPROC, 'N') = 'S'", "d.BALCO like '3211%'",
      EVENTOS_83, "upper(a.DISCRI) like 'PAG%'", "upper(a.DISCRI) not like '%DESCONTO%'"},
     TROCADOS_E_ANULA},
    {"85",  B::Ambos,          "P, E, D2", H::E_PRODU,  Ie::De1a30, "6313 D, 6314 C",
     {"a.PKEMP is not null", "coalesce(d.EXTRA, 'N') = 'S'", "coalesce(d.RPROC, 'N') = 'N'", "d.BALCO like '3211%'",
      EVENTOS_83, "upper(a.DISCRI) like 'PAG%'", "upper(a.DISCRI) not like '%DESCONTO%'"},
     TROCADOS_E_ANULA},
    {"86",  B::Ambos,          "P, E, D2", H::E_PRODU,  Ie::De1a30, "6311 D, 6313 C",
     {"e.BALCO_DEBITO like '3%'", "a.PKEMP is not null", "coalesce(d.EXTRA, 'N') = 'S'", "coalesce(d.RPROC, 'N') = 'N'",
      "d.BALCO like '3211%'", LIQ},
     TROCADOS_E_ANULA},
    {"88",  B::Ambos,          "P, E, D2", H::E_PRODU,  Ie::De1a30, "6311 D, 6313 C",
     {"e.BALCO_DEBITO like '115%'", "a.PKEMP is not null", "coalesce(d.EXTRA, 'N') = 'S'",
      "coalesce(d.RPROC, 'N') = 'N'", "d.BALCO like '3211%'", LIQ},
     COMO_88},
    {"89",  B::Ordinario,      "",        H::DISCRI,    Ie::De1a30, "62211 D, 5221904 C",
     {"a.PKEMP is null", "(a.EVTCE IS NULL or a.EVTCE = '')"}, SEM},
    {"91",  B::Ordinario,      "",        H::DISCRI,    Ie::De1a30, "", {"a.EVENTO = '3.R.077'"}, SEM},
    {"117", B::Ambos,          "",        H::CASE,      Ie::De1a30, "1111",
     {"a.EVENTO = '15.R.001'", "upper(a.DISCRI) like '%9510%'", NAO_ANULA}, COMO_117},
    {"148", B::Ordinario,      "R",       H::DISCRI,    Ie::Igual2, "6211 D, 5211 C", {}, SEM},
    {"182", B::Ordinario,      "P",       H::DISCRI,    Ie::De1a30, "", {"a.EVENTO = '3.R.060'"}, SEM},
    {"186", B::Ambos,          "P",       H::DISCRI,    Ie::De1a30, "6313 D, 6314 C", {"a.EVENTO = '3.R.055B'"}, TROCADOS_E_ANULA},
    {"189", B::Ordinario,      "P",       H::DISCRI,    Ie::De1a30, "", {"a.EVTCE = '189'"}, SEM},
    {"192", B::Ambos,          "P, S",    H::D_PRODU,   Ie::De1a30, "2188101 D, 1111 C, 8211302 D, 82114 C",
     {"((coalesce(substring(a.NDOC from 1 for 3), 'XXX') = 'REX') or (coalesce(substring(a.NDOC from 1 for 3), 'XXX') = 'DEX'))",
      EVENTOS_192, "(a.EVTCE is null or a.EVTCE <> '189')"},
     COMO_192},
    {"226", B::Ambos,          "P",       H::DISCRI,    Ie::De1a30, "6321 D, 6322 C", {"a.EVENTO = '3.R.052B'"}, TROCADOS_E_ANULA},
    {"231", B::Ambos,          "P, D, E", H::E_PRODU,   Ie::De1a30, "6221302 D, 6221303 C",
     {"a.NUMLIQ is not null", "a.PKEMP is not null", "e.BALCO_DEBITO like '2%'", "coalesce(d.EXTRA, 'N') = 'N'", LIQ,
      "a.EVENTO <> '2.R.004'"},
     TROCADOS_E_ANULA},
    {"267", B::Ordinario,      "P",       H::DISCRI,    Ie::De1a30, "", {"a.EVENTO = '8.13-25'"}, SEM},
    {"303", B::Ordinario,      "",        H::DISCRI,    Ie::De1a30, "",
     {"(a.EVENTO like '5.R.006%' OR a.EVENTO like '3.R.0801')"}, SEM},
    {"319", B::Ambos,          "P, D, E", H::E_PRODU,   Ie::De1a30, "6221301 C, 62211 D", {"a.EVTCE = '319'", NAO_ANULA}, COMO_319},
    {"348", B::Ordinario,      "",        H::DISCRI,    Ie::Nenhum, "", {"a.EVENTO = '3.R.079.4'"}, SEM},
    {"369", B::Ordinario,      "",        H::DISCRI,    Ie::Igual2, "", {"a.EVTCE = '369'"}, SEM},
    {"400", B::Ordinario,      "",        H::DISCRI,    Ie::De1a30, "1111 D",
     {"((a.EVENTO = '3.R.058') or (a.EVENTO = '3.R.040B') or (a.EVENTO = '3.R.052B') or (a.EVENTO = '3.R.055B'))"}, SEM},
    {"443", B::Ordinario,      "",        H::DISCRI,    Ie::Igual2, "53 C, 53 D", {"a.EVENTO = '4.R.40'"}, SEM},
    {"455", B::Ordinario,      "",        H::DISCRI,    Ie::Igual2, "63 C, 63 D", {"a.EVENTO = '4.R.40'"}, SEM},
};
// clang-format on

#undef RECEITA_ARRECADADA
#undef EVENTOS_83

// Maps one join label to its clause, comparing exact text, so the caller trims it first. An
// unknown label throws. The labels bind the aliases b, C, c, d, E, d, D and D; unquoted SQL names
// ignore case, and no row lists two labels that bind the same alias.
QString Join(const QString &rotulo)
{
    if (rotulo == QLatin1String("R"))
        return QStringLiteral("inner join RECDIS b on b.FICHA = a.FICHA_REC");
    if (rotulo == QLatin1String("C"))
        return QStringLiteral("inner join RECEIT C on C.NLANC = A.RECEIT");
    if (rotulo == QLatin1String("P"))
        return QStringLiteral("inner join CONPLA_TCE c on c.BALCO = a.BALCO");
    if (rotulo == QLatin1String("D"))
        return QStringLiteral("inner join DESDIS d on d.FICHA = a.FICHA_DES");
    if (rotulo == QLatin1String("E"))
        return QStringLiteral("inner join DESPES E on E.PKEMP = a.PKEMP");
    // Joins through e.FICHA, so alias E must already be joined. Joins go in listed order, and rows
    // with D2 list E before it.
    if (rotulo == QLatin1String("D2"))
        return QStringLiteral("inner join DESDIS d on d.FICHA = e.FICHA");
    // A left join, so lines without a matching liquidation stay in; D_PRODU then falls back to
    // A.DISCRI through COALESCE.
    if (rotulo == QLatin1String("V"))
        return QStringLiteral("left join VIEWLIQ D ON D.PKEMP = A.PKEMP and d.numsub = a.numliq");
    if (rotulo == QLatin1String("S"))
        return QStringLiteral("inner join DESPES D on D.PKEMP = A.PKEMP");
    throw std::logic_error("unknown join label " + rotulo.toStdString());
}

// The HISTORICO column expression. E_PRODU, D_PRODU and C_HISTO name aliases that only exist when
// the row's join labels bind them.
QString TextoHistorico(Historico h)
{
    switch (h) {
    case Historico::DISCRI: return QStringLiteral("a.DISCRI");
    case Historico::E_PRODU:
        // The text is cut to 1024 characters before the cast. When the product text is null, or
        // there is no joined row, the line's own description is used.
        return QStringLiteral("COALESCE(CAST(SUBSTRING(E.PRODU FROM 1 FOR 1024) AS VARCHAR(1024)), A.DISCRI)");
    case Historico::D_PRODU:
        return QStringLiteral("COALESCE(CAST(SUBSTRING(D.PRODU FROM 1 FOR 1024) AS VARCHAR(1024)), A.DISCRI)");
    case Historico::C_HISTO: return QStringLiteral("COALESCE(C.HISTO, A.DISCRI)");
    case Historico::Constante: return QStringLiteral("'APROPRIACAOO DOS DESCONTOS RETIDOS NO PAGAMENTO DA DESPESA'");
    case Historico::CASE:
        // Each prefix is matched by its length in characters and skipped together with the one
        // character after it. For example, 'DEDUÇÃO ARRECADAÇÃO' is 19 characters, so the text is
        // kept from character 21 on.
        return QStringLiteral(
            "CASE"
            " WHEN upper(substring(a.DISCRI from 1 for 11)) = 'ARRECADAÇÃO' THEN substring(a.DISCRI from 13)"
            " WHEN upper(substring(a.DISCRI from 1 for 19)) = 'DEDUÇÃO ARRECADAÇÃO' THEN substring(a.DISCRI from 21)"
            " WHEN upper(substring(a.DISCRI from 1 for 18)) = 'LANÇAMENTO DEDUÇÃO' THEN substring(a.DISCRI from 20)"
            " ELSE a.DISCRI END");
    }
    // Reached only for a value outside the enumerators, which gives an empty column expression.
    return {};
}

// Returns a fragment that starts with " and ", appended straight after the where clause's first
// test. The bounds are exclusive: De1a30 keeps a.IE 2 through 29, and De2a30 keeps 3 through 29.
QString TextoIe(Ie ie)
{
    switch (ie) {
    case Ie::Nenhum: return {};
    case Ie::Igual2: return QStringLiteral(" and a.IE = 2");
    case Ie::De1a30: return QStringLiteral(" and a.IE > 1 and a.IE < 30");
    case Ie::De2a30: return QStringLiteral(" and a.IE > 2 and a.IE < 30");
    }
    return {};
}

// "6211 C, 5211 D" -> "((a.BALCO like '6211%' and a.CREDI > 0.00) or (...))".
QString TextoContas(const QString &celula, bool trocaLados)
{
    // With trocaLados, "6211 C, 5211 D" yields " and ((a.BALCO like '6211%' and a.DEBIT > 0.00) or
    // (a.BALCO like '5211%' and a.CREDI > 0.00))". Empty parts from stray commas are skipped.
    QStringList termos;
    for (const QString &parte : celula.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = parte.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A part with three tokens also throws, which is why an "A: ..." cell must go through
        // CelulaDoBloco first.
        if (p.isEmpty() || p.size() > 2)
            throw std::logic_error("bad accounts cell " + celula.toStdString());
        const QString conta = QStringLiteral("a.BALCO like '") + p[0] + QStringLiteral("%'");
        // An account without a side becomes a bare prefix test, with no amount check.
        if (p.size() == 1) {
            termos << conta;
            continue;
        }
        QString lado = p[1];
        if (lado != QLatin1String("C") && lado != QLatin1String("D"))
            throw std::logic_error("bad side in " + celula.toStdString());
        if (trocaLados)
            lado = lado == QLatin1String("C") ? QStringLiteral("D") : QStringLiteral("C");
        termos << QStringLiteral("(") + conta
                + (lado == QLatin1String("C") ? QStringLiteral(" and a.CREDI > 0.00)")
                                              : QStringLiteral(" and a.DEBIT > 0.00)"));
    }
    // An empty cell adds no account condition at all, as for codes 91 and 182.
    if (termos.isEmpty())
        return {};
    return QStringLiteral(" and (") + termos.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

// The accounts cell of block A or B of a two-block code.
QString CelulaDoBloco(const QString &celula, bool blocoB)
{
    // For "A: 5221201 D, 62211 C; B: 5221303 D, 5221399 C" with blocoB set, this returns "5221303
    // D, 5221399 C". A missing label throws.
    const QString rotulo = blocoB ? QStringLiteral("B:") : QStringLiteral("A:");
    for (const QString &parte : celula.split(QLatin1Char(';'))) {
        const QString t = parte.trimmed();
        if (t.startsWith(rotulo))
            return t.mid(rotulo.size()).trimmed();
    }
    throw std::logic_error("no block " + rotulo.toStdString() + " in " + celula.toStdString());
}

bool CodigoSemLocal(const QString &codigo)
{
    // These codes take the fixed ORGAO '12' and UNIDADE '10' instead of reading them from a.CODLO.
    // Matching is on the exact code text.
    static const QStringList fixos = {"1", "2", "15", "16", "148"};
    return fixos.contains(codigo);
}

} // namespace

// Hands out the table itself; its order is the order of the blocks in the union.
const std::vector<Evento> &Eventos() { return TABELA; }

QString SqlBloco(const Evento &ev, Variante v, const QString &mes, const QString &filtroUG)
{
    const QString codigo = QString::fromLatin1(ev.codigo);
    const bool estorno = v == Variante::Estorno;
    // A reversal needs a row of kind Ambos and block B needs DoisOrdinarios; any other pairing
    // throws instead of producing a wrong block.
    if (estorno && ev.blocos != Blocos::Ambos)
        throw std::logic_error("code " + codigo.toStdString() + " has no reversal block");
    if (v == Variante::BlocoB && ev.blocos != Blocos::DoisOrdinarios)
        throw std::logic_error("code " + codigo.toStdString() + " has no block B");

    // These columns come in the same order and number as in SqlEncerramento, so the union lines
    // up. "order by 2,1" sorts by NUMERO and then by TIPO.
    QString sql = QStringLiteral("select distinct '") + codigo + QStringLiteral("' as TIPO, a.SEQ_QUILMAR as NUMERO, ")
        + (estorno ? QStringLiteral("'ESTORNO'") : QStringLiteral("'ORDINARIO'"))
        + QStringLiteral(" as TIPO_LANC, a.DATAE as DATA, ") + TextoHistorico(ev.historico)
        + QStringLiteral(" as HISTORICO, ");
    if (CodigoSemLocal(codigo))
        sql += QStringLiteral("'12' as ORGAO, '10' as UNIDADE");
    else
        sql += QStringLiteral("coalesce(substring(a.CODLO from 3 for 2), '12') as ORGAO, "
                              "coalesce(substring(a.CODLO from 5 for 2), '10') as UNIDADE");
    sql += QStringLiteral(" from CONDIA_TCE a");
    // Labels are split on commas and trimmed. An empty joins cell adds nothing, so the select
    // reads a alone.
    for (const QString &rotulo : QString::fromLatin1(ev.joins).split(QLatin1Char(','), Qt::SkipEmptyParts))
        sql += QLatin1Char(' ') + Join(rotulo.trimmed());
    // mes is pasted inside quotes and filtroUG is pasted verbatim. The text that follows always
    // starts with " and " or is the block's closing space.
    sql += QStringLiteral(" where a.SEQ_QUILMAR is not null") + TextoIe(ev.ie)
        + QStringLiteral(" and EXTRACT(MONTH FROM a.DATAE) = '") + mes + QStringLiteral("' ") + filtroUG;

    QString celula = QString::fromUtf8(ev.contas);
    // Ordinario takes block A and BlocoB takes block B of a two-block cell.
    if (ev.blocos == Blocos::DoisOrdinarios)
        celula = CelulaDoBloco(celula, v == Variante::BlocoB);
    // Sides swap only in a reversal whose rule asks for it; ordinary and B blocks keep the table's
    // sides.
    sql += TextoContas(celula, estorno && ev.estorno.trocaLados);

    QStringList condicoes;
    for (const char *c : ev.condicoes)
        condicoes << QString::fromUtf8(c);
    if (estorno) {
        // Replacements run in rule order. Each one matches the first condition with exactly the
        // same text, and a missing match throws.
        for (const auto &[de, por] : ev.estorno.substitui) {
            const qsizetype i = condicoes.indexOf(QString::fromUtf8(de));
            if (i < 0)
                throw std::logic_error("reversal of code " + codigo.toStdString() + " replaces a missing condition");
            // A replacement keeps the condition's position, while an empty one removes it. For
            // example, COMO_53 removes LIQ from code 53's six conditions, leaving five.
            if (*por)
                condicoes[i] = QString::fromUtf8(por);
            else
                condicoes.removeAt(i);
        }
        // Appended after all replacements, so a rule can never replace a condition it adds itself.
        for (const char *c : ev.estorno.acrescenta)
            condicoes << QString::fromUtf8(c);
    }
    for (const QString &c : condicoes)
        sql += QStringLiteral(" and ") + c;
    // The trailing space keeps the next "union " from running into the last condition.
    return sql + QLatin1Char(' ');
}

// Selects the year-closing lines: a.IE of 30 or more and a non-empty EVTCE, which also serves as
// TIPO. There is no month test. 'DESCONTO' is removed from the description, which is cut to 25
// characters for EVTCE 168 and 173. The leading "union" lets it follow the last block directly.
QString SqlEncerramento(const QString &filtroUG)
{
    return QStringLiteral(
               "union select distinct   a.EVTCE as TIPO, a.SEQ_QUILMAR as NUMERO, 'ENCERRAMENTO' as TIPO_LANC, "
               "a.DATAE as DATA, CASE    WHEN (a.evtce = '168') or (a.evtce = '173') THEN "
               "substring(replace(a.DISCRI, 'DESCONTO', '') FROM 1 FOR 25)   ELSE replace(a.DISCRI, 'DESCONTO', '')  "
               "END as HISTORICO,    coalesce(substring(a.CODLO from 3 for 2), '12') as ORGAO,   "
               "coalesce(substring(a.CODLO from 5 for 2), '10') as UNIDADE from CONDIA_TCE a where a.SEQ_QUILMAR is "
               "not null and ((a.EVTCE is not null) and (a.EVTCE <> '')) and a.IE >= 30 ")
        + filtroUG + QLatin1Char(' ');
}

// sdtMes goes into every block's month test, while cboMes only decides whether the closing block
// is added.
QString SqlLancamento(const QString &sdtMes, const QString &cboMes, const QString &filtroUG)
{
    QStringList blocos;
    for (const Evento &ev : TABELA) {
        // Each row gives its ordinary block first, then block B or the reversal block right after
        // it.
        blocos << SqlBloco(ev, Variante::Ordinario, sdtMes, filtroUG);
        if (ev.blocos == Blocos::DoisOrdinarios)
            blocos << SqlBloco(ev, Variante::BlocoB, sdtMes, filtroUG);
        else if (ev.blocos == Blocos::Ambos)
            blocos << SqlBloco(ev, Variante::Estorno, sdtMes, filtroUG);
    }
    // Plain union, not union all, so identical rows from different blocks appear once.
    QString sql = blocos.join(QStringLiteral("union "));
    // Only the exact text "12" adds the closing block.
    if (cboMes == QLatin1String("12"))
        sql += SqlEncerramento(filtroUG);
    return sql + QStringLiteral("order by 2,1");
}
}
