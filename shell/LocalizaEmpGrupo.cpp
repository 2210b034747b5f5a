/*
 * Builds the group-of-entities search dialog on top of TFrmPesquisa. The constructor sets the
 * query text on cdsLocGrupo and then lays out the title, the grid and the button panel. The
 * dataset is not opened here: the base class's FormShow runs on each showing, reopens it and
 * reloads the grid. The grid keeps the dataset on its current row, and GRUPO and DESCRICAO read
 * that row.
 */
#include "shell/LocalizaEmpGrupo.h"

#include "platform/Color.h"
#include "shell/BaseDados.h"
#include "shell/UImg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFLocalizaEmpGrupo *FLocalizaEmpGrupo = nullptr;

namespace {
// The query text is set once, in the constructor, and kept for every showing. The entity search
// instead sets its own query each time it is shown.
const char *const SqlLocGrupo = "select GRUPO, DESCRICAO  from TABEMPGRUPO\r\norder by GRUPO";
}

// Delegates to the connection constructor with the data module's connection, so dm has to exist
// before this window is built.
TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(QWidget *owner) : TFLocalizaEmpGrupo(dm->Conexao, owner) {}

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(plat::FbConnection &conexao, QWidget *owner)
    : TFrmPesquisa(owner), cdsLocGrupo(conexao, QStringLiteral("cdsLocGrupo"))
{
    cdsLocGrupo.setCommandText(QString::fromLatin1(SqlLocGrupo));
    monta();
}

TFLocalizaEmpGrupo::~TFLocalizaEmpGrupo()
{
    // Closes the dataset while the window is still whole. The global is cleared only when it
    // points to this instance, so a different window stored there is left alone.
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
    pal.setColor(QPalette::Window, plat::corTColor(0xD8E9EC));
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
                                .arg(plat::corTColor(0x808040).name(), plat::corTColor(0xA7A653).name()));

    // Creates model and gridpesquisa. This must come before the grid's font, the layout and
    // ligaBotoes, because all of them use gridpesquisa, which stays null until this call.
    montaGrade(
        cdsLocGrupo,
        {{QStringLiteral("GRUPO"), QStringLiteral("GRUPO"), 64, true},
         {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), 270, true}},
        new TListraDelegate(plat::corTColor(0xE6EFEF), plat::corTColor(0xEFF7F7), plat::corTColor(0x9CDEF7), this),
        Qt::white);
    gridpesquisa->setFont(QFont(QStringLiteral("Arial"), 8));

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
    // Without the image module the buttons keep their captions and get no icons.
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

    // Called last, because it connects the grid's double click and so needs gridpesquisa to exist.
    ligaBotoes(btnok, btncancel);
}

// Reads the dataset, not the model, so the value comes from whichever row posicionaDataset last
// put the dataset on.
QString TFLocalizaEmpGrupo::GRUPO() const { return campoAtual(QStringLiteral("GRUPO")); }

QString TFLocalizaEmpGrupo::DESCRICAO() const { return campoAtual(QStringLiteral("DESCRICAO")); }
