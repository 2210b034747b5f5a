#pragma once
// What the renumbering's tests and its benchmark share: its reports, a
// request as the window makes it, and the numbers its rule gives.
#include "shell/udm_Config.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <utility>

// What a renumbering reported, in order ("aceita", "partes <n>", "fim",
// "recusada: <message>", "ocupadas: <message>", "erro"), how many of its
// parts it concluded, and, when given, something done once as the checks
// pass (its "aceita" report, before it writes) or as it reports its parts
// (its "partes" report, with the month committed and the run not yet over).
struct RelatoSequencia : TObservadorSequencia {
    QStringList eventos;
    int concluidas = 0;
    std::function<void()> aoAceitar;
    std::function<void()> aoNumerar;

    void SequenciaRecusada(const QString &m) override { eventos << QStringLiteral("recusada: ") + m; }
    void SequenciaAceita() override
    {
        eventos << QStringLiteral("aceita");
        if (aoAceitar)
            std::exchange(aoAceitar, nullptr)();
    }
    void Partes(int total) override
    {
        eventos << QStringLiteral("partes %1").arg(total);
        if (aoNumerar)
            std::exchange(aoNumerar, nullptr)();
    }
    void PartesConcluidas(int n) override { concluidas = n; }
    void FimSequencia() override { eventos << QStringLiteral("fim"); }
    void ErroSequencia(std::exception_ptr) override { eventos << QStringLiteral("erro"); }
    void LinhasOcupadas(const QString &m) override { eventos << QStringLiteral("ocupadas: ") + m; }
};

// A request for month `mes` and the listed entity whose code reads `codigo`
// ("0001"; empty: none), as the window makes it from its two lists.
inline TPedidoSequencia PedidoDaLista(Tdm_Config &cfg, int mes, const QString &codigo)
{
    TPedidoSequencia p;
    p.mes = mes;
    p.entidade = QString();
    for (const QString &item : cfg.ListaEntidades())
        if (!codigo.isEmpty() && item.startsWith(codigo + QLatin1Char('-')))
            p.entidade = item;
    return p;
}

// The numbers a renumbering of month `mes` of entity `ug` leaves, read here
// from the rule itself, apart from the module's statement: the month's
// distinct entries (entity type, indicator with 0 read as 1, date, event or
// NC, key or automa or NC) sorted, an empty value first, and numbered on
// from the previous month's highest (from 1 in January). Every other line
// keeps its number.
struct NumeracaoDaRegra {
    // SEQ_QUILMAR of every journal line by its ID ("" for none).
    std::map<qint64, QString> numeros;
    std::size_t linhasDoMes = 0;
    std::size_t lancamentos = 0;
};
NumeracaoDaRegra NumeracaoPelaRegra(plat::FbConnection &c, int ug, int mes);

// SEQ_QUILMAR of every journal line by its ID ("" for none).
std::map<qint64, QString> NumerosDoDiario(plat::FbConnection &c);
