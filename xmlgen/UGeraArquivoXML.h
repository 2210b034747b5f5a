#pragma once
#include "xmlgen/udmGeraArqXML.h"

#include <QIcon>
#include <QList>
#include <QProgressBar>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The row bar of a pass advances once per row. QProgressBar::setValue paints
// the whole bar on the spot whenever the new value shows, which on a long
// month is most of what the window adds to a run. This bar counts every step
// but moves only when the count would show (by the bar's own measure: a
// chunk's worth of its groove, or the last part), and then leaves the paint
// of the strip that changed to the pass of message processing that follows
// the step.
class TBarraPartes : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

    // `total` parts, none complete; no parts at all shows an empty bar.
    void Inicia(int total);
    // One part more; shown when it changes what the bar shows.
    void Avanca();
    // Brings the bar to the parts counted so far (a run that stops midway).
    void Mostra();
    int Feitas() const { return feitas_; }

    // Pixels repainted either side of the strip that changed, besides a chunk.
    static constexpr int kMargem = 4;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // The groove and the chunk, and from them the step, measured when the
    // bar's range or size changes rather than at every move.
    void CalculaPasso();

    int feitas_ = 0;
    int passo_ = 1;
    int chunk_ = 1;
    QRect sulco_;
};

// The generation window: reference month, entity or group of entities,
// output folder, and the status list of the files a run writes. It turns
// what the user typed into a request for the generation module and shows
// what the module reports. Frees itself when closed; a close asked for
// during a run is refused until the run has ended.
class TfrmGeraArquivoXML : public QWidget, private TObservadorGeracao {
    Q_OBJECT
public:
    // The window reports to nobody but shows what `geracao` reports while
    // it exists.
    explicit TfrmGeraArquivoXML(TdmGeraArqXML &geracao, QWidget *parent = nullptr);
    ~TfrmGeraArquivoXML() override;

    // The state image of a row of `lstStatus`.
    const QIcon &ImagemEstado(EstadoArquivo estado) const { return imagens_.at(int(estado)); }

    // Handlers.
    void FormShow();
    void cbGeraDelvoPorChange();
    void btnEntidadeClick();
    void spGrupoClick();
    void edEmpresaExit();
    void edgrupoExit();
    void edCaminhoExit();
    void btnGeraArqClick();

    // True when group mode is chosen (second item of `cbGeraDelvoPor`).
    bool ModoGrupo() const;
    // What the user typed, as a request.
    TPedidoGeracao Pedido() const;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    // The module's reports.
    void CampoRecusado(CampoPedido campo) override;
    void InicioGeracao(int arquivos) override;
    void Etapa(const QString &legenda) override;
    void Partes(int total) override;
    void ParteConcluida() override;
    void ArquivosConcluidos(int arquivos) override;
    void StatusArquivo(const TStatusArquivo &status) override;
    void FimGeracao() override;
    void ErroGeracao(const QString &etapa) override;

    TdmGeraArqXML &geracao_;

    QGroupBox *grpMes;
    QComboBox *cboMes;
    QGroupBox *grpGeraDelvoPor;
    QComboBox *cbGeraDelvoPor;
    QGroupBox *PAINELEMPRESA;
    QLineEdit *edEmpresa;
    QToolButton *btnEntidade;
    QLabel *lblNome;
    QGroupBox *PAINELGRUPO;
    QLineEdit *edgrupo;
    QToolButton *spGrupo;
    QLabel *LBLGRUPO;
    QGroupBox *grpCaminho;
    QLineEdit *edCaminho;
    QPushButton *btnAbrir;
    QLabel *lblStatus;
    QLabel *lblArq;
    TBarraPartes *GParte;
    QProgressBar *GTodos;
    QPushButton *btnGeraArq;
    QPushButton *BitParar;
    QTabWidget *PageControl;
    QWidget *tsGerador;
    QWidget *tsErro;
    QTreeWidget *lstStatus;
    QPlainTextEdit *mErro;

    QList<QIcon> imagens_;
    // The status row added last; the rows of a run are filled in turn.
    QTreeWidgetItem *linhaAtual_ = nullptr;
    bool mostrada_ = false;
    bool emSaida_ = false;
};

// The generation window while it exists.
extern TfrmGeraArquivoXML *frmGeraArquivoXML;

// The default output folder: "C:\XML\" on Windows, ~/XML/ elsewhere.
QString PastaPadraoXML();
