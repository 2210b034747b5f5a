// Creates a Firebird database through the embedded engine and runs scripts
// on it: mkfdb <database> <default charset|NONE> <script>...
#include "platform/DbError.h"
#include "platform/FbConnection.h"
#include "platform/FbScript.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    plat::useUtf8FileNames();
    const QStringList args = app.arguments();
    // Index 0 is the program name, so database and charset are required while scripts may be none;
    // exit code 2 marks bad usage.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: mkfdb <database> <charset> <script>...\n");
        return 2;
    }
    // An existing file is never touched and counts as success, so reruns leave a built database as
    // it is.
    if (QFile::exists(args[1])) {
        std::fprintf(stderr, "mkfdb: %s exists, left alone\n", qPrintable(args[1]));
        return 0;
    }
    try {
        plat::FbConnection c;
        c.setDatabase(args[1]);
        c.setUser(QStringLiteral("SYSDBA"));
        // NONE in any letter case becomes an empty charset, used for both the connection and the
        // new database.
        const QString cs = args[2].compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0 ? QString() : args[2];
        c.setCharSet(cs);
        c.createDatabase(cs);
        for (int i = 3; i < args.size(); ++i)
            plat::runScriptFile(c, args[i]);
        plat::grantAllToPublic(c);
        c.disconnect();
    } catch (const plat::DbError &e) {
        std::fprintf(stderr, "mkfdb: %s\n", qPrintable(e.text()));
        // Deleting the half-built file lets a rerun start over instead of being skipped by the
        // existence check.
        QFile::remove(args[1]);
        return 1;
    }
    return 0;
}
