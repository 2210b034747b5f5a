#pragma once
#include <QString>
#include <stdexcept>

namespace plat {
// What went wrong, as the exception handler needs to tell it apart.
enum class DbErrorKind {
    LibraryMissing,  // the client library could not be loaded
    ConnectionLost,  // "Unable to complete network request ..." and kin
    DatabaseMissing, // the database file is not there (the engine's I/O error on its open)
    LockConflict,    // a row another transaction holds: the wait for it ended, or the change conflicts
    Server,          // any other error the server or client library reported
    FieldNotFound,   // a dataset has no field of that name: dataset() and field() say which
    DatasetClosed,   // an operation on a closed dataset: dataset() says which
    Conversion,      // a value that cannot be read as the type asked for
};

class DbError : public std::runtime_error {
public:
    DbError(DbErrorKind kind, const QString &text, long code = 0)
        : std::runtime_error(text.toStdString()), kind_(kind), text_(text), code_(code)
    {}
    // The dataset layer's own errors name what they are about; their text
    // ("cdsX: Field 'ABC' not found") is for the record, never read back.
    static DbError fieldNotFound(const QString &dataset, const QString &field);
    static DbError datasetClosed(const QString &dataset);

    DbErrorKind kind() const { return kind_; }
    // The full message; a server's lines are separated by line feeds.
    const QString &text() const { return text_; }
    // The first error code of the server's status vector, 0 for client-side errors.
    long code() const { return code_; }
    // The dataset and the field the error is about, where it names them.
    const QString &dataset() const { return dataset_; }
    const QString &field() const { return field_; }
    // The same error with another text (the statement that failed added, say).
    DbError withText(const QString &text) const;

private:
    DbErrorKind kind_;
    QString text_;
    long code_;
    QString dataset_, field_;
};

inline DbError DbError::fieldNotFound(const QString &dataset, const QString &field)
{
    const QString campo = QStringLiteral("Field '") + field + QStringLiteral("' not found");
    DbError e(DbErrorKind::FieldNotFound, dataset.isEmpty() ? campo : dataset + QStringLiteral(": ") + campo);
    e.dataset_ = dataset;
    e.field_ = field;
    return e;
}

inline DbError DbError::datasetClosed(const QString &dataset)
{
    const QString texto = QStringLiteral("Cannot perform this operation on a closed dataset");
    DbError e(DbErrorKind::DatasetClosed, dataset.isEmpty() ? texto : dataset + QStringLiteral(": ") + texto);
    e.dataset_ = dataset;
    return e;
}

inline DbError DbError::withText(const QString &text) const
{
    DbError e(kind_, text, code_);
    e.dataset_ = dataset_;
    e.field_ = field_;
    return e;
}
}
