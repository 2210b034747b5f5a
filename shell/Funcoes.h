#pragma once
#include "platform/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

// Text cleaning, fixed-width filling, date and value formatting used by the
// court files; every character they produce counts. (The browse and edit
// state of a window's controls is in EstadoCampos.h.)

// True when the text is empty or holds blanks (U+0020) only.
bool SoEspacos(const QString &texto);

// Accents and symbols replaced through the Windows-1252 code page;
// characters it lacks become a blank.
QString RemoveAcentos(const QString &texto);
// Quotes, slashes, carriage returns and hyphens out, accents off, a-z upper
// case, trimmed.
QString LimpaTexto(const QString &texto);
// "DD/MM/YYYY" with ASCII digits and "/" whatever the workstation's locale:
// the court files' form, which a regional separator ("15.03.2024",
// "15-03-2024") or right-to-left marks would break. An invalid (null) date
// is the zero date 30/12/1899, the date a null date field reads as.
QString FormataData(const QDate &data);
// Dots and blanks removed, cleaned, zeros on the left up to n; never cut.
QString FormataCodigo(const QString &texto, int n);
// FormataCodigo(texto, n) appended to `saida`.
void AcrescentaCodigo(QString &saida, const QString &texto, int n);
// An entity or group code, typed by the user or read off the entity list:
// ASCII digits only, blanks around them and zeros in front allowed, and a
// value that the database's INTEGER code columns can hold (0 to
// 2147483647). Empty for anything else, which names no entity or group and
// never reaches the database.
std::optional<qint64> CodigoInteiro(const QString &texto);
// Zeros in front until n characters; never shortened.
QString ZeroEsquerda(const QString &texto, int n);
// Lines of a text file (LF or CR LF end a line; text after the last break
// is one more line). Throws std::runtime_error when the file cannot be read.
int ContaLinhas(const QString &arquivo);
// First n characters, filled to exactly n. Note the argument order: the
// zero fills take the width second, the blank fills first.
QString StrZeroEsq(const QString &texto, int n);
QString StrZeroDir(const QString &texto, int n);
QString StrEspacoEsq(int n, const QString &texto);
QString StrEspacoDir(int n, const QString &texto);
// Half away from zero on the decimal value itself (a double is taken as its
// shortest decimal text, 1.005 as 1.005). Throws EConvertError for a value
// that is not a finite number.
plat::Decimal Arredonda(const plat::Decimal &valor, int n);
double Arredonda(double valor, int n);
// Fixed point, n decimals rounded half away from zero, the regional decimal
// separator, no thousands separator, no separator for n = 0, no "-" on a
// value that rounds to zero; at most 18 significant digits are taken. The
// digits are always ASCII.
QString FormataValor(const plat::Decimal &valor, int n);
QString FormataValor(double valor, int n);
// The same with the given decimal separator in place of the regional one:
// the court files' amounts take a point under every locale.
QString FormataValor(const plat::Decimal &valor, int n, QChar separador);
