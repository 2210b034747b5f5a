#pragma once
#include <QString>
#include <stdexcept>

namespace plat {
// What went wrong, as the exception handler needs to tell it apart.
enum class DbErrorKind {
    LibraryMissing, // the client library could not be loaded
    ConnectionLost, // "Unable to complete network request ..." and kin
    Server,         // any other error the server or client library reported
    FieldNotFound,  // "<dataset>: Field '<NAME>' not found"
    DatasetClosed,  // "<dataset>: Cannot perform this operation on a closed dataset"
    Conversion,     // a value that cannot be read as the type asked for
};

class DbError : public std::runtime_error {
public:
    DbError(DbErrorKind kind, const QString &text, long code = 0)
        : std::runtime_error(text.toStdString()), kind_(kind), text_(text), code_(code)
    {}
    DbErrorKind kind() const { return kind_; }
    // The full message; a server's lines are separated by line feeds.
    const QString &text() const { return text_; }
    // The first error code of the server's status vector, 0 for client-side errors.
    long code() const { return code_; }

private:
    DbErrorKind kind_;
    QString text_;
    long code_;
};
}
