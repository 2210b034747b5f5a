#pragma once
// Internal to the data layer: the input message for a statement's '?'
// markers. Every value is sent as text and converted by the server to the
// marker's type, so callers bind plain QVariants.
#include "platform/FbClient.h"

#include <QByteArray>
#include <QVariantList>

namespace Firebird {
class IStatement;
class IMessageMetadata;
}

namespace plat {
class FbParams {
public:
    FbParams(const FbClient &c, Firebird::IStatement *stmt, const QVariantList &values);
    ~FbParams();
    FbParams(const FbParams &) = delete;
    FbParams &operator=(const FbParams &) = delete;
    Firebird::IMessageMetadata *metadata() const { return meta_; }
    unsigned char *buffer() { return meta_ ? reinterpret_cast<unsigned char *>(buf_.data()) : nullptr; }

private:
    Firebird::IMessageMetadata *meta_ = nullptr;
    QByteArray buf_;
};
}
