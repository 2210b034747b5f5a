/*
 * Works out the SEQ_QUILMAR numbering that the grouping rule gives for one unit and month of
 * CONDIA_TCE, and reads the numbering that is actually stored. Both results are maps from row ID
 * to the number as a string, so they can be compared entry by entry.
 */
#include "support/AcertoDeSequencia.h"

#include "platform/FbDataset.h"

#include <QDate>
#include <iterator>
#include <optional>
#include <set>
#include <tuple>

NumeracaoDaRegra NumeracaoPelaRegra(plat::FbConnection &c, int ug, int mes)
{
    using Texto = std::optional<QString>;
    auto texto = [](const plat::FbField &f) { return f.isNull() ? Texto() : Texto(f.asString()); };
    using Lancamento = std::tuple<Texto, std::optional<qint64>, QDate, QString, QString>;
    plat::FbDataset ds(c, QStringLiteral("regra"));
    qint64 inicio = 0;
    // Month 1 starts from zero; later months continue after the highest number stored for the unit
    // in the previous month.
    if (mes > 1) {
        ds.open(
            QStringLiteral("SELECT MAX(SEQ_QUILMAR) FROM CONDIA_TCE WHERE UG = ? AND EXTRACT(MONTH FROM DATAE) = ?"),
            {ug, mes - 1});
        inicio = ds.field(0).asInteger();
    }
    ds.open(QStringLiteral("SELECT a.ID, b.TIPO, a.IE, a.DATAE, a.EVENTO, a.CHAVE, a.AUTOMA, a.SEQ_QUILMAR, "
                           "a.UG, EXTRACT(MONTH FROM a.DATAE) FROM CONDIA_TCE a "
                           "JOIN TABEMPRESA b ON b.EMPRESA = a.UG"));
    NumeracaoDaRegra r;
    std::map<qint64, Lancamento> doMes;
    for (; !ds.eof(); ds.next()) {
        const qint64 id = ds.field(0).asInteger();
        // Rows from other units or months keep their stored number; rows whose UG has no
        // TABEMPRESA match are left out entirely.
        if (ds.field(8).asInteger() != ug || ds.field(9).asInteger() != mes) {
            r.numeros[id] = ds.field(7).asString(); // untouched
            continue;
        }
        std::optional<qint64> ie;
        if (!ds.field(2).isNull())
            ie = ds.field(2).asInteger() == 0 ? 1 : ds.field(2).asInteger();
        const QString evento = texto(ds.field(4)).value_or(QStringLiteral("NC"));
        // Without CHAVE, AUTOMA is used, then "NC".
        const QString chave = texto(ds.field(5)).value_or(texto(ds.field(6)).value_or(QStringLiteral("NC")));
        doMes[id] = {texto(ds.field(1)), ie, ds.field(3).asDate(), evento, chave};
    }
    ds.close();
    std::set<Lancamento> lancamentos;
    for (const auto &[id, l] : doMes)
        lancamentos.insert(l);
    // Each row gets its tuple's rank among the sorted distinct tuples, so rows with equal tuples
    // share a number: with inicio 40 and tuples A, A, B, the rows get 41, 41, 42.
    for (const auto &[id, l] : doMes)
        r.numeros[id] = QString::number(inicio + 1 + std::distance(lancamentos.begin(), lancamentos.find(l)));
    r.linhasDoMes = doMes.size();
    r.lancamentos = lancamentos.size();
    return r;
}

std::map<qint64, QString> NumerosDoDiario(plat::FbConnection &c)
{
    // Reads every row, with no unit or month filter.
    plat::FbDataset ds(c, QStringLiteral("numeros"));
    ds.open(QStringLiteral("SELECT ID, SEQ_QUILMAR FROM CONDIA_TCE"));
    std::map<qint64, QString> numeros;
    for (; !ds.eof(); ds.next())
        numeros[ds.field(0).asInteger()] = ds.field(1).asString();
    return numeros;
}
