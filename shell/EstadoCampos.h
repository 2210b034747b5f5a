#pragma once

class QWidget;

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
