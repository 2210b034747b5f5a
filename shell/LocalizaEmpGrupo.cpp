#include "shell/LocalizaEmpGrupo.h"

#include "shell/BaseDados.h"
#include "shell/LocalizaEmpresa.h"
#include "shell/UImg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

TFLocalizaEmpGrupo *FLocalizaEmpGrupo = nullptr;

namespace {
// A colour written the old way, $00BBGGRR.
QColor corTColor(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

const char *const SqlLocGrupo = "select GRUPO, DESCRICAO  from TABEMPGRUPO\r\norder by GRUPO";
}

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(QWidget *owner) : TFLocalizaEmpGrupo(dm->Conexao, owner) {}

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(plat::FbConnection &conexao, QWidget *owner)
    : QDialog(owner), cdsLocGrupo(conexao, QStringLiteral("cdsLocGrupo"))
{
    cdsLocGrupo.setCommandText(QString::fromLatin1(SqlLocGrupo));
    monta();
}

TFLocalizaEmpGrupo::~TFLocalizaEmpGrupo()
{
    cdsLocGrupo.close();
    if (FLocalizaEmpGrupo == this)
        FLocalizaEmpGrupo = nullptr;
}

void TFLocalizaEmpGrupo::monta()
{
    setObjectName(QStringLiteral("FLocalizaEmpGrupo"));
    setWindowTitle(QStringLiteral("Entidades Contábeis Grupo"));
    // only the system menu among the border icons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, corTColor(0xD8E9EC));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(383, 263);

    PnTitulo = new QLabel(QStringLiteral("   PESQUISA GRUPO DE ENTIDADES CONTÁBEIS"), this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setFixedHeight(29);
    PnTitulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont ft(QStringLiteral("Tahoma"), 11);
    ft.setBold(true);
    PnTitulo->setFont(ft);
    // the label keeps the leading blanks of the title as they are
    PnTitulo->setTextFormat(Qt::PlainText);
    PnTitulo->setStyleSheet(QStringLiteral("QLabel#PnTitulo { color: white; background: qlineargradient("
                                           "x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2); }")
                                .arg(corTColor(0x808040).name(), corTColor(0xA7A653).name()));

    model = new TGradePesquisaModel(cdsLocGrupo,
                                    {{QStringLiteral("GRUPO"), QStringLiteral("GRUPO"), 64, true},
                                     {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), 270, true}},
                                    this);
    auto *listra = new TListraDelegate(corTColor(0xE6EFEF), corTColor(0xEFF7F7), corTColor(0x9CDEF7), this);
    gridpesquisa = CriaGradePesquisa(this, model, listra);
    gridpesquisa->setFont(QFont(QStringLiteral("Arial"), 8));
    gridpesquisa->verticalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: white; color: black; border: 0px; "
        "border-right: 1px solid gray; border-bottom: 1px solid gray; }"));
    gridpesquisa->setStyleSheet(QStringLiteral("QTableCornerButton::section { background: white; border: 0px; }"));

    PnConf = new QWidget(this);
    PnConf->setObjectName(QStringLiteral("PnConf"));
    PnConf->setFixedHeight(41);

    btnok = new QPushButton(QStringLiteral("&Confirmar"), PnConf);
    btnok->setObjectName(QStringLiteral("btnok"));
    btncancel = new QPushButton(QStringLiteral("Cancela&r"), PnConf);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    // no default button: Enter on the grid confirms nothing (a dialog would
    // otherwise make its first such button the default when shown)
    btnok->setAutoDefault(false);
    btncancel->setAutoDefault(false);
    if (DMImg) {
        btnok->setIcon(DMImg->ImgCadastro26x26.icon(0, 1));
        btnok->setIconSize(DMImg->ImgCadastro26x26.tamanho());
        btncancel->setIcon(DMImg->ImgCadastro26x26.icon(2, 3));
        btncancel->setIconSize(DMImg->ImgCadastro26x26.tamanho());
    }

    auto *hb = new QHBoxLayout(PnConf);
    hb->setContentsMargins(6, 3, 6, 3);
    hb->addStretch();
    hb->addWidget(btnok);
    hb->addWidget(btncancel);

    auto *vb = new QVBoxLayout(this);
    vb->setContentsMargins(0, 0, 0, 0);
    vb->setSpacing(0);
    vb->addWidget(PnTitulo);
    vb->addWidget(gridpesquisa, 1);
    vb->addWidget(PnConf);

    connect(btnok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(gridpesquisa, &QTableView::doubleClicked, this, [this](const QModelIndex &) { gridpesquisaDblClick(); });
}

void TFLocalizaEmpGrupo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    if (QScreen *s = screen() ? screen() : QApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        const QRect f = frameGeometry();
        move(area.center() - QPoint(f.width() / 2, f.height() / 2));
    }
    FormShow();
}

void TFLocalizaEmpGrupo::FormShow()
{
    cdsLocGrupo.close();
    cdsLocGrupo.open();
    model->recarrega();
    if (model->rowCount() > 0)
        gridpesquisa->setCurrentIndex(model->index(0, 0));
    gridpesquisa->setFocus();
}

void TFLocalizaEmpGrupo::gridpesquisaDblClick()
{
    btnok->click();
}

QString TFLocalizaEmpGrupo::campoAtual(const QString &nome) const
{
    if (!cdsLocGrupo.active() || cdsLocGrupo.eof())
        return QString();
    return cdsLocGrupo.fieldByName(nome).asString();
}

QString TFLocalizaEmpGrupo::GRUPO() const
{
    return campoAtual(QStringLiteral("GRUPO"));
}

QString TFLocalizaEmpGrupo::DESCRICAO() const
{
    return campoAtual(QStringLiteral("DESCRICAO"));
}
