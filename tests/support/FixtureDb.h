#pragma once
#include "platform/FbConnection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh pair of fixture databases in a temporary folder, laid out as an
// installation in local mode: <dir>/ARQ<year>/Tavrik<year>.FDB (character
// set NONE) and <dir>/TABDEF/TCE_PCASP.FDB (WIN1252). Both are copies of
// templates built once per test program from tests/fixtures/*.sql.
// Removed with the object.
class FixtureDb {
public:
    explicit FixtureDb(int year = 2024);
    ~FixtureDb();

    // The folder, with a trailing '/'.
    QString dir() const;
    QString accountingPath() const;
    QString pcaspPath() const;
    int year() const { return year_; }

    // Attached on first use: the accounting database with lc_ctype NONE,
    // the chart-of-accounts database with WIN1252.
    plat::FbConnection &conn();
    plat::FbConnection &pcasp();
    // Runs a script (statements separated by ';' at line ends) on the
    // accounting database.
    void run(const QString &script);

    // Writes <dir>/Tavrik.INI pointing at these databases (local mode,
    // "/" separators); extra "entry=value" lines replace or add entries.
    QString writeIni(const QStringList &extra = {}) const;

    // Closes both attachments (so the program under test can open the files).
    void detach();

private:
    int year_;
    QTemporaryDir tmp_;
    std::unique_ptr<plat::FbConnection> conn_, pcasp_;
};
