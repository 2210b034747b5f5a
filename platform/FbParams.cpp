#include "platform/FbParams.h"

#include "platform/Cp1252.h"
#include "platform/Decimal.h"
#include "platform/FbStatus.h"

#include <QDate>
#include <QDateTime>
#include <firebird/Interface.h>
#include <ibase.h>

#include <cstring>
#include <vector>

using namespace Firebird;

namespace plat {
namespace {
QByteArray asText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
    case QMetaType::Bool:
        return v.toBool() ? "1" : "0";
    default:
        break;
    }
    if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString(v.value<Decimal>().scale).toLatin1();
    return toCp1252(v.toString());
}
}

FbParams::FbParams(const FbClient &c, IStatement *stmt, const QVariantList &values)
{
    FbStatus st(c);
    IMessageMetadata *in = stmt->getInputMetadata(&st);
    st.check();
    const unsigned n = in->getCount(&st);
    if (n == 0) {
        in->release();
        if (!values.isEmpty())
            throw DbError(DbErrorKind::Server, QStringLiteral("The statement has no parameters, %1 given").arg(values.size()));
        return;
    }
    if (unsigned(values.size()) != n) {
        in->release();
        throw DbError(DbErrorKind::Server, QStringLiteral("The statement has %1 parameters, %2 given").arg(n).arg(values.size()));
    }
    std::vector<QByteArray> texts(n);
    for (unsigned i = 0; i < n; ++i)
        texts[i] = values[int(i)].isNull() ? QByteArray() : asText(values[int(i)]);
    IMetadataBuilder *b = in->getBuilder(&st);
    in->release();
    st.check();
    for (unsigned i = 0; i < n; ++i) {
        b->setType(&st, i, SQL_VARYING + 1);
        b->setSubType(&st, i, 0);
        b->setLength(&st, i, unsigned(qMax<qsizetype>(1, texts[i].size())));
        b->setCharSet(&st, i, 0); // NONE: the bytes are taken as they are
        b->setScale(&st, i, 0);
    }
    meta_ = b->getMetadata(&st);
    b->release();
    st.check();
    buf_ = QByteArray(int(meta_->getMessageLength(&st)), '\0');
    for (unsigned i = 0; i < n; ++i) {
        char *base = buf_.data();
        auto *nullInd = reinterpret_cast<short *>(base + meta_->getNullOffset(&st, i));
        char *data = base + meta_->getOffset(&st, i);
        if (values[int(i)].isNull()) {
            *nullInd = -1;
            continue;
        }
        *nullInd = 0;
        const auto len = static_cast<unsigned short>(texts[i].size());
        std::memcpy(data, &len, sizeof len);
        std::memcpy(data + sizeof len, texts[i].constData(), len);
    }
    st.check();
}

FbParams::~FbParams()
{
    if (meta_)
        meta_->release();
}
}
