#pragma once
// Internal to the data layer: the input message for a statement's '?'
// markers. Every value is sent as text and converted by the server to the
// marker's type, so callers bind plain QVariants. A null QVariant, and an
// invalid date or time, is NULL; a text longer than a VARCHAR can hold goes
// as a text blob.
#include "platform/FbClient.h"
#include "platform/FbRef.h"

#include <QByteArray>
#include <QVariantList>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IMessageMetadata;
}

namespace plat {
class FbParams {
public:
    FbParams(const FbClient &c, Firebird::IAttachment *att, Firebird::ITransaction *tra, Firebird::IStatement *stmt,
             const QVariantList &values);
    ~FbParams();
    FbParams(const FbParams &) = delete;
    FbParams &operator=(const FbParams &) = delete;
    Firebird::IMessageMetadata *metadata() const { return meta_.get(); }
    unsigned char *buffer() { return meta_ ? reinterpret_cast<unsigned char *>(buf_.data()) : nullptr; }

private:
    void fill(const FbClient &c, Firebird::IAttachment *att, Firebird::ITransaction *tra,
              const std::vector<QByteArray> &texts, const std::vector<bool> &nulls, const std::vector<bool> &blobs);

    FbRef<Firebird::IMessageMetadata> meta_;
    QByteArray buf_;
};
}
