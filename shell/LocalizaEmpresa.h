#pragma once
#include "platform/FbDataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDialog>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVector>

class QPushButton;
class QTableView;
class QWidget;

namespace plat {
class FbConnection;
}

// The read-only grid of the search windows: the rows of a client dataset
// as text, one column per listed field. The dataset is kept on the grid's
// current row, so the caller reads the chosen row from the dataset itself.
class TGradePesquisaModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Coluna {
        QString campo;    // field name in the dataset
        QString titulo;   // column title
        int largura = 64; // pixels
        bool visivel = true;
    };

    TGradePesquisaModel(plat::FbDataset &ds, QVector<Coluna> colunas, QObject *parent = nullptr);

    // Reads every row of the (open) dataset again and puts it on its first row.
    void recarrega();
    // Moves the dataset to `linha` (0-based); nothing when out of range.
    void posicionaDataset(int linha);

    const QVector<Coluna> &colunas() const { return colunas_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    plat::FbDataset &ds_;
    QVector<Coluna> colunas_;
    QVector<QStringList> linhas_;
    int linhaAtual_ = -1;
};

// Row striping of the search grids: black text; odd record numbers (the
// first row is 1) dark, even light; a selected or focused cell the
// selection colour.
class TListraDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TListraDelegate(QColor impar, QColor par, QColor selecao, QObject *parent = nullptr);

    // The background of a data cell of record number `recNo`.
    QColor corFundo(int recNo, bool selecionado, bool focado) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QColor impar_, par_, selecao_;
};

// Builds a search grid as both windows use it: read-only, whole-row
// selection, titles, row indicator, resizable columns, column lines, tab
// key moving to the next control; gradient titles; the fixed cells (row
// indicator, corner) in `corFixa`.
QTableView *CriaGradePesquisa(QWidget *parent, TGradePesquisaModel *model, TListraDelegate *delegate,
                              const QColor &corFixa);

// What both search windows have alike: a grid over their dataset, filled
// afresh and put on its first row each time the window is shown centred on
// the screen; a confirm and a cancel button, a double click on the grid
// clicking the confirm one; the current row's fields read from the
// dataset. Each window lays out and dresses its own controls.
class TFrmPesquisa : public QDialog {
    Q_OBJECT
public:
    // Handlers.
    virtual void FormShow();
    void gridpesquisaDblClick();

protected:
    explicit TFrmPesquisa(QWidget *owner);

    // `model` and `gridpesquisa` over `ds`, which the window owns.
    void montaGrade(plat::FbDataset &ds, QVector<TGradePesquisaModel::Coluna> colunas, TListraDelegate *listra,
                    const QColor &corFixa);
    // `ok` accepts, `cancela` rejects; a double click on the grid clicks `ok`.
    void ligaBotoes(QPushButton *ok, QPushButton *cancela);
    // A field of the grid's current row as text ("" when the list is empty).
    QString campoAtual(const QString &nome) const;

    void showEvent(QShowEvent *e) override;

    TGradePesquisaModel *model = nullptr;
    QTableView *gridpesquisa = nullptr;

private:
    plat::FbDataset *ds_ = nullptr;
    QPushButton *ok_ = nullptr;
};

// Modal entity search. Typical use:
//     TFrmPesquisaEmpresa dlg(this);
//     if (dlg.exec() == QDialog::Accepted) { dlg.EMPRESA(); dlg.NOME(); }
// Enter and a double click confirm; Esc and "&Voltar" cancel. On OK the
// dataset `cdsLocEmpresa` stands on the chosen row as well.
class TFrmPesquisaEmpresa : public TFrmPesquisa {
    Q_OBJECT
public:
    // On the accounting connection of `dm`.
    explicit TFrmPesquisaEmpresa(QWidget *owner = nullptr);
    // On another connection (tests).
    explicit TFrmPesquisaEmpresa(plat::FbConnection &conexao, QWidget *owner = nullptr);
    ~TFrmPesquisaEmpresa() override;

    // Fields of the grid's current row as text ("" when the list is empty).
    QString EMPRESA() const;
    QString NOME() const;

    // The search's SQL is set each time the window is shown.
    void FormShow() override;

    plat::FbDataset cdsLocEmpresa;

private:
    void monta();

    QPushButton *btnOk;
    QPushButton *BitBtn1;
};

extern TFrmPesquisaEmpresa *FrmPesquisaEmpresa;
