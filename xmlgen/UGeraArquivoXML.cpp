/*
 * A window that collects a generation request (a month, an entity or a group code, an output
 * folder) and passes the run to a TdmGeraArqXML module it observes. The code fields are checked
 * against the database when focus leaves them, and the button asks the module to validate the
 * request before starting it. During the run the module calls back into the window: InicioGeracao,
 * Etapa, Partes, ParteConcluida, StatusArquivo, FimGeracao and ErroGeracao drive a caption, two
 * progress bars and a list of file rows. The window registers as observer when built and
 * unregisters when destroyed, and it refuses to close while a run is in progress. TBarraPartes is
 * a progress bar for row counts that repaints only when the filled part grows by about a chunk,
 * and then only the strip that changed.
 */
#include "xmlgen/UGeraArquivoXML.h"

#include "platform/MessageBox.h"
#include "platform/Regional.h"
#include "shell/Funcoes.h"
#include "shell/LocalizaEmpGrupo.h"
#include "shell/LocalizaEmpresa.h"
#include "shell/uAppException.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtMath>

// Points at the live window; the constructor sets it, and the destructor clears it only if it
// still points at that window.
TfrmGeraArquivoXML *frmGeraArquivoXML = nullptr;

// Ends with a separator, which is the form edCaminhoExit keeps the folder field in.
QString PastaPadraoXML()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\XML\\");
#else
    return QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/XML/"));
#endif
}

namespace {

// A flag on a pole, in the given colour.
QIcon Bandeira(const QColor &cor)
{
    // A 16×16 transparent pixmap with a pole at x 3.5. The cloth runs from y 2 to y 9, and its top
    // and bottom edges are waved by cubic curves.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.drawLine(QPointF(3.5, 1), QPointF(3.5, 15));
    QPainterPath pano;
    pano.moveTo(4, 2);
    pano.cubicTo(7, 0.5, 10, 3.5, 14, 2);
    pano.lineTo(14, 9);
    pano.cubicTo(10, 10.5, 7, 7.5, 4, 9);
    pano.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(cor);
    p.drawPath(pano);
    return QIcon(pm);
}

// A grey gear wheel.
QIcon Engrenagem()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath roda;
    const QPointF c(8, 8);
    // Sixteen vertices, one every π/8 (22.5°), alternate between radius 7.5 and radius 5.5, which
    // makes eight teeth. A hole of radius 2.2 is subtracted so the centre stays transparent.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = (i % 2 == 0) ? 7.5 : 5.5;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            roda.moveTo(pt);
        else
            roda.lineTo(pt);
    }
    roda.closeSubpath();
    QPainterPath furo;
    furo.addEllipse(c, 2.2, 2.2);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(QColor(150, 150, 150));
    p.drawPath(roda.subtracted(furo));
    return QIcon(pm);
}

// Sets the label's palette, so only this label changes colour.
void CorDoRotulo(QLabel *l, const QColor &cor)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
}

// An empty bar (a range of 0..0 would show a busy indicator).
void Zera(QProgressBar *b)
{
    b->setRange(0, 1);
    b->setValue(0);
}

} // namespace

// The window is a child of parent when one is given and a top-level window otherwise.
TfrmGeraArquivoXML::TfrmGeraArquivoXML(TdmGeraArqXML &geracao, QWidget *parent) : QWidget(parent), geracao_(geracao)
{
    setObjectName(QStringLiteral("frmGeraArquivoXML"));
    // Closing deletes the window, which is why the destructor detaches it from the module and from
    // the global pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // A title bar without buttons: the window is left through the main
    // window's buttons.
    if (!parent)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Gera Arquivo XML"));
    frmGeraArquivoXML = this;

    // In the order of EstadoArquivo.
    imagens_ = {Bandeira(Qt::red), Bandeira(QColor(0, 160, 0)), Engrenagem(), Bandeira(Qt::white)};

    // Month and mode.
    grpMes = new QGroupBox(QStringLiteral(" Mês de Referência "), this);
    cboMes = new QComboBox(grpMes);
    cboMes->setObjectName(QStringLiteral("cboMes"));
    cboMes->addItems({QStringLiteral("01 - Janeiro"), QStringLiteral("02 - Fevereiro"), QStringLiteral("03 - Março"),
                      QStringLiteral("04 - Abril"), QStringLiteral("05 - Maio"), QStringLiteral("06 - Junho"),
                      QStringLiteral("07 - Julho"), QStringLiteral("08 - Agosto"), QStringLiteral("09 - Setembro"),
                      QStringLiteral("10 - Outubro"), QStringLiteral("11 - Novembro"),
                      QStringLiteral("12 - Dezembro")});
    // No month is selected until the user picks one; Pedido then yields month 0 (index -1 plus 1).
    cboMes->setCurrentIndex(-1);
    cboMes->setMaxVisibleItems(12);
    (new QVBoxLayout(grpMes))->addWidget(cboMes);

    grpGeraDelvoPor = new QGroupBox(QStringLiteral("Gerar Delvo por:"), this);
    cbGeraDelvoPor = new QComboBox(grpGeraDelvoPor);
    cbGeraDelvoPor->setObjectName(QStringLiteral("cbGeraDelvoPor"));
    cbGeraDelvoPor->addItems({QStringLiteral("ENTIDADE"), QStringLiteral("GRUPO DE ENTIDADE")});
    // FormShow selects entity mode on the first show.
    cbGeraDelvoPor->setCurrentIndex(-1);
    (new QVBoxLayout(grpGeraDelvoPor))->addWidget(cbGeraDelvoPor);

    // Entity and group panels share one place.
    PAINELEMPRESA = new QGroupBox(QStringLiteral("Entidade"), this);
    PAINELEMPRESA->setObjectName(QStringLiteral("PAINELEMPRESA"));
    edEmpresa = new QLineEdit(PAINELEMPRESA);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa->setMaximumWidth(80);
    btnEntidade = new QToolButton(PAINELEMPRESA);
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    btnEntidade->setText(QStringLiteral("..."));
    lblNome = new QLabel(PAINELEMPRESA);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    auto *le = new QHBoxLayout(PAINELEMPRESA);
    le->addWidget(edEmpresa);
    le->addWidget(btnEntidade);
    le->addWidget(lblNome, 1);

    PAINELGRUPO = new QGroupBox(QStringLiteral("Grupo de Entidade"), this);
    PAINELGRUPO->setObjectName(QStringLiteral("PAINELGRUPO"));
    edgrupo = new QLineEdit(PAINELGRUPO);
    edgrupo->setObjectName(QStringLiteral("edgrupo"));
    edgrupo->setMaximumWidth(80);
    spGrupo = new QToolButton(PAINELGRUPO);
    spGrupo->setObjectName(QStringLiteral("spGrupo"));
    spGrupo->setText(QStringLiteral("..."));
    LBLGRUPO = new QLabel(PAINELGRUPO);
    LBLGRUPO->setObjectName(QStringLiteral("LBLGRUPO"));
    auto *lg = new QHBoxLayout(PAINELGRUPO);
    lg->addWidget(edgrupo);
    lg->addWidget(spGrupo);
    lg->addWidget(LBLGRUPO, 1);

    // Output folder.
    grpCaminho = new QGroupBox(QStringLiteral(" Salvo Arquivos em: "), this);
    edCaminho = new QLineEdit(PastaPadraoXML(), grpCaminho);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = new QPushButton(QStringLiteral("..."), grpCaminho);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    auto *lc = new QHBoxLayout(grpCaminho);
    lc->addWidget(edCaminho, 1);
    lc->addWidget(btnAbrir);

    lblStatus = new QLabel(QStringLiteral("..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblArq = new QLabel(this);
    lblArq->setObjectName(QStringLiteral("lblArq"));
    GParte = new TBarraPartes(this);
    GParte->setObjectName(QStringLiteral("GParte"));
    GTodos = new QProgressBar(this);
    GTodos->setObjectName(QStringLiteral("GTodos"));
    // Both bars start at range 0..1 and value 0, an empty bar rather than a busy indicator.
    for (QProgressBar *b : {static_cast<QProgressBar *>(GParte), GTodos}) {
        b->setRange(0, 1);
        b->setValue(0);
        b->setTextVisible(false);
    }

    btnGeraArq = new QPushButton(QStringLiteral("Gerar Arquivos"), this);
    btnGeraArq->setObjectName(QStringLiteral("btnGeraArq"));
    BitParar = new QPushButton(QStringLiteral("Cancelar"), this);
    BitParar->setObjectName(QStringLiteral("BitParar"));

    // Pages: the status list with its legend, and the (always empty) errors.
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    tsGerador = new QWidget;
    tsGerador->setObjectName(QStringLiteral("tsGerador"));
    lstStatus = new QTreeWidget(tsGerador);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setColumnCount(5);
    lstStatus->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Linhas"), QStringLiteral("Data"),
                                QStringLiteral("Tamanho"), QStringLiteral("Arquivo Gerado em...")});
    const int larguras[5] = {330, 75, 90, 95, 200};
    for (int i = 0; i < 5; ++i)
        lstStatus->setColumnWidth(i, larguras[i]);
    lstStatus->header()->setStretchLastSection(false);
    lstStatus->setRootIsDecorated(false);
    lstStatus->setItemsExpandable(false);
    lstStatus->setUniformRowHeights(true);
    lstStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStatus->setSelectionMode(QAbstractItemView::SingleSelection);
    lstStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStatus->setIconSize(QSize(16, 16));

    auto *legenda = new QHBoxLayout;
    using E = EstadoArquivo;
    const std::pair<E, const char *> itens[4] = {{E::GeradoComSucesso, "Gerado com Sucesso"},
                                                 {E::DadosIncorretos, "Dados incorretos no arquivo"},
                                                 {E::SendoPreenchido, "Sendo Preenchido"},
                                                 {E::NenhumaInformacao, "Nenhuma Informação Encontrada"}};
    for (const auto &[indice, texto] : itens) {
        auto *img = new QLabel(tsGerador);
        img->setPixmap(ImagemEstado(indice).pixmap(16, 16));
        legenda->addWidget(img);
        legenda->addWidget(new QLabel(QString::fromUtf8(texto), tsGerador));
        legenda->addSpacing(16);
    }
    legenda->addStretch(1);
    auto *lt = new QVBoxLayout(tsGerador);
    lt->addWidget(lstStatus, 1);
    lt->addLayout(legenda);

    tsErro = new QWidget;
    tsErro->setObjectName(QStringLiteral("tsErro"));
    mErro = new QPlainTextEdit(tsErro);
    mErro->setObjectName(QStringLiteral("mErro"));
    (new QVBoxLayout(tsErro))->addWidget(mErro);

    PageControl->addTab(tsGerador, QStringLiteral("Geração de Arquivos"));
    PageControl->addTab(tsErro, QStringLiteral("Erros"));
    // The errors tab stays hidden until the module rejects a request.
    PageControl->setTabVisible(1, false);
    PageControl->setCurrentWidget(tsGerador);

    // Layout of the window.
    auto *topo = new QGridLayout;
    topo->addWidget(grpMes, 0, 0);
    topo->addWidget(grpGeraDelvoPor, 0, 1);
    // The entity and group panels share one grid cell; cbGeraDelvoPorChange keeps exactly one of
    // them visible.
    topo->addWidget(PAINELEMPRESA, 1, 0, 1, 2);
    topo->addWidget(PAINELGRUPO, 1, 0, 1, 2);
    topo->addWidget(grpCaminho, 2, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lblStatus, 1);
    botoes->addWidget(btnGeraArq);
    botoes->addWidget(BitParar);
    auto *principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(lblArq);
    principal->addWidget(GParte);
    principal->addWidget(GTodos);
    principal->addLayout(botoes);
    principal->addWidget(PageControl, 1);

    PAINELGRUPO->hide();

    // Changing the mode swaps the visible panel.
    connect(cbGeraDelvoPor, &QComboBox::currentIndexChanged, this, [this] { cbGeraDelvoPorChange(); });
    connect(btnEntidade, &QToolButton::clicked, this, [this] { Protegido([this] { btnEntidadeClick(); }); });
    connect(spGrupo, &QToolButton::clicked, this, [this] { Protegido([this] { spGrupoClick(); }); });
    connect(btnGeraArq, &QPushButton::clicked, this, [this] { Protegido([this] { btnGeraArqClick(); }); });
    // Focus exits from these three fields reach eventFilter, which runs their exit checks.
    for (QLineEdit *e : {edEmpresa, edgrupo, edCaminho})
        e->installEventFilter(this);
    // From here on, the module reports the run's progress to this window.
    geracao_.setObservador(this);
}

// Another window may have become the observer since this one registered, so it is unregistered
// only if it is still the one.
TfrmGeraArquivoXML::~TfrmGeraArquivoXML()
{
    if (geracao_.observador() == this)
        geracao_.setObservador(nullptr);
    if (frmGeraArquivoXML == this)
        frmGeraArquivoXML = nullptr;
}

// Index 1 is "GRUPO DE ENTIDADE"; index 0 and the empty selection (-1) both count as entity mode.
bool TfrmGeraArquivoXML::ModoGrupo() const { return cbGeraDelvoPor->currentIndex() == 1; }

void TfrmGeraArquivoXML::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // mostrada_ lets FormShow run only on the first show, not after the window is hidden and shown
    // again.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TfrmGeraArquivoXML::closeEvent(QCloseEvent *e)
{
    // The run uses this window to the end: a close asked for meanwhile is
    // refused (the window is freed once closed).
    if (geracao_.EmExecucao()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

bool TfrmGeraArquivoXML::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        // Leaving the field for another control of this window; focus lost
        // to a box or another window is no exit.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
        // emSaida_ stops a nested exit check: an exit handler can open a message box or a search
        // dialog, and the focus moves that causes would send this filter another FocusOut while
        // the first check is still running. The event is always passed on, never consumed.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && !emSaida_) {
            emSaida_ = true;
            if (obj == edEmpresa)
                Protegido([this] { edEmpresaExit(); });
            else if (obj == edgrupo)
                Protegido([this] { edgrupoExit(); });
            else if (obj == edCaminho)
                Protegido([this] { edCaminhoExit(); });
            emSaida_ = false;
        }
    }
    return QWidget::eventFilter(obj, e);
}

void TfrmGeraArquivoXML::FormShow()
{
    // cbGeraDelvoPorChange is called directly as well, so the panels follow the mode even if the
    // index was already 0 and no change signal fires.
    cbGeraDelvoPor->setCurrentIndex(0);
    cbGeraDelvoPorChange();
}

void TfrmGeraArquivoXML::cbGeraDelvoPorChange()
{
    const bool grupo = ModoGrupo();
    PAINELGRUPO->setVisible(grupo);
    PAINELEMPRESA->setVisible(!grupo);
}

void TfrmGeraArquivoXML::btnEntidadeClick()
{
    {
        // The modal search uses the module's connection. On acceptance it fills both the code and
        // the name; focus returns to the code field either way.
        TFrmPesquisaEmpresa dlg(geracao_.cdsCampos.connection(), this);
        if (dlg.exec() == QDialog::Accepted) {
            edEmpresa->setText(dlg.EMPRESA());
            lblNome->setText(dlg.NOME());
        }
        edEmpresa->setFocus();
    }
}

void TfrmGeraArquivoXML::spGrupoClick()
{
    {
        // Unlike the entity search, the group search belongs to the
        // application and not to this window, so it takes the look of the
        // application's own windows.
        TFLocalizaEmpGrupo dlg(geracao_.cdsCampos.connection(), nullptr);
        if (dlg.exec() == QDialog::Accepted) {
            edgrupo->setText(dlg.GRUPO());
            LBLGRUPO->setText(dlg.DESCRICAO());
        }
        // The group field may be disabled, and focus cannot be set on it then.
        if (edgrupo->isEnabled())
            edgrupo->setFocus();
    }
}

// Checks the entity code once focus leaves the field. A blank code clears the name; a code that is
// not a whole number gives a notice. An unknown code empties the field and opens the search. A
// known code shows its name and warns when the entity's TIPO is blank.
void TfrmGeraArquivoXML::edEmpresaExit()
{
    const QString codigo = edEmpresa->text();
    if (SoEspacos(codigo)) {
        lblNome->clear();
        return;
    }
    // Only a whole number reaches the database.
    const std::optional<qint64> numero = CodigoInteiro(codigo);
    if (!numero) {
        lblNome->clear();
        plat::showMessage(QStringLiteral("Atenção"), plat::MsgIcon::Information,
                          QStringLiteral("Código da Entidade Contábil Inválido!"));
        return;
    }
    plat::FbDataset &ds = geracao_.cdsCampos;
    // The code is bound as a parameter rather than spliced into the text.
    ds.open(QStringLiteral("select empresa, nome, codaudesp, TIPO from TABEMPRESA where empresa = ? "), {*numero});
    if (ds.eof()) {
        edEmpresa->clear();
        lblNome->clear();
        // cdsCampos is shared with the group check, so it is closed before the search opens.
        ds.close();
        btnEntidadeClick();
        return;
    }
    lblNome->setText(ds.fieldByName(QStringLiteral("Nome")).asString());
    // TIPO is read before the dataset closes; the warning comes after, so the dataset is already
    // closed while the message box is up.
    const bool semTipo = ds.fieldByName(QStringLiteral("TIPO")).asString().trimmed().isEmpty();
    ds.close();
    if (semTipo)
        plat::showMessage(QStringLiteral("Geração de Arquivos Texto Interrompido!!!"), plat::MsgIcon::Warning,
                          QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu "
                                         "\"Cadastro Auxiliares\" - \"14-Entidades Contábeis\" - "
                                         "\"TIPO DE ENTIDADE\""));
}

// Does for the group code what edEmpresaExit does for the entity code, without the TIPO warning.
void TfrmGeraArquivoXML::edgrupoExit()
{
    const QString codigo = edgrupo->text();
    if (SoEspacos(codigo)) {
        LBLGRUPO->clear();
        return;
    }
    const std::optional<qint64> numero = CodigoInteiro(codigo);
    if (!numero) {
        LBLGRUPO->clear();
        plat::showMessage(QStringLiteral("Atenção"), plat::MsgIcon::Information,
                          QStringLiteral("Código do Grupo de Entidade Contábil Inválido!"));
        return;
    }
    plat::FbDataset &ds = geracao_.cdsCampos;
    ds.open(QStringLiteral("select GRUPO, DESCRICAO  from TABEMPGRUPO where GRUPO = ? "), {*numero});
    if (ds.eof()) {
        edgrupo->clear();
        LBLGRUPO->clear();
        ds.close();
        spGrupoClick();
        return;
    }
    LBLGRUPO->setText(ds.fieldByName(QStringLiteral("DESCRICAO")).asString());
    ds.close();
}

void TfrmGeraArquivoXML::edCaminhoExit()
{
    // A field left empty stays empty, so that the run refuses it: with the
    // separator alone it would name the root folder.
    if (!edCaminho->text().isEmpty() && !edCaminho->text().endsWith(QDir::separator()))
        edCaminho->setText(edCaminho->text() + QDir::separator());
}

// The month is the list index plus one, so "03 - Março" (index 2) gives 3. The code comes from the
// field of the current mode.
TPedidoGeracao TfrmGeraArquivoXML::Pedido() const
{
    TPedidoGeracao p;
    p.mes = cboMes->currentIndex() + 1;
    p.grupo = ModoGrupo();
    p.codigo = (p.grupo ? edgrupo : edEmpresa)->text();
    p.pasta = edCaminho->text();
    return p;
}

void TfrmGeraArquivoXML::btnGeraArqClick()
{
    // A run can be under way while this handler is reached, because StatusArquivo processes
    // events; a second click then does nothing.
    if (geracao_.EmExecucao())
        return;
    // When TEM_ERRO reports a problem, the errors tab is shown and the run does not start.
    if (geracao_.TEM_ERRO(Pedido())) {
        PageControl->setTabVisible(PageControl->indexOf(tsErro), true);
        PageControl->setCurrentWidget(tsErro);
        tsErro->setFocus();
        return;
    }
    geracao_.Gera_Arq();
}

// ------------------------------------------------------------ the row bar

void TBarraPartes::Inicia(int total)
{
    // A total of zero or less gives the empty 0..1 bar. The step is recomputed for the new range.
    feitas_ = 0;
    if (total > 0) {
        setRange(0, total);
        setValue(0);
    } else {
        Zera(this);
    }
    CalculaPasso();
}

void TBarraPartes::Avanca()
{
    // Ignores calls past the maximum. Otherwise it repaints once passo_ rows have gathered since
    // the value last shown, and always at the last row, so the bar ends full.
    if (feitas_ >= maximum())
        return;
    ++feitas_;
    if (feitas_ - value() >= passo_ || feitas_ == maximum())
        Mostra();
}

void TBarraPartes::Mostra()
{
    const int antes = value();
    // Nothing moved, so nothing is painted.
    if (feitas_ == antes)
        return;
    // setValue would paint the whole bar on the spot. With updates off it
    // only takes the value; then only the strip between the old and the new
    // end of the filled part is left to the next pass of message processing,
    // widened by a chunk (a style that fills in whole chunks) and a few
    // pixels (a rounded end) on either side. Only the flag that makes updates
    // off goes off and on here: setUpdatesEnabled would also mark the bar as
    // turned off on its own (so that a parent turning its updates on again
    // would leave it off) and would ask for the whole bar's paint.
    if (!updatesEnabled()) {
        setValue(feitas_); // a parent has them off, and paints all when it turns them on
        return;
    }
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setValue(feitas_);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    // The range is at least 1, to keep the division defined. fim maps a value to an x in the
    // groove: with left 2, width 200 and range 0..1000, the value 250 gives 2 + 50 = 52.
    const qint64 total = std::max(1, maximum() - minimum());
    const auto fim = [&](int v) { return sulco_.left() + int(sulco_.width() * qint64(v - minimum()) / total); };
    const int x0 = std::min(fim(antes), fim(feitas_)), x1 = std::max(fim(antes), fim(feitas_));
    const int margem = chunk_ + kMargem;
    // The strip spans the bar's full height and extends by the margin on both sides; +1 includes
    // the right end pixel.
    update(QRect(x0 - margem, 0, x1 - x0 + 2 * margem + 1, height()));
}

void TBarraPartes::resizeEvent(QResizeEvent *e)
{
    QProgressBar::resizeEvent(e);
    // The groove width changes with the size, and so does the step.
    CalculaPasso();
}

void TBarraPartes::CalculaPasso()
{
    QStyleOptionProgressBar opt;
    initStyleOption(&opt);
    // The chunk is kept at least 1, since a style may report 0 and the step formula and repaint
    // margin use it.
    chunk_ = std::max(1, style()->pixelMetric(QStyle::PM_ProgressBarChunkWidth, &opt, this));
    sulco_ = style()->subElementRect(QStyle::SE_ProgressBarGroove, &opt, this);
    const qint64 sulco = sulco_.width();
    const qint64 total = qint64(maximum()) - minimum();
    // The step is the number of rows per chunk of groove plus one, capped at the total (at least
    // 1). A groove of zero width gives 1. With a 10 px chunk, a 200 px groove and 1000 rows, it is
    // 10·1000/200 + 1 = 51.
    passo_ = sulco > 0 ? int(std::min<qint64>(chunk_ * total / sulco + 1, std::max<qint64>(total, 1))) : 1;
}

// ------------------------------------------------------ the module's reports

void TfrmGeraArquivoXML::CampoRecusado(CampoPedido campo)
{
    // Moves focus to the field the module refused; for the code, that is the field of the current
    // mode.
    switch (campo) {
    case CampoPedido::Mes: cboMes->setFocus(); break;
    case CampoPedido::Codigo: (ModoGrupo() ? edgrupo : edEmpresa)->setFocus(); break;
    case CampoPedido::Pasta: edCaminho->setFocus(); break;
    }
}

void TfrmGeraArquivoXML::InicioGeracao(int arquivos)
{
    CorDoRotulo(lblArq, Qt::blue);
    // The overall bar counts files, from 0 to the number the run will make.
    GTodos->setRange(0, arquivos);
    GTodos->setValue(0);
}

void TfrmGeraArquivoXML::Etapa(const QString &legenda) { lblArq->setText(legenda); }

void TfrmGeraArquivoXML::Partes(int total)
{
    GParte->Inicia(total);
    // repaint paints at once instead of queueing an update, so the reset bar and the new caption
    // appear straight away.
    repaint();
}

void TfrmGeraArquivoXML::ParteConcluida() { GParte->Avanca(); }

void TfrmGeraArquivoXML::ArquivosConcluidos(int arquivos) { GTodos->setValue(arquivos); }

void TfrmGeraArquivoXML::StatusArquivo(const TStatusArquivo &status)
{
    // A file being filled gets a new row, which becomes the current row for the states that
    // follow.
    if (status.estado == EstadoArquivo::SendoPreenchido) {
        auto *item = new QTreeWidgetItem(lstStatus);
        item->setText(0, status.arquivo);
        item->setIcon(0, ImagemEstado(EstadoArquivo::SendoPreenchido));
        linhaAtual_ = item;
        lstStatus->scrollToItem(item);
        const QPointer<TfrmGeraArquivoXML> eu(this);
        // Lets the new row paint and scroll into view; other queued events, clicks included, also
        // run here.
        QCoreApplication::processEvents();
        // The window may have gone while events were processed.
        if (eu)
            lstStatus->setFocus();
        return;
    }
    if (status.estado == EstadoArquivo::DadosIncorretos) {
        // The run's row of that file: the last one of its name.
        // Its details went with the file that was not put in place: the
        // folder still holds the old one.
        const QList<QTreeWidgetItem *> linhas = lstStatus->findItems(status.arquivo, Qt::MatchExactly);
        if (!linhas.isEmpty()) {
            QTreeWidgetItem *linha = linhas.last();
            linha->setIcon(0, ImagemEstado(status.estado));
            // Clears the line count, date, size and path columns.
            for (int coluna = 1; coluna < linha->columnCount(); ++coluna)
                linha->setText(coluna, QString());
        }
        return;
    }
    // Success and other states update the current row; without one they are dropped.
    if (!linhaAtual_)
        return;
    if (status.estado == EstadoArquivo::GeradoComSucesso) {
        linhaAtual_->setText(1, QString::number(status.linhas));
        // The date is shown in the regional short format.
        linhaAtual_->setText(2, status.data.toString(plat::regional().shortDateFormat));
        linhaAtual_->setText(3, status.tamanho);
        linhaAtual_->setText(4, status.caminho);
    }
    linhaAtual_->setIcon(0, ImagemEstado(status.estado));
}

void TfrmGeraArquivoXML::FimGeracao()
{
    // Inicia(0) leaves the row bar empty (0..1), like Zera does for the overall bar.
    GParte->Inicia(0);
    Zera(GTodos);
    lblArq->setText(QStringLiteral("ARQUIVOS GERADOS."));
}

void TfrmGeraArquivoXML::ErroGeracao(const QString &etapa)
{
    // Shows the rows counted so far, which the step may not have drawn yet, so the bar shows where
    // the run stopped.
    GParte->Mostra();
    CorDoRotulo(lblArq, Qt::red);
    lblArq->setText(QStringLiteral("ATENÇÃO: OCORREU ERRO AO GERAR O ARQUIVO: ") + etapa);
}
