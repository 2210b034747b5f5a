#pragma once
#include "platform/FbDataset.h"

#include <QObject>
#include <QString>
#include <QVariantList>

namespace plat {
class FbConnection;
}

// The configuration data module: the free-SQL dataset and the update query
// of the journal renumbering, and the group lookup.
class Tdm_Config : public QObject {
    Q_OBJECT
public:
    // On the accounting connection.
    explicit Tdm_Config(plat::FbConnection &conexao, QObject *owner = nullptr);
    ~Tdm_Config() override;

    // The entity codes of group GRUPO as "(3 , 1 , 7)", in the order the
    // database returns them, or "" when the group has none. GRUPO must be a
    // whole number (surrounding blanks allowed); anything else gives "" and
    // reaches no database. TABELA is the caller's column prefix, unused.
    // `cdsA` stays open on the group's rows.
    QString ACHA_GRUPO(const QString &TABELA, const QString &GRUPO);

    // Runs the statement in `qrAtualiza` (no result rows) with the values
    // bound to its '?' markers; commits unless a transaction is open.
    // Returns the affected row count where known.
    int ExecutaAtualiza(const QVariantList &params = {});

    // Free SQL: open(sql, values), read.
    plat::FbDataset cdsA;
    // Statements without a result: set its command text, then ExecutaAtualiza().
    plat::FbDataset qrAtualiza;
};
