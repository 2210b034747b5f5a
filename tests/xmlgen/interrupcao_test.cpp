// Runs killed midway: a generation run in a process of its own (gera_filho)
// on a large month, killed at several moments (once by its own exit), must
// end and leave the folder with its old pair or the new one, and the next
// run must leave nothing behind.
#include "support/Conteudo.h"
#include "support/FixtureDb.h"
#include "support/MesGrande.h"
#include "xmlgen/FolderLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Enough copies of the sample month for a run of a second or two.
constexpr int kCopias = 300;

// A folder's Lancamento.xml and Partida.xml, as ParNaPasta reads them.
using Par = std::pair<QByteArray, QByteArray>;

// One child run into `pasta`; with `matarEm`, killed once it has written
// that many rows (the child waits for the test after each report of its
// progress, so the kill lands there, whatever the machine's load), or with
// `sair` told to exit there.
class Filho {
public:
    Filho(const QString &banco, const QString &pasta) : banco_(banco), pasta_(pasta)
    {
        p_.setProgram(QStringLiteral(CORVANE_GERA_FILHO));
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    void Roda(std::optional<qint64> matarEm = std::nullopt, bool sair = false)
    {
        QStringList args{banco_, pasta_};
        if (matarEm)
            args << QStringLiteral("passo");
        p_.setArguments(args);
        p_.start();
        ASSERT_TRUE(p_.waitForStarted());
        while (p_.state() != QProcess::NotRunning || p_.canReadLine()) {
            if (!p_.canReadLine() && !p_.waitForReadyRead(60000) && !p_.canReadLine())
                break;
            while (p_.canReadLine()) {
                const QByteArray l = p_.readLine().trimmed();
                linhas << QString::fromUtf8(l);
                if (l.startsWith("partes ") && matarEm && !morto) {
                    if (l.mid(7).toLongLong() >= *matarEm) {
                        if (sair) {
                            p_.write("sai\n");
                            p_.waitForBytesWritten(60000);
                        } else {
                            ::kill(pid_t(p_.processId()), SIGKILL);
                        }
                        morto = true;
                    } else {
                        p_.write("\n");
                        p_.waitForBytesWritten(60000);
                    }
                }
                if (l.startsWith("fim "))
                    partes = l.mid(4).toLongLong();
            }
        }
        if (!p_.waitForFinished(60000) && p_.state() != QProcess::NotRunning) {
            linhas << QStringLiteral("(still running after 60 s)");
            p_.kill();
            p_.waitForFinished(60000);
            saida = -2;
            return;
        }
        saida = p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
    }

    QStringList linhas;
    qint64 partes = -1;
    bool morto = false;
    int saida = -1;

private:
    QString banco_, pasta_;
    QProcess p_;
};

QStringList NomesNaPasta(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(Interrupcao, KilledRunLeavesTheOldPairOrTheNewOneAndTheNextRunCleansUp)
{
    FixtureDb db;
    CarregaMesGrande(db, kCopias);
    db.detach(); // the children open the database themselves

    // A complete run: the new pair, and the rows a run writes.
    QTemporaryDir referencia, dir;
    Filho completo(db.accountingPath(), referencia.path());
    completo.Roda();
    ASSERT_EQ(completo.saida, 0) << completo.linhas.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(completo.partes, 10000);
    const Par novo = ParNaPasta(referencia.path());
    EXPECT_EQ(NomesNaPasta(referencia.path()), (QStringList{"Lancamento.xml", "Partida.xml"}));

    const QString pasta = dir.path();
    {
        QFile f(pasta + QStringLiteral("/notas.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("what the user keeps here\n");
    }
    const Par antigo{"old Lancamento\n", "old Partida\n"};
    int mortos = 0;
    for (const double fracao : {0.3, 0.5, 0.7, 0.85}) {
        SCOPED_TRACE(fracao);
        for (const auto &[nome, conteudo] :
             {std::pair{"/Lancamento.xml", antigo.first}, std::pair{"/Partida.xml", antigo.second}}) {
            QFile f(pasta + QLatin1String(nome));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        // one run leaves by exit() instead, as the windowing code does when
        // its display goes away, the database engine still attached
        const bool sair = fracao == 0.5;
        Filho f(db.accountingPath(), pasta);
        f.Roda(qint64(fracao * double(completo.partes)), sair);
        mortos += f.morto;
        if (sair)
            EXPECT_EQ(f.saida, 1) << f.linhas.join(QLatin1Char('|')).toStdString();
        const Par agora = ParNaPasta(pasta);
        EXPECT_TRUE(agora == antigo || agora == novo) << f.linhas.join(QLatin1Char('|')).toStdString();
    }
    // The kills came midway, and left their temporary files.
    EXPECT_EQ(mortos, 4);
    EXPECT_GT(NomesNaPasta(pasta).size(), 3);

    // While another run holds the folder, a run is refused and touches nothing.
    {
        const QStringList antes = NomesNaPasta(pasta);
        const FolderLock outra(pasta);
        ASSERT_EQ(outra.state(), FolderLock::State::Held);
        Filho recusado(db.accountingPath(), pasta);
        recusado.Roda();
        EXPECT_EQ(recusado.saida, 1);
        EXPECT_TRUE(recusado.linhas.contains(QStringLiteral(
            "mensagem Outra geração de arquivos está em andamento nesta pasta. Aguarde o término e tente novamente.")))
            << recusado.linhas.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(NomesNaPasta(pasta), antes);
    }

    // The next complete run: the new pair, the user's file, nothing else.
    Filho seguinte(db.accountingPath(), pasta);
    seguinte.Roda();
    EXPECT_EQ(seguinte.saida, 0);
    EXPECT_EQ(NomesNaPasta(pasta), (QStringList{"Lancamento.xml", "Partida.xml", "notas.txt"}));
    EXPECT_TRUE(ParNaPasta(pasta) == novo);
}
