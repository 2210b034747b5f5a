/*
 * Builds the main window and runs task windows inside an MDI area, one at a time. The constructor
 * lays out the banner row, the left bar with two task buttons, zero-width side panels, the centre
 * and a four-panel status bar, then calls FormCreate. The first program-made show runs FormShow,
 * and each resize sizes the side panels. A task button goes through abreJanelaTarefa, which closes
 * the current task window before wrapping a new one from a static factory. The event filter uses
 * fechandoPeloQuadro_ to tell the frame's own closes from closes asked of a task window.
 */
#include "app/PrincipalCorvane.h"

#include "components/EFocCol.h"
#include "components/EXPStyle.h"

#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/UConfig.h"
#include "shell/uAppException.h"
#include "xmlgen/UGeraArquivoXML.h"

#include "platform/Color.h"
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"
#include "platform/Paths.h"
#include "platform/Regional.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points at that same
// window.
TFrmPrincipalCorvane *FrmPrincipalCorvane = nullptr;

// Also stores the new window in the global frmGeraArquivoXML; expects modulos.dmGeraArqXML to be
// set. The window has no parent until abreJanelaTarefa adds it to the MDI area.
TFrmPrincipalCorvane::FabricaJanela TFrmPrincipalCorvane::CriaGeraArquivoXML = [](const TModulos &m) {
    frmGeraArquivoXML = new TfrmGeraArquivoXML(*m.dmGeraArqXML, nullptr);
    return static_cast<QWidget *>(frmGeraArquivoXML);
};

// Same pattern for the configuration window, kept in the global FrmConfig; expects
// modulos.dm_Config to be set.
TFrmPrincipalCorvane::FabricaJanela TFrmPrincipalCorvane::CriaConfig = [](const TModulos &m) {
    FrmConfig = new TFrmConfig(*m.dm_Config, nullptr);
    return static_cast<QWidget *>(FrmConfig);
};

// Quitting the event loop makes app.exec() return in main, which then deletes this window and the
// data modules.
std::function<void()> TFrmPrincipalCorvane::TerminaPrograma = [] { QCoreApplication::quit(); };

namespace {
const QColor clTeal = plat::corTColor(0x808000);
const QColor clOlive = plat::corTColor(0x008080);
const QColor corFundoCentro = plat::corTColor(0xD8E9EC);

// The program file of an installation, looked for in the program's folder.
#ifdef Q_OS_WIN
const char *const NomeExecutavel = "corvane.exe";
#else
const char *const NomeExecutavel = "corvane";
#endif

// The caption the window keeps when the program file is not there.
const char *const TituloFixo = "Tavrik 8.0 - MODULO Corvane - Tribunal de Contas do Estado";

// Without setAutoFillBackground the palette's Window colour would not be painted, and the panel
// would show its parent's background.
QWidget *painel(QWidget *pai, const QColor &cor, const QString &nome)
{
    auto *p = new QWidget(pai);
    p->setObjectName(nome);
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, cor);
    p->setPalette(pal);
    return p;
}

// Pictures of the window: the banner, the logo (also the window icon).
QPixmap logo(int lado)
{
    QPixmap p(lado, lado);
    // A transparent fill keeps the corners outside the circle from showing when the pixmap is
    // drawn on the banner or used as the icon.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(clTeal);
    // The outline scales with the size but never drops below 1 pixel: 32 gives 2 pixels, 48 gives
    // 3.
    g.setPen(QPen(Qt::white, qMax(1, lado / 16)));
    g.drawEllipse(QRectF(1, 1, lado - 2, lado - 2));
    QFont f(QStringLiteral("Tahoma"));
    f.setBold(true);
    // The letter is five eighths of the side: 32 gives 20 pixels, 48 gives 30.
    f.setPixelSize(lado * 5 / 8);
    g.setFont(f);
    g.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("C"));
    return p;
}

// The glyph of "Sair": a white power sign that reads on the black panel.
QPixmap glifoSair(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::white, qMax(2, lado / 8), Qt::SolidLine, Qt::RoundCap));
    const QRectF r(lado * 0.2, lado * 0.2, lado * 0.6, lado * 0.6);
    // Qt angles are in sixteenths of a degree. Starting at 120° and sweeping 300° ends at 60°,
    // which leaves a 60° gap centred on the top for the stem.
    g.drawArc(r, 120 * 16, 300 * 16);
    // The stem runs from 10% to 50% of the height, down through the gap of the arc.
    g.drawLine(QPointF(lado / 2.0, lado * 0.1), QPointF(lado / 2.0, lado * 0.5));
    return p;
}

// The banner sits at its own size on a black panel as wide as the window: it
// fades back to black at its right edge, so no edge shows where it ends.
QPixmap banner()
{
    // 71 pixels high, the same as the fixed height of painel2 that holds it.
    QPixmap p(640, 71);
    QPainter g(&p);
    QLinearGradient gr(0, 0, p.width(), 0);
    gr.setColorAt(0, Qt::black);
    gr.setColorAt(0.5, clTeal);
    gr.setColorAt(1, Qt::black);
    g.fillRect(p.rect(), gr);
    // A 48-pixel logo placed 11 pixels down sits within the 71-pixel height with about 12 pixels
    // to spare below.
    g.drawPixmap(12, 11, logo(48));
    g.setPen(Qt::white);
    QFont f(QStringLiteral("Tahoma"));
    f.setBold(true);
    f.setPixelSize(26);
    g.setFont(f);
    g.drawText(QRect(72, 6, 560, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvane"));
    f.setBold(false);
    f.setPixelSize(13);
    g.setFont(f);
    g.drawText(QRect(72, 40, 560, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Arquivos XML do Tribunal de Contas do Estado"));
    return p;
}

// Returns a flat button with white text and an icon beside it. It stretches across the bar at a
// fixed height, and the style sheet gives it hover and pressed shades.
QToolButton *botaoTarefa(QWidget *pai, const QString &nome, const QString &texto, QStyle::StandardPixmap glifo,
                         int altura)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setIcon(QApplication::style()->standardIcon(glifo));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(altura);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setFont(QFont(QStringLiteral("Tahoma"), 8));
    b->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; background: transparent; "
                                    "text-align: left; padding-left: 5px; }"
                                    "QToolButton:hover { background: rgba(255, 255, 255, 40); }"
                                    "QToolButton:pressed { background: rgba(0, 0, 0, 60); }"));
    return b;
}

// Marks the closes the frame makes itself, however the block is left.
struct FechaPeloQuadro {
    // Restores the earlier value instead of clearing it, so a guard nested inside another leaves
    // the flag true until the outer one ends.
    explicit FechaPeloQuadro(bool &f) : f_(f), antes_(f) { f_ = true; }
    ~FechaPeloQuadro() { f_ = antes_; }
    bool &f_;
    bool antes_;
};

// The window-update lock of the frame, released however the block is left.
struct TravaAtualizacao {
    // Painting is held off while a task window is built and added, so the frame is not drawn in
    // between states.
    explicit TravaAtualizacao(QWidget *w) : w_(w) { w_->setUpdatesEnabled(false); }
    ~TravaAtualizacao() { w_->setUpdatesEnabled(true); }
    QWidget *w_;
};
}

TFrmPrincipalCorvane::TFrmPrincipalCorvane(const TModulos &modulos, QWidget *owner)
    : QMainWindow(owner), modulos_(modulos)
{
    FrmPrincipalCorvane = this;
    setObjectName(QStringLiteral("FrmPrincipalCorvane"));
    setWindowTitle(QString::fromUtf8(TituloFixo));
    setWindowIcon(QIcon(logo(32)));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(1044, 721);
    // The resize above sets the size the window returns to when it leaves the maximised state.
    setWindowState(Qt::WindowMaximized);

    auto *central = new QWidget(this);
    auto *vb = new QVBoxLayout(central);
    vb->setContentsMargins(0, 0, 0, 0);
    vb->setSpacing(0);

    // banner row
    painel2 = painel(central, clTeal, QStringLiteral("painel2"));
    // Matches the banner pixmap's height.
    painel2->setFixedHeight(71);
    auto *hTopo = new QHBoxLayout(painel2);
    hTopo->setContentsMargins(0, 0, 0, 0);
    hTopo->setSpacing(0);
    Panel14 = painel(painel2, Qt::black, QStringLiteral("Panel14"));
    Image1 = new QLabel(Panel14);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(banner());
    // the picture fills its panel at its own size: the rest stays black
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *l14 = new QVBoxLayout(Panel14);
    l14->setContentsMargins(0, 0, 0, 0);
    l14->addWidget(Image1);
    Panel13 = painel(painel2, Qt::black, QStringLiteral("Panel13"));
    Panel13->setFixedWidth(43);
    spSair = new QToolButton(Panel13);
    spSair->setObjectName(QStringLiteral("spSair"));
    // Tag 99 excludes the button from the look and focus colour applied by EvXPStyle1 and
    // EvFocusColor1.
    spSair->setProperty("tag", 99);
    spSair->setText(QStringLiteral("Sair"));
    spSair->setIcon(QIcon(glifoSair(24)));
    spSair->setIconSize(QSize(24, 24));
    spSair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    spSair->setAutoRaise(true);
    spSair->setCursor(Qt::PointingHandCursor);
    // 37 pixels fit inside the 43-pixel Panel13 with the right margin of 2 set below.
    spSair->setFixedSize(37, 65);
    QFont fSair(QStringLiteral("Tahoma"), 8);
    fSair.setBold(true);
    spSair->setFont(fSair);
    spSair->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; background: transparent; }"
                                         "QToolButton:hover { background: rgba(255, 255, 255, 40); }"));
    auto *l13 = new QVBoxLayout(Panel13);
    l13->setContentsMargins(0, 2, 2, 0);
    l13->addWidget(spSair, 0, Qt::AlignTop | Qt::AlignRight);
    l13->addStretch();
    Panel15 = painel(painel2, Qt::black, QStringLiteral("Panel15"));
    Panel15->setFixedWidth(108);
    // Only Panel14 stretches, so the window's extra width goes to the black area to the right of
    // the banner, while Panel15 and Panel13 keep fixed widths.
    hTopo->addWidget(Panel14, 1);
    hTopo->addWidget(Panel15);
    hTopo->addWidget(Panel13);
    vb->addWidget(painel2);

    // body: the left bar, the side panels and the centre
    auto *corpo = new QWidget(central);
    auto *hCorpo = new QHBoxLayout(corpo);
    hCorpo->setContentsMargins(0, 0, 0, 0);
    hCorpo->setSpacing(0);

    Barra = painel(corpo, plat::corTColor(0x808040), QStringLiteral("Barra"));
    Barra->setFixedWidth(193);
    auto *lBarra = new QVBoxLayout(Barra);
    lBarra->setContentsMargins(0, 0, 0, 0);
    lBarra->setSpacing(0);

    RzGroupBar1 = new QWidget(Barra);
    RzGroupBar1->setObjectName(QStringLiteral("RzGroupBar1"));
    RzGroupBar1->setProperty("tag", 99);
    // A plain QWidget paints a style-sheet background only with WA_StyledBackground. The
    // object-name selector keeps the gradient off its child widgets.
    RzGroupBar1->setAttribute(Qt::WA_StyledBackground);
    RzGroupBar1->setStyleSheet(QStringLiteral("QWidget#RzGroupBar1 { background: qlineargradient(x1:0, y1:0, "
                                              "x2:0, y2:1, stop:0 %1, stop:1 black); }")
                                   .arg(plat::corTColor(0x807F00).name()));
    auto *lBar = new QVBoxLayout(RzGroupBar1);
    lBar->setContentsMargins(8, 8, 8, 8);
    lBar->setSpacing(0);

    RzGroup1 = painel(RzGroupBar1, clTeal, QStringLiteral("RzGroup1"));
    RzGroup1->setProperty("tag", 99);
    RzGroup1->setFixedHeight(110);
    auto *lGrupo = new QVBoxLayout(RzGroup1);
    lGrupo->setContentsMargins(0, 0, 0, 0);
    lGrupo->setSpacing(0);
    auto *tituloGrupo = new QLabel(QStringLiteral("Corvane"), RzGroup1);
    tituloGrupo->setObjectName(QStringLiteral("RzGroup1Caption"));
    QFont fGrupo(QStringLiteral("Tahoma"), 8);
    fGrupo.setBold(true);
    tituloGrupo->setFont(fGrupo);
    tituloGrupo->setFixedHeight(22);
    tituloGrupo->setStyleSheet(QStringLiteral("QLabel { color: %1; padding-left: 6px; background: "
                                              "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 white, stop:1 %2); }")
                                   .arg(clOlive.name(), clTeal.name()));
    lGrupo->addWidget(tituloGrupo);
    auto *itens = new QWidget(RzGroup1);
    auto *lItens = new QVBoxLayout(itens);
    lItens->setContentsMargins(1, 1, 1, 0);
    lItens->setSpacing(1);
    // The two buttons have different heights, 42 and 38; the stretch below keeps them at the top
    // of the group.
    btnGerar = botaoTarefa(itens, QStringLiteral("btnGerar"), QStringLiteral("Gerar TXT"), QStyle::SP_FileIcon, 42);
    btnConfig = botaoTarefa(itens, QStringLiteral("btnConfig"), QStringLiteral("Configurações"),
                            QStyle::SP_FileDialogDetailedView, 38);
    lItens->addWidget(btnGerar);
    lItens->addWidget(btnConfig);
    lItens->addStretch();
    lGrupo->addWidget(itens, 1);
    lBar->addWidget(RzGroup1);
    lBar->addStretch();
    lBarra->addWidget(RzGroupBar1, 1);

    Panel1 = painel(Barra, Qt::black, QStringLiteral("Panel1"));
    Panel1->setFixedHeight(78);
    Image2 = new QLabel(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(logo(32));
    Image2->setFixedSize(32, 32);
    auto *l1 = new QVBoxLayout(Panel1);
    l1->setContentsMargins(0, 4, 0, 0);
    l1->addWidget(Image2, 0, Qt::AlignHCenter | Qt::AlignTop);
    l1->addStretch();
    lBarra->addWidget(Panel1);

    PLeft = painel(corpo, corFundoCentro, QStringLiteral("PLeft"));
    PRight = painel(corpo, corFundoCentro, QStringLiteral("PRight"));
    // Both side panels start at zero width; FormResize gives them their width on every resize.
    PLeft->setFixedWidth(0);
    PRight->setFixedWidth(0);

    // the centre: the task windows, covered by the background panel while
    // none is showing
    auto *centro = new QWidget(corpo);
    centro->setObjectName(QStringLiteral("Centro"));
    auto *gCentro = new QGridLayout(centro);
    gCentro->setContentsMargins(0, 0, 0, 0);
    mdi = new QMdiArea(centro);
    mdi->setObjectName(QStringLiteral("ClientMDI"));
    PCenter = painel(centro, corFundoCentro, QStringLiteral("PCenter"));
    // The MDI area and PCenter share one grid cell. Raising PCenter covers the empty MDI area
    // until abreJanelaTarefa hides it.
    gCentro->addWidget(mdi, 0, 0);
    gCentro->addWidget(PCenter, 0, 0);
    PCenter->raise();
    // Paint events of the centre and of the MDI viewport reach eventFilter, which calls FormPaint
    // to bring the background back when no child remains.
    centro->installEventFilter(this);
    mdi->viewport()->installEventFilter(this);

    hCorpo->addWidget(Barra);
    hCorpo->addWidget(PLeft);
    hCorpo->addWidget(centro, 1);
    hCorpo->addWidget(PRight);
    vb->addWidget(corpo, 1);
    setCentralWidget(central);

    // status bar: year, client, version, user; the last panel runs to the
    // bar's right edge, its width is only its least
    const int larguras[4] = {108, 360, 110, 40};
    for (int i = 0; i < 4; ++i) {
        PainelStatus[i] = new QLabel(statusBar());
        PainelStatus[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        PainelStatus[i]->setAlignment(Qt::AlignCenter);
        PainelStatus[i]->setFrameShape(QFrame::Panel);
        PainelStatus[i]->setFrameShadow(QFrame::Sunken);
        // The first three panels are fixed. The last has an Ignored horizontal policy and stretch
        // 1, so a long user name never widens the status bar.
        if (i < 3) {
            PainelStatus[i]->setFixedWidth(larguras[i]);
            statusBar()->addWidget(PainelStatus[i]);
        } else {
            PainelStatus[i]->setMinimumWidth(larguras[i]);
            PainelStatus[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            statusBar()->addWidget(PainelStatus[i], 1);
        }
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    EvXPStyle1 = new TEvXPStyle(this);
    EvXPStyle1->setObjectName(QStringLiteral("EvXPStyle1"));
    // Controls carrying tag 99 are left alone by both components.
    EvXPStyle1->SetSkipTag(99);
    EvFocusColor1 = new TEvFocusColor(this, false, TEvFocusColor::clMoneyGreen, 99);
    EvFocusColor1->setObjectName(QStringLiteral("EvFocusColor1"));
    EvFocusColor1->SetFont(QFont(QStringLiteral("Tahoma"), 8));

    // Each click handler runs wrapped in Protegido, like FormShow in showEvent.
    connect(spSair, &QToolButton::clicked, this, [this] { Protegido([this] { spSairClick(); }); });
    connect(btnGerar, &QToolButton::clicked, this, [this] { Protegido([this] { btnGerarClick(); }); });
    connect(btnConfig, &QToolButton::clicked, this, [this] { Protegido([this] { btnConfigClick(); }); });

    // Runs last, because it writes into status panels created above.
    FormCreate();
}

TFrmPrincipalCorvane::~TFrmPrincipalCorvane()
{
    // The destroyed handlers connected in abreJanelaTarefa are cut first, so task windows deleted
    // along with this window do not call back into a frame that is going away.
    for (QMdiSubWindow *s : mdi->subWindowList())
        if (QWidget *w = s->widget())
            QObject::disconnect(w, nullptr, this, nullptr);
    // FormDestroy
    if (dm)
        dm->Conexao.disconnect();
    if (FrmPrincipalCorvane == this)
        FrmPrincipalCorvane = nullptr;
}

QString TFrmPrincipalCorvane::VersaoExe()
{
    // major.minor.release.build: missing parts read as 0
    QStringList partes = plat::programVersion().split(QLatin1Char('.'));
    while (partes.size() < 4)
        partes.append(QStringLiteral("0"));
    return partes.mid(0, 4).join(QLatin1Char('.'));
}

int TFrmPrincipalCorvane::LarguraPaineisLaterais(int larguraJanela)
{
    // a window narrower than the centre has no side panels
    const int largura = int(Arredonda((larguraJanela - 1024) / 2.0, 0));
    return qMax(0, largura);
}

void TFrmPrincipalCorvane::FormCreate()
{
    // the installed program file, which the updater replaces: its date tells
    // when the installation was last updated
    const QFileInfo exe(plat::programFolder() + QLatin1String(NomeExecutavel));
    if (exe.isFile()) {
        // The file's modification time, formatted with the regional short date pattern followed by
        // hh:mm:ss.
        const QString quando =
            exe.lastModified().toString(plat::regional().shortDateFormat + QStringLiteral(" hh:mm:ss"));
        setWindowTitle(QStringLiteral("Tavrik 8.0 - MODULO Corvane - Atualizado dia ") + quando + QStringLiteral("   ")
                       + QStringLiteral("Versão : ") + VersaoExe());
    }
    PainelStatus[2]->setText(QStringLiteral("Versão : ") + VersaoExe());
    // The user name is command-line argument 2; value() gives an empty string when fewer arguments
    // were passed.
    PainelStatus[3]->setText(QStringLiteral("Usuário: ") + QCoreApplication::arguments().value(2));
    update();
}

void TFrmPrincipalCorvane::FormShow()
{
    // Without the global dm, panels 0 and 1 stay empty.
    if (dm) {
        plat::FbDataset &cli = dm->qrCliente;
        // The query is opened only when needed, read, and then closed again even if it was already
        // open on entry.
        if (!cli.active())
            cli.open();
        Ano = cli.fieldByName(QStringLiteral("mexer")).asString();
        PainelStatus[1]->setText(cli.fieldByName(QStringLiteral("clnt1")).asString());
        PainelStatus[0]->setText(Ano);
        cli.close();
    }
    update();
}

void TFrmPrincipalCorvane::FormResize()
{
    // Uses the frame width, title bar borders included, so the centre keeps 1024 pixels less the
    // frame.
    const int w = LarguraPaineisLaterais(frameGeometry().width());
    PLeft->setFixedWidth(w);
    PRight->setFixedWidth(w);
}

void TFrmPrincipalCorvane::FormPaint()
{
    // After a task window's frame is deleted no child is current, so the next paint of the centre
    // shows the background panel again.
    if (!filhaAtiva() && PCenter->isHidden())
        PCenter->setVisible(true);
}

QMdiSubWindow *TFrmPrincipalCorvane::filhaAtiva() const
{
    // the current child, also while another window of the program (a
    // search dialog) has the focus
    return mdi->currentSubWindow();
}

QWidget *TFrmPrincipalCorvane::JanelaAtiva() const
{
    QMdiSubWindow *s = filhaAtiva();
    return s ? s->widget() : nullptr;
}

// An index outside 0..3 gives an empty string instead of reaching past the array.
QString TFrmPrincipalCorvane::TextoPainel(int i) const { return i >= 0 && i < 4 ? PainelStatus[i]->text() : QString(); }

bool TFrmPrincipalCorvane::fechaJanelaAtiva()
{
    // QPointer, because close() on a sub-window with WA_DeleteOnClose can end with the object
    // gone; the check below then skips the delete.
    QPointer<QMdiSubWindow> sub = filhaAtiva();
    // With no child, or one not shown in the MDI area, there is nothing to close, and that counts
    // as success.
    if (!sub || !sub->isVisibleTo(mdi))
        return true;
    // a generation run refuses the close; the window must outlive it
    {
        // While the guard holds the flag, eventFilter lets this close through instead of
        // minimising the window.
        FechaPeloQuadro marca(fechandoPeloQuadro_);
        if (!sub->close())
            return false;
    }
    // When close() left the frame alive (its deletion is deferred), the destroyed handler is cut
    // and the frame deleted at once, so the old window is gone before the next one is added.
    if (sub) {
        if (QWidget *w = sub->widget())
            QObject::disconnect(w, nullptr, this, nullptr);
        delete sub.data();
    }
    return true;
}

void TFrmPrincipalCorvane::abreJanelaTarefa(const FabricaJanela &fabrica)
{
    // If the current task window refuses to close, the new one is not created and the current
    // window stays.
    if (!fechaJanelaAtiva())
        return;
    // Painting stays off until this method returns, whichever way it leaves.
    TravaAtualizacao trava(this);
    QWidget *w = fabrica(modulos_);
    Qt::WindowFlags flags;
    // A task window that sets CustomizeWindowHint keeps its own title-bar hints without its window
    // type; any other window gets the MDI area's default frame flags (empty flags).
    if (w->windowFlags().testFlag(Qt::CustomizeWindowHint))
        flags = w->windowFlags() & ~Qt::WindowType_Mask;
    QMdiSubWindow *sub = mdi->addSubWindow(w, flags);
    // Closing the frame deletes it, and with it the task window inside.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // closes asked of the task window by its own means come here first
    sub->installEventFilter(this);
    // Both the frame and the task widget are filtered, because a close may be sent to either one.
    w->installEventFilter(this);
    // a task window that frees itself takes its frame along
    // (held as a plain object: when the frame itself is going, it is no
    // longer a sub-window by the time its child's signal comes)
    connect(w, &QObject::destroyed, this, [this, s = QPointer<QObject>(sub)] {
        if (s)
            s->deleteLater();
    });
    // The background panel must be hidden, or it would cover the maximised child sharing its grid
    // cell.
    PCenter->hide();
    sub->showMaximized();
    mdi->setActiveSubWindow(sub);
}

void TFrmPrincipalCorvane::btnGerarClick() { abreJanelaTarefa(CriaGeraArquivoXML); }

void TFrmPrincipalCorvane::btnConfigClick() { abreJanelaTarefa(CriaConfig); }

void TFrmPrincipalCorvane::spSairClick()
{
    QMdiSubWindow *sub = filhaAtiva();
    // With a task window showing, Sair only closes that window; the repaint lets FormPaint bring
    // the background back.
    if (sub && sub->isVisibleTo(mdi)) {
        fechaJanelaAtiva();
        update();
        return;
    }
    // Reached only with no task window showing.
    TerminaPrograma();
}

void TFrmPrincipalCorvane::closeEvent(QCloseEvent *e)
{
    // the task windows are asked first: one that refuses (a run still going
    // on) keeps the program open
    FechaPeloQuadro marca(fechandoPeloQuadro_);
    for (QMdiSubWindow *s : mdi->subWindowList()) {
        if (!s->close()) {
            // Ignoring the event keeps the main window open, and with it the event loop in main.
            e->ignore();
            return;
        }
    }
    // The base implementation accepts the event and the window closes.
    QMainWindow::closeEvent(e);
}

void TFrmPrincipalCorvane::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore from the taskbar; only
    // shows the program asks for reread the client data.
    if (!e->spontaneous())
        Protegido([this] { FormShow(); });
}

void TFrmPrincipalCorvane::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    FormResize();
}

void TFrmPrincipalCorvane::keyPressEvent(QKeyEvent *e)
{
    // only keys the frame itself receives: a task window's keys stay its own
    QWidget *foco = focusWidget();
    // Escape closes the frame only when the focus is outside the MDI area. The close still passes
    // through closeEvent, so a refusing task window keeps it open.
    if (e->key() == Qt::Key_Escape && !(foco && mdi->isAncestorOf(foco))) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

bool TFrmPrincipalCorvane::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::Paint) {
        // The paint event is not consumed; the base call below lets the widget paint as usual.
        FormPaint();
    } else if (e->type() == QEvent::Close && !fechandoPeloQuadro_) {
        // a task window closed by its own means: one that does not free
        // itself only goes down to an icon inside the frame
        auto *sub = qobject_cast<QMdiSubWindow *>(obj);
        if (!sub)
            if (auto *w = qobject_cast<QWidget *>(obj))
                sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QWidget *tarefa = sub ? sub->widget() : nullptr;
        // Only task windows without WA_DeleteOnClose are minimised. Returning true swallows the
        // close so the window survives; other windows close normally.
        if (tarefa && !tarefa->testAttribute(Qt::WA_DeleteOnClose)) {
            e->ignore();
            sub->showMinimized();
            return true;
        }
    }
    return QMainWindow::eventFilter(obj, e);
}
