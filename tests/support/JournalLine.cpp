/*
 * Builds an INSERT from a column map, binding every value as a parameter. Each table and column
 * name is checked against a plain-identifier pattern and uppercased. insertJournalLine only names
 * the journal table.
 */
#include "support/JournalLine.h"

#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

namespace {
QString identifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw std::invalid_argument(("not a plain identifier: " + name).toStdString());
    return name.toUpper();
}
}

void insertRow(plat::FbConnection &conn, const QString &table, const QVariantMap &cols)
{
    const QString t = identifier(table);
    // An empty map still inserts one row, all of its columns taking their defaults.
    if (cols.isEmpty()) {
        conn.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t));
        return;
    }
    QStringList names, marks;
    QVariantList values;
    // One pass fills names, marks and values together, so the n-th column gets the n-th value.
    for (auto it = cols.constBegin(); it != cols.constEnd(); ++it) {
        names << identifier(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    conn.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(t, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values);
}

void insertJournalLine(plat::FbConnection &conn, const QVariantMap &cols)
{
    insertRow(conn, QStringLiteral("CONDIA_TCE"), cols);
}
