/*
 * Supplies the shared parts of the search dialogs and the entity search built from them.
 * TGradePesquisaModel copies the dataset's rows into string lists. The grid's current-row signal
 * then walks the dataset back to the matching row, so the dataset always stands where the grid
 * does. TListraDelegate paints alternating row backgrounds, and CriaGradePesquisa assembles the
 * table view around the model and delegate. TFrmPesquisa ties these together: montaGrade must run
 * before ligaBotoes, and each application-driven showing recentres the dialog, reopens the
 * dataset, reloads the model and selects the first row. The field accessors read straight from the
 * dataset at that position.
 */
#include "shell/LocalizaEmpresa.h"

#include "platform/Color.h"
#include "shell/BaseDados.h"
#include "shell/UImg.h"
#include "shell/uAppException.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

TFrmPesquisaEmpresa *FrmPesquisaEmpresa = nullptr;

namespace {
const char *const SqlLocEmpresa = "select EMPRESA, NOME, CODAUDESP, TIPO from TABEMPRESA order by EMPRESA";
}

// ---------------------------------------------------------------- grid model

TGradePesquisaModel::TGradePesquisaModel(plat::FbDataset &ds, QVector<Coluna> colunas, QObject *parent)
    : QAbstractTableModel(parent), ds_(ds), colunas_(std::move(colunas))
{}

// Throws away the cached rows and reads them again. The field indices are looked up by name once,
// and then each row is read by index.
void TGradePesquisaModel::recarrega()
{
    beginResetModel();
    linhas_.clear();
    linhaAtual_ = -1;
    if (ds_.active()) {
        QVector<int> indices;
        for (const Coluna &c : colunas_)
            indices.append(ds_.fieldByName(c.campo).index());
        // The walk leaves the dataset at eof, which is why the next step rewinds it.
        for (ds_.first(); !ds_.eof(); ds_.next()) {
            QStringList linha;
            for (int i : indices)
                linha.append(ds_.field(i).asString());
            linhas_.append(linha);
        }
        // Puts the dataset back on the first row so it matches linhaAtual_ 0. Left at eof,
        // campoAtual would return "" for every field.
        ds_.first();
        if (!linhas_.isEmpty())
            linhaAtual_ = 0;
    }
    endResetModel();
}

// There is no direct seek: the method rewinds and steps forward linha times, so row 3 costs
// first() plus three next() calls. It then signals the old and new header rows so the row
// indicator moves.
void TGradePesquisaModel::posicionaDataset(int linha)
{
    // Covers -1 and any row past the cache. The dataset then stays where it was, and the indicator
    // does not move.
    if (linha < 0 || linha >= linhas_.size() || !ds_.active())
        return;
    ds_.first();
    for (int i = 0; i < linha && !ds_.eof(); ++i)
        ds_.next();
    const int anterior = linhaAtual_;
    linhaAtual_ = linha;
    if (anterior >= 0 && anterior < linhas_.size())
        emit headerDataChanged(Qt::Vertical, anterior, anterior);
    emit headerDataChanged(Qt::Vertical, linha, linha);
}

int TGradePesquisaModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent has no children, so only the root reports rows or columns.
    return parent.isValid() ? 0 : int(linhas_.size());
}

int TGradePesquisaModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(colunas_.size());
}

QVariant TGradePesquisaModel::data(const QModelIndex &index, int role) const
{
    // An index outside the cached rows or columns returns an empty value instead of reading past
    // the lists.
    if (!index.isValid() || index.row() >= linhas_.size() || index.column() >= colunas_.size())
        return {};
    if (role == Qt::DisplayRole)
        return linhas_.at(index.row()).at(index.column());
    return {};
}

QVariant TGradePesquisaModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Horizontal sections take the titles from the column list; a section outside that list gets
    // an empty title.
    if (o == Qt::Horizontal)
        return section >= 0 && section < colunas_.size() ? colunas_.at(section).titulo : QString();
    // the row indicator marks the current row
    return section == linhaAtual_ ? QStringLiteral("\u25B8") : QString();
}

Qt::ItemFlags TGradePesquisaModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells are never editable, because ItemIsEditable is not set; this matches the grid's
    // NoEditTriggers.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---------------------------------------------------------------- striping

TListraDelegate::TListraDelegate(QColor impar, QColor par, QColor selecao, QObject *parent)
    : QStyledItemDelegate(parent), impar_(impar), par_(par), selecao_(selecao)
{}

// recNo is 1-based, so grid row 0 becomes recNo 1 (odd, impar_) and row 1 becomes 2 (even, par_).
// Selection or focus overrides the stripe.
QColor TListraDelegate::corFundo(int recNo, bool selecionado, bool focado) const
{
    if (selecionado || focado)
        return selecao_;
    return recNo % 2 != 0 ? impar_ : par_;
}

void TListraDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selecionado = opt.state.testFlag(QStyle::State_Selected);
    const bool focado = opt.state.testFlag(QStyle::State_HasFocus);
    // Adding 1 makes the first row record number 1, which gives it the odd colour.
    painter->fillRect(opt.rect, corFundo(index.row() + 1, selecionado, focado));
    // the text is drawn black on the chosen colour, without the style's own
    // highlight or focus frame
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    opt.backgroundBrush = Qt::NoBrush;
    opt.palette.setColor(QPalette::Text, Qt::black);
    opt.palette.setColor(QPalette::HighlightedText, Qt::black);
    const QWidget *w = opt.widget;
    // An option with no widget falls back to the application style.
    QStyle *st = w ? w->style() : QApplication::style();
    st->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
}

// The view is given the model and delegate but does not own them. Each is owned by the QObject
// parent its creator gave it.
QTableView *CriaGradePesquisa(QWidget *parent, TGradePesquisaModel *model, TListraDelegate *delegate,
                              const QColor &corFixa)
{
    auto *g = new QTableView(parent);
    g->setObjectName(QStringLiteral("gridpesquisa"));
    g->setProperty("tag", 99);
    g->setModel(model);
    g->setItemDelegate(delegate);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab moves focus out of the grid to the next control, instead of from cell to cell.
    g->setTabKeyNavigation(false);
    g->setShowGrid(true);
    g->setWordWrap(false);
    g->setFrameShape(QFrame::Box);
    g->setFrameShadow(QFrame::Plain);
    QPalette pal = g->palette();
    pal.setColor(QPalette::Base, Qt::white);
    g->setPalette(pal);

    QHeaderView *h = g->horizontalHeader();
    h->setVisible(true);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setSectionsMovable(false);
    h->setHighlightSections(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 %1, stop:1 %2); color: white; font-family: Arial; font-size: 8pt; "
                       "border: 0px; border-right: 1px solid %2; border-bottom: 1px solid %2; padding-left: 2px; }")
            .arg(plat::corTColor(0xA7A653).name(), plat::corTColor(0x808040).name()));

    QHeaderView *v = g->verticalHeader();
    v->setVisible(true);
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setDefaultSectionSize(18);
    v->setMinimumWidth(12);
    v->setHighlightSections(false);
    v->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; color: black; border: 0px; "
                                    "border-right: 1px solid gray; border-bottom: 1px solid gray; }")
                         .arg(corFixa.name()));
    g->setStyleSheet(
        QStringLiteral("QTableCornerButton::section { background: %1; border: 0px; }").arg(corFixa.name()));

    // Widths and visibility come from the column list. A hidden column stays in the model with its
    // text cached; it is just not shown.
    const auto &cols = model->colunas();
    for (int i = 0; i < cols.size(); ++i) {
        g->setColumnWidth(i, cols.at(i).largura);
        g->setColumnHidden(i, !cols.at(i).visivel);
    }
    // This connection is the only thing that keeps the dataset on the grid's row. Clicks, arrow
    // keys and FormShow's setCurrentIndex all pass through here, and an invalid current index is
    // ignored.
    QObject::connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                     [model](const QModelIndex &atual, const QModelIndex &) {
                         if (atual.isValid())
                             model->posicionaDataset(atual.row());
                     });
    return g;
}

// ---------------------------------------------------------------- common to both windows

TFrmPesquisa::TFrmPesquisa(QWidget *owner) : QDialog(owner) {}

// ds_ is stored here for FormShow and campoAtual. The model is parented to the dialog, so it is
// deleted with it.
void TFrmPesquisa::montaGrade(plat::FbDataset &ds, QVector<TGradePesquisaModel::Coluna> colunas,
                              TListraDelegate *listra, const QColor &corFixa)
{
    ds_ = &ds;
    model = new TGradePesquisaModel(ds, std::move(colunas), this);
    gridpesquisa = CriaGradePesquisa(this, model, listra, corFixa);
}

// ok_ is kept so that a double click can go through the confirm button's own click.
void TFrmPesquisa::ligaBotoes(QPushButton *ok, QPushButton *cancela)
{
    ok_ = ok;
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(gridpesquisa, &QTableView::doubleClicked, this, [this](const QModelIndex &) { gridpesquisaDblClick(); });
}

// Spontaneous show events from the window system are skipped. Only a show the application asks for
// recentres the dialog and reloads the list. FormShow runs inside Protegido, so an exception
// raised while opening the dataset ends at this handler's boundary.
void TFrmPesquisa::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // The window may not have a screen yet, so the primary screen is used; if neither exists, the
    // dialog is not moved.
    if (QScreen *s = screen() ? screen() : QApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        const QRect f = frameGeometry();
        move(area.center() - QPoint(f.width() / 2, f.height() / 2));
    }
    Protegido([this] { FormShow(); });
}

// Closing and reopening runs the query again, so each showing lists the table as it is now.
// Selecting cell (0,0) fires currentRowChanged, which puts the dataset on row 0. On an empty
// result there is no current row, and the accessors return "".
void TFrmPesquisa::FormShow()
{
    ds_->close();
    ds_->open();
    model->recarrega();
    if (model->rowCount() > 0)
        gridpesquisa->setCurrentIndex(model->index(0, 0));
    gridpesquisa->setFocus();
}

// Goes through click() so that a double click takes the same path as pressing the confirm button,
// ending in accept.
void TFrmPesquisa::gridpesquisaDblClick() { ok_->click(); }

// An inactive dataset, or one at eof, gives "" instead of reading a field.
QString TFrmPesquisa::campoAtual(const QString &nome) const
{
    if (!ds_->active() || ds_->eof())
        return QString();
    return ds_->fieldByName(nome).asString();
}

// ---------------------------------------------------------------- entity search

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(QWidget *owner) : TFrmPesquisaEmpresa(dm->Conexao, owner) {}

// The query text is not set here; FormShow sets it before every opening.
TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(plat::FbConnection &conexao, QWidget *owner)
    : TFrmPesquisa(owner), cdsLocEmpresa(conexao, QStringLiteral("cdsLocEmpresa"))
{
    monta();
}

// The same teardown as the group search: close the dataset, then clear the global only if it is
// this window.
TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa()
{
    cdsLocEmpresa.close();
    if (FrmPesquisaEmpresa == this)
        FrmPesquisaEmpresa = nullptr;
}

void TFrmPesquisaEmpresa::monta()
{
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(517, 265);

    // The third column is cached but hidden, because its visible flag is false.
    montaGrade(
        cdsLocEmpresa,
        {{QStringLiteral("EMPRESA"), QStringLiteral("EMPRESA"), 64, true},
         {QStringLiteral("NOME"), QStringLiteral("NOME"), 346, true},
         {QStringLiteral("CODAUDESP"), QStringLiteral("QUILMAR"), 64, false}},
        new TListraDelegate(plat::corTColor(0xC5DADA), plat::corTColor(0xF7F9F9), plat::corTColor(0x6CB6FF), this),
        plat::corTColor(0x736233));
    gridpesquisa->setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setFixedHeight(45);
    painel->setFont(QFont(QStringLiteral("Tahoma"), 8));

    btnOk = new QPushButton(QStringLiteral("&Ok"), painel);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // As the default button, Ok is pressed by Enter in the dialog, unlike the group search, whose
    // buttons are not default.
    btnOk->setDefault(true);
    // Hover tracking is what makes the :hover rule below repaint as the mouse passes over the
    // button.
    btnOk->setAttribute(Qt::WA_Hover);
    btnOk->setStyleSheet(
        QStringLiteral(
            "QPushButton#btnOk { border: 1px solid %1; background: %2; border-radius: 3px; padding: 3px 10px; }"
            "QPushButton#btnOk:hover { border: 2px solid %1; background: white; }"
            "QPushButton#btnOk:pressed { background: %3; }")
            .arg(plat::corTColor(0x743C00).name(), plat::corTColor(0xF0F4F4).name(),
                 plat::corTColor(0xF0F4F4).darker(110).name()));
    BitBtn1 = new QPushButton(QStringLiteral("&Voltar"), painel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    if (DMImg) {
        btnOk->setIcon(DMImg->ImgCadastro26x26.icon(0));
        btnOk->setIconSize(DMImg->ImgCadastro26x26.tamanho());
        BitBtn1->setIcon(DMImg->ImgGeral26x26.icon(2));
        BitBtn1->setIconSize(DMImg->ImgGeral26x26.tamanho());
    }

    auto *hb = new QHBoxLayout(painel);
    hb->setContentsMargins(8, 4, 8, 4);
    hb->addStretch();
    hb->addWidget(btnOk);
    hb->addWidget(BitBtn1);

    auto *vb = new QVBoxLayout(this);
    vb->setContentsMargins(0, 0, 0, 0);
    vb->setSpacing(0);
    vb->addWidget(gridpesquisa, 1);
    vb->addWidget(painel);

    ligaBotoes(btnOk, BitBtn1);
}

// The text has to be set before the base FormShow, because that is where the dataset is closed and
// reopened with its current command.
void TFrmPesquisaEmpresa::FormShow()
{
    cdsLocEmpresa.setCommandText(QString::fromLatin1(SqlLocEmpresa));
    TFrmPesquisa::FormShow();
}

// Like NOME, this reads the dataset row that the grid's current row last selected.
QString TFrmPesquisaEmpresa::EMPRESA() const { return campoAtual(QStringLiteral("EMPRESA")); }

QString TFrmPesquisaEmpresa::NOME() const { return campoAtual(QStringLiteral("NOME")); }
