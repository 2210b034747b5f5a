#include "shell/UConfig.h"

#include "shell/BaseDados.h"
#include "shell/UImg.h"
#include "shell/uAppException.h"
#include "shell/udm_Config.h"

#include "components/EDBDate.h"

#include "platform/Color.h"
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmConfig *FrmConfig = nullptr;

namespace {
const char *const SqlEntidades =
    "SELECT EMPRESA, NOME FROM TABEMPRESA WHERE COALESCE(INCORPORADO, 'N') <> 'S' ORDER BY NOME ";

const char *const SqlTravas = "select trava, travadiario from tabempresa where empresa in (?)";

const char *const SqlUltimoMesAnterior =
    "select max(coalesce(seq_quilmar,0)) as Cod from Condia_tce where ug in (?) and extract(month from datae) = ? ";

// One row per journal entry of the month: the lines with the same entity
// type, entry indicator (0 counted as 1), date, event and key, in the order
// the entries are numbered.
const char *const SqlLancamentos =
    "select B.TIPO AS TipoUnidade, case when a.ie = 0  then 1 else a.ie end as ie, a.datae, "
    "coalesce(a.evento,'NC') Evento, coalesce(a.chave,a.automa,'NC') Chave "
    "from condia_tce a inner join tabempresa b on b.empresa = a.ug "
    "where a.ug in (?) "
    "and extract(month from a.datae) = ? "
    "group by "
    "B.TIPO, "
    "a.datae, "
    "case "
    "when a.ie = 0  then 1 "
    "else a.ie end, "
    "coalesce(a.evento,'NC'), "
    "coalesce(a.chave,a.automa,'NC') "
    "order by 1,2,3,4,5";

// The number of one entry, on every line of it.
const char *const SqlNumeraLancamento = "update condia_tce A set A.seq_quilmar = ? "
                                        "where ( "
                                        "SELECT "
                                        "B.TIPO "
                                        "FROM TABEMPRESA B WHERE B.EMPRESA = A.UG) = ? "
                                        "and (case "
                                        "when a.ie = 0  then 1 "
                                        "else a.ie end) = ? "
                                        "and a.datae = ? "
                                        "and coalesce(a.evento,'NC') = ? "
                                        "and coalesce(a.chave,a.automa,'NC') = ? "
                                        "and a.ug in (?) "
                                        "and extract(month from a.datae) = ?";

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
    // window's font from the controls of its page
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

    // the window's cancel button: Esc presses it
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, BtnCancelDiario, &QPushButton::click);

    connect(BtnOkDiario, &QPushButton::clicked, this, [this] {
        try {
            BtnOkDiarioClick();
        } catch (...) {
            TrataExcecao(std::current_exception());
        }
    });
    connect(BtnCancelDiario, &QPushButton::clicked, this, [this] { BtnCancelDiarioClick(); });

    FormCreate();
}

TFrmConfig::~TFrmConfig()
{
    if (FrmConfig == this)
        FrmConfig = nullptr;
}

void TFrmConfig::FormCreate() { DsSeqDiario = &modulo_.cdsA; }

void TFrmConfig::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (e->spontaneous())
        return;
    if (ocultaMinimizada_) {
        // restored from an icon inside the frame: the same showing goes on
        ocultaMinimizada_ = false;
        return;
    }
    FormShow();
}

void TFrmConfig::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        ocultaMinimizada_ = sub->isMinimized();
}

void TFrmConfig::FormShow()
{
    plat::FbDataset &ds = *DsSeqDiario;
    ds.open(QString::fromLatin1(SqlEntidades));
    ComboEmpresaSeqDiario->clear();
    for (; !ds.eof(); ds.next()) {
        const plat::FbField empresa = ds.fieldByName(QStringLiteral("EMPRESA"));
        // at least four digits, zeros on the left
        QString codigo = QString::number(empresa.asInteger());
        if (codigo.size() < 4 && !codigo.startsWith(QLatin1Char('-')))
            codigo = codigo.rightJustified(4, QLatin1Char('0'));
        ComboEmpresaSeqDiario->addItem(codigo + QLatin1Char('-')
                                       + ds.fieldByName(QStringLiteral("NOME")).asString().toUpper());
    }
    ComboEmpresaSeqDiario->setCurrentIndex(-1);
    ds.close();
}

bool TFrmConfig::validaDiario()
{
    if (ComboMes->isEnabled()) {
        if (ComboMes->currentIndex() < 0) {
            Mensagem(QStringLiteral("Informe o Mês!!!"));
            return false;
        }
        Mes = QStringLiteral("%1").arg(ComboMes->currentIndex() + 1, 2, 10, QLatin1Char('0'));
    }
    if (ComboEmpresaSeqDiario->isEnabled()) {
        if (ComboEmpresaSeqDiario->currentIndex() < 0) {
            Mensagem(QStringLiteral("Informe a Entidade!!!"));
            return false;
        }
        // The code is everything before the first "-": a code of five
        // digits or more is read whole, so the run never falls on another
        // entity than the one chosen.
        const QString item = ComboEmpresaSeqDiario->currentText();
        bool ok = false;
        const qint64 codigo = item.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        // the code column is an INTEGER: a larger number names no entity
        if (!ok || codigo != qint32(codigo)) {
            Mensagem(QStringLiteral("Código da Entidade Contábil Inválido!"));
            return false;
        }
        EntidadeDiario = QString::number(codigo);
    }

    const qint64 entidade = EntidadeDiario.toLongLong();
    const int mes = Mes.toInt();
    plat::FbDataset &ds = *DsSeqDiario;
    ds.open(QString::fromLatin1(SqlTravas), {entidade});
    // only the months of the two dates count, not their years
    const plat::FbField trava = ds.fieldByName(QStringLiteral("trava"));
    const plat::FbField travaDiario = ds.fieldByName(QStringLiteral("travadiario"));
    QString recusa;
    if (ds.eof() || trava.isNull())
        recusa = QStringLiteral("Diário Razão não lançado para a Entidade");
    else if (trava.asDate().month() < mes)
        recusa = QStringLiteral("Diário Razão não Lançado para o Mês");
    else if (!travaDiario.isNull() && travaDiario.asDate().month() > mes)
        recusa = QStringLiteral("Não é possivel acertar a numeração do lançamentos do diario, pois o mesmo esta "
                                "travado até ")
            + travaDiario.asString();
    if (!recusa.isEmpty()) {
        Mensagem(recusa);
        return false;
    }
    return true;
}

void TFrmConfig::BtnOkDiarioClick()
{
    if (!validaDiario())
        return;
    ComboMes->setEnabled(false);
    ComboEmpresaSeqDiario->setEnabled(false);

    const qint64 entidade = EntidadeDiario.toLongLong();
    const int mes = Mes.toInt();
    plat::FbDataset &ds = *DsSeqDiario;

    // the entries of the month count on from the previous month's highest
    qint64 numero = 0;
    if (Mes != QLatin1String("01")) {
        ds.open(QString::fromLatin1(SqlUltimoMesAnterior), {entidade, mes - 1});
        numero = ds.fieldByName(QStringLiteral("cod")).asInteger();
    }

    ds.open(QString::fromLatin1(SqlLancamentos), {entidade, mes});

    ProgTotal->setTotalParts(ds.recordCount());
    ProgTotal->setPartsComplete(0);

    // The whole month is renumbered in one transaction: the court files
    // carry these numbers, so a run that fails halfway must leave the old
    // numbering whole rather than half of each.
    plat::FbConnection &conexao = modulo_.qrAtualiza.connection();
    const bool transacaoPropria = !conexao.inTransaction();
    if (transacaoPropria)
        conexao.startTransaction();
    try {
        for (; !ds.eof(); ds.next()) {
            ++numero;
            modulo_.qrAtualiza.close();
            modulo_.qrAtualiza.setCommandText(QString::fromLatin1(SqlNumeraLancamento));
            modulo_.ExecutaAtualiza({numero, ds.fieldByName(QStringLiteral("TipoUnidade")).asString(),
                                     ds.fieldByName(QStringLiteral("ie")).asString(),
                                     ds.fieldByName(QStringLiteral("datae")).asDate(),
                                     ds.fieldByName(QStringLiteral("Evento")).asString(),
                                     ds.fieldByName(QStringLiteral("Chave")).asString(), entidade, mes});
            ProgTotal->IncPartsByOne();
        }
        if (transacaoPropria)
            conexao.commit();
    } catch (...) {
        if (transacaoPropria)
            conexao.rollback();
        throw;
    }

    Mensagem(QStringLiteral("Acerto de Sequencial do Lançamento efetuado com sucesso!!!"));
    ProgTotal->setTotalParts(0);
}

void TFrmConfig::BtnCancelDiarioClick() { close(); }
