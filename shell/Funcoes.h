#pragma once
#include "platform/Decimal.h"

#include <QDate>
#include <QString>

class QWidget;

// Text cleaning, fixed-width filling, date and value formatting used by the
// court files; every character they produce counts.

// True when the text is empty or holds blanks (U+0020) only.
bool SoEspacos(const QString &texto);

// Browse state (DesabilitaCampos) and edit state (HabilitaCampos) of a
// window's data controls. The controls are the widgets the window holds,
// in creation order, including those inside panels, group boxes, tab pages
// and scroll areas; the inner parts of a control and separate windows are
// not among them. How each kind of control is recognised:
//
//   data edit          QLineEdit with the property "controlClass" = "TDBEdit"
//   data combo box     QComboBox with "controlClass" = "TDBComboBox"
//   date edit          QDateTimeEdit (QDateEdit) or a class named TEvDBDateEdit
//   memo               QPlainTextEdit, QTextEdit
//   edit               any other QLineEdit
//   combo box          any other QComboBox
//   check box          QCheckBox
//   speed button       QToolButton
//   data grid          QTableView, but not the string grid QTableWidget
//   bitmap button      QPushButton with "controlClass" = "TBitBtn"
//   styled bitmap btn  QPushButton with "controlClass" = "TRzBitBtn"
//   push button        any other QPushButton
//
// Names are objectName(); the tag is the int property "tag" (0 when unset).
// Colours are the Base role of the palette (grey 232,232,232 or the
// application's Base colour); a read-only combo box takes no input from the
// mouse wheel, clicks or keys other than Tab, and carries the property
// "readOnly". When the window is an MDI child, the main window's menu items
// and tool buttons are enabled in browse state and disabled in edit state.
void DesabilitaCampos(QWidget *janela);
void HabilitaCampos(QWidget *janela);

// Accents and symbols replaced through the Windows-1252 code page;
// characters it lacks become a blank.
QString RemoveAcentos(const QString &texto);
// Quotes, slashes, carriage returns and hyphens out, accents off, a-z upper
// case, trimmed.
QString LimpaTexto(const QString &texto);
// "DD/MM/YYYY" with the regional date separator; an invalid (null) date is
// the zero date 30/12/1899, the date a null date field reads as.
QString FormataData(const QDate &data);
// Dots and blanks removed, cleaned, zeros on the left up to n; never cut.
QString FormataCodigo(const QString &texto, int n);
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
// value that rounds to zero; at most 18 significant digits are taken.
QString FormataValor(const plat::Decimal &valor, int n);
QString FormataValor(double valor, int n);
