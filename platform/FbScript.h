#pragma once
#include <QString>
#include <QStringList>

namespace plat {
class FbConnection;
// Splits a script into statements: a statement ends with a ';' that ends a
// line (outside quotes); lines starting with "--" are comments.
QStringList splitScript(const QString &script);
// Runs every statement of a UTF-8 script file, committing after each DDL
// statement; throws DbError with the failing statement appended.
void runScriptFile(FbConnection &conn, const QString &path);
void runScript(FbConnection &conn, const QString &script);
// Grants every right on every table and view to PUBLIC, as an installation
// does for the system's own database user.
void grantAllToPublic(FbConnection &conn);
}
