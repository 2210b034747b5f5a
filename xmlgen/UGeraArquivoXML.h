#pragma once
#include <QIcon>
#include <QList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

// The generation window: reference month, entity or group of entities,
// output folder, and the status list of the files a run writes. Frees
// itself when closed; a close asked for during a run is refused until the
// run has ended.
class TfrmGeraArquivoXML : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGeraArquivoXML(QWidget *parent = nullptr);
    ~TfrmGeraArquivoXML() override;

    // Indexes of the state images of `lstStatus`.
    enum Estado { DadosIncorretos = 0, GeradoComSucesso = 1, SendoPreenchido = 2, NenhumaInformacao = 3 };
    const QIcon &ImagemEstado(int indice) const { return imagens_.at(indice); }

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
    QProgressBar *GParte;
    QProgressBar *GTodos;
    QPushButton *btnGeraArq;
    QPushButton *BitParar;
    QTabWidget *PageControl;
    QWidget *tsGerador;
    QWidget *tsErro;
    QTreeWidget *lstStatus;
    QPlainTextEdit *mErro;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    QList<QIcon> imagens_;
    bool mostrada_ = false;
    bool emSaida_ = false;
};

extern TfrmGeraArquivoXML *frmGeraArquivoXML;

// The default output folder: "C:\XML\" on Windows, ~/XML/ elsewhere.
QString PastaPadraoXML();
