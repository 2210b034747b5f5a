/*
 * Looks up the generation window's controls by object name through Controle, which throws
 * std::logic_error when a name is missing. A TelaGeracao therefore exists only if every control
 * was found. The pointers are not owned and are valid while the window lives.
 */
#pragma once
// The controls of the generation window, found by their names as a user
// (or an accessibility tool) finds them: the window keeps them to itself.
#include "support/Telas.h"
#include "xmlgen/UGeraArquivoXML.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTreeWidget>

struct TelaGeracao {
    // Each lookup filters on both name and type, so a control of that name but of another class
    // also throws. The lookups run in declaration order, and the first missing control stops the
    // construction.
    explicit TelaGeracao(const QWidget *j)
        : cboMes(Controle<QComboBox>(j, "cboMes")), cbGeraDelvoPor(Controle<QComboBox>(j, "cbGeraDelvoPor")),
          PAINELEMPRESA(Controle<QGroupBox>(j, "PAINELEMPRESA")), edEmpresa(Controle<QLineEdit>(j, "edEmpresa")),
          lblNome(Controle<QLabel>(j, "lblNome")), PAINELGRUPO(Controle<QGroupBox>(j, "PAINELGRUPO")),
          edgrupo(Controle<QLineEdit>(j, "edgrupo")), LBLGRUPO(Controle<QLabel>(j, "LBLGRUPO")),
          edCaminho(Controle<QLineEdit>(j, "edCaminho")), lblStatus(Controle<QLabel>(j, "lblStatus")),
          lblArq(Controle<QLabel>(j, "lblArq")), GParte(Controle<QProgressBar>(j, "GParte")),
          GTodos(Controle<QProgressBar>(j, "GTodos")), PageControl(Controle<QTabWidget>(j, "PageControl")),
          tsErro(Controle<QWidget>(j, "tsErro")), lstStatus(Controle<QTreeWidget>(j, "lstStatus")),
          mErro(Controle<QPlainTextEdit>(j, "mErro"))
    {}

    QComboBox *cboMes;
    QComboBox *cbGeraDelvoPor;
    QGroupBox *PAINELEMPRESA;
    QLineEdit *edEmpresa;
    QLabel *lblNome;
    QGroupBox *PAINELGRUPO;
    QLineEdit *edgrupo;
    QLabel *LBLGRUPO;
    QLineEdit *edCaminho;
    QLabel *lblStatus;
    QLabel *lblArq;
    QProgressBar *GParte;
    QProgressBar *GTodos;
    QTabWidget *PageControl;
    // Looked up as a plain QWidget, so any widget with this name matches.
    QWidget *tsErro;
    QTreeWidget *lstStatus;
    QPlainTextEdit *mErro;
};
