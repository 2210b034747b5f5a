#pragma once
#include "app/Corvane.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;
class QWidget;

// The main window: banner, the left bar with the two tasks, the status bar,
// and one task window at a time as a maximised child in the centre.
//
// A task window that frees itself when closed (the generation window) goes
// away with its frame; one that does not (the configuration window) is only
// minimised when closed by its own means, and is destroyed when a button of
// this window opens another task or "Sair" is pressed. A task window that
// refuses to close (a run still going on) stays, and so does this window.
class TEvFocusColor;
class TEvXPStyle;

class TFrmPrincipalCorvane : public QMainWindow {
    Q_OBJECT
public:
    // The task windows get their data modules from `modulos`.
    explicit TFrmPrincipalCorvane(const TModulos &modulos = {}, QWidget *owner = nullptr);
    ~TFrmPrincipalCorvane() override;

    // How the task windows are created from the data modules (a window
    // with no parent; the frame makes it its child). Defaults: the
    // generation window and the configuration window. Tests put fakes here.
    using FabricaJanela = std::function<QWidget *(const TModulos &)>;
    static FabricaJanela CriaGeraArquivoXML;
    static FabricaJanela CriaConfig;
    // What "Sair" without a task window does: ends the program (tests
    // replace it).
    static std::function<void()> TerminaPrograma;

    // The program's version as major.minor.release.build.
    static QString VersaoExe();
    // Width of each side panel for a window W pixels wide: half of what
    // exceeds 1024, rounded, never below 0.
    static int LarguraPaineisLaterais(int larguraJanela);

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormPaint();
    void spSairClick();
    void btnGerarClick();
    void btnConfigClick();

    // Text of status panel 0 (year), 1 (client), 2 (version), 3 (user).
    QString TextoPainel(int i) const;
    // The task window showing (its widget), or null.
    QWidget *JanelaAtiva() const;

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void abreJanelaTarefa(const FabricaJanela &fabrica);
    // Closes and destroys the visible task window; false when it refused
    // to close (a generation run still going on).
    bool fechaJanelaAtiva();
    QMdiSubWindow *filhaAtiva() const;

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
    QWidget *Panel1;
    QLabel *Image2;
    QLabel *PainelStatus[4];
    QWidget *PLeft;
    QWidget *PRight;
    QWidget *PCenter;
    QMdiArea *mdi;
    // The flat look and the focused-field colour of every window; controls
    // tagged 99 are left alone by both.
    TEvXPStyle *EvXPStyle1;
    TEvFocusColor *EvFocusColor1;

    // True while the frame itself closes a task window (its buttons, or the
    // frame closing); a close the user asks of the task window otherwise
    // only minimises a window that does not free itself.
    bool fechandoPeloQuadro_ = false;
    TModulos modulos_;
};

extern TFrmPrincipalCorvane *FrmPrincipalCorvane;
