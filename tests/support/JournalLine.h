#pragma once
#include "platform/FbConnection.h"

#include <QString>
#include <QVariantMap>

// Test helpers that put rows into a fixture database with bound values.
// Only the columns given are stated; the others take their default (NULL,
// or 0 for the debit and credit amounts of a journal line). Column and table
// names must be plain identifiers (letters, digits, '_'); anything else
// throws std::invalid_argument. Values are bound as they are: QDate for
// dates, text or numbers for amounts (the server converts the text).

// One row of `table` with the given columns.
void insertRow(plat::FbConnection &conn, const QString &table, const QVariantMap &cols);

// One journal line (CONDIA_TCE).
void insertJournalLine(plat::FbConnection &conn, const QVariantMap &cols);
