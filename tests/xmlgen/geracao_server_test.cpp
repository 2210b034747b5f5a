// Runs against a Firebird server, where other workstations work on the same
// database and write into the same folders meanwhile.
#include "platform/FbConnection.h"
#include "platform/FbScript.h"
#include "platform/Regional.h"
#include "support/Conteudo.h"
#include "support/GeracaoDb.h"
#include "support/MessageRecorder.h"
#include "support/ServidorDeTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
QString env(const char *n) { return qEnvironmentVariable(n); }

// Hears a run and acts once its Partida pass has begun.
class AoComecarPartida : public TObservadorGeracao {
public:
    explicit AoComecarPartida(std::function<void()> acao) : acao_(std::move(acao)) {}
    void CampoRecusado(CampoPedido) override {}
    void InicioGeracao(int) override {}
    void Etapa(const QString &) override {}
    void Partes(int) override {}
    void ParteConcluida() override {}
    void ArquivosConcluidos(int) override {}
    void StatusArquivo(const TStatusArquivo &s) override
    {
        if (s.estado == EstadoArquivo::SendoPreenchido && s.arquivo == QLatin1String("Partida") && acao_) {
            // The action is moved out and the member cleared before it is called. A later Partida
            // report, even one raised while the action itself runs, then finds nothing to do. The
            // explicit nullptr is there because a moved-from std::function is not promised to be
            // empty.
            auto a = std::move(acao_);
            acao_ = nullptr;
            a();
        }
    }
    void FimGeracao() override {}
    void ErroGeracao(const QString &) override {}

private:
    std::function<void()> acao_;
};

class GeracaoServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty host means no server is configured. SetUp then returns before touching either
        // connection or creating the database.
        const QString host = ServidorDeTeste();
        if (host.isEmpty())
            return;
        plat::setRegional(plat::Regional::portuguese());
        // the server process reads and writes this folder
        AbreAoServidor(banco.path());
        // Both connections name the same database file on the same host, so they behave as two
        // workstations attached to one database.
        for (plat::FbConnection *c : {&estacao1, &estacao2}) {
            c->setDatabase(host + QLatin1Char(':') + banco.filePath(QStringLiteral("Tavrik2024.FDB")));
            c->setUser(env("CORVANE_TEST_USER"));
            c->setPassword(env("CORVANE_TEST_PASSWORD"));
        }
        // Only the first station creates the database and loads the schema and the demo data. The
        // second connects afterwards, once the file exists.
        estacao1.createDatabase();
        plat::runScriptFile(estacao1, QStringLiteral(CORVANE_FIXTURES "/accounting.sql"));
        plat::runScriptFile(estacao1, QStringLiteral(CORVANE_FIXTURES "/../../demo/accounting_data.sql"));
        estacao2.connect();
    }
    void TearDown() override
    {
        estacao2.disconnect();
        estacao1.disconnect();
    }

    // March for entity 1 into `pasta`.
    bool Pede(TdmGeraArqXML &g, const QString &pasta)
    {
        // Entity 1, month 3. The folder gets a trailing separator appended here, so the caller
        // passes the bare temporary path.
        TPedidoGeracao p;
        p.mes = 3;
        p.codigo = QStringLiteral("1");
        p.pasta = pasta + QDir::separator();
        // True when the request passes validation. The folder lock is not taken at this point, so
        // two modules can both hold accepted requests for one folder, as the refusal test relies
        // on.
        return !g.TEM_ERRO(p);
    }

    QTemporaryDir banco;
    plat::FbConnection estacao1, estacao2;
};

} // namespace

TEST_F(GeracaoServidor, RenumberingCommittedDuringARunShowsInNeitherFile)
{
    GeracaoDb geracao(estacao1);
    QTemporaryDir antes, durante, depois;
    ASSERT_TRUE(Pede(geracao, antes.path()));
    geracao.Gera_Arq();
    ASSERT_FALSE(geracao.erro);

    // Another workstation renumbers the month once Lancamento.xml is written.
    AoComecarPartida renumera([&] {
        estacao2.execute(QStringLiteral("UPDATE CONDIA_TCE SET SEQ_QUILMAR = SEQ_QUILMAR + 100000 "
                                        "WHERE EXTRACT(MONTH FROM DATAE) = 3 AND UG = 1"));
    });
    geracao.setObservador(&renumera);
    ASSERT_TRUE(Pede(geracao, durante.path()));
    geracao.Gera_Arq();
    ASSERT_FALSE(geracao.erro);
    // Both files equal those of the reference run, so the update committed by the other station
    // after Lancamento.xml did not reach this run's reads of either file.
    EXPECT_TRUE(ParNaPasta(durante.path()) == ParNaPasta(antes.path()));
    // The snapshot ended with the run: the next run reads the new numbers.
    EXPECT_FALSE(estacao1.inTransaction());
    geracao.setObservador(nullptr);
    ASSERT_TRUE(Pede(geracao, depois.path()));
    geracao.Gera_Arq();
    const auto [lancamento, partida] = ParNaPasta(depois.path());
    EXPECT_TRUE(lancamento.contains("<numero>00000100") && partida.contains("<numero>00000100"));
    EXPECT_FALSE(lancamento.contains("<numero>00000000") || partida.contains("<numero>00000000"));
}

TEST_F(GeracaoServidor, SecondRunIntoTheSameFolderIsRefused)
{
    QTemporaryDir referencia, pasta;
    // Only the report that Partida is being filled fires the action. It then runs after
    // Lancamento.xml is complete and before any Partida row is written.
    GeracaoDb primeira(estacao1), segunda(estacao2);
    ASSERT_TRUE(Pede(primeira, referencia.path()));
    primeira.Gera_Arq();
    ASSERT_FALSE(primeira.erro);

    MessageRecorder rec;
    // Both requests are accepted up front: the refusal has to come from Gera_Arq, not from
    // validation.
    ASSERT_TRUE(Pede(primeira, pasta.path()));
    ASSERT_TRUE(Pede(segunda, pasta.path()));
    bool segundaRecusada = false;
    AoComecarPartida outraEstacao([&] {
        // The second station's whole run happens inside the first run's Partida report, while the
        // first still holds the folder.
        segunda.Gera_Arq();
        segundaRecusada = segunda.erro;
    });
    primeira.setObservador(&outraEstacao);
    primeira.Gera_Arq();

    EXPECT_TRUE(segundaRecusada);
    EXPECT_FALSE(primeira.erro);
    EXPECT_EQ(
        rec.texts(),
        QStringList{QStringLiteral("Outra geração de arquivos está em andamento nesta pasta. Aguarde o término e tente "
                                   "novamente.")});
    EXPECT_TRUE(ParNaPasta(pasta.path()) == ParNaPasta(referencia.path()));
    // Hidden entries are listed too, so a lock file or temporary left behind by either run would
    // show up here.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Lancamento.xml", "Partida.xml"}));
}
