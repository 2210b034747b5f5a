#pragma once
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

// The queries of "Partida.xml". Every select of every section returns the
// same named columns (42, or 43 with TIPO_LANC third), made of named column
// sets over named join sets. A section is data: one row per select naming
// its type, entry kind, join set, entry-kind rule, own conditions and
// deviations (the catalogue, PartidaSecoes.h); one builder, here, renders
// the SQL text of every section.
namespace partida {

// The columns of the Partida record, in their select order.
enum class Coluna : int {
    TIPO,
    NUMERO,
    TIPO_LANC,
    ISF,
    BALCO,
    NATUREZA,
    CREDOR_DOCUMENTO,
    CREDOR_TIPO,
    RECEITA_COD,
    RECEITA_FONTE,
    DOTAC_FUNCAO,
    DOTAC_SUBFUNCAO,
    DOTAC_PROGRAMA,
    DOTAC_ACAO,
    DOTAC_CATEC,
    DOTAC_FONTE,
    DOTAC_ORGAO,
    DOTAC_UNIDADE,
    DOTAC_CODAPLICACAO,
    DESPESA_FUNCAO,
    DESPESA_SUBFUNCAO,
    DESPESA_PROGRAMA,
    DESPESA_ACAO,
    DESPESA_CATEGORIA,
    DESPESA_FONTE,
    DESPESA_ORGAO,
    DESPESA_UNIDADE,
    DESPESA_EMP_ANO,
    DESPESA_EMP_NRO,
    DESPESA_EMP_TIPO,
    DESPESA_FORNEC_DOCUMENTO,
    DESPESA_FORNEC_TIPO,
    DESPESA_EMP_NRO_REFERENCIA,
    DESPESA_CODAPLICACAO,
    MOV_BANCO,
    MOV_AGENCIA,
    MOV_CONTA,
    MOV_CONTA_TIPO,
    MOV_DOCUMENTO,
    MOV_DOCUMENTO_TIPO,
    MOV_CONTA_FONTE,
    DESTINACAO_FONTE,
    VALOR,
};
constexpr int QtdColunas = int(Coluna::VALOR) + 1;
const char *nomeColuna(Coluna c);

// The detail column sets; a select of type N fills the set of its type
// (types 4 and 7 both the expense set, type 0 none).
enum class ConjuntoColunas { Credor, Receita, Dotacao, Despesa, Movimento, Destinacao };

// The standard piece of a column: its expression with the alias.
struct Peca {
    Coluna coluna;
    const char *texto; // "%1" stands for the alias of the DESCON join
};
// The standard pieces of a column set, in their select order.
std::span<const Peca> pecasDoConjunto(ConjuntoColunas c);

enum class Juncoes {
    Base,
    Credor,
    CredorD,
    Dotacao,
    Empenho,
    Restos,
    Receita,
    ReceitaCodigo,
    ReceitaCredorD,
    ReceitaMovimento,
    Movimento,
    MovimentoCredor,
    MovimentoEmpenho,
    MovimentoRestos,
    Encerramento,
};

// The TIPO_LANC literal of a select; Nenhum leaves the column out (42 columns).
enum class Lancamento { Nenhum, Ordinario, Estorno };

// The condition on a.IE that follows "where a.SEQ_QUILMAR is not null ".
enum class RegraIE { Nenhuma, Acima1, Acima2, Igual2, Encerramento };

// A column whose piece differs from the standard one: the whole piece,
// alias included (for instance "'P' as ISF").
struct Desvio {
    Coluna coluna;
    QString peca;
};

struct SelectPartida {
    char tipo = '0';
    Lancamento lancamento = Lancamento::Nenhum;
    Juncoes juncoes = Juncoes::Base;
    RegraIE ie = RegraIE::Nenhuma;
    // Own conditions in their order, each without its leading "and ".
    QStringList condicoes;
    // Column sets filled besides the one of the type.
    std::vector<ConjuntoColunas> outrosConjuntos = {};
    std::vector<Desvio> desvios = {};
    // Ends with "group by" over every column but VALOR.
    bool agrupa = false;
};

// How layout 2 writes RECEITA_COD: ten-character code, or an eight-digit
// code filled with zeros on the right to ten.
enum class VarianteConteudo { Padrao, ReceitaOitoDigitos };

struct SecaoPartida {
    QString legenda; // the step caption
    std::vector<SelectPartida> selects;
    bool ordena = true; // ends with "order by 2,1"
    VarianteConteudo variante = VarianteConteudo::Padrao;
    bool soDezembro = false; // runs only when the month is "12"

    // The rows carry TIPO_LANC (else every partida is "ORDINARIO").
    bool temTipoLanc() const;
};

// FiltroEntidade with every "TABEMPRESA.EMPRESA" replaced by "a.UG".
QString filtroJornal(const QString &filtroEntidade);
// The text of one select, ending with a blank.
QString sqlSelect(const SelectPartida &s, const QString &mes, const QString &filtroEntidade);
// The whole query of a section: its selects joined by "union ", then
// "order by 2,1" unless the section goes without.
QString sqlSecao(const SecaoPartida &secao, const QString &mes, const QString &filtroEntidade);

}
