#include "xmlgen/PartidaSql.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace partida;

namespace {

// The columns of a select that fills nothing but the revenue set, from
// CREDOR_DOCUMENTO to DESTINACAO_FONTE, written out by hand.
const char kComunsAteNatureza[] =
    "a.SEQ_QUILMAR as NUMERO, coalesce(a.ISF, c.IDENTIFICADOR_SUP_FINAN) as ISF, "
    "substring(a.BALCO from 1 for 1)||'.'||substring(a.BALCO from 2 for 1)||'.'||substring(a.BALCO from 3 for 1)||'.'||"
    "substring(a.BALCO from 4 for 1)||'.'||substring(a.BALCO from 5 for 1)||'.'||substring(a.BALCO from 6 for 2)||'.'||"
    "substring(a.BALCO from 8 for 2) as BALCO, "
    "case when a.DEBIT <> 0.00 then 'D' else 'C' end NATUREZA, ";

const char kDotacaoNula[] =
    "null as DOTAC_FUNCAO, null as DOTAC_SUBFUNCAO, null as DOTAC_PROGRAMA, null as DOTAC_ACAO, null as DOTAC_CATEC, "
    "null as DOTAC_FONTE, null as DOTAC_ORGAO, null as DOTAC_UNIDADE, null as DOTAC_CODAPLICACAO, ";

const char kDespesaNula[] =
    "null as DESPESA_FUNCAO, null as DESPESA_SUBFUNCAO, null as DESPESA_PROGRAMA, null as DESPESA_ACAO, "
    "null as DESPESA_CATEGORIA, null as DESPESA_FONTE, null as DESPESA_ORGAO, null as DESPESA_UNIDADE, "
    "null as DESPESA_EMP_ANO, null as DESPESA_EMP_NRO, null as DESPESA_EMP_TIPO, null as DESPESA_FORNEC_DOCUMENTO, "
    "null as DESPESA_FORNEC_TIPO, null as DESPESA_EMP_NRO_REFERENCIA, null as DESPESA_CODAPLICACAO, ";

const char kValor[] = "case when a.DEBIT <> 0.00 then a.DEBIT else a.CREDI end as VALOR ";

const SecaoPartida &secao(const QString &prefixoLegenda)
{
    for (const SecaoPartida &s : secoesPartida())
        if (s.legenda.startsWith(prefixoLegenda))
            return s;
    throw std::runtime_error(("no section " + prefixoLegenda).toStdString());
}

}

TEST(PartidaSql, SectionsRunInThePassOrderWithTheirCaptions)
{
    QStringList legendas;
    for (const SecaoPartida &s : secoesPartida())
        legendas << s.legenda;
    EXPECT_EQ(legendas,
              QStringList({
                  QStringLiteral("1-PREVISÃO INICIAL DA RECEITA"),
                  QStringLiteral("2-PREVISÃO ADICIONAL DA RECEITA"),
                  QStringLiteral("14-RECONHECIMENTO DO FATO GERADOR DA RECEITA ANTES DA ARRECADAÇÃO - CRÉDITOS A CURTO PRAZO"),
                  QStringLiteral("15-ARRECADAÇÃO DA RECEITA APÓS A OCORRÊNCIA DO FATO GERADOR - CRÉDITOS A CURTO PRAZO"),
                  QStringLiteral("16-ARRECADAÇÃO DA RECEITA CONCOMITANTE A OCORRÊNCIA DO FATO GERADOR"),
                  QStringLiteral("117-DEDUÇÃO DA RECEITA REALIZADA"),
                  QStringLiteral("148-DEDUÇÃO DA PREVISÃO INICIAL DA RECEITA"),
              }));
}

// Shape of every section: types, entry kinds, join sets and entry-kind rules
// select by select.
TEST(PartidaSql, SelectTable)
{
    using J = Juncoes;
    using IE = RegraIE;
    struct Esperado {
        const char *secao;
        const char *tipos;
        const char *lancamentos; // N none, O ordinary, E reversal
        std::vector<Juncoes> juncoes;
        std::vector<RegraIE> ies;
        bool ordena;
        VarianteConteudo variante;
    };
    const std::vector<Juncoes> arrecadacao = {J::Receita,          J::Receita,       J::ReceitaMovimento,
                                              J::ReceitaMovimento, J::ReceitaCodigo, J::ReceitaCodigo,
                                              J::ReceitaCredorD,   J::ReceitaCredorD};
    const std::vector<RegraIE> ieArrecadacao = {IE::Acima1, IE::Acima1, IE::Acima1, IE::Acima1,
                                                IE::Acima1, IE::Acima1, IE::Acima2, IE::Acima2};
    const Esperado esperados[] = {
        {"1-", "2", "N", {J::ReceitaCodigo}, {IE::Igual2}, true, VarianteConteudo::Padrao},
        {"2-", "2", "N", {J::ReceitaCodigo}, {IE::Nenhuma}, true, VarianteConteudo::Padrao},
        {"14-", "0", "N", {J::Base}, {IE::Acima1}, true, VarianteConteudo::Padrao},
        {"15-", "00552266", "OEOEOEOE", arrecadacao, ieArrecadacao, true, VarianteConteudo::Padrao},
        {"16-", "00552266", "OEOEOEOE", arrecadacao, ieArrecadacao, true, VarianteConteudo::Padrao},
        // the deduction's bank lines need no revenue record
        {"117-", "00552266", "OEOEOEOE",
         {J::Receita, J::Receita, J::Movimento, J::Movimento, J::ReceitaCodigo, J::ReceitaCodigo, J::ReceitaCredorD,
          J::ReceitaCredorD},
         ieArrecadacao, true, VarianteConteudo::ReceitaOitoDigitos},
        {"148-", "2", "N", {J::ReceitaCodigo}, {IE::Igual2}, true, VarianteConteudo::Padrao},
    };
    for (const Esperado &e : esperados) {
        const SecaoPartida &s = secao(QString::fromLatin1(e.secao));
        QString tipos, lancs;
        std::vector<Juncoes> juncoes;
        std::vector<RegraIE> ies;
        for (const SelectPartida &sel : s.selects) {
            tipos += QLatin1Char(sel.tipo);
            lancs += sel.lancamento == Lancamento::Nenhum ? 'N' : sel.lancamento == Lancamento::Ordinario ? 'O' : 'E';
            juncoes.push_back(sel.juncoes);
            ies.push_back(sel.ie);
            EXPECT_FALSE(sel.agrupa) << e.secao;
        }
        EXPECT_EQ(tipos, QString::fromLatin1(e.tipos)) << e.secao;
        EXPECT_EQ(lancs, QString::fromLatin1(e.lancamentos)) << e.secao;
        EXPECT_TRUE(juncoes == e.juncoes) << e.secao;
        EXPECT_TRUE(ies == e.ies) << e.secao;
        EXPECT_EQ(s.ordena, e.ordena) << e.secao;
        EXPECT_TRUE(s.variante == e.variante) << e.secao;
        EXPECT_EQ(s.temTipoLanc(), e.lancamentos[0] != 'N') << e.secao;
    }
}

// The whole text of a one-select section, pieces as the court's queries carry them.
TEST(PartidaSql, Section1TextWithEntityFilter)
{
    const QString esperado =
        QStringLiteral("select '2' as TIPO, ") + QLatin1String(kComunsAteNatureza) +
        "null as CREDOR_DOCUMENTO, null as CREDOR_TIPO, "
        "SUBSTRING(REPLACE(rt.CODRE_ORIGEM, '.', '') FROM 1 FOR 10) as RECEITA_COD, "
        "'1'||substring(a.VINGRUPO from 2 for 2) as RECEITA_FONTE, " +
        QLatin1String(kDotacaoNula) + QLatin1String(kDespesaNula) +
        "null as MOV_BANCO, null as MOV_AGENCIA, null as MOV_CONTA, null as MOV_CONTA_TIPO, null as MOV_DOCUMENTO, "
        "null as MOV_DOCUMENTO_TIPO, null as MOV_CONTA_FONTE, null as DESTINACAO_FONTE, " +
        QLatin1String(kValor) +
        "from CONDIA_TCE a inner join RECDIS b on b.FICHA = a.FICHA_REC inner join CONPLA_TCE c on c.BALCO = a.BALCO "
        "left join RECDIS r on r.FICHA = a.FICHA_REC left join RECTAB rt on rt.CODRE = r.CODRE "
        "where a.SEQ_QUILMAR is not null and a.IE = 2 and EXTRACT(MONTH FROM a.DATAE) = '05'  AND a.UG = '5'  "
        "and ((a.BALCO like '6211%' and a.CREDI > 0.00) or (a.BALCO like '5211%' and a.DEBIT > 0.00)) "
        "order by 2,1";
    EXPECT_EQ(sqlSecao(secao("1-"), "05", " AND TABEMPRESA.EMPRESA = '5' ").toStdString(), esperado.toStdString());
}

// A movement select with TIPO_LANC third, in a section of eight, with a group filter.
TEST(PartidaSql, Section16MovementSelectTextWithGroupFilter)
{
    const SecaoPartida &s16 = secao("16-");
    const QString esperado =
        QStringLiteral("select '5' as TIPO, a.SEQ_QUILMAR as NUMERO, 'ORDINARIO' as TIPO_LANC, ") +
        QString::fromLatin1(kComunsAteNatureza).mid(QStringLiteral("a.SEQ_QUILMAR as NUMERO, ").size()) +
        "null as CREDOR_DOCUMENTO, null as CREDOR_TIPO, null as RECEITA_COD, null as RECEITA_FONTE, " +
        QLatin1String(kDotacaoNula) + QLatin1String(kDespesaNula) +
        "a.BANCO as MOV_BANCO, a.AGENCIA as MOV_AGENCIA, a.CONTA_XML || '-' || a.DVCONTA_XML as MOV_CONTA, "
        "d.CLASSPI as MOV_CONTA_TIPO, a.NDOC as MOV_DOCUMENTO, '3' as MOV_DOCUMENTO_TIPO, "
        "'1'||substring(a.VINGRUPO from 2 for 2) as MOV_CONTA_FONTE, null as DESTINACAO_FONTE, " +
        QLatin1String(kValor) +
        "from CONDIA_TCE a inner join RECDIS b on b.FICHA = a.FICHA_REC inner join CONPLA_TCE c on c.BALCO = a.BALCO "
        "inner join DESCON d on d.CONTA = a.CONTA "
        "where a.SEQ_QUILMAR is not null and a.IE > 1 and a.IE < 30 and EXTRACT(MONTH FROM a.DATAE) = '12'  "
        "AND (a.UG=1 OR a.UG=2) "
        "and (a.BALCO like '11111%' and a.DEBIT > 0.00) "
        "and coalesce(substring(a.NDOC from 1 for 3), 'XXX') <> 'REX' "
        "and a.RECEIT is not null "
        "and (substring(a.CODRE from 1 for 3) <> '111' OR (substring(a.CODRE from 1 for 3) = '111' and b.CONTR_VARIACAO = 'V')) "
        "and upper(a.DISCRI) not like '%9510%' ";
    EXPECT_EQ(sqlSelect(s16.selects.at(2), "12", " AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)").toStdString(),
              esperado.toStdString());

    // the whole query: eight selects joined by "union ", then the order
    const QString q = sqlSecao(s16, "12", " AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)");
    EXPECT_EQ(q.count(QStringLiteral("union select ")), 7);
    EXPECT_TRUE(q.endsWith(QStringLiteral("and upper(a.DISCRI) like '%ANULA%' order by 2,1")));
    EXPECT_FALSE(q.contains(QStringLiteral("TABEMPRESA")));
    EXPECT_EQ(q.count(QStringLiteral("AND (a.UG=1 OR a.UG=2) ")), 8);
}

// Own conditions of the reversal selects and the two revenue sections.
TEST(PartidaSql, CollectionSectionsDifferOnlyWhereTheyShould)
{
    const SecaoPartida &s15 = secao("15-");
    const SecaoPartida &s16 = secao("16-");
    ASSERT_EQ(s15.selects.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const SelectPartida &a = s15.selects[i];
        const SelectPartida &b = s16.selects[i];
        EXPECT_EQ(a.juncoes, b.juncoes);
        EXPECT_EQ(a.ie, i >= 6 ? RegraIE::Acima2 : RegraIE::Acima1);
        EXPECT_EQ(a.condicoes.size(), a.lancamento == Lancamento::Estorno ? 6 : 5);
        EXPECT_EQ(a.condicoes.last() == "upper(a.DISCRI) like '%ANULA%'", a.lancamento == Lancamento::Estorno);
        for (int k = 1; k < a.condicoes.size(); ++k)
            if (k != 3)
                EXPECT_EQ(a.condicoes[k], b.condicoes[k]) << i << ' ' << k;
        EXPECT_EQ(a.condicoes[3], "substring(a.CODRE from 1 for 3) = '111' and b.CONTR_VARIACAO = 'C'");
        EXPECT_EQ(a.condicoes[0] == b.condicoes[0], i >= 2) << i;
    }
    EXPECT_EQ(s15.selects[0].condicoes[0], "(a.BALCO like '112%' and a.CREDI > 0.00)");
    EXPECT_EQ(s16.selects[1].condicoes[0], "(a.BALCO like '4%' and a.DEBIT > 0.00)");
}

TEST(PartidaSql, DeductionOfRealisedRevenueUsesTheLinesOwnEightDigitCode)
{
    const SecaoPartida &s = secao("117-");
    for (const SelectPartida &sel : s.selects) {
        const QString t = sqlSelect(sel, "05", QString());
        EXPECT_EQ(t.contains("SUBSTRING(REPLACE(a.CODRE, '.', '') FROM 1 FOR 8) as RECEITA_COD"), sel.tipo == '2');
        EXPECT_FALSE(t.contains("rt.CODRE_ORIGEM"));
        const QString anulacao = sel.lancamento == Lancamento::Estorno
                                     ? QStringLiteral("and upper(a.DISCRI) like 'ANULAÇÃO%' ")
                                     : QStringLiteral("and upper(a.DISCRI) not like 'ANULAÇÃO%' ");
        EXPECT_TRUE(t.endsWith("and a.EVENTO = '15.R.001' " + anulacao + "and upper(a.DISCRI) like '%9510%' ")) << t.toStdString();
        // no entity condition at all when the filter is empty
        EXPECT_TRUE(t.contains("EXTRACT(MONTH FROM a.DATAE) = '05'  and "));
    }
}

// What later sections need from the builder: grouping over every column but
// VALOR, a replaced piece, a further column set, no final order.
TEST(PartidaSql, BuilderGroupsAndDeviates)
{
    SelectPartida s{'6', Lancamento::Nenhum, Juncoes::Base, RegraIE::Igual2,
                    {QStringLiteral("(a.BALCO like '8211%' and a.DEBIT > 0.00)")}};
    s.agrupa = true;
    s.desvios = {{Coluna::VALOR, QStringLiteral("sum(a.DEBIT) as VALOR")}};
    s.outrosConjuntos = {ConjuntoColunas::Credor};
    const QString t = sqlSelect(s, "03", QString());
    EXPECT_TRUE(t.endsWith("and (a.BALCO like '8211%' and a.DEBIT > 0.00) group by "
                           "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,"
                           "31,32,33,34,35,36,37,38,39,40,41 "));
    EXPECT_TRUE(t.contains("null as DESTINACAO_FONTE") == false);
    EXPECT_TRUE(t.contains("f.AUDESP_NUMERO as CREDOR_DOCUMENTO, "));
    EXPECT_TRUE(t.contains(", sum(a.DEBIT) as VALOR from CONDIA_TCE a "));

    s.lancamento = Lancamento::Estorno;
    const QString u = sqlSelect(s, "03", QString());
    EXPECT_TRUE(u.contains("a.SEQ_QUILMAR as NUMERO, 'ESTORNO' as TIPO_LANC, coalesce("));
    EXPECT_TRUE(u.endsWith(",40,41,42 "));

    SecaoPartida sem{QStringLiteral("x"), {s, s}, false};
    EXPECT_EQ(sqlSecao(sem, "03", QString()), u + "union " + u);
}

// ---------------------------------------------------------------------------
// Against the fixture database.

#include "platform/FbDataset.h"
#include "support/FixtureDb.h"
#include "support/JournalLine.h"

#include <QDate>

namespace {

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
)";

void linha(plat::FbConnection &c, const QVariantMap &campos) { insertJournalLine(c, campos); }

// A line of entity 1, dated in May, entry kind 3, with a plain history
// and the fields given.
QVariantMap maio(int seq, const QVariantMap &campos)
{
    QVariantMap m{{"SEQ_QUILMAR", seq}, {"UG", 1}, {"IE", 3}, {"DATAE", QDate(2024, 5, 10)}, {"DISCRI", "LANCAMENTO"}};
    for (auto it = campos.begin(); it != campos.end(); ++it)
        m[it.key()] = it.value();
    return m;
}

// Collection line tied to revenue record `ficha`.
QVariantMap arrec(int ficha, const char *codre = "11125001")
{
    return {{"FICHA_REC", ficha}, {"RECEIT", 1}, {"CODRE", codre}, {"VINGRUPO", "001"}};
}

QVariantMap mais(QVariantMap a, const QVariantMap &b)
{
    for (auto it = b.begin(); it != b.end(); ++it)
        a[it.key()] = it.value();
    return a;
}

QVariantMap deb(const char *conta, double v = 100) { return {{"BALCO", conta}, {"DEBIT", v}}; }
QVariantMap cre(const char *conta, double v = 100) { return {{"BALCO", conta}, {"CREDI", v}}; }

struct Rota {
    const char *nome;
    QVariantMap linha; // SEQ_QUILMAR identifies the line
    QStringList partidas; // "section type kind", kind "-" where the section has no TIPO_LANC
};

const QString kEntidade1 = QStringLiteral(" AND TABEMPRESA.EMPRESA = '1' ");

QString codigoDaSecao(const SecaoPartida &s) { return s.legenda.section(QLatin1Char('-'), 0, 0).trimmed(); }

// Runs every section and gives, per journal-entry number, the partidas it produced.
QMap<int, QStringList> partidasPorNumero(plat::FbConnection &c, const QString &mes, const QString &filtro)
{
    plat::FbDataset ds(c, QStringLiteral("cdsA"));
    QMap<int, QStringList> r;
    for (const SecaoPartida &s : secoesPartida()) {
        ds.close();
        ds.setCommandText(sqlSecao(s, mes, filtro));
        ds.open();
        QStringList nomes;
        for (int i = 0; i < QtdColunas; ++i)
            if (Coluna(i) != Coluna::TIPO_LANC || s.temTipoLanc())
                nomes << QString::fromLatin1(nomeColuna(Coluna(i)));
        EXPECT_EQ(ds.fieldNames(), nomes) << s.legenda.toStdString();
        for (; !ds.eof(); ds.next()) {
            const QString lanc =
                s.temTipoLanc() ? ds.fieldByName("TIPO_LANC").asString().trimmed() : QStringLiteral("-");
            r[int(ds.fieldByName("NUMERO").asInteger())]
                << codigoDaSecao(s) + ' ' + ds.fieldByName("TIPO").asString().trimmed() + ' ' + lanc;
        }
    }
    for (QStringList &l : r)
        l.sort();
    return r;
}

class PartidaDb : public ::testing::Test {
protected:
    void SetUp() override { fx.run(QString::fromLatin1(kReferencias)); }
    FixtureDb fx;
};

}

TEST_F(PartidaDb, EverySelectPreparesAndRuns)
{
    const QString filtros[] = {QString(), kEntidade1, QStringLiteral(" AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)")};
    plat::FbDataset ds(fx.conn(), QStringLiteral("cdsA"));
    for (const char *mes : {"05", "12"})
        for (const QString &filtro : filtros)
            for (const SecaoPartida &s : secoesPartida()) {
                QStringList textos;
                for (const SelectPartida &sel : s.selects)
                    textos << sqlSelect(sel, mes, filtro);
                textos << sqlSecao(s, mes, filtro);
                for (const QString &t : textos) {
                    ds.close();
                    ds.setCommandText(t);
                    EXPECT_NO_THROW(ds.open()) << t.toStdString();
                    EXPECT_EQ(ds.fieldCount(), s.temTipoLanc() ? 43 : 42);
                }
            }
}

TEST_F(PartidaDb, JournalLinesReachTheirSections)
{
    const Rota rotas[] = {
        // forecasts
        {"previsao inicial a credito", maio(101, mais(arrec(1), mais(cre("621100000"), {{"IE", 2}, {"RECEIT", QVariant()}}))), {"1 2 -"}},
        {"previsao inicial a debito", maio(102, mais(arrec(1), mais(deb("521100000"), {{"IE", 2}, {"RECEIT", QVariant()}}))), {"1 2 -"}},
        {"deducao da previsao a debito", maio(103, mais(arrec(1), mais(deb("621100000"), {{"IE", 2}, {"RECEIT", QVariant()}}))), {"148 2 -"}},
        {"deducao da previsao a credito", maio(104, mais(arrec(1), mais(cre("521100000"), {{"IE", 2}, {"RECEIT", QVariant()}}))), {"148 2 -"}},
        {"previsao inicial fora do tipo 2", maio(105, mais(arrec(1), mais(cre("621100000"), {{"IE", 3}, {"RECEIT", QVariant()}}))), {}},
        {"previsao adicional de qualquer tipo", maio(106, mais(arrec(1), mais(deb("521210000"), {{"IE", 0}, {"EVENTO", "10.R.001"}, {"RECEIT", QVariant()}}))), {"2 2 -"}},
        {"previsao adicional a credito", maio(107, mais(arrec(1), mais(cre("621100000"), {{"IE", 5}, {"EVENTO", "10.R.001"}, {"RECEIT", QVariant()}}))), {"2 2 -"}},
        // recognition before collection: IE boundaries
        {"reconhecimento IE 2", maio(111, mais(cre("411200000"), {{"IE", 2}, {"EVENTO", "3.R.063"}})), {"14 0 -"}},
        {"reconhecimento IE 29", maio(112, mais(deb("112100000"), {{"IE", 29}, {"EVENTO", "3.R.063"}})), {"14 0 -"}},
        {"reconhecimento IE 1", maio(113, mais(cre("411200000"), {{"IE", 1}, {"EVENTO", "3.R.063"}})), {}},
        {"reconhecimento IE 30", maio(114, mais(cre("411200000"), {{"IE", 30}, {"EVENTO", "3.R.063"}})), {}},
        {"reconhecimento lado trocado", maio(115, mais(deb("411200000"), {{"EVENTO", "3.R.063"}})), {}},
        // collection, 111 with mark C: section 15
        {"arrecadacao 112 credito", maio(121, mais(arrec(1), cre("112100000"))), {"15 0 ORDINARIO"}},
        {"arrecadacao 112 credito IE 2", maio(122, mais(arrec(1), mais(cre("112100000"), {{"IE", 2}}))), {"15 0 ORDINARIO"}},
        {"arrecadacao 112 credito IE 30", maio(123, mais(arrec(1), mais(cre("112100000"), {{"IE", 30}}))), {}},
        {"estorno 112 com ANULA", maio(124, mais(arrec(1), mais(deb("112100000"), {{"DISCRI", "anulacao de arrecadacao"}}))), {"15 0 ESTORNO"}},
        {"lado de estorno sem ANULA", maio(125, mais(arrec(1), mais(deb("112100000"), {{"DISCRI", "ESTORNO"}}))), {}},
        {"ANULA no lado ordinario", maio(126, mais(arrec(1), mais(cre("112100000"), {{"DISCRI", "ANULADO"}}))), {"15 0 ORDINARIO"}},
        {"banco a debito", maio(127, mais(arrec(1), mais(deb("111110100"), {{"CONTA", 10}, {"NDOC", "DOC123"}}))), {"15 5 ORDINARIO"}},
        {"banco a credito com ANULA", maio(128, mais(arrec(1), mais(cre("111110100"), {{"CONTA", 10}, {"DISCRI", "ANULACAO"}}))), {"15 5 ESTORNO"}},
        {"banco sem documento", maio(129, mais(arrec(1), mais(deb("111110100"), {{"CONTA", 10}}))), {"15 5 ORDINARIO"}},
        {"banco com documento REX", maio(130, mais(arrec(1), mais(deb("111110100"), {{"CONTA", 10}, {"NDOC", "REX0001"}}))), {}},
        {"banco sem conta cadastrada", maio(131, mais(arrec(1), mais(deb("111110100"), {{"CONTA", 99}}))), {}},
        {"receita realizada", maio(132, mais(arrec(1), deb("621100000"))), {"15 2 ORDINARIO"}},
        {"receita realizada estorno", maio(133, mais(arrec(1), mais(deb("621200000"), {{"DISCRI", "ANULA"}}))), {"15 2 ESTORNO"}},
        {"destinacao IE 3", maio(134, mais(arrec(1), deb("721100000"))), {"15 6 ORDINARIO"}},
        {"destinacao IE 2", maio(135, mais(arrec(1), mais(deb("721100000"), {{"IE", 2}}))), {}},
        {"destinacao estorno", maio(136, mais(arrec(1), mais(deb("821110000"), {{"DISCRI", "ANULACAO"}}))), {"15 6 ESTORNO"}},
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
        {"estorno 4 com ANULA", maio(147, mais(arrec(2), mais(deb("411200000"), {{"DISCRI", "ANULA"}}))), {"16 0 ESTORNO"}},
        // deduction from realised revenue: event 15.R.001 and 9510
        {"deducao com 9510", maio(151, mais(arrec(2), mais(deb("411200000"), {{"EVENTO", "15.R.001"}, {"DISCRI", "ANULA DEDUCAO 9510"}}))), {"117 0 ORDINARIO"}},
        {"mesma linha sem 9510", maio(152, mais(arrec(2), mais(deb("411200000"), {{"EVENTO", "15.R.001"}, {"DISCRI", "ANULA DEDUCAO"}}))), {"16 0 ESTORNO"}},
        {"deducao ANULAÇÃO no inicio", maio(153, mais(arrec(5, "1.1.1.2.04.10"), mais(cre("411200000"), {{"EVENTO", "15.R.001"}, {"DISCRI", "ANULAÇÃO DEDUCAO 9510"}}))), {"117 0 ESTORNO"}},
        {"deducao ANULAÇÃO no meio", maio(154, mais(arrec(5, "1.1.1.2.04.10"), mais(cre("411200000"), {{"EVENTO", "15.R.001"}, {"DISCRI", "DEDUCAO ANULAÇÃO 9510"}}))), {}},
        {"deducao codigo da linha", maio(155, mais(arrec(5, "1.1.1.2.04.10"), mais(deb("621300000"), {{"EVENTO", "15.R.001"}, {"DISCRI", "DEDUCAO 9510"}}))), {"117 2 ORDINARIO"}},
        {"deducao banco sem receita", maio(156, mais(cre("111110100"), {{"CONTA", 10}, {"EVENTO", "15.R.001"}, {"DISCRI", "FUNDEB 9510"}})), {"117 5 ORDINARIO"}},
        {"deducao destinacao IE 2", maio(157, mais(arrec(5), mais(deb("821110000"), {{"IE", 2}, {"EVENTO", "15.R.001"}, {"DISCRI", "9510"}}))), {}},
        {"deducao destinacao IE 3", maio(158, mais(arrec(5), mais(deb("821110000"), {{"EVENTO", "15.R.001"}, {"DISCRI", "9510"}}))), {"117 6 ORDINARIO"}},
        // decoys: another month, another entity, no court number
        {"outro mes", mais(maio(191, mais(arrec(1), cre("112100000"))), {{"DATAE", QDate(2024, 4, 30)}}), {}},
        {"outra entidade", mais(maio(192, mais(arrec(1), cre("112100000"))), {{"UG", 2}}), {}},
    };
    for (const Rota &r : rotas)
        linha(fx.conn(), r.linha);
    // A line without a court sequence number is never reported.
    linha(fx.conn(), mais(maio(0, mais(arrec(1), cre("112100000"))), {{"SEQ_QUILMAR", QVariant()}}));

    const QMap<int, QStringList> obtidas = partidasPorNumero(fx.conn(), "05", kEntidade1);
    QSet<int> conhecidos;
    for (const Rota &r : rotas) {
        const int seq = r.linha.value("SEQ_QUILMAR").toInt();
        conhecidos << seq;
        QStringList esperadas = r.partidas;
        esperadas.sort();
        EXPECT_EQ(obtidas.value(seq).join(", ").toStdString(), esperadas.join(", ").toStdString()) << r.nome;
    }
    for (auto it = obtidas.begin(); it != obtidas.end(); ++it)
        EXPECT_TRUE(conhecidos.contains(it.key())) << "unexpected entry " << it.key();

    // The entity filter: without it the other entity's line appears, a group
    // that leaves it out does not take it; no month takes April's line in May.
    EXPECT_EQ(partidasPorNumero(fx.conn(), "05", QString()).value(192).join(", ").toStdString(), "15 0 ORDINARIO");
    EXPECT_TRUE(partidasPorNumero(fx.conn(), "05", " AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=3)")
                    .value(192)
                    .isEmpty());
    EXPECT_EQ(partidasPorNumero(fx.conn(), "04", QString()).keys(), QList<int>{191});
}

// ---------------------------------------------------------------------------
// The pass.

#include "platform/Regional.h"
#include "xmlgen/UGeraArquivoXML.h"
#include "xmlgen/udmGeraArqXML.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class PartidaPass : public PartidaDb {
protected:
    void SetUp() override
    {
        PartidaDb::SetUp();
        plat::setRegional(plat::Regional::portuguese());
        gerador = std::make_unique<TdmGeraArqXML>(fx.conn());
        pasta = QDir::toNativeSeparators(saida.path()) + QDir::separator();
        gerador->PastaSaida = pasta;
        gerador->sdtMes = QStringLiteral("05");
        gerador->_cboMes = QStringLiteral("05");
        FiltroEntidade = kEntidade1;
    }
    void TearDown() override
    {
        delete janela;
        FiltroEntidade.clear();
    }
    // The generation window, for the step label and the status list.
    void abreJanela()
    {
        janela = new TfrmGeraArquivoXML;
        janela->edCaminho->setText(pasta);
    }
    QTreeWidgetItem *linhaPartida() const
    {
        const auto itens = janela->lstStatus->findItems(QStringLiteral("Partida"), Qt::MatchExactly);
        return itens.isEmpty() ? nullptr : itens.last();
    }

    QTemporaryDir saida;
    QString pasta;
    std::unique_ptr<TdmGeraArqXML> gerador;
    TfrmGeraArquivoXML *janela = nullptr;
};

}

TEST_F(PartidaPass, WritesTheMonthsPartidasSectionBySection)
{
    auto &c = fx.conn();
    linha(c, maio(7, mais(arrec(1), mais(cre("621100000", 1500.50), {{"IE", 2}, {"RECEIT", QVariant()}}))));
    linha(c, maio(8, mais(deb("112100000", 30), {{"EVENTO", "3.R.063"}})));
    linha(c, maio(9, mais(cre("411200000", 30), {{"EVENTO", "3.R.063"}})));
    linha(c, maio(17, mais(deb("112200000", 4.5), {{"EVENTO", "3.R.063"}}))); // no indicator anywhere
    linha(c, maio(10, mais(arrec(1), mais(deb("111110100", 250),
                                          {{"CONTA", 10}, {"BANCO", "001"}, {"AGENCIA", "1234"}, {"CONTA_XML", "12345"},
                                           {"DVCONTA_XML", "6"}, {"NDOC", "DOC1"}}))));
    linha(c, maio(10, mais(arrec(1), deb("621100000", 250))));
    linha(c, maio(11, mais(arrec(1), mais(deb("821110000", 80), {{"VINGRUPO", "002"}, {"DISCRI", "ANULACAO DA ARRECADACAO"}}))));
    linha(c, maio(12, mais(arrec(2), cre("411200000", 99.99))));
    linha(c, maio(13, mais(arrec(5, "1.1.1.2.04.10"),
                           mais(deb("621300000", 12.34), {{"EVENTO", "15.R.001"}, {"DISCRI", "DEDUCAO FUNDEB 9510"}}))));
    linha(c, maio(14, mais(arrec(1), mais(deb("621100000", 0.05), {{"IE", 2}, {"RECEIT", QVariant()}}))));
    // decoys: another entity, another month
    linha(c, mais(maio(15, mais(arrec(2), cre("411200000", 5))), {{"UG", 2}}));
    linha(c, mais(maio(16, mais(arrec(2), cre("411200000", 5))), {{"DATAE", QDate(2024, 4, 2)}}));

    gerador->Gera_Partida();

    const QByteArray obtido = le(pasta + "Partida.xml");
    const QByteArray esperado = le(QStringLiteral(CORVANE_FIXTURES "/../xmlgen/golden/partida_maio.xml"));
    EXPECT_EQ(obtido.toStdString(), esperado.toStdString());
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"Partida.xml"});
}

TEST_F(PartidaPass, EmptyMonthStillShowsSuccess)
{
    abreJanela();
    gerador->Gera_Partida();
    EXPECT_EQ(le(pasta + "Partida.xml"), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lista/>\n"));
    QTreeWidgetItem *l = linhaPartida();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text(1), QStringLiteral("2"));
    EXPECT_EQ(l->text(4), pasta + "Partida.xml");
    EXPECT_EQ(janela->lblArq->text(), secoesPartida().back().legenda);
}

TEST_F(PartidaPass, FailingSectionKeepsThePreviousFileAndNamesTheSection)
{
    abreJanela();
    linha(fx.conn(), maio(7, mais(arrec(1), mais(cre("621100000"), {{"IE", 2}, {"RECEIT", QVariant()}}))));
    const QByteArray anterior("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lista>\n  <partida/>\n</lista>\n");
    {
        QFile f(pasta + "Partida.xml");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    // The collection sections read the variation mark of the revenue record;
    // an older database without it fails there, after sections 1, 2 and 14.
    fx.conn().execute(QStringLiteral("ALTER TABLE RECDIS DROP CONTR_VARIACAO"));

    EXPECT_ANY_THROW(gerador->Gera_Partida());
    EXPECT_EQ(le(pasta + "Partida.xml"), anterior);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"Partida.xml"});
    EXPECT_EQ(janela->lblArq->text(),
              QStringLiteral("15-ARRECADAÇÃO DA RECEITA APÓS A OCORRÊNCIA DO FATO GERADOR - CRÉDITOS A CURTO PRAZO"));
    QTreeWidgetItem *l = linhaPartida();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->text(1).isEmpty()); // still being filled
}
