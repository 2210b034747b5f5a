// The journal-sequence renumbering of the configuration window: the entity
// list, the checks before a run, the numbers a run gives each line, a run
// that fails halfway and the page that is never shown.
#include "components/EDBDate.h"
#include "platform/FbDataset.h"
#include "platform/FbScript.h"
#include "platform/Fonts.h"
#include "platform/Regional.h"
#include "shell/BaseDados.h"
#include "shell/UConfig.h"
#include "shell/udm_Config.h"
#include "support/FixtureDb.h"
#include "support/JournalLine.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFontInfo>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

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

// The configuration data module on a fixture database, and a window on it.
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
    }
    void TearDown() override { plat::setRegional(plat::Regional::portuguese()); }
    // A shown window with the month (1-12) and the entity code chosen.
    std::unique_ptr<TFrmConfig> Janela(int mes, const QString &codigo)
    {
        auto w = std::make_unique<TFrmConfig>(cfg);
        w->show();
        w->ComboMes->setCurrentIndex(mes - 1);
        w->ComboEmpresaSeqDiario->setCurrentIndex(Item(w->ComboEmpresaSeqDiario, codigo + QLatin1Char('-')));
        return w;
    }

    FixtureDb db;
    Tdm_Config cfg{db.conn()};
};
}

TEST_F(Config, EntityListLeavesIncorporatedOutAndReadsCodesBackWhole)
{
    TFrmConfig w(cfg);
    EXPECT_EQ(FrmConfig, &w);
    w.show();
    QStringList itens;
    for (int i = 0; i < w.ComboEmpresaSeqDiario->count(); ++i)
        itens << w.ComboEmpresaSeqDiario->itemText(i);
    // ordered by name as stored; upper case; at least four digits
    EXPECT_EQ(itens,
              (QStringList{QStringLiteral("0003-AUTARQUIA SEM DIARIO"), QStringLiteral("0002-CAMARA MUNICIPAL"),
                           QStringLiteral("0004-INSTITUTO DE PREVIDENCIA"), QStringLiteral("0001-PREFEITURA MUNICIPAL"),
                           QStringLiteral("0005-SERVICO DE AGUA"), QStringLiteral("12345-ZELADORIA"),
                           QStringLiteral("0007-FUNDO DE SAÚDE")}));
    EXPECT_EQ(w.ComboEmpresaSeqDiario->currentIndex(), -1);
    EXPECT_FALSE(cfg.cdsA.active());
    EXPECT_EQ(w.ComboMes->count(), 12);
    EXPECT_EQ(w.ComboMes->itemText(2), QStringLiteral("03 - MARÇO"));
    EXPECT_EQ(w.PageControl->tabText(0), QStringLiteral("Sequência Diário"));

    // a code of five digits is read whole, never as another entity's
    MessageRecorder rec;
    for (const auto &[codigo, lido] : {std::pair{QStringLiteral("12345"), QStringLiteral("12345")},
                                       std::pair{QStringLiteral("0007"), QStringLiteral("7")}}) {
        auto j = Janela(3, codigo);
        j->BtnOkDiarioClick();
        EXPECT_EQ(EntidadeDiario, lido);
        EXPECT_EQ(Mes, QStringLiteral("03"));
    }
    EXPECT_EQ(rec.texts(), (QStringList{kSucesso, kSucesso}));

    // a code the INTEGER column cannot hold names no entity
    rec.messages.clear();
    for (const QString &codigo : {QStringLiteral("2147483648"), QStringLiteral("999999999999999999")}) {
        auto j = Janela(3, QStringLiteral("0001"));
        j->ComboEmpresaSeqDiario->addItem(codigo + QStringLiteral("-FORA DA FAIXA"));
        j->ComboEmpresaSeqDiario->setCurrentIndex(j->ComboEmpresaSeqDiario->count() - 1);
        j->BtnOkDiarioClick();
    }
    EXPECT_EQ(rec.texts(),
              (QStringList{QStringLiteral("Código da Entidade Contábil Inválido!"),
                           QStringLiteral("Código da Entidade Contábil Inválido!")}));
}

TEST_F(Config, OneTabShowsAndThePageOfTheDateEditsNever)
{
    TFrmConfig w(cfg);
    w.show();
    QApplication::setActiveWindow(&w);
    int visiveis = 0;
    for (int i = 0; i < w.PageControl->count(); ++i)
        visiveis += w.PageControl->isTabVisible(i) ? 1 : 0;
    EXPECT_EQ(visiveis, 1);
    EXPECT_TRUE(w.PageControl->isTabVisible(0));
    EXPECT_EQ(w.PageControl->currentIndex(), 0);
    ASSERT_EQ(w.PageControl->indexOf(w.TabSheet2), 1);
    EXPECT_FALSE(w.PageControl->isTabVisible(1));

    const QList<TEvDBDateEdit *> datas = w.TabSheet2->findChildren<TEvDBDateEdit *>();
    EXPECT_EQ(datas, (QList<TEvDBDateEdit *>{w.EvDBDateEdit1, w.EvDBDateEdit2, w.EvDBDateEdit3, w.EvDBDateEdit4}));
    // the keyboard's page keys do not reach the hidden page either
    w.ComboMes->setFocus();
    QTest::keyClick(w.ComboMes, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(w.ComboMes, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w.PageControl->currentIndex(), 0);
    for (TEvDBDateEdit *d : datas) {
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->Field(), nullptr);
    }
    EXPECT_FALSE(w.TabSheet2->isVisible());
    EXPECT_EQ(FrmDBDateEdCal, nullptr) << "no calendar without a shown date edit";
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
        QString mensagem;
    };
    const Caso casos[] = {
        {0, QStringLiteral("0001"), QStringLiteral("Informe o Mês!!!")},
        {3, QString(), QStringLiteral("Informe a Entidade!!!")},
        {3, QStringLiteral("0003"), QStringLiteral("Diário Razão não lançado para a Entidade")},
        {4, QStringLiteral("0004"), QStringLiteral("Diário Razão não Lançado para o Mês")},
        {4, QStringLiteral("0005"), travado},
        {1, QStringLiteral("0005"), travado},
        {5, QStringLiteral("0005"), kSucesso}, // the locked month itself goes on
        {3, QStringLiteral("0004"), kSucesso}, // the month of trava goes on
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString() + " " + c.entidade.toStdString());
        auto w = Janela(c.mes, c.entidade);
        if (c.entidade.isEmpty())
            w->ComboEmpresaSeqDiario->setCurrentIndex(-1);
        MessageRecorder rec;
        w->BtnOkDiarioClick();
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_EQ(rec.messages[0].text, c.mensagem);
        EXPECT_EQ(rec.messages[0].caption, QGuiApplication::applicationDisplayName());
        EXPECT_EQ(rec.messages[0].icon, plat::MsgIcon::None);
        const bool passou = c.mensagem == kSucesso;
        EXPECT_EQ(w->ComboMes->isEnabled(), !passou);
        EXPECT_EQ(w->ComboEmpresaSeqDiario->isEnabled(), !passou);
    }
    // April was never renumbered
    EXPECT_EQ(Numeros(db.conn()).value(QStringLiteral("abril5")), QStringLiteral("77"));
    EXPECT_EQ(Numeros(db.conn()).value(QStringLiteral("abril4")), QStringLiteral("66"));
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

    auto w = Janela(3, QStringLiteral("0001"));
    // the bar as it stands when the final message shows: one part per entry
    QList<std::pair<int, int>> barra;
    QStringList textos;
    plat::setMessageSink([&](const plat::Message &m) {
        textos << m.text;
        barra.append({w->ProgTotal->TotalParts(), w->ProgTotal->PartsComplete()});
    });
    w->BtnOkDiarioClick();
    EXPECT_EQ(textos, QStringList{kSucesso});
    EXPECT_EQ(barra, (QList<std::pair<int, int>>{{7, 7}}));
    EXPECT_EQ(w->ProgTotal->TotalParts(), 0);
    EXPECT_EQ(w->ProgTotal->value(), 0);
    EXPECT_EQ(Numeros(db.conn()), esperado);
    EXPECT_FALSE(db.conn().inTransaction());
    EXPECT_FALSE(w->ComboMes->isEnabled());
    EXPECT_FALSE(w->ComboEmpresaSeqDiario->isEnabled());

    // Confirmar again renumbers the same month and entity to the same
    // numbers, whatever the regional date format (the date is bound, not
    // written as text)
    db.conn().execute(QStringLiteral("UPDATE CONDIA_TCE SET SEQ_QUILMAR = NULL WHERE UG = 1 AND "
                                     "EXTRACT(MONTH FROM DATAE) = 3"));
    plat::Regional mesPrimeiro;
    mesPrimeiro.shortDateFormat = QStringLiteral("MM/dd/yyyy");
    plat::setRegional(mesPrimeiro);
    w->ComboMes->setCurrentIndex(0); // disabled: the earlier run's month holds
    w->BtnOkDiarioClick();
    plat::setMessageSink({});
    EXPECT_EQ(Numeros(db.conn()), esperado);

    // January starts at 1; a month without lines writes nothing and succeeds
    Linha(db, QStringLiteral("jan-b"), 2, 1, QDate(2024, 1, 9), e1, k1, 70);
    Linha(db, QStringLiteral("jan-a"), 2, 1, QDate(2024, 1, 3), e1, k1, 80);
    MessageRecorder rec;
    Janela(1, QStringLiteral("0002"))->BtnOkDiarioClick();
    auto vazio = Janela(6, QStringLiteral("0002"));
    vazio->BtnOkDiarioClick();
    EXPECT_EQ(vazio->ProgTotal->PartsComplete(), 0);
    EXPECT_EQ(rec.texts(), (QStringList{kSucesso, kSucesso}));
    const QMap<QString, QString> n = Numeros(db.conn());
    EXPECT_EQ(n.value(QStringLiteral("jan-a")), QStringLiteral("1"));
    EXPECT_EQ(n.value(QStringLiteral("jan-b")), QStringLiteral("2"));
    EXPECT_EQ(n.value(QStringLiteral("mar-ug2")), QStringLiteral("42"));
}

TEST_F(Config, ARunFailingHalfwayLeavesTheOldNumbersWhole)
{
    for (int i = 1; i <= 4; ++i)
        Linha(db, QStringLiteral("l%1").arg(i), 1, 1, QDate(2024, 1, i), QStringLiteral("E"), QStringLiteral("K"),
              i * 10);
    // the third entry's new number is refused by the database
    db.run(QStringLiteral("ALTER TABLE CONDIA_TCE ADD CONSTRAINT CK_SEM_TRES CHECK (SEQ_QUILMAR <> 3);\n"));
    const QMap<QString, QString> antes = Numeros(db.conn());

    auto w = Janela(1, QStringLiteral("0001"));
    MessageRecorder rec;
    EXPECT_ANY_THROW(w->BtnOkDiarioClick());
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(Numeros(db.conn()), antes);
    EXPECT_EQ(antes.value(QStringLiteral("l1")), QStringLiteral("10"));
    EXPECT_FALSE(db.conn().inTransaction());
    // the selectors stay disabled and the bar shows how far the run got
    EXPECT_FALSE(w->ComboMes->isEnabled());
    EXPECT_EQ(w->ProgTotal->TotalParts(), 4);
    EXPECT_EQ(w->ProgTotal->PartsComplete(), 2);
}

TEST_F(Config, CancelarAndEscapeCloseTheWindow)
{
    for (const bool comEsc : {false, true}) {
        TFrmConfig w(cfg);
        w.show();
        QApplication::setActiveWindow(&w);
        w.ComboMes->setFocus();
        if (comEsc)
            QTest::keyClick(w.ComboMes, Qt::Key_Escape);
        else
            w.BtnCancelDiario->click();
        EXPECT_FALSE(w.isVisible()) << comEsc;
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
        w.show();
        for (QPushButton *b : {w.BtnOkDiario, w.BtnCancelDiario}) {
            EXPECT_EQ(QFontInfo(b->font()).family(), QFontInfo(w.font()).family());
            const int glifo = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            const int livre = b->width() - glifo - 8;
            EXPECT_EQ(b->fontMetrics().elidedText(b->text(), Qt::ElideRight, livre, Qt::TextShowMnemonic), b->text())
                << qPrintable(b->text()) << " " << comFontes;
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

    TFrmConfig w(cfg);
    w.show();
    w.ComboMes->setCurrentIndex(2);
    w.ComboEmpresaSeqDiario->setCurrentIndex(Item(w.ComboEmpresaSeqDiario, QStringLiteral("0001-")));
    MessageRecorder rec;
    w.BtnOkDiarioClick();
    EXPECT_EQ(rec.texts(), QStringList{kSucesso});
    EXPECT_EQ(w.ProgTotal->PartsComplete(), entradas);
    EXPECT_EQ(numeros(), antes);
}
