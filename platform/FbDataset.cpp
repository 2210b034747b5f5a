/*
 * Runs a query through an FbConnection and copies its whole result into memory when it opens. Rows
 * are packed into one byte buffer, and the cursor, the statement and any transaction the
 * connection started for this query are all finished before open returns. Each cell is a null flag
 * byte; CHAR, VARCHAR and blob cells follow it with a 4-byte length and their bytes, and other
 * types with the column's fixed-size raw value. Navigation only moves a row index: indexRow finds
 * the current row's cell offsets, and cell() reads from them. FbField pairs a dataset with a
 * column index and converts that cell by its SQL type.
 */
#include "platform/FbDataset.h"

#include "platform/Cp1252.h"
#include "platform/DbError.h"
#include "platform/FbClient.h"
#include "platform/FbConnection.h"
#include "platform/FbParams.h"
#include "platform/FbRef.h"
#include "platform/FbStatus.h"
#include "platform/Regional.h"

#include <QDateTime>
#include <firebird/Interface.h>
#include <ibase.h>

#include <charconv>
#include <cmath>
#include <cstring>

using namespace Firebird;

namespace plat {
namespace {
// DATE values and the date half of TIMESTAMP values hold a day count from this date; addDays turns
// it into a QDate.
const QDate kDateBase(1858, 11, 17);

// The types stored with a length prefix in data_; indexRow and cell depend on exactly this set.
bool isText(unsigned t) { return t == SQL_TEXT || t == SQL_VARYING || t == SQL_BLOB; }

// Reads a value at any byte position in the message or in data_. Cells follow a 1-byte null flag,
// so a plain pointer cast could be misaligned.
template <typename T> T load(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The whole content of a blob; the blob is let go on every path.
QByteArray readBlob(const FbClient &c, IAttachment *att, ITransaction *tra, ISC_QUAD id)
{
    FbStatus st(c);
    FbRef<IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
    st.check();
    QByteArray content;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        // RESULT_SEGMENT means the chunk held only part of a segment. Both it and OK carry bytes,
        // and the next call goes on from there.
        const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
        if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
            break; // the end, or an error left in the status
        content.append(chunk, got);
    }
    // close is tried only after a clean read; the check below then throws any error from the reads
    // or from close.
    if (!st.failed()) {
        blob->close(&st);
        blob.ended(st);
    }
    st.check();
    return content;
}

// Columns whose character set takes more than one byte per character; with
// lc_ctype NONE the server hands their bytes over unconverted (UTF-8), a
// CHAR(n) padded with blanks to n times the widest character.
int bytesPerChar(unsigned charSet)
{
    switch (charSet) {
    case 3: return 3; // UNICODE_FSS, the character set of the system tables
    case 4: return 4; // UTF8
    default: return 1;
    }
}

QString decodeText(const FbDataset::Column &col, const char *p, unsigned len)
{
    const int width = bytesPerChar(col.charSet);
    if (width == 1)
        return fromCp1252(p, len);
    QString s = QString::fromUtf8(p, len);
    if (col.type == SQL_TEXT) {
        // as stored: n characters, the blanks that only fill the bytes cut off
        qsizetype chars = 0;
        for (qsizetype i = 0; i < s.size(); ++i)
            if (!s.at(i).isLowSurrogate())
                ++chars;
        // Example: CHAR(3) in UTF8 has length 12, so "abc" arrives as 12 characters, nine of them
        // blanks; declared is 3, and chopping leaves "abc". Low surrogates are not counted, so a
        // character outside the BMP counts as one.
        const qsizetype declared = qsizetype(col.length) / width;
        while (chars > declared && s.endsWith(QLatin1Char(' '))) {
            s.chop(1);
            --chars;
        }
    }
    return s;
}

DbError outOfRange(double v)
{
    return DbError(DbErrorKind::Conversion,
                   QStringLiteral("'%1' is not a valid floating point value").arg(QString::number(v, 'g', 15)));
}

// The decimal a floating point value shows with the digits its type holds
// (15 for DOUBLE PRECISION, 7 for FLOAT), at most 18 places.
Decimal decimalFromFloat(double v, int digits)
{
    // Infinity and NaN are Conversion errors.
    if (!std::isfinite(v))
        throw outOfRange(v);
    if (v == 0)
        return {};
    // Example: 1234.5 with 15 digits prints "1.23450000000000e+03". The mantissa digits give m =
    // 123450000000000 and scale 14 - 3 = 11, and stripping trailing zeros leaves {12345, 1}.
    const QString e = QString::number(v, 'e', digits - 1); // "-1.234e+08"
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    QString mantissa = e.left(at);
    mantissa.remove(QLatin1Char('.'));
    int64_t m = mantissa.toLongLong();
    int scale = digits - 1 - e.mid(at + 1).toInt();
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
    // Values this small keep 18 places, rounded by rescaled.
    if (scale > 18)
        return Decimal{m, scale}.rescaled(18);
    // A negative scale stands for zeros before the point. For example, 1.5e16 gives m =
    // 150000000000000 with scale -2, so m is multiplied by 100; a product past int64 is a
    // Conversion error.
    if (scale < 0) {
        int64_t p = 1;
        for (int i = 0; i < -scale; ++i)
            if (__builtin_mul_overflow(p, int64_t(10), &p))
                throw outOfRange(v);
        if (__builtin_mul_overflow(m, p, &m))
            throw outOfRange(v);
        scale = 0;
    }
    return {m, scale};
}
}

FbDataset::FbDataset(FbConnection &conn, QString name) : conn_(conn), name_(std::move(name)) {}

FbDataset::~FbDataset() = default;

// Unlike esvazia, this also hands the buffers' memory back.
void FbDataset::close()
{
    esvazia();
    data_.squeeze();
    rowStart_.shrink_to_fit();
}

// Returns to the closed state but keeps data_'s capacity for the next open.
void FbDataset::esvazia()
{
    active_ = false;
    row_ = 0;
    cols_.clear();
    data_.resize(0);
    rowStart_.clear();
    cellOffsets_.clear();
}

void FbDataset::open(const QString &sql, const QVariantList &params)
{
    sql_ = sql;
    abre(params);
}

// Reopens with the last SQL and no parameters, and only when closed; an open dataset keeps its
// rows.
void FbDataset::open()
{
    if (!active_)
        abre({});
}

void FbDataset::abre(const QVariantList &params)
{
    // The buffers of the last result are kept for this one: a pass opens
    // query after query on one dataset, and growing them anew each time
    // costs fresh pages every time.
    esvazia();
    bool own = false;
    ITransaction *tra = conn_.beginWork(own);
    FbClient &c = conn_.client();
    IAttachment *att = conn_.attachment();
    bool ended = false;
    try {
        FbStatus st(c);
        const QByteArray text = toCp1252(sql_);
        // The SQL goes to the server as CP1252 bytes, in dialect 3.
        FbRef<IStatement> stmt(att->prepare(&st, tra, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA));
        st.check();
        FbRef<IMessageMetadata> out(stmt->getOutputMetadata(&st));
        st.check();
        const unsigned n = out->getCount(&st);
        st.check();
        std::vector<unsigned> off(n), nulloff(n);
        cols_.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            Column &col = cols_[i];
            const char *alias = out->getAlias(&st, i);
            col.name = QString::fromLatin1(alias ? alias : out->getField(&st, i));
            // The lowest bit of a type code only marks the column as nullable; dropping it lets
            // the type match the SQL_ constants.
            col.type = out->getType(&st, i) & ~1u;
            // Zero or negative: the places of a scaled integer, negated, as asDecimal's -scale
            // shows.
            col.scale = out->getScale(&st, i);
            col.length = out->getLength(&st, i);
            col.subType = unsigned(out->getSubType(&st, i));
            // Only the low byte is kept, and that is the id bytesPerChar compares.
            col.charSet = unsigned(out->getCharSet(&st, i)) & 0xFFu;
            off[i] = out->getOffset(&st, i);
            nulloff[i] = out->getNullOffset(&st, i);
            st.check();
        }
        FbParams in(c, att, tra, stmt.get(), params);
        const unsigned kind = stmt->getType(&st);
        st.check();
        if (kind != isc_info_sql_stmt_select && kind != isc_info_sql_stmt_select_for_upd) {
            // A statement without a cursor (an UPDATE ... RETURNING, an
            // EXECUTE BLOCK without rows): run it, no rows.
            stmt->execute(&st, tra, in.metadata(), in.buffer(), nullptr, nullptr);
            st.check();
        } else {
            FbRef<IResultSet> rs(stmt->openCursor(&st, tra, in.metadata(), in.buffer(), out.get(), 0));
            st.check();
            // One message buffer, sized from the output metadata, is reused for every fetch; off
            // and nulloff point into it.
            QByteArray msg(int(out->getMessageLength(&st)), '\0');
            st.check();
            char *buf = msg.data();
            while (rs->fetchNext(&st, reinterpret_cast<unsigned char *>(buf)) == IStatus::RESULT_OK) {
                rowStart_.push_back(data_.size());
                for (unsigned i = 0; i < n; ++i) {
                    const Column &col = cols_[i];
                    // Each column's null indicator is a short at its own offset in the message.
                    const bool null = *reinterpret_cast<const short *>(buf + nulloff[i]) != 0;
                    data_.append(char(null ? 1 : 0));
                    if (null)
                        continue;
                    const char *p = buf + off[i];
                    if (col.type == SQL_VARYING) {
                        // VARCHAR arrives as a 2-byte length followed by its bytes; the length is
                        // widened to the 4 bytes every text cell uses.
                        const quint32 len = load<unsigned short>(p);
                        data_.append(reinterpret_cast<const char *>(&len), 4);
                        data_.append(p + 2, len);
                    } else if (col.type == SQL_TEXT) {
                        // CHAR copies its full byte length, blank padding included; decodeText
                        // trims the padding of multibyte character sets when the text is read.
                        const quint32 len = col.length;
                        data_.append(reinterpret_cast<const char *>(&len), 4);
                        data_.append(p, len);
                    } else if (col.type == SQL_BLOB) {
                        // The blob's content is read now, in the transaction its id came from, so
                        // the row holds the bytes themselves.
                        const QByteArray content = readBlob(c, att, tra, load<ISC_QUAD>(p));
                        const quint32 len = quint32(content.size());
                        data_.append(reinterpret_cast<const char *>(&len), 4);
                        data_.append(content);
                    } else {
                        data_.append(p, col.length);
                    }
                }
            }
            // fetchNext stops on anything but OK; this check tells an error apart from the end of
            // the rows.
            st.check();
            rs->close(&st);
            rs.ended(st);
            st.check();
        }
        out.reset();
        stmt->free(&st);
        stmt.ended(st);
        st.check();
        ended = true; // a failed commit ends the work itself
        conn_.endWork(tra, own, true);
    } catch (...) {
        // Rolls back an own transaction unless the commit already ended it, empties the dataset,
        // records a lost connection, then rethrows the original exception.
        if (!ended)
            conn_.endWork(tra, own, false);
        close();
        try {
            throw;
        } catch (const DbError &e) {
            conn_.noteFailure(e);
        } catch (...) {
        }
        throw;
    }
    // The dataset is marked active only once every row is in; an empty result opens at eof.
    active_ = true;
    row_ = 0;
    indexRow();
}

void FbDataset::indexRow()
{
    // At eof the offsets stay zero; cell() checks eof before it uses them.
    cellOffsets_.assign(cols_.size(), 0);
    if (row_ >= int(rowStart_.size()))
        return;
    qsizetype pos = rowStart_[size_t(row_)];
    const char *d = data_.constData();
    for (size_t i = 0; i < cols_.size(); ++i) {
        cellOffsets_[i] = unsigned(pos);
        const bool null = d[pos] != 0;
        ++pos;
        if (null)
            continue;
        const Column &col = cols_[i];
        if (isText(col.type))
            pos += 4 + load<quint32>(d + pos);
        else
            pos += col.length;
    }
}

void FbDataset::requireActive() const
{
    if (!active_)
        throw DbError::datasetClosed(name_);
}

bool FbDataset::eof() const { return !active_ || row_ >= int(rowStart_.size()); }

void FbDataset::next()
{
    requireActive();
    // At eof next does nothing, so a loop that tests eof() ends.
    if (row_ < int(rowStart_.size())) {
        ++row_;
        indexRow();
    }
}

void FbDataset::first()
{
    requireActive();
    row_ = 0;
    indexRow();
}

int FbDataset::recordCount() const
{
    requireActive();
    return int(rowStart_.size());
}

int FbDataset::fieldIndex(const QString &name) const
{
    // The match ignores case, and with duplicate column names the first one wins.
    for (size_t i = 0; i < cols_.size(); ++i)
        if (cols_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

FbField FbDataset::fieldByName(const QString &name) const
{
    requireActive();
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError::fieldNotFound(name_, name);
    return FbField(this, i);
}

FbField FbDataset::field(int index) const
{
    requireActive();
    // The error names the index, as text, as its field.
    if (index < 0 || index >= int(cols_.size()))
        throw DbError::fieldNotFound(name_, QString::number(index));
    return FbField(this, index);
}

QStringList FbDataset::fieldNames() const
{
    QStringList l;
    for (const Column &c : cols_)
        l << c.name;
    return l;
}

const char *FbDataset::cell(int col, bool &null, unsigned &len) const
{
    requireActive();
    if (row_ >= int(rowStart_.size()))
        throw DbError(DbErrorKind::Server, QStringLiteral("%1: no current record").arg(name_)); // at Eof
    const char *d = data_.constData() + cellOffsets_[size_t(col)];
    null = d[0] != 0;
    ++d;
    if (null) {
        len = 0;
        return d;
    }
    const Column &c = cols_[size_t(col)];
    if (isText(c.type)) {
        len = load<quint32>(d);
        return d + 4;
    }
    len = c.length;
    return d;
}

// ---- FbField

const QString &FbField::name() const { return ds_->cols_[size_t(index_)].name; }

bool FbField::isNull() const
{
    bool null;
    unsigned len;
    ds_->cell(index_, null, len);
    return null;
}

struct FbField::Cell {
    bool null;
    unsigned len;
    const char *p;
    const FbDataset::Column *col;
};

FbField::Cell FbField::cell() const
{
    Cell c;
    c.p = ds_->cell(index_, c.null, c.len);
    c.col = &ds_->cols_[size_t(index_)];
    return c;
}

Decimal FbField::asDecimal() const
{
    const Cell c = cell();
    // A NULL gives a zero Decimal.
    if (c.null)
        return {};
    switch (c.col->type) {
    // Integer columns hold scaled values: a SMALLINT 12345 with scale -2 becomes {12345, 2}, which
    // is 123.45.
    case SQL_SHORT: return {load<short>(c.p), -c.col->scale};
    case SQL_LONG: return {load<int>(c.p), -c.col->scale};
    case SQL_INT64: return {load<qint64>(c.p), -c.col->scale};
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return c.col->type == SQL_FLOAT ? decimalFromFloat(double(load<float>(c.p)), 7)
                                        : decimalFromFloat(load<double>(c.p), 15);
    default: break;
    }
    // Other types go through their text, and blank text reads as zero.
    Decimal d;
    const QString s = asString().trimmed();
    if (s.isEmpty())
        return {};
    if (!Decimal::parse(s, d))
        throw DbError(DbErrorKind::Conversion, QStringLiteral("'%1' is not a valid floating point value").arg(s));
    return d;
}

qint64 FbField::asInteger() const
{
    const Cell c = cell();
    if (c.null)
        return 0;
    switch (c.col->type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.col->scale == 0)
            return c.col->type == SQL_SHORT ? load<short>(c.p)
                : c.col->type == SQL_LONG   ? load<int>(c.p)
                                            : load<qint64>(c.p);
        // Scaled integers round half away from zero: 12.50 gives 13, and -2.5 gives -3.
        return asDecimal().rescaled(0).value;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        const double v = std::round(asFloat());
        // The test is also false for NaN, so NaN throws; the bound keeps the cast within int64.
        if (!(std::fabs(v) < 9.2e18))
            throw outOfRange(v);
        return qint64(v);
    }
    case SQL_BOOLEAN: return c.p[0] ? 1 : 0;
    default: break;
    }
    const QString s = asString().trimmed();
    if (s.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    if (!ok)
        throw DbError(DbErrorKind::Conversion, QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}

double FbField::asFloat() const
{
    const Cell c = cell();
    if (c.null)
        return 0;
    switch (c.col->type) {
    case SQL_FLOAT: return double(load<float>(c.p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return load<double>(c.p);
    case SQL_SHORT:
    case SQL_LONG:
    // Scaled integers divide their places out in floating point, so 123.45 becomes the nearest
    // double.
    case SQL_INT64: return asDecimal().toDouble();
    default: break;
    }
    const QString s = asString().trimmed();
    if (s.isEmpty())
        return 0;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        throw DbError(DbErrorKind::Conversion, QStringLiteral("'%1' is not a valid floating point value").arg(s));
    return v;
}

QDate FbField::asDate() const
{
    const Cell c = cell();
    if (c.null)
        return {};
    switch (c.col->type) {
    case SQL_TYPE_DATE: return kDateBase.addDays(load<int>(c.p));
    case SQL_TIMESTAMP: return kDateBase.addDays(load<int>(c.p));
    default: break;
    }
    const QString s = asString().trimmed();
    // Text is tried as ISO 8601 first, then in the regional short date format.
    QDate d = QDate::fromString(s, Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, regional().shortDateFormat);
    if (!d.isValid())
        throw DbError(DbErrorKind::Conversion, QStringLiteral("'%1' is not a valid date").arg(s));
    return d;
}

QString FbField::asString() const
{
    const Cell c = cell();
    if (c.null)
        return {};
    switch (c.col->type) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: return decodeText(*c.col, c.p, c.len);
    case SQL_SHORT:
    case SQL_LONG:
    // Formatted at the column's own places: a scale of -2 shows two decimals, with rounding never
    // needed.
    case SQL_INT64: return asDecimal().toString(-c.col->scale);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    // Shows 15 significant digits, the same count decimalFromFloat uses for DOUBLE.
    case SQL_D_FLOAT: return QString::number(asFloat(), 'g', 15);
    case SQL_TYPE_DATE: return asDate().toString(regional().shortDateFormat);
    case SQL_TIMESTAMP: {
        const QDate d = kDateBase.addDays(load<int>(c.p));
        // The time part counts ten-thousandths of a second; dividing by 10 gives milliseconds.
        const QTime t = QTime::fromMSecsSinceStartOfDay(int(load<unsigned>(c.p + 4) / 10));
        return d.toString(regional().shortDateFormat) + QLatin1Char(' ') + t.toString(QStringLiteral("hh:mm:ss"));
    }
    case SQL_TYPE_TIME:
        return QTime::fromMSecsSinceStartOfDay(int(load<unsigned>(c.p) / 10)).toString(QStringLiteral("hh:mm:ss"));
    case SQL_BOOLEAN: return c.p[0] ? QStringLiteral("True") : QStringLiteral("False");
    default: return {};
    }
}
}
