// The sample installation end to end: a run for its month and entity writes
// two well-formed files, and the month's revenue lines reach Partida.xml;
// the month it ships out of sequence is written with its numbers as they
// are, and with the renumbering's once it has run.
#include "platform/FbDataset.h"
#include "platform/FbScript.h"
#include "platform/Regional.h"
#include "shell/udm_Config.h"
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

QString Golden(const char *nome) { return QStringLiteral(CORVANE_FIXTURES "/../xmlgen/golden/") + QLatin1String(nome); }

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

// How the renumbering ended: "fim", or what stopped it.
struct FimDoAcerto : TObservadorSequencia {
    QString fim;
    void SequenciaRecusada(const QString &m) override { fim = QStringLiteral("recusada: ") + m; }
    void SequenciaAceita() override {}
    void Partes(int) override {}
    void ParteConcluida() override {}
    void FimSequencia() override { fim = QStringLiteral("fim"); }
    void ErroSequencia(std::exception_ptr) override { fim = QStringLiteral("erro"); }
    void LinhasOcupadas(const QString &m) override { fim = QStringLiteral("ocupadas: ") + m; }
};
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

    EXPECT_GT(
        Le(pasta + QStringLiteral("Lancamento.xml"), QStringLiteral("lancamento"), QStringLiteral("numero")).registros,
        0);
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

    QTemporaryDir antes, depois;
    const QString pastaAntes = QDir::toNativeSeparators(antes.path()) + QDir::separator();
    GeraPelaJanela(db, 2, pastaAntes);
    EXPECT_EQ(Conteudo(pastaAntes + QStringLiteral("Lancamento.xml")),
              Conteudo(Golden("lancamento_fevereiro_amostra_antes.xml")));
    EXPECT_EQ(Conteudo(pastaAntes + QStringLiteral("Partida.xml")),
              Conteudo(Golden("partida_fevereiro_amostra_antes.xml")));

    Tdm_Config cfg(db.conn());
    FimDoAcerto fim;
    cfg.setObservador(&fim);
    TPedidoSequencia pedido;
    pedido.mes = 2;
    for (const QString &item : cfg.ListaEntidades())
        if (item.startsWith(QStringLiteral("0001-")))
            pedido.entidade = item;
    cfg.AcertaSequencia(pedido);
    ASSERT_EQ(fim.fim, QStringLiteral("fim"));

    const QString pastaDepois = QDir::toNativeSeparators(depois.path()) + QDir::separator();
    GeraPelaJanela(db, 2, pastaDepois);
    EXPECT_EQ(Conteudo(pastaDepois + QStringLiteral("Lancamento.xml")),
              Conteudo(Golden("lancamento_fevereiro_amostra_depois.xml")));
    EXPECT_EQ(Conteudo(pastaDepois + QStringLiteral("Partida.xml")),
              Conteudo(Golden("partida_fevereiro_amostra_depois.xml")));
}
