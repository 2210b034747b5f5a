#pragma once
#include <QByteArray>
#include <QString>
#include <string>

// What the XML writer and the pair's put-in-place share about the hidden
// files they make beside a target "<folder>/<name>": their names, the
// folder's sync and the text of their errors. Paths are encoded for the
// file system.
namespace arquivos {

// The target's folder, with its trailing "/".
QByteArray pastaDe(const QString &path);

// ".<name>.<meio>XXXXXX" in the target's folder, the X being random letters
// or digits: hidden, beside the target, on its file system.
QByteArray nomeOculto(const QString &path, const QByteArray &meio = {});

// Whether `nome` (without the folder) is a name nomeOculto gives `alvo`
// with that `meio`.
bool nomeOcultoDe(const QByteArray &nome, const QByteArray &alvo, const QByteArray &meio = {});

// Makes the folder's renames durable. A folder that cannot be synced (some
// file systems refuse it) still holds the whole files.
void sincronizaPasta(const QByteArray &pasta);

// Writes all of `bytes` to `fd`; 0, or the errno of the write that failed
// (a write that takes nothing counts as a full disk).
int escreveTudo(int fd, const QByteArray &bytes);

// "<what> <path>: <the system's text of err>", the text of every error
// about these files.
std::string textoDoErro(const char *what, const QByteArray &path, int err);

} // namespace arquivos
