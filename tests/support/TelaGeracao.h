#pragma once
// The controls of the generation window, found by their names as a user
// (or an accessibility tool) finds them: the window keeps them to itself.
#include "xmlgen/UGeraArquivoXML.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <stdexcept>

struct TelaGeracao {
    template <typename T> static T *campo(const QWidget *janela, const char *nome)
    {
        T *w = janela->findChild<T *>(QLatin1String(nome));
        if (!w)
            throw std::logic_error(std::string("no control named ") + nome);
        return w;
    }

    explicit TelaGeracao(const QWidget *j)
        : cboMes(campo<QComboBox>(j, "cboMes")), cbGeraDelvoPor(campo<QComboBox>(j, "cbGeraDelvoPor")),
          PAINELEMPRESA(campo<QGroupBox>(j, "PAINELEMPRESA")), edEmpresa(campo<QLineEdit>(j, "edEmpresa")),
          lblNome(campo<QLabel>(j, "lblNome")), PAINELGRUPO(campo<QGroupBox>(j, "PAINELGRUPO")),
          edgrupo(campo<QLineEdit>(j, "edgrupo")), LBLGRUPO(campo<QLabel>(j, "LBLGRUPO")),
          edCaminho(campo<QLineEdit>(j, "edCaminho")), lblStatus(campo<QLabel>(j, "lblStatus")),
          lblArq(campo<QLabel>(j, "lblArq")), GParte(campo<QProgressBar>(j, "GParte")),
          GTodos(campo<QProgressBar>(j, "GTodos")), PageControl(campo<QTabWidget>(j, "PageControl")),
          tsErro(campo<QWidget>(j, "tsErro")), lstStatus(campo<QTreeWidget>(j, "lstStatus")),
          mErro(campo<QPlainTextEdit>(j, "mErro"))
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
    QWidget *tsErro;
    QTreeWidget *lstStatus;
    QPlainTextEdit *mErro;
};
