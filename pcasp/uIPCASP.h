#pragma once
// The contract of the PCASP classification: the classification object, the
// data access it runs its SQL through, and the two result objects of the
// expense and revenue classification. All of them are shared by reference
// counting (std::shared_ptr); an object goes when its last holder lets go.

#include "platform/DbError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

class QWidget;

// A complete query result held in memory: the column names (also when the
// result has no rows) and every row. Values are the column's text as the
// database gave it; a null QVariant stands for SQL null. Columns are found by
// name without regard to case, like the fields of a client dataset.
class TDataPacket {
public:
    TDataPacket() = default;
    explicit TDataPacket(QStringList fieldNames, std::vector<QVariantList> rows = {})
        : fieldNames_(std::move(fieldNames)), rows_(std::move(rows))
    {}

    const QStringList &fieldNames() const { return fieldNames_; }
    int fieldCount() const { return int(fieldNames_.size()); }
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    void appendRow(QVariantList row) { rows_.push_back(std::move(row)); }

    // -1 when there is no such column.
    int fieldIndex(const QString &name) const
    {
        for (int i = 0; i < fieldNames_.size(); ++i)
            if (fieldNames_.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // A row that does not exist reads as null, as the fields of an empty
    // client dataset do; a column that does not exist is an error.
    QVariant value(int row, int field) const
    {
        if (field < 0 || field >= fieldNames_.size())
            throw std::out_of_range("TDataPacket: column index out of range");
        if (row < 0 || row >= int(rows_.size()))
            return {};
        const QVariantList &r = rows_[size_t(row)];
        return field < r.size() ? r.at(field) : QVariant();
    }
    QVariant value(int row, const QString &name) const
    {
        const int i = fieldIndex(name);
        if (i < 0)
            throw plat::DbError::fieldNotFound(QString(), name);
        return value(row, i);
    }
    // Null and a missing row give "".
    QString asString(int row, int field) const { return textOf(value(row, field)); }
    QString asString(int row, const QString &name) const { return textOf(value(row, name)); }

private:
    static QString textOf(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

    QStringList fieldNames_;
    std::vector<QVariantList> rows_;
};

// Runs the classification object's SQL: on the chart-of-accounts database or
// on the accounting database. Values of the '?' markers go in `Params`.
// Errors of the database reach the caller unchanged.
class IPCASPDataAccess {
public:
    virtual ~IPCASPDataAccess() = default;
    virtual TDataPacket RetornaDadosPCASP(const QString &SQL, const QVariantList &Params = {}) = 0;
    virtual TDataPacket RetornaDadosContabil(const QString &SQL, const QVariantList &Params = {}) = 0;
};

// Accounts and journal filters found for an expense nature code.
class IPCASPDespesaResult {
public:
    virtual ~IPCASPDespesaResult() = default;
    virtual QString GetContaDebito() const = 0;
    virtual QString GetFiltroDebito() const = 0;
    virtual QString GetContaCredito() const = 0;
    virtual QString GetFiltroCredito() const = 0;
    virtual void SetContaDebito(const QString &Value) = 0;
    virtual void SetContaCredito(const QString &Value) = 0;
    virtual void SetFiltroDebito(const QString &Value) = 0;
    virtual void SetFiltroCredito(const QString &Value) = 0;
};

// Balance accounts and journal filters found for a revenue code.
class IPCASPReceitaResult {
public:
    virtual ~IPCASPReceitaResult() = default;
    virtual QString GetCONTA_BALCO_PATRIM_V() const = 0;
    virtual QString GetCONTA_BALCO_PATRIM_C() const = 0;
    virtual QString GetFILTRO_BALCO_PATRIM_V() const = 0;
    virtual QString GetFILTRO_BALCO_PATRIM_C() const = 0;
    virtual void SetCONTA_BALCO_PATRIM_V(const QString &Value) = 0;
    virtual void SetCONTA_BALCO_PATRIM_C(const QString &Value) = 0;
    virtual void SetFILTRO_BALCO_PATRIM_V(const QString &Value) = 0;
    virtual void SetFILTRO_BALCO_PATRIM_C(const QString &Value) = 0;
};

// The chart-of-accounts rules of one state and exercise year.
class IPCASP {
public:
    virtual ~IPCASP() = default;

    // The accounts and journal filters of an expense nature code (dotted, as
    // the accounting system writes it) and of a revenue code; a code without
    // a row gives a result with empty texts.
    virtual std::shared_ptr<IPCASPDespesaResult> ClassificaDespesa(const QString &Catec) = 0;
    virtual std::shared_ptr<IPCASPReceitaResult> ClassificaReceita(const QString &Codre) = 0;

    // Whether the state keeps its books on PCASP in the exercise year.
    virtual bool UtilizaPcasp() = 0;
    // Whether the state's expense codes carry a sub-breakdown.
    virtual bool UtilizaSubdesdobro() = 0;
    virtual bool GetUtilizaPlanoPadrao() const = 0;
    // The state whose revenue / expense tables and chart of accounts apply:
    // "SP" (the standard tables) or the client's own state.
    virtual QString Get_UF_RECEITA() const = 0;
    virtual QString Get_UF_DESPESA() const = 0;
    virtual QString Get_UF_PLANO() const = 0;
    virtual bool UtilizaPlano2018() const = 0;
    // Levels of an account code in the state's layout, and its edit mask.
    virtual int QtdNiveisConta() const = 0;
    virtual QString MascaraConta() const = 0;
    // Length of the expense-code suffix of the state given (not the client's).
    virtual int TamanhoSubdesdobro(const QString &UF) const = 0;

    // The counterpart of a liability account in the previous year's closing
    // event; empty when the account is not a debit of that event.
    virtual QString ContaContrapartida(const QString &Conta) = 0;
    // The account-detail column lists of the plan state's court: for part
    // "A" the field names (a QStringList), for "S", "G", "TCES", "TCEG" a
    // text; an invalid QVariant when there is no such part.
    virtual QVariant CamposContaCorrente(int Tipo, const QString &Parte) const = 0;
    // A fixed SQL fragment for the balance-matrix complement of a journal query:
    // part "S" select items, "L" joins, "G" group-by items; an invalid
    // QVariant for a type or part that has none.
    virtual QVariant FragmentoMSC(int Tipo, const QString &Parte) const = 0;
    // The content of a stored auxiliary file (a QString holding the stored
    // bytes as CP1252 characters); a null QVariant (valid, isNull(), holding
    // nullptr) when no such file is stored.
    virtual QVariant RetornaArqAux(const QString &NomeArq) = 0;
    // The state's SQL condition for free (untied) resources on the table or
    // alias given; empty for states that have none.
    virtual QString FiltroFonteLivre(const QString &Tabela) const = 0;
    // Whether the expense nature code is in the national expense table: as a
    // type "A" row only, or (SomenteTipoA false) as a type "S" or "A" row.
    virtual bool CatecNacional(const QString &Catec, bool SomenteTipoA) = 0;
    // The deepest prefix of the national table under which the code falls,
    // as an SQL condition on TABCATEC.CATEC; empty when the exercise has no
    // national rows.
    virtual QString FiltroCatecNacional(const QString &Catec) = 0;
    // The spending-group options on a source alias (MontaOpcoesFonte) or on
    // a current-year and an earlier-year alias (MontaOpcoesConta). The
    // target is a QListWidget with checkable items, or a container (a plain
    // QWidget) that gets one QCheckBox per group, its group number in the
    // property "tag". One option number fills the target (8 / 14), one
    // joins the ticked groups into a condition (7 / 13); any other number
    // gives that group's condition. A condition comes in parentheses, or
    // empty.
    virtual QString MontaOpcoesFonte(const QString &Alias, quint8 Opcao, QWidget *Alvo) const = 0;
    virtual QString MontaOpcoesConta(const QString &Alias1, const QString &Alias2, quint8 Opcao,
                                     QWidget *Alvo) const = 0;
    // Whether the entity (all entities when the code is blank) has movement
    // in the exercise's opening (month 0) or in the month 1 to 12.
    virtual bool PossuiMovimento(quint8 Mes, const QString &Empresa) = 0;
};
