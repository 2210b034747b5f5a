/*
 * Tests TPCASPDataTavrik, which runs queries on an accounting connection and on a second
 * connection, and tests CriaPCASP built over it. Bancos seeds one CADCLI client row on the first
 * connection and one ESTADOS_PCASP row for PA on the second, then counts the second connection's
 * connects. The tests check that RetornaDadosPCASP connects for each query and disconnects after a
 * success but stays connected after a failure. They check that RetornaDadosContabil leaves its
 * connection open and never connects the second one, and how many second-database queries the
 * classification object makes.
 */
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataTavrik.h"
#include "support/FixtureDb.h"

#include "platform/DbError.h"

#include <gtest/gtest.h>

namespace {

// The two fixture databases behind the data access, with a counter on the
// chart-of-accounts connection's before-connect handler.
struct Bancos {
    FixtureDb fx;
    plat::FbConnection &conexao = fx.conn();
    plat::FbConnection &conexaoPCASP = fx.pcasp();
    // Incremented by the before-connect handler, so it counts only the connects made after the
    // constructor.
    int conexoesPCASP = 0;

    Bancos()
    {
        conexao.execute(
            QStringLiteral("insert into CADCLI (CODCLI, MEXER, EST, CLNT1, CGC, PCASP) values (1, ?, ?, ?, ?, ?)"),
            {QStringLiteral("2014"), QStringLiteral("PA"), QStringLiteral("Município"),
             QStringLiteral("11.111.111/0001-11"), QStringLiteral("S")});
        conexaoPCASP.execute(
            QStringLiteral("insert into ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, "
                           "UTILIZA_PLANO_PADRAO, EXERC_INICIAL) values (?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("PA"), QStringLiteral("Pará"), QStringLiteral("S"), QStringLiteral("N"),
             QStringLiteral("S"), QStringLiteral("2015")});
        // Seeding connected the second database. Disconnecting here, before the handler is set,
        // keeps the seeding out of the count and makes the first query under test connect again.
        conexaoPCASP.disconnect();
        // The handler keeps a pointer to this object, so each connect lands in the conexoesPCASP
        // of the Bancos that set it.
        conexaoPCASP.setBeforeConnect([this](plat::FbConnection &) { ++conexoesPCASP; });
    }
};

TEST(TPCASPDataTavrik, EveryChartOfAccountsQueryConnectsAgainAndEndsDisconnected)
{
    Bancos b;
    TPCASPDataTavrik acesso(b.conexao, b.conexaoPCASP);

    const TDataPacket pa = acesso.RetornaDadosPCASP(
        QStringLiteral("select NOME, UTILIZA_PLANO_PADRAO, EXERC_INICIAL from ESTADOS_PCASP where uf = ?"),
        {QStringLiteral("PA")});
    EXPECT_EQ(b.conexoesPCASP, 1);
    EXPECT_FALSE(b.conexaoPCASP.connected());
    ASSERT_EQ(pa.recordCount(), 1);
    // Field names come back in upper case (see the second query below), yet they are read here in
    // lower case, so the name lookup ignores case.
    EXPECT_EQ(pa.asString(0, QStringLiteral("nome")), QStringLiteral("Pará"));
    EXPECT_EQ(pa.asString(0, QStringLiteral("utiliza_plano_padrao")), QStringLiteral("S"));

    // no row: the columns are still there and read empty
    const TDataPacket nada = acesso.RetornaDadosPCASP(
        QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = ?"), {QStringLiteral("XX")});
    EXPECT_EQ(b.conexoesPCASP, 2);
    EXPECT_FALSE(b.conexaoPCASP.connected());
    EXPECT_EQ(nada.recordCount(), 0);
    EXPECT_EQ(nada.fieldNames(), QStringList{QStringLiteral("EXERC_INICIAL")});
    // Reading row 0 of an empty packet gives an empty text, not an error.
    EXPECT_EQ(nada.asString(0, QStringLiteral("EXERC_INICIAL")), QString());
}

TEST(TPCASPDataTavrik, FailedChartOfAccountsQueryRaisesAndKeepsTheConnection)
{
    Bancos b;
    TPCASPDataTavrik acesso(b.conexao, b.conexaoPCASP);
    EXPECT_THROW(acesso.RetornaDadosPCASP(QStringLiteral("select nada from TABELA_QUE_NAO_EXISTE")), plat::DbError);
    // The failed query connected once and left the connection open.
    EXPECT_EQ(b.conexoesPCASP, 1);
    EXPECT_TRUE(b.conexaoPCASP.connected());
    // the next query reuses the connection left open, then closes it
    acesso.RetornaDadosPCASP(QStringLiteral("select uf from ESTADOS_PCASP"));
    // Still one connect: the open connection is reused, and it is closed after this successful
    // query.
    EXPECT_EQ(b.conexoesPCASP, 1);
    EXPECT_FALSE(b.conexaoPCASP.connected());
}

TEST(TPCASPDataTavrik, AccountingQueriesLeaveTheConnectionOpen)
{
    Bancos b;
    TPCASPDataTavrik acesso(b.conexao, b.conexaoPCASP);
    const TDataPacket cli = acesso.RetornaDadosContabil(QStringLiteral("select pcasp, cgc from cadcli"));
    ASSERT_EQ(cli.recordCount(), 1);
    EXPECT_EQ(cli.asString(0, 0), QStringLiteral("S"));
    EXPECT_EQ(cli.asString(0, QStringLiteral("CGC")), QStringLiteral("11.111.111/0001-11"));
    EXPECT_TRUE(b.conexao.connected());

    EXPECT_THROW(acesso.RetornaDadosContabil(QStringLiteral("select coluna_que_nao_existe from cadcli")),
                 plat::DbError);
    EXPECT_TRUE(b.conexao.connected());
    EXPECT_EQ(
        acesso.RetornaDadosContabil(QStringLiteral("select est from cadcli where codcli = ?"), {1}).asString(0, 0),
        QStringLiteral("PA"));
    // None of the accounting queries, failed or not, connected the second database.
    EXPECT_EQ(b.conexoesPCASP, 0);
}

TEST(TPCASPDataTavrik, ClassificationObjectOverTheDatabases)
{
    Bancos b;
    std::shared_ptr<IPCASP> pcasp = CriaPCASP(QStringLiteral("PA"), QStringLiteral("2014"),
                                              std::make_shared<TPCASPDataTavrik>(b.conexao, b.conexaoPCASP));
    // construction: one chart-of-accounts query, which opens and closes that database once
    EXPECT_EQ(b.conexoesPCASP, 1);
    EXPECT_FALSE(b.conexaoPCASP.connected());
    // The expected values follow the seeded PA row. Its revenue flag 'S' and plan flag 'S' give
    // SP, and its expense flag 'N' keeps PA.
    EXPECT_EQ(pcasp->Get_UF_RECEITA(), QStringLiteral("SP"));
    EXPECT_EQ(pcasp->Get_UF_DESPESA(), QStringLiteral("PA"));
    EXPECT_EQ(pcasp->Get_UF_PLANO(), QStringLiteral("SP"));
    EXPECT_TRUE(pcasp->GetUtilizaPlanoPadrao());
    // PA in 2014 with the client's flag on: no further query
    EXPECT_TRUE(pcasp->UtilizaSubdesdobro());
    EXPECT_EQ(b.conexoesPCASP, 1);

    // with the flag off the first exercise (2015) decides, through one more query
    b.conexao.execute(QStringLiteral("update CADCLI set PCASP = ?"), {QStringLiteral("N")});
    pcasp = CriaPCASP(QStringLiteral("PA"), QStringLiteral("2014"),
                      std::make_shared<TPCASPDataTavrik>(b.conexao, b.conexaoPCASP));
    // With the client's flag 'N', exercise 2014 lies before the seeded first exercise 2015, so the
    // chart is not in use.
    EXPECT_FALSE(pcasp->UtilizaPcasp());
    // The count is 3: one connect for the first object's construction, one for this object's
    // construction, and one for the first-exercise query.
    EXPECT_EQ(b.conexoesPCASP, 3);
    EXPECT_FALSE(b.conexaoPCASP.connected());
}

TEST(TPCASPDataTavrik, OddStateCodesFindNoRowInsteadOfFailing)
{
    Bancos b;
    // quotes stay inside the value; a code longer than the uf column is no error
    for (const QString &uf : {QStringLiteral("' or ''='"), QStringLiteral("PAX")}) {
        std::shared_ptr<IPCASP> pcasp =
            CriaPCASP(uf, QStringLiteral("2019"), std::make_shared<TPCASPDataTavrik>(b.conexao, b.conexaoPCASP));
        // No row is found, so the given code stands for both revenue and plan, and the chart
        // counts as used.
        EXPECT_EQ(pcasp->Get_UF_RECEITA(), uf);
        EXPECT_EQ(pcasp->Get_UF_PLANO(), uf);
        EXPECT_FALSE(pcasp->GetUtilizaPlanoPadrao());
        EXPECT_TRUE(pcasp->UtilizaPcasp());
    }
}

} // namespace
