#pragma once
#include <QProgressBar>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TEvDBDateEdit;
class Tdm_Config;

namespace plat {
class FbDataset;
}

// A progress bar driven by a total and a count of completed parts; a total
// of 0 shows an empty bar.
class TProgressoPartes : public QProgressBar {
    Q_OBJECT
public:
    explicit TProgressoPartes(QWidget *parent = nullptr);

    int TotalParts() const { return total_; }
    void setTotalParts(int total);
    int PartsComplete() const { return completas_; }
    void setPartsComplete(int n);
    void IncPartsByOne() { setPartsComplete(completas_ + 1); }

private:
    int total_ = 0;
    int completas_ = 0;
};

// The configuration window: its page "Sequência Diário" renumbers the
// journal entries (SEQ_QUILMAR of CONDIA_TCE) of one month and one entity,
// counting on from the highest number of the previous month.
//
// Created, shown and destroyed by the main window. It does not free itself
// when closed: closing it ("Cancela&r", Esc or its close box) only
// minimises it inside the frame.
class TFrmConfig : public QWidget {
    Q_OBJECT
public:
    // Every query of the window runs through the data module `modulo`.
    explicit TFrmConfig(Tdm_Config &modulo, QWidget *owner = nullptr);
    ~TFrmConfig() override;

    // Handlers.
    void FormCreate();
    // Fills the entity selector from TABEMPRESA (incorporated entities left
    // out), every time the window is shown.
    void FormShow();
    // The renumbering. A database error is not caught here: it leaves the
    // month with its old numbers and reaches the caller.
    void BtnOkDiarioClick();
    void BtnCancelDiarioClick();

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

    // The dataset every query of the window runs through (the module's cdsA).
    plat::FbDataset *DsSeqDiario = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    // The month and entity checks and the lock dates; false after a message.
    bool validaDiario();
    // Set while the frame has hidden the window to minimise it: showing it
    // again on restore is no new showing.
    bool ocultaMinimizada_ = false;
    Tdm_Config &modulo_;
};

extern TFrmConfig *FrmConfig;
