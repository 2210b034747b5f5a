/*
 * Controle finds a control under a window by object name and type. TelaPesquisa, TelaConfig and
 * TelaPrincipal each resolve a fixed set of names at construction. They throw std::logic_error as
 * soon as a name is not found. The pointers are not owned and stay valid only while the window
 * does.
 */
#pragma once
// The controls of the shell's windows, found by their names as a user (or
// an accessibility tool) finds them: the windows keep them to themselves.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <stdexcept>
#include <string>

// findChild searches all descendants recursively and returns the first object whose name and type
// both match.
template <typename T> T *Controle(const QObject *janela, const char *nome)
{
    // The name is compared as Latin-1, so it must be plain ASCII to match.
    T *w = janela->findChild<T *>(QLatin1String(nome));
    if (!w)
        throw std::logic_error(std::string("no control named ") + nome);
    return w;
}

// A search window: its grid and its two buttons (entity: "btnOk" and
// "BitBtn1"; group: "btnok" and "btncancel").
struct TelaPesquisa {
    // The grid's name is fixed and the two button names come from the caller; model is read once,
    // so a model set on the grid later is not seen.
    TelaPesquisa(const QWidget *j, const char *ok, const char *cancela)
        : grid(Controle<QTableView>(j, "gridpesquisa")), model(grid->model()), ok(Controle<QPushButton>(j, ok)),
          cancela(Controle<QPushButton>(j, cancela))
    {}
    // Declared before model, which the initialiser list relies on: model is read from grid, so
    // grid must be initialised first.
    QTableView *grid;
    QAbstractItemModel *model;
    QPushButton *ok;
    QPushButton *cancela;
};

// The configuration window.
struct TelaConfig {
    // Every one of these names must exist under the window, even when a test uses only some of
    // them.
    explicit TelaConfig(const QWidget *j)
        : PageControl(Controle<QTabWidget>(j, "PageControl")), TabSheet2(Controle<QWidget>(j, "TabSheet2")),
          ComboMes(Controle<QComboBox>(j, "ComboMes")),
          ComboEmpresaSeqDiario(Controle<QComboBox>(j, "ComboEmpresaSeqDiario")),
          ProgTotal(Controle<QProgressBar>(j, "ProgTotal")), BtnOkDiario(Controle<QPushButton>(j, "BtnOkDiario")),
          BtnCancelDiario(Controle<QPushButton>(j, "BtnCancelDiario"))
    {}
    QTabWidget *PageControl;
    QWidget *TabSheet2;
    QComboBox *ComboMes;
    QComboBox *ComboEmpresaSeqDiario;
    QProgressBar *ProgTotal;
    QPushButton *BtnOkDiario;
    QPushButton *BtnCancelDiario;
};

// The main window.
struct TelaPrincipal {
    // The MDI area is found under the name "ClientMDI", not under its member's name.
    explicit TelaPrincipal(const QWidget *j)
        : painel2(Controle<QWidget>(j, "painel2")), Panel14(Controle<QWidget>(j, "Panel14")),
          Image1(Controle<QLabel>(j, "Image1")), Panel15(Controle<QWidget>(j, "Panel15")),
          Panel13(Controle<QWidget>(j, "Panel13")), spSair(Controle<QToolButton>(j, "spSair")),
          Barra(Controle<QWidget>(j, "Barra")), RzGroupBar1(Controle<QWidget>(j, "RzGroupBar1")),
          RzGroup1(Controle<QWidget>(j, "RzGroup1")), btnGerar(Controle<QToolButton>(j, "btnGerar")),
          btnConfig(Controle<QToolButton>(j, "btnConfig")), PLeft(Controle<QWidget>(j, "PLeft")),
          PRight(Controle<QWidget>(j, "PRight")), PCenter(Controle<QWidget>(j, "PCenter")),
          mdi(Controle<QMdiArea>(j, "ClientMDI"))
    {
        // The four status labels are named StatusBar1Panel0 to StatusBar1Panel3.
        for (int i = 0; i < 4; ++i)
            PainelStatus[i] = Controle<QLabel>(j, ("StatusBar1Panel" + std::to_string(i)).c_str());
    }
    QWidget *painel2;
    QWidget *Panel14;
    QLabel *Image1;
    QWidget *Panel15;
    QWidget *Panel13;
    QToolButton *spSair;
    QWidget *Barra;
    QWidget *RzGroupBar1;
    QWidget *RzGroup1;
    QToolButton *btnGerar;
    QToolButton *btnConfig;
    QWidget *PLeft;
    QWidget *PRight;
    QWidget *PCenter;
    QMdiArea *mdi;
    // Filled in the constructor body, after every other control was found.
    QLabel *PainelStatus[4];
};
