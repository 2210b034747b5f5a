/*
 * Builds, once, the ordered list of sections that the partida pass runs, each a name and a list of
 * selects whose conditions are SQL fragments over the line alias `a` and joined aliases. The
 * builders share small parts: contas turns prefix and side tests into the account condition,
 * emPares doubles each ordinary select into an ordinary and a reversal twin with every side
 * swapped, and agrupado marks a select for summing with a VALOR expression. Family helpers such as
 * arrecadacao, liquidacao or creditoAdicional fill in their parameters, montaSecoes chains them in
 * pass order and secoesPartida caches the result.
 */
#include "xmlgen/PartidaSecoes.h"

#include <functional>

namespace partida {

// ---------------------------------------------------------------------------
// The sections, in the order of the pass.

namespace {

using L = Lancamento;
using J = Juncoes;
using IE = RegraIE;

// coalesce turns a null NDOC into 'XXX', so lines without a document pass; a bare comparison with
// null would be unknown and drop them. pagamentoConsignacoes takes the opposite, REX-prefixed
// lines.
const QString kSemREX = QStringLiteral("coalesce(substring(a.NDOC from 1 for 3), 'XXX') <> 'REX'");
const QString kComReceita = QStringLiteral("a.RECEIT is not null");
// The collection sections keep 9510 out while deducaoReceitaRealizada requires it, so a line falls
// on one side of that split.
const QString kSem9510 = QStringLiteral("upper(a.DISCRI) not like '%9510%'");
// upper makes the match case-insensitive; ANULA anywhere in the description counts.
const QString kComANULA = QStringLiteral("upper(a.DISCRI) like '%ANULA%'");

// Collection of revenue: the eight selects of sections 15 and 16, which
// differ in the account of the first pair and in the revenue condition.
std::vector<SelectPartida> arrecadacao(const QString &contaDaReceita, const QString &condicaoReceita)
{
    // One row per select: type, ordinary or reversal, join set, entry-kind rule and account
    // condition.
    struct Linha {
        char tipo;
        L lanc;
        J juncoes;
        IE ie;
        QString contas;
    };
    // Four pairs in type order 0, 5, 2, 6, each ordinary line followed by its reversal with debit
    // and credit swapped; only the type 0 pair depends on contaDaReceita, e.g. "112" gives a.BALCO
    // like '112%'.
    const Linha linhas[] = {
        {'0', L::Ordinario, J::Receita, IE::Acima1,
         QStringLiteral("(a.BALCO like '%1%' and a.CREDI > 0.00)").arg(contaDaReceita)},
        {'0', L::Estorno, J::Receita, IE::Acima1,
         QStringLiteral("(a.BALCO like '%1%' and a.DEBIT > 0.00)").arg(contaDaReceita)},
        {'5', L::Ordinario, J::ReceitaMovimento, IE::Acima1,
         QStringLiteral("(a.BALCO like '11111%' and a.DEBIT > 0.00)")},
        {'5', L::Estorno, J::ReceitaMovimento, IE::Acima1,
         QStringLiteral("(a.BALCO like '11111%' and a.CREDI > 0.00)")},
        {'2', L::Ordinario, J::ReceitaCodigo, IE::Acima1,
         QStringLiteral("((a.BALCO like '6211%' and a.DEBIT > 0.00) or (a.BALCO like '6212%' and a.CREDI > 0.00))")},
        {'2', L::Estorno, J::ReceitaCodigo, IE::Acima1,
         QStringLiteral("((a.BALCO like '6211%' and a.CREDI > 0.00) or (a.BALCO like '6212%' and a.DEBIT > 0.00))")},
        {'6', L::Ordinario, J::ReceitaCredorD, IE::Acima2,
         QStringLiteral("((a.BALCO like '7211%' and a.DEBIT > 0.00) or (a.BALCO like '82111%' and a.CREDI > 0.00))")},
        {'6', L::Estorno, J::ReceitaCredorD, IE::Acima2,
         QStringLiteral("((a.BALCO like '7211%' and a.CREDI > 0.00) or (a.BALCO like '82111%' and a.DEBIT > 0.00))")},
    };
    std::vector<SelectPartida> r;
    for (const Linha &l : linhas) {
        // Conditions keep this order: accounts, no REX, revenue present, the section's revenue
        // condition, no 9510.
        SelectPartida s{l.tipo, l.lanc, l.juncoes, l.ie, {l.contas, kSemREX, kComReceita, condicaoReceita, kSem9510}};
        // The reversal needs ANULA in the description besides the swapped side; the ordinary line
        // has no description test.
        if (l.lanc == L::Estorno)
            s.condicoes << kComANULA;
        r.push_back(std::move(s));
    }
    return r;
}

// Deduction from realised revenue: event 15.R.001 with 9510 in the history.
std::vector<SelectPartida> deducaoReceitaRealizada()
{
    // Replaces the RECEITA_COD piece with the dotless code's first eight characters; section 117's
    // ReceitaOitoDigitos variant then zero-fills it to ten, e.g. 1.1.1.2.5.0.1.1 gives 11125011
    // and then 1112501100.
    const Desvio codigoOitoDigitos{Coluna::RECEITA_COD,
                                   QStringLiteral("SUBSTRING(REPLACE(a.CODRE, '.', '') FROM 1 FOR 8) as RECEITA_COD")};
    struct Linha {
        char tipo;
        L lanc;
        J juncoes;
        IE ie;
        QString contas;
    };
    // Same four types as arrecadacao, but type 5 joins Movimento instead of ReceitaMovimento, and
    // the type 0 and type 5 sides are the reverse of collection.
    const Linha linhas[] = {
        {'0', L::Ordinario, J::Receita, IE::Acima1, QStringLiteral("(a.BALCO like '4%' and a.DEBIT > 0.00)")},
        {'0', L::Estorno, J::Receita, IE::Acima1, QStringLiteral("(a.BALCO like '4%' and a.CREDI > 0.00)")},
        {'5', L::Ordinario, J::Movimento, IE::Acima1, QStringLiteral("(a.BALCO like '11111%' and a.CREDI > 0.00)")},
        {'5', L::Estorno, J::Movimento, IE::Acima1, QStringLiteral("(a.BALCO like '11111%' and a.DEBIT > 0.00)")},
        {'2', L::Ordinario, J::ReceitaCodigo, IE::Acima1,
         QStringLiteral("((a.BALCO like '6213%' and a.DEBIT > 0.00) or (a.BALCO like '6211%' and a.CREDI > 0.00))")},
        {'2', L::Estorno, J::ReceitaCodigo, IE::Acima1,
         QStringLiteral("((a.BALCO like '6213%' and a.CREDI > 0.00) or (a.BALCO like '6211%' and a.DEBIT > 0.00))")},
        {'6', L::Ordinario, J::ReceitaCredorD, IE::Acima2,
         QStringLiteral("((a.BALCO like '82111%' and a.DEBIT > 0.00) or (a.BALCO like '7211%' and a.CREDI > 0.00))")},
        {'6', L::Estorno, J::ReceitaCredorD, IE::Acima2,
         QStringLiteral("((a.BALCO like '82111%' and a.CREDI > 0.00) or (a.BALCO like '7211%' and a.DEBIT > 0.00))")},
    };
    std::vector<SelectPartida> r;
    for (const Linha &l : linhas) {
        // Every select needs event 15.R.001; the account condition stays first.
        SelectPartida s{l.tipo, l.lanc, l.juncoes, l.ie, {l.contas, QStringLiteral("a.EVENTO = '15.R.001'")}};
        // The reversal is told by the description starting with ANULAÇÃO, not merely containing
        // ANULA, and the ordinary line must not start with it, so the two never overlap.
        s.condicoes << (l.lanc == L::Estorno ? QStringLiteral("upper(a.DISCRI) like 'ANULAÇÃO%'")
                                             : QStringLiteral("upper(a.DISCRI) not like 'ANULAÇÃO%'"));
        s.condicoes << QStringLiteral("upper(a.DISCRI) like '%9510%'");
        // Only type 2 selects carry the revenue code, so only they get the eight-digit piece.
        if (l.tipo == '2')
            s.desvios.push_back(codigoOitoDigitos);
        r.push_back(std::move(s));
    }
    return r;
}

// ---------------------------------------------------------------------------
// Account conditions and ordinary/reversal pairs.

enum Lado { Debito, Credito };

// "debit P" or "credit P": the account begins with P and that side is above zero.
struct Teste {
    const char *prefixo;
    Lado lado;
};

// One test stands in its own parentheses; two or three are joined by `ou`
// inside one further pair. `troca` gives every test the opposite side.
QString contas(const std::vector<Teste> &testes, bool troca = false, const char *ou = "or")
{
    QStringList t;
    for (const Teste &x : testes) {
        // The side XOR troca: a Debito test with troca true reads CREDI, a Credito test reads
        // DEBIT.
        const bool debito = (x.lado == Debito) != troca;
        t << QStringLiteral("(a.BALCO like '%1%' and a.%2 > 0.00)")
                 .arg(QLatin1String(x.prefixo), debito ? QLatin1String("DEBIT") : QLatin1String("CREDI"));
    }
    // {"62211", Debito} alone gives (a.BALCO like '62211%' and a.DEBIT > 0.00).
    if (t.size() == 1)
        return t.front();
    // Two tests give ((t1) or (t2)); callers passing "OR" get the same condition, as SQL keywords
    // are case-insensitive.
    return QLatin1Char('(') + t.join(QLatin1Char(' ') + QLatin1String(ou) + QLatin1Char(' ')) + QLatin1Char(')');
}

// An ordinary select and, right after it, its reversal twin with every side
// swapped; `ou` is the joining word of the account tests.
struct Par {
    char tipo;
    J juncoes;
    IE ie;
    std::vector<Teste> contasOrdinarias;
    const char *ou = "or";
};

// The conditions that follow the account condition, by pair and kind.
using CondicoesDoPar = std::function<QStringList(const Par &, L)>;

// Output is pair by pair, each ordinary select followed at once by its reversal, so three pairs
// give six selects.
std::vector<SelectPartida> emPares(const std::vector<Par> &pares, const CondicoesDoPar &condicoes)
{
    std::vector<SelectPartida> r;
    for (const Par &p : pares)
        for (L lanc : {L::Ordinario, L::Estorno}) {
            // The reversal flips every side through troca, keeping the pair's prefixes and joining
            // word; the account condition is always first.
            SelectPartida s{p.tipo, lanc, p.juncoes, p.ie, {contas(p.contasOrdinarias, lanc == L::Estorno, p.ou)}};
            // The callback sees the pair and the kind, so per-type or reversal-only conditions
            // follow the account condition.
            s.condicoes << condicoes(p, lanc);
            r.push_back(std::move(s));
        }
    return r;
}

// The debit total when it is non-zero, else the credit total: debits 0 and credits 80 give 80.
const QString kSomaDebitoSenaoCredito =
    QStringLiteral("case when sum(a.DEBIT) <> 0.00 then sum(a.DEBIT) else sum(a.CREDI) end as VALOR");
const QString kSomaDebito = QStringLiteral("sum(a.DEBIT) as VALOR");
const QString kSomaCredito = QStringLiteral("sum(a.CREDI) as VALOR");
const QString kIsfPatrimonial = QStringLiteral("'P' as ISF");
// A null EXTRA counts as N, so such lines meet the budget-year sections and not the remainders
// ones that require S.
const QString kExtraN = QStringLiteral("coalesce(d.EXTRA, 'N') = 'N'");
const QString kExtraS = QStringLiteral("coalesce(d.EXTRA, 'N') = 'S'");
const QString kComEmpenho = QStringLiteral("a.PKEMP is not null");
const QString kSemEmpenho = QStringLiteral("a.PKEMP is null");

// A select whose lines of one entry that agree in every other column are
// summed into one row.
SelectPartida agrupado(SelectPartida s, const QString &valor)
{
    // agrupa asks for grouping and the VALOR deviation supplies the summing expression for that
    // column; `s` is taken by value so callers can pass a temporary.
    s.agrupa = true;
    s.desvios.push_back({Coluna::VALOR, valor});
    return s;
}

// ---------------------------------------------------------------------------
// Budget fixation, additional credits and annulment.

// Opening of an additional credit: the allocation line debits the credit
// kind K, the destination line the source of funds S.
std::vector<SelectPartida> creditoAdicional(const char *evtce, const char *k, const char *s,
                                            bool comEvento10R008 = false)
{
    // The code is matched on EVTCE, e.g. "64" gives a.EVTCE = '64'.
    const QString evento = QStringLiteral("a.EVTCE = '%1'").arg(QLatin1String(evtce));
    // Type 3 debits K and credits 62211, only on lines without a commitment.
    SelectPartida dotacao{
        '3', L::Nenhum, J::Dotacao, IE::Acima2, {contas({{k, Debito}, {"62211", Credito}}), kSemEmpenho}};
    // Type 6 debits S and credits 5221399, with no commitment filter.
    SelectPartida destinacao{'6', L::Nenhum, J::CredorD, IE::Acima2, {contas({{s, Debito}, {"5221399", Credito}})}};
    // Pointers let one loop append the same trailing conditions to both selects before they are
    // copied out.
    for (SelectPartida *x : {&dotacao, &destinacao}) {
        if (comEvento10R008)
            x->condicoes << QStringLiteral("A.EVENTO = '10.R.008'");
        x->condicoes << evento;
    }
    return {dotacao, destinacao};
}

// ---------------------------------------------------------------------------
// Expense commitment, liquidation and payment.

std::vector<SelectPartida> empenhamento()
{
    // Three pairs, six selects, all on EVTCE 4.
    std::vector<SelectPartida> r = emPares(
        {
            {'3', J::Dotacao, IE::Acima1, {{"62211", Debito}}},
            {'4', J::Empenho, IE::Acima1, {{"6221301", Credito}}},
            {'6', J::Empenho, IE::Acima2, {{"82111", Debito}, {"82112", Credito}}},
        },
        [](const Par &, L lanc) {
            QStringList c{QStringLiteral("a.EVTCE = '4'")};
            // Only the reversal demands ANULA; the ordinary select is told apart by its side
            // alone.
            if (lanc == L::Estorno)
                c << kComANULA;
            return c;
        });
    // Only the type 6 selects, ordinary and reversal, take the creditor column set on top of their
    // own.
    for (SelectPartida &s : r)
        if (s.tipo == '6')
            s.outrosConjuntos = {ConjuntoColunas::Credor};
    return r;
}

// Commitment after the obligation was recognised in the non-current
// liability: the description, not the side, tells the reversal apart on
// the prefix 6221301.
std::vector<SelectPartida> empenhamentoAposPassivo()
{
    // The type 4 test names 6221301 on both sides, so each select of that pair matches any 6221301
    // line above zero; the description condition below splits them.
    std::vector<SelectPartida> r = emPares(
        {
            {'3', J::Dotacao, IE::Acima1, {{"62211", Debito}}},
            {'1', J::Empenho, IE::Acima1, {{"21", Credito}, {"22", Debito}}, "OR"},
            {'4', J::Empenho, IE::Acima1, {{"6221301", Credito}, {"6221301", Debito}, {"6221302", Credito}}, "OR"},
            {'6', J::Empenho, IE::Acima2, {{"82111", Debito}, {"82112", Credito}}},
        },
        [](const Par &, L lanc) {
            // Ordinary lines must lack ANULA and reversals must carry it, so the two selects of
            // each pair never overlap.
            return QStringList{QStringLiteral("a.EVTCE = '319'"),
                               lanc == L::Estorno ? kComANULA : QStringLiteral("upper(a.DISCRI) NOT like '%ANULA%'")};
        });
    for (SelectPartida &s : r)
        if (s.tipo == '6')
            s.outrosConjuntos = {ConjuntoColunas::Credor};
    return r;
}

// Liquidation: the class of the account that the commitment debits (B)
// decides the section. `contaTipo0` is the prefix of the type-0 pair (none
// after the obligation was recognised in the liability, whose reversal also
// keeps the "LIQ%" test).
std::vector<SelectPartida> liquidacao(const char *contaTipo0, const char *balcoDebito, const QString &evento,
                                      const char *empenhado)
{
    std::vector<Par> pares;
    // Without contaTipo0 (section 231) the type 0 and type 1 pairs are left out, leaving types 4
    // and 6.
    if (contaTipo0) {
        pares.push_back({'0', J::Empenho, IE::Acima1, {{contaTipo0, Debito}}});
        pares.push_back({'1', J::Empenho, IE::Acima1, {{"21", Credito}}});
    }
    // `empenhado` is the committed account debited: 6221301 in sections 53 to 55, 6221302 in 231.
    pares.push_back({'4', J::Empenho, IE::Acima1, {{empenhado, Debito}, {"6221303", Credito}}});
    pares.push_back({'6', J::Empenho, IE::Acima2, {{"82112", Debito}, {"82113", Credito}}});
    const bool aposPassivo = contaTipo0 == nullptr;
    // The commitment's debit account class, e.g. "123" gives e.BALCO_DEBITO like '123%'.
    const QString b = QStringLiteral("e.BALCO_DEBITO like '%1%'").arg(QLatin1String(balcoDebito));
    return emPares(pares, [=](const Par &, L lanc) {
        // Every select needs a liquidation number, a commitment, that debit class and EXTRA N.
        QStringList c{QStringLiteral("a.NUMLIQ is not null"), kComEmpenho, b, kExtraN};
        // Ordinary lines start with LIQ; a reversal in 53 to 55 needs ANULAÇÃO LIQUIDAÇÃO anywhere
        // in the description, while in 231 it keeps LIQ% and adds ANULA.
        if (lanc == L::Ordinario)
            c << QStringLiteral("upper(a.DISCRI) like 'LIQ%'") << evento;
        else if (aposPassivo)
            c << QStringLiteral("upper(a.DISCRI) like 'LIQ%'") << evento << kComANULA;
        else
            c << evento << QStringLiteral("upper(a.DISCRI) like '%ANULAÇÃO LIQUIDAÇÃO%'");
        return c;
    });
}

std::vector<SelectPartida> pagamento()
{
    // Four pairs on event 3.R.040, all grouped below.
    std::vector<SelectPartida> r = emPares(
        {
            {'1', J::Empenho, IE::Acima1, {{"21", Debito}}},
            {'5', J::MovimentoEmpenho, IE::Acima1, {{"11111", Credito}}},
            {'4', J::Empenho, IE::Acima1, {{"6221303", Debito}, {"6221304", Credito}}},
            {'6', J::Empenho, IE::Acima2, {{"82113", Debito}, {"82114", Credito}}},
        },
        [](const Par &p, L lanc) {
            QStringList c;
            // Only type 4 demands a commitment.
            if (p.tipo == '4')
                c << kComEmpenho;
            c << kExtraN << QStringLiteral("a.EVENTO = '3.R.040'");
            if (lanc == L::Estorno)
                c << kComANULA;
            return c;
        });
    // Every select, reversals included, sums its lines with the debit-else-credit total.
    for (SelectPartida &s : r)
        s = agrupado(std::move(s), kSomaDebitoSenaoCredito);
    return r;
}

// Decreasing patrimonial variations in the long term: ordinary lines only.
std::vector<SelectPartida> variacaoLongoPrazo(const char *contaCredor, const char *evento)
{
    // Type 0 debits class 3 and type 1 credits contaCredor (21 in section 18, 22 in 19), with no
    // description test.
    const QString e = QStringLiteral("a.EVENTO = '%1'").arg(QLatin1String(evento));
    return {
        {'0', L::Ordinario, J::Base, IE::Acima1, {contas({{"3", Debito}}), e}},
        {'1', L::Ordinario, J::Credor, IE::Acima1, {contas({{contaCredor, Credito}}), e}},
    };
}

// ---------------------------------------------------------------------------
// Remainders to pay. The commitment is reached through the line's PKEMP and
// the allocation record through the commitment's FICHA.

std::vector<SelectPartida> pagamentoRestos(const char *rproc, const char *r1, const char *r2)
{
    // "S" or "N" picks processed or unprocessed remainders; a null RPROC counts as N.
    const QString processado = QStringLiteral("coalesce(d.RPROC, 'N') = '%1'").arg(QLatin1String(rproc));
    return emPares(
        {
            {'1', J::Restos, IE::Acima1, {{"21", Debito}}},
            {'5', J::MovimentoRestos, IE::Acima1, {{"11111", Credito}}},
            {'7', J::Restos, IE::Acima1, {{r1, Debito}, {r2, Credito}}},
            {'6', J::Restos, IE::Acima2, {{"8211301", Debito}, {"82114", Credito}}},
        },
        [=](const Par &p, L lanc) {
            QStringList c;
            if (p.tipo == '7')
                c << kComEmpenho;
            // Every select needs EXTRA S, d.BALCO on 3211 and a description starting with PAG and
            // not mentioning DESCONTO; only type 7 also demands a commitment.
            c << kExtraS << processado << QStringLiteral("d.BALCO like '3211%'")
              << QStringLiteral("upper(a.DISCRI) like 'PAG%'")
              << QStringLiteral("upper(a.DISCRI) not like '%DESCONTO%'");
            if (lanc == L::Estorno)
                c << kComANULA;
            return c;
        });
}

std::vector<SelectPartida> liquidacaoRestos(const char *balcoDebito, bool semRequisicaoNoEstorno)
{
    // The commitment's debit class, e.g. "115" gives e.BALCO_DEBITO like '115%'; the same prefix
    // also serves as the type 0 account.
    const QString b = QStringLiteral("e.BALCO_DEBITO like '%1%'").arg(QLatin1String(balcoDebito));
    return emPares(
        {
            {'0', J::Restos, IE::Acima1, {{balcoDebito, Debito}}},
            {'1', J::Restos, IE::Acima1, {{"21", Credito}}},
            {'7', J::Restos, IE::Acima1, {{"6311", Debito}, {"6313", Credito}}},
            {'6', J::Restos, IE::Acima2, {{"82112", Debito}, {"8211301", Credito}}},
        },
        [=](const Par &p, L lanc) {
            // Unlike pagamentoRestos, only unprocessed remainders (RPROC N or null) are selected.
            QStringList c{b, kComEmpenho, kExtraS, QStringLiteral("coalesce(d.RPROC, 'N') = 'N'"),
                          QStringLiteral("d.BALCO like '3211%'")};
            // Only section 88 sets the flag, keeping event 3.R.020.1, the one section 6 selects,
            // out of its type 0 reversal.
            if (semRequisicaoNoEstorno && p.tipo == '0' && lanc == L::Estorno)
                c << QStringLiteral("a.EVENTO NOT IN ('3.R.020.1')");
            if (lanc == L::Estorno)
                c << kComANULA;
            return c;
        });
}

// Reclassification of remainders: the commitment's year and number come
// from the line's own document.
SelectPartida reclassificacaoRestos(const char *conta)
{
    // Type 7 with no ordinary/reversal split: the same prefix on both sides matches any line on
    // that account with either side above zero.
    SelectPartida s{'7',
                    L::Nenhum,
                    J::Base,
                    IE::Igual2,
                    {contas({{conta, Credito}, {conta, Debito}}), QStringLiteral("a.EVENTO = '4.R.40'")}};
    // Year and number come from the line's ANO_DOC and NDOC, the kind and supplier fields are
    // null, and the application code is characters 2 and 3 of VINCODIGO, e.g. '712' gives '12'.
    s.desvios = {
        {Coluna::DESPESA_EMP_ANO, QStringLiteral("a.ANO_DOC as DESPESA_EMP_ANO")},
        {Coluna::DESPESA_EMP_NRO, QStringLiteral("a.NDOC as DESPESA_EMP_NRO")},
        {Coluna::DESPESA_EMP_TIPO, QStringLiteral("null as DESPESA_EMP_TIPO")},
        {Coluna::DESPESA_FORNEC_DOCUMENTO, QStringLiteral("null as DESPESA_FORNEC_DOCUMENTO")},
        {Coluna::DESPESA_FORNEC_TIPO, QStringLiteral("null as DESPESA_FORNEC_TIPO")},
        {Coluna::DESPESA_CODAPLICACAO, QStringLiteral("substring(a.VINCODIGO from 2 for 2) as DESPESA_CODAPLICACAO")},
    };
    return s;
}

// ---------------------------------------------------------------------------
// Transfers.

// Financial transfers granted (351) and received (451): the side alone tells
// the reversal apart.
std::vector<SelectPartida> transferencia(const Teste &resultado, const Teste &banco, const Teste &controle,
                                         const Teste &disponibilidade, const char *evento)
{
    const QString e = QStringLiteral("a.EVENTO = '%1'").arg(QLatin1String(evento));
    // Pairs for types 0, 5 and 6; type 6 joins the control and availability tests with or, e.g.
    // (7211 credit or 82111 debit) in section 42. The callback ignores the kind, so both selects
    // of a pair carry only the event.
    return emPares(
        {
            {'0', J::Base, IE::Acima1, {resultado}},
            {'5', J::Movimento, IE::Acima1, {banco}},
            {'6', J::Base, IE::Acima2, {controle, disponibilidade}},
        },
        [=](const Par &, L) { return QStringList{e}; });
}

// ---------------------------------------------------------------------------
// Retentions, consignments and judicial deposits.

std::vector<SelectPartida> descontosRetidos()
{
    // One event for all six selects; they are not paired and carry no ANULA test.
    const QString e = QStringLiteral("(a.EVENTO = '3.R.040B')");
    struct Linha {
        char tipo;
        J juncoes;
        IE ie;
        Teste conta;
    };
    // Each account test is its own select, two per type, so debit and credit lines of one type
    // become separate rows.
    const Linha linhas[] = {
        {'1', J::Credor, IE::Acima2, {"21", Debito}},       {'1', J::Credor, IE::Acima2, {"2188101", Credito}},
        {'4', J::Empenho, IE::Acima1, {"6221303", Debito}}, {'4', J::Empenho, IE::Acima1, {"6221304", Credito}},
        {'6', J::Credor, IE::Acima2, {"8211301", Debito}},  {'6', J::Credor, IE::Acima2, {"8211302", Credito}},
    };
    std::vector<SelectPartida> r;
    // The summed column follows the test's side: debit tests sum DEBIT, credit tests sum CREDI.
    for (const Linha &l : linhas)
        r.push_back(agrupado({l.tipo, L::Nenhum, l.juncoes, l.ie, {contas({l.conta}), e}},
                             l.conta.lado == Debito ? kSomaDebito : kSomaCredito));
    return r;
}

// Inscription of consignments retained at the payment of remainders.
std::vector<SelectPartida> inscricaoConsignacao(const char *evento, const char *r1, const char *r2)
{
    // `evento` is 3.R.055B in section 186 and 3.R.052B in 226; `r1` and `r2` are the remainders
    // accounts of type 7.
    const QString e = QStringLiteral("a.EVENTO = '%1'").arg(QLatin1String(evento));
    return emPares(
        {
            {'1', J::Credor, IE::Acima1, {{"21", Debito}, {"21881", Credito}}},
            {'7', J::Restos, IE::Acima1, {{r1, Debito}, {r2, Credito}}},
            {'6', J::Credor, IE::Acima2, {{"8211301", Debito}, {"8211302", Credito}}},
        },
        [=](const Par &par, L lanc) {
            QStringList c{e};
            if (lanc == L::Estorno)
                c << kComANULA;
            // 21 takes in 21881, so an annulment line on 21881 also meets the
            // reversal select: it is written once, as the reversal it is,
            // and the entry stays balanced
            else if (par.tipo == '1')
                c << QStringLiteral("not (a.BALCO like '21881%' and upper(coalesce(a.DISCRI, '')) like '%ANULA%')");
            return c;
        });
}

std::vector<SelectPartida> pagamentoConsignacoes()
{
    // Pairs on 2188101, 1111 and the type 6 accounts, all on documents starting with REX or DEX.
    return emPares(
        {
            {'1', J::Credor, IE::Acima1, {{"2188101", Debito}}},
            {'5', J::MovimentoCredor, IE::Acima1, {{"1111", Credito}}},
            {'6', J::Credor, IE::Acima2, {{"8211302", Debito}, {"82114", Credito}}},
        },
        [](const Par &, L lanc) {
            QStringList c{QStringLiteral("((coalesce(substring(a.NDOC from 1 for 3), 'XXX') = 'REX') or "
                                         "(coalesce(substring(a.NDOC from 1 for 3), 'XXX') = 'DEX'))")};
            // Ordinary selects keep out the transfer (3.R.056, 3.R.0561) and judicial-deposit
            // (3.R.060) events; reversals also keep out 3.R.040 and 3.R.040B, the events of
            // sections 22 and 51, and need ANULA.
            if (lanc == L::Ordinario) {
                c << QStringLiteral("a.EVENTO NOT IN ('3.R.056','3.R.0561','3.R.060')");
            } else {
                c << QStringLiteral("a.EVENTO NOT IN ('3.R.040','3.R.040B','3.R.056','3.R.0561','3.R.060')");
                c << kComANULA;
            }
            // Keeps out section 189's EVTCE; the explicit null test keeps lines without EVTCE,
            // which <> alone would drop.
            c << QStringLiteral("(a.EVTCE is null or a.EVTCE <> '189')");
            return c;
        });
}

// ---------------------------------------------------------------------------
// The year closing: every detail column is its standard expression, filled
// only when the account's ESPECIFIC code calls for its set.

void porEspecificacao(std::vector<Desvio> &desvios, std::span<const Peca> conjunto, const QString &quando)
{
    for (const Peca &p : conjunto) {
        const QString alias = QStringLiteral(" as ") + QLatin1String(nomeColuna(p.coluna));
        QString expressao = QString::fromUtf8(p.texto);
        // A piece with a %1 placeholder gets "de" as its argument.
        if (expressao.contains(QLatin1String("%1")))
            expressao = expressao.arg(QLatin1String("de"));
        // The piece's own alias is cut so the expression can sit inside the case, with the alias
        // added again after end.
        if (expressao.endsWith(alias))
            expressao.chop(alias.size());
        if (p.coluna == Coluna::RECEITA_COD) // an origin code, else the line's own code followed by 00
            expressao =
                QStringLiteral("COALESCE(SUBSTRING(REPLACE(rt.CODRE_ORIGEM, '.', '') FROM 1 FOR 10), a.CODRE||'00')");
        // A piece "X as DOTAC_FONTE" under (03) Dotação becomes case when c.ESPECIFIC = '(03)
        // Dotação' then X else null end as DOTAC_FONTE, so every other account gets null there.
        desvios.push_back({p.coluna,
                           QStringLiteral("case when ") + quando + QStringLiteral(" then ") + expressao
                               + QStringLiteral(" else null end") + alias});
    }
}

SelectPartida encerramento()
{
    // Type 0 with no conditions; which detail is filled comes from the deviations below.
    SelectPartida s{'0', L::Nenhum, J::Encerramento, IE::Encerramento, {}};
    s.agrupa = true;
    // TIPO is the third character of ESPECIFIC, e.g. '(03) Dotação' gives 3, and a null or empty
    // code gives 0. VALOR is the absolute net of credits over debits: debits 150 and credits 100
    // give -50, written as 50.
    s.desvios = {
        {Coluna::TIPO,
         QStringLiteral("case when c.ESPECIFIC is not null and c.ESPECIFIC <> '' then "
                        "substring(c.ESPECIFIC from 3 for 1) else '0' end as TIPO")},
        {Coluna::TIPO_LANC, QStringLiteral("a.EVTCE as EVENTO")},
        {Coluna::VALOR,
         QStringLiteral("case when sum(a.CREDI - a.DEBIT) < 0.00 then sum(a.CREDI - a.DEBIT)*(-1) "
                        "else sum(a.CREDI - a.DEBIT) end as VALOR")},
    };
    // The equality test on the account's ESPECIFIC text.
    const auto e = [](const char *especificacao) {
        return QStringLiteral("c.ESPECIFIC = '%1'").arg(QString::fromUtf8(especificacao));
    };
    using C = ConjuntoColunas;
    // Each call appends one case expression per column of its set, after TIPO, TIPO_LANC and
    // VALOR.
    porEspecificacao(s.desvios, pecasDoConjunto(C::Credor), e("(01) Credor"));
    porEspecificacao(s.desvios, pecasDoConjunto(C::Receita), e("(02) Receita Orçamentária"));
    porEspecificacao(s.desvios, pecasDoConjunto(C::Dotacao), e("(03) Dotação"));
    // Types 4 and 7 share the expense set, as kRestos reads only DESPESA_* columns.
    porEspecificacao(s.desvios, pecasDoConjunto(C::Despesa),
                     e("(04) Despesa Orçamentária") + QStringLiteral(" or ") + e("(07) Restos a Pagar"));
    porEspecificacao(s.desvios, pecasDoConjunto(C::Movimento), e("(05) Movimentação Financeira"));
    porEspecificacao(s.desvios, pecasDoConjunto(C::Destinacao), e("(06) Fonte de Destinação de Recurso"));
    return s;
}

// One entry per section, in the order the pass runs them. Each select is a
// row {type, TIPO_LANC, join set, entry-kind rule, own conditions}; a select
// that differs from the standard one of its type says so with further column
// sets, deviations (whole column pieces) or grouping, and a section without
// the final order, with the eight-digit revenue code or run only in December
// says so in its own fields.
std::vector<SecaoPartida> montaSecoes()
{
    std::vector<SecaoPartida> v;

    // A single select with no kind split; section 148 has the same accounts with the sides
    // swapped.
    v.push_back({QStringLiteral("1-PREVISÃO INICIAL DA RECEITA"),
                 {{'2',
                   L::Nenhum,
                   J::ReceitaCodigo,
                   IE::Igual2,
                   {QStringLiteral(
                       "((a.BALCO like '6211%' and a.CREDI > 0.00) or (a.BALCO like '5211%' and a.DEBIT > 0.00))")}}}});

    // Like section 1 but on 52121 and event 10.R.001, under IE::Nenhuma.
    v.push_back(
        {QStringLiteral("2-PREVISÃO ADICIONAL DA RECEITA"),
         {{'2',
           L::Nenhum,
           J::ReceitaCodigo,
           IE::Nenhuma,
           {QStringLiteral("((a.BALCO like '6211%' and a.CREDI > 0.00) or (a.BALCO like '52121%' and a.DEBIT > 0.00))"),
            QStringLiteral("(a.EVENTO = '10.R.001')")}}}});

    v.push_back({QStringLiteral("4-EMPENHAMENTO DA DESPESA ORÇAMENTÁRIA"), empenhamento()});

    // One type 0 pair on 3.R.020.1, the event sections 55 and 88 keep out.
    v.push_back({QStringLiteral("6-REQUISIÇÃO DE MATERIAL DE CONSUMO AO ALMOXARIFADO"),
                 emPares({{'0', J::Base, IE::Acima1, {{"115", Credito}, {"331", Debito}}}},
                         [](const Par &, L) { return QStringList{QStringLiteral("a.EVENTO = '3.R.020.1'")}; })});

    // Type 3 crediting 62211 and debiting 5221101, unpaired.
    v.push_back({QStringLiteral("8-FIXAÇÃO DA DESPESA ORÇAMENTÁRIA"),
                 {{'3', L::Nenhum, J::Dotacao, IE::Igual2, {contas({{"62211", Credito}, {"5221101", Debito}})}}}});

    // Credit on class 4 or debit on 112, event 3.R.063, unpaired.
    v.push_back(
        {QStringLiteral("14-RECONHECIMENTO DO FATO GERADOR DA RECEITA ANTES DA ARRECADAÇÃO - CRÉDITOS A CURTO PRAZO"),
         {{'0',
           L::Nenhum,
           J::Base,
           IE::Acima1,
           {QStringLiteral("((a.BALCO like '4%' and a.CREDI > 0.00) or (a.BALCO like '112%' and a.DEBIT > 0.00))"),
            QStringLiteral("a.EVENTO = '3.R.063'")}}}});

    // Sections 15 and 16 split revenue codes starting 111 by CONTR_VARIACAO C or V; codes with
    // other prefixes go to 16, and a 111 code with any other CONTR_VARIACAO, null included,
    // matches neither.
    v.push_back({QStringLiteral("15-ARRECADAÇÃO DA RECEITA APÓS A OCORRÊNCIA DO FATO GERADOR - CRÉDITOS A CURTO PRAZO"),
                 arrecadacao(QStringLiteral("112"),
                             QStringLiteral("substring(a.CODRE from 1 for 3) = '111' and b.CONTR_VARIACAO = 'C'"))});

    v.push_back({QStringLiteral("16-ARRECADAÇÃO DA RECEITA CONCOMITANTE A OCORRÊNCIA DO FATO GERADOR"),
                 arrecadacao(QStringLiteral("4"),
                             QStringLiteral("(substring(a.CODRE from 1 for 3) <> '111' OR "
                                            "(substring(a.CODRE from 1 for 3) = '111' and b.CONTR_VARIACAO = 'V'))"))});

    // Credited account 21 here and 22 in section 19, each with its own event.
    v.push_back(
        {QStringLiteral("18-APROPRIAÇÃO DAS VARIAÇÕES PATRIMONIAIS DIMINUTIVAS, NO LONGO PRAZO, CURTO DA EXECUÇÃO "
                        "ORÇAMENTÁRIA"),
         variacaoLongoPrazo("21", "4.R.12")});

    v.push_back(
        {QStringLiteral("19-APROPRIAÇÃO DAS VARIAÇÕES PATRIMONIAIS DIMINUTIVAS, NO LONGO PRAZO, ANTES DA EXECUÇÃO "
                        "ORÇAMENTÁRIA"),
         variacaoLongoPrazo("22", "3.R.098")});

    v.push_back({QStringLiteral("22-PAGAMENTO DA DESPESA ORÇAMENTÁRIA"), pagamento()});

    {
        // The interest lines of one entry are summed whatever their own ISF.
        const QString evento = QStringLiteral("a.EVENTO = '3.R.073'");
        // Only this type 0 debit select is grouped; the type 1 credit on 21142 is not.
        SelectPartida juros = agrupado({'0', L::Nenhum, J::Base, IE::Acima1, {contas({{"3424", Debito}}), evento}},
                                       kSomaDebitoSenaoCredito);
        juros.desvios.push_back({Coluna::ISF, kIsfPatrimonial});
        v.push_back({QStringLiteral("28-RECONHECIMENTO DE JUROS E ENCARGOS"),
                     {juros, {'1', L::Nenhum, J::Credor, IE::Acima1, {contas({{"21142", Credito}}), evento}}}});
    }

    // Sections 42 and 58 use the same accounts with every side mirrored and their own events.
    v.push_back({QStringLiteral("42-TRANSFERÊNCIAS FINANCEIRAS CONCEDIDAS"),
                 transferencia({"351", Debito}, {"11111", Credito}, {"7211", Credito}, {"82111", Debito}, "3.R.056")});

    v.push_back({QStringLiteral("51-APROPRIAÇÃO DOS DESCONTOS RETIDOS NO PAGAMENTO DA DESPESA"), descontosRetidos()});

    // Sections 53, 54 and 55 differ by class 3, 123 and 115, used both as the type 0 account and
    // as the commitment's debit class; 55 also keeps out 3.R.020.1.
    v.push_back({QStringLiteral("53-LIQUIDAÇÃO DA DESPESA ORÇAMENTÁRIA"),
                 liquidacao("3", "3", QStringLiteral("a.EVENTO <> '2.R.004'"), "6221301")});
    v.push_back({QStringLiteral("54-LIQUIDAÇÃO DA DESPESA ORÇAMENTÁRIA E INCORPORAÇÃO DE BENS"),
                 liquidacao("123", "123", QStringLiteral("a.EVENTO <> '2.R.004'"), "6221301")});
    v.push_back({QStringLiteral("55-LIQUIDAÇÃO DA DESPESA ORÇAMENTÁRIA COM INCORPORAÇÃO DE BENS AO ESTOQUE"),
                 liquidacao("115", "115", QStringLiteral("a.EVENTO NOT IN ('2.R.004', '3.R.020.1')"), "6221301")});

    v.push_back({QStringLiteral("58-TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS"),
                 transferencia({"451", Credito}, {"11111", Debito}, {"7211", Debito}, {"82111", Credito}, "3.R.0561")});

    // K is 5221201, 5221202 or 5221203 for suplementar, especial or extraordinário, and S is
    // 5221303, 5221301, 5221302 or 5221304 by the origin named in the title.
    v.push_back({QStringLiteral("64-ABERTURA DE CRÉDITO ADICIONAL SUPLEMENTAR POR ANULAÇÃO DE DOTAÇÃO"),
                 creditoAdicional("64", "5221201", "5221303")});
    v.push_back({QStringLiteral("65-ABERTURA DE CRÉDITO ADICIONAL SUPLEMENTAR POR SUPERÁVIT FINANCEIRO"),
                 creditoAdicional("65", "5221201", "5221301")});
    v.push_back({QStringLiteral("66-ABERTURA DE CRÉDITO ADICIONAL SUPLEMENTAR POR EXCESSO DE ARRECADAÇÃO"),
                 creditoAdicional("66", "5221201", "5221302")});
    v.push_back({QStringLiteral("67-ABERTURA DE CRÉDITO ADICIONAL SUPLEMENTAR POR OPERAÇÕES DE CRÉDITO"),
                 creditoAdicional("67", "5221201", "5221304")});
    // The only call that adds event 10.R.008.
    v.push_back({QStringLiteral("69-ABERTURA DE CRÉDITO ADICIONAL ESPECIAL POR ANULAÇÃO DE DOTAÇÃO"),
                 creditoAdicional("69", "5221202", "5221303", true)});
    v.push_back({QStringLiteral("70-ABERTURA DE CRÉDITO ADICIONAL ESPECIAL POR SUPERÁVIT FINANCEIRO"),
                 creditoAdicional("70", "5221202", "5221301")});
    v.push_back({QStringLiteral("71 - ABERTURA DE CRÉDITO ADICIONAL ESPECIAL POR EXCESSO DE ARRECADAÇÃO"),
                 creditoAdicional("71", "5221202", "5221302")});
    v.push_back({QStringLiteral("72-ABERTURA DE CRÉDITO ADICIONAL ESPECIAL POR OPERAÇÕES DE CRÉDITO"),
                 creditoAdicional("72", "5221202", "5221304")});
    v.push_back({QStringLiteral("74-ABERTURA DE CRÉDITO ADICIONAL EXTRAORDINÁRIO POR ANULAÇÃO DE DOTAÇÃO"),
                 creditoAdicional("74", "5221203", "5221303")});
    v.push_back({QStringLiteral("75-ABERTURA DE CRÉDITO ADICIONAL EXTRAORDINÁRIO POR SUPERÁVIT FINANCEIRO"),
                 creditoAdicional("75", "5221203", "5221301")});

    // Processed remainders use RPROC S with 6321/6322, unprocessed ones RPROC N with 6313/6314.
    v.push_back({QStringLiteral("83-PAGAMENTO DE RESTOS A PAGAR PROCESSADOS"), pagamentoRestos("S", "6321", "6322")});
    v.push_back(
        {QStringLiteral("85-PAGAMENTO DE RESTOS A PAGAR NÃO PROCESSADOS"), pagamentoRestos("N", "6313", "6314")});
    // Section 86 liquidates on class 3 and 88 on class 115.
    v.push_back({QStringLiteral("86-LIQUIDAÇÃO DE RESTOS A PAGAR NÃO PROCESSADOS"), liquidacaoRestos("3", false)});
    v.push_back({QStringLiteral("88-LIQUIDAÇÃO DE RESTOS A PAGAR NÃO PROCESSADOS DE AQUISIÇÃO DE BENS DE ESTOQUE"),
                 liquidacaoRestos("115", true)});

    {
        // Annulment: the sides of the credit openings reversed, and no event.
        const QString semEvento = QStringLiteral("(a.EVTCE IS NULL or a.EVTCE = '')");
        // Type 3 debits 62211 and type 6 credits 5221309, against the openings' sides.
        v.push_back({QStringLiteral("89-ANULAÇÃO DE DOTAÇÃO ORÇAMENTÁRIA"),
                     {{'3',
                       L::Nenhum,
                       J::Dotacao,
                       IE::Acima1,
                       {contas({{"62211", Debito}, {"5221904", Credito}}), kSemEmpenho, semEvento}},
                      {'6',
                       L::Nenhum,
                       J::CredorD,
                       IE::Acima2,
                       {contas({{"5221399", Debito}, {"5221309", Credito}}), semEvento}}}});
    }

    // Only the event picks the lines, with no account test; like section 400 it passes false after
    // its selects.
    v.push_back({QStringLiteral("91-TRANSFERÊNCIA DE OBRIGAÇÕES DO CURTO PARA LONGO PRAZO"),
                 {{'1', L::Nenhum, J::Credor, IE::Acima1, {QStringLiteral("a.EVENTO = '3.R.077'")}}},
                 false});

    // The only section with ReceitaOitoDigitos, which turns its type 2 detail into the eight-digit
    // code zero-filled to ten.
    v.push_back({QStringLiteral("117-DEDUÇÃO DA RECEITA REALIZADA"), deducaoReceitaRealizada(), true,
                 VarianteConteudo::ReceitaOitoDigitos});

    // Section 1 with every side reversed.
    v.push_back({QStringLiteral("148-DEDUÇÃO DA PREVISÃO INICIAL DA RECEITA"),
                 {{'2',
                   L::Nenhum,
                   J::ReceitaCodigo,
                   IE::Igual2,
                   {QStringLiteral(
                       "((a.BALCO like '6211%' and a.DEBIT > 0.00) or (a.BALCO like '5211%' and a.CREDI > 0.00))")}}}});

    {
        // Three unpaired selects on 3.R.060, the event section 192 keeps out.
        const QString evento = QStringLiteral("a.EVENTO = '3.R.060'");
        v.push_back(
            {QStringLiteral("182-RECEBIMENTO DE DEPÓSITOS JUDICIAIS"),
             {{'1', L::Nenhum, J::Credor, IE::Acima1, {contas({{"2188103", Credito}}), evento}},
              {'5', L::Nenhum, J::Movimento, IE::Acima1, {contas({{"11111", Debito}}), evento}},
              {'6', L::Nenhum, J::Base, IE::Acima2, {contas({{"7211", Debito}, {"8211303", Credito}}), evento}}}});
    }

    // Unprocessed remainders on 3.R.055B; section 226 is the processed counterpart on 3.R.052B.
    v.push_back(
        {QStringLiteral("186-INSCRIÇÃO DE CONSIGNAÇÃO - APROPRIAÇÃO DOS DESCONTOS RETIDOS NO MOMENTO DO PAGAMENTO "
                        "DE RP NÃO PROCESSADOS"),
         inscricaoConsignacao("3.R.055B", "6313", "6314")});

    {
        const QString evento = QStringLiteral("a.EVTCE = '189'");
        // All three selects are marked ordinary but get no reversal twins; EVTCE 189 is what
        // section 192 excludes.
        v.push_back({QStringLiteral("189-DEVOLUÇÃO DE DEPÓSITOS JUDICIAIS"),
                     {{'1', L::Ordinario, J::Credor, IE::Acima1, {contas({{"2188103", Debito}}), evento}},
                      {'5', L::Ordinario, J::MovimentoCredor, IE::Acima1, {contas({{"1111", Credito}}), evento}},
                      {'6',
                       L::Ordinario,
                       J::Credor,
                       IE::Acima2,
                       {contas({{"8211303", Debito}, {"82114", Credito}}), evento}}}});
    }

    v.push_back({QStringLiteral("192-PAGAMENTOS DE CONSIGNAÇÕES/RETENÇÕES"), pagamentoConsignacoes()});

    v.push_back(
        {QStringLiteral("226-INSCRIÇÃO DE CONSIGNAÇÃO - APROPRIAÇÃO DOS DESCONTOS RETIDOS NO MOMENTO DO PAGAMENTO "
                        "DE RP PROCESSADOS"),
         inscricaoConsignacao("3.R.052B", "6321", "6322")});

    // No type 0 or 1 pairs; class 2 is only the commitment's debit class, and 6221302 is the
    // committed account.
    v.push_back({QStringLiteral("231-LIQUIDAÇÃO DA DESPESA APÓS O RECONHECIMENTO DA OBRIGAÇÃO NO PASSIVO"),
                 liquidacao(nullptr, "2", QStringLiteral("a.EVENTO <> '2.R.004'"), "6221302")});

    // Event alone, no account test.
    v.push_back({QStringLiteral("267-TRANSFERÊNCIA DO SUPERÁVIT DO EXERCÍCIO PARA A CONTA SUPERÁVIT OU DÉFICITS DE "
                                "EXERCÍCIOS ANTERIORES"),
                 {{'0', L::Nenhum, J::Base, IE::Acima1, {QStringLiteral("a.EVENTO = '8.13-25'")}}}});

    {
        // Grouped with ISF fixed to P, so lines of either event and any ISF sum together.
        SelectPartida s = agrupado({'0',
                                    L::Nenhum,
                                    J::Base,
                                    IE::Acima1,
                                    {QStringLiteral("(a.EVENTO like '5.R.006%' OR a.EVENTO like '3.R.0801')")}},
                                   kSomaDebitoSenaoCredito);
        s.desvios.push_back({Coluna::ISF, kIsfPatrimonial});
        v.push_back({QStringLiteral("303-TRANSFERÊNCIA DE SALDO ENTRE CONTAS DO IMOBILIZADO"), {s}});
    }

    v.push_back(
        {QStringLiteral("319-EMPENHAMENTO DA DESPESA APÓS O RECONHECIMENTO DA OBRIGAÇÃO NO PASSIVO NÃO CIRCULANTE "
                        "COM TRANSFÊNCIA PARA O CIRCULANTE"),
         empenhamentoAposPassivo()});

    {
        // The resource group is not written for type 0 but keeps lines of
        // different groups apart.
        SelectPartida s = agrupado({'0', L::Nenhum, J::Base, IE::Nenhuma, {QStringLiteral("a.EVENTO = '3.R.079.4'")}},
                                   kSomaDebitoSenaoCredito);
        s.outrosConjuntos = {ConjuntoColunas::Destinacao};
        v.push_back({QStringLiteral("348-PERDAS INVOLUNTÁRIAS COM IMOBILIZADO"), {s}});
    }

    {
        // Two grouped type 6 selects on 8211, one summing debits and one credits, so each side
        // becomes its own row.
        const QString evento = QStringLiteral("a.EVTCE = '369'");
        v.push_back(
            {QStringLiteral("369-RECLASSIFICAÇÃO DE DISPONIBILIDADE POR DESTINAÇÃO DE RECURSOS"),
             {agrupado({'6', L::Nenhum, J::Base, IE::Igual2, {contas({{"8211", Debito}}), evento}}, kSomaDebito),
              agrupado({'6', L::Nenhum, J::Base, IE::Igual2, {contas({{"8211", Credito}}), evento}}, kSomaCredito)}});
    }

    // Prefix 1111 on either side, limited to four events, with no side test.
    v.push_back({QStringLiteral("400-TRANSFERÊNCIA ENTRE CONTAS BANCÁRIAS - EXCLUSIVO OLVENTA"),
                 {{'5',
                   L::Nenhum,
                   J::Movimento,
                   IE::Acima1,
                   {QStringLiteral("a.BALCO like '1111%'"),
                    QStringLiteral("((a.EVENTO = '3.R.058') or (a.EVENTO = '3.R.040B') or (a.EVENTO = '3.R.052B') or "
                                   "(a.EVENTO = '3.R.055B'))")}}},
                 false});

    // Prefix 53 for inscription and 63 for execution, both on event 4.R.40.
    v.push_back({QStringLiteral("443-RECLASSIFICAÇÃO DA INSCRIÇÃO DE RESTOS A PAGAR"), {reclassificacaoRestos("53")}});
    v.push_back({QStringLiteral("455-RECLASSIFICAÇÃO DE EXECUÇÃO DE RESTOS A PAGAR"), {reclassificacaoRestos("63")}});

    // The only section with five fields; it keeps the standard variant.
    v.push_back({QStringLiteral("ENCERRAMENTO"), {encerramento()}, true, VarianteConteudo::Padrao, true});

    return v;
}

} // namespace

const std::vector<SecaoPartida> &secoesPartida()
{
    // A function-local static is built on the first call, with thread-safe initialisation, and
    // lives until program end, so the returned reference stays valid.
    static const std::vector<SecaoPartida> secoes = montaSecoes();
    return secoes;
}

}
