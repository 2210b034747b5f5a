#include "shell/BaseDados.h"

#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataTavrik.h"
#include "platform/DbError.h"
#include "platform/FbClient.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "shell/Caminhos.h"
#include "shell/uAppException.h"

Tdm *dm = nullptr;
QString Ano;
QString Mes;
QString EntidadeDiario;

namespace {
const QString kSecao = QStringLiteral("Tavrik");
const QString kTitulo = QStringLiteral("Erro na Base de Dados");
const QString kSemBaseDoAno = QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
const QString kSemBasePcasp =
    QStringLiteral("Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.");

void parametrosComuns(plat::FbConnection &c)
{
    AplicaLogin(c);
    c.setRole(QStringLiteral("RoleName"));
}
}

void Tdm::finaliza(const QString &texto)
{
    plat::showMessage(kTitulo, plat::MsgIcon::Error, texto);
    finalizando_ = true;
    throw ProgramEnd{};
}

QString BaseDoExercicio(const QString &ano)
{
    return RetornaCaminho(QStringLiteral("B")) + QStringLiteral("Tavrik") + ano + QStringLiteral(".FDB");
}

Tdm::Tdm(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("dm"));
    Conexao.setBeforeConnect([this](plat::FbConnection &c) { ConexaoBeforeConnect(c); });
    // The chart of accounts is opened for each of its queries and is small:
    // it keeps the engine's default cache.
    Conexao.setEmbeddedCacheBytes(plat::kJournalCacheBytes);
    ConexaoPCASP.setBeforeConnect([this](plat::FbConnection &c) { ConexaoPCASPBeforeConnect(c); });
    // A database found by the before-connect handler's test that is gone
    // when the connection opens it (removed, renamed, a share lost in
    // between) is a database that cannot be opened, as the test would say.
    Conexao.setOnConnectError([this](plat::FbConnection &, const plat::DbError &e) {
        if (e.kind() == plat::DbErrorKind::DatabaseMissing)
            finaliza(kSemBaseDoAno);
    });
    ConexaoPCASP.setOnConnectError([this](plat::FbConnection &, const plat::DbError &e) {
        if (e.kind() == plat::DbErrorKind::DatabaseMissing)
            finaliza(kSemBasePcasp);
    });
    qrCliente.setCommandText(QStringLiteral("SELECT * FROM CADCLI"));
    setReconectaConexao([this] {
        // the chart-of-accounts connection opens for each query: a lost one
        // is let go, to be opened afresh by its next query
        if (ConexaoPCASP.lost())
            ConexaoPCASP.disconnect();
        Conexao.reconnect();
    });
}

Tdm::~Tdm()
{
    setReconectaConexao({});
    if (dm == this)
        dm = nullptr;
}

void Tdm::DataModuleCreate()
{
    try {
        qrCliente.open();
        const QString est = qrCliente.fieldByName(QStringLiteral("est")).asString().trimmed();
        const QString mexer = qrCliente.fieldByName(QStringLiteral("mexer")).asString().trimmed();
        PCASP_OBJ = CriaPCASP(est, mexer, std::make_shared<TPCASPDataTavrik>(Conexao, ConexaoPCASP));
    } catch (const ProgramEnd &) {
        throw;
    } catch (...) {
        // reported, and start-up goes on without what failed
        TrataExcecao(std::current_exception());
    }
}

void Tdm::ConexaoBeforeConnect(plat::FbConnection &c)
{
    // code that still runs while the event loop is being left opens nothing
    // and shows no second message
    if (finalizando_)
        throw ProgramEnd{};
    RetornaDiretorioIni(QStringLiteral("Tavrik.INI"));
    const plat::IniFile ini(ArquivoIni());
    const QString ano = ini.readString(kSecao, QStringLiteral("ano"));
    const QString dll = ini.readString(kSecao, QStringLiteral("DLL"));
    Ano = ano;
    // the year goes into a file name: anything but four digits cannot name a database
    if (!AnoValido(ano)
        || !TestaBaseDados(QStringLiteral("Tavrik") + ano + QStringLiteral(".FDB"), QStringLiteral("D")))
        finaliza(kSemBaseDoAno);
    c.setVendorLib(dll.isEmpty() ? QStringLiteral("gds32.DLL") : dll);
    c.setDatabase(BaseDoExercicio(ano));
    c.setCharSet(QString());
    parametrosComuns(c);
}

void Tdm::ConexaoPCASPBeforeConnect(plat::FbConnection &c)
{
    if (finalizando_)
        throw ProgramEnd{};
    RetornaDiretorioIni(QStringLiteral("Tavrik.INI"));
    const plat::IniFile ini(ArquivoIni());
    QString dll = ini.readString(kSecao, QStringLiteral("DLL"), QStringLiteral("FBCLIENT.DLL"));
    if (dll.isEmpty())
        dll = QStringLiteral("FBCLIENT.DLL");
    // The configured driver library is the database client library.
    try {
        plat::FbClient::get(dll);
    } catch (const plat::DbError &) {
        finaliza(QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                                "(dbxfb.dlll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador "
                                "automático e marque a opção \"Biblioteca para Conexão Nova\" .\r\rO Sistema será "
                                "finalizado."));
    }
    if (!TestaBaseDados(QStringLiteral("TCE_PCASP.FDB"), QStringLiteral("TD")))
        finaliza(kSemBasePcasp);
    c.setVendorLib(dll);
    c.setDatabase(RetornaCaminho(QStringLiteral("TB")) + QStringLiteral("TCE_PCASP.FDB"));
    c.setCharSet(QStringLiteral("WIN1252"));
    parametrosComuns(c);
}

bool Tdm::VerificaVersaoBanco(bool mostraMensagem)
{
    cdsAUX.open(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    qint64 script = 0;
    QString texto;
    if (!cdsAUX.eof()) {
        const plat::FbField f = cdsAUX.fieldByName(QStringLiteral("NROSCRIPT"));
        script = f.asInteger();
        texto = f.asString();
    }
    const bool ok = script >= 10974;
    if (!ok && mostraMensagem)
        plat::showMessage(QStringLiteral("Atenção"), plat::MsgIcon::Information,
                          QStringLiteral("Para utilizar essa versão do Dereruv IDA! É necessário ATUALIZAR O TABDEF no "
                                         "mínimo para o script ")
                              + QStringLiteral("10974") + QStringLiteral(" !") + QLatin1Char('\r')
                              + QStringLiteral("O script atual do seu banco de dados é ") + texto + QStringLiteral(".")
                              + QLatin1Char('\r') + QStringLiteral("O módulo será finalizado!"));
    cdsAUX.close();
    return ok;
}
