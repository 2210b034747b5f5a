/*
 * Builds the input message that carries a statement's '?' values. The constructor reads the
 * statement's marker count and turns each value into text or NULL. It then rewrites every marker
 * as a nullable VARCHAR or a text blob with character set NONE, and fill() lays out a zeroed
 * buffer, writing any blob first through writeBlob. The metadata and buffer belong to the
 * FbParams, so it must outlive the execute call that reads them.
 */
#include "platform/FbParams.h"

#include "platform/Cp1252.h"
#include "platform/Decimal.h"
#include "platform/FbRef.h"
#include "platform/FbStatus.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <firebird/Interface.h>
#include <ibase.h>

#include <cstring>
#include <vector>

using namespace Firebird;

namespace plat {
namespace {
// The longest text a VARCHAR marker carries; longer ones go as a blob.
constexpr qsizetype kMaxVarying = 32765;

// A QDate, QDateTime or QTime that is invalid counts as NULL, just like a null QVariant.
bool isNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    default: return false;
    }
}

// markerType is the statement's own type for this marker with the null bit cleared, and it matters
// only for a bool. Dates and times go as ISO-style text, a Decimal keeps its own number of scale
// digits, and anything else is encoded to CP1252.
QByteArray asText(const QVariant &v, unsigned markerType)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
    case QMetaType::Bool:
        // a BOOLEAN marker reads only its own words; a number column reads 1/0
        if (markerType == SQL_BOOLEAN)
            return v.toBool() ? "TRUE" : "FALSE";
        return v.toBool() ? "1" : "0";
    case QMetaType::QByteArray: return v.toByteArray();
    default: break;
    }
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString(v.value<Decimal>().scale).toLatin1();
    return toCp1252(v.toString());
}

// A text blob holding the bytes; its id goes into the message.
ISC_QUAD writeBlob(const FbClient &c, IAttachment *att, ITransaction *tra, const QByteArray &bytes)
{
    FbStatus st(c);
    ISC_QUAD id{};
    // letting go of a blob that was not closed cancels it
    FbRef<IBlob> blob(att->createBlob(&st, tra, &id, 0, nullptr));
    st.check();
    // Each segment carries at most kMaxVarying bytes, so 70000 bytes go as 32765, 32765 and 4470.
    for (qsizetype pos = 0; pos < bytes.size() && !st.failed(); pos += kMaxVarying)
        blob->putSegment(&st, unsigned(qMin(kMaxVarying, bytes.size() - pos)), bytes.constData() + pos);
    if (!st.failed()) {
        blob->close(&st);
        blob.ended(st);
    }
    st.check();
    return id;
}
}

FbParams::FbParams(const FbClient &c, IAttachment *att, ITransaction *tra, IStatement *stmt, const QVariantList &values)
{
    FbStatus st(c);
    FbRef<IMessageMetadata> in(stmt->getInputMetadata(&st));
    st.check();
    const unsigned n = in->getCount(&st);
    // With no markers meta_ stays empty, so buffer() gives nullptr and nothing is bound.
    if (n == 0) {
        if (!values.isEmpty())
            throw DbError(DbErrorKind::Server,
                          QStringLiteral("The statement has no parameters, %1 given").arg(values.size()));
        return;
    }
    if (unsigned(values.size()) != n)
        throw DbError(DbErrorKind::Server,
                      QStringLiteral("The statement has %1 parameters, %2 given").arg(n).arg(values.size()));
    std::vector<QByteArray> texts(n);
    std::vector<bool> nulls(n), blobs(n);
    for (unsigned i = 0; i < n; ++i) {
        const QVariant &v = values[int(i)];
        // A NULL leaves its text empty, so it is never sent as a blob.
        nulls[i] = isNullValue(v);
        if (!nulls[i])
            texts[i] = asText(v, in->getType(&st, i) & ~1u);
        blobs[i] = texts[i].size() > kMaxVarying;
    }
    FbRef<IMetadataBuilder> b(in->getBuilder(&st));
    in.reset();
    st.check();
    for (unsigned i = 0; i < n && !st.failed(); ++i) {
        if (blobs[i]) {
            // The +1 sets the nullable bit, which gives every marker a null indicator that fill()
            // writes.
            b->setType(&st, i, SQL_BLOB + 1);
            b->setSubType(&st, i, isc_blob_text);
            b->setLength(&st, i, sizeof(ISC_QUAD));
        } else {
            b->setType(&st, i, SQL_VARYING + 1);
            b->setSubType(&st, i, 0);
            // The length is at least one byte, so an empty text or a NULL still gets a slot; "abc"
            // gives length 3.
            b->setLength(&st, i, unsigned(qMax<qsizetype>(1, texts[i].size())));
        }
        // Every marker is rewritten this way, so the server converts the text to the marker's own
        // type.
        b->setCharSet(&st, i, 0); // NONE: the bytes are taken as they are
        b->setScale(&st, i, 0);
    }
    if (!st.failed())
        meta_.reset(b->getMetadata(&st));
    b.reset();
    st.check();
    fill(c, att, tra, texts, nulls, blobs);
}

void FbParams::fill(const FbClient &c, IAttachment *att, ITransaction *tra, const std::vector<QByteArray> &texts,
                    const std::vector<bool> &nulls, const std::vector<bool> &blobs)
{
    FbStatus st(c);
    // The buffer starts zeroed at the length the rebuilt metadata reports, and each value and null
    // indicator offset comes from that same metadata.
    buf_ = QByteArray(int(meta_->getMessageLength(&st)), '\0');
    st.check();
    for (unsigned i = 0; i < unsigned(texts.size()); ++i) {
        char *base = buf_.data();
        auto *nullInd = reinterpret_cast<short *>(base + meta_->getNullOffset(&st, i));
        char *data = base + meta_->getOffset(&st, i);
        st.check();
        // A NULL only sets its indicator to -1; its data bytes stay zero.
        if (nulls[i]) {
            *nullInd = -1;
            continue;
        }
        *nullInd = 0;
        if (blobs[i]) {
            const ISC_QUAD id = writeBlob(c, att, tra, texts[i]);
            std::memcpy(data, &id, sizeof id);
            continue;
        }
        // A VARCHAR value is a 2-byte length followed by the bytes. Texts here are at most
        // kMaxVarying long, so the length fits in an unsigned short.
        const auto len = static_cast<unsigned short>(texts[i].size());
        std::memcpy(data, &len, sizeof len);
        std::memcpy(data + sizeof len, texts[i].constData(), len);
    }
}

FbParams::~FbParams() = default;
}
