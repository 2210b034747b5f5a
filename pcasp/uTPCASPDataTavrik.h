#pragma once
#include "pcasp/uIPCASP.h"

namespace plat {
class FbConnection;
class FbDataset;
}

// The classification's data access over the main data module's two
// connections: the accounting database (`Conexao`) and the chart-of-accounts
// database (`ConexaoPCASP`). Both connections must outlive this object.
class TPCASPDataTavrik : public IPCASPDataAccess {
public:
    TPCASPDataTavrik(plat::FbConnection &Conexao, plat::FbConnection &ConexaoPCASP);

    // Runs the query on the chart-of-accounts database and then disconnects
    // it, so its before-connect handler runs again before the next query.
    TDataPacket RetornaDadosPCASP(const QString &SQL, const QVariantList &Params = {}) override;
    // Runs the query on the accounting database, which stays as it was.
    TDataPacket RetornaDadosContabil(const QString &SQL, const QVariantList &Params = {}) override;

private:
    plat::FbConnection &FConexao;
    plat::FbConnection &FConexaoPCASP;
};

// The whole result of an open dataset (column names and every row, from the
// first); the dataset's position afterwards is undefined.
TDataPacket CopiaDataPacket(plat::FbDataset &ds);
