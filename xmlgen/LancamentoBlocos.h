#pragma once
#include <QString>
#include <utility>
#include <vector>

// The accounting events of "Lancamento.xml": one row per court event code,
// with everything that makes its select(s). The query of the file is the
// union of the blocks these rows expand to (see SqlLancamento).
namespace lanc {

// Which blocks a code gives: one ordinary block; an ordinary and a reversal
// block; or two ordinary blocks A and B that differ in their accounts.
enum class Blocos { Ordinario, Ambos, DoisOrdinarios };

// Where the entry's description comes from.
enum class Historico {
    DISCRI,    // the line's description
    E_PRODU,   // the commitment's product text (first 1024 characters), else the description
    D_PRODU,   // the same through the alias D
    C_HISTO,   // the revenue collection's history, else the description
    Constante, // a fixed text
    CASE,      // the description without its leading "ARRECADAÇÃO" and kin
};

// Entry-kind condition on a.IE.
enum class Ie {
    Nenhum, // no condition
    Igual2, // a.IE = 2
    De1a30, // 1 < a.IE < 30
    De2a30, // 2 < a.IE < 30
};

// How the reversal ('ESTORNO') block differs from the ordinary one.
struct Estorno {
    // Every C side becomes D and every D side becomes C.
    bool trocaLados = false;
    // Conditions of the ordinary block replaced in place; an empty
    // replacement drops the condition.
    std::vector<std::pair<const char *, const char *>> substitui;
    // Conditions added at the end.
    std::vector<const char *> acrescenta;
};

struct Evento {
    const char *codigo;
    Blocos blocos;
    // Join labels in order, separated by commas: R, C, P, D, E, D2, V, S;
    // empty for none.
    const char *joins;
    Historico historico;
    Ie ie;
    // Accounts and sides: "6211 C, 5211 D" (an account prefix and the side
    // whose amount must be positive; a prefix without side matches either
    // side); for two ordinary blocks "A: ...; B: ..."; empty for none.
    const char *contas;
    // Further conditions, SQL text joined by "and".
    std::vector<const char *> condicoes;
    // Only for Blocos::Ambos.
    Estorno estorno;
};

// The table, in the order the blocks go into the union.
const std::vector<Evento> &Eventos();

// One block of the union: ordinary (B selects block B of a two-block code)
// or reversal.
enum class Variante { Ordinario, BlocoB, Estorno };
QString SqlBloco(const Evento &ev, Variante v, const QString &mes, const QString &filtroUG);

// The year-closing block, starting with "union".
QString SqlEncerramento(const QString &filtroUG);

// The whole query of "Lancamento.xml": every block of the table, the
// year-closing block when `cboMes` is "12", then "order by 2,1".
// `filtroUG` is the entity filter already written for the alias a.UG.
QString SqlLancamento(const QString &sdtMes, const QString &cboMes, const QString &filtroUG);
}
