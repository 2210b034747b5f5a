#include "shell/UConfig.h"

#include "shell/UImg.h"
#include "shell/uAppException.h"

#include "components/EDBDate.h"

#include "platform/Color.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmConfig *FrmConfig = nullptr;

namespace {
// The plain message box: OK only, the application's title as caption.
void Mensagem(const QString &texto)
{
    plat::showMessage(QGuiApplication::applicationDisplayName(), plat::MsgIcon::None, texto);
}

QPushButton *BotaoBitmap(QWidget *pai, const QString &nome, const QString &texto, int imagem, int imagemDesabilitada)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setProperty("controlClass", QStringLiteral("TBitBtn"));
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    if (DMImg) {
        b->setIcon(DMImg->ImgCadastro26x26.icon(imagem, imagemDesabilitada));
        b->setIconSize(DMImg->ImgCadastro26x26.tamanho());
    }
    // 86 wide as laid out for Tahoma 8; a wider font in its place widens the
    // button rather than cut its caption (glyph, 4 of spacing, the caption,
    // and 3 of margin on each side)
    const int legenda = b->fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, texto).width() + 1;
    const int glifo = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    b->setFixedSize(qMax(86, glifo + legenda + 8), 33);
    return b;
}
}

TProgressoPartes::TProgressoPartes(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 1);
    setValue(0);
}

void TProgressoPartes::setTotalParts(int total)
{
    total_ = qMax(0, total);
    // a total of 0 is an empty bar, not a busy indicator
    setRange(0, qMax(1, total_));
    setPartsComplete(completas_);
}

void TProgressoPartes::setPartsComplete(int n)
{
    completas_ = qMax(0, n);
    setValue(total_ == 0 ? 0 : qMin(completas_, total_));
}

QString TProgressoPartes::text() const { return semTexto_ ? QString() : QProgressBar::text(); }

void TProgressoPartes::paintEvent(QPaintEvent *e)
{
    // The bar without its text, then the text over each part in a colour
    // of its own: the bar's text colour over the empty part; over the
    // filled one (the bar's colour striped with the groove between the
    // segments) white with a dark edge, which reads on both.
    const QString texto = text();
    semTexto_ = true;
    QProgressBar::paintEvent(e);
    semTexto_ = false;
    if (!isTextVisible() || texto.isEmpty())
        return;
    const QRect r = rect();
    const int cheio =
        maximum() > minimum() ? int(qint64(r.width()) * (value() - minimum()) / (maximum() - minimum())) : 0;
    QPainter p(this);
    p.setFont(font());
    p.setClipRect(QRect(r.left() + cheio, r.top(), r.width() - cheio, r.height()));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r, Qt::AlignCenter, texto);
    if (cheio <= 0)
        return;
    p.setClipRect(QRect(r.left(), r.top(), cheio, r.height()));
    p.setPen(QColor(0, 0x30, 0x30));
    for (const QPoint &d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
        p.drawText(r.translated(d), Qt::AlignCenter, texto);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, texto);
}

TFrmConfig::TFrmConfig(Tdm_Config &modulo, QWidget *owner) : QWidget(owner), modulo_(modulo)
{
    setObjectName(QStringLiteral("FrmConfig"));
    FrmConfig = this;
    // no caption of its own: maximised in the frame it takes the frame's
    setWindowTitle(QString());
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(940, 636);

    auto *lJanela = new QVBoxLayout(this);
    lJanela->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // on the tab bar alone: a style sheet on the page control would keep the
    // window's font off the controls of its page
    PageControl->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 19px; }"));
    lJanela->addWidget(PageControl);

    TabSeqDiario = new QWidget(PageControl);
    TabSeqDiario->setObjectName(QStringLiteral("TabSeqDiario"));
    PageControl->addTab(TabSeqDiario, QStringLiteral("Sequência Diário"));

    auto *lPagina = new QVBoxLayout(TabSeqDiario);
    lPagina->setContentsMargins(0, 0, 0, 0);
    lPagina->setSpacing(0);

    auto *campos = new QWidget(TabSeqDiario);
    auto *lCampos = new QVBoxLayout(campos);
    lCampos->setContentsMargins(16, 16, 16, 16);
    lCampos->setSpacing(3);

    Label15 = new QLabel(QStringLiteral("Mês de Referência"), campos);
    Label15->setObjectName(QStringLiteral("Label15"));
    ComboMes = new QComboBox(campos);
    ComboMes->setObjectName(QStringLiteral("ComboMes"));
    ComboMes->setEditable(false);
    ComboMes->setFixedWidth(197);
    ComboMes->setMaxVisibleItems(12);
    ComboMes->setCursor(Qt::PointingHandCursor);
    // the item index + 1 is the month
    ComboMes->addItems({QStringLiteral("01 - JANEIRO"), QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
                        QStringLiteral("04 - ABRIL"), QStringLiteral("05 - MAIO"), QStringLiteral("06 - JUNHO"),
                        QStringLiteral("07 - JULHO"), QStringLiteral("08 - AGOSTO"), QStringLiteral("09 - SETEMBRO"),
                        QStringLiteral("10 - OUTUBRO"), QStringLiteral("11 - NOVEMBRO"),
                        QStringLiteral("12 - DEZEMBRO")});
    ComboMes->setCurrentIndex(-1);

    Label16 = new QLabel(QStringLiteral("Entidade"), campos);
    Label16->setObjectName(QStringLiteral("Label16"));
    ComboEmpresaSeqDiario = new QComboBox(campos);
    ComboEmpresaSeqDiario->setObjectName(QStringLiteral("ComboEmpresaSeqDiario"));
    ComboEmpresaSeqDiario->setProperty("tag", 99);
    ComboEmpresaSeqDiario->setEditable(false);
    ComboEmpresaSeqDiario->setFixedWidth(592);

    lCampos->addWidget(Label15);
    lCampos->addWidget(ComboMes, 0, Qt::AlignLeft);
    lCampos->addSpacing(10);
    lCampos->addWidget(Label16);
    lCampos->addWidget(ComboEmpresaSeqDiario, 0, Qt::AlignLeft);
    lCampos->addStretch();
    lPagina->addWidget(campos, 1);

    // the buttons at the right of the bottom panel
    PanelBotoes = new QWidget(TabSeqDiario);
    PanelBotoes->setObjectName(QStringLiteral("PanelBotoes"));
    PanelBotoes->setFixedHeight(43);
    PanelBotoes->setAutoFillBackground(true);
    QPalette pal = PanelBotoes->palette();
    pal.setColor(QPalette::Window, plat::corTColor(0xD8E9EC));
    PanelBotoes->setPalette(pal);
    BtnOkDiario = BotaoBitmap(PanelBotoes, QStringLiteral("BtnOkDiario"), QStringLiteral("&Confirmar"), 0, 1);
    BtnCancelDiario = BotaoBitmap(PanelBotoes, QStringLiteral("BtnCancelDiario"), QStringLiteral("Cancela&r"), 2, 3);
    auto *lBotoes = new QHBoxLayout(PanelBotoes);
    lBotoes->setContentsMargins(4, 5, 4, 5);
    lBotoes->addStretch();
    lBotoes->addWidget(BtnOkDiario);
    lBotoes->addWidget(BtnCancelDiario);
    lPagina->addWidget(PanelBotoes);

    ProgTotal = new TProgressoPartes(TabSeqDiario);
    ProgTotal->setObjectName(QStringLiteral("ProgTotal"));
    ProgTotal->setFixedHeight(25);
    ProgTotal->setFont(QFont(QStringLiteral("Verdana"), 8));
    ProgTotal->setAlignment(Qt::AlignCenter);
    ProgTotal->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: palette(button); color: %1; }"
                                            "QProgressBar::chunk { width: 8px; margin: 1px; background: "
                                            "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 black); }")
                                 .arg(plat::corTColor(0x808000).name()));
    auto *barra = new QWidget(TabSeqDiario);
    auto *lBarra = new QVBoxLayout(barra);
    lBarra->setContentsMargins(4, 2, 4, 2);
    lBarra->addWidget(ProgTotal);
    lPagina->addWidget(barra);

    // The page of the date edits: its tab is hidden and it is never made
    // the current page, so neither it nor its edits are ever shown.
    TabSheet2 = new QWidget(PageControl);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    const int indiceOculta = PageControl->addTab(TabSheet2, QString());
    PageControl->setTabVisible(indiceOculta, false);
    auto *lDatas = new QVBoxLayout(TabSheet2);
    TEvDBDateEdit **datas[] = {&EvDBDateEdit1, &EvDBDateEdit2, &EvDBDateEdit3, &EvDBDateEdit4};
    for (int i = 0; i < 4; ++i) {
        *datas[i] = new TEvDBDateEdit(TabSheet2);
        (*datas[i])->setObjectName(QStringLiteral("EvDBDateEdit%1").arg(i + 1));
        lDatas->addWidget(*datas[i], 0, Qt::AlignLeft);
    }
    lDatas->addStretch();
    PageControl->setCurrentIndex(0);

    connect(BtnOkDiario, &QPushButton::clicked, this, [this] { Protegido([this] { BtnOkDiarioClick(); }); });
    connect(BtnCancelDiario, &QPushButton::clicked, this, [this] { BtnCancelDiarioClick(); });
    modulo_.setObservador(this);
}

TFrmConfig::~TFrmConfig()
{
    if (modulo_.observador() == static_cast<TObservadorSequencia *>(this))
        modulo_.setObservador(nullptr);
    if (FrmConfig == this)
        FrmConfig = nullptr;
}

void TFrmConfig::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (e->spontaneous())
        return;
    if (ocultaMinimizada_) {
        // restored out of its icon inside the frame: the same showing goes on
        ocultaMinimizada_ = false;
        return;
    }
    Protegido([this] { FormShow(); });
}

void TFrmConfig::keyPressEvent(QKeyEvent *e)
{
    // The window's cancel button: Esc presses it, once no control of the
    // window took the key (an open list closes itself and keeps it).
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        BtnCancelDiario->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFrmConfig::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        ocultaMinimizada_ = sub->isMinimized();
}

void TFrmConfig::FormShow()
{
    ComboEmpresaSeqDiario->clear();
    ComboEmpresaSeqDiario->addItems(modulo_.ListaEntidades());
    ComboEmpresaSeqDiario->setCurrentIndex(-1);
}

TPedidoSequencia TFrmConfig::Pedido() const
{
    TPedidoSequencia pedido;
    // the item index + 1 is the month
    if (ComboMes->isEnabled())
        pedido.mes = ComboMes->currentIndex() + 1;
    if (ComboEmpresaSeqDiario->isEnabled())
        pedido.entidade = ComboEmpresaSeqDiario->currentIndex() < 0 ? QString() : ComboEmpresaSeqDiario->currentText();
    return pedido;
}

void TFrmConfig::BtnOkDiarioClick()
{
    mesHabilitado_ = ComboMes->isEnabled();
    entidadeHabilitada_ = ComboEmpresaSeqDiario->isEnabled();
    // The window does not answer while the run goes on, which may include
    // waiting for a line another workstation holds: the wait cursor says so
    // until the run's message, or its end however it ends.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    cursorDeEspera_ = true;
    const auto restaura = qScopeGuard([this] { RestauraCursor(); });
    modulo_.AcertaSequencia(Pedido());
}

void TFrmConfig::RestauraCursor()
{
    if (!cursorDeEspera_)
        return;
    cursorDeEspera_ = false;
    QGuiApplication::restoreOverrideCursor();
}

void TFrmConfig::Avisa(const QString &mensagem)
{
    RestauraCursor();
    Mensagem(mensagem);
}

void TFrmConfig::SequenciaRecusada(const QString &mensagem) { Avisa(mensagem); }

void TFrmConfig::SequenciaAceita()
{
    // they stay disabled for the rest of this window's life: Confirmar
    // renumbers the same month and entity again
    ComboMes->setEnabled(false);
    ComboEmpresaSeqDiario->setEnabled(false);
}

void TFrmConfig::Partes(int total)
{
    // emptied first, so that a second run's bar never shows the first
    // run's parts as done
    ProgTotal->setPartsComplete(0);
    ProgTotal->setTotalParts(total);
}

void TFrmConfig::PartesConcluidas(int concluidas) { ProgTotal->setPartsComplete(concluidas); }

void TFrmConfig::FimSequencia()
{
    Avisa(QStringLiteral("Acerto de Sequencial do Lançamento efetuado com sucesso!!!"));
    ProgTotal->setTotalParts(0);
}

void TFrmConfig::ErroSequencia(std::exception_ptr erro)
{
    // the bar stays empty, as the module reports the parts only once the
    // month is committed, and the selectors stay disabled
    RestauraCursor();
    TrataExcecao(erro);
}

void TFrmConfig::LinhasOcupadas(const QString &mensagem)
{
    // nothing was written: the window is left as the run found it, ready
    // for another try
    ProgTotal->setTotalParts(0);
    ComboMes->setEnabled(mesHabilitado_);
    ComboEmpresaSeqDiario->setEnabled(entidadeHabilitada_);
    Avisa(mensagem);
}

void TFrmConfig::BtnCancelDiarioClick() { close(); }
