// The journal-sequence renumbering: the configuration data module without a
// window (the entity list, the checks before a run, the numbers a run gives
// each line, a run that fails halfway or meets held lines), and the
// configuration window that turns the user's choice into a request and
// shows the reports.
#include "SequenciaOcupada.h"
#include "components/EDBDate.h"
#include "platform/FbDataset.h"
#include "platform/FbScript.h"
#include "platform/Fonts.h"
#include "platform/Regional.h"
#include "platform/TaskGuard.h"
#include "shell/BaseDados.h"
#include "shell/LocalizaEmpresa.h"
#include "shell/UConfig.h"
#include "shell/uAppException.h"
#include "shell/udm_Config.h"
#include "support/AcertoDeSequencia.h"
#include "support/FixtureDb.h"
#include "support/JournalLine.h"
#include "support/MesGrande.h"
#include "support/MessageRecorder.h"
#include "support/Telas.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QEventLoop>
#include <QFontInfo>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {
const QString kSucesso = QStringLiteral("Acerto de Sequencial do Lançamento efetuado com sucesso!!!");

QVariantMap Entidade(int codigo, const QString &nome, const QString &tipo, const QVariant &trava,
                     const QVariant &travaDiario = QVariant(), const QString &incorporado = QStringLiteral("N"))
{
    return {{QStringLiteral("EMPRESA"), codigo},
            {QStringLiteral("NOME"), nome},
            {QStringLiteral("TIPO"), tipo},
            {QStringLiteral("TRAVA"), trava},
            {QStringLiteral("TRAVADIARIO"), travaDiario},
            {QStringLiteral("INCORPORADO"), incorporado}};
}

// A journal line marked by DISCRI so the test can find it again.
void Linha(FixtureDb &db, const QString &marca, int ug, const QVariant &ie, const QDate &data, const QVariant &evento,
           const QVariant &chave, const QVariant &seq, const QVariant &automa = QVariant())
{
    insertJournalLine(db.conn(),
                      {{QStringLiteral("DISCRI"), marca},
                       {QStringLiteral("UG"), ug},
                       {QStringLiteral("IE"), ie},
                       {QStringLiteral("DATAE"), data},
                       {QStringLiteral("EVENTO"), evento},
                       {QStringLiteral("CHAVE"), chave},
                       {QStringLiteral("AUTOMA"), automa},
                       {QStringLiteral("SEQ_QUILMAR"), seq}});
}

// SEQ_QUILMAR of every line by its mark; "" for NULL.
QMap<QString, QString> Numeros(plat::FbConnection &c)
{
    plat::FbDataset ds(c, QStringLiteral("ds"));
    ds.setCommandText(QStringLiteral("SELECT DISCRI, SEQ_QUILMAR FROM CONDIA_TCE"));
    ds.open();
    QMap<QString, QString> m;
    for (; !ds.eof(); ds.next())
        m.insert(ds.fieldByName(QStringLiteral("DISCRI")).asString(),
                 ds.fieldByName(QStringLiteral("SEQ_QUILMAR")).asString());
    return m;
}

int Item(QComboBox *c, const QString &inicio)
{
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(inicio))
            return i;
    return -1;
}

// The database refuses a run that writes `numero` to a line, while the
// object lives: at the write (a check on the column), or at the commit (a
// commit trigger that finds the number), once every line is written.
class NumeroRecusado {
public:
    enum Onde { NaEscrita, NoCommit };
    NumeroRecusado(plat::FbConnection &c, Onde onde, int numero) : c_(c), onde_(onde), numero_(numero)
    {
        if (onde_ == NaEscrita) {
            c_.execute(QStringLiteral("ALTER TABLE CONDIA_TCE ADD CONSTRAINT CK_SEM_%1 CHECK (SEQ_QUILMAR <> %1)")
                           .arg(numero_));
            return;
        }
        c_.execute(QStringLiteral("CREATE EXCEPTION E_SEM_%1 'sem %1'").arg(numero_));
        c_.execute(QStringLiteral("CREATE TRIGGER T_SEM_%1 ON TRANSACTION COMMIT AS BEGIN "
                                  "IF (EXISTS (SELECT 1 FROM CONDIA_TCE WHERE SEQ_QUILMAR = %1)) "
                                  "THEN EXCEPTION E_SEM_%1; END")
                       .arg(numero_));
    }
    ~NumeroRecusado()
    {
        try {
            if (onde_ == NaEscrita) {
                c_.execute(QStringLiteral("ALTER TABLE CONDIA_TCE DROP CONSTRAINT CK_SEM_%1").arg(numero_));
            } else {
                c_.execute(QStringLiteral("DROP TRIGGER T_SEM_%1").arg(numero_));
                c_.execute(QStringLiteral("DROP EXCEPTION E_SEM_%1").arg(numero_));
            }
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
    }
    NumeroRecusado(const NumeroRecusado &) = delete;
    NumeroRecusado &operator=(const NumeroRecusado &) = delete;
    // The text the refusal's message holds.
    QString nome() const { return QString::fromLatin1(onde_ == NaEscrita ? "CK_SEM_%1" : "E_SEM_%1").arg(numero_); }
    const char *onde() const { return onde_ == NaEscrita ? "at the write" : "at the commit"; }

private:
    plat::FbConnection &c_;
    Onde onde_;
    int numero_;
};

// The configuration data module on a fixture database, hearing its reports.
class Config : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setRegional(plat::Regional::portuguese());
        const QDate dez(2024, 12, 31);
        for (const QVariantMap &e :
             {Entidade(1, QStringLiteral("PREFEITURA MUNICIPAL"), QStringLiteral("1"), dez),
              Entidade(2, QStringLiteral("CAMARA MUNICIPAL"), QStringLiteral("2"), dez),
              Entidade(3, QStringLiteral("AUTARQUIA SEM DIARIO"), QStringLiteral("3"), QVariant()),
              Entidade(4, QStringLiteral("INSTITUTO DE PREVIDENCIA"), QStringLiteral("4"), QDate(2024, 3, 15)),
              Entidade(5, QStringLiteral("SERVICO DE AGUA"), QStringLiteral("5"), dez, QDate(2024, 5, 31)),
              Entidade(6, QStringLiteral("ENTIDADE INCORPORADA"), QStringLiteral("1"), dez, QVariant(),
                       QStringLiteral("S")),
              Entidade(7, QStringLiteral("fundo de saúde"), QStringLiteral("3"), dez),
              Entidade(12345, QStringLiteral("ZELADORIA"), QStringLiteral("1"), dez)})
            insertRow(db.conn(), QStringLiteral("TABEMPRESA"), e);
        cfg.setObservador(&relato);
    }
    void TearDown() override { plat::setRegional(plat::Regional::portuguese()); }

    // A request for month `mes` (0: none) and the listed entity whose code
    // reads `codigo` (empty: none).
    TPedidoSequencia Pedido(int mes, const QString &codigo) { return PedidoDaLista(cfg, mes, codigo); }
    // Runs a request; what the module reported.
    QStringList Acerta(const TPedidoSequencia &p)
    {
        relato = RelatoSequencia();
        cfg.AcertaSequencia(p);
        return relato.eventos;
    }

    FixtureDb db;
    Tdm_Config cfg{db.conn()};
    RelatoSequencia relato;
};
}

TEST_F(Config, EntityListLeavesIncorporatedOutAndReadsCodesBackWhole)
{
    // ordered by name as stored; upper case; at least four digits
    EXPECT_EQ(cfg.ListaEntidades(),
              (QStringList{QStringLiteral("0003-AUTARQUIA SEM DIARIO"), QStringLiteral("0002-CAMARA MUNICIPAL"),
                           QStringLiteral("0004-INSTITUTO DE PREVIDENCIA"), QStringLiteral("0001-PREFEITURA MUNICIPAL"),
                           QStringLiteral("0005-SERVICO DE AGUA"), QStringLiteral("12345-ZELADORIA"),
                           QStringLiteral("0007-FUNDO DE SAÚDE")}));
    EXPECT_FALSE(cfg.cdsA.active());

    // a code of five digits is read whole, never as another entity's
    const QStringList fim = {QStringLiteral("aceita"), QStringLiteral("partes 0"), QStringLiteral("fim")};
    for (const auto &[codigo, lido] : {std::pair{QStringLiteral("12345"), QStringLiteral("12345")},
                                       std::pair{QStringLiteral("0007"), QStringLiteral("7")}}) {
        EXPECT_EQ(Acerta(Pedido(3, codigo)), fim);
        EXPECT_EQ(EntidadeDiario, lido);
        EXPECT_EQ(Mes, QStringLiteral("03"));
    }

    // a code the INTEGER column cannot hold names no entity
    for (const QString &codigo : {QStringLiteral("2147483648"), QStringLiteral("999999999999999999")}) {
        TPedidoSequencia p = Pedido(3, QString());
        p.entidade = codigo + QStringLiteral("-FORA DA FAIXA");
        EXPECT_EQ(Acerta(p), QStringList{QStringLiteral("recusada: Código da Entidade Contábil Inválido!")});
    }
}

TEST_F(Config, ChecksBeforeARunRefuseWithTheirMessages)
{
    Linha(db, QStringLiteral("abril5"), 5, 1, QDate(2024, 4, 2), QStringLiteral("E"), QStringLiteral("K"), 77);
    Linha(db, QStringLiteral("abril4"), 4, 1, QDate(2024, 4, 2), QStringLiteral("E"), QStringLiteral("K"), 66);
    const QString travado = QStringLiteral("Não é possivel acertar a numeração do lançamentos do diario, pois o "
                                           "mesmo esta travado até 31/05/2024");
    struct Caso {
        int mes;
        QString entidade;
        QString mensagem; // empty: the run goes on
    };
    const Caso casos[] = {
        {0, QStringLiteral("0001"), QStringLiteral("Informe o Mês!!!")},
        {3, QString(), QStringLiteral("Informe a Entidade!!!")},
        {3, QStringLiteral("0003"), QStringLiteral("Diário Razão não lançado para a Entidade")},
        {4, QStringLiteral("0004"), QStringLiteral("Diário Razão não Lançado para o Mês")},
        {4, QStringLiteral("0005"), travado},
        {1, QStringLiteral("0005"), travado},
        {5, QStringLiteral("0005"), QString()}, // the locked month itself goes on
        {3, QStringLiteral("0004"), QString()}, // the month of trava goes on
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString() + " " + c.entidade.toStdString());
        const QStringList eventos = Acerta(Pedido(c.mes, c.entidade));
        if (c.mensagem.isEmpty())
            EXPECT_EQ(eventos.value(0), QStringLiteral("aceita"));
        else
            EXPECT_EQ(eventos, QStringList{QStringLiteral("recusada: ") + c.mensagem});
    }
    // April was never renumbered
    EXPECT_EQ(Numeros(db.conn()).value(QStringLiteral("abril5")), QStringLiteral("77"));
    EXPECT_EQ(Numeros(db.conn()).value(QStringLiteral("abril4")), QStringLiteral("66"));

    // Not while another task (a generation run) holds the connection, nor
    // inside a transaction of another's on it, which it leaves as it was.
    const QStringList emGeracao = {QStringLiteral("recusada: A geração dos arquivos XML está em andamento. Aguarde o "
                                                  "término para acertar a sequência.")};
    {
        const plat::TaskGuard geracao(db.conn());
        ASSERT_TRUE(geracao.held());
        EXPECT_EQ(Acerta(Pedido(4, QStringLiteral("0005"))), emGeracao);
    }
    EXPECT_FALSE(db.conn().taskRunning());
    plat::TransactionOptions leitura;
    leitura.isolation = plat::TransactionOptions::Isolation::Snapshot;
    leitura.readOnly = true;
    db.conn().startTransaction(leitura);
    EXPECT_EQ(Acerta(Pedido(5, QStringLiteral("0005"))), emGeracao);
    EXPECT_TRUE(db.conn().inTransaction());
    db.conn().rollback();
    EXPECT_EQ(Acerta(Pedido(5, QStringLiteral("0005"))).value(0), QStringLiteral("aceita"));
}

TEST_F(Config, RenumbersTheMonthCountingOnFromThePreviousMonth)
{
    const QDate mar1(2024, 3, 1), mar2(2024, 3, 2), mar4(2024, 3, 4), mar5(2024, 3, 5);
    const QString e1 = QStringLiteral("E1"), k1 = QStringLiteral("K1");
    // February: highest number 250 for entity 1 (entity 2 is higher)
    Linha(db, QStringLiteral("fev1"), 1, 1, QDate(2024, 2, 10), e1, k1, 120);
    Linha(db, QStringLiteral("fev2"), 1, 3, QDate(2024, 2, 20), e1, k1, 250);
    Linha(db, QStringLiteral("fev-ug2"), 2, 1, QDate(2024, 2, 20), e1, k1, 300);
    // March of entity 1: old numbers in disorder, some empty
    Linha(db, QStringLiteral("a"), 1, 0, mar5, e1, k1, 9); // ie 0 counts as 1: one entry with b
    Linha(db, QStringLiteral("b"), 1, 1, mar5, e1, k1, QVariant());
    Linha(db, QStringLiteral("c"), 1, 1, mar4, QStringLiteral("E2"), QStringLiteral("K9"), 1);
    Linha(db, QStringLiteral("d"), 1, 3, mar1, e1, k1, 2);
    Linha(db, QStringLiteral("e"), 1, 1, mar5, QVariant(), QVariant(), 3, QStringLiteral("AUT7")); // NC / automa
    Linha(db, QStringLiteral("f"), 1, 1, mar5, e1, QStringLiteral("O'BRIEN"), 4);                  // a quote in the key
    Linha(db, QStringLiteral("g"), 1, 1, mar5, QVariant(), QVariant(), 5);                         // NC / NC
    Linha(db, QStringLiteral("h"), 1, 2, mar2, e1, k1, 6);
    Linha(db, QStringLiteral("h2"), 1, 2, mar2, e1, k1, 7);
    // untouched: another month, another entity
    Linha(db, QStringLiteral("abr"), 1, 1, QDate(2024, 4, 1), e1, k1, 5);
    Linha(db, QStringLiteral("mar-ug2"), 2, 1, mar1, e1, k1, 42);

    const QMap<QString, QString> esperado = {{QStringLiteral("fev1"), QStringLiteral("120")},
                                             {QStringLiteral("fev2"), QStringLiteral("250")},
                                             {QStringLiteral("fev-ug2"), QStringLiteral("300")},
                                             // order: type, indicator, date, event, key
                                             {QStringLiteral("c"), QStringLiteral("251")},
                                             {QStringLiteral("a"), QStringLiteral("252")},
                                             {QStringLiteral("b"), QStringLiteral("252")},
                                             {QStringLiteral("f"), QStringLiteral("253")},
                                             {QStringLiteral("e"), QStringLiteral("254")},
                                             {QStringLiteral("g"), QStringLiteral("255")},
                                             {QStringLiteral("h"), QStringLiteral("256")},
                                             {QStringLiteral("h2"), QStringLiteral("256")},
                                             {QStringLiteral("d"), QStringLiteral("257")},
                                             {QStringLiteral("abr"), QStringLiteral("5")},
                                             {QStringLiteral("mar-ug2"), QStringLiteral("42")}};

    // one part per entry
    const QStringList fim = {QStringLiteral("aceita"), QStringLiteral("partes 7"), QStringLiteral("fim")};
    EXPECT_EQ(Acerta(Pedido(3, QStringLiteral("0001"))), fim);
    EXPECT_EQ(relato.concluidas, 7);
    EXPECT_EQ(Numeros(db.conn()), esperado);
    EXPECT_FALSE(db.conn().inTransaction());
    EXPECT_FALSE(db.conn().taskRunning());
    EXPECT_FALSE(cfg.qrAtualiza.active());

    // a request without month and entity renumbers those of the earlier
    // run to the same numbers, whatever the regional date format (the date
    // is bound, not written as text)
    db.conn().execute(QStringLiteral("UPDATE CONDIA_TCE SET SEQ_QUILMAR = NULL WHERE UG = 1 AND "
                                     "EXTRACT(MONTH FROM DATAE) = 3"));
    plat::Regional mesPrimeiro;
    mesPrimeiro.shortDateFormat = QStringLiteral("MM/dd/yyyy");
    plat::setRegional(mesPrimeiro);
    EXPECT_EQ(Acerta(TPedidoSequencia{}), fim);
    EXPECT_EQ(Numeros(db.conn()), esperado);

    // January starts at 1; a month without lines writes nothing and succeeds
    Linha(db, QStringLiteral("jan-b"), 2, 1, QDate(2024, 1, 9), e1, k1, 70);
    Linha(db, QStringLiteral("jan-a"), 2, 1, QDate(2024, 1, 3), e1, k1, 80);
    EXPECT_EQ(Acerta(Pedido(1, QStringLiteral("0002"))).value(2), QStringLiteral("fim"));
    EXPECT_EQ(Acerta(Pedido(6, QStringLiteral("0002"))),
              (QStringList{QStringLiteral("aceita"), QStringLiteral("partes 0"), QStringLiteral("fim")}));
    const QMap<QString, QString> n = Numeros(db.conn());
    EXPECT_EQ(n.value(QStringLiteral("jan-a")), QStringLiteral("1"));
    EXPECT_EQ(n.value(QStringLiteral("jan-b")), QStringLiteral("2"));
    EXPECT_EQ(n.value(QStringLiteral("mar-ug2")), QStringLiteral("42"));

    // An entity without a type is numbered like any other, and a line
    // without an indicator comes first, as the order puts an empty value
    // first; the previous month (March) has no lines of the entity.
    db.conn().execute(QStringLiteral("UPDATE TABEMPRESA SET TIPO = NULL WHERE EMPRESA = 7"));
    const QDate abr2(2024, 4, 2), abr3(2024, 4, 3);
    Linha(db, QStringLiteral("sem-tipo-b"), 7, 1, abr3, e1, k1, 41);
    Linha(db, QStringLiteral("sem-tipo-c"), 7, 1, abr3, e1, k1, QVariant());
    Linha(db, QStringLiteral("sem-tipo-d"), 7, 1, abr2, e1, QStringLiteral("K2"), 7);
    Linha(db, QStringLiteral("sem-tipo-a"), 7, QVariant(), abr3, e1, k1, 40);
    EXPECT_EQ(Acerta(Pedido(4, QStringLiteral("0007"))),
              (QStringList{QStringLiteral("aceita"), QStringLiteral("partes 3"), QStringLiteral("fim")}));
    EXPECT_EQ(relato.concluidas, 3);
    const QMap<QString, QString> semTipo = Numeros(db.conn());
    for (const auto &[marca, numero] :
         {std::pair{"sem-tipo-a", "1"}, std::pair{"sem-tipo-d", "2"}, std::pair{"sem-tipo-b", "3"},
          std::pair{"sem-tipo-c", "3"}, std::pair{"abr", "5"}})
        EXPECT_EQ(semTipo.value(QLatin1String(marca)), QLatin1String(numero)) << marca;
}

// A grown month, its copies on days and keys of their own and some lines
// without a number, is numbered line for line as the tests' own reading of
// the rule gives it (NumeracaoPelaRegra), and its parts are that reading's
// entries.
TEST(ConfigMesGrande, EveryLineGetsTheRankOfItsEntry)
{
    plat::setRegional(plat::Regional::portuguese());
    FixtureDb db;
    CarregaMesGrande(db, 30);
    plat::FbConnection &c = db.conn();
    // some entries with their lines' indicators 0 and 1 mixed
    c.execute(QStringLiteral("UPDATE CONDIA_TCE SET IE = MOD(ID, 2) WHERE MOD(SEQ_QUILMAR, 4) = 0"));
    c.execute(QStringLiteral("UPDATE CONDIA_TCE SET CHAVE = CHAVE || '/' || (SEQ_QUILMAR / 1000) || '/' || MOD(ID, 2), "
                             "DATAE = DATEADD(MOD(ID, 3) DAY TO DATAE), "
                             "SEQ_QUILMAR = IIF(MOD(ID, 5) = 0, NULL, SEQ_QUILMAR) "
                             "WHERE EXTRACT(MONTH FROM DATAE) = 3 AND DATAE < '2024-03-29'"));
    c.execute(QStringLiteral("UPDATE CONDIA_TCE SET EVENTO = NULL, CHAVE = NULL, AUTOMA = IIF(MOD(ID, 2) = 0, "
                             "'A' || MOD(ID, 4), NULL) WHERE MOD(ID, 13) = 0"));

    const NumeracaoDaRegra regra = NumeracaoPelaRegra(c, 1, 3);
    ASSERT_GT(regra.linhasDoMes, 1500u);
    ASSERT_GT(regra.lancamentos, 500u);

    Tdm_Config cfg(c);
    RelatoSequencia relato;
    cfg.setObservador(&relato);
    cfg.AcertaSequencia(PedidoDaLista(cfg, 3, QStringLiteral("0001")));
    EXPECT_EQ(relato.eventos,
              (QStringList{QStringLiteral("aceita"), QStringLiteral("partes %1").arg(regra.lancamentos),
                           QStringLiteral("fim")}));
    EXPECT_EQ(NumerosDoDiario(c), regra.numeros);
}

// A run the database refuses, at the write or at the commit once every line
// is written, reports no parts and leaves the old numbers whole.
TEST_F(Config, ARunFailingHalfwayLeavesTheOldNumbersWhole)
{
    for (int i = 1; i <= 4; ++i)
        Linha(db, QStringLiteral("l%1").arg(i), 1, 1, QDate(2024, 1, i), QStringLiteral("E"), QStringLiteral("K"),
              i * 10);
    const QMap<QString, QString> antes = Numeros(db.conn());
    for (const NumeroRecusado::Onde onde : {NumeroRecusado::NaEscrita, NumeroRecusado::NoCommit}) {
        // the third entry's new number is refused
        const NumeroRecusado recusa(db.conn(), onde, 3);
        SCOPED_TRACE(recusa.onde());
        EXPECT_EQ(Acerta(Pedido(1, QStringLiteral("0001"))),
                  (QStringList{QStringLiteral("aceita"), QStringLiteral("erro")}));
        EXPECT_EQ(relato.concluidas, 0);
        EXPECT_EQ(Numeros(db.conn()), antes);
        EXPECT_FALSE(db.conn().inTransaction());
        EXPECT_FALSE(db.conn().taskRunning());
        EXPECT_FALSE(cfg.qrAtualiza.active());
    }
    EXPECT_EQ(antes.value(QStringLiteral("l1")), QStringLiteral("10"));
}

// ---------------------------------------------------------------- the window

TEST_F(Config, TheWindowAsksWhatTheUserChoseAndShowsTheReports)
{
    Linha(db, QStringLiteral("x"), 1, 1, QDate(2024, 3, 1), QStringLiteral("E"), QStringLiteral("K"), 5);
    Linha(db, QStringLiteral("y"), 1, 1, QDate(2024, 3, 2), QStringLiteral("E"), QStringLiteral("K"), 4);
    TFrmConfig w(cfg);
    EXPECT_EQ(FrmConfig, &w);
    const TelaConfig t(&w);
    w.show();
    QStringList itens;
    for (int i = 0; i < t.ComboEmpresaSeqDiario->count(); ++i)
        itens << t.ComboEmpresaSeqDiario->itemText(i);
    EXPECT_EQ(itens, cfg.ListaEntidades());
    EXPECT_EQ(t.ComboEmpresaSeqDiario->currentIndex(), -1);
    EXPECT_EQ(t.ComboMes->count(), 12);
    EXPECT_EQ(t.ComboMes->itemText(2), QStringLiteral("03 - MARÇO"));
    EXPECT_EQ(t.PageControl->tabText(0), QStringLiteral("Sequência Diário"));

    // nothing chosen: the request says so, and the refusal shows in the
    // plain dialog
    EXPECT_EQ(w.Pedido().mes, std::optional<int>(0));
    EXPECT_EQ(w.Pedido().entidade, std::optional<QString>(QString()));
    MessageRecorder rec;
    t.BtnOkDiario->click();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0].text, QStringLiteral("Informe o Mês!!!"));
    EXPECT_EQ(rec.messages[0].caption, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(rec.messages[0].icon, plat::MsgIcon::None);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(t.ComboMes->isEnabled());

    t.ComboMes->setCurrentIndex(2);
    t.ComboEmpresaSeqDiario->setCurrentIndex(Item(t.ComboEmpresaSeqDiario, QStringLiteral("0001-")));
    EXPECT_EQ(w.Pedido().mes, std::optional<int>(3));
    EXPECT_EQ(w.Pedido().entidade, std::optional<QString>(QStringLiteral("0001-PREFEITURA MUNICIPAL")));
    // the bar moves under the wait cursor; the final message shows over
    // the full bar, without it
    rec.messages.clear();
    std::optional<VistaDaSequencia> vista(std::in_place, t.ProgTotal, cfg);
    t.BtnOkDiario->click();
    EXPECT_EQ(vista->textos(), QStringList{kSucesso});
    EXPECT_EQ(vista->eventos, (QStringList{"partes 2 espera", "barra 2/2 espera", "mensagem", "barra 0/1"}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(t.ProgTotal->value(), 0);
    // the selectors stay disabled: a disabled one asks for the earlier
    // run's value, whatever it shows
    EXPECT_FALSE(t.ComboMes->isEnabled());
    EXPECT_FALSE(t.ComboEmpresaSeqDiario->isEnabled());
    t.ComboMes->setCurrentIndex(0);
    EXPECT_FALSE(w.Pedido().mes.has_value());
    EXPECT_FALSE(w.Pedido().entidade.has_value());

    // an error, at the write or at the commit, reaches the exception
    // handler; the bar stays empty (the parts show only once the month is
    // committed) and the selectors stay disabled
    for (const NumeroRecusado::Onde onde : {NumeroRecusado::NaEscrita, NumeroRecusado::NoCommit}) {
        // numbers away from those the run writes: only the run meets the
        // refused one
        db.conn().execute(QStringLiteral("UPDATE CONDIA_TCE SET SEQ_QUILMAR = SEQ_QUILMAR + 10"));
        const QMap<QString, QString> antes = Numeros(db.conn());
        const NumeroRecusado recusa(db.conn(), onde, 2);
        SCOPED_TRACE(recusa.onde());
        vista.reset();
        vista.emplace(t.ProgTotal, cfg);
        t.BtnOkDiario->click();
        ASSERT_EQ(vista->mensagens.size(), 1);
        EXPECT_TRUE(vista->mensagens[0].text.contains(recusa.nome())) << vista->mensagens[0].text.toStdString();
        EXPECT_EQ(vista->eventos, QStringList{"mensagem"});
        EXPECT_EQ(t.ProgTotal->value(), 0);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(t.ComboMes->isEnabled());
        EXPECT_EQ(Numeros(db.conn()), antes);
    }
}

// The renumbering on the program's attachment while a second one to the
// same database works on the month.
class ConfigOcupada : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setRegional(plat::Regional::portuguese());
        outra.setDatabase(db.accountingPath());
        outra.setUser(QStringLiteral("SYSDBA"));
        outra.connect();
    }
    FixtureDb db;
    plat::FbConnection outra;
};

TEST_F(ConfigOcupada, AHeldLineEndsTheRunWithAMessageAndASecondTryRenumbers)
{
    SequenciaComLinhaPresa(db.conn(), outra);
}

TEST_F(ConfigOcupada, TheRunReportsTheEntriesItWroteWhileAnotherSessionAddsOne)
{
    SequenciaComLancamentoNovo(db.conn(), outra);
}

// A fatal end met by an event handler inside nested event loops (a modal
// dialog's and a local one) ends every loop with its code, through Qt's
// frames without an exception and without a warning.
TEST(FimDoPrograma, AFatalEndInAHandlerEndsEveryLoopWithItsCode)
{
    static QStringList avisos;
    const QtMessageHandler anterior =
        qInstallMessageHandler([](QtMsgType t, const QMessageLogContext &, const QString &m) {
            // the offscreen platform's own note on showing a window is no warning
            if (t != QtDebugMsg && t != QtInfoMsg && !m.contains(QLatin1String("propagateSizeHints")))
                avisos << m;
        });
    for (const bool noClique : {true, false}) {
        SCOPED_TRACE(noClique ? "a button's slot" : "a search window's show handler");
        avisos.clear();
        FixtureDb db;
        insertRow(db.conn(), QStringLiteral("TABEMPRESA"),
                  {{QStringLiteral("EMPRESA"), 1},
                   {QStringLiteral("NOME"), QStringLiteral("P")},
                   {QStringLiteral("TIPO"), QStringLiteral("1")},
                   {QStringLiteral("TRAVA"), QDate(2024, 12, 31)}});
        Tdm_Config cfg(db.conn());
        TFrmConfig w(cfg);
        const TelaConfig t(&w);
        w.show();
        t.ComboMes->setCurrentIndex(2);
        t.ComboEmpresaSeqDiario->setCurrentIndex(0);
        // the connection is gone and the program ends on its next use
        plat::FbConnection &conexao = db.conn();
        conexao.disconnect();
        conexao.setBeforeConnect([](plat::FbConnection &) { throw ProgramEnd{7}; });

        bool depoisDoLaco = false, depoisDoModal = false;
        QTimer::singleShot(0, [&] {
            QDialog modal;
            QTimer::singleShot(0, &modal, [&] {
                QEventLoop laco;
                QTimer::singleShot(0, &laco, [&] {
                    if (noClique) {
                        t.BtnOkDiario->click();
                    } else {
                        TFrmPesquisaEmpresa pesquisa(conexao);
                        pesquisa.exec();
                    }
                });
                laco.exec();
                depoisDoLaco = true;
            });
            modal.exec();
            depoisDoModal = true;
        });
        EXPECT_EQ(QApplication::exec(), 7);
        EXPECT_TRUE(depoisDoLaco);
        EXPECT_TRUE(depoisDoModal);
        EXPECT_EQ(ProgramaEncerrado(), std::optional<int>(7));
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('|')).toStdString();
        conexao.setBeforeConnect({});
    }
    qInstallMessageHandler(anterior);
}

TEST_F(Config, OneTabShowsAndThePageOfTheDateEditsNever)
{
    TFrmConfig w(cfg);
    const TelaConfig t(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    int visiveis = 0;
    for (int i = 0; i < t.PageControl->count(); ++i)
        visiveis += t.PageControl->isTabVisible(i) ? 1 : 0;
    EXPECT_EQ(visiveis, 1);
    EXPECT_TRUE(t.PageControl->isTabVisible(0));
    EXPECT_EQ(t.PageControl->currentIndex(), 0);
    ASSERT_EQ(t.PageControl->indexOf(t.TabSheet2), 1);
    EXPECT_FALSE(t.PageControl->isTabVisible(1));

    const QList<TEvDBDateEdit *> datas = t.TabSheet2->findChildren<TEvDBDateEdit *>();
    ASSERT_EQ(datas.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(datas[i]->objectName(), QStringLiteral("EvDBDateEdit%1").arg(i + 1));
    // the keyboard's page keys do not reach the hidden page either
    t.ComboMes->setFocus();
    QTest::keyClick(t.ComboMes, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(t.ComboMes, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(t.PageControl->currentIndex(), 0);
    for (TEvDBDateEdit *d : datas) {
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->Field(), nullptr);
    }
    EXPECT_FALSE(t.TabSheet2->isVisible());
    EXPECT_EQ(FrmDBDateEdCal, nullptr) << "no calendar without a shown date edit";
}

TEST_F(Config, CancelarAndEscapeCloseTheWindow)
{
    for (const bool comEsc : {false, true}) {
        TFrmConfig w(cfg);
        const TelaConfig t(&w);
        w.show();
        QApplication::setActiveWindow(&w);
        t.ComboMes->setFocus();
        if (comEsc)
            QTest::keyClick(t.ComboMes, Qt::Key_Escape);
        else
            t.BtnCancelDiario->click();
        EXPECT_FALSE(w.isVisible()) << comEsc;
    }
}

// Esc in an open list closes the list only, as in any window.
TEST_F(Config, EscapeInAnOpenListClosesOnlyTheList)
{
    TFrmConfig w(cfg);
    const TelaConfig t(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    for (QComboBox *lista : {t.ComboMes, t.ComboEmpresaSeqDiario}) {
        lista->setFocus();
        lista->showPopup();
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << lista->objectName().toStdString();
        QTest::keyClick(popup, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << lista->objectName().toStdString();
        EXPECT_TRUE(w.isVisible()) << lista->objectName().toStdString();
    }
}

// The buttons are laid out for Tahoma 8: with it, and with the wider font
// that stands in where it is missing, the captions read whole, in the
// window's own font.
TEST_F(Config, ButtonCaptionsReadWholeWithOrWithoutTheWindowsFonts)
{
    const QString pastaFontes = QStringLiteral("/usr/share/wine/fonts");
    for (const bool comFontes : {false, true}) {
        if (comFontes && plat::registerWindowsFonts(pastaFontes).isEmpty())
            continue; // fonts-wine is not installed
        TFrmConfig w(cfg);
        const TelaConfig t(&w);
        w.show();
        for (QPushButton *b : {t.BtnOkDiario, t.BtnCancelDiario}) {
            EXPECT_EQ(QFontInfo(b->font()).family(), QFontInfo(w.font()).family());
            const int glifo = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            const int livre = b->width() - glifo - 8;
            EXPECT_EQ(b->fontMetrics().elidedText(b->text(), Qt::ElideRight, livre, Qt::TextShowMnemonic), b->text())
                << qPrintable(b->text()) << " " << comFontes;
        }
    }
}

// The percentage reads on both parts of the bar: white over the filled part
// (teal to black), the bar's teal over the empty one.
TEST_F(Config, ThePercentageOfTheBarReadsOverTheFilledAndTheEmptyPart)
{
    TFrmConfig w(cfg);
    w.show();
    auto *barra = qobject_cast<TProgressoPartes *>(TelaConfig(&w).ProgTotal);
    ASSERT_NE(barra, nullptr);
    // What the text adds to the bar: pixels it makes much lighter (over a
    // dark part) and pixels it makes darker in teal (over a light part).
    auto tinta = [&](int feitas) {
        barra->setTotalParts(1);
        barra->setPartsComplete(feitas);
        barra->setTextVisible(false);
        const QImage sem = barra->grab().toImage();
        barra->setTextVisible(true);
        const QImage com = barra->grab().toImage();
        int claros = 0, teal = 0;
        for (int y = 0; y < com.height(); ++y)
            for (int x = 0; x < com.width(); ++x) {
                const QColor a = sem.pixelColor(x, y), b = com.pixelColor(x, y);
                claros += b.lightness() > a.lightness() + 80 ? 1 : 0;
                teal += b.lightness() < a.lightness() - 60 && b.green() > b.red() + 0x30 ? 1 : 0;
            }
        return std::pair{claros, teal};
    };
    EXPECT_GT(tinta(1).first, 20) << "100% in a light colour over the filled part";
    EXPECT_GT(tinta(0).second, 20) << "0% in teal over the empty part";
    if (!qEnvironmentVariableIsEmpty("CORVANE_SCREENSHOTS")) {
        for (const int feitas : {0, 1}) {
            barra->setTotalParts(2);
            barra->setPartsComplete(feitas);
            const QImage img = barra->grab().toImage();
            img.copy(img.width() / 2 - 60, 0, 120, img.height())
                .scaled(480, img.height() * 4)
                .save(qEnvironmentVariable("CORVANE_SCREENSHOTS") + QStringLiteral("/progtotal%1.png").arg(feitas));
        }
    }
}

TEST(ConfigDemo, MarchNumberingOfThePrefeituraIsWhatTheRenumberingGives)
{
    plat::setRegional(plat::Regional::portuguese());
    FixtureDb db;
    plat::runScriptFile(db.conn(), QStringLiteral(CORVANE_FIXTURES "/../../demo/accounting_data.sql"));
    Tdm_Config cfg(db.conn());

    auto numeros = [&] {
        plat::FbDataset ds(db.conn(), QStringLiteral("ds"));
        ds.setCommandText(QStringLiteral("SELECT ID, SEQ_QUILMAR FROM CONDIA_TCE ORDER BY ID"));
        ds.open();
        QStringList l;
        for (; !ds.eof(); ds.next())
            l << ds.field(0).asString() + QLatin1Char('=') + ds.field(1).asString();
        return l;
    };
    plat::FbDataset ent(db.conn(), QStringLiteral("ent"));
    ent.setCommandText(QStringLiteral("SELECT COUNT(DISTINCT SEQ_QUILMAR) FROM CONDIA_TCE WHERE UG = 1 AND "
                                      "EXTRACT(MONTH FROM DATAE) = 3"));
    ent.open();
    const int entradas = int(ent.field(0).asInteger());
    ASSERT_GT(entradas, 0);
    const QStringList antes = numeros();

    RelatoSequencia relato;
    cfg.setObservador(&relato);
    cfg.AcertaSequencia(PedidoDaLista(cfg, 3, QStringLiteral("0001")));
    EXPECT_EQ(relato.eventos.value(2), QStringLiteral("fim"));
    EXPECT_EQ(relato.concluidas, entradas);
    EXPECT_EQ(numeros(), antes);
}
