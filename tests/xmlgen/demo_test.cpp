// The sample installation end to end: a run for its month and entity writes
// two well-formed files, and the month's revenue lines reach Partida.xml;
// the month it ships out of sequence is written with its numbers as they
// are, and with the renumbering's once it has run.
#include "platform/FbDataset.h"
#include "platform/FbScript.h"
#include "platform/Regional.h"
#include "shell/udm_Config.h"
#include "support/AcertoDeSequencia.h"
#include "support/Conteudo.h"
#include "support/FixtureDb.h"
#include "support/GeracaoDb.h"
#include "support/MessageRecorder.h"
#include "support/TelaGeracao.h"
#include "xmlgen/UGeraArquivoXML.h"
#include "xmlgen/udmGeraArqXML.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {
const QString kDemo = QStringLiteral(CORVANE_FIXTURES "/../../demo/");

// Counts the record elements and collects one child's values; fails the
// test when the file is not well-formed XML.
struct Lido {
    int registros = 0;
    QStringList valores;
};
Lido Le(const QString &path, const QString &registro, const QString &filho)
{
    Lido l;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader r(&f);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == registro)
            ++l.registros;
        else if (r.name() == filho)
            l.valores << r.readElementText();
    }
    EXPECT_FALSE(r.hasError()) << path.toStdString() << ": " << r.errorString().toStdString();
    return l;
}

// The sample's two databases.
void CarregaAmostra(FixtureDb &db)
{
    plat::runScriptFile(db.conn(), kDemo + QStringLiteral("accounting_data.sql"));
    plat::runScriptFile(db.pcasp(), kDemo + QStringLiteral("pcasp_data.sql"));
}

// A run through the generation window for month `mes` of entity 1 into
// `pasta` (ending in a separator), as the user asks for it.
void GeraPelaJanela(FixtureDb &db, int mes, const QString &pasta)
{
    GeracaoDb dm(db.conn());
    QPointer<TfrmGeraArquivoXML> janela = new TfrmGeraArquivoXML(dm);
    const TelaGeracao tela(janela);
    janela->show();
    tela.edCaminho->setText(pasta);
    tela.cboMes->setCurrentIndex(mes - 1);
    tela.edEmpresa->setText(QStringLiteral("1"));
    MessageRecorder rec;
    janela->btnGeraArqClick();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tela.lblArq->text(), QStringLiteral("ARQUIVOS GERADOS."));
    delete janela.data();
}

}

TEST(Demo, MarchRunForThePrefeituraWritesBothFiles)
{
    plat::setRegional(plat::Regional::portuguese());
    FixtureDb db;
    CarregaAmostra(db);

    // the revenue accounts the demo month moves, straight from the journal
    plat::FbDataset ds(db.conn(), QStringLiteral("ds"));
    ds.setCommandText(QStringLiteral("SELECT COUNT(*) N FROM CONDIA_TCE WHERE UG = 1 AND EXTRACT(MONTH FROM DATAE) = 3 "
                                     "AND SEQ_QUILMAR IS NOT NULL AND (BALCO LIKE '621%' OR BALCO LIKE '4%')"));
    ds.open();
    ASSERT_GT(ds.fieldByName(QStringLiteral("N")).asInteger(), 0) << "the demo month has no revenue lines";

    QTemporaryDir tmp;
    const QString pasta = QDir::toNativeSeparators(tmp.path()) + QDir::separator();
    GeraPelaJanela(db, 3, pasta);

    // March counts on from February's last entry, 7
    const Lido lancamento =
        Le(pasta + QStringLiteral("Lancamento.xml"), QStringLiteral("lancamento"), QStringLiteral("numero"));
    EXPECT_GT(lancamento.registros, 0);
    EXPECT_EQ(lancamento.valores.value(0), QStringLiteral("00000000008"));
    const Lido partida = Le(pasta + QStringLiteral("Partida.xml"), QStringLiteral("partida"), QStringLiteral("codigo"));
    EXPECT_GT(partida.registros, 0);
    bool receita = false;
    for (const QString &c : partida.valores)
        receita = receita || c.startsWith(QLatin1String("621")) || c.startsWith(QLatin1Char('4'));
    EXPECT_TRUE(receita) << partida.valores.join(QLatin1Char(' ')).toStdString();
}

// February of the Prefeitura ships with a number skipped (6) and one given
// to two entries (5): the files carry them as they are until the month is
// renumbered, and then carry 5, 6 and 7 in the order of the entries.
TEST(Demo, FebruaryOfThePrefeituraIsWrittenWithTheRenumberingsNumbersOnceItRan)
{
    plat::setRegional(plat::Regional::portuguese());
    FixtureDb db;
    CarregaAmostra(db);

    // February into a folder of its own, then its two files against the
    // expected ones of `quando` ("antes" or "depois" of the renumbering).
    const auto geraEConfere = [&db](const char *quando) {
        SCOPED_TRACE(quando);
        QTemporaryDir tmp;
        const QString pasta = QDir::toNativeSeparators(tmp.path()) + QDir::separator();
        GeraPelaJanela(db, 2, pasta);
        const auto [lancamento, partida] = ParNaPasta(pasta);
        EXPECT_EQ(lancamento,
                  Conteudo(Golden(QStringLiteral("lancamento_fevereiro_amostra_%1.xml").arg(QLatin1String(quando)))));
        EXPECT_EQ(partida,
                  Conteudo(Golden(QStringLiteral("partida_fevereiro_amostra_%1.xml").arg(QLatin1String(quando)))));
    };
    geraEConfere("antes");

    Tdm_Config cfg(db.conn());
    RelatoSequencia relato;
    cfg.setObservador(&relato);
    cfg.AcertaSequencia(PedidoDaLista(cfg, 2, QStringLiteral("0001")));
    ASSERT_EQ(relato.eventos.value(relato.eventos.size() - 1), QStringLiteral("fim"));

    geraEConfere("depois");
}
