#pragma once
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"
#include "shell/ProgramEnd.h"

#include <QObject>
#include <QString>
#include <memory>

class IPCASP;

// The main data module: the two database connections of the system, the
// general-purpose dataset, the chart-of-accounts datasets and the client
// table. Everything that touches a database goes through `dm`.
class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(QObject *owner = nullptr);
    ~Tdm() override;

    // The create handler: opens the client table (first use of `Conexao`)
    // and builds the classification object. Called by the program entry
    // right after construction.
    void DataModuleCreate();
    // Runs before every connect of `Conexao` / `ConexaoPCASP`.
    void ConexaoBeforeConnect(plat::FbConnection &c);
    void ConexaoPCASPBeforeConnect(plat::FbConnection &c);
    // The schema gate: true when VERSAO's script number is at least 10974.
    bool VerificaVersaoBanco(bool mostraMensagem);

    plat::FbConnection Conexao{QStringLiteral("FBConnection")};
    plat::FbConnection ConexaoPCASP{QStringLiteral("FBConnection")};
    plat::FbDataset cdsAUX{Conexao, QStringLiteral("cdsAUX")};
    plat::FbDataset cdsPCASP{ConexaoPCASP, QStringLiteral("cdsPCASP")};
    plat::FbDataset QrPcasp{ConexaoPCASP, QStringLiteral("QrPcasp")};
    // One row of CADCLI: mexer (exercise year), est (state), clnt1 (client name).
    plat::FbDataset qrCliente{Conexao, QStringLiteral("qrCliente")};

    // The classification object for the client's state and year; empty
    // when building it failed.
    std::shared_ptr<IPCASP> PCASP_OBJ;

private:
    [[noreturn]] void finaliza(const QString &texto);
    // A fatal message has been shown: the program is ending.
    bool finalizando_ = false;
};

// The accounting database of an exercise year, as the accounting
// connection opens it: the "B" location followed by "Tavrik" + year + ".FDB".
QString BaseDoExercicio(const QString &ano);

extern Tdm *dm;
// Exercise year shown in the status bar, month and entity of the journal task.
extern QString Ano;
extern QString Mes;
extern QString EntidadeDiario;
