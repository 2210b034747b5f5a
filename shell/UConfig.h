#pragma once
#include "shell/udm_Config.h"

#include <QProgressBar>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TEvDBDateEdit;

// A progress bar driven by a total and a count of completed parts; a total
// of 0 shows an empty bar. Its percentage reads in the bar's text colour
// over the empty part and in white over the filled part.
class TProgressoPartes : public QProgressBar {
    Q_OBJECT
public:
    explicit TProgressoPartes(QWidget *parent = nullptr);

    int TotalParts() const { return total_; }
    void setTotalParts(int total);
    int PartsComplete() const { return completas_; }
    void setPartsComplete(int n);

    QString text() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int total_ = 0;
    int completas_ = 0;
    // Set while the bar itself paints, which then leaves the text out.
    bool semTexto_ = false;
};

// The configuration window: its page "Sequência Diário" renumbers the
// journal entries (SEQ_QUILMAR of CONDIA_TCE) of one month and one entity.
// It turns the user's choice into a request for the configuration data
// module, which runs the renumbering, and shows what the module reports.
//
// Created, shown and destroyed by the main window. It does not free itself
// when closed: closing it ("Cancela&r", Esc or its close box) only
// minimises it inside the frame.
class TFrmConfig : public QWidget, private TObservadorSequencia {
    Q_OBJECT
public:
    // The entity list and the renumbering come from the data module `modulo`.
    explicit TFrmConfig(Tdm_Config &modulo, QWidget *owner = nullptr);
    ~TFrmConfig() override;

    // Handlers.
    // Fills the entity selector (incorporated entities left out), every
    // time the window is shown.
    void FormShow();
    // The renumbering of the chosen month and entity; the selectors are
    // disabled once its checks pass.
    void BtnOkDiarioClick();
    void BtnCancelDiarioClick();

    // What the user chose, as a request: a disabled selector keeps the
    // choice of the earlier run.
    TPedidoSequencia Pedido() const;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    // The module's reports.
    void SequenciaRecusada(const QString &mensagem) override;
    void SequenciaAceita() override;
    void Partes(int total) override;
    void PartesConcluidas(int concluidas) override;
    void FimSequencia() override;
    void ErroSequencia(std::exception_ptr erro) override;
    void LinhasOcupadas(const QString &mensagem) override;
    // The wait cursor of a run goes before any message of the run.
    void RestauraCursor();
    void Avisa(const QString &mensagem);

    QTabWidget *PageControl;
    QWidget *TabSeqDiario;
    QLabel *Label15;
    QComboBox *ComboMes;
    QLabel *Label16;
    QComboBox *ComboEmpresaSeqDiario;
    TProgressoPartes *ProgTotal;
    QWidget *PanelBotoes;
    QPushButton *BtnOkDiario;
    QPushButton *BtnCancelDiario;

    // A second page whose tab is hidden, so the user never reaches it: it
    // holds the window's four date edits, linked to no field.
    QWidget *TabSheet2;
    TEvDBDateEdit *EvDBDateEdit1;
    TEvDBDateEdit *EvDBDateEdit2;
    TEvDBDateEdit *EvDBDateEdit3;
    TEvDBDateEdit *EvDBDateEdit4;

    // Set while the frame has hidden the window to minimise it: showing it
    // again on restore is no new showing.
    bool ocultaMinimizada_ = false;
    // Whether the selectors were enabled before the run under way: a run
    // that gives up on held lines leaves the window as it found it.
    bool mesHabilitado_ = true;
    bool entidadeHabilitada_ = true;
    // Set while the run under way shows the wait cursor.
    bool cursorDeEspera_ = false;
    Tdm_Config &modulo_;
};

extern TFrmConfig *FrmConfig;
