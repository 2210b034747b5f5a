/*
 * Checks the SQL that turns journal lines into partida rows for the XML export, in three layers.
 * Text tests compare the output of sqlSelect and sqlSecao with queries written out by hand, piece
 * by piece. Fixture-database tests insert journal lines and check which section, TIPO and entry
 * kind each line reaches, and how grouping sums lines. Pass tests run Gera_Partida and compare the
 * written Partida.xml with reference files under every locale. All layers walk the list from
 * secoesPartida in its own order, and the entity filter is passed as a TABEMPRESA text that the
 * expected queries show rewritten into a.UG conditions.
 */
#include "xmlgen/PartidaSecoes.h"
#include "xmlgen/PartidaSql.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace partida;

namespace {

// The common columns from NUMERO to NATUREZA, as every standard select
// carries them, written out by hand.
const char kComunsAteNatureza[] =
    "a.SEQ_QUILMAR as NUMERO, coalesce(a.ISF, c.IDENTIFICADOR_SUP_FINAN) as ISF, "
    "substring(a.BALCO from 1 for 1)||'.'||substring(a.BALCO from 2 for 1)||'.'||substring(a.BALCO from 3 for 1)||'.'||"
    "substring(a.BALCO from 4 for 1)||'.'||substring(a.BALCO from 5 for 1)||'.'||substring(a.BALCO from 6 for 2)||'.'||"
    "substring(a.BALCO from 8 for 2) as BALCO, "
    "case when a.DEBIT <> 0.00 then 'D' else 'C' end NATUREZA, ";

// The nine allocation columns, DOTAC_FUNCAO through DOTAC_CODAPLICACAO, as null, for selects
// without an allocation set. Every piece ends in a comma and a blank, so the pieces can be joined
// with no separator.
const char kDotacaoNula[] =
    "null as DOTAC_FUNCAO, null as DOTAC_SUBFUNCAO, null as DOTAC_PROGRAMA, null as DOTAC_ACAO, null as DOTAC_CATEC, "
    "null as DOTAC_FONTE, null as DOTAC_ORGAO, null as DOTAC_UNIDADE, null as DOTAC_CODAPLICACAO, ";

// The fifteen expense columns, from DESPESA_FUNCAO to DESPESA_CODAPLICACAO, all null. Selects that
// fill only some of them are written out with kDespesaDotacao and kDespesaEmpenho further down.
const char kDespesaNula[] =
    "null as DESPESA_FUNCAO, null as DESPESA_SUBFUNCAO, null as DESPESA_PROGRAMA, null as DESPESA_ACAO, "
    "null as DESPESA_CATEGORIA, null as DESPESA_FONTE, null as DESPESA_ORGAO, null as DESPESA_UNIDADE, "
    "null as DESPESA_EMP_ANO, null as DESPESA_EMP_NRO, null as DESPESA_EMP_TIPO, null as DESPESA_FORNEC_DOCUMENTO, "
    "null as DESPESA_FORNEC_TIPO, null as DESPESA_EMP_NRO_REFERENCIA, null as DESPESA_CODAPLICACAO, ";

// VALOR for an ungrouped select: the debit when it is not zero, otherwise the credit. It is the
// last column, so it ends in a blank and not a comma, and "from" follows directly. Grouped selects
// use sum() forms instead.
const char kValor[] = "case when a.DEBIT <> 0.00 then a.DEBIT else a.CREDI end as VALOR ";

// Returns the first section whose caption starts with the prefix. Passing the dash ("1-") keeps
// "1" from matching "14-…" or "117-…". Section 71's caption has a blank before its dash, so the
// prefix "71-" finds nothing there.
const SecaoPartida &secao(const QString &prefixoLegenda)
{
    for (const SecaoPartida &s : secoesPartida())
        if (s.legenda.startsWith(prefixoLegenda))
            return s;
    // A reference must be returned, so a failed lookup throws. gtest then reports the exception
    // with the prefix in its message, and the test stops cleanly.
    throw std::runtime_error(("no section " + prefixoLegenda).toStdString());
}

// A text that must end as given; on failure both are shown whole.
testing::AssertionResult TerminaCom(const QString &texto, const QString &fim)
{
    // Returning an AssertionResult, not a bool, lets EXPECT_TRUE print both whole texts on
    // failure. Long SQL mismatches are then readable without a second EXPECT.
    if (texto.endsWith(fim))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the text\n  " << texto.toStdString() << "\ndoes not end with\n  "
                                       << fim.toStdString();
}

}

// Pins the order of the sections and their exact captions. The pass and the database helpers below
// run the sections in this order, and the failure test depends on which sections come before 15.
TEST(PartidaSql, SectionsRunInThePassOrderWithTheirCaptions)
{
    QStringList codigos;
    QStringList legendas;
    for (const SecaoPartida &s : secoesPartida()) {
        // The code is whatever comes before the first dash, trimmed. "71 - ABERTURA…" gives "71",
        // and "ENCERRAMENTO", which has no dash, stays whole. codigoDaSecao below parses codes the
        // same way.
        codigos << s.legenda.section(QLatin1Char('-'), 0, 0).trimmed();
        legendas << s.legenda;
    }
    // Joining the codes makes one comparison cover both the set of sections and their order. The
    // closing comes last, which EmptyMonthStillShowsSuccess also asserts.
    EXPECT_EQ(codigos.join(' ').toStdString(),
              "1 2 4 6 8 14 15 16 18 19 22 28 42 51 53 54 55 58 64 65 66 67 69 70 71 72 74 75 83 85 86 88 89 91 "
              "117 148 182 186 189 192 226 231 267 303 319 348 369 400 443 455 ENCERRAMENTO");
    // contains() needs an exact match, so each listed caption is checked down to its accents and
    // blanks, including section 71's spaced dash.
    for (const QString &legenda : {
             QStringLiteral("1-PREVISÃO INICIAL DA RECEITA"),
             QStringLiteral("2-PREVISÃO ADICIONAL DA RECEITA"),
             QStringLiteral(
                 "14-RECONHECIMENTO DO FATO GERADOR DA RECEITA ANTES DA ARRECADAÇÃO - CRÉDITOS A CURTO PRAZO"),
             QStringLiteral("15-ARRECADAÇÃO DA RECEITA APÓS A OCORRÊNCIA DO FATO GERADOR - CRÉDITOS A CURTO PRAZO"),
             QStringLiteral("16-ARRECADAÇÃO DA RECEITA CONCOMITANTE A OCORRÊNCIA DO FATO GERADOR"),
             QStringLiteral("117-DEDUÇÃO DA RECEITA REALIZADA"),
             QStringLiteral("148-DEDUÇÃO DA PREVISÃO INICIAL DA RECEITA"),
             // the one caption with a blank on each side of its dash
             QStringLiteral("71 - ABERTURA DE CRÉDITO ADICIONAL ESPECIAL POR EXCESSO DE ARRECADAÇÃO"),
             QStringLiteral("18-APROPRIAÇÃO DAS VARIAÇÕES PATRIMONIAIS DIMINUTIVAS, NO LONGO PRAZO, CURTO DA EXECUÇÃO "
                            "ORÇAMENTÁRIA"),
             QStringLiteral("192-PAGAMENTOS DE CONSIGNAÇÕES/RETENÇÕES"),
             QStringLiteral(
                 "319-EMPENHAMENTO DA DESPESA APÓS O RECONHECIMENTO DA OBRIGAÇÃO NO PASSIVO NÃO CIRCULANTE COM "
                 "TRANSFÊNCIA PARA O CIRCULANTE"),
             QStringLiteral("400-TRANSFERÊNCIA ENTRE CONTAS BANCÁRIAS - EXCLUSIVO OLVENTA"),
             QStringLiteral("ENCERRAMENTO"),
         })
        EXPECT_TRUE(legendas.contains(legenda)) << legenda.toStdString();
}

// The whole text of a one-select section, pieces as the court's queries carry them.
TEST(PartidaSql, Section1TextWithEntityFilter)
{
    // Section 1 has no TIPO_LANC, so NUMERO follows TIPO directly. RECEITA_COD is the origin code
    // with its dots removed, cut to 10 characters. The filter " AND TABEMPRESA.EMPRESA = '5' "
    // comes out as " AND a.UG = '5' ", and with the blank the builder adds after the month and
    // after the filter, this gives "'05'  AND a.UG = '5'  and".
    const QString esperado = QStringLiteral("select '2' as TIPO, ") + QLatin1String(kComunsAteNatureza)
        + "null as CREDOR_DOCUMENTO, null as CREDOR_TIPO, "
          "SUBSTRING(REPLACE(rt.CODRE_ORIGEM, '.', '') FROM 1 FOR 10) as RECEITA_COD, "
          "'1'||substring(a.VINGRUPO from 2 for 2) as RECEITA_FONTE, "
        + QLatin1String(kDotacaoNula) + QLatin1String(kDespesaNula)
        + "null as MOV_BANCO, null as MOV_AGENCIA, null as MOV_CONTA, null as MOV_CONTA_TIPO, null as MOV_DOCUMENTO, "
          "null as MOV_DOCUMENTO_TIPO, null as MOV_CONTA_FONTE, null as DESTINACAO_FONTE, "
        + QLatin1String(kValor)
        + "from CONDIA_TCE a inner join RECDIS b on b.FICHA = a.FICHA_REC inner join CONPLA_TCE c on c.BALCO = a.BALCO "
          "left join RECDIS r on r.FICHA = a.FICHA_REC left join RECTAB rt on rt.CODRE = r.CODRE "
          "where a.SEQ_QUILMAR is not null and a.IE = 2 and EXTRACT(MONTH FROM a.DATAE) = '05'  AND a.UG = '5'  "
          "and ((a.BALCO like '6211%' and a.CREDI > 0.00) or (a.BALCO like '5211%' and a.DEBIT > 0.00)) "
          "order by 2,1";
    // For a section with one select, sqlSecao is expected to give that select followed by "order
    // by 2,1", with no union.
    EXPECT_EQ(sqlSecao(secao("1-"), "05", " AND TABEMPRESA.EMPRESA = '5' ").toStdString(), esperado.toStdString());
}

// A movement select with TIPO_LANC third, in a section of eight, with a group filter.
TEST(PartidaSql, Section16MovementSelectTextWithGroupFilter)
{
    // Section 16 holds eight selects; index 2 is the bank-movement one checked on its own below.
    const SecaoPartida &s16 = secao("16-");
    // TIPO_LANC sits third, after NUMERO. mid() drops the NUMERO piece from the shared columns so
    // that it can be written before TIPO_LANC. MOV_CONTA joins account and check digit with a
    // dash.
    const QString esperado = QStringLiteral("select '5' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, ")
        + QString::fromLatin1(kComunsAteNatureza).mid(QStringLiteral("a.SEQ_QUILMAR as NUMERO, ").size())
        + "null as CREDOR_DOCUMENTO, null as CREDOR_TIPO, null as RECEITA_COD, null as RECEITA_FONTE, "
        + QLatin1String(kDotacaoNula) + QLatin1String(kDespesaNula)
        + "a.BANCO as MOV_BANCO, a.AGENCIA as MOV_AGENCIA, a.CONTA_XML || '-' || a.DVCONTA_XML as MOV_CONTA, "
          "d.CLASSPI as MOV_CONTA_TIPO, a.NDOC as MOV_DOCUMENTO, '3' as MOV_DOCUMENTO_TIPO, "
          "'1'||substring(a.VINGRUPO from 2 for 2) as MOV_CONTA_FONTE, null as DESTINACAO_FONTE, "
        + QLatin1String(kValor)
        + "from CONDIA_TCE a inner join RECDIS b on b.FICHA = a.FICHA_REC inner join CONPLA_TCE c on c.BALCO = a.BALCO "
          "inner join DESCON d on d.CONTA = a.CONTA "
          "where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '12'  "
          "AND (a.UG=1 OR a.UG=2) "
          "and (a.BALCO like '11111%' and a.DEBIT > 0.00) "
          "and coalesce(substring(a.NDOC from 1 for 3), 'XXX') <> 'REX' "
          "and a.RECEIT is not null "
          "and (substring(a.CODRE from 1 for 3) <> '111' OR (substring(a.CODRE from 1 for 3) = '111' and "
          "b.CONTR_VARIACAO = 'V')) "
          "and upper(a.DISCRI) not like '%9510%' ";
    // One select from sqlSelect carries no order by; the text ends with its last condition and a
    // blank. The group filter has no trailing blank, so only one blank follows "(a.UG=1 OR
    // a.UG=2)".
    EXPECT_EQ(sqlSelect(s16.selects.at(2), "12", " AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)").toStdString(),
              esperado.toStdString());

    // the whole query: eight selects joined by "union ", then the order
    const QString q = sqlSecao(s16, "12", " AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)");
    // Eight selects joined by "union " give seven occurrences of "union select ".
    EXPECT_EQ(q.count(QStringLiteral("union select ")), 7);
    // The last select is a reversal, so the whole query ends with its ANULA test and the single
    // final order.
    EXPECT_TRUE(TerminaCom(q, QStringLiteral("and upper(a.DISCRI) like '%ANULA%' order by 2,1")));
    // No trace of the TABEMPRESA text may survive the rewrite into a.UG conditions.
    EXPECT_FALSE(q.contains(QStringLiteral("TABEMPRESA")));
    // The entity condition goes into each of the eight selects, not only the first.
    EXPECT_EQ(q.count(QStringLiteral("AND (a.UG=1 OR a.UG=2) ")), 8);
}

// Own conditions of the reversal selects and the two revenue sections.
TEST(PartidaSql, CollectionSectionsDifferOnlyWhereTheyShould)
{
    // Sections 15 and 16 are built from parallel select lists. This test pins where they may
    // differ: the first condition of the first two selects, and the condition at index 3 on the
    // revenue code.
    const SecaoPartida &s15 = secao("15-");
    const SecaoPartida &s16 = secao("16-");
    // The loop below indexes section 16 with the same i, so it relies on both sections holding
    // eight selects.
    ASSERT_EQ(s15.selects.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const SelectPartida &a = s15.selects[i];
        const SelectPartida &b = s16.selects[i];
        EXPECT_EQ(a.juncoes, b.juncoes);
        // The first six selects use RegraIE::Acima1, which the section 16 text above renders as
        // "a.IE > 1 and a.IE < 30". The last two use Acima2.
        EXPECT_EQ(a.ie, i >= 6 ? RegraIE::Acima2 : RegraIE::Acima1);
        // A reversal select has one condition more than an ordinary one, and that extra condition
        // is last.
        EXPECT_EQ(a.condicoes.size(), a.lancamento == Lancamento::Estorno ? 6 : 5);
        // The ANULA test is the last condition exactly when the select is a reversal, in both
        // directions.
        EXPECT_EQ(a.condicoes.last() == "upper(a.DISCRI) like '%ANULA%'", a.lancamento == Lancamento::Estorno);
        // Index 0 holds the account and side, and index 3 the revenue-code rule. Every other
        // condition must match between the two sections, and the stream message names the pair on
        // failure.
        for (int k = 1; k < a.condicoes.size(); ++k)
            if (k != 3)
                EXPECT_EQ(a.condicoes[k], b.condicoes[k]) << i << ' ' << k;
        // Section 15 only takes a revenue code beginning with 111 whose record carries the mark C.
        // Section 16's version, seen in its text above, takes any other code, or 111 with the mark
        // V.
        EXPECT_EQ(a.condicoes[3], "substring(a.CODRE from 1 for 3) = '111' and b.CONTR_VARIACAO = 'C'");
        // The account and side are equal from the third select on; only the first two read
        // different accounts.
        EXPECT_EQ(a.condicoes[0] == b.condicoes[0], i >= 2) << i;
    }
    // Section 15's first select reads credits on 112 accounts, and section 16's second reads
    // debits on class 4 accounts.
    EXPECT_EQ(s15.selects[0].condicoes[0], "(a.BALCO like '112%' and a.CREDI > 0.00)");
    EXPECT_EQ(s16.selects[1].condicoes[0], "(a.BALCO like '4%' and a.DEBIT > 0.00)");
}

// Section 117 builds RECEITA_COD from the line's own CODRE, cut to 8 digits, rather than from the
// RECTAB origin. Its reversal is told apart by a description that begins with ANULAÇÃO, not one
// that merely contains it.
TEST(PartidaSql, DeductionOfRealisedRevenueUsesTheLinesOwnEightDigitCode)
{
    const SecaoPartida &s = secao("117-");
    for (const SelectPartida &sel : s.selects) {
        const QString t = sqlSelect(sel, "05", QString());
        // Only selects of TIPO '2' write the revenue code. Other types have it null, so the
        // expression must be absent from them.
        EXPECT_EQ(t.contains("SUBSTRING(REPLACE(a.CODRE, '.', '') FROM 1 FOR 8) as RECEITA_COD"), sel.tipo == '2');
        // No select of this section may join or read RECTAB's origin code.
        EXPECT_FALSE(t.contains("rt.CODRE_ORIGEM"));
        // Both forms use 'ANULAÇÃO%' with the wildcard only at the end, so a description with
        // ANULAÇÃO in its middle matches neither. The database test confirms such a line goes
        // nowhere.
        const QString anulacao = sel.lancamento == Lancamento::Estorno
            ? QStringLiteral("and upper(a.DISCRI) like 'ANULAÇÃO%' ")
            : QStringLiteral("and upper(a.DISCRI) not like 'ANULAÇÃO%' ");
        // Each select ends with the event, then the description rule for its kind, then the 9510
        // test.
        EXPECT_TRUE(TerminaCom(t, "and a.EVENTO = '15.R.001' " + anulacao + "and upper(a.DISCRI) like '%9510%' "));
        // no entity condition at all when the filter is empty
        EXPECT_TRUE(t.contains("EXTRACT(MONTH FROM a.DATAE) = '05'  and "));
    }
}

// What later sections need from the builder: grouping over every column but
// VALOR, a replaced piece, a further column set, no final order.
TEST(PartidaSql, BuilderGroupsAndDeviates)
{
    // A select built by hand to exercise builder options that no section shown here combines: TIPO
    // '6', no TIPO_LANC, base joins, IE equal to 2, and a single condition.
    SelectPartida s{'6',
                    Lancamento::Nenhum,
                    Juncoes::Base,
                    RegraIE::Igual2,
                    {QStringLiteral("(a.BALCO like '8211%' and a.DEBIT > 0.00)")}};
    // With grouping on, every column but VALOR goes into a positional group by. Without TIPO_LANC
    // there are 42 columns, so the list runs from 1 to 41.
    s.agrupa = true;
    // A deviation replaces the generated text of one column. Here VALOR becomes a plain sum of
    // debits, which keeps the group by valid.
    s.desvios = {{Coluna::VALOR, QStringLiteral("sum(a.DEBIT) as VALOR")}};
    // A further column set adds the creditor columns, read from DESFOR f, to what TIPO '6' writes
    // anyway.
    s.outrosConjuntos = {ConjuntoColunas::Credor};
    const QString t = sqlSelect(s, "03", QString());
    EXPECT_TRUE(TerminaCom(t,
                           "and (a.BALCO like '8211%' and a.DEBIT > 0.00) group by "
                           "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,"
                           "31,32,33,34,35,36,37,38,39,40,41 "));
    // For this select the test expects DESTINACAO_FONTE not to be written as null.
    EXPECT_TRUE(t.contains("null as DESTINACAO_FONTE") == false);
    EXPECT_TRUE(t.contains("f.AUDESP_NUMERO as CREDOR_DOCUMENTO, "));
    EXPECT_TRUE(t.contains(", sum(a.DEBIT) as VALOR from CONDIA_TCE a "));

    // Switching to a reversal adds TIPO_LANC with the constant 'ESTORNO' after NUMERO. That shifts
    // every column by one and grows the group by to 42.
    s.lancamento = Lancamento::Estorno;
    const QString u = sqlSelect(s, "03", QString());
    EXPECT_TRUE(u.contains("a.SEQ_QUILMAR as NUMERO, 'ESTORNO' as TIPO_LANC, coalesce("));
    // Only the tail of the list is checked; it shows the added position 42.
    EXPECT_TRUE(TerminaCom(u, ",40,41,42 "));

    // A section of two equal selects with its third member false. The test expects just the two
    // texts joined by "union ", with nothing after them.
    SecaoPartida sem{QStringLiteral("x"), {s, s}, false};
    EXPECT_EQ(sqlSecao(sem, "03", QString()), u + "union " + u);
}

namespace {

// The fragments below let the whole expected texts be assembled piece by piece, in the order the
// builder writes the columns.
const char kCredorNulo[] = "null as CREDOR_DOCUMENTO, null as CREDOR_TIPO, ";
const char kReceitaNula[] = "null as RECEITA_COD, null as RECEITA_FONTE, ";
const char kMovimentoNulo[] =
    "null as MOV_BANCO, null as MOV_AGENCIA, null as MOV_CONTA, null as MOV_CONTA_TIPO, null as MOV_DOCUMENTO, "
    "null as MOV_DOCUMENTO_TIPO, null as MOV_CONTA_FONTE, ";
const char kDestinacaoNula[] = "null as DESTINACAO_FONTE, ";

// The allocation set filled from the line. Órgão and unidade take two digits of CODLO each, from
// positions 3 and 5, behind '0000', with '00' when CODLO is null. For CODLO '010201' this gives
// '000002' and '000001'. The category keeps six digits once the dots are removed.
const char kDotacao[] =
    "a.CDFUNCAO as DOTAC_FUNCAO, a.CDSUBFUNCAO as DOTAC_SUBFUNCAO, a.CDPROGRAMA as DOTAC_PROGRAMA, "
    "a.CDPROJATIV as DOTAC_ACAO, SUBSTRING(REPLACE(a.CDCATEC, '.', '') FROM 1 FOR 6) as DOTAC_CATEC, "
    "'1'||substring(a.VINGRUPO from 2 for 2) as DOTAC_FONTE, "
    "'0000'||coalesce(substring(a.CODLO from 3 for 2), '00') as DOTAC_ORGAO, "
    "'0000'||coalesce(substring(a.CODLO from 5 for 2), '00') as DOTAC_UNIDADE, "
    "substring(a.VINCODIGO from 2 for 2) as DOTAC_CODAPLICACAO, ";

// The eight allocation items of the expense set.
const char kDespesaDotacao[] =
    "a.CDFUNCAO as DESPESA_FUNCAO, a.CDSUBFUNCAO as DESPESA_SUBFUNCAO, a.CDPROGRAMA as DESPESA_PROGRAMA, "
    "a.CDPROJATIV as DESPESA_ACAO, SUBSTRING(REPLACE(a.CDCATEC, '.', '') FROM 1 FOR 6) as DESPESA_CATEGORIA, "
    "'1'||substring(a.VINGRUPO from 2 for 2) as DESPESA_FONTE, "
    "'0000'||coalesce(substring(a.CODLO from 3 for 2), '00') as DESPESA_ORGAO, "
    "'0000'||coalesce(substring(a.CODLO from 5 for 2), '00') as DESPESA_UNIDADE, ";

// The commitment half of the expense set, read from DESPES e and DESFOR f. A reinforcement 'S'
// gives type 5. Otherwise TPEM OR, ES, GL and AN give 1 to 4, and any other TPEM gives null, since
// the case has no else. The missing blank in "= 'N'and" must be copied as the builder writes it.
const char kDespesaEmpenho[] = "EXTRACT(YEAR FROM e.DATAE) as DESPESA_EMP_ANO, e.NEMPG as DESPESA_EMP_NRO, "
                               "case when coalesce(e.REFORCO, 'N') = 'S' THEN '5' "
                               "when coalesce(e.REFORCO, 'N') = 'N'and e.TPEM = 'OR' THEN '1' "
                               "when coalesce(e.REFORCO, 'N') = 'N'and e.TPEM = 'ES' THEN '2' "
                               "when coalesce(e.REFORCO, 'N') = 'N'and e.TPEM = 'GL' THEN '3' "
                               "when coalesce(e.REFORCO, 'N') = 'N'and e.TPEM = 'AN' THEN '4' end as DESPESA_EMP_TIPO, "
                               "f.AUDESP_NUMERO as DESPESA_FORNEC_DOCUMENTO, "
                               "case when f.CODTIP = '02' then '1' else '2' end as DESPESA_FORNEC_TIPO, "
                               "'000000000000' as DESPESA_EMP_NRO_REFERENCIA, "
                               "coalesce(substring(a.VINCODIGO from 2 for 2), '00') as DESPESA_CODAPLICACAO, ";

// Positional grouping for rows without TIPO_LANC: 42 columns, all but VALOR.
const char kGrupo41[] = "group by "
                        "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,"
                        "35,36,37,38,39,40,41 ";
// Grouping for rows that carry TIPO_LANC, or the closing's EVENTO, in third place: 43 columns, all
// but VALOR.
const char kGrupo42[] = "group by "
                        "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,"
                        "35,36,37,38,39,40,41,42 ";

// The entity filter as the expected texts take it; the builder turns it into "AND a.UG = '1'".
const QString kFiltro1 = QStringLiteral(" AND TABEMPRESA.EMPRESA = '1' ");

// The text of a select from its joins on.
std::string desdeFrom(const QString &sql)
{
    const qsizetype i = sql.indexOf(QLatin1String("from CONDIA_TCE a "));
    // When the marker is absent, the whole text is returned, so the comparison fails and shows
    // everything.
    return (i < 0 ? sql : sql.mid(i)).toStdString();
}

}

// Budget fixation, additional credits and annulment: the allocation and
// destination selects as the court's queries carry them.
TEST(PartidaSql, FixationAndAdditionalCreditTexts)
{
    // Section 8 is one select of TIPO '3' with the allocation set filled, for entry kind 2 only,
    // joined to DESDIS through the line's FICHA_DES.
    const QString fixacao = QStringLiteral("select '3' as TIPO, ") + QLatin1String(kComunsAteNatureza)
        + QLatin1String(kCredorNulo) + QLatin1String(kReceitaNula) + QLatin1String(kDotacao)
        + QLatin1String(kDespesaNula) + QLatin1String(kMovimentoNulo) + QLatin1String(kDestinacaoNula)
        + QLatin1String(kValor)
        + "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO inner join DESDIS d on d.FICHA = a.FICHA_DES "
          "where a.SEQ_QUILMAR is not null and a.IE = 2 and EXTRACT(MONTH FROM a.DATAE) = '05'  AND a.UG = '1'  "
          "and ((a.BALCO like '62211%' and a.CREDI > 0.00) or (a.BALCO like '5221101%' and a.DEBIT > 0.00)) "
          "order by 2,1";
    // Passing kFiltro1 makes the expected text carry "AND a.UG = '1'" after the month condition.
    EXPECT_EQ(sqlSecao(secao("8-"), "05", kFiltro1).toStdString(), fixacao.toStdString());

    // Section 69 requires IE above 2, the event 10.R.008 and EVTCE 69. Its allocation select also
    // requires that the line has no commitment. The upper-case "A.EVENTO" is copied as the builder
    // writes it.
    const SecaoPartida &s69 = secao("69-");
    EXPECT_EQ(
        desdeFrom(sqlSelect(s69.selects.at(0), "05", QString())),
        "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO inner join DESDIS d on d.FICHA = a.FICHA_DES "
        "where a.SEQ_QUILMAR is not null and a.IE > 2 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '05'  "
        "and ((a.BALCO like '5221202%' and a.DEBIT > 0.00) or (a.BALCO like '62211%' and a.CREDI > 0.00)) "
        "and a.PKEMP is null and A.EVENTO = '10.R.008' and a.EVTCE = '69' ");
    // The destination select writes DESTINACAO_FONTE from VINGRUPO in place of the null that other
    // selects carry.
    const QString destinacao = sqlSelect(s69.selects.at(1), "05", QString());
    EXPECT_TRUE(
        destinacao.contains("null as MOV_CONTA_FONTE, '1'||substring(a.VINGRUPO from 2 for 2) as DESTINACAO_FONTE, "));
    EXPECT_EQ(desdeFrom(destinacao),
              "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO left join DESFOR d on d.CODIF = a.CODIF "
              "where a.SEQ_QUILMAR is not null and a.IE > 2 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '05'  "
              "and ((a.BALCO like '5221303%' and a.DEBIT > 0.00) or (a.BALCO like '5221399%' and a.CREDI > 0.00)) "
              "and A.EVENTO = '10.R.008' and a.EVTCE = '69' ");
    // only section 69 asks for the event

    const SecaoPartida &s89 = secao("89-");
    // Section 89 takes only lines with no EVTCE, null or empty. Its allocation select also needs
    // no commitment. Its IE rule is above 1, not above 2 as in section 69.
    EXPECT_TRUE(TerminaCom(sqlSelect(s89.selects.at(0), "05", QString()),
                           "where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) "
                           "= '05'  and ((a.BALCO like '62211%' and a.DEBIT > 0.00) or (a.BALCO like '5221904%' and "
                           "a.CREDI > 0.00)) and a.PKEMP is null and (a.EVTCE IS NULL or a.EVTCE = '') "));
    // The destination select checks 5221399 debits against 5221309 credits, with no PKEMP
    // condition.
    EXPECT_TRUE(TerminaCom(sqlSelect(s89.selects.at(1), "05", QString()),
                           "and ((a.BALCO like '5221399%' and a.DEBIT > 0.00) or (a.BALCO like '5221309%' and "
                           "a.CREDI > 0.00)) and (a.EVTCE IS NULL or a.EVTCE = '') "));
}

// How the selects of the sections end: their own conditions, in order.
TEST(PartidaSql, SelectsEndWithTheirOwnConditions)
{
    // One case per select: the section's caption prefix, the select's index in that section, and
    // the text the select must end with.
    struct Caso {
        const char *secao;
        int select;
        QString fim;
    };
    // The tails show that conditions keep their order from the section definition. Reversal
    // selects add their ANULA test last, after event and EVTCE rules.
    const Caso casos[] = {
        {"65-", 1,
         "and ((a.BALCO like '5221301%' and a.DEBIT > 0.00) or (a.BALCO like '5221399%' and "
         "a.CREDI > 0.00)) and a.EVTCE = '65' "},
        {"4-", 5,
         "and ((a.BALCO like '82111%' and a.CREDI > 0.00) or (a.BALCO like '82112%' and "
         "a.DEBIT > 0.00)) and a.EVTCE = '4' and upper(a.DISCRI) like '%ANULA%' "},
        {"53-", 1,
         "and (a.BALCO like '3%' and a.CREDI > 0.00) and a.NUMLIQ is not null and a.PKEMP is not "
         "null and e.BALCO_DEBITO like '3%' and coalesce(d.EXTRA, 'N') = 'N' and a.EVENTO <> "
         "'2.R.004' and upper(a.DISCRI) like '%ANULAÇÃO LIQUIDAÇÃO%' "},
        {"55-", 4,
         "and ((a.BALCO like '6221301%' and a.DEBIT > 0.00) or (a.BALCO like '6221303%' and "
         "a.CREDI > 0.00)) and a.NUMLIQ is not null and a.PKEMP is not null and e.BALCO_DEBITO like "
         "'115%' and coalesce(d.EXTRA, 'N') = 'N' and upper(a.DISCRI) like 'LIQ%' and a.EVENTO NOT "
         "IN ('2.R.004', '3.R.020.1') "},
        {"231-", 1,
         "and ((a.BALCO like '6221302%' and a.CREDI > 0.00) or (a.BALCO like '6221303%' and "
         "a.DEBIT > 0.00)) and a.NUMLIQ is not null and a.PKEMP is not null and e.BALCO_DEBITO like "
         "'2%' and coalesce(d.EXTRA, 'N') = 'N' and upper(a.DISCRI) like 'LIQ%' and a.EVENTO <> "
         "'2.R.004' and upper(a.DISCRI) like '%ANULA%' "},
        {"6-", 1,
         "and ((a.BALCO like '115%' and a.DEBIT > 0.00) or (a.BALCO like '331%' and a.CREDI > "
         "0.00)) and a.EVENTO = '3.R.020.1' "},
        {"192-", 4,
         "and ((a.BALCO like '8211302%' and a.DEBIT > 0.00) or (a.BALCO like '82114%' and a.CREDI > "
         "0.00)) and ((coalesce(substring(a.NDOC from 1 for 3), 'XXX') = 'REX') or "
         "(coalesce(substring(a.NDOC from 1 for 3), 'XXX') = 'DEX')) and a.EVENTO NOT IN "
         "('3.R.056','3.R.0561','3.R.060') and (a.EVTCE is null or a.EVTCE <> '189') "},
        {"186-", 0,
         "and ((a.BALCO like '21%' and a.DEBIT > 0.00) or (a.BALCO like '21881%' and a.CREDI > "
         "0.00)) and a.EVENTO = '3.R.055B' and not (a.BALCO like '21881%' and "
         "upper(coalesce(a.DISCRI, '')) like '%ANULA%') "},
        {"226-", 3,
         "inner join DESPES E on E.PKEMP = a.PKEMP inner join DESDIS d on d.FICHA = e.FICHA left join "
         "DESFOR f on f.CODIF = a.CODIF where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 "
         "and EXTRACT(MONTH FROM a.DATAE) = '05'  and ((a.BALCO like '6321%' and a.CREDI > 0.00) or "
         "(a.BALCO like '6322%' and a.DEBIT > 0.00)) and a.EVENTO = '3.R.052B' and upper(a.DISCRI) "
         "like '%ANULA%' "},
    };
    // The stream message names the section and index, so a failing case is easy to find in the
    // table.
    for (const Caso &c : casos)
        EXPECT_TRUE(TerminaCom(sqlSelect(secao(c.secao).selects.at(c.select), "05", QString()), c.fim))
            << c.secao << ' ' << c.select;
}

// Commitment, liquidation and payment.
TEST(PartidaSql, ExpenseCycleTexts)
{
    // a grouping reversal select of the payment, whole
    const QString pagamento = QStringLiteral("select '4' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ESTORNO' as TIPO_LANC, ")
        + QString::fromLatin1(kComunsAteNatureza).mid(QStringLiteral("a.SEQ_QUILMAR as NUMERO, ").size())
        + QLatin1String(kCredorNulo) + QLatin1String(kReceitaNula) + QLatin1String(kDotacaoNula)
        + QLatin1String(kDespesaDotacao) + QLatin1String(kDespesaEmpenho) + QLatin1String(kMovimentoNulo)
        + QLatin1String(kDestinacaoNula)
        + "case when sum(a.DEBIT) <> 0.00 then sum(a.DEBIT) else sum(a.CREDI) end as VALOR "
          "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO inner join DESDIS d on d.FICHA = a.FICHA_DES "
          "inner join DESPES E on E.PKEMP = a.PKEMP left join DESFOR f on f.CODIF = a.CODIF "
          "where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '05'  AND a.UG "
          "= '1'  "
          "and ((a.BALCO like '6221303%' and a.CREDI > 0.00) or (a.BALCO like '6221304%' and a.DEBIT > 0.00)) "
          "and a.PKEMP is not null and coalesce(d.EXTRA, 'N') = 'N' and a.EVENTO = '3.R.040' "
          "and upper(a.DISCRI) like '%ANULA%' "
        + QLatin1String(kGrupo42);
    // Section 22's sixth select is a grouped reversal, compared whole. It has 43 columns with
    // TIPO_LANC 'ESTORNO', both expense sets, sums in VALOR, and kGrupo42 with no order.
    EXPECT_EQ(sqlSelect(secao("22-").selects.at(5), "05", kFiltro1).toStdString(), pagamento.toStdString());
    // the bank lines of the payment read the account kind from ct
    const QString banco = sqlSelect(secao("22-").selects.at(2), "05", QString());
    // Bank lines of the payment read MOV_CONTA_TIPO from DESCON under the alias ct, since d
    // already names DESDIS in these joins.
    EXPECT_TRUE(banco.contains(", ct.CLASSPI as MOV_CONTA_TIPO, "));
    EXPECT_TRUE(banco.contains("from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO inner join DESCON ct on "
                               "ct.CONTA = a.CONTA inner join DESDIS d on d.FICHA = a.FICHA_DES inner join DESPES E on "
                               "E.PKEMP = a.PKEMP left join DESFOR f on f.CODIF = a.CODIF where "));
    // Unlike the reversal above, this bank select has no PKEMP condition and no ANULA test, but it
    // is still grouped over 42 columns.
    EXPECT_TRUE(TerminaCom(banco,
                           "and (a.BALCO like '11111%' and a.CREDI > 0.00) and coalesce(d.EXTRA, 'N') = 'N' "
                           "and a.EVENTO = '3.R.040' "
                               + QLatin1String(kGrupo42)));

    // Section 319's fifth select joins three account-and-side pairs with OR. It excludes ANULA in
    // upper case, which makes it the ordinary counterpart of a reversal select.
    const SecaoPartida &s319 = secao("319-");
    // The "OR" in upper case within the pair list is literal text, unlike the lower-case "or" in
    // other sections.
    EXPECT_TRUE(TerminaCom(sqlSelect(s319.selects.at(4), "05", QString()),
                           "and ((a.BALCO like '6221301%' and a.CREDI > 0.00) OR (a.BALCO like '6221301%' and "
                           "a.DEBIT > 0.00) OR (a.BALCO like '6221302%' and a.CREDI > 0.00)) and a.EVTCE = '319' "
                           "and upper(a.DISCRI) NOT like '%ANULA%' "));
    // the destination selects of both commitment sections also carry the creditor
    for (const SelectPartida *sel : {&s319.selects.at(7), &secao("4-").selects.at(5)}) {
        // The destination selects of sections 319 and 4 fill the creditor columns and
        // DESTINACAO_FONTE together, so their row carries both.
        const QString t = sqlSelect(*sel, "05", QString());
        EXPECT_TRUE(t.contains("NATUREZA, f.AUDESP_NUMERO as CREDOR_DOCUMENTO, case when f.CODTIP = '02' then '1' else "
                               "'2' end as CREDOR_TIPO, null as RECEITA_COD, "));
        EXPECT_TRUE(t.contains("'1'||substring(a.VINGRUPO from 2 for 2) as DESTINACAO_FONTE, "));
    }

    // Section 28's interest select writes TIPO '0', and ISF is the constant 'P' instead of the
    // coalesce over the line and the chart. Two lines that differ only in their own ISF therefore
    // group into one row.
    const QString juros = sqlSelect(secao("28-").selects.at(0), "05", QString());
    EXPECT_TRUE(juros.startsWith("select '0' as TIPO, a.SEQ_QUILMAR as NUMERO, 'P' as ISF, substring(a.BALCO "));
    // The interest debit select is grouped over 41 columns; section 28 has no TIPO_LANC.
    EXPECT_TRUE(TerminaCom(
        juros, "and (a.BALCO like '3424%' and a.DEBIT > 0.00) and a.EVENTO = '3.R.073' " + QLatin1String(kGrupo41)));
    // The section ends with the credit select on 21142, which has no group by before the final
    // order.
    EXPECT_TRUE(TerminaCom(sqlSecao(secao("28-"), "05", QString()),
                           "and (a.BALCO like '21142%' and a.CREDI > 0.00) and a.EVENTO = '3.R.073' order by 2,1"));
}

TEST(PartidaSql, RemaindersToPayTexts)
{
    // Section 443 is one select of TIPO '7'. It takes DESPESA_EMP_ANO and DESPESA_EMP_NRO from the
    // line's own ANO_DOC and NDOC, so it needs no DESPES join. The supplier columns stay null.
    const QString reclassificacao = QStringLiteral("select '7' as TIPO, ") + QLatin1String(kComunsAteNatureza)
        + QLatin1String(kCredorNulo) + QLatin1String(kReceitaNula) + QLatin1String(kDotacaoNula)
        + QLatin1String(kDespesaDotacao)
        + "a.ANO_DOC as DESPESA_EMP_ANO, a.NDOC as DESPESA_EMP_NRO, null as DESPESA_EMP_TIPO, "
          "null as DESPESA_FORNEC_DOCUMENTO, null as DESPESA_FORNEC_TIPO, '000000000000' as "
          "DESPESA_EMP_NRO_REFERENCIA, "
          "substring(a.VINCODIGO from 2 for 2) as DESPESA_CODAPLICACAO, "
        + QLatin1String(kMovimentoNulo) + QLatin1String(kDestinacaoNula) + QLatin1String(kValor)
        + "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO "
          "where a.SEQ_QUILMAR is not null and a.IE = 2 and EXTRACT(MONTH FROM a.DATAE) = '05'  "
          "and ((a.BALCO like '53%' and a.CREDI > 0.00) or (a.BALCO like '53%' and a.DEBIT > 0.00)) "
          "and a.EVENTO = '4.R.40' order by 2,1";
    // The whole section: the select followed by the order.
    EXPECT_EQ(sqlSecao(secao("443-"), "05", QString()).toStdString(), reclassificacao.toStdString());

    // Section 88 reaches the allocation record through the commitment (d.FICHA = e.FICHA), not
    // through the line. Remainder lines from earlier years carry no FICHA_DES of their own.
    EXPECT_EQ(desdeFrom(sqlSelect(secao("88-").selects.at(1), "05", QString())),
              "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO inner join DESPES E on E.PKEMP = a.PKEMP "
              "inner join DESDIS d on d.FICHA = e.FICHA left join DESFOR f on f.CODIF = a.CODIF "
              "where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '05'  "
              "and (a.BALCO like '115%' and a.CREDI > 0.00) and e.BALCO_DEBITO like '115%' and a.PKEMP is not null "
              "and coalesce(d.EXTRA, 'N') = 'S' and coalesce(d.RPROC, 'N') = 'N' and d.BALCO like '3211%' "
              "and a.EVENTO NOT IN ('3.R.020.1') and upper(a.DISCRI) like '%ANULA%' ");
    // Section 86's second select has no exclusion of the requisition event, which section 88
    // carries.
    EXPECT_FALSE(sqlSelect(secao("86-").selects.at(1), "05", QString()).contains("3.R.020.1"));

    // The bank payment select of section 83 carries the allocation half and the commitment half of
    // the expense set side by side.
    const QString pagamento = sqlSelect(secao("83-").selects.at(4), "05", QString());
    EXPECT_TRUE(pagamento.contains(QLatin1String(kDespesaDotacao) + QLatin1String(kDespesaEmpenho)));
    // Remainder payments need EXTRA 'S' and RPROC 'S' on the allocation record. The description
    // must begin with PAG, in upper case, and must not contain DESCONTO.
    EXPECT_TRUE(TerminaCom(pagamento,
                           "and ((a.BALCO like '6321%' and a.DEBIT > 0.00) or (a.BALCO like '6322%' and "
                           "a.CREDI > 0.00)) and a.PKEMP is not null and coalesce(d.EXTRA, 'N') = 'S' and "
                           "coalesce(d.RPROC, 'N') = 'S' and d.BALCO like '3211%' and upper(a.DISCRI) like "
                           "'PAG%' and upper(a.DISCRI) not like '%DESCONTO%' "));
    // Section 85 differs from 83 in requiring RPROC to be 'N', null included through the coalesce,
    // and this select adds the ANULA test.
    EXPECT_EQ(
        desdeFrom(sqlSelect(secao("85-").selects.at(3), "05", QString())),
        "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO inner join DESCON ct on ct.CONTA = a.CONTA "
        "inner join DESPES E on E.PKEMP = a.PKEMP inner join DESDIS d on d.FICHA = e.FICHA "
        "left join DESFOR f on f.CODIF = a.CODIF "
        "where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '05'  "
        "and (a.BALCO like '11111%' and a.DEBIT > 0.00) and coalesce(d.EXTRA, 'N') = 'S' "
        "and coalesce(d.RPROC, 'N') = 'N' and d.BALCO like '3211%' and upper(a.DISCRI) like 'PAG%' "
        "and upper(a.DISCRI) not like '%DESCONTO%' and upper(a.DISCRI) like '%ANULA%' ");
}

TEST(PartidaSql, TransferTexts)
{
    // no final order in sections 91 and 400
    EXPECT_EQ(desdeFrom(sqlSecao(secao("400-"), "05", kFiltro1)),
              "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO inner join DESCON d on d.CONTA = a.CONTA "
              "where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '05'  "
              "AND a.UG = '1'  and a.BALCO like '1111%' and ((a.EVENTO = '3.R.058') or (a.EVENTO = '3.R.040B') or "
              "(a.EVENTO = '3.R.052B') or (a.EVENTO = '3.R.055B')) ");
    // Section 91 reads only the event; its left join on DESFOR keeps lines whose creditor is not
    // registered.
    EXPECT_EQ(desdeFrom(sqlSecao(secao("91-"), "05", QString())),
              "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO left join DESFOR f on f.CODIF = a.CODIF "
              "where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '05'  "
              "and a.EVENTO = '3.R.077' ");

    // Section 369 is two grouped selects joined by union: one sums debits and one sums credits on
    // 8211. Each has its own group by, and the order comes after the second.
    const QString reclassificacao = sqlSecao(secao("369-"), "05", QString());
    // Checking across the union boundary shows that the first select's group by comes right before
    // "union select".
    EXPECT_TRUE(reclassificacao.contains(
        "'1'||substring(a.VINGRUPO from 2 for 2) as DESTINACAO_FONTE, sum(a.DEBIT) as VALOR from CONDIA_TCE a "
        "inner join CONPLA_TCE c on c.BALCO = a.BALCO where a.SEQ_QUILMAR is not null and a.IE = 2 and "
        "EXTRACT(MONTH FROM a.DATAE) = '05'  and (a.BALCO like '8211%' and a.DEBIT > 0.00) and a.EVTCE = '369' "
        + QLatin1String(kGrupo41) + "union select '6' as TIPO, "));
    // The second select sums credits and is followed by the section's order.
    EXPECT_TRUE(TerminaCom(reclassificacao,
                           "DESTINACAO_FONTE, sum(a.CREDI) as VALOR from CONDIA_TCE a inner join CONPLA_TCE "
                           "c on c.BALCO = a.BALCO where a.SEQ_QUILMAR is not null and a.IE = 2 and "
                           "EXTRACT(MONTH FROM a.DATAE) = '05'  and (a.BALCO like '8211%' and a.CREDI > "
                           "0.00) and a.EVTCE = '369' "
                               + QLatin1String(kGrupo41) + "order by 2,1"));

    // section 58 is section 42 with every side swapped, 451 for 351 and its own event
    const SecaoPartida &s42 = secao("42-");
    // Section 58 mirrors section 42 with debit and credit swapped in each pair, 451 in place of
    // 351, and its own event.
    const SecaoPartida &s58 = secao("58-");
    EXPECT_TRUE(TerminaCom(sqlSelect(s42.selects.at(4), "05", QString()),
                           "and ((a.BALCO like '7211%' and a.CREDI > 0.00) or (a.BALCO like '82111%' and a.DEBIT > "
                           "0.00)) and a.EVENTO = '3.R.056' "));
    EXPECT_TRUE(TerminaCom(sqlSelect(s58.selects.at(4), "05", QString()),
                           "and ((a.BALCO like '7211%' and a.DEBIT > 0.00) or (a.BALCO like '82111%' and a.CREDI > "
                           "0.00)) and a.EVENTO = '3.R.0561' "));
    // Section 42's first select holds just two conditions: the account with its side, and the
    // event.
    EXPECT_EQ(s42.selects.at(0).condicoes,
              QStringList({"(a.BALCO like '351%' and a.DEBIT > 0.00)", "a.EVENTO = '3.R.056'"}));
    EXPECT_EQ(s58.selects.at(0).condicoes,
              QStringList({"(a.BALCO like '451%' and a.CREDI > 0.00)", "a.EVENTO = '3.R.0561'"}));
    // The bank select of section 42 debits 11111.
    EXPECT_EQ(s42.selects.at(3).condicoes.first(), "(a.BALCO like '11111%' and a.DEBIT > 0.00)");
}

TEST(PartidaSql, PatrimonialAndClosingTexts)
{
    // Section 303 is one grouped select with TIPO '0' and the constant 'P' for ISF. mid() drops
    // both NUMERO and the coalesced ISF from the shared columns, so that 'P' can take ISF's place.
    const QString transferenciaImobilizado = QStringLiteral("select '0' as TIPO, a.SEQ_QUILMAR as NUMERO, 'P' as ISF, ")
        + QString::fromLatin1(kComunsAteNatureza)
              .mid(
                  QStringLiteral("a.SEQ_QUILMAR as NUMERO, coalesce(a.ISF, c.IDENTIFICADOR_SUP_FINAN) as ISF, ").size())
        + QLatin1String(kCredorNulo) + QLatin1String(kReceitaNula) + QLatin1String(kDotacaoNula)
        + QLatin1String(kDespesaNula) + QLatin1String(kMovimentoNulo) + QLatin1String(kDestinacaoNula)
        + "case when sum(a.DEBIT) <> 0.00 then sum(a.DEBIT) else sum(a.CREDI) end as VALOR "
          "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO "
          "where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '05'  AND a.UG "
          "= '1'  "
          "and (a.EVENTO like '5.R.006%' OR a.EVENTO like '3.R.0801') "
        + QLatin1String(kGrupo41) + "order by 2,1";
    // The event rule takes any event beginning with 5.R.006, and only the exact 3.R.0801, since
    // that pattern has no wildcard.
    EXPECT_EQ(sqlSecao(secao("303-"), "05", kFiltro1).toStdString(), transferenciaImobilizado.toStdString());

    // Section 348 has no IE condition at all. The database test shows a line with IE 0 reaching
    // it.
    const QString perdas = sqlSecao(secao("348-"), "05", QString());
    // The loss select fills DESTINACAO_FONTE, so lines of different resource groups stay on
    // separate rows after grouping.
    EXPECT_TRUE(perdas.contains("null as MOV_CONTA_FONTE, '1'||substring(a.VINGRUPO from 2 for 2) as DESTINACAO_FONTE, "
                                "case when sum(a.DEBIT) <> 0.00 then sum(a.DEBIT) else sum(a.CREDI) end as VALOR "));
    EXPECT_TRUE(TerminaCom(perdas,
                           "where a.SEQ_QUILMAR is not null and EXTRACT(MONTH FROM a.DATAE) = '05'  and a.EVENTO = "
                           "'3.R.079.4' "
                               + QLatin1String(kGrupo41) + "order by 2,1"));
    // Section 267 is neither grouped nor IE-free. Its text ends with the event and the order, with
    // no group by.
    EXPECT_TRUE(TerminaCom(sqlSecao(secao("267-"), "05", QString()),
                           "and a.IE > 1 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '05'  and a.EVENTO = "
                           "'8.13-25' order by 2,1"));

    // The closing, whole: every detail column filled by the account's
    // ESPECIFIC code; December whatever the month asked for.
    const auto quando = [](const char *especificacao, const char *expressao, const char *coluna) {
        // Builds one closing column: the expression when the account's ESPECIFIC equals the given
        // code, and null otherwise.
        return QStringLiteral("case when c.ESPECIFIC = '%1' then %2 else null end as %3, ")
            .arg(QString::fromUtf8(especificacao), QString::fromUtf8(expressao), QString::fromUtf8(coluna));
    };
    const auto despesa = [&](const char *expressao, const char *coluna) {
        // The expense columns are filled for two ESPECIFIC codes, budget expense and remainders to
        // pay, so one helper covers both.
        return QStringLiteral(
                   "case when c.ESPECIFIC = '(04) Despesa Orçamentária' or c.ESPECIFIC = '(07) Restos a Pagar' "
                   "then %1 else null end as %2, ")
            .arg(QString::fromUtf8(expressao), QString::fromUtf8(coluna));
    };
    // TIPO is the third character of ESPECIFIC, so "(05) Movimentação Financeira" gives '5' and
    // 'XX9 OUTRA' gives '9'. A null or empty code gives '0'. The third column is EVENTO, from
    // EVTCE, where other sections put TIPO_LANC.
    QString encerramento =
        QStringLiteral(
            "select case when c.ESPECIFIC is not null and c.ESPECIFIC <> '' then substring(c.ESPECIFIC from 3 "
            "for 1) else '0' end as TIPO, a.SEQ_QUILMAR as NUMERO, a.EVTCE as EVENTO, ")
        + QString::fromLatin1(kComunsAteNatureza).mid(QStringLiteral("a.SEQ_QUILMAR as NUMERO, ").size());
    // Creditor columns appear only for ESPECIFIC "(01) Credor".
    encerramento += quando("(01) Credor", "f.AUDESP_NUMERO", "CREDOR_DOCUMENTO");
    encerramento += quando("(01) Credor", "case when f.CODTIP = '02' then '1' else '2' end", "CREDOR_TIPO");
    // RECEITA_COD uses the RECTAB origin, cut to 10 digits, when one exists, and otherwise the
    // line's CODRE followed by '00'.
    encerramento +=
        quando("(02) Receita Orçamentária",
               "COALESCE(SUBSTRING(REPLACE(rt.CODRE_ORIGEM, '.', '') FROM 1 FOR 10), a.CODRE||'00')", "RECEITA_COD");
    encerramento += quando("(02) Receita Orçamentária", "'1'||substring(a.VINGRUPO from 2 for 2)", "RECEITA_FONTE");
    encerramento += quando("(03) Dotação", "a.CDFUNCAO", "DOTAC_FUNCAO");
    encerramento += quando("(03) Dotação", "a.CDSUBFUNCAO", "DOTAC_SUBFUNCAO");
    encerramento += quando("(03) Dotação", "a.CDPROGRAMA", "DOTAC_PROGRAMA");
    encerramento += quando("(03) Dotação", "a.CDPROJATIV", "DOTAC_ACAO");
    encerramento += quando("(03) Dotação", "SUBSTRING(REPLACE(a.CDCATEC, '.', '') FROM 1 FOR 6)", "DOTAC_CATEC");
    encerramento += quando("(03) Dotação", "'1'||substring(a.VINGRUPO from 2 for 2)", "DOTAC_FONTE");
    encerramento += quando("(03) Dotação", "'0000'||coalesce(substring(a.CODLO from 3 for 2), '00')", "DOTAC_ORGAO");
    encerramento += quando("(03) Dotação", "'0000'||coalesce(substring(a.CODLO from 5 for 2), '00')", "DOTAC_UNIDADE");
    encerramento += quando("(03) Dotação", "substring(a.VINCODIGO from 2 for 2)", "DOTAC_CODAPLICACAO");
    // The expense columns reuse the expressions of kDespesaDotacao and kDespesaEmpenho, each
    // wrapped in the two-code case.
    encerramento += despesa("a.CDFUNCAO", "DESPESA_FUNCAO");
    encerramento += despesa("a.CDSUBFUNCAO", "DESPESA_SUBFUNCAO");
    encerramento += despesa("a.CDPROGRAMA", "DESPESA_PROGRAMA");
    encerramento += despesa("a.CDPROJATIV", "DESPESA_ACAO");
    encerramento += despesa("SUBSTRING(REPLACE(a.CDCATEC, '.', '') FROM 1 FOR 6)", "DESPESA_CATEGORIA");
    encerramento += despesa("'1'||substring(a.VINGRUPO from 2 for 2)", "DESPESA_FONTE");
    encerramento += despesa("'0000'||coalesce(substring(a.CODLO from 3 for 2), '00')", "DESPESA_ORGAO");
    encerramento += despesa("'0000'||coalesce(substring(a.CODLO from 5 for 2), '00')", "DESPESA_UNIDADE");
    encerramento += despesa("EXTRACT(YEAR FROM e.DATAE)", "DESPESA_EMP_ANO");
    encerramento += despesa("e.NEMPG", "DESPESA_EMP_NRO");
    encerramento += despesa("case when coalesce(e.REFORCO, 'N') = 'S' THEN '5' "
                            "when coalesce(e.REFORCO, 'N') = 'N'and e.TPEM = 'OR' THEN '1' "
                            "when coalesce(e.REFORCO, 'N') = 'N'and e.TPEM = 'ES' THEN '2' "
                            "when coalesce(e.REFORCO, 'N') = 'N'and e.TPEM = 'GL' THEN '3' "
                            "when coalesce(e.REFORCO, 'N') = 'N'and e.TPEM = 'AN' THEN '4' end",
                            "DESPESA_EMP_TIPO");
    encerramento += despesa("f.AUDESP_NUMERO", "DESPESA_FORNEC_DOCUMENTO");
    encerramento += despesa("case when f.CODTIP = '02' then '1' else '2' end", "DESPESA_FORNEC_TIPO");
    encerramento += despesa("'000000000000'", "DESPESA_EMP_NRO_REFERENCIA");
    encerramento += despesa("coalesce(substring(a.VINCODIGO from 2 for 2), '00')", "DESPESA_CODAPLICACAO");
    // Movement columns read MOV_CONTA_TIPO from DESCON under the alias de, since d already names
    // DESDIS here.
    encerramento += quando("(05) Movimentação Financeira", "a.BANCO", "MOV_BANCO");
    encerramento += quando("(05) Movimentação Financeira", "a.AGENCIA", "MOV_AGENCIA");
    encerramento += quando("(05) Movimentação Financeira", "a.CONTA_XML || '-' || a.DVCONTA_XML", "MOV_CONTA");
    encerramento += quando("(05) Movimentação Financeira", "de.CLASSPI", "MOV_CONTA_TIPO");
    encerramento += quando("(05) Movimentação Financeira", "a.NDOC", "MOV_DOCUMENTO");
    encerramento += quando("(05) Movimentação Financeira", "'3'", "MOV_DOCUMENTO_TIPO");
    encerramento +=
        quando("(05) Movimentação Financeira", "'1'||substring(a.VINGRUPO from 2 for 2)", "MOV_CONTA_FONTE");
    // The destination column has its own ESPECIFIC code and so is filled independently of the
    // movement columns.
    encerramento +=
        quando("(06) Fonte de Destinação de Recurso", "'1'||substring(a.VINGRUPO from 2 for 2)", "DESTINACAO_FONTE");
    // VALOR is the absolute value of the summed credit minus debit. Credit rows of 100 and 50 give
    // 150, and a debit row of 150 gives -150, turned into 150. All joins are left joins, so a line
    // lacking any record still appears. The conditions are IE of 30 or more and a non-empty EVTCE.
    encerramento +=
        QStringLiteral("case when sum(a.CREDI - a.DEBIT) < 0.00 then sum(a.CREDI - a.DEBIT)*(-1) else sum(a.CREDI - "
                       "a.DEBIT) end as VALOR "
                       "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO left join RECDIS b on b.FICHA = "
                       "a.FICHA_REC left join RECDIS r on r.FICHA = a.FICHA_REC left join RECTAB rt on rt.CODRE = "
                       "r.CODRE left join DESDIS d on d.FICHA = a.FICHA_DES left join DESPES E on E.PKEMP = a.PKEMP "
                       "left join DESFOR f on f.CODIF = a.CODIF left join DESCON de on de.CONTA = a.CONTA "
                       "where a.SEQ_QUILMAR is not null and ((a.EVTCE is not null) and (a.EVTCE <> '')) and a.IE >= 30 "
                       "and EXTRACT(MONTH FROM a.DATAE) = '12'  AND (a.UG=1 OR a.UG=2)  ")
        + QLatin1String(kGrupo42) + "order by 2,1";
    // The month passed is "05", yet the expected text reads '12'. The closing always takes
    // December, and the group filter becomes "AND (a.UG=1 OR a.UG=2)".
    EXPECT_EQ(
        sqlSecao(secao("ENCERRAMENTO"), "05", " AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2) ").toStdString(),
        encerramento.toStdString());
}

TEST(PartidaSql, RetentionAndConsignmentTexts)
{
    // Section 192's reversal bank select reads MOV_CONTA_TIPO from DESCON under the alias n. It
    // excludes five events, and the test expects this same select to carry "upper(a.DISCRI) like
    // '%ANULA%'".
    EXPECT_EQ(desdeFrom(sqlSelect(secao("192-").selects.at(3), "05", QString())),
              "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO inner join DESCON n on n.CONTA = a.CONTA "
              "left join DESFOR f on f.CODIF = a.CODIF "
              "where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '05'  "
              "and (a.BALCO like '1111%' and a.DEBIT > 0.00) "
              "and ((coalesce(substring(a.NDOC from 1 for 3), 'XXX') = 'REX') or "
              "(coalesce(substring(a.NDOC from 1 for 3), 'XXX') = 'DEX')) "
              "and a.EVENTO NOT IN ('3.R.040','3.R.040B','3.R.056','3.R.0561','3.R.060') "
              "and upper(a.DISCRI) like '%ANULA%' and (a.EVTCE is null or a.EVTCE <> '189') ");
    // The account-kind column must use the same alias n as the join.
    EXPECT_TRUE(sqlSelect(secao("192-").selects.at(3), "05", QString()).contains(", n.CLASSPI as MOV_CONTA_TIPO, "));

    // Section 51's second select is grouped, requires IE above 2, and writes the creditor columns
    // from a left-joined DESFOR.
    const QString retidos = sqlSelect(secao("51-").selects.at(1), "05", QString());
    EXPECT_TRUE(retidos.contains("as CREDOR_TIPO, null as RECEITA_COD, "));
    // Starting at "sum(a.CREDI) as VALOR" pins VALOR as a sum of credits placed right before the
    // join clause. desdeFrom then cuts from there on.
    EXPECT_EQ(desdeFrom(retidos.mid(retidos.indexOf("sum(a.CREDI) as VALOR from CONDIA_TCE a "))),
              "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO left join DESFOR f on f.CODIF = a.CODIF "
              "where a.SEQ_QUILMAR is not null and a.IE > 2 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '05'  "
              "and (a.BALCO like '2188101%' and a.CREDI > 0.00) and (a.EVENTO = '3.R.040B') "
                  + std::string(kGrupo41));
    // The third select of section 51 allows IE above 1 and reaches the commitment through DESPES
    // E.
    EXPECT_TRUE(
        sqlSelect(secao("51-").selects.at(2), "05", QString())
            .contains("sum(a.DEBIT) as VALOR from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO inner "
                      "join DESDIS d on d.FICHA = a.FICHA_DES inner join DESPES E on E.PKEMP = a.PKEMP left join "
                      "DESFOR f on f.CODIF = a.CODIF where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 "));

    const SecaoPartida &s182 = secao("182-");
    const SecaoPartida &s189 = secao("189-");
    // Section 182's third select pairs 7211 debits with 8211303 credits, under the event 3.R.060.
    EXPECT_TRUE(TerminaCom(sqlSelect(s182.selects.at(2), "05", QString()),
                           "and ((a.BALCO like '7211%' and a.DEBIT > 0.00) or (a.BALCO like '8211303%' and a.CREDI > "
                           "0.00)) and a.EVENTO = '3.R.060' "));
    // Section 189 is picked by EVTCE 189 rather than by an event.
    EXPECT_TRUE(TerminaCom(sqlSelect(s189.selects.at(1), "05", QString()),
                           "and (a.BALCO like '1111%' and a.CREDI > 0.00) and a.EVTCE = '189' "));
    // Section 189 carries TIPO_LANC, so its rows are told apart as ordinary or reversal.
    EXPECT_TRUE(
        sqlSelect(s189.selects.at(0), "05", QString()).contains("a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, "));
}

// ---------------------------------------------------------------------------
// Against the fixture database.

#include "platform/FbDataset.h"
#include "support/FixtureDb.h"
#include "support/JournalLine.h"

#include <QDate>

namespace {

// Reference rows loaded before each database test: chart accounts, with IDENTIFICADOR_SUP_FINAN
// set on only some of them; revenue tables whose records 1 to 5 carry the marks C, V, null, X and
// null; a movement account, 10; a supplier, 7; allocation records 20 to 22 and 30 and 31,
// differing in EXTRA and RPROC; and commitments 200 to 205 and 300 to 302, whose BALCO_DEBITO
// picks the liquidation or remainder section.
const char kReferencias[] = R"(
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('621100000', 'RECEITA A REALIZAR', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('621200000', 'RECEITA REALIZADA', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('621300000', 'DEDUCOES', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('521100000', 'PREVISAO INICIAL', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('521210000', 'PREVISAO ADICIONAL', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('411200000', 'IMPOSTOS', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('112100000', 'CREDITOS A RECEBER', 'P');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('111110100', 'BANCOS', 'F');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('112200000', 'OUTROS CREDITOS', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('721100000', 'CONTROLE DA DISPONIBILIDADE', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('821110000', 'DISPONIBILIDADE POR DESTINACAO', NULL);
INSERT INTO RECTAB (CODRE, CODRE_ORIGEM) VALUES ('1.1.1.2.50.01', '1.1.1.2.50.01.00');
INSERT INTO RECTAB (CODRE, CODRE_ORIGEM) VALUES ('1.7.1.8.01', '1.7.1.8.01.1.1');
INSERT INTO RECTAB (CODRE, CODRE_ORIGEM) VALUES ('1.1.1.2.04.10', NULL);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, CONTR_VARIACAO) VALUES (1, 1, '1.1.1.2.50.01', 'C');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, CONTR_VARIACAO) VALUES (2, 1, '1.1.1.2.50.01', 'V');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, CONTR_VARIACAO) VALUES (3, 1, '1.7.1.8.01', NULL);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, CONTR_VARIACAO) VALUES (4, 1, '1.1.1.2.50.01', 'X');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, CONTR_VARIACAO) VALUES (5, 1, '1.1.1.2.04.10', NULL);
INSERT INTO DESCON (CONTA, EMPRESA, NOME, CLASSPI) VALUES (10, 1, 'CONTA MOVIMENTO', '1');
INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO, CODTIP) VALUES (7, 'FORNECEDOR', '12345678000199', '02');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('622110000', 'CREDITO DISPONIVEL', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('522110100', 'DOTACAO INICIAL', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('522120100', 'CREDITO SUPLEMENTAR', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('522120200', 'CREDITO ESPECIAL', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('522130100', 'POR SUPERAVIT FINANCEIRO', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('522130300', 'POR ANULACAO DE DOTACAO', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('522130900', 'ANULACAO DE FONTE', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('522139900', 'FONTES A CLASSIFICAR', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('522190400', 'DOTACAO ANULADA', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('622130100', 'EMPENHADO A LIQUIDAR', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('622130200', 'EMPENHADO EM LIQUIDACAO', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('622130300', 'LIQUIDADO A PAGAR', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('622130400', 'LIQUIDADO PAGO', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('821120100', 'DDR POR EMPENHO', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('821130100', 'DDR POR LIQUIDACAO', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('821130200', 'DDR POR CONSIGNACAO', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('821130300', 'DDR POR DEPOSITO', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('821140000', 'DDR UTILIZADA', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('332310100', 'SERVICOS DE TERCEIROS', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('331110100', 'CONSUMO DE MATERIAL', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('342400000', 'JUROS E ENCARGOS', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('351120100', 'TRANSFERENCIAS CONCEDIDAS', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('451120100', 'TRANSFERENCIAS RECEBIDAS', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('115610100', 'ALMOXARIFADO', 'P');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('123110100', 'BENS MOVEIS', 'P');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('111130100', 'BANCOS VINCULADOS', 'F');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('213110100', 'FORNECEDORES', 'F');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('211420000', 'JUROS A PAGAR', 'F');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('218810100', 'CONSIGNACOES', 'F');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('218810300', 'DEPOSITOS JUDICIAIS', 'F');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('222110000', 'FORNECEDORES A LONGO PRAZO', 'P');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('531100000', 'RP NAO PROCESSADOS INSCRITOS', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('631100000', 'RPNP A LIQUIDAR', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('631300000', 'RPNP LIQUIDADOS A PAGAR', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('631400000', 'RPNP PAGOS', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('632100000', 'RPP A PAGAR', NULL);
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN) VALUES ('632200000', 'RPP PAGOS', NULL);
INSERT INTO DESDIS (FICHA, EMPRESA, CDCATEC, EXTRA, RPROC, BALCO) VALUES (20, 1, '3.3.90.39', 'N', NULL, '333903900');
INSERT INTO DESDIS (FICHA, EMPRESA, CDCATEC, EXTRA, RPROC, BALCO) VALUES (21, 1, '3.3.90.39', NULL, NULL, '333903900');
INSERT INTO DESDIS (FICHA, EMPRESA, CDCATEC, EXTRA, RPROC, BALCO) VALUES (22, 1, '3.3.90.39', 'X', NULL, '333903900');
INSERT INTO DESDIS (FICHA, EMPRESA, CDCATEC, EXTRA, RPROC, BALCO) VALUES (30, 1, '3.3.90.39', 'S', 'S', '321100000');
INSERT INTO DESDIS (FICHA, EMPRESA, CDCATEC, EXTRA, RPROC, BALCO) VALUES (31, 1, '3.3.90.39', 'S', NULL, '321100000');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, TPEM, REFORCO, CODIF, BALCO_DEBITO) VALUES (200, 20, 87, '2024-03-04', 'OR', 'N', 7, '332310100');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, TPEM, REFORCO, CODIF, BALCO_DEBITO) VALUES (201, 20, 88, '2024-03-04', 'GL', 'N', 7, '123110100');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, TPEM, REFORCO, CODIF, BALCO_DEBITO) VALUES (202, 20, 89, '2024-03-04', 'ES', 'N', 7, '115610100');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, TPEM, REFORCO, CODIF, BALCO_DEBITO) VALUES (203, 20, 90, '2024-03-04', 'OR', 'S', 7, '213110100');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, TPEM, REFORCO, CODIF, BALCO_DEBITO) VALUES (204, 22, 91, '2024-03-04', 'OR', 'N', 7, '332310100');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, TPEM, REFORCO, CODIF, BALCO_DEBITO) VALUES (205, 21, 92, '2024-03-04', 'OR', 'N', 7, '332310100');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, TPEM, REFORCO, CODIF, BALCO_DEBITO) VALUES (300, 30, 15, '2023-05-02', 'OR', 'N', 7, '332310100');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, TPEM, REFORCO, CODIF, BALCO_DEBITO) VALUES (301, 31, 16, '2023-05-02', 'OR', 'N', 7, '332310100');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, TPEM, REFORCO, CODIF, BALCO_DEBITO) VALUES (302, 31, 17, '2023-05-02', 'OR', 'N', 7, '115610100');
)";

// A short name for insertJournalLine, so the route tables below stay compact.
void linha(plat::FbConnection &c, const QVariantMap &campos) { insertJournalLine(c, campos); }

// A line of entity 1, dated in May, entry kind 3, with a plain history
// and the fields given.
QVariantMap maio(int seq, const QVariantMap &campos)
{
    // The defaults make a plain ordinary line of entity 1 in May with IE 3. Each route then
    // overrides only what it tests.
    QVariantMap m{{"SEQ_QUILMAR", seq}, {"UG", 1}, {"IE", 3}, {"DATAE", QDate(2024, 5, 10)}, {"DISCRI", "LANCAMENTO"}};
    for (auto it = campos.begin(); it != campos.end(); ++it)
        m[it.key()] = it.value();
    return m;
}

// Collection line tied to revenue record `ficha`.
QVariantMap arrec(int ficha, const char *codre = "11125001")
{
    // RECEIT is set because the collection selects require it to be non-null. The default CODRE
    // begins with 111, so the revenue-code rule of sections 15 and 16 applies, and record `ficha`
    // picks the mark.
    return {{"FICHA_REC", ficha}, {"RECEIT", 1}, {"CODRE", codre}, {"VINGRUPO", "001"}};
}

// Merges b into a copy of a; on a shared key the value from b wins. That is how a route overrides
// a default.
QVariantMap mais(QVariantMap a, const QVariantMap &b)
{
    for (auto it = b.begin(); it != b.end(); ++it)
        a[it.key()] = it.value();
    return a;
}

// A debit of v, default 100, on the given chart account.
QVariantMap deb(const char *conta, double v = 100) { return {{"BALCO", conta}, {"DEBIT", v}}; }
// The credit counterpart of deb.
QVariantMap cre(const char *conta, double v = 100) { return {{"BALCO", conta}, {"CREDI", v}}; }

// A named journal line with the partidas it must produce in May for entity 1; an empty list means
// it must produce none.
struct Rota {
    const char *nome;
    QVariantMap linha;    // SEQ_QUILMAR identifies the line
    QStringList partidas; // "section type kind", kind "-" where the section has no TIPO_LANC
};

// The entity filter the database checks run with; as rewritten it keeps only UG 1.
const QString kEntidade1 = QStringLiteral(" AND TABEMPRESA.EMPRESA = '1' ");

// Same parsing as the section-order test: the text before the first dash, trimmed.
QString codigoDaSecao(const SecaoPartida &s) { return s.legenda.section(QLatin1Char('-'), 0, 0).trimmed(); }

// Runs every section and gives, per journal-entry number, the partidas it produced.
QMap<int, QStringList> partidasPorNumero(plat::FbConnection &c, const QString &mes, const QString &filtro)
{
    // One dataset is reused for every section; it is closed before each new command text.
    plat::FbDataset ds(c, QStringLiteral("cdsA"));
    QMap<int, QStringList> r;
    for (const SecaoPartida &s : secoesPartida()) {
        // December-only sections are skipped in any other month, matching the pass's behaviour.
        if (s.soDezembro && mes != QLatin1String("12"))
            continue;
        // The dataset must be closed before its command text can be replaced.
        ds.close();
        ds.setCommandText(sqlSecao(s, mes, filtro));
        ds.open();
        // The expected column names: TIPO_LANC only where the section has it, EVENTO in that place
        // for the closing, and nothing there otherwise.
        QStringList nomes;
        for (int i = 0; i < QtdColunas; ++i)
            if (Coluna(i) != Coluna::TIPO_LANC || s.temTipoLanc())
                nomes << QString::fromLatin1(nomeColuna(Coluna(i)));
            else if (s.soDezembro) // the closing's event code in TIPO_LANC's place
                nomes << QStringLiteral("EVENTO");
        // Checks the column list of every section run, with its caption on failure.
        EXPECT_EQ(ds.fieldNames(), nomes) << s.legenda.toStdString();
        for (; !ds.eof(); ds.next()) {
            // The kind is trimmed so that "ORDINARIO" and "ESTORNO" compare exactly; sections
            // without TIPO_LANC record "-".
            const QString lanc =
                s.temTipoLanc() ? ds.fieldByName("TIPO_LANC").asString().trimmed() : QStringLiteral("-");
            // Each row adds "code TIPO kind" under its entry number, so one line may collect
            // several partidas from different sections.
            r[int(ds.fieldByName("NUMERO").asInteger())]
                << codigoDaSecao(s) + ' ' + ds.fieldByName("TIPO").asString().trimmed() + ' ' + lanc;
        }
    }
    // Sorting makes the comparison independent of the order in which the sections ran.
    for (QStringList &l : r)
        l.sort();
    return r;
}

// Inserts the lines and checks, entry by entry, what the month's sections
// make of them; no other entry may appear.
void conferePartidas(plat::FbConnection &c, const std::vector<Rota> &rotas)
{
    // Runs every May section for entity 1 once, then compares route by route.
    const QMap<int, QStringList> obtidas = partidasPorNumero(c, "05", kEntidade1);
    QSet<int> conhecidos;
    for (const Rota &r : rotas) {
        // SEQ_QUILMAR is the number the rows come back under, so it keys the comparison.
        const int seq = r.linha.value("SEQ_QUILMAR").toInt();
        conhecidos << seq;
        QStringList esperadas = r.partidas;
        esperadas.sort();
        // value() gives an empty list for a number no section produced, which matches a route
        // expecting nothing.
        EXPECT_EQ(obtidas.value(seq).join(", ").toStdString(), esperadas.join(", ").toStdString()) << r.nome;
    }
    // Any entry number not named by a route is an unexpected partida, such as a decoy that leaked
    // into a section.
    for (auto it = obtidas.begin(); it != obtidas.end(); ++it)
        EXPECT_TRUE(conhecidos.contains(it.key())) << "unexpected entry " << it.key();
}

void confereRotas(plat::FbConnection &c, const std::vector<Rota> &rotas)
{
    // All lines are inserted before the single run, so each route is also checked against lines of
    // other routes landing on its number.
    for (const Rota &r : rotas)
        linha(c, r.linha);
    conferePartidas(c, rotas);
}

// A line of commitment `pkemp` whose own allocation record is `ficha`.
QVariantMap emp(int pkemp, int ficha = 20)
{
    // FICHA_DES defaults to 20, whose EXTRA is 'N', so the line passes the "coalesce(d.EXTRA, 'N')
    // = 'N'" test of budget expense selects.
    return {{"PKEMP", pkemp}, {"FICHA_DES", ficha}, {"CODIF", 7}, {"VINGRUPO", "001"}};
}
// A liquidation line of that commitment.
QVariantMap liq(int pkemp, int ficha = 20)
{
    // NUMLIQ and the event make a liquidation line. The description begins with LIQ and lacks
    // ANULA, so the ordinary liquidation selects take it.
    return mais(emp(pkemp, ficha), {{"NUMLIQ", 1}, {"EVENTO", "2.R.003"}, {"DISCRI", "LIQUIDACAO DO EMPENHO"}});
}
// A line of a commitment of an earlier year (its allocation record is the commitment's).
QVariantMap resto(int pkemp) { return {{"PKEMP", pkemp}, {"CODIF", 7}, {"VINGRUPO", "001"}}; }

// Each test gets a fresh FixtureDb loaded with kReferencias, so lines inserted by one test never
// reach another.
class PartidaDb : public ::testing::Test {
protected:
    void SetUp() override { fx.run(QString::fromLatin1(kReferencias)); }
    FixtureDb fx;
};

}

// Every select alone, and every whole section, must prepare and run against the fixture schema,
// for two months and three kinds of filter: none, one entity and a group.
TEST_F(PartidaDb, EverySelectPreparesAndRuns)
{
    // An empty filter, one entity, and a group of two entities in parentheses.
    const QString filtros[] = {QString(), kEntidade1,
                               QStringLiteral(" AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)")};
    plat::FbDataset ds(fx.conn(), QStringLiteral("cdsA"));
    for (const char *mes : {"05", "12"})
        for (const QString &filtro : filtros)
            for (const SecaoPartida &s : secoesPartida()) {
                QStringList textos;
                for (const SelectPartida &sel : s.selects)
                    textos << sqlSelect(sel, mes, filtro);
                // The whole section is run too, so the union and the order are checked as well as
                // each select.
                textos << sqlSecao(s, mes, filtro);
                for (const QString &t : textos) {
                    ds.close();
                    ds.setCommandText(t);
                    // The command text is printed on failure, since the error alone would not show
                    // which select broke.
                    EXPECT_NO_THROW(ds.open()) << t.toStdString();
                    // the closing carries its event code in the third place
                    EXPECT_EQ(ds.fieldCount(), s.temTipoLanc() || s.soDezembro ? 43 : 42);
                }
            }
}

// Revenue lines, each built to land in one section or to miss it through one changed field: IE
// limits, side, description, mark, document, event, month and entity.
TEST_F(PartidaDb, JournalLinesReachTheirSections)
{
    // SEQ_QUILMAR numbers are unique across routes, so each route's partidas can be compared on
    // their own.
    const std::vector<Rota> rotas = {
        // forecasts
        {"previsao inicial a credito",
         maio(101, mais(arrec(1), mais(cre("621100000"), {{"IE", 2}, {"RECEIT", QVariant()}}))),
         {"1 2 -"}},
        {"previsao inicial a debito",
         maio(102, mais(arrec(1), mais(deb("521100000"), {{"IE", 2}, {"RECEIT", QVariant()}}))),
         {"1 2 -"}},
        {"deducao da previsao a debito",
         maio(103, mais(arrec(1), mais(deb("621100000"), {{"IE", 2}, {"RECEIT", QVariant()}}))),
         {"148 2 -"}},
        {"deducao da previsao a credito",
         maio(104, mais(arrec(1), mais(cre("521100000"), {{"IE", 2}, {"RECEIT", QVariant()}}))),
         {"148 2 -"}},
        {"previsao inicial fora do tipo 2",
         maio(105, mais(arrec(1), mais(cre("621100000"), {{"IE", 3}, {"RECEIT", QVariant()}}))),
         {}},
        {"previsao adicional de qualquer tipo",
         maio(106, mais(arrec(1), mais(deb("521210000"), {{"IE", 0}, {"EVENTO", "10.R.001"}, {"RECEIT", QVariant()}}))),
         {"2 2 -"}},
        {"previsao adicional a credito",
         maio(107, mais(arrec(1), mais(cre("621100000"), {{"IE", 5}, {"EVENTO", "10.R.001"}, {"RECEIT", QVariant()}}))),
         {"2 2 -"}},
        // recognition before collection: IE boundaries
        {"reconhecimento IE 2", maio(111, mais(cre("411200000"), {{"IE", 2}, {"EVENTO", "3.R.063"}})), {"14 0 -"}},
        {"reconhecimento IE 29", maio(112, mais(deb("112100000"), {{"IE", 29}, {"EVENTO", "3.R.063"}})), {"14 0 -"}},
        {"reconhecimento IE 1", maio(113, mais(cre("411200000"), {{"IE", 1}, {"EVENTO", "3.R.063"}})), {}},
        {"reconhecimento IE 30", maio(114, mais(cre("411200000"), {{"IE", 30}, {"EVENTO", "3.R.063"}})), {}},
        {"reconhecimento lado trocado", maio(115, mais(deb("411200000"), {{"EVENTO", "3.R.063"}})), {}},
        // collection, 111 with mark C: section 15
        {"arrecadacao 112 credito", maio(121, mais(arrec(1), cre("112100000"))), {"15 0 ORDINARIO"}},
        {"arrecadacao 112 credito IE 2",
         maio(122, mais(arrec(1), mais(cre("112100000"), {{"IE", 2}}))),
         {"15 0 ORDINARIO"}},
        {"arrecadacao 112 credito IE 30", maio(123, mais(arrec(1), mais(cre("112100000"), {{"IE", 30}}))), {}},
        {"estorno 112 com ANULA",
         maio(124, mais(arrec(1), mais(deb("112100000"), {{"DISCRI", "anulacao de arrecadacao"}}))),
         {"15 0 ESTORNO"}},
        {"lado de estorno sem ANULA", maio(125, mais(arrec(1), mais(deb("112100000"), {{"DISCRI", "ESTORNO"}}))), {}},
        {"ANULA no lado ordinario",
         maio(126, mais(arrec(1), mais(cre("112100000"), {{"DISCRI", "ANULADO"}}))),
         {"15 0 ORDINARIO"}},
        {"banco a debito",
         maio(127, mais(arrec(1), mais(deb("111110100"), {{"CONTA", 10}, {"NDOC", "DOC123"}}))),
         {"15 5 ORDINARIO"}},
        {"banco a credito com ANULA",
         maio(128, mais(arrec(1), mais(cre("111110100"), {{"CONTA", 10}, {"DISCRI", "ANULACAO"}}))),
         {"15 5 ESTORNO"}},
        {"banco sem documento", maio(129, mais(arrec(1), mais(deb("111110100"), {{"CONTA", 10}}))), {"15 5 ORDINARIO"}},
        {"banco com documento REX",
         maio(130, mais(arrec(1), mais(deb("111110100"), {{"CONTA", 10}, {"NDOC", "REX0001"}}))),
         {}},
        {"banco sem conta cadastrada", maio(131, mais(arrec(1), mais(deb("111110100"), {{"CONTA", 99}}))), {}},
        {"receita realizada", maio(132, mais(arrec(1), deb("621100000"))), {"15 2 ORDINARIO"}},
        {"receita realizada estorno",
         maio(133, mais(arrec(1), mais(deb("621200000"), {{"DISCRI", "ANULA"}}))),
         {"15 2 ESTORNO"}},
        {"destinacao IE 3", maio(134, mais(arrec(1), deb("721100000"))), {"15 6 ORDINARIO"}},
        {"destinacao IE 2", maio(135, mais(arrec(1), mais(deb("721100000"), {{"IE", 2}}))), {}},
        {"destinacao estorno",
         maio(136, mais(arrec(1), mais(deb("821110000"), {{"DISCRI", "ANULACAO"}}))),
         {"15 6 ESTORNO"}},
        {"historico com 9510", maio(137, mais(arrec(1), mais(cre("112100000"), {{"DISCRI", "RECEITA 9510"}}))), {}},
        {"sem registro de receita", maio(138, mais(arrec(1), mais(cre("112100000"), {{"RECEIT", QVariant()}}))), {}},
        {"ficha sem RECDIS", maio(139, mais(arrec(99), cre("112100000"))), {}},
        // section 16: another code, or 111 with mark V; 111 with any other mark goes nowhere
        {"arrecadacao 111 V", maio(141, mais(arrec(2), cre("411200000"))), {"16 0 ORDINARIO"}},
        {"arrecadacao outro codigo", maio(142, mais(arrec(3, "17180100"), cre("411200000"))), {"16 0 ORDINARIO"}},
        {"arrecadacao 111 X", maio(143, mais(arrec(4), cre("411200000"))), {}},
        {"arrecadacao 111 C em 4", maio(144, mais(arrec(1), cre("411200000"))), {}},
        {"arrecadacao 111 V em 112", maio(145, mais(arrec(2), cre("112100000"))), {}},
        {"banco 111 V", maio(146, mais(arrec(2), mais(deb("111110100"), {{"CONTA", 10}}))), {"16 5 ORDINARIO"}},
        {"estorno 4 com ANULA",
         maio(147, mais(arrec(2), mais(deb("411200000"), {{"DISCRI", "ANULA"}}))),
         {"16 0 ESTORNO"}},
        // deduction from realised revenue: event 15.R.001 and 9510
        {"deducao com 9510",
         maio(151, mais(arrec(2), mais(deb("411200000"), {{"EVENTO", "15.R.001"}, {"DISCRI", "ANULA DEDUCAO 9510"}}))),
         {"117 0 ORDINARIO"}},
        {"mesma linha sem 9510",
         maio(152, mais(arrec(2), mais(deb("411200000"), {{"EVENTO", "15.R.001"}, {"DISCRI", "ANULA DEDUCAO"}}))),
         {"16 0 ESTORNO"}},
        {"deducao ANULAÇÃO no inicio",
         maio(153,
              mais(arrec(5, "1.1.1.2.04.10"),
                   mais(cre("411200000"), {{"EVENTO", "15.R.001"}, {"DISCRI", "ANULAÇÃO DEDUCAO 9510"}}))),
         {"117 0 ESTORNO"}},
        {"deducao ANULAÇÃO no meio",
         maio(154,
              mais(arrec(5, "1.1.1.2.04.10"),
                   mais(cre("411200000"), {{"EVENTO", "15.R.001"}, {"DISCRI", "DEDUCAO ANULAÇÃO 9510"}}))),
         {}},
        {"deducao codigo da linha",
         maio(155,
              mais(arrec(5, "1.1.1.2.04.10"),
                   mais(deb("621300000"), {{"EVENTO", "15.R.001"}, {"DISCRI", "DEDUCAO 9510"}}))),
         {"117 2 ORDINARIO"}},
        {"deducao banco sem receita",
         maio(156, mais(cre("111110100"), {{"CONTA", 10}, {"EVENTO", "15.R.001"}, {"DISCRI", "FUNDEB 9510"}})),
         {"117 5 ORDINARIO"}},
        {"deducao destinacao IE 2",
         maio(157, mais(arrec(5), mais(deb("821110000"), {{"IE", 2}, {"EVENTO", "15.R.001"}, {"DISCRI", "9510"}}))),
         {}},
        {"deducao destinacao IE 3",
         maio(158, mais(arrec(5), mais(deb("821110000"), {{"EVENTO", "15.R.001"}, {"DISCRI", "9510"}}))),
         {"117 6 ORDINARIO"}},
        // decoys: another month, another entity, no court number
        {"outro mes", mais(maio(191, mais(arrec(1), cre("112100000"))), {{"DATAE", QDate(2024, 4, 30)}}), {}},
        {"outra entidade", mais(maio(192, mais(arrec(1), cre("112100000"))), {{"UG", 2}}), {}},
    };
    // The routes are inserted by hand here, not through confereRotas, so that the line without a
    // number can be added before the check.
    for (const Rota &r : rotas)
        linha(fx.conn(), r.linha);
    // A line without a court sequence number is never reported.
    linha(fx.conn(), mais(maio(0, mais(arrec(1), cre("112100000"))), {{"SEQ_QUILMAR", QVariant()}}));

    // Checks May for entity 1; the decoys of April and UG 2 must produce nothing.
    conferePartidas(fx.conn(), rotas);

    // The entity filter: without it the other entity's line appears, a group
    // that leaves it out does not take it; no month takes April's line in May.
    EXPECT_EQ(partidasPorNumero(fx.conn(), "05", QString()).value(192).join(", ").toStdString(), "15 0 ORDINARIO");
    EXPECT_TRUE(
        partidasPorNumero(fx.conn(), "05", " AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=3)").value(192).isEmpty());
    // Run for April, only the April decoy appears, so the month condition excludes every May line.
    EXPECT_EQ(partidasPorNumero(fx.conn(), "04", QString()).keys(), QList<int>{191});
}

TEST_F(PartidaDb, BudgetAndExpenseLinesReachTheirSections)
{
    // Allocation record 20, for lines that need the DESDIS join through FICHA_DES.
    const QVariantMap dot{{"FICHA_DES", 20}};
    // Budget and expense routes, inserted and checked in one call. Several lines match two
    // sections, such as 241, which lands in both 22 and 231.
    confereRotas(
        fx.conn(),
        {
            // fixation: entry kind 2 only, with an allocation record
            {"fixacao a credito", maio(201, mais(mais(cre("622110000"), dot), {{"IE", 2}, {"EVTCE", "8"}})), {"8 3 -"}},
            {"fixacao a debito", maio(202, mais(mais(deb("522110100"), dot), {{"IE", 2}, {"EVTCE", "8"}})), {"8 3 -"}},
            {"fixacao sem registro de dotacao", maio(203, mais(cre("622110000"), {{"IE", 2}, {"FICHA_DES", 99}})), {}},
            {"fixacao fora do tipo 2", maio(204, mais(mais(cre("622110000"), dot), {{"EVTCE", "8"}})), {}},
            // additional credits: IE above 2; the credit kind only without a commitment
            {"credito suplementar", maio(205, mais(mais(deb("522120100"), dot), {{"EVTCE", "65"}})), {"65 3 -"}},
            {"credito com empenho",
             maio(206, mais(mais(deb("522120100"), dot), {{"EVTCE", "65"}, {"PKEMP", 200}})),
             {}},
            {"fonte do credito com empenho",
             maio(207, mais(deb("522130100"), {{"EVTCE", "65"}, {"PKEMP", 200}})),
             {"65 6 -"}},
            {"credito IE 2", maio(208, mais(mais(deb("522120100"), dot), {{"IE", 2}, {"EVTCE", "65"}})), {}},
            {"especial sem 10.R.008", maio(209, mais(mais(deb("522120200"), dot), {{"EVTCE", "69"}})), {}},
            {"especial com 10.R.008",
             maio(210, mais(mais(deb("522120200"), dot), {{"EVTCE", "69"}, {"EVENTO", "10.R.008"}})),
             {"69 3 -"}},
            {"fonte a classificar", maio(211, mais(cre("522139900"), {{"EVTCE", "64"}})), {"64 6 -"}},
            // annulment: no event; the allocation lines admit IE 2, the destination lines do not
            {"anulacao de dotacao IE 2", maio(212, mais(mais(deb("622110000"), dot), {{"IE", 2}})), {"89 3 -"}},
            {"anulacao com evento", maio(213, mais(mais(deb("622110000"), dot), {{"EVTCE", "65"}})), {}},
            {"anulacao com empenho", maio(214, mais(mais(deb("622110000"), dot), {{"EVTCE", ""}, {"PKEMP", 200}})), {}},
            {"anulacao da fonte IE 2", maio(215, mais(deb("522139900"), {{"IE", 2}, {"EVTCE", ""}})), {}},
            {"anulacao da fonte", maio(216, mais(cre("522130900"), {{"EVTCE", ""}})), {"89 6 -"}},
            {"anulacao IE 30", maio(217, mais(mais(deb("622110000"), dot), {{"IE", 30}})), {}},

            // commitment: the side decides, a reversal needs ANULA
            {"empenho a debito com ANULA",
             maio(221, mais(mais(deb("622110000"), emp(200)), {{"EVTCE", "4"}, {"DISCRI", "ANULACAO"}})),
             {"4 3 ORDINARIO"}},
            {"estorno do empenho",
             maio(222, mais(mais(cre("622110000"), emp(200)), {{"EVTCE", "4"}, {"DISCRI", "ANULACAO"}})),
             {"4 3 ESTORNO"}},
            {"lado de estorno sem ANULA", maio(223, mais(mais(cre("622110000"), emp(200)), {{"EVTCE", "4"}})), {}},
            {"empenhado a liquidar",
             maio(224, mais(mais(cre("622130100"), emp(200)), {{"EVTCE", "4"}})),
             {"4 4 ORDINARIO"}},
            {"destinacao do empenho IE 2",
             maio(225, mais(mais(deb("821110000"), emp(200)), {{"EVTCE", "4"}, {"IE", 2}})),
             {}},
            {"destinacao do empenho",
             maio(226, mais(mais(deb("821110000"), emp(200)), {{"EVTCE", "4"}})),
             {"4 6 ORDINARIO"}},
            // after the liability: the description decides on 6221301, on either side
            {"apos passivo com ANULA a debito",
             maio(227, mais(mais(deb("622130100"), emp(200)), {{"EVTCE", "319"}, {"DISCRI", "ANULACAO"}})),
             {"319 4 ESTORNO"}},
            {"apos passivo sem ANULA a credito",
             maio(228, mais(mais(cre("622130100"), emp(200)), {{"EVTCE", "319"}})),
             {"319 4 ORDINARIO"}},
            {"apos passivo 62211 a credito sem ANULA",
             maio(229, mais(mais(cre("622110000"), emp(200)), {{"EVTCE", "319"}})),
             {}},
            {"apos passivo credor",
             maio(230, mais(mais(cre("213110100"), emp(200)), {{"EVTCE", "319"}})),
             {"319 1 ORDINARIO"}},
            // liquidation: the commitment's debit account decides the section
            {"liquidacao classe 3", maio(231, mais(deb("332310100"), liq(200))), {"53 0 ORDINARIO"}},
            {"liquidacao classe 123", maio(232, mais(deb("123110100"), liq(201))), {"54 0 ORDINARIO"}},
            {"liquidacao classe 115", maio(233, mais(cre("213110100"), liq(202))), {"55 1 ORDINARIO"}},
            {"liquidacao 115 de requisicao",
             maio(234, mais(mais(cre("213110100"), liq(202)), {{"EVENTO", "3.R.020.1"}})),
             {}},
            {"liquidacao apos passivo", maio(235, mais(deb("622130200"), liq(203))), {"231 4 ORDINARIO"}},
            {"dotacao extraorcamentaria", maio(236, mais(cre("213110100"), liq(204, 22))), {}},
            {"EXTRA nulo conta como N", maio(237, mais(cre("213110100"), liq(205, 21))), {"53 1 ORDINARIO"}},
            {"estorno da liquidacao",
             maio(238, mais(mais(cre("332310100"), liq(200)), {{"DISCRI", "ESTORNO - ANULAÇÃO LIQUIDAÇÃO"}})),
             {"53 0 ESTORNO"}},
            {"estorno apos passivo sem LIQ no inicio",
             maio(239, mais(mais(deb("622130300"), liq(203)), {{"DISCRI", "ANULAÇÃO DE LIQUIDAÇÃO"}})),
             {}},
            {"estorno apos passivo",
             maio(240, mais(mais(deb("622130300"), liq(203)), {{"DISCRI", "LIQUIDACAO ANULADA"}})),
             {"231 4 ESTORNO"}},
            {"pagamento e liquidacao ao mesmo tempo",
             maio(241,
                  mais(mais(deb("622130300"), liq(203)), {{"DISCRI", "LIQUIDACAO ANULADA"}, {"EVENTO", "3.R.040"}})),
             {"22 4 ORDINARIO", "231 4 ESTORNO"}},
            // payment
            {"pagamento credor",
             maio(242, mais(mais(deb("213110100"), emp(200)), {{"EVENTO", "3.R.040"}})),
             {"22 1 ORDINARIO"}},
            {"pagamento banco",
             maio(243, mais(mais(cre("111110100"), emp(200)), {{"EVENTO", "3.R.040"}, {"CONTA", 10}})),
             {"22 5 ORDINARIO"}},
            {"pagamento banco sem conta",
             maio(244, mais(mais(cre("111110100"), emp(200)), {{"EVENTO", "3.R.040"}, {"CONTA", 99}})),
             {}},
            {"estorno do pagamento sem ANULA",
             maio(245, mais(mais(cre("213110100"), emp(200)), {{"EVENTO", "3.R.040"}})),
             {}},
            // requisition, long-term variations, interest: no description test
            {"requisicao a debito de 115",
             maio(246, mais(deb("115610100"), {{"EVENTO", "3.R.020.1"}})),
             {"6 0 ESTORNO"}},
            {"requisicao a debito de 331",
             maio(247, mais(deb("331110100"), {{"EVENTO", "3.R.020.1"}})),
             {"6 0 ORDINARIO"}},
            {"variacao de longo prazo",
             maio(248, mais(cre("213110100"), {{"EVENTO", "4.R.12"}, {"CODIF", 7}})),
             {"18 1 ORDINARIO"}},
            {"variacao lado trocado", maio(249, mais(deb("213110100"), {{"EVENTO", "4.R.12"}})), {}},
            {"antes da execucao", maio(250, mais(cre("222110000"), {{"EVENTO", "3.R.098"}})), {"19 1 ORDINARIO"}},
            {"juros", maio(251, mais(deb("342400000"), {{"EVENTO", "3.R.073"}})), {"28 0 -"}},
            {"juros a pagar", maio(252, mais(cre("211420000"), {{"EVENTO", "3.R.073"}})), {"28 1 -"}},
        });
}

TEST_F(PartidaDb, RemainderTransferAndPatrimonialLinesReachTheirSections)
{
    confereRotas(
        fx.conn(),
        {
            // payment of remainders: a history beginning PAG, without DESCONTO
            {"pagamento de RP processado",
             maio(261, mais(mais(deb("213110100"), resto(300)), {{"DISCRI", "PAGAMENTO DE RP"}})),
             {"83 1 ORDINARIO"}},
            {"historico em minusculas",
             maio(262, mais(mais(deb("213110100"), resto(300)), {{"DISCRI", "pagamento de rp"}})),
             {"83 1 ORDINARIO"}},
            {"historico com DESCONTO",
             maio(263, mais(mais(deb("213110100"), resto(300)), {{"DISCRI", "PAGAMENTO COM DESCONTO"}})),
             {}},
            {"pagamento de RP nao processado",
             maio(264, mais(mais(deb("213110100"), resto(301)), {{"DISCRI", "PAGAMENTO"}})),
             {"85 1 ORDINARIO"}},
            {"pagamento anulado e liquidacao",
             maio(265, mais(mais(cre("213110100"), resto(301)), {{"DISCRI", "PAGAMENTO ANULADO"}})),
             {"85 1 ESTORNO", "86 1 ORDINARIO"}},
            {"liquidacao de RP",
             maio(266, mais(mais(cre("213110100"), resto(301)), {{"DISCRI", "LIQUIDACAO RP"}})),
             {"86 1 ORDINARIO"}},
            {"liquidacao de RP de estoque", maio(267, mais(deb("115610100"), resto(302))), {"88 0 ORDINARIO"}},
            {"estorno de estoque por requisicao",
             maio(268, mais(mais(cre("115610100"), resto(302)), {{"EVENTO", "3.R.020.1"}, {"DISCRI", "ANULACAO"}})),
             {"6 0 ORDINARIO"}},
            {"estorno de estoque",
             maio(269, mais(mais(cre("115610100"), resto(302)), {{"EVENTO", "2.R.010"}, {"DISCRI", "ANULACAO"}})),
             {"88 0 ESTORNO"}},
            // NOT IN is not true for a null event
            {"estorno de estoque sem evento",
             maio(275, mais(mais(cre("115610100"), resto(302)), {{"DISCRI", "ANULACAO"}})),
             {}},
            {"RP processado a pagar",
             maio(270, mais(mais(deb("632100000"), resto(300)), {{"DISCRI", "PAGAMENTO"}})),
             {"83 7 ORDINARIO"}},
            {"RP processado banco",
             maio(271, mais(mais(cre("111110100"), resto(300)), {{"DISCRI", "PAGAMENTO"}, {"CONTA", 10}})),
             {"83 5 ORDINARIO"}},
            {"reclassificacao da inscricao",
             maio(272, mais(cre("531100000"), {{"IE", 2}, {"EVENTO", "4.R.40"}, {"NDOC", "16"}, {"ANO_DOC", "2023"}})),
             {"443 7 -"}},
            {"reclassificacao IE 3", maio(273, mais(cre("531100000"), {{"EVENTO", "4.R.40"}})), {}},
            {"reclassificacao da execucao",
             maio(274, mais(deb("631100000"), {{"IE", 2}, {"EVENTO", "4.R.40"}})),
             {"455 7 -"}},

            // transfers: the side alone tells the reversal apart
            {"concedida a credito", maio(281, mais(cre("351120100"), {{"EVENTO", "3.R.056"}})), {"42 0 ESTORNO"}},
            {"concedida a debito com ANULA",
             maio(282, mais(deb("351120100"), {{"EVENTO", "3.R.056"}, {"DISCRI", "ANULACAO"}})),
             {"42 0 ORDINARIO"}},
            {"recebida no banco",
             maio(283, mais(deb("111110100"), {{"EVENTO", "3.R.0561"}, {"CONTA", 10}})),
             {"58 5 ORDINARIO"}},
            {"recebida destinacao IE 2", maio(284, mais(deb("721100000"), {{"EVENTO", "3.R.0561"}, {"IE", 2}})), {}},
            {"obrigacao de credor ausente",
             maio(285, mais(cre("351120100"), {{"EVENTO", "3.R.077"}, {"CODIF", 99}})),
             {"91 1 -"}},
            {"reclassificacao DDR", maio(286, mais(deb("821110000"), {{"IE", 2}, {"EVTCE", "369"}})), {"369 6 -"}},
            {"reclassificacao DDR IE 3", maio(287, mais(deb("821110000"), {{"EVTCE", "369"}})), {}},
            {"entre contas em 1111",
             maio(288, mais(cre("111130100"), {{"EVENTO", "3.R.058"}, {"CONTA", 10}})),
             {"400 5 -"}},
            {"1111 de outro evento", maio(289, mais(cre("111130100"), {{"EVENTO", "3.R.040"}, {"CONTA", 10}})), {}},

            // patrimonial entries
            {"superavit do exercicio", maio(291, mais(deb("351120100"), {{"EVENTO", "8.13-25"}})), {"267 0 -"}},
            {"saldo do imobilizado", maio(292, mais(deb("123110100"), {{"EVENTO", "5.R.006.2"}})), {"303 0 -"}},
            {"3.R.0801 seguido de mais", maio(293, mais(deb("123110100"), {{"EVENTO", "3.R.08011"}})), {}},
            {"perda de qualquer tipo",
             maio(294, mais(cre("123110100"), {{"EVENTO", "3.R.079.4"}, {"IE", 0}})),
             {"348 0 -"}},
        });
}

TEST_F(PartidaDb, RetentionAndConsignmentLinesReachTheirSections)
{
    confereRotas(
        fx.conn(),
        {
            {"descontos retidos",
             maio(301, mais(deb("218810100"), {{"EVENTO", "3.R.040B"}, {"CODIF", 7}})),
             {"51 1 -"}},
            {"descontos IE 2 credor", maio(302, mais(deb("213110100"), {{"EVENTO", "3.R.040B"}, {"IE", 2}})), {}},
            {"descontos IE 2 despesa",
             maio(303, mais(mais(deb("622130300"), emp(200)), {{"EVENTO", "3.R.040B"}, {"IE", 2}})),
             {"51 4 -"}},
            {"deposito judicial", maio(304, mais(cre("218810300"), {{"EVENTO", "3.R.060"}})), {"182 1 -"}},
            {"deposito lado trocado", maio(305, mais(deb("218810300"), {{"EVENTO", "3.R.060"}})), {}},
            {"deposito em 11113", maio(306, mais(deb("111130100"), {{"EVENTO", "3.R.060"}, {"CONTA", 10}})), {}},
            {"devolucao em 11113",
             maio(307, mais(cre("111130100"), {{"EVTCE", "189"}, {"CONTA", 10}})),
             {"189 5 ORDINARIO"}},
            {"consignacao de RPNP", maio(308, mais(cre("218810100"), {{"EVENTO", "3.R.055B"}})), {"186 1 ORDINARIO"}},
            // 21 takes in 21881: a line with ANULA there is written once, as a reversal
            {"21881 a debito com ANULA",
             maio(309, mais(deb("218810100"), {{"EVENTO", "3.R.055B"}, {"DISCRI", "ANULACAO"}})),
             {"186 1 ESTORNO"}},
            {"21881 a credito com ANULA",
             maio(319, mais(cre("218810100"), {{"EVENTO", "3.R.055B"}, {"DISCRI", "ANULACAO"}})),
             {"186 1 ESTORNO"}},
            {"21881 a debito sem historico",
             maio(320, mais(deb("218810100"), {{"EVENTO", "3.R.055B"}, {"DISCRI", QVariant()}})),
             {"186 1 ORDINARIO"}},
            {"consignacao de RPP",
             maio(310, mais(mais(deb("632100000"), resto(300)), {{"EVENTO", "3.R.052B"}})),
             {"226 7 ORDINARIO"}},
            {"pagamento de consignacao DEX",
             maio(311, mais(deb("218810100"), {{"NDOC", "DEX001"}, {"EVENTO", "3.R.099"}})),
             {"192 1 ORDINARIO"}},
            {"consignacao sem documento", maio(312, mais(deb("218810100"), {{"EVENTO", "3.R.099"}})), {}},
            {"consignacao sem evento", maio(313, mais(deb("218810100"), {{"NDOC", "REX001"}})), {}},
            {"consignacao do evento 189",
             maio(314, mais(deb("218810100"), {{"NDOC", "REX001"}, {"EVENTO", "3.R.099"}, {"EVTCE", "189"}})),
             {}},
            {"3.R.040 ordinario",
             maio(315, mais(deb("218810100"), {{"NDOC", "REX001"}, {"EVENTO", "3.R.040"}})),
             {"192 1 ORDINARIO"}},
            {"3.R.040 estorno",
             maio(316, mais(cre("218810100"), {{"NDOC", "REX001"}, {"EVENTO", "3.R.040"}, {"DISCRI", "ANULACAO"}})),
             {}},
            {"3.R.056 nunca", maio(317, mais(deb("218810100"), {{"NDOC", "REX001"}, {"EVENTO", "3.R.056"}})), {}},
            {"banco da consignacao",
             maio(318, mais(cre("111110100"), {{"NDOC", "REX001"}, {"EVENTO", "3.R.099"}, {"CONTA", 10}})),
             {"192 5 ORDINARIO"}},
        });
}

// Grouping selects sum the lines of one entry that agree in every other
// column; single selects keep every line.
TEST_F(PartidaDb, GroupingSectionsSumTheirLines)
{
    // Inserts several lines under one entry number per case, then reads whole rows back per
    // section to see which lines were summed, merged or kept apart.
    auto &c = fx.conn();
    // payment: two creditor debits of one entry; the reversal credit stays apart
    linha(c, maio(401, mais(mais(deb("213110100", 40), emp(200)), {{"EVENTO", "3.R.040"}})));
    // The second payment debit, to be summed with the 40 above into one row of 100.
    linha(c, maio(401, mais(mais(deb("213110100", 60), emp(200)), {{"EVENTO", "3.R.040"}})));
    // The reversal credit goes through a different select and stays a row of its own, 5.
    linha(c, maio(401, mais(mais(cre("213110100", 5), emp(200)), {{"EVENTO", "3.R.040"}, {"DISCRI", "ANULACAO"}})));
    // interest whatever the line's own ISF; equal creditor lines are one row
    linha(c, maio(402, mais(deb("342400000", 10), {{"EVENTO", "3.R.073"}, {"ISF", "F"}})));
    // A different line ISF does not split the interest debits, since the select writes the
    // constant 'P'.
    linha(c, maio(402, mais(deb("342400000", 20), {{"EVENTO", "3.R.073"}, {"ISF", "P"}})));
    // The first of two equal creditor credits of 15.
    linha(c, maio(402, mais(cre("211420000", 15), {{"EVENTO", "3.R.073"}})));
    // The creditor select of section 28 is not grouped, and the union keeps equal rows only once,
    // so these two 15s give one row of 15, not 30.
    linha(c, maio(402, mais(cre("211420000", 15), {{"EVENTO", "3.R.073"}})));
    // fixed assets: one account and side summed, the indicator always P
    linha(c, maio(403, mais(deb("123110100", 1.5), {{"EVENTO", "5.R.006"}, {"ISF", "F"}})));
    // The event 5.R.006.9 also matches '5.R.006%', so this line sums with the one above: 1.5 +
    // 2.25 = 3.75.
    linha(c, maio(403, mais(deb("123110100", 2.25), {{"EVENTO", "5.R.006.9"}})));
    // losses: different resource groups stay apart
    linha(c, maio(404, mais(cre("123110100", 7), {{"EVENTO", "3.R.079.4"}, {"VINGRUPO", "001"}})));
    // VINGRUPO feeds DESTINACAO_FONTE, a grouped column, so the 7 and the 8 stay separate rows.
    linha(c, maio(404, mais(cre("123110100", 8), {{"EVENTO", "3.R.079.4"}, {"VINGRUPO", "002"}})));
    // reclassification by destination: sum of debits, sum of credits
    linha(c, maio(405, mais(deb("821110000", 100), {{"IE", 2}, {"EVTCE", "369"}})));
    // 100 and 50 are summed by the debit select into 150; the credit of 30 below is summed by the
    // credit select.
    linha(c, maio(405, mais(deb("821110000", 50), {{"IE", 2}, {"EVTCE", "369"}})));
    // The only credit of entry 405, so its row stays at 30.
    linha(c, maio(405, mais(cre("821110000", 30), {{"IE", 2}, {"EVTCE", "369"}})));
    // retentions: two debits on one creditor account
    linha(c, maio(406, mais(deb("218810100", 11), {{"EVENTO", "3.R.040B"}, {"CODIF", 7}})));
    // Two debits of 11 and 22 on one account and creditor sum to 33.
    linha(c, maio(406, mais(deb("218810100", 22), {{"EVENTO", "3.R.040B"}, {"CODIF", 7}})));
    // surplus transfer: a single select keeps equal lines
    linha(c, maio(407, mais(deb("351120100", 9), {{"EVENTO", "8.13-25"}})));
    // Section 267 is a single ungrouped select with no union, so both 9s come back.
    linha(c, maio(407, mais(deb("351120100", 9), {{"EVENTO", "8.13-25"}})));
    // so do the other one-select sections: fixation, obligations moved to
    // the long term, transfers between bank accounts
    for (int i = 0; i < 2; ++i) {
        // Each of these three entries gets two equal lines, and the single-select sections keep
        // both.
        linha(c, maio(408, mais(cre("622110000"), {{"IE", 2}, {"FICHA_DES", 20}})));
        linha(c, maio(409, mais(cre("213110100"), {{"EVENTO", "3.R.077"}, {"CODIF", 7}})));
        linha(c, maio(410, mais(cre("111130100"), {{"EVENTO", "3.R.058"}, {"CONTA", 10}})));
    }
    // a union of selects writes equal lines once
    linha(c, maio(411, mais(deb("351120100"), {{"EVENTO", "3.R.056"}})));
    // Section 42 is a union, so the two equal lines come back as one row.
    linha(c, maio(411, mais(deb("351120100"), {{"EVENTO", "3.R.056"}})));
    // the creditor of a commitment's destination line is not written but
    // keeps two lines apart
    linha(c, maio(412, mais(mais(deb("821110000"), emp(200)), {{"EVTCE", "4"}})));
    // CODIF 99 has no DESFOR row, so its creditor columns differ from those of CODIF 7 and the
    // union keeps both lines.
    linha(c, maio(412, mais(mais(deb("821110000"), emp(200)), {{"EVTCE", "4"}, {"CODIF", 99}})));

    plat::FbDataset ds(c, QStringLiteral("cdsA"));
    // Runs the section with the given code for May and entity 1, and renders each row as TIPO,
    // BALCO, NATUREZA, ISF and VALOR with two decimals. The rows are sorted so that the comparison
    // does not depend on row order.
    const auto linhas = [&](const char *codigo) {
        QStringList r;
        for (const SecaoPartida &s : secoesPartida())
            if (codigoDaSecao(s) == QLatin1String(codigo)) {
                ds.close();
                ds.setCommandText(sqlSecao(s, "05", kEntidade1));
                ds.open();
                for (; !ds.eof(); ds.next())
                    r << ds.fieldByName("TIPO").asString() + ' ' + ds.fieldByName("BALCO").asString() + ' '
                            + ds.fieldByName("NATUREZA").asString() + ' ' + ds.fieldByName("ISF").asString() + ' '
                            + ds.fieldByName("VALOR").asDecimal().toString(2);
            }
        r.sort();
        return r.join(", ").toStdString();
    };
    // BALCO comes back dotted by the shared column's substrings: "213110100" becomes
    // "2.1.3.1.1.01.00". ISF F comes from the chart, since these lines set none of their own.
    EXPECT_EQ(linhas("22"), "1 2.1.3.1.1.01.00 C F 5.00, 1 2.1.3.1.1.01.00 D F 100.00");
    // Interest: 10 + 20 = 30 under 'P' whatever the lines held, and one row of 15 for the two
    // equal credits.
    EXPECT_EQ(linhas("28"), "0 3.4.2.4.0.00.00 D P 30.00, 1 2.1.1.4.2.00.00 C F 15.00");
    EXPECT_EQ(linhas("303"), "0 1.2.3.1.1.01.00 D P 3.75");
    // The loss lines stay apart because their resource groups differ.
    EXPECT_EQ(linhas("348"), "0 1.2.3.1.1.01.00 C P 7.00, 0 1.2.3.1.1.01.00 C P 8.00");
    // ISF is empty because neither the chart row of 821110000 nor the lines set it.
    EXPECT_EQ(linhas("369"), "6 8.2.1.1.1.00.00 C  30.00, 6 8.2.1.1.1.00.00 D  150.00");
    EXPECT_EQ(linhas("51"), "1 2.1.8.8.1.01.00 D F 33.00");
    // Equal lines survive in single-select sections, unlike the union below.
    EXPECT_EQ(linhas("267"), "0 3.5.1.1.2.01.00 D  9.00, 0 3.5.1.1.2.01.00 D  9.00");
    EXPECT_EQ(linhas("8"), "3 6.2.2.1.1.00.00 C  100.00, 3 6.2.2.1.1.00.00 C  100.00");
    EXPECT_EQ(linhas("91"), "1 2.1.3.1.1.01.00 C F 100.00, 1 2.1.3.1.1.01.00 C F 100.00");
    EXPECT_EQ(linhas("400"), "5 1.1.1.1.3.01.00 C F 100.00, 5 1.1.1.1.3.01.00 C F 100.00");
    EXPECT_EQ(linhas("42"), "0 3.5.1.1.2.01.00 D  100.00");
    // Two rows for section 4 because the creditor differs, even though the destination row does
    // not write it.
    EXPECT_EQ(linhas("4"), "6 8.2.1.1.1.00.00 D  100.00, 6 8.2.1.1.1.00.00 D  100.00");
}

// ---------------------------------------------------------------------------
// The pass.

#include "platform/Regional.h"
#include "support/Locales.h"
#include "support/TelaGeracao.h"
#include "xmlgen/UGeraArquivoXML.h"
#include "xmlgen/udmGeraArqXML.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// A file that cannot be opened reads as a fixed marker text. A comparison with an expected file
// then fails visibly instead of matching empty against empty.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Adds a generator, pointed at a temporary folder, to the database fixture. The month is May and
// the filter is entity 1, set on the fields Gera_Partida reads.
class PartidaPass : public PartidaDb {
protected:
    void SetUp() override
    {
        PartidaDb::SetUp();
        // A Portuguese regional setting first, so that any decimal-comma leak into the amounts
        // would show.
        plat::setRegional(plat::Regional::portuguese());
        gerador = std::make_unique<TdmGeraArqXML>(fx.conn());
        // The folder ends in a separator, because file paths here, such as pasta + "Partida.xml",
        // are formed by plain concatenation.
        pasta = QDir::toNativeSeparators(saida.path()) + QDir::separator();
        gerador->PastaSaida = pasta;
        // Both month fields are set to the same value; the December test changes both together.
        gerador->sdtMes = QStringLiteral("05");
        gerador->_cboMes = QStringLiteral("05");
        gerador->FiltroEntidade = kEntidade1;
    }
    // The window is only created by abreJanela, so janela stays null in tests that never open it,
    // and deleting null does nothing.
    void TearDown() override { delete janela; }
    // The generation window, for the step label and the status list.
    void abreJanela()
    {
        // The window is built over the same generator, so a run of Gera_Partida shows its step and
        // status there.
        janela = new TfrmGeraArquivoXML(*gerador);
        // TelaGeracao wraps the window to reach its label, path field and status list; it needs
        // janela to exist first.
        tela.emplace(janela);
        tela->edCaminho->setText(pasta);
    }
    QTreeWidgetItem *linhaPartida() const
    {
        // Takes the last "Partida" item, since earlier runs in the same window may have left
        // others.
        const auto itens = tela->lstStatus->findItems(QStringLiteral("Partida"), Qt::MatchExactly);
        // Null when no row exists, so tests can ASSERT_NE before reading its columns.
        return itens.isEmpty() ? nullptr : itens.last();
    }

    // The temporary folder and its files are removed when the fixture is destroyed.
    QTemporaryDir saida;
    QString pasta;
    std::unique_ptr<TdmGeraArqXML> gerador;
    TfrmGeraArquivoXML *janela = nullptr;
    std::optional<TelaGeracao> tela;
};

}

// Lines for sections 1, 14, 15, 16 and 117 in May, plus decoys, written under every locale and
// compared byte for byte with one reference file.
TEST_F(PartidaPass, WritesTheMonthsPartidasSectionBySection)
{
    auto &c = fx.conn();
    // A forecast credit of 1500.50, the amount whose written form the reference file is first
    // checked for.
    linha(c, maio(7, mais(arrec(1), mais(cre("621100000", 1500.50), {{"IE", 2}, {"RECEIT", QVariant()}}))));
    linha(c, maio(8, mais(deb("112100000", 30), {{"EVENTO", "3.R.063"}})));
    linha(c, maio(9, mais(cre("411200000", 30), {{"EVENTO", "3.R.063"}})));
    linha(c, maio(17, mais(deb("112200000", 4.5), {{"EVENTO", "3.R.063"}}))); // no indicator anywhere
    linha(c,
          maio(10,
               mais(arrec(1),
                    mais(deb("111110100", 250),
                         {{"CONTA", 10},
                          {"BANCO", "001"},
                          {"AGENCIA", "1234"},
                          {"CONTA_XML", "12345"},
                          {"DVCONTA_XML", "6"},
                          {"NDOC", "DOC1"}}))));
    // A second line with number 10, so that one entry yields both a bank row and a
    // realised-revenue row.
    linha(c, maio(10, mais(arrec(1), deb("621100000", 250))));
    // Entry 11 is a destination reversal in resource group 002.
    linha(
        c,
        maio(11,
             mais(arrec(1), mais(deb("821110000", 80), {{"VINGRUPO", "002"}, {"DISCRI", "ANULACAO DA ARRECADACAO"}}))));
    linha(c, maio(12, mais(arrec(2), cre("411200000", 99.99))));
    linha(c,
          maio(13,
               mais(arrec(5, "1.1.1.2.04.10"),
                    mais(deb("621300000", 12.34), {{"EVENTO", "15.R.001"}, {"DISCRI", "DEDUCAO FUNDEB 9510"}}))));
    // A second forecast of 0.05, to check that small amounts keep two decimals.
    linha(c, maio(14, mais(arrec(1), mais(deb("621100000", 0.05), {{"IE", 2}, {"RECEIT", QVariant()}}))));
    // decoys: another entity, another month
    linha(c, mais(maio(15, mais(arrec(2), cre("411200000", 5))), {{"UG", 2}}));
    // The April decoy; like UG 2 above, it must not appear in the file.
    linha(c, mais(maio(16, mais(arrec(2), cre("411200000", 5))), {{"DATAE", QDate(2024, 4, 2)}}));

    // the amounts take a point and ASCII digits under every locale (not
    // "1500,50" nor Arabic-Indic digits and separator)
    const QByteArray esperado = le(QStringLiteral(CORVANE_FIXTURES "/../xmlgen/golden/partida_maio.xml"));
    // Guards the reference itself: if it lost the point form, the locale comparison would prove
    // nothing.
    ASSERT_TRUE(esperado.contains("<valor>1500.50</valor>"));
    // Runs the generation once per locale; each run must write the same bytes.
    SobCadaLocale([&](const QString &locale) {
        gerador->Gera_Partida();
        // Compared as std::string, so gtest prints the two texts on a mismatch.
        EXPECT_EQ(le(pasta + "Partida.xml").toStdString(), esperado.toStdString()) << locale.toStdString();
        // No other file may remain in the folder, so no temporary or partial file is left behind.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"Partida.xml"});
    });
}

// The closing entries of the year, with the detail that each account's
// ESPECIFIC code calls for; written only when the month is December.
TEST_F(PartidaPass, ClosingRunsOnlyInDecember)
{
    // Chart accounts with ESPECIFIC codes for movement, revenue, expense and remainders, and one
    // code whose third character is outside 1 to 7.
    fx.run(QString::fromUtf8(R"(
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN, ESPECIFIC) VALUES ('111110200', 'BANCO', 'F', '(05) Movimentação Financeira');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN, ESPECIFIC) VALUES ('621200100', 'RECEITA REALIZADA', NULL, '(02) Receita Orçamentária');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN, ESPECIFIC) VALUES ('622130500', 'EMPENHADO A PAGAR', NULL, '(04) Despesa Orçamentária');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN, ESPECIFIC) VALUES ('632100100', 'RP A PAGAR', NULL, '(07) Restos a Pagar');
INSERT INTO CONPLA_TCE (BALCO, NOME, IDENTIFICADOR_SUP_FINAN, ESPECIFIC) VALUES ('999000000', 'OUTRA', NULL, 'XX9 OUTRA');
)"));
    auto &c = fx.conn();
    // A closing line: December, IE 30 and a non-empty EVTCE, the three things the closing select
    // requires.
    const auto dezembro = [](int seq, const QVariantMap &campos) {
        // These override the May defaults, so one line builder serves both months.
        return mais(maio(seq, campos), {{"DATAE", QDate(2024, 12, 31)}, {"IE", 30}, {"EVTCE", "900"}});
    };
    const QVariantMap banco{{"CONTA", 10},        {"BANCO", "001"}, {"AGENCIA", "1234"}, {"CONTA_XML", "12345"},
                            {"DVCONTA_XML", "6"}, {"NDOC", "ENC1"}, {"VINGRUPO", "001"}};
    const QVariantMap despesa{{"CODIF", 7},           {"CDFUNCAO", "04"},     {"CDSUBFUNCAO", "122"},
                              {"CDPROGRAMA", "0002"}, {"CDPROJATIV", "2003"}, {"CDCATEC", "3.3.90.39.00"},
                              {"VINGRUPO", "001"},    {"CODLO", "010201"},    {"VINCODIGO", "0000"}};
    // credits over debits and debits over credits both give 150.00
    linha(c, dezembro(601, mais(cre("111110200", 100), banco)));
    // With the credit of 100 above, this sums to a credit row of 150; the debit below gives a
    // separate row of -150, written as 150.
    linha(c, dezembro(601, mais(cre("111110200", 50), banco)));
    linha(c, dezembro(601, mais(deb("111110200", 150), banco)));
    // the origin code, else the line's own code followed by 00
    linha(c,
          dezembro(602, mais(deb("621200100", 200), {{"FICHA_REC", 5}, {"CODRE", "11120410"}, {"VINGRUPO", "001"}})));
    // Record 1's origin, "1.1.1.2.50.01.00" without dots, is "1112500100". The line above, on
    // record 5, has no origin, so its code becomes "11120410" + "00".
    linha(c, dezembro(602, mais(deb("621200100", 20), {{"FICHA_REC", 1}, {"CODRE", "11125001"}, {"VINGRUPO", "001"}})));
    // The chart row of 351120100 has no ESPECIFIC, so TIPO is '0' and every detail column is null.
    linha(c, dezembro(603, deb("351120100", 75)));                                         // no ESPECIFIC code: type 0
    linha(c, dezembro(604, mais(mais(cre("632100100", 300), despesa), {{"PKEMP", 300}}))); // layout 7
    linha(c, dezembro(605, mais(mais(cre("622130500", 80), despesa), {{"PKEMP", 200}})));  // layout 4
    // The code 'XX9 OUTRA' has a third character of '9', which becomes this row's TIPO.
    linha(c, dezembro(606, deb("999000000", 10)));                                         // a type outside 1 to 7
    // not closing lines of December
    linha(c, mais(dezembro(607, deb("351120100", 1)), {{"EVTCE", QVariant()}}));
    // An empty EVTCE fails the closing's non-empty test, just as the null above does.
    linha(c, mais(dezembro(608, deb("351120100", 1)), {{"EVTCE", ""}}));
    linha(c, mais(dezembro(609, deb("351120100", 1)), {{"DATAE", QDate(2024, 11, 30)}}));
    // IE 29 is below the closing's lower limit of 30.
    linha(c, mais(dezembro(610, deb("351120100", 1)), {{"IE", 29}}));

    // In May the closing is skipped, and these December lines match no other section, so the file
    // is an empty list.
    gerador->Gera_Partida(); // May
    EXPECT_EQ(le(pasta + "Partida.xml"), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lista/>\n"));

    // Both month fields are switched to December before the window is opened.
    gerador->sdtMes = gerador->_cboMes = QStringLiteral("12");
    abreJanela();
    const QByteArray esperado = le(QStringLiteral(CORVANE_FIXTURES "/../xmlgen/golden/partida_dezembro.xml"));
    SobCadaLocale([&](const QString &locale) {
        gerador->Gera_Partida();
        EXPECT_EQ(le(pasta + "Partida.xml").toStdString(), esperado.toStdString()) << locale.toStdString();
        // The step label shows the last section run, which in December is the closing.
        EXPECT_EQ(tela->lblArq->text(), QStringLiteral("ENCERRAMENTO"));
    });
}

// Expense, remainder and consignment partidas as the file carries them:
// the kind of entry read from the row or constant by section, the layout
// by type, the grouped interest lines, the reclassification's own document.
TEST_F(PartidaPass, ExpenseAndConsignmentPartidasAsWritten)
{
    // Lines for commitment, interest, reclassification, consignment, remainder payment and
    // destination reclassification, written once per locale and compared with one reference file.
    auto &c = fx.conn();
    const QVariantMap dotacao{{"CDFUNCAO", "04"},     {"CDSUBFUNCAO", "122"},      {"CDPROGRAMA", "0002"},
                              {"CDPROJATIV", "2003"}, {"CDCATEC", "3.3.90.39.00"}, {"VINGRUPO", "001"},
                              {"CODLO", "010201"},    {"VINCODIGO", "0110"}};
    // A commitment debit on 62211 with allocation fields, which section 4 takes as ordinary.
    linha(c, maio(701, mais(mais(mais(deb("622110000", 500), emp(200)), dotacao), {{"EVTCE", "4"}})));
    // A debit on 6221301 whose description holds ANULA.
    linha(c,
          maio(702,
               mais(mais(mais(deb("622130100", 80.5), emp(200)), dotacao),
                    {{"EVTCE", "4"}, {"DISCRI", "ANULACAO DO EMPENHO"}})));
    linha(c, maio(703, mais(deb("342400000", 10), {{"EVENTO", "3.R.073"}, {"ISF", "F"}})));
    linha(c, maio(703, mais(deb("342400000", 20.25), {{"EVENTO", "3.R.073"}})));
    // CODIF 99 has no supplier row, so the creditor columns of this interest credit are empty.
    linha(c, maio(703, mais(cre("211420000", 30.25), {{"EVENTO", "3.R.073"}, {"CODIF", 99}})));
    // A reclassification of entry kind 2 whose DESPESA_EMP columns come from NDOC and ANO_DOC.
    linha(c,
          maio(704,
               mais(cre("531100000", 12),
                    {{"IE", 2},
                     {"EVENTO", "4.R.40"},
                     {"NDOC", "16"},
                     {"ANO_DOC", "2023"},
                     {"CDFUNCAO", "04"},
                     {"CDSUBFUNCAO", "122"},
                     {"CDCATEC", "3.3.90.39"},
                     {"VINGRUPO", "001"}})));
    // A 21881 debit with ANULA, which section 186 writes once as a reversal.
    linha(c, maio(705, mais(deb("218810100", 7), {{"EVENTO", "3.R.055B"}, {"DISCRI", "ANULACAO"}, {"CODIF", 7}})));
    // A remainder payment through the bank, carrying the full movement fields.
    linha(c,
          maio(706,
               mais(mais(cre("111110100", 300), resto(300)),
                    {{"DISCRI", "PAGAMENTO"},
                     {"CONTA", 10},
                     {"BANCO", "001"},
                     {"AGENCIA", "1234"},
                     {"CONTA_XML", "12345"},
                     {"DVCONTA_XML", "6"},
                     {"NDOC", "OP77"}})));
    linha(c, maio(707, mais(deb("821110000", 40), {{"IE", 2}, {"EVTCE", "369"}, {"VINGRUPO", "002"}})));
    // Same account, side and group as the line above, so section 369 sums them into 42.5.
    linha(c, maio(707, mais(deb("821110000", 2.5), {{"IE", 2}, {"EVTCE", "369"}, {"VINGRUPO", "002"}})));

    const QByteArray esperado = le(QStringLiteral(CORVANE_FIXTURES "/../xmlgen/golden/partida_despesa_maio.xml"));
    SobCadaLocale([&](const QString &locale) {
        gerador->Gera_Partida();
        EXPECT_EQ(le(pasta + "Partida.xml").toStdString(), esperado.toStdString()) << locale.toStdString();
    });
}

// A month with no lines still writes an empty list and fills the status row with the file's path.
TEST_F(PartidaPass, EmptyMonthStillShowsSuccess)
{
    abreJanela();
    gerador->Gera_Partida();
    EXPECT_EQ(le(pasta + "Partida.xml"), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lista/>\n"));
    QTreeWidgetItem *l = linhaPartida();
    ASSERT_NE(l, nullptr);
    // The test expects the text "2" in the status row's second column after a run that produced no
    // partidas.
    EXPECT_EQ(l->text(1), QStringLiteral("2"));
    // The fifth column holds the full path of the written file.
    EXPECT_EQ(l->text(4), pasta + "Partida.xml");
    // outside December the last step is the last section before the closing
    ASSERT_TRUE(secoesPartida().back().soDezembro);
    // The closing is last and skipped outside December, so the label ends on the caption before
    // it.
    EXPECT_EQ(tela->lblArq->text(), secoesPartida().at(secoesPartida().size() - 2).legenda);
}

// A section that fails midway must leave the earlier Partida.xml untouched, add no file, and leave
// the failing section's caption on the label.
TEST_F(PartidaPass, FailingSectionKeepsThePreviousFileAndNamesTheSection)
{
    abreJanela();
    // A forecast line, so that sections 1, 2 and 14 run, and section 1 finds rows, before the
    // failure.
    linha(fx.conn(), maio(7, mais(arrec(1), mais(cre("621100000"), {{"IE", 2}, {"RECEIT", QVariant()}}))));
    // Known content for the earlier file; after the failed run it must read back byte for byte.
    const QByteArray anterior("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lista>\n  <partida/>\n</lista>\n");
    {
        QFile f(pasta + "Partida.xml");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    // The collection sections read the variation mark of the revenue record;
    // an older database without it fails there, after sections 1, 2 and 14.
    fx.conn().execute(QStringLiteral("ALTER TABLE RECDIS DROP CONTR_VARIACAO"));

    // The failure of section 15 reaches the caller as an exception.
    EXPECT_ANY_THROW(gerador->Gera_Partida());
    // The earlier file keeps its content, so the new rows were not written over it.
    EXPECT_EQ(le(pasta + "Partida.xml"), anterior);
    // No partial or temporary file remains next to it.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"Partida.xml"});
    // The label names section 15, the first section to read the dropped column.
    EXPECT_EQ(tela->lblArq->text(),
              QStringLiteral("15-ARRECADAÇÃO DA RECEITA APÓS A OCORRÊNCIA DO FATO GERADOR - CRÉDITOS A CURTO PRAZO"));
    QTreeWidgetItem *l = linhaPartida();
    ASSERT_NE(l, nullptr);
    // The status row exists, but its second column stays empty, since the run never finished.
    EXPECT_TRUE(l->text(1).isEmpty()); // still being filled
}
