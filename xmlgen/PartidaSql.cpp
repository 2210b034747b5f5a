/*
 * Turns each Partida select, described as data, into SQL text, and a section into the union of its
 * selects. sqlSelect first gives every column the piece "null as NAME". It then overwrites them in
 * a fixed order: the common pieces, the column set of the select's type, its other sets, the
 * TIPO_LANC literal and finally its deviations, so a later step always wins. After the select list
 * it appends the join text, the fixed where clause, the IE rule, the month, the entity filter, the
 * select's own conditions and an optional group by. A "%1" in a piece becomes the DESCON alias
 * that the chosen join set provides.
 */
#include "xmlgen/PartidaSql.h"

#include <array>

namespace partida {
namespace {

// Must list the names in exactly the order of Coluna, because nomeColuna and the "null as"
// defaults index it by the enum's value.
constexpr std::array<const char *, QtdColunas> kNomes = {
    "TIPO",
    "NUMERO",
    "TIPO_LANC",
    "ISF",
    "BALCO",
    "NATUREZA",
    "CREDOR_DOCUMENTO",
    "CREDOR_TIPO",
    "RECEITA_COD",
    "RECEITA_FONTE",
    "DOTAC_FUNCAO",
    "DOTAC_SUBFUNCAO",
    "DOTAC_PROGRAMA",
    "DOTAC_ACAO",
    "DOTAC_CATEC",
    "DOTAC_FONTE",
    "DOTAC_ORGAO",
    "DOTAC_UNIDADE",
    "DOTAC_CODAPLICACAO",
    "DESPESA_FUNCAO",
    "DESPESA_SUBFUNCAO",
    "DESPESA_PROGRAMA",
    "DESPESA_ACAO",
    "DESPESA_CATEGORIA",
    "DESPESA_FONTE",
    "DESPESA_ORGAO",
    "DESPESA_UNIDADE",
    "DESPESA_EMP_ANO",
    "DESPESA_EMP_NRO",
    "DESPESA_EMP_TIPO",
    "DESPESA_FORNEC_DOCUMENTO",
    "DESPESA_FORNEC_TIPO",
    "DESPESA_EMP_NRO_REFERENCIA",
    "DESPESA_CODAPLICACAO",
    "MOV_BANCO",
    "MOV_AGENCIA",
    "MOV_CONTA",
    "MOV_CONTA_TIPO",
    "MOV_DOCUMENTO",
    "MOV_DOCUMENTO_TIPO",
    "MOV_CONTA_FONTE",
    "DESTINACAO_FONTE",
    "VALOR",
};

// Standard pieces of the common columns (TIPO and TIPO_LANC are literals
// of each select and are rendered apart).
const Peca kComuns[] = {
    {Coluna::NUMERO, "a.SEQ_QUILMAR as NUMERO"},
    {Coluna::ISF, "coalesce(a.ISF, c.IDENTIFICADOR_SUP_FINAN) as ISF"},
    {Coluna::BALCO,
     "substring(a.BALCO from 1 for 1)||'.'||substring(a.BALCO from 2 for 1)||'.'||"
     "substring(a.BALCO from 3 for 1)||'.'||substring(a.BALCO from 4 for 1)||'.'||"
     "substring(a.BALCO from 5 for 1)||'.'||substring(a.BALCO from 6 for 2)||'.'||"
     "substring(a.BALCO from 8 for 2) as BALCO"},
    {Coluna::NATUREZA, "case when a.DEBIT <> 0.00 then 'D' else 'C' end NATUREZA"},
    {Coluna::VALOR, "case when a.DEBIT <> 0.00 then a.DEBIT else a.CREDI end as VALOR"},
};

// Both pieces read alias f, so a select filling this set needs a join set that joins DESFOR as f
// (Credor, Empenho, Restos, MovimentoCredor, MovimentoEmpenho, MovimentoRestos or Encerramento).
const Peca kCredor[] = {
    {Coluna::CREDOR_DOCUMENTO, "f.AUDESP_NUMERO as CREDOR_DOCUMENTO"},
    {Coluna::CREDOR_TIPO, "case when f.CODTIP = '02' then '1' else '2' end as CREDOR_TIPO"},
};

// RECEITA_COD reads rt, which only ReceitaCodigo and Encerramento join. It drops the dots and
// keeps ten characters. RECEITA_FONTE puts '1' before characters 2–3 of VINGRUPO; a VINGRUPO whose
// second and third characters are "05" gives "105".
const Peca kReceita[] = {
    {Coluna::RECEITA_COD, "SUBSTRING(REPLACE(rt.CODRE_ORIGEM, '.', '') FROM 1 FOR 10) as RECEITA_COD"},
    {Coluna::RECEITA_FONTE, "'1'||substring(a.VINGRUPO from 2 for 2) as RECEITA_FONTE"},
};

// The organ and unit come from characters 3–4 and 5–6 of CODLO after "0000": CODLO "AB0102" gives
// "000001" and "000002", and a null CODLO gives "000000" through the coalesce. DOTAC_CATEC drops
// the dots and keeps six characters, so "3.3.90.39.00" gives "339039".
const Peca kDotacao[] = {
    {Coluna::DOTAC_FUNCAO, "a.CDFUNCAO as DOTAC_FUNCAO"},
    {Coluna::DOTAC_SUBFUNCAO, "a.CDSUBFUNCAO as DOTAC_SUBFUNCAO"},
    {Coluna::DOTAC_PROGRAMA, "a.CDPROGRAMA as DOTAC_PROGRAMA"},
    {Coluna::DOTAC_ACAO, "a.CDPROJATIV as DOTAC_ACAO"},
    {Coluna::DOTAC_CATEC, "SUBSTRING(REPLACE(a.CDCATEC, '.', '') FROM 1 FOR 6) as DOTAC_CATEC"},
    {Coluna::DOTAC_FONTE, "'1'||substring(a.VINGRUPO from 2 for 2) as DOTAC_FONTE"},
    {Coluna::DOTAC_ORGAO, "'0000'||coalesce(substring(a.CODLO from 3 for 2), '00') as DOTAC_ORGAO"},
    {Coluna::DOTAC_UNIDADE, "'0000'||coalesce(substring(a.CODLO from 5 for 2), '00') as DOTAC_UNIDADE"},
    {Coluna::DOTAC_CODAPLICACAO, "substring(a.VINCODIGO from 2 for 2) as DOTAC_CODAPLICACAO"},
};

// Reads e (DESPES, joined as E, which names the same alias since unquoted identifiers are
// case-insensitive) and f. DESPESA_EMP_TIPO is '5' for a reinforcement; otherwise TPEM OR/ES/GL/AN
// map to 1–4. Any other TPEM falls through the case and yields null.
const Peca kDespesa[] = {
    {Coluna::DESPESA_FUNCAO, "a.CDFUNCAO as DESPESA_FUNCAO"},
    {Coluna::DESPESA_SUBFUNCAO, "a.CDSUBFUNCAO as DESPESA_SUBFUNCAO"},
    {Coluna::DESPESA_PROGRAMA, "a.CDPROGRAMA as DESPESA_PROGRAMA"},
    {Coluna::DESPESA_ACAO, "a.CDPROJATIV as DESPESA_ACAO"},
    {Coluna::DESPESA_CATEGORIA, "SUBSTRING(REPLACE(a.CDCATEC, '.', '') FROM 1 FOR 6) as DESPESA_CATEGORIA"},
    {Coluna::DESPESA_FONTE, "'1'||substring(a.VINGRUPO from 2 for 2) as DESPESA_FONTE"},
    {Coluna::DESPESA_ORGAO, "'0000'||coalesce(substring(a.CODLO from 3 for 2), '00') as DESPESA_ORGAO"},
    {Coluna::DESPESA_UNIDADE, "'0000'||coalesce(substring(a.CODLO from 5 for 2), '00') as DESPESA_UNIDADE"},
    {Coluna::DESPESA_EMP_ANO, "EXTRACT(YEAR FROM e.DATAE) as DESPESA_EMP_ANO"},
    {Coluna::DESPESA_EMP_NRO, "e.NEMPG as DESPESA_EMP_NRO"},
    {Coluna::DESPESA_EMP_TIPO,
     "case when coalesce(e.REFORCO, 'N') = 'S' THEN '5' "
     "when coalesce(e.REFORCO, 'N') = 'N'and e.TPEM = 'OR' THEN '1' "
     "when coalesce(e.REFORCO, 'N') = 'N'and e.TPEM = 'ES' THEN '2' "
     "when coalesce(e.REFORCO, 'N') = 'N'and e.TPEM = 'GL' THEN '3' "
     "when coalesce(e.REFORCO, 'N') = 'N'and e.TPEM = 'AN' THEN '4' "
     "end as DESPESA_EMP_TIPO"},
    {Coluna::DESPESA_FORNEC_DOCUMENTO, "f.AUDESP_NUMERO as DESPESA_FORNEC_DOCUMENTO"},
    {Coluna::DESPESA_FORNEC_TIPO, "case when f.CODTIP = '02' then '1' else '2' end as DESPESA_FORNEC_TIPO"},
    {Coluna::DESPESA_EMP_NRO_REFERENCIA, "'000000000000' as DESPESA_EMP_NRO_REFERENCIA"},
    {Coluna::DESPESA_CODAPLICACAO, "coalesce(substring(a.VINCODIGO from 2 for 2), '00') as DESPESA_CODAPLICACAO"},
};

// MOV_CONTA_TIPO reads CLASSPI from whichever alias the join set names for DESCON. MOV_CONTA joins
// the account and its check digit, so "1234" and "5" give "1234-5".
const Peca kMovimento[] = {
    {Coluna::MOV_BANCO, "a.BANCO as MOV_BANCO"},
    {Coluna::MOV_AGENCIA, "a.AGENCIA as MOV_AGENCIA"},
    {Coluna::MOV_CONTA, "a.CONTA_XML || '-' || a.DVCONTA_XML as MOV_CONTA"},
    {Coluna::MOV_CONTA_TIPO, "%1.CLASSPI as MOV_CONTA_TIPO"},
    {Coluna::MOV_DOCUMENTO, "a.NDOC as MOV_DOCUMENTO"},
    {Coluna::MOV_DOCUMENTO_TIPO, "'3' as MOV_DOCUMENTO_TIPO"},
    {Coluna::MOV_CONTA_FONTE, "'1'||substring(a.VINGRUPO from 2 for 2) as MOV_CONTA_FONTE"},
};

const Peca kDestinacao[] = {
    {Coluna::DESTINACAO_FONTE, "'1'||substring(a.VINGRUPO from 2 for 2) as DESTINACAO_FONTE"},
};

// Writes each piece into the slot of its column, overwriting whatever an earlier step put there.
// The text is checked for "%1" first because QString::arg warns at run time when the text has no
// placeholder.
template <size_t N>
void preenche(std::array<QString, QtdColunas> &pecas, const Peca (&conjunto)[N], const QString &aliasConta)
{
    for (const Peca &p : conjunto) {
        QString t = QString::fromUtf8(p.texto);
        if (t.contains(QLatin1String("%1")))
            t = t.arg(aliasConta);
        pecas[size_t(p.coluna)] = t;
    }
}

// Selects the table of pieces for the column set; every enumerator has a case.
void preencheConjunto(std::array<QString, QtdColunas> &pecas, ConjuntoColunas c, const QString &aliasConta)
{
    switch (c) {
    case ConjuntoColunas::Credor: preenche(pecas, kCredor, aliasConta); break;
    case ConjuntoColunas::Receita: preenche(pecas, kReceita, aliasConta); break;
    case ConjuntoColunas::Dotacao: preenche(pecas, kDotacao, aliasConta); break;
    case ConjuntoColunas::Despesa: preenche(pecas, kDespesa, aliasConta); break;
    case ConjuntoColunas::Movimento: preenche(pecas, kMovimento, aliasConta); break;
    case ConjuntoColunas::Destinacao: preenche(pecas, kDestinacao, aliasConta); break;
    }
}

// The column set that a select's type fills; false for type 0 (and for
// types the record does not know).
bool conjuntoDoTipo(char tipo, ConjuntoColunas &c)
{
    // Types '4' and '7' share the expense set. For '0' or any other character, c is left
    // untouched, so callers read it only when true is returned.
    switch (tipo) {
    case '1': c = ConjuntoColunas::Credor; return true;
    case '2': c = ConjuntoColunas::Receita; return true;
    case '3': c = ConjuntoColunas::Dotacao; return true;
    case '4':
    case '7': c = ConjuntoColunas::Despesa; return true;
    case '5': c = ConjuntoColunas::Movimento; return true;
    case '6': c = ConjuntoColunas::Destinacao; return true;
    default: return false;
    }
}

// Every select reads the journal as a and the chart of accounts as c; the ISF piece's coalesce
// reads c. Both base texts end with a blank so the rest of the join can follow directly.
const char kBase[] = "from CONDIA_TCE a inner join CONPLA_TCE c on c.BALCO = a.BALCO ";
// Inner joins RECDIS as b, so only journal rows whose FICHA_REC finds a revenue entry remain.
const char kBaseReceita[] = "from CONDIA_TCE a inner join RECDIS b on b.FICHA = a.FICHA_REC "
                            "inner join CONPLA_TCE c on c.BALCO = a.BALCO ";

// The texts a select puts after its column list. aliasConta is what "%1" in a piece becomes.
struct JuncaoTexto {
    const char *base;
    const char *resto;
    const char *aliasConta; // alias of DESCON, read by MOV_CONTA_TIPO
};

// Most sets name d for the "%1" alias. MovimentoCredor names n, MovimentoEmpenho and
// MovimentoRestos name ct, and Encerramento names de: those are the aliases under which they join
// DESCON. Restos and MovimentoRestos reach DESDIS through the commitment's FICHA rather than the
// journal's FICHA_DES.
JuncaoTexto juncao(Juncoes j)
{
    switch (j) {
    case Juncoes::Base: return {kBase, "", "d"};
    case Juncoes::Credor: return {kBase, "left join DESFOR f on f.CODIF = a.CODIF ", "d"};
    case Juncoes::CredorD: return {kBase, "left join DESFOR d on d.CODIF = a.CODIF ", "d"};
    case Juncoes::Dotacao: return {kBase, "inner join DESDIS d on d.FICHA = a.FICHA_DES ", "d"};
    case Juncoes::Empenho:
        return {kBase,
                "inner join DESDIS d on d.FICHA = a.FICHA_DES inner join DESPES E on E.PKEMP = a.PKEMP "
                "left join DESFOR f on f.CODIF = a.CODIF ",
                "d"};
    case Juncoes::Restos:
        return {kBase,
                "inner join DESPES E on E.PKEMP = a.PKEMP inner join DESDIS d on d.FICHA = e.FICHA "
                "left join DESFOR f on f.CODIF = a.CODIF ",
                "d"};
    case Juncoes::Receita: return {kBaseReceita, "", "d"};
    case Juncoes::ReceitaCodigo:
        return {kBaseReceita, "left join RECDIS r on r.FICHA = a.FICHA_REC left join RECTAB rt on rt.CODRE = r.CODRE ",
                "d"};
    case Juncoes::ReceitaCredorD: return {kBaseReceita, "left join DESFOR d on d.CODIF = a.CODIF ", "d"};
    case Juncoes::ReceitaMovimento: return {kBaseReceita, "inner join DESCON d on d.CONTA = a.CONTA ", "d"};
    case Juncoes::Movimento: return {kBase, "inner join DESCON d on d.CONTA = a.CONTA ", "d"};
    case Juncoes::MovimentoCredor:
        return {kBase, "inner join DESCON n on n.CONTA = a.CONTA left join DESFOR f on f.CODIF = a.CODIF ", "n"};
    case Juncoes::MovimentoEmpenho:
        return {kBase,
                "inner join DESCON ct on ct.CONTA = a.CONTA inner join DESDIS d on d.FICHA = a.FICHA_DES "
                "inner join DESPES E on E.PKEMP = a.PKEMP left join DESFOR f on f.CODIF = a.CODIF ",
                "ct"};
    case Juncoes::MovimentoRestos:
        return {kBase,
                "inner join DESCON ct on ct.CONTA = a.CONTA inner join DESPES E on E.PKEMP = a.PKEMP "
                "inner join DESDIS d on d.FICHA = e.FICHA left join DESFOR f on f.CODIF = a.CODIF ",
                "ct"};
    case Juncoes::Encerramento:
        return {kBase,
                "left join RECDIS b on b.FICHA = a.FICHA_REC left join RECDIS r on r.FICHA = a.FICHA_REC "
                "left join RECTAB rt on rt.CODRE = r.CODRE left join DESDIS d on d.FICHA = a.FICHA_DES "
                "left join DESPES E on E.PKEMP = a.PKEMP left join DESFOR f on f.CODIF = a.CODIF "
                "left join DESCON de on de.CONTA = a.CONTA ",
                "de"};
    }
    // Reached only for a value outside the enumerators, which gets the bare base join.
    return {kBase, "", "d"};
}

// Each text starts with "and " and ends with a blank, since it follows the fixed where clause.
// Acima1 keeps IE 2–29, Acima2 keeps 3–29, and Encerramento keeps IE 30 and above with a non-empty
// EVTCE.
const char *regraIE(RegraIE r)
{
    switch (r) {
    case RegraIE::Nenhuma: return "";
    case RegraIE::Acima1: return "and a.IE > 1 and a.IE < 30 ";
    case RegraIE::Acima2: return "and a.IE > 2 and a.IE < 30 ";
    case RegraIE::Igual2: return "and a.IE = 2 ";
    case RegraIE::Encerramento: return "and ((a.EVTCE is not null) and (a.EVTCE <> '')) and a.IE >= 30 ";
    }
    return "";
}

} // namespace

// Indexes kNomes directly by the enum's value.
const char *nomeColuna(Coluna c) { return kNomes[size_t(c)]; }

// The spans point into static tables, so they stay valid for the life of the program; their texts
// still carry the raw "%1".
std::span<const Peca> pecasDoConjunto(ConjuntoColunas c)
{
    switch (c) {
    case ConjuntoColunas::Credor: return kCredor;
    case ConjuntoColunas::Receita: return kReceita;
    case ConjuntoColunas::Dotacao: return kDotacao;
    case ConjuntoColunas::Despesa: return kDespesa;
    case ConjuntoColunas::Movimento: return kMovimento;
    case ConjuntoColunas::Destinacao: return kDestinacao;
    }
    return {};
}

// Only the first select is examined. A union needs the same column count in every branch, so the
// first select decides for the whole section.
bool SecaoPartida::temTipoLanc() const { return !selects.empty() && selects.front().lancamento != Lancamento::Nenhum; }

// Works on a copy because QString::replace changes its object in place; the replacement is
// case-sensitive.
QString filtroJornal(const QString &filtroEntidade)
{
    QString f = filtroEntidade;
    return f.replace(QLatin1String("TABEMPRESA.EMPRESA"), QLatin1String("a.UG"));
}

QString sqlSelect(const SelectPartida &s, const QString &mes, const QString &filtroEntidade)
{
    const JuncaoTexto j = juncao(s.juncoes);
    const QString aliasConta = QString::fromLatin1(j.aliasConta);

    // Every column defaults to a named null so that every branch of a union lists the same columns
    // in the same order.
    std::array<QString, QtdColunas> pecas;
    for (int i = 0; i < QtdColunas; ++i)
        pecas[size_t(i)] = QStringLiteral("null as ") + QLatin1String(kNomes[size_t(i)]);
    // For tipo '4' this gives "'4' as TIPO".
    pecas[size_t(Coluna::TIPO)] = QStringLiteral("'%1' as TIPO").arg(QLatin1Char(s.tipo));
    // The order of these overlays matters: common pieces, the type's set, the other sets,
    // TIPO_LANC, then the deviations, which override all the rest.
    preenche(pecas, kComuns, aliasConta);
    ConjuntoColunas proprio;
    if (conjuntoDoTipo(s.tipo, proprio))
        preencheConjunto(pecas, proprio, aliasConta);
    for (ConjuntoColunas c : s.outrosConjuntos)
        preencheConjunto(pecas, c, aliasConta);
    // With Nenhum, TIPO_LANC keeps its null default, but it is left out of the output below unless
    // a deviation fills it.
    if (s.lancamento == Lancamento::Ordinario)
        pecas[size_t(Coluna::TIPO_LANC)] = QStringLiteral("'ORDINARIO' as TIPO_LANC");
    else if (s.lancamento == Lancamento::Estorno)
        pecas[size_t(Coluna::TIPO_LANC)] = QStringLiteral("'ESTORNO' as TIPO_LANC");
    for (const Desvio &d : s.desvios)
        pecas[size_t(d.coluna)] = d.peca;

    // TIPO_LANC is the third column only where the select carries it; a
    // deviation may put another column in its place.
    bool temTerceira = s.lancamento != Lancamento::Nenhum;
    // A deviation on TIPO_LANC puts the column in even for a select without an entry kind.
    for (const Desvio &d : s.desvios)
        if (d.coluna == Coluna::TIPO_LANC)
            temTerceira = true;

    QString sql = QStringLiteral("select ");
    int colunas = 0;
    // VALOR is the last column, so it takes a blank instead of a comma and the "from" of the join
    // follows it.
    for (int i = 0; i < QtdColunas; ++i) {
        if (i == int(Coluna::TIPO_LANC) && !temTerceira)
            continue;
        sql += pecas[size_t(i)];
        sql += i == int(Coluna::VALOR) ? QStringLiteral(" ") : QStringLiteral(", ");
        // Counts the columns actually emitted: 43 with TIPO_LANC, 42 without. The group by relies
        // on this count.
        ++colunas;
    }
    sql += QLatin1String(j.base);
    sql += QLatin1String(j.resto);
    // A fixed condition, so the IE rule and every later condition can start with "and".
    sql += QLatin1String("where a.SEQ_QUILMAR is not null ");
    sql += QLatin1String(regraIE(s.ie));
    // The closing entries are always those of December, whatever the month.
    const QString mesDoSelect = s.ie == RegraIE::Encerramento ? QStringLiteral("12") : mes;
    sql += QLatin1String("and EXTRACT(MONTH FROM a.DATAE) = '") + mesDoSelect + QLatin1String("' ");
    // The entity filter refers to TABEMPRESA.EMPRESA, which this query does not join; filtroJornal
    // points it at the journal's a.UG instead.
    sql += filtroJornal(filtroEntidade) + QLatin1Char(' ');
    for (const QString &c : s.condicoes)
        sql += QLatin1String("and ") + c + QLatin1Char(' ');
    // Groups by position over every emitted column but the last (VALOR): with 43 columns this
    // gives "group by 1,2,...,42".
    if (s.agrupa) {
        sql += QLatin1String("group by ");
        for (int i = 1; i < colunas; ++i) {
            if (i > 1)
                sql += QLatin1Char(',');
            sql += QString::number(i);
        }
        sql += QLatin1Char(' ');
    }
    return sql;
}

// Each select already ends with a blank, so joining with "union " yields valid text. A plain union
// drops duplicate rows. "order by 2,1" sorts by NUMERO and then by TIPO. A section without selects
// gives an empty text, or "order by 2,1" alone when it orders.
QString sqlSecao(const SecaoPartida &secao, const QString &mes, const QString &filtroEntidade)
{
    QStringList selects;
    for (const SelectPartida &s : secao.selects)
        selects << sqlSelect(s, mes, filtroEntidade);
    QString sql = selects.join(QStringLiteral("union "));
    if (secao.ordena)
        sql += QLatin1String("order by 2,1");
    return sql;
}

}
