// The query of "Lancamento.xml" as text, and the bytes of the XML writer.
#include "support/Conteudo.h"
#include "support/LimiteArquivo.h"
#include "xmlgen/LancamentoBlocos.h"
#include "xmlgen/XmlListWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Entity filter appended to every block's where clause. Its leading space plus the space the block
// already puts after the month gives the double space the expected texts carry, as in "= '03'  AND
// a.UG = '5' ".
const QString FILTRO_5 = QStringLiteral(" AND a.UG = '5' ");

// Splits the query at each "union ", so each element holds one select. The first element is the
// first block, and the last keeps the trailing " order by 2,1".
QStringList Blocos(const QString &sql)
{
    QStringList b = sql.split(QStringLiteral("union "));
    return b;
}

// The event code of every block, in union order, with O/E for the kind.
QStringList Sequencia(const QString &sql)
{
    // One entry per block whose TIPO is a quoted literal, such as "4E" for code 4 in its reversal
    // form.
    QStringList seq;
    // Static, so it is compiled once. It captures the digits of the literal TIPO and the word in
    // the TIPO_LANC slot. The December closing block takes TIPO from a.EVTCE, so it never matches
    // and is left out of the sequence.
    static const QRegularExpression re(
        QStringLiteral("select distinct '(\\d+)' as TIPO, a.SEQ_QUILMAR as NUMERO, '(\\w+)'"));
    for (const QString &b : Blocos(sql)) {
        const auto m = re.match(b);
        // Any kind other than ESTORNO counts as O. The A and B blocks are both ORDINARIO, so a
        // code with two blocks shows up as two equal "O" entries.
        if (m.hasMatch())
            seq << m.captured(1)
                    + (m.captured(2) == QLatin1String("ESTORNO") ? QStringLiteral("E") : QStringLiteral("O"));
    }
    return seq;
}

// Finds the event by code in lanc::Eventos() and builds that one block for the variant, with March
// and entity 5 unless told otherwise. An unknown code records a non-fatal failure and returns an
// empty string, so the caller's comparison fails as well.
QString Bloco(const QString &codigo, lanc::Variante v, const QString &mes = QStringLiteral("03"),
              const QString &filtro = FILTRO_5)
{
    for (const lanc::Evento &ev : lanc::Eventos())
        if (QLatin1String(ev.codigo) == codigo)
            return lanc::SqlBloco(ev, v, mes, filtro);
    ADD_FAILURE() << "no code " << codigo.toStdString();
    return {};
}

// ORGAO comes from characters 3–4 of CODLO and UNIDADE from characters 5–6, with '12' and '10'
// when CODLO is null. For example, CODLO "0102030" gives ORGAO "02" and UNIDADE "03".
const QString COLUNAS_LOCAL = QStringLiteral("coalesce(substring(a.CODLO from 3 for 2), '12') as ORGAO, "
                                             "coalesce(substring(a.CODLO from 5 for 2), '10') as UNIDADE");
// History taken from the commitment's PRODU, cut to 1024 characters. When there is no PRODU it
// falls back to the journal line's DISCRI. Blocks 4, 53, 55, 88 and 319 share this text.
const QString E_PRODU = QStringLiteral("COALESCE(CAST(SUBSTRING(E.PRODU FROM 1 FOR 1024) AS VARCHAR(1024)), A.DISCRI)");
// Inner joins to the plan, the expense allotment (through FICHA_DES) and the commitment (through
// PKEMP). A journal line without a match in any of them drops out of the block.
const QString JOINS_PDE =
    QStringLiteral(" inner join CONPLA_TCE c on c.BALCO = a.BALCO inner join DESDIS d on d.FICHA = "
                   "a.FICHA_DES inner join DESPES E on E.PKEMP = a.PKEMP");
// Entry kind strictly between 1 and 30, March, and entity 5. Kinds 1 and 30 and above are left
// out; kind 30 and above is what the December closing block picks up.
const QString ONDE_1A30 = QStringLiteral(" where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 and "
                                         "EXTRACT(MONTH FROM a.DATAE) = '03'  AND a.UG = '5' ");

} // namespace

// Checks the whole March query against the table: which blocks appear, in what order, and the text
// every block must carry.
TEST(LancamentoSql, EveryCodeOfTheTableInOrderWithItsBlocks)
{
    // 51 codes: ordinary only, ordinary + reversal, or blocks A and B.
    const QString sql = lanc::SqlLancamento(QStringLiteral("03"), QStringLiteral("03"), FILTRO_5);
    // 81 entries: 51 codes, 30 of which have a second block, either a reversal or a block B. Codes
    // 64 to 75 (except 73) and 69 hold their A/B pair as two "O" entries.
    const QStringList esperado = {
        "1O",   "2O",   "4O",   "4E",   "6O",   "6E",   "8O",   "14O",  "15O",  "15E",  "16O",  "16E",  "18O",  "19O",
        "22O",  "22E",  "28O",  "42O",  "42E",  "51O",  "53O",  "53E",  "54O",  "54E",  "55O",  "55E",  "58O",  "58E",
        "64O",  "64O",  "65O",  "65O",  "66O",  "66O",  "67O",  "67O",  "69O",  "69O",  "70O",  "70O",  "71O",  "71O",
        "72O",  "72O",  "74O",  "74O",  "75O",  "75O",  "76O",  "83O",  "83E",  "85O",  "85E",  "86O",  "86E",  "88O",
        "88E",  "89O",  "91O",  "117O", "117E", "148O", "182O", "186O", "186E", "189O", "192O", "192E", "226O", "226E",
        "231O", "231E", "267O", "303O", "319O", "319E", "348O", "369O", "400O", "443O", "455O"};
    // Order matters: the expected list follows the union order of the table, not numeric order.
    EXPECT_EQ(Sequencia(sql), esperado);
    // The 81 selects equal the 81 sequence entries, so in March every block has a literal code and
    // none is a closing block.
    EXPECT_EQ(sql.count(QStringLiteral("select distinct")), 81);
    // Every block carries the month and the entity.
    EXPECT_EQ(sql.count(QStringLiteral("and EXTRACT(MONTH FROM a.DATAE) = '03'  AND a.UG = '5' ")), 81);
    // Outside December the closing block is never added.
    EXPECT_FALSE(sql.contains(QStringLiteral("ENCERRAMENTO")));
    // A single ordering closes the union, by NUMERO (column 2) and then TIPO (column 1).
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" order by 2,1")));
}

// December adds exactly one select after the 81 blocks of the table.
TEST(LancamentoSql, DecemberAddsTheClosingBlockLast)
{
    // A group is passed as an OR over entities, and it lands after the closing block's conditions
    // just as an entity filter does.
    const QString filtro = QStringLiteral(" AND (a.UG=1 OR a.UG=2)");
    const QString sql = lanc::SqlLancamento(QStringLiteral("12"), QStringLiteral("12"), filtro);
    EXPECT_EQ(sql.count(QStringLiteral("select distinct")), 82);
    // The closing block takes TIPO from a.EVTCE, requires a non-empty EVTCE and a.IE >= 30, and
    // has no month condition. It removes 'DESCONTO' from the history and, for codes 168 and 173
    // only, keeps the first 25 characters.
    const QString fim = QStringLiteral(
        "union select distinct   a.EVTCE as TIPO, a.SEQ_QUILMAR as NUMERO, 'ENCERRAMENTO' as TIPO_LANC, a.DATAE as "
        "DATA, CASE    WHEN (a.evtce = '168') or (a.evtce = '173') THEN substring(replace(a.DISCRI, 'DESCONTO', '') "
        "FROM 1 FOR 25)   ELSE replace(a.DISCRI, 'DESCONTO', '')  END as HISTORICO,    coalesce(substring(a.CODLO "
        "from 3 for 2), '12') as ORGAO,   coalesce(substring(a.CODLO from 5 for 2), '10') as UNIDADE from CONDIA_TCE "
        "a where a.SEQ_QUILMAR is not null and ((a.EVTCE is not null) and (a.EVTCE <> '')) and a.IE >= 30  AND "
        "(a.UG=1 OR a.UG=2) order by 2,1");
    // On failure it prints the last 700 characters, enough to show the whole closing block.
    EXPECT_TRUE(sql.endsWith(fim)) << sql.right(700).toStdString();
    // The closing block comes after the last block of the table.
    EXPECT_LT(sql.indexOf(QStringLiteral("'455' as TIPO")), sql.indexOf(QStringLiteral("'ENCERRAMENTO'")));
    // The month of the run only decides the closing block; the month of the selects is sdtMes.
    EXPECT_FALSE(lanc::SqlLancamento(QStringLiteral("12"), QStringLiteral("11"), filtro)
                     .contains(QStringLiteral("ENCERRAMENTO")));
}

// With an empty filter, no entity condition is added, though the month still appears once in each
// of the 81 blocks.
TEST(LancamentoSql, NoEntityFilterLeavesNoEntityCondition)
{
    const QString sql = lanc::SqlLancamento(QStringLiteral("05"), QStringLiteral("05"), QString());
    EXPECT_FALSE(sql.contains(QStringLiteral("a.UG")));
    EXPECT_EQ(sql.count(QStringLiteral("EXTRACT(MONTH FROM a.DATAE) = '05' ")), 81);
}

// Blocks written out by hand from the table of events.
TEST(LancamentoSql, BlocksAsTheTableDescribesThem)
{
    // One hand-written block: code, variant and the exact SQL text expected.
    struct Caso {
        const char *codigo;
        lanc::Variante v;
        QString sql;
    };
    // Shared pieces (COLUNAS_LOCAL, E_PRODU, JOINS_PDE, ONDE_1A30) are concatenated so that
    // differences stand out. Revenue blocks 1, 2, 16 and 148 use the literal '12' and '10' instead
    // of CODLO. Blocks 2 and 348 carry no IE condition. Blocks 1 and 148 differ only in which of
    // DEBIT and CREDI each account prefix requires.
    const QList<Caso> casos = {
        {"1", lanc::Variante::Ordinario,
         "select distinct '1' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, a.DATAE as DATA, a.DISCRI "
         "as HISTORICO, '12' as ORGAO, '10' as UNIDADE from CONDIA_TCE a inner join RECDIS b on b.FICHA = a.FICHA_REC "
         "where a.SEQ_QUILMAR is not null and a.IE = 2 and EXTRACT(MONTH FROM a.DATAE) = '03'  AND a.UG = '5'  and "
         "((a.BALCO like '6211%' and a.CREDI > 0.00) or (a.BALCO like '5211%' and a.DEBIT > 0.00)) "},
        {"2", lanc::Variante::Ordinario,
         "select distinct '2' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, a.DATAE as DATA, a.DISCRI "
         "as HISTORICO, '12' as ORGAO, '10' as UNIDADE from CONDIA_TCE a inner join RECDIS b on b.FICHA = a.FICHA_REC "
         "where a.SEQ_QUILMAR is not null and EXTRACT(MONTH FROM a.DATAE) = '03'  AND a.UG = '5'  and "
         "((a.BALCO like '6211%' and a.CREDI > 0.00) or (a.BALCO like '52121%' and a.DEBIT > 0.00)) and "
         "(a.EVENTO = '10.R.001') "},
        {"4", lanc::Variante::Estorno,
         "select distinct '4' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ESTORNO' as TIPO_LANC, a.DATAE as DATA, " + E_PRODU
             + " as HISTORICO, " + COLUNAS_LOCAL + " from CONDIA_TCE a" + JOINS_PDE + ONDE_1A30
             + " and ((a.BALCO like '6221301%' and a.DEBIT > 0.00) or (a.BALCO like '62211%' and a.CREDI > 0.00)) and "
               "a.EVTCE = '4' and upper(a.DISCRI) like '%ANULA%' "},
        {"6", lanc::Variante::Estorno,
         "select distinct '6' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ESTORNO' as TIPO_LANC, a.DATAE as DATA, "
         "COALESCE(CAST(SUBSTRING(D.PRODU FROM 1 FOR 1024) AS VARCHAR(1024)), A.DISCRI) as HISTORICO, "
             + COLUNAS_LOCAL
             + " from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO left join VIEWLIQ D ON D.PKEMP = "
               "A.PKEMP and d.numsub = a.numliq"
             + ONDE_1A30 + " and ((a.BALCO like '115%' and a.DEBIT > 0.00)) and a.EVENTO = '3.R.020.1' "},
        {"16", lanc::Variante::Ordinario,
         "select distinct '16' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, a.DATAE as DATA, "
         "COALESCE(C.HISTO, A.DISCRI) as HISTORICO, '12' as ORGAO, '10' as UNIDADE from CONDIA_TCE a inner join "
         "RECDIS b on b.FICHA = a.FICHA_REC inner join RECEIT C on C.NLANC = A.RECEIT"
             + ONDE_1A30
             + " and ((a.BALCO like '6211%' and a.DEBIT > 0.00) or (a.BALCO like '6212%' and a.CREDI > 0.00) or "
               "(a.BALCO like '11111%' and a.DEBIT > 0.00)) and a.RECEIT is not null and coalesce(substring(a.NDOC "
               "from 1 for 3), 'XXX') <> 'REX' and (substring(a.CODRE from 1 for 3) <> '111' OR (substring(a.CODRE "
               "from 1 for 3) = '111' and b.CONTR_VARIACAO = 'V')) and upper(a.DISCRI) not like '%9510%' "},
        {"51", lanc::Variante::Ordinario,
         "select distinct '51' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, a.DATAE as DATA, "
         "'APROPRIACAOO DOS DESCONTOS RETIDOS NO PAGAMENTO DA DESPESA' as HISTORICO, "
             + COLUNAS_LOCAL + " from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO" + ONDE_1A30
             + " and ((a.BALCO like '6221303%' and a.DEBIT > 0.00) or (a.BALCO like '6221304%' and a.CREDI > 0.00)) "
               "and a.ORDPGSEQ is not null and a.PKEMP is not null and (a.EVENTO = '3.R.040B') "},
        {"53", lanc::Variante::Estorno,
         "select distinct '53' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ESTORNO' as TIPO_LANC, a.DATAE as DATA, " + E_PRODU
             + " as HISTORICO, " + COLUNAS_LOCAL + " from CONDIA_TCE a" + JOINS_PDE + ONDE_1A30
             + " and ((a.BALCO like '6221301%' and a.CREDI > 0.00) or (a.BALCO like '6221303%' and a.DEBIT > 0.00)) "
               "and a.NUMLIQ is not null and a.PKEMP is not null and e.BALCO_DEBITO like '3%' and coalesce(d.EXTRA, "
               "'N') = 'N' and a.EVENTO <> '2.R.004' and upper(a.DISCRI) like '%ANULAÇÃO LIQUIDAÇÃO%' "},
        {"55", lanc::Variante::Ordinario,
         "select distinct '55' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, a.DATAE as DATA, " + E_PRODU
             + " as HISTORICO, " + COLUNAS_LOCAL + " from CONDIA_TCE a" + JOINS_PDE + ONDE_1A30
             + " and ((a.BALCO like '6221301%' and a.DEBIT > 0.00) or (a.BALCO like '6221303%' and a.CREDI > 0.00)) "
               "and a.NUMLIQ is not null and a.PKEMP is not null and e.BALCO_DEBITO like '115%' and "
               "coalesce(d.EXTRA, 'N') = 'N' and upper(a.DISCRI) like 'LIQ%' and a.EVENTO NOT IN ('2.R.004', "
               "'3.R.020.1') "},
        {"69", lanc::Variante::BlocoB,
         "select distinct '69' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, a.DATAE as DATA, a.DISCRI "
         "as HISTORICO, "
             + COLUNAS_LOCAL
             + " from CONDIA_TCE a where a.SEQ_QUILMAR is not null and a.IE > 2 and a.IE < 30 and EXTRACT(MONTH FROM "
               "a.DATAE) = '03'  AND a.UG = '5'  and ((a.BALCO like '5221303%' and a.DEBIT > 0.00) or (a.BALCO like "
               "'5221399%' and a.CREDI > 0.00)) and a.PKEMP is null and A.EVENTO = '10.R.008' and A.EVTCE = '69' "},
        {"88", lanc::Variante::Estorno,
         "select distinct '88' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ESTORNO' as TIPO_LANC, a.DATAE as DATA, " + E_PRODU
             + " as HISTORICO, " + COLUNAS_LOCAL
             + " from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO inner join DESPES E on E.PKEMP = "
               "a.PKEMP inner join DESDIS d on d.FICHA = e.FICHA"
             + ONDE_1A30
             + " and ((a.BALCO like '6311%' and a.CREDI > 0.00) or (a.BALCO like '6313%' and a.DEBIT > 0.00)) and "
               "e.BALCO_DEBITO like '115%' and a.PKEMP is not null and coalesce(d.EXTRA, 'N') = 'S' and "
               "coalesce(d.RPROC, 'N') = 'N' and d.BALCO like '3211%' and upper(a.DISCRI) like 'LIQ%' and a.EVENTO "
               "NOT IN ('3.R.020.1') and upper(a.DISCRI) like '%ANULA%' "},
        {"91", lanc::Variante::Ordinario,
         "select distinct '91' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, a.DATAE as DATA, a.DISCRI "
         "as HISTORICO, "
             + COLUNAS_LOCAL + " from CONDIA_TCE a" + ONDE_1A30 + " and a.EVENTO = '3.R.077' "},
        {"117", lanc::Variante::Estorno,
         "select distinct '117' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ESTORNO' as TIPO_LANC, a.DATAE as DATA, CASE WHEN "
         "upper(substring(a.DISCRI from 1 for 11)) = 'ARRECADAÇÃO' THEN substring(a.DISCRI from 13) WHEN "
         "upper(substring(a.DISCRI from 1 for 19)) = 'DEDUÇÃO ARRECADAÇÃO' THEN substring(a.DISCRI from 21) WHEN "
         "upper(substring(a.DISCRI from 1 for 18)) = 'LANÇAMENTO DEDUÇÃO' THEN substring(a.DISCRI from 20) ELSE "
         "a.DISCRI END as HISTORICO, "
             + COLUNAS_LOCAL + " from CONDIA_TCE a" + ONDE_1A30
             + " and (a.BALCO like '1111%') and a.EVENTO = '15.R.001' and upper(a.DISCRI) like '%9510%' and "
               "upper(a.DISCRI) like '%ANULA%' "},
        {"148", lanc::Variante::Ordinario,
         "select distinct '148' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, a.DATAE as DATA, a.DISCRI "
         "as HISTORICO, '12' as ORGAO, '10' as UNIDADE from CONDIA_TCE a inner join RECDIS b on b.FICHA = a.FICHA_REC "
         "where a.SEQ_QUILMAR is not null and a.IE = 2 and EXTRACT(MONTH FROM a.DATAE) = '03'  AND a.UG = '5'  and "
         "((a.BALCO like '6211%' and a.DEBIT > 0.00) or (a.BALCO like '5211%' and a.CREDI > 0.00)) "},
        {"192", lanc::Variante::Estorno,
         "select distinct '192' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ESTORNO' as TIPO_LANC, a.DATAE as DATA, "
         "COALESCE(CAST(SUBSTRING(D.PRODU FROM 1 FOR 1024) AS VARCHAR(1024)), A.DISCRI) as HISTORICO, "
             + COLUNAS_LOCAL
             + " from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO inner join DESPES D on D.PKEMP = "
               "A.PKEMP"
             + ONDE_1A30
             + " and ((a.BALCO like '2188101%' and a.CREDI > 0.00) or (a.BALCO like '1111%' and a.DEBIT > 0.00) or "
               "(a.BALCO like '8211302%' and a.CREDI > 0.00) or (a.BALCO like '82114%' and a.DEBIT > 0.00)) and "
               "((coalesce(substring(a.NDOC from 1 for 3), 'XXX') = 'REX') or (coalesce(substring(a.NDOC from 1 for "
               "3), 'XXX') = 'DEX')) and a.EVENTO NOT IN ('3.R.040','3.R.040B','3.R.056','3.R.0561','3.R.060') and "
               "(a.EVTCE is null or a.EVTCE <> '189') and upper(a.DISCRI) like '%ANULA%' "},
        {"319", lanc::Variante::Estorno,
         "select distinct '319' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ESTORNO' as TIPO_LANC, a.DATAE as DATA, " + E_PRODU
             + " as HISTORICO, " + COLUNAS_LOCAL + " from CONDIA_TCE a" + JOINS_PDE + ONDE_1A30
             + " and ((a.BALCO like '6221301%' and a.DEBIT > 0.00) or (a.BALCO like '62211%' and a.CREDI > 0.00)) and "
               "a.EVTCE = '319' and upper(a.DISCRI) like '%ANULA%' "},
        {"348", lanc::Variante::Ordinario,
         "select distinct '348' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, a.DATAE as DATA, a.DISCRI "
         "as HISTORICO, "
             + COLUNAS_LOCAL
             + " from CONDIA_TCE a where a.SEQ_QUILMAR is not null and EXTRACT(MONTH FROM a.DATAE) = '03'  AND a.UG = "
               "'5'  and a.EVENTO = '3.R.079.4' "},
        {"443", lanc::Variante::Ordinario,
         "select distinct '443' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, a.DATAE as DATA, a.DISCRI "
         "as HISTORICO, "
             + COLUNAS_LOCAL
             + " from CONDIA_TCE a where a.SEQ_QUILMAR is not null and a.IE = 2 and EXTRACT(MONTH FROM a.DATAE) = "
               "'03'  AND a.UG = '5'  and ((a.BALCO like '53%' and a.CREDI > 0.00) or (a.BALCO like '53%' and "
               "a.DEBIT > 0.00)) and a.EVENTO = '4.R.40' "},
    };
    // Each case goes through Bloco with March and entity 5, and the failure message names the
    // code.
    for (const Caso &c : casos)
        EXPECT_EQ(Bloco(QString::fromLatin1(c.codigo), c.v), c.sql) << "code " << c.codigo;
}

// ------------------------------------------------------------------ writer

TEST(XmlListWriter, FixedBytesNestingAndEmptyElements)
{
    // A fresh folder per test, so leftover files from other tests can't be counted.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lancamento.xml"));
    {
        // The scope ends before reading, so the writer is destroyed only after finish() has
        // completed the file.
        XmlListWriter w(path);
        // begin() writes the declaration and opens the lista root. Each nesting level indents two
        // more spaces, as the expected bytes show.
        w.begin();
        w.startElement("lancamento");
        w.element("numero", QStringLiteral("00000000123"));
        // An empty value is written as a self-closing element (<historico/>), not as an open and
        // close pair.
        w.element("historico", QString());
        w.startElement("unidadeOrcamentaria");
        w.element("codigo", QStringLiteral("03"));
        w.startElement("orgao");
        w.element("codigo", QStringLiteral("02"));
        // Each endElement() closes the innermost open element. The three calls close orgao,
        // unidadeOrcamentaria and lancamento, in that order.
        w.endElement();
        w.endElement();
        w.endElement();
        // finish() closes the root; without it the file is not put in place.
        w.finish();
    }
    // Bytes compared exactly: declaration, LF line ends and a final newline included.
    EXPECT_EQ(Conteudo(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<lista>\n"
                         "  <lancamento>\n"
                         "    <numero>00000000123</numero>\n"
                         "    <historico/>\n"
                         "    <unidadeOrcamentaria>\n"
                         "      <codigo>03</codigo>\n"
                         "      <orgao>\n"
                         "        <codigo>02</codigo>\n"
                         "      </orgao>\n"
                         "    </unidadeOrcamentaria>\n"
                         "  </lancamento>\n"
                         "</lista>\n"));
    {
        // A second writer on the same path replaces the first file's contents completely.
        XmlListWriter w(path);
        w.begin();
        w.finish();
    }
    // A root with no children collapses to <lista/>, the same bytes a month without lines produces
    // in the database tests below.
    EXPECT_EQ(Conteudo(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lista/>\n"));
}

// Covers the escaping rules and the UTF-8 length boundaries in one string.
TEST(XmlListWriter, EscapesMarkupAndBlanksCharactersXmlCannotHold)
{
    QByteArray out;
    // 0x01, 0x0B, the noncharacter 0xFFFE and the lone surrogates 0xD800 and 0xDC00 each become
    // one space. Tab and LF are kept as they are. CR becomes &#13;. The paired surrogates of
    // U+1F600 become one 4-byte sequence. 0x7F, 0x80, 0x7FF, 0x800 and 0xFFFD test the boundaries
    // between 1, 2 and 3 bytes.
    const QString texto = QStringLiteral("A&B <c> \"d\" 'e' ") + QChar(0x01) + QChar(0x0B) + QStringLiteral("f\tg")
        + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("h ç ") + QString::fromUcs4(U"\U0001F600")
        + QStringLiteral(" l1\r\nl2\r") + QChar(0xDC00) + QChar(0x7F) + QChar(0x80) + QChar(0x7FF) + QChar(0x800)
        + QChar(0xFFFD);
    // Static and appends to out, so no file or writer state is needed.
    XmlListWriter::appendEscaped(out, texto);
    // Quotes and apostrophes stay literal in text content; only &, < and > are escaped.
    EXPECT_EQ(out,
              QByteArray("A&amp;B &lt;c&gt; \"d\" 'e'   f\tg  h \xc3\xa7 \xf0\x9f\x98\x80"
                         " l1&#13;\nl2&#13; \x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbd"));
}

// A raw CR would be normalized by any XML parser, so only the &#13; form lets CR LF and a lone CR
// come back unchanged.
TEST(XmlListWriter, CarriageReturnSurvivesParsing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lancamento.xml"));
    // Holds both a CR LF pair and a lone CR before "fim".
    const QString historico = QStringLiteral("linha 1\r\nlinha 2\rfim");
    {
        XmlListWriter w(path);
        w.begin();
        w.startElement("lancamento");
        w.element("historico", historico);
        w.endElement();
        w.finish();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader r(&f);
    QString lido;
    // Scans the whole document, so a parse error anywhere shows up in hasError() below.
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("historico"))
            lido = r.readElementText();
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(lido, historico);
}

// A writer destroyed without finish() must leave the previous file byte for byte and no temporary
// file beside it.
TEST(XmlListWriter, UnfinishedFileLeavesTheOldOneWholeAndNoPartialFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lancamento.xml"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents\n");
    }
    {
        XmlListWriter w(path);
        w.begin();
        // Writes enough to the disk that a writer writing straight to the target would already
        // have overwritten the old contents.
        for (int i = 0; i < 5000; ++i) { // more than one buffer's worth reaches the disk
            w.startElement("lancamento");
            w.element("historico", QStringLiteral("linha %1 com algum texto para encher o arquivo").arg(i));
            w.endElement();
        }
        // destroyed without finish(), as when a pass fails
    }
    // The old contents show that the partial output never replaced the target.
    EXPECT_EQ(Conteudo(path), QByteArray("old contents\n"));
    // Hidden is included so that a dot-named temporary file would also be caught.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Lancamento.xml")});
}

namespace {
// Enough records for several buffers' worth.
void EscreveRegistros(const QString &path)
{
    // Writes 5000 similar records and finishes the file, so a finished file is several buffers
    // long.
    XmlListWriter w(path);
    w.begin();
    for (int i = 0; i < 5000; ++i) {
        w.startElement("lancamento");
        w.element("historico", QStringLiteral("linha %1 com algum texto para encher o arquivo").arg(i));
        w.endElement();
    }
    w.finish();
}
}

// A write refused anywhere must end in an exception and leave the old file alone, with no
// temporary file.
TEST(XmlListWriter, FailedWriteAnywhereKeepsTheOldFileAndLeavesNothing)
{
    QTemporaryDir inteiro;
    EscreveRegistros(inteiro.filePath(QStringLiteral("Lancamento.xml")));
    // The size of a complete file sets the last limit so that only the final flush fails.
    const qint64 tamanho = QFileInfo(inteiro.filePath(QStringLiteral("Lancamento.xml"))).size();
    // Over 3 × 65536 = 196608 bytes, so the limit of 100000 falls strictly inside the file and
    // size − 10 lies past every earlier buffer.
    ASSERT_GT(tamanho, 3 * (1 << 16));

    // The first byte; a buffer in the middle; the last, partly filled buffer
    // that goes out only when the file is finished.
    for (const qint64 limite : {qint64(0), qint64(100000), tamanho - 10}) {
        SCOPED_TRACE(limite);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Lancamento.xml"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old contents\n");
        }
        // Stays false if every write succeeded, which would mean the limit was ignored and the
        // test must fail.
        bool falhou = false;
        try {
            // Set inside the try for the duration of this one write, with the limit in bytes taken
            // from the loop.
            LimiteArquivo cheio{rlim_t(limite)};
            EscreveRegistros(path);
        } catch (const std::runtime_error &e) {
            falhou = true;
            EXPECT_NE(std::string(e.what()).find("Lancamento.xml"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(falhou);
        // The old file keeps its bytes at every limit, including 0, where not even the declaration
        // got out.
        EXPECT_EQ(Conteudo(path), QByteArray("old contents\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Lancamento.xml")});
    }
}

// ------------------------------------------------------- against a database

#include "platform/Regional.h"
#include "support/FixtureDb.h"
#include "support/JournalLine.h"
#include "support/Locales.h"
#include "xmlgen/udmGeraArqXML.h"

#include <QFileInfo>

namespace {

// Builds one journal row. A seq of 0 or less leaves SEQ_QUILMAR null. "D" puts the value in DEBIT,
// any other side in CREDI. For example, Linha(7, 5, 10, d(3, 10), "111110100", "C", 50, t42) gives
// SEQ 7, UG 5, IE 10, CREDI 50, plus the fields of t42.
QVariantMap Linha(int seq, int ug, int ie, const QDate &data, const QString &balco, const char *lado, double valor,
                  const QVariantMap &mais = {})
{
    QVariantMap m{{"SEQ_QUILMAR", seq > 0 ? QVariant(seq) : QVariant()},
                  {"UG", ug},
                  {"IE", ie},
                  {"DATAE", data},
                  {"BALCO", balco},
                  {QLatin1String(lado) == QLatin1String("D") ? "DEBIT" : "CREDI", valor}};
    // Extra fields are added last, so a key already set above is overwritten.
    for (auto it = mais.constBegin(); it != mais.constEnd(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

} // namespace

// A small accounting year: entities 5 and 6 (group 1), entity 7 outside the
// group; journal lines of March and December for several events, and decoy
// lines that no file of March for entity 5 or of December for group 1 may
// show. Shared with the tests of the run.
void InsereAnoDeTeste(plat::FbConnection &c)
{
    // Client, entities and groups the pass reads besides the journal lines.
    insertRow(c, "CADCLI", {{"CODCLI", 1}, {"MEXER", "2024"}, {"EST", "SP"}, {"CLNT1", "MUNICIPIO DE TESTE"}});
    insertRow(c, "TABEMPRESA", {{"EMPRESA", 5}, {"NOME", "PREFEITURA MUNICIPAL"}, {"TIPO", "1"}});
    insertRow(c, "TABEMPRESA", {{"EMPRESA", 6}, {"NOME", "CAMARA MUNICIPAL"}, {"TIPO", "2"}});
    // Entity 7 has a blank type and belongs to no group, so its lines must not reach group 1's
    // files.
    insertRow(c, "TABEMPRESA", {{"EMPRESA", 7}, {"NOME", "FUNDO SEM TIPO"}, {"TIPO", " "}});
    insertRow(c, "TABEMPGRUPO", {{"GRUPO", 1}, {"DESCRICAO", "CONSOLIDADO"}});
    // Group 9 has no member entities.
    insertRow(c, "TABEMPGRUPO", {{"GRUPO", 9}, {"DESCRICAO", "GRUPO VAZIO"}});
    // Group 1 holds entities 5 and 6, matching the filter GRUPO_1 below.
    insertRow(c, "TABEMPREL", {{"GRUPO", 1}, {"EMPRESA", 5}});
    insertRow(c, "TABEMPREL", {{"GRUPO", 1}, {"EMPRESA", 6}});
    // Revenue allotments 10 and 11, joined by the revenue blocks through FICHA_REC.
    insertRow(c, "RECDIS", {{"FICHA", 10}, {"EMPRESA", 5}, {"CODRE", "1112.02"}, {"CONTR_VARIACAO", "C"}});
    insertRow(c, "RECDIS", {{"FICHA", 11}, {"EMPRESA", 5}, {"CODRE", "1112.02"}, {"CONTR_VARIACAO", "C"}});
    insertRow(c, "CONPLA_TCE", {{"BALCO", "622130100"}, {"NOME", "EMPENHADO A LIQUIDAR"}});
    insertRow(c, "DESDIS", {{"FICHA", 50}, {"EMPRESA", 5}, {"EXTRA", "N"}});
    // Commitment 900 has PRODU text and 901 has none, so the liquidation history comes from PRODU
    // for one and falls back to DISCRI for the other.
    insertRow(c, "DESPES", {{"PKEMP", 900}, {"BALCO_DEBITO", "339030"}, {"PRODU", "Material de consumo"}});
    insertRow(c, "DESPES", {{"PKEMP", 901}, {"BALCO_DEBITO", "339039"}});

    // Every date falls in 2024.
    auto d = [](int m, int dia) { return QDate(2024, m, dia); };
    // Its DISCRI holds &, < and > and control character 1, so the golden file also checks
    // escaping. CODLO "0102030" gives ORGAO 02 and UNIDADE 03.
    const QVariantMap t42{
        {"EVENTO", "3.R.056"}, {"DISCRI", QStringLiteral("TRANSF & <CIA>") + QChar(1) + "X"}, {"CODLO", "0102030"}};
    // 7: transfer (42), ordinary; 8: its reversal.
    insertJournalLine(c, Linha(7, 5, 10, d(3, 10), "111110100", "C", 50, t42));
    insertJournalLine(
        c, Linha(8, 5, 10, d(3, 11), "111110200", "D", 50, {{"EVENTO", "3.R.056"}, {"DISCRI", "ESTORNO TRANSF"}}));
    // 20: one entry in three events, 117, 15 and 2.
    insertJournalLine(c,
                      Linha(20, 5, 5, d(3, 20), "111110100", "D", 30,
                            {{"EVENTO", "15.R.001"}, {"DISCRI", "ARRECADAÇÃO 9510 IPTU"}, {"CODLO", "0102030"}}));
    // The second of entry 20's three lines, with revenue fields that join RECDIS allotment 11 and
    // RECEIT.
    insertJournalLine(c,
                      Linha(20, 5, 5, d(3, 20), "621100000", "D", 30,
                            {{"EVENTO", "X"},
                             {"DISCRI", "IPTU"},
                             {"FICHA_REC", 11},
                             {"RECEIT", 1},
                             {"CODRE", "1112.02"},
                             {"CODLO", "0102030"}}));
    insertJournalLine(c,
                      Linha(20, 5, 5, d(3, 20), "521210000", "D", 30,
                            {{"EVENTO", "10.R.001"}, {"DISCRI", "PREVISAO"}, {"FICHA_REC", 11}}));
    // 30 and 31: liquidations (53), with and without the commitment's text.
    insertJournalLine(c,
                      Linha(30, 5, 5, d(3, 15), "622130100", "D", 40,
                            {{"EVENTO", "3.R.020"},
                             {"DISCRI", "LIQUIDACAO EMPENHO 12"},
                             {"PKEMP", 900},
                             {"NUMLIQ", 1},
                             {"FICHA_DES", 50},
                             {"CODLO", "0105070"}}));
    insertJournalLine(
        c,
        Linha(31, 5, 5, d(3, 16), "622130100", "D", 20,
              {{"EVENTO", "3.R.020"}, {"DISCRI", "LIQ. SERVICOS"}, {"PKEMP", 901}, {"NUMLIQ", 2}, {"FICHA_DES", 50}}));
    // 40: a supplementation (64) whose two lines match blocks A and B with the same row.
    for (const char *balco : {"522120100", "522130300"})
        insertJournalLine(c,
                          Linha(40, 5, 5, d(3, 18), balco, "D", 60,
                                {{"EVTCE", "64"}, {"DISCRI", "SUPLEMENTACAO"}, {"CODLO", "0102030"}}));
    // 50: event 91.
    insertJournalLine(c,
                      Linha(50, 5, 5, d(3, 25), "351000000", "D", 70,
                            {{"EVENTO", "3.R.077"}, {"DISCRI", "Transferência financeira"}}));
    // 123: forecast of revenue (1), two lines of one entry.
    insertJournalLine(
        c,
        Linha(123, 5, 2, d(3, 5), "621100000", "C", 100,
              {{"EVENTO", "10.R.002"}, {"DISCRI", "RECEITA PREVISTA"}, {"FICHA_REC", 10}, {"CODLO", "0102030"}}));
    // Same entry, the same distinct columns on the other side, so it yields one element rather
    // than two.
    insertJournalLine(
        c,
        Linha(123, 5, 2, d(3, 5), "521100000", "D", 100,
              {{"EVENTO", "10.R.002"}, {"DISCRI", "RECEITA PREVISTA"}, {"FICHA_REC", 10}, {"CODLO", "0102030"}}));

    // Decoys for March and entity 5: another month, another entity, no
    // sequence number, an entry kind out of range.
    insertJournalLine(c, Linha(900, 5, 10, d(4, 5), "111110100", "C", 50, t42));
    // Entity 6 in March: only the group's March file shows it (901).
    insertJournalLine(c, Linha(901, 6, 10, d(3, 10), "111110100", "C", 50, t42));
    // Seq 0 leaves SEQ_QUILMAR null, and every block requires it.
    insertJournalLine(c, Linha(0, 5, 10, d(3, 10), "111110100", "C", 50, t42));
    // Entry kind 1 is below the a.IE > 1 bound of the ordinary blocks.
    insertJournalLine(c, Linha(903, 5, 1, d(3, 10), "111110100", "C", 50, t42));
    // A closing entry dated March: only December's file shows it.
    insertJournalLine(
        c, Linha(902, 5, 30, d(3, 31), "621100000", "D", 5, {{"EVTCE", "500"}, {"DISCRI", "ZERAMENTO DESCONTO"}}));

    // December.
    insertJournalLine(c,
                      Linha(200, 6, 10, d(12, 10), "111110100", "C", 80,
                            {{"EVENTO", "3.R.056"}, {"DISCRI", "TRANSF DEZ"}, {"CODLO", "0102030"}}));
    // Entry 201 is a December line of entity 5 for event 91.
    insertJournalLine(
        c, Linha(201, 5, 5, d(12, 11), "351000000", "D", 70, {{"EVENTO", "3.R.077"}, {"DISCRI", "PAGAMENTO EXTRA"}}));
    // One entry of two lines, D and C, with the same distinct columns, so it appears once. Code
    // 168 triggers the 25-character cut: "ENCERRAMENTO DESCONTO DAS CONTAS DE RESULTADO" minus
    // 'DESCONTO' becomes "ENCERRAMENTO  DAS CONTAS ".
    for (const char *lado : {"D", "C"})
        insertJournalLine(
            c,
            Linha(
                300, 5, 30, d(12, 31), "621100000", lado, 900,
                {{"EVTCE", "168"}, {"DISCRI", "ENCERRAMENTO DESCONTO DAS CONTAS DE RESULTADO"}, {"CODLO", "0102030"}}));
    // Dated June with kind 31. The closing block has no month condition, so entity 6's closing
    // entry reaches the group's December file.
    insertJournalLine(c,
                      Linha(301, 6, 31, d(6, 30), "621100000", "D", 9,
                            {{"EVTCE", "500"}, {"DISCRI", "APURACAO DESCONTO"}, {"CODLO", "0304050"}}));
    // Decoys for December and group 1: entity 7, closing entries without a court code.
    insertJournalLine(c, Linha(302, 7, 30, d(12, 31), "621100000", "D", 9, {{"EVTCE", "500"}, {"DISCRI", "OUTRA"}}));
    // An empty EVTCE fails the "<> ''" condition of the closing block.
    insertJournalLine(c, Linha(304, 5, 30, d(12, 31), "621100000", "D", 9, {{"EVTCE", ""}, {"DISCRI", "SEM CODIGO"}}));
    // A null EVTCE fails "is not null".
    insertJournalLine(c, Linha(306, 5, 30, d(12, 31), "621100000", "D", 9, {{"DISCRI", "SEM CODIGO"}}));
    // A transfer of entity 7 in December, outside group 1.
    insertJournalLine(c,
                      Linha(305, 7, 10, d(12, 10), "111110100", "C", 80, {{"EVENTO", "3.R.056"}, {"DISCRI", "OUTRA"}}));
}

namespace {

// Each test gets its own database, year data, output folder and generator.
class LancamentoDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Regional settings are set before the data is inserted and the pass runs.
        plat::setRegional(plat::Regional::portuguese());
        InsereAnoDeTeste(db.conn());
        // Ends in '/' because Gera appends the file name directly to it.
        pasta = tmp.path() + QLatin1Char('/');
        geracao.PastaSaida = pasta;
    }
    // Runs the pass for a month in entity or group mode; returns the file.
    QByteArray Gera(const QString &mes, const QString &filtro)
    {
        // Both month fields take the same value, so December runs include the closing block and
        // other months don't.
        geracao.sdtMes = mes;
        geracao._cboMes = mes;
        geracao.FiltroEntidade = filtro;
        geracao.Gera_Lancamento();
        // Reads back what the pass wrote; each call overwrites the same Lancamento.xml.
        return Conteudo(pasta + QStringLiteral("Lancamento.xml"));
    }

    // Declared before geracao, which is built from db.conn(); members are constructed in
    // declaration order.
    FixtureDb db;
    TdmGeraArqXML geracao{db.conn()};
    QTemporaryDir tmp;
    QString pasta;
};

// Filters in the TABEMPRESA.EMPRESA form given to FiltroEntidade, unlike the a.UG form passed to
// SqlLancamento above.
const QString ENTIDADE_5 = QStringLiteral(" AND TABEMPRESA.EMPRESA = '5' ");
const QString GRUPO_1 = QStringLiteral(" AND (TABEMPRESA.EMPRESA=5 OR TABEMPRESA.EMPRESA=6)");

} // namespace

// The dates are DD/MM/YYYY with "/" under every locale (not "10.03.2024",
// "10-03-2024" or the day and month joined by right-to-left marks).
TEST_F(LancamentoDb, MarchForOneEntityAsTheGoldenFile)
{
    // Fails at once if the golden file is missing its slashed date, so the locale check below
    // can't pass by accident.
    const QByteArray golden = Conteudo(Golden("lancamento_marco_entidade.xml"));
    ASSERT_TRUE(golden.contains("<data>10/03/2024</data>"));
    // Runs the pass again under each locale. Every run must give the same bytes, so no date or
    // number may follow the locale.
    SobCadaLocale([&](const QString &locale) {
        const QByteArray xml = Gera(QStringLiteral("03"), ENTIDADE_5);
        EXPECT_EQ(xml.toStdString(), golden.toStdString()) << locale.toStdString();
        // Numbers are written as 11 zero-padded digits, so "00000000900" matches only entry 900.
        // Each decoy must be absent.
        for (const char *decoy : {"00000000900", "00000000901", "00000000902", "00000000903", "ENCERRAMENTO"})
            EXPECT_FALSE(xml.contains(decoy)) << decoy;
    });
}

TEST_F(LancamentoDb, DecemberForAGroupAsTheGoldenFile)
{
    const QByteArray golden = Conteudo(Golden("lancamento_dezembro_grupo.xml"));
    SobCadaLocale([&](const QString &locale) {
        const QByteArray xml = Gera(QStringLiteral("12"), GRUPO_1);
        EXPECT_EQ(xml.toStdString(), golden.toStdString()) << locale.toStdString();
        // 302 and 305 belong to entity 7, and 304 and 306 have no court code. Entry 7 is a March
        // line of entity 5 and must stay out of December.
        for (const char *decoy : {"00000000302", "00000000304", "00000000305", "00000000306", "00000000007"})
            EXPECT_FALSE(xml.contains(decoy)) << decoy;
    });
}

TEST_F(LancamentoDb, QueryRunsForBothMonthsAndModes)
{
    struct Caso {
        const char *mes;
        QString filtro;
        int elementos;
    };
    // March for the group adds entity 6's transfer 901; December for entity
    // 5 keeps 201, 300 and 902 of the group's five.
    const QList<Caso> casos = {{"03", ENTIDADE_5, 10}, {"03", GRUPO_1, 11}, {"12", ENTIDADE_5, 3}, {"12", GRUPO_1, 5}};
    for (const Caso &c : casos) {
        const QByteArray xml = Gera(QString::fromLatin1(c.mes), c.filtro);
        // Each element is counted by its opening tag, and the failure message names the month and
        // the filter.
        EXPECT_EQ(xml.count("<lancamento>"), c.elementos) << c.mes << " " << c.filtro.toStdString();
    }
}

TEST_F(LancamentoDb, MonthWithoutLinesWritesTheRootAlone)
{
    // July has no lines for entity 5, so only the root is written.
    const QByteArray xml = Gera(QStringLiteral("07"), ENTIDADE_5);
    EXPECT_EQ(xml, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lista/>\n"));
}
