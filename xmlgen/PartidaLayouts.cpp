/*
 * Turns a row's column values into the fixed-width account detail text of layouts 1 to 7. Each
 * layout is a constant table of fields (column, fill rule, width). layoutContaCorrente picks the
 * table by type and variant, and conteudoContaCorrente walks it, asking the caller's callback for
 * each column's text and appending it through acrescentaCampo at the field's width. tamanhoLayout
 * sums the widths, so the output length of a type is known before a row is written and the buffer
 * can be reserved once.
 */
#include "xmlgen/PartidaLayouts.h"

#include "shell/Funcoes.h"

#include <algorithm>

namespace partida {
namespace {

using C = Coluna;
using P = Preenchimento;

// Type 1, 15 characters: the creditor document right-aligned in blanks, then its one-character
// kind.
const CampoLayout kCredor[] = {
    {C::CREDOR_DOCUMENTO, P::BrancoEsquerda, 14},
    {C::CREDOR_TIPO, P::Codigo, 1},
};

// Type 2, 13 characters, the same widths as kReceitaOitoDigitos, so one length serves both
// variants.
const CampoLayout kReceita[] = {
    {C::RECEITA_COD, P::Codigo, 10},
    {C::RECEITA_FONTE, P::Codigo, 3},
};

// Deduction from realised revenue: the line's own eight-digit code.
const CampoLayout kReceitaOitoDigitos[] = {
    {C::RECEITA_COD, P::CodigoOitoDigitos, 10},
    {C::RECEITA_FONTE, P::Codigo, 3},
};

// Type 3, 38 characters, all codes.
const CampoLayout kDotacao[] = {
    {C::DOTAC_FUNCAO, P::Codigo, 2}, {C::DOTAC_SUBFUNCAO, P::Codigo, 3}, {C::DOTAC_PROGRAMA, P::Codigo, 4},
    {C::DOTAC_ACAO, P::Codigo, 6},   {C::DOTAC_CATEC, P::Codigo, 6},     {C::DOTAC_FONTE, P::Codigo, 3},
    {C::DOTAC_ORGAO, P::Codigo, 6},  {C::DOTAC_UNIDADE, P::Codigo, 6},   {C::DOTAC_CODAPLICACAO, P::Codigo, 2},
};

// Type 4, 82 characters; the supplier document is the only blank-filled field.
const CampoLayout kDespesa[] = {
    {C::DESPESA_FUNCAO, P::Codigo, 2},       {C::DESPESA_SUBFUNCAO, P::Codigo, 3},
    {C::DESPESA_PROGRAMA, P::Codigo, 4},     {C::DESPESA_ACAO, P::Codigo, 6},
    {C::DESPESA_CATEGORIA, P::Codigo, 6},    {C::DESPESA_FONTE, P::Codigo, 3},
    {C::DESPESA_ORGAO, P::Codigo, 6},        {C::DESPESA_UNIDADE, P::Codigo, 6},
    {C::DESPESA_EMP_ANO, P::Codigo, 4},      {C::DESPESA_EMP_NRO, P::Codigo, 12},
    {C::DESPESA_EMP_TIPO, P::Codigo, 1},     {C::DESPESA_FORNEC_DOCUMENTO, P::BrancoEsquerda, 14},
    {C::DESPESA_FORNEC_TIPO, P::Codigo, 1},  {C::DESPESA_EMP_NRO_REFERENCIA, P::Codigo, 12},
    {C::DESPESA_CODAPLICACAO, P::Codigo, 2},
};

// Type 5, 44 characters: bank, branch, account and document are raw text padded on the right,
// while the two kinds and the source are codes.
const CampoLayout kMovimento[] = {
    {C::MOV_BANCO, P::BrancoDireita, 6},      {C::MOV_AGENCIA, P::BrancoDireita, 6},
    {C::MOV_CONTA, P::BrancoDireita, 12},     {C::MOV_CONTA_TIPO, P::Codigo, 1},
    {C::MOV_DOCUMENTO, P::BrancoDireita, 15}, {C::MOV_DOCUMENTO_TIPO, P::Codigo, 1},
    {C::MOV_CONTA_FONTE, P::Codigo, 3},
};

const CampoLayout kDestinacao[] = {
    {C::DESTINACAO_FONTE, P::Codigo, 3},
};

// Type 7, 30 characters: a subset of the type 4 columns, read from the same DESPESA_* columns.
const CampoLayout kRestos[] = {
    {C::DESPESA_FUNCAO, P::Codigo, 2}, {C::DESPESA_SUBFUNCAO, P::Codigo, 3}, {C::DESPESA_CATEGORIA, P::Codigo, 6},
    {C::DESPESA_FONTE, P::Codigo, 3},  {C::DESPESA_EMP_ANO, P::Codigo, 4},   {C::DESPESA_EMP_NRO, P::Codigo, 12},
};

} // namespace

// Only type 2 has two tables; every other type ignores `variante`.
std::span<const CampoLayout> layoutContaCorrente(int tipo, VarianteConteudo variante)
{
    switch (tipo) {
    case 1: return kCredor;
    case 2:
        return variante == VarianteConteudo::ReceitaOitoDigitos ? std::span<const CampoLayout>(kReceitaOitoDigitos)
                                                                : std::span<const CampoLayout>(kReceita);
    case 3: return kDotacao;
    case 4: return kDespesa;
    case 5: return kMovimento;
    case 6: return kDestinacao;
    case 7: return kRestos;
    // Type 0, 8 and up, and negatives land here, and callers then write nothing.
    default: return {};
    }
}

// Uses the default variant; both type 2 tables add up to 13, so the length is the same either way.
int tamanhoLayout(int tipo)
{
    int n = 0;
    for (const CampoLayout &c : layoutContaCorrente(tipo))
        n += c.largura;
    return n;
}

namespace {
// One field at its width appended to `r`, with no text in between.
void acrescentaCampo(QString &r, const CampoLayout &campo, const QString &valor)
{
    // `ini` is where this field starts in `r`, which may already hold earlier fields, so every cut
    // and pad below is measured from it.
    const qsizetype ini = r.size(), w = campo.largura;
    const auto preenche = [&r](qsizetype n, QChar c) {
        for (; n > 0; --n)
            r.append(c);
    };
    switch (campo.preenchimento) {
    case Preenchimento::Codigo:
        AcrescentaCodigo(r, valor, campo.largura); // at least the width, zeros on the left
        // Cuts what AcrescentaCodigo wrote beyond the width, keeping the leftmost `w` characters.
        r.truncate(ini + w);
        return;
    case Preenchimento::CodigoOitoDigitos:
        // Formats to eight digits whatever the field width, then cuts and zero-fills on the right:
        // in the 10-wide RECEITA_COD, 12345678 becomes 1234567800.
        AcrescentaCodigo(r, valor, 8);
        r.truncate(ini + w);
        preenche(ini + w - r.size(), QLatin1Char('0'));
        return;
    case Preenchimento::BrancoEsquerda:
        // Width 14 and "123" give 11 blanks then 123; a 20-character value keeps only its first
        // 14.
        preenche(w - std::min(valor.size(), w), QLatin1Char(' '));
        r.append(valor.constData(), std::min(valor.size(), w));
        return;
    case Preenchimento::BrancoDireita:
        r.append(valor.constData(), std::min(valor.size(), w));
        // A value already cut to `w` leaves nothing to pad.
        preenche(ini + w - r.size(), QLatin1Char(' '));
        return;
    }
}
}

QString campoContaCorrente(const CampoLayout &campo, const QString &valor)
{
    QString r;
    // A width of zero or less gives an empty text.
    if (campo.largura > 0)
        acrescentaCampo(r, campo, valor);
    return r;
}

QString conteudoContaCorrente(const QString &tipo, const std::function<QString(Coluna)> &valor,
                              VarianteConteudo variante)
{
    QString r;
    conteudoContaCorrente(r, tipo, valor, variante);
    return r;
}

void conteudoContaCorrente(QString &saida, const QString &tipo, const std::function<QString(Coluna)> &valor,
                           VarianteConteudo variante)
{
    saida.resize(0); // keeps the capacity for the next row
    // Only one character from 1 to 7 passes, so "10", "0" or an empty tipo leaves `saida` empty.
    if (tipo.size() != 1 || tipo[0] < QLatin1Char('1') || tipo[0] > QLatin1Char('7'))
        return;
    const int t = tipo[0].digitValue();
    // One reservation of the whole layout length, so appending the fields needs no further growth.
    saida.reserve(tamanhoLayout(t));
    for (const CampoLayout &c : layoutContaCorrente(t, variante))
        acrescentaCampo(saida, c, valor(c.coluna));
}

}
