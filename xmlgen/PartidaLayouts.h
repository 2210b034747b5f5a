#pragma once
#include "xmlgen/PartidaSql.h"

#include <QString>
#include <functional>
#include <span>

// The account detail (conteudoContaCorrente) of a partida: the fields of
// the row's layout, each brought to a fixed width and put one after the
// other, so every layout has a fixed length.
namespace partida {

enum class Preenchimento {
    Codigo,           // cleaned code, zeros on the left, cut to the width
    BrancoEsquerda,   // raw value, first n characters, blanks on the left
    BrancoDireita,    // raw value, first n characters, blanks on the right
    CodigoOitoDigitos // eight-digit code, then zeros on the right to the width
};

struct CampoLayout {
    Coluna coluna;
    Preenchimento preenchimento;
    int largura;
};

// The fields of layout 1 to 7; empty for any other type.
std::span<const CampoLayout> layoutContaCorrente(int tipo, VarianteConteudo variante = VarianteConteudo::Padrao);
// The fixed length of layout 1 to 7; 0 for any other type.
int tamanhoLayout(int tipo);
// One field brought to its width.
QString campoContaCorrente(const CampoLayout &campo, const QString &valor);
// The content for the row's trimmed TIPO ("1" to "7"; anything else gives
// an empty text). `valor` gives the text of a column (null as empty).
QString conteudoContaCorrente(const QString &tipo, const std::function<QString(Coluna)> &valor,
                              VarianteConteudo variante = VarianteConteudo::Padrao);
// The same into `saida`, which is emptied first and keeps its capacity, so
// a pass reuses one buffer for all its rows.
void conteudoContaCorrente(QString &saida, const QString &tipo, const std::function<QString(Coluna)> &valor,
                           VarianteConteudo variante = VarianteConteudo::Padrao);

}
