/*
 * Checks the fixed-width account-detail records that partida builds for each type: tamanhoLayout
 * must give each layout's width, and conteudoContaCorrente, fed by a lookup into a case's map,
 * must give the expected text. Each case names a type string, a content variant, the column values
 * and the expected record. Expected full records come from structs whose fields default to the
 * contents of the shared input maps, so a case overrides only the fields its input changes. For
 * types 1 to 7 the result's length is also held to the layout width.
 */
#include "xmlgen/PartidaLayouts.h"

#include <QMap>
#include <gtest/gtest.h>

using partida::Coluna;
using partida::VarianteConteudo;

namespace {

struct Caso {
    const char *nome;
    const char *tipo;
    VarianteConteudo variante;
    QMap<Coluna, QString> valores; // a column left out reads as null (empty)
    QString esperado;
};

// A run of n spaces, for the blank-padded fields of null or short text columns.
QString brancos(int n) { return QString(n, QLatin1Char(' ')); }

// Full allocation input; the action "2001" is expected back zero-padded to six as "002001".
const QMap<Coluna, QString> kDotacao = {
    {Coluna::DOTAC_FUNCAO, "04"},    {Coluna::DOTAC_SUBFUNCAO, "122"},  {Coluna::DOTAC_PROGRAMA, "0002"},
    {Coluna::DOTAC_ACAO, "2001"},    {Coluna::DOTAC_CATEC, "319011"},   {Coluna::DOTAC_FONTE, "101"},
    {Coluna::DOTAC_ORGAO, "000002"}, {Coluna::DOTAC_UNIDADE, "000003"}, {Coluna::DOTAC_CODAPLICACAO, "10"},
};

// Full expense input; the commitment number "123" comes back as twelve digits and the supplier
// document is right-aligned in fourteen places.
const QMap<Coluna, QString> kDespesa = {
    {Coluna::DESPESA_FUNCAO, "04"},        {Coluna::DESPESA_SUBFUNCAO, "122"},
    {Coluna::DESPESA_PROGRAMA, "0002"},    {Coluna::DESPESA_ACAO, "2001"},
    {Coluna::DESPESA_CATEGORIA, "319011"}, {Coluna::DESPESA_FONTE, "101"},
    {Coluna::DESPESA_ORGAO, "000002"},     {Coluna::DESPESA_UNIDADE, "000003"},
    {Coluna::DESPESA_EMP_ANO, "2024"},     {Coluna::DESPESA_EMP_NRO, "123"},
    {Coluna::DESPESA_EMP_TIPO, "1"},       {Coluna::DESPESA_FORNEC_DOCUMENTO, "12345678901"},
    {Coluna::DESPESA_FORNEC_TIPO, "2"},    {Coluna::DESPESA_EMP_NRO_REFERENCIA, "000000000000"},
    {Coluna::DESPESA_CODAPLICACAO, "10"},
};

// Full movement input; its text fields come back left-aligned and space-padded, e.g. bank "001" as
// "001   ".
const QMap<Coluna, QString> kMovimento = {
    {Coluna::MOV_BANCO, "001"},       {Coluna::MOV_AGENCIA, "1234"},     {Coluna::MOV_CONTA, "12345-6"},
    {Coluna::MOV_CONTA_TIPO, "1"},    {Coluna::MOV_DOCUMENTO, "REX123"}, {Coluna::MOV_DOCUMENTO_TIPO, "3"},
    {Coluna::MOV_CONTA_FONTE, "101"},
};

// Takes the map by value, so the shared constant stays untouched and each case gets its own copy
// with one column replaced.
QMap<Coluna, QString> com(QMap<Coluna, QString> m, Coluna c, const QString &v)
{
    m[c] = v;
    return m;
}

// The expected contents of the full records above, field by field in layout
// order; a case names only the fields its input changes.
struct DotacaoEsperada {
    // Widths 2+3+4+6+6+3+6+6+2 add up to the 38 that tamanhoLayout(3) must give.
    QString funcao = "04", subfuncao = "122", programa = "0002", acao = "002001", categoria = "319011", fonte = "101",
            orgao = "000002", unidade = "000003", aplicacao = "10";
    operator QString() const
    {
        return funcao + subfuncao + programa + acao + categoria + fonte + orgao + unidade + aplicacao;
    }
};

struct DespesaEsperada {
    // Widths 2+3+4+6+6+3+6+6+4+12+1+14+1+12+2 add up to 82; the first eleven fields make the 53
    // zeros of the null case.
    QString funcao = "04", subfuncao = "122", programa = "0002", acao = "002001", categoria = "319011", fonte = "101",
            orgao = "000002", unidade = "000003", empAno = "2024", empNro = "000000000123", empTipo = "1",
            fornecDocumento = "   12345678901", fornecTipo = "2", empNroReferencia = "000000000000", aplicacao = "10";
    operator QString() const
    {
        return funcao + subfuncao + programa + acao + categoria + fonte + orgao + unidade + empAno + empNro + empTipo
            + fornecDocumento + fornecTipo + empNroReferencia + aplicacao;
    }
};

struct MovimentoEsperado {
    // Widths 6+6+12+1+15+1+3 add up to 44; the null case is 24 spaces, "0", 15 spaces, "0" and
    // "000".
    QString banco = "001   ", agencia = "1234  ", conta = "12345-6     ", contaTipo = "1",
            documento = "REX123         ", documentoTipo = "3", contaFonte = "101";
    operator QString() const { return banco + agencia + conta + contaTipo + documento + documentoTipo + contaFonte; }
};

// Remainders to pay carry six of the expense fields.
struct RestosEsperado {
    // Widths 2+3+6+3+4+12 add up to 30.
    QString funcao = "04", subfuncao = "122", categoria = "319011", fonte = "101", empAno = "2024",
            empNro = "000000000123";
    operator QString() const { return funcao + subfuncao + categoria + fonte + empAno + empNro; }
};

const VarianteConteudo P = VarianteConteudo::Padrao;
const VarianteConteudo R8 = VarianteConteudo::ReceitaOitoDigitos;

// Long values keep their leftmost characters, e.g. "0012345" as bank gives "001234", and dots are
// dropped before padding: revenue "1.1.1.2.50" gives the digits 111250, padded to "0000111250".
// With the eight-digit variant the code is padded to eight on the left and then gets "00" on the
// right, so "1112" gives "0000111200". Types "0", "8" and "" give an empty record.
const Caso kCasos[] = {
    // creditor
    {"credor completo",
     "1",
     P,
     {{Coluna::CREDOR_DOCUMENTO, "12345678000199"}, {Coluna::CREDOR_TIPO, "1"}},
     "123456780001991"},
    {"credor nulo", "1", P, {}, brancos(14) + "0"},
    {"credor documento curto",
     "1",
     P,
     {{Coluna::CREDOR_DOCUMENTO, "123"}, {Coluna::CREDOR_TIPO, "2"}},
     brancos(11) + "1232"},
    {"credor documento de 18 cortado em 14",
     "1",
     P,
     {{Coluna::CREDOR_DOCUMENTO, "12.345.678/0001-99"}, {Coluna::CREDOR_TIPO, "1"}},
     "12.345.678/0001"},
    // revenue
    {"receita completa",
     "2",
     P,
     {{Coluna::RECEITA_COD, "1112500100"}, {Coluna::RECEITA_FONTE, "101"}},
     "1112500100101"},
    {"receita nula", "2", P, {}, "0000000000000"},
    {"receita com pontos",
     "2",
     P,
     {{Coluna::RECEITA_COD, "1.1.1.2.50"}, {Coluna::RECEITA_FONTE, "1.01"}},
     "0000111250101"},
    {"receita longa", "2", P, {{Coluna::RECEITA_COD, "11125001009"}, {Coluna::RECEITA_FONTE, "1011"}}, "1112500100101"},
    // revenue of the deduction from realised revenue: eight digits, zeros on the right
    {"receita oito digitos",
     "2",
     R8,
     {{Coluna::RECEITA_COD, "11120410"}, {Coluna::RECEITA_FONTE, "101"}},
     "1112041000101"},
    {"receita oito digitos com pontos",
     "2",
     R8,
     {{Coluna::RECEITA_COD, "1.1.1.2.04.10"}, {Coluna::RECEITA_FONTE, "101"}},
     "1112041000101"},
    {"receita oito digitos curta",
     "2",
     R8,
     {{Coluna::RECEITA_COD, "1112"}, {Coluna::RECEITA_FONTE, "101"}},
     "0000111200101"},
    {"receita oito digitos nula", "2", R8, {}, "0000000000000"},
    // allocation
    {"dotacao completa", "3", P, kDotacao, DotacaoEsperada{}},
    {"dotacao nula", "3", P, {}, QString(38, QLatin1Char('0'))},
    {"dotacao funcao longa", "3", P, com(kDotacao, Coluna::DOTAC_FUNCAO, "12345"), DotacaoEsperada{.funcao = "12"}},
    {"dotacao categoria com pontos", "3", P, com(kDotacao, Coluna::DOTAC_CATEC, "3.1.90.11"), DotacaoEsperada{}},
    // expense
    {"despesa completa", "4", P, kDespesa, DespesaEsperada{}},
    {"despesa nula",
     "4",
     P,
     {},
     QString(53, QLatin1Char('0')) + brancos(14) + "0" + QString(12, QLatin1Char('0')) + "00"},
    {"despesa documento de 18 cortado em 14", "4", P,
     com(kDespesa, Coluna::DESPESA_FORNEC_DOCUMENTO, "123456789012345678"),
     DespesaEsperada{.fornecDocumento = "12345678901234"}},
    // financial movement
    {"movimento completo", "5", P, kMovimento, MovimentoEsperado{}},
    {"movimento nulo", "5", P, {}, brancos(24) + "0" + brancos(15) + "0" + "000"},
    {"movimento sem numero de conta", "5", P, com(kMovimento, Coluna::MOV_CONTA, QString()),
     MovimentoEsperado{.conta = brancos(12)}},
    {"movimento campos longos", "5", P,
     com(com(kMovimento, Coluna::MOV_BANCO, "0012345"), Coluna::MOV_DOCUMENTO, "REX1234567890123456"),
     MovimentoEsperado{.banco = "001234", .documento = "REX123456789012"}},
    // destination source
    {"destinacao completa", "6", P, {{Coluna::DESTINACAO_FONTE, "101"}}, "101"},
    {"destinacao nula", "6", P, {}, "000"},
    // remainders to pay: six of the expense columns
    {"restos completo", "7", P, kDespesa, RestosEsperado{}},
    {"restos nulo", "7", P, {}, QString(30, QLatin1Char('0'))},
    {"restos empenho longo", "7", P, com(kDespesa, Coluna::DESPESA_EMP_NRO, "1234567890123"),
     RestosEsperado{.empNro = "123456789012"}},
    // no account detail
    {"tipo zero", "0", P, kDespesa, ""},
    {"tipo fora da tabela", "8", P, kDespesa, ""},
    {"tipo vazio", "", P, kDespesa, ""},
};
}

TEST(ContaCorrente, LayoutsByType)
{
    // Indexed by type; entry 0 is a placeholder and is never checked against a layout.
    const int tamanhos[] = {0, 15, 13, 38, 82, 44, 3, 30};
    for (int t = 1; t <= 7; ++t)
        EXPECT_EQ(partida::tamanhoLayout(t), tamanhos[t]) << "layout " << t;
    EXPECT_EQ(partida::tamanhoLayout(0), 0);
    EXPECT_EQ(partida::tamanhoLayout(8), 0);

    for (const Caso &c : kCasos) {
        // QMap::value yields a null QString for a column the case leaves out, which is how the
        // null cases reach the builder.
        const QString r = partida::conteudoContaCorrente(
            QString::fromLatin1(c.tipo), [&](Coluna col) { return c.valores.value(col); }, c.variante);
        EXPECT_EQ(r, c.esperado) << c.nome;
        // toInt turns "" into 0; the one-character test and the range 1 to 7 keep tamanhos from
        // being indexed out of range.
        const int t = QString::fromLatin1(c.tipo).toInt();
        if (QString::fromLatin1(c.tipo).size() == 1 && t >= 1 && t <= 7)
            EXPECT_EQ(r.size(), tamanhos[t]) << c.nome;
    }
}
