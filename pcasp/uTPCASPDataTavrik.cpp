/*
 * Runs SQL on one of two database connections and copies the whole result into a TDataPacket of
 * text values. Both query methods open a dataset, pass it to CopiaDataPacket and then close it.
 * Only the chart-of-accounts path also disconnects its connection afterwards.
 */
#include "pcasp/uTPCASPDataTavrik.h"

#include "platform/FbConnection.h"
#include "platform/FbDataset.h"

TPCASPDataTavrik::TPCASPDataTavrik(plat::FbConnection &Conexao, plat::FbConnection &ConexaoPCASP)
    : FConexao(Conexao), FConexaoPCASP(ConexaoPCASP)
{}

TDataPacket CopiaDataPacket(plat::FbDataset &ds)
{
    TDataPacket pacote(ds.fieldNames());
    const int n = ds.fieldCount();
    for (ds.first(); !ds.eof(); ds.next()) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i) {
            const plat::FbField f = ds.field(i);
            // Every non-null value is carried as its string form, so numbers and dates reach the
            // packet as text, and SQL NULL becomes an invalid QVariant.
            linha.append(f.isNull() ? QVariant() : QVariant(f.asString()));
        }
        pacote.appendRow(std::move(linha));
    }
    return pacote;
}

TDataPacket TPCASPDataTavrik::RetornaDadosPCASP(const QString &SQL, const QVariantList &Params)
{
    plat::FbDataset cds(FConexaoPCASP, QStringLiteral("cdsPCASP"));
    // A failed open leaves the connection as it is; the next query reuses it.
    cds.open(SQL, Params);

    // Once the query ran, the connection is closed whatever the copy does.
    struct Desconecta {
        plat::FbDataset &cds;
        plat::FbConnection &conexao;
        ~Desconecta()
        {
            cds.close();
            conexao.disconnect();
        }
    } desconecta{cds, FConexaoPCASP};

    return CopiaDataPacket(cds);
}

TDataPacket TPCASPDataTavrik::RetornaDadosContabil(const QString &SQL, const QVariantList &Params)
{
    plat::FbDataset cds(FConexao, QString());
    cds.open(SQL, Params);
    TDataPacket pacote = CopiaDataPacket(cds);
    cds.close();
    return pacote;
}
