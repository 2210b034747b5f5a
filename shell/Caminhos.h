#pragma once
#include <QString>

namespace plat {
class FbConnection;
}

// Where the configuration file "Tavrik.INI" lives and where the databases of
// the accounting system are, as its short location codes name them. Plain
// routines without state: the configuration file is read on every call.

// Folder (with its trailing separator) in which the configuration file
// `nomeIni` is to be opened: the program's folder, or the per-user copy under
// APPDATA when the installation runs under terminal services.
QString RetornaDiretorioIni(const QString &nomeIni);

// Full path of the configuration file in the folder above; the name is looked
// up without regard to case when "Tavrik.INI" itself is not there.
QString ArquivoIni();

// Folder or connection string of a location code ("B", "TB", "BA2" ...).
// Throws when a folder that must exist cannot be created, or when a
// year-relative code meets a year that is not a whole number.
QString RetornaCaminho(const QString &codigo);

// True when the database `arquivo` at the location `codigo` can be opened and
// closed again. Never shows an error.
bool TestaBaseDados(const QString &arquivo, const QString &codigo);

// Value of an environment variable, empty when it is not set.
QString RetornaVariavelAmbiente(const QString &nome);

// Sets the database user and password on a connection: entries "Usuario" and
// "Senha" of the configuration file, with the system's own login as default.
void AplicaLogin(plat::FbConnection &conexao);

// An exercise year that may go into a file or folder name: four digits.
bool AnoValido(const QString &ano);
