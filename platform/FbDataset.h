#pragma once
#include "platform/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace plat {
class FbConnection;
class FbDataset;

// One value of the current row. Text columns are decoded from CP1252 and
// come back as stored (CHAR keeps its trailing blanks).
class FbField {
public:
    FbField(const FbDataset *ds, int index) : ds_(ds), index_(index) {}
    const QString &name() const;
    bool isNull() const;
    QString asString() const;  // null gives ""
    qint64 asInteger() const;  // null gives 0; text must be a whole number
    Decimal asDecimal() const; // exact; null gives 0
    double asFloat() const;    // null gives 0
    QDate asDate() const;      // null gives an invalid date
    int index() const { return index_; }

private:
    // The current row's value of this field and its column.
    struct Cell;
    Cell cell() const;

    const FbDataset *ds_;
    int index_;
};

// A query's result set with its cursor:
// close, set the command text, open (all rows are fetched into a compact
// buffer, so the record count is known at once), read fields by name.
class FbDataset {
public:
    FbDataset(FbConnection &conn, QString name);
    ~FbDataset();
    FbDataset(const FbDataset &) = delete;
    FbDataset &operator=(const FbDataset &) = delete;

    const QString &name() const { return name_; }
    FbConnection &connection() const { return conn_; }

    // Ends the result and lets its memory go.
    void close();
    void setCommandText(const QString &sql) { sql_ = sql; }
    const QString &commandText() const { return sql_; }
    void open();
    // Every query in one step: closes, sets the command text, binds the
    // values to its '?' markers and opens. The values serve this open only:
    // a later open() of the same dataset starts without them.
    void open(const QString &sql, const QVariantList &params = {});
    bool active() const { return active_; }

    bool eof() const;
    void next();
    void first();
    int recordCount() const;
    int recNo() const { return row_; }

    // Without regard to case; throws DbError FieldNotFound.
    FbField fieldByName(const QString &name) const;
    // -1 when there is no such field.
    int fieldIndex(const QString &name) const;
    FbField field(int index) const;
    QStringList fieldNames() const;
    int fieldCount() const { return int(cols_.size()); }

    // Column description, filled at open (also for an empty result).
    struct Column {
        QString name;
        unsigned type = 0;   // SQL_* without the null bit
        int scale = 0;       // 10^scale (negative for decimals)
        unsigned length = 0; // bytes
        unsigned subType = 0;
        unsigned charSet = 0; // character set id of text columns
    };

private:
    // Ends the result but keeps its buffers for the next one.
    void esvazia();
    // Runs the command text with these values bound to its '?' markers.
    void abre(const QVariantList &params);
    friend class FbField;
    friend class FbCursorReader;
    void requireActive() const;
    const char *cell(int col, bool &null, unsigned &len) const;

    FbConnection &conn_;
    QString name_;
    QString sql_;
    bool active_ = false;
    int row_ = 0;
    std::vector<Column> cols_;
    // Rows packed one after the other: per column a null byte, then for
    // text a 4-byte length and the bytes, for the rest the fixed-size value.
    QByteArray data_;
    std::vector<qsizetype> rowStart_;
    std::vector<unsigned> cellOffsets_; // per current row, rebuilt on move
    void indexRow();
};
}
