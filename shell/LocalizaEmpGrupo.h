#pragma once
#include "shell/LocalizaEmpresa.h"

class QLabel;

// Modal search of a group of entities. Typical use:
//     TFLocalizaEmpGrupo dlg(this);
//     if (dlg.exec() == QDialog::Accepted) { dlg.GRUPO(); dlg.DESCRICAO(); }
// A double click and "&Confirmar" confirm; Enter does not; Esc and
// "Cancela&r" cancel. On OK the dataset `cdsLocGrupo` stands on the chosen
// row as well.
class TFLocalizaEmpGrupo : public TFrmPesquisa {
    Q_OBJECT
public:
    // On the accounting connection of `dm`.
    explicit TFLocalizaEmpGrupo(QWidget *owner = nullptr);
    // On another connection (tests).
    explicit TFLocalizaEmpGrupo(plat::FbConnection &conexao, QWidget *owner = nullptr);
    ~TFLocalizaEmpGrupo() override;

    // Fields of the grid's current row as text ("" when the list is empty).
    QString GRUPO() const;
    QString DESCRICAO() const;

    plat::FbDataset cdsLocGrupo;

private:
    void monta();

    QLabel *PnTitulo;
    QWidget *PnConf;
    QPushButton *btnok;
    QPushButton *btncancel;
};

extern TFLocalizaEmpGrupo *FLocalizaEmpGrupo;
