/*
 * Tests more members of TPCASP, over a fake data access and over fixture databases. RetornaArqAux
 * looks up a stored file by its upper-cased name. FiltroFonteLivre gives each state's condition on
 * a given table alias. MontaOpcoesFonte and MontaOpcoesConta share one scheme: the number one past
 * the group count fills a QListWidget or a plain container with one check item per group. The
 * group count itself joins the ticked groups' conditions with OR, and a lower number returns that
 * one group's condition. PossuiMovimento runs up to four accounting queries for a month and stops
 * at the first that finds a row.
 */
#include "FakePCASPDataAccess.h"
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataTavrik.h"
#include "support/FixtureDb.h"

#include "platform/FbDataset.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <set>

namespace {

using pcasp_teste::fakeConstrucao;
using pcasp_teste::FakeDataAccess;

std::unique_ptr<TPCASP> objeto(const char *estado = "SP", std::shared_ptr<FakeDataAccess> f = fakeConstrucao())
{
    // The exercise is fixed at 2019, which the expected dates carry as "01.01.2019".
    return std::make_unique<TPCASP>(QString::fromLatin1(estado), QStringLiteral("2019"), std::move(f));
}

// The condition inside the outer parentheses of a single group.
QString semParenteses(const QString &c)
{
    // A text that is not wrapped records a failure, and mid still cuts one character from each
    // end.
    EXPECT_TRUE(c.startsWith(QLatin1Char('(')) && c.endsWith(QLatin1Char(')'))) << c.toStdString();
    return c.mid(1, c.size() - 2);
}

// ---- auxiliary file ---------------------------------------------------

const QString SQL_ARQ_AUX =
    QStringLiteral("select codigo,dados from arq_aux where nomearq = cast(? as varchar(32765))");

TEST(RetornaArqAux, UpperCasedNameAndNullWhenNothingIsStored)
{
    auto f = fakeConstrucao();
    const QStringList colunas = {QStringLiteral("CODIGO"), QStringLiteral("DADOS")};
    // Answers only the auxiliary-file query, where the bound name decides the row. Any other name
    // gets the columns with no row, and any other SQL gets nullopt.
    f->responde = [&](const FakeDataAccess::Chamada &c) -> std::optional<TDataPacket> {
        if (c.sql != SQL_ARQ_AUX)
            return std::nullopt;
        if (c.params == QVariantList{QStringLiteral("MODELO.TXT")})
            return TDataPacket(colunas, {{QStringLiteral("1"), QStringLiteral("conteúdo")}});
        if (c.params == QVariantList{QStringLiteral("VAZIO.TXT")})
            return TDataPacket(colunas, {{QStringLiteral("2"), QString()}});
        if (c.params == QVariantList{QStringLiteral("NULO.TXT")})
            return TDataPacket(colunas, {{QStringLiteral("3"), QVariant()}});
        return TDataPacket(colunas);
    };
    const auto p = objeto("SP", f);

    // The name is upper-cased before it is bound: "Modelo.txt" goes out as "MODELO.TXT".
    EXPECT_EQ(p->RetornaArqAux(QStringLiteral("Modelo.txt")), QVariant(QStringLiteral("conteúdo")));
    EXPECT_EQ(f->chamadas.back().params, QVariantList{QStringLiteral("MODELO.TXT")});

    // No row and a null content both give a valid QVariant holding a null of type Nullptr, not an
    // invalid one.
    for (const char *nome : {"nada.txt", "nulo.txt"}) {
        const QVariant v = p->RetornaArqAux(QLatin1String(nome));
        EXPECT_TRUE(v.isValid()) << nome;
        EXPECT_TRUE(v.isNull()) << nome;
        EXPECT_EQ(v.typeId(), QMetaType::Nullptr) << nome;
    }
    // a stored empty content is an empty text, not null
    const QVariant vazio = p->RetornaArqAux(QStringLiteral("vazio.txt"));
    EXPECT_EQ(vazio.typeId(), QMetaType::QString);
    EXPECT_EQ(vazio.toString(), "");
}

// ---- free sources -----------------------------------------------------

TEST(FiltroFonteLivre, ConditionOfTheStateOnTheTableGiven)
{
    // The expected condition per state with the alias T. States with no free sources give an empty
    // text.
    const std::pair<const char *, const char *> casos[] = {
        {"BA", " ( CAST(T.FONCODIGO AS INTEGER) IN (0,01) ) "},
        {"CE", " ( CAST(T.FONCODIGO AS INTEGER) IN (1) ) "},
        {"GO",
         " ((CAST(T.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST(T.FONCODIGO AS INTEGER) IN "
         "(90,91,92,93) AND T.VINGRUPO IN ('024','028','032'))) "},
        {"MT", " ( CAST(T.FONCODIGO AS INTEGER) IN (0,1) ) "},
        {"MS", " ( CAST(T.FONCODIGO AS INTEGER) IN (0,1) ) "},
        {"PA", " ( CAST(T.FONGRUPO AS INTEGER) IN (1,3) ) "},
        {"PI", " ( CAST(T.FONGRUPO AS INTEGER) IN (1,901) ) "},
        {"RR", " ( CAST(T.FONGRUPO AS INTEGER) IN (1,901) ) "},
        {"SP", " ( CAST(T.FONGRUPO AS INTEGER) IN (1,4,91,94) ) "},
        {"RS", " ( CAST(T.FONCODIGO AS INTEGER) IN (0001,0020) ) "},
        {"MG", " ( CAST(T.VINGRUPO AS INTEGER) IN (000,001) ) "},
        {"AM", " ( CAST(T.FONCODIGO AS INTEGER) IN (010) ) "},
        {"AP", " ( CAST(T.FONCODIGO AS INTEGER) IN (00,01) ) "},
        {"MA", " ( CAST(T.FONCODIGO AS INTEGER) IN (00,01) ) "},
        {"RO", " ( CAST(T.FONCODIGO AS INTEGER) IN (00,01) ) "},
        {"RN", " ( CAST(T.FONCODIGO AS INTEGER) IN (00,000) ) "},
        {"PB", " ( CAST(T.FONCODIGO AS INTEGER) IN (00,001,111) ) "},
        {"RJ", " ( CAST(T.FONCODIGO AS INTEGER) IN (0,00,11) ) "},
        {"TO", " ( CAST(T.FONCODIGO AS INTEGER) IN (00) ) "},
        {"AC", ""},
        {"AL", ""},
        {"DF", ""},
        {"ES", ""},
        {"PE", ""},
        {"PR", ""},
        {"SC", ""},
        {"SE", ""},
        {"go", ""}, // the state compares exactly
    };
    for (const auto &[uf, filtro] : casos)
        EXPECT_EQ(objeto(uf)->FiltroFonteLivre(QStringLiteral("T")), QString::fromLatin1(filtro)) << uf;
    // GO's condition names the alias in each of its three column tests.
    EXPECT_EQ(objeto("GO")->FiltroFonteLivre(QStringLiteral("CONDIA_TCE")).count(QLatin1String("CONDIA_TCE.")), 3);
    // An alias that looks like a QString::arg marker comes out as given.
    EXPECT_EQ(objeto("SP")->FiltroFonteLivre(QStringLiteral("%2")),
              " ( CAST(%2.FONGRUPO AS INTEGER) IN (1,4,91,94) ) ");
}

// ---- option lists -----------------------------------------------------

const char *const LEGENDAS_FONTE[] = {"Ensino R.Próprios (25%)", "Ensino Vinculado (100%)", "Fundeb Magistério",
                                      "Fundeb Outros",           "Saúde R.Próprios (15%)",  "Saúde Vínculado (100%)",
                                      "Recurso não Vinculado"};
// The list items of the thirteen account groups. The container's check boxes differ only at index
// 11.
const char *const LEGENDAS_CONTA[] = {"Ensino Infantil - Creche (R.Próprios-25%)",
                                      "Ensino Infantil - Pré-Escola (R.Próprios-25%)",
                                      "Ensino Fundamental (R.Próprios-25%)",
                                      "Ensino Vinculado (100%)",
                                      "Fundeb Magistério - Infantil - Creche",
                                      "Fundeb Magistério - Infantil - Pré-Escola",
                                      "Fundeb Magistério - Fundamental",
                                      "Fundeb Outros - Infantil - Creche",
                                      "Fundeb Outros - Infantil - Pré-Escola",
                                      "Fundeb Outros - Fundamental",
                                      "Saúde (R.Próprios-15%)",
                                      "Saúde Vínculado(100%)",
                                      "Recurso não Vinculado"};

QStringList itens(const QListWidget &l)
{
    // Reads the item texts in list order.
    QStringList r;
    for (int i = 0; i < l.count(); ++i)
        r << l.item(i)->text();
    return r;
}

QStringList legendas(const char *const *lista, size_t n)
{
    QStringList r;
    // The legends hold accented letters in UTF-8, so they are read with fromUtf8.
    for (size_t i = 0; i < n; ++i)
        r << QString::fromUtf8(lista[i]);
    return r;
}

TEST(MontaOpcoes, CheckListBoxIsFilledAndItsTickedGroupsJoined)
{
    const auto p = objeto();
    QListWidget lista;
    // An item left from before, which filling must remove.
    lista.addItem(QStringLiteral("antigo"));

    // 8, one past the seven source groups, fills the list and returns an empty text.
    EXPECT_EQ(p->MontaOpcoesFonte(QStringLiteral("A"), 8, &lista), "");
    EXPECT_EQ(itens(lista), legendas(LEGENDAS_FONTE, std::size(LEGENDAS_FONTE)));
    for (int i = 0; i < lista.count(); ++i) {
        EXPECT_TRUE(lista.item(i)->flags() & Qt::ItemIsUserCheckable);
        // Each item starts checkable and unticked.
        EXPECT_EQ(lista.item(i)->checkState(), Qt::Unchecked);
    }
    // nothing ticked: an empty text, not "()"
    EXPECT_EQ(p->MontaOpcoesFonte(QStringLiteral("A"), 7, &lista), "");

    // Single-group conditions, built with no target, to form the expected combined text.
    const QString g0 = semParenteses(p->MontaOpcoesFonte(QStringLiteral("A"), 0, nullptr));
    const QString g4 = semParenteses(p->MontaOpcoesFonte(QStringLiteral("A"), 4, nullptr));
    lista.item(0)->setCheckState(Qt::Checked);
    lista.item(4)->setCheckState(Qt::Checked);
    lista.item(5)->setCheckState(Qt::PartiallyChecked); // not ticked
    // The ticked groups are joined by " OR " inside one outer pair of parentheses, in list order.
    EXPECT_EQ(p->MontaOpcoesFonte(QStringLiteral("A"), 7, &lista), "(" + g0 + " OR " + g4 + ")");

    // 14, one past the thirteen account groups, refills the list with the account legends.
    EXPECT_EQ(p->MontaOpcoesConta(QStringLiteral("A1"), QStringLiteral("A2"), 14, &lista), "");
    EXPECT_EQ(itens(lista), legendas(LEGENDAS_CONTA, std::size(LEGENDAS_CONTA)));
    EXPECT_EQ(p->MontaOpcoesConta(QStringLiteral("A1"), QStringLiteral("A2"), 13, &lista), "");
    // Group 12 is ticked before group 2, yet the result lists 2 first: the order follows the list,
    // not the ticking.
    lista.item(12)->setCheckState(Qt::Checked);
    lista.item(2)->setCheckState(Qt::Checked);
    const QString c2 = semParenteses(p->MontaOpcoesConta(QStringLiteral("A1"), QStringLiteral("A2"), 2, nullptr));
    const QString c12 = semParenteses(p->MontaOpcoesConta(QStringLiteral("A1"), QStringLiteral("A2"), 12, nullptr));
    EXPECT_EQ(p->MontaOpcoesConta(QStringLiteral("A1"), QStringLiteral("A2"), 13, &lista),
              "(" + c2 + " OR " + c12 + ")");
}

TEST(MontaOpcoes, ContainerGetsTaggedCheckBoxesStackedFromTheTop)
{
    const auto p = objeto();
    QWidget pai;
    pai.resize(800, 400);
    // The container is the only child of pai, so it is given all of pai's area.
    auto *w = new QWidget(&pai);
    new QLineEdit(w); // former content goes

    EXPECT_EQ(p->MontaOpcoesConta(QStringLiteral("A1"), QString(), 14, w), "");
    const QObjectList filhos = w->children();
    // 26 children: the thirteen check boxes sit at even places, each followed by another widget of
    // zero height.
    ASSERT_EQ(filhos.size(), 26);
    QStringList textos;
    for (int i = 0; i < filhos.size(); ++i) {
        auto *c = qobject_cast<QWidget *>(filhos[i]);
        ASSERT_TRUE(c);
        // Children are stacked 8 pixels apart from the top: the box of group 3 is child 6, at y
        // 48.
        EXPECT_EQ(c->y(), 8 * i);
        EXPECT_EQ(c->width(), 600);
        EXPECT_TRUE(c->isVisibleTo(w));
        if (i % 2 == 0) {
            auto *caixa = qobject_cast<QCheckBox *>(c);
            ASSERT_TRUE(caixa) << i;
            // The tag property carries the group number, which is i / 2 for the box at place i.
            EXPECT_EQ(caixa->property("tag").toInt(), i / 2);
            textos << caixa->text();
        } else {
            EXPECT_FALSE(qobject_cast<QCheckBox *>(c));
            EXPECT_EQ(c->height(), 0);
        }
    }
    QStringList esperado = legendas(LEGENDAS_CONTA, std::size(LEGENDAS_CONTA));
    // The container's legend at index 11 is spelled differently from the list's.
    esperado[11] = QStringLiteral("Saúde Vinculado (100%)");
    EXPECT_EQ(textos, esperado);
    // the only child of its parent: the parent's whole area
    EXPECT_EQ(w->geometry(), QRect(0, 0, 800, 400));

    // the boxes' tags name the groups
    EXPECT_EQ(p->MontaOpcoesConta(QStringLiteral("A1"), QString(), 13, w), "");
    // filhos[20] is group 10's box. filhos[2] is group 1's box, retagged below as 12.
    qobject_cast<QCheckBox *>(filhos[20])->setChecked(true);
    qobject_cast<QCheckBox *>(filhos[2])->setChecked(true);
    filhos[2]->setProperty("tag", 12);
    // The condition follows the tags, not the boxes' places. Group 12 comes first because its box
    // comes earlier among the children.
    EXPECT_EQ(p->MontaOpcoesConta(QStringLiteral("A1"), QString(), 13, w),
              "(" + semParenteses(p->MontaOpcoesConta(QStringLiteral("A1"), QString(), 12, nullptr)) + " OR "
                  + semParenteses(p->MontaOpcoesConta(QStringLiteral("A1"), QString(), 10, nullptr)) + ")");

    // refilled with the source groups: the old boxes go
    EXPECT_EQ(p->MontaOpcoesFonte(QStringLiteral("A"), 8, w), "");
    // Seven boxes and seven other widgets; none of the 26 earlier children remain.
    ASSERT_EQ(w->children().size(), 14);
    // Child 12 is the seventh and last box.
    EXPECT_EQ(qobject_cast<QCheckBox *>(w->children().at(12))->text(), "Recurso não Vinculado");
}

TEST(MontaOpcoes, ContainerFollowsItsParent)
{
    const auto p = objeto();
    {
        QWidget pai;
        pai.resize(700, 300);
        new QWidget(&pai); // a sibling: room for the parent's caption line
        auto *w = new QWidget(&pai);
        p->MontaOpcoesFonte(QStringLiteral("A"), 8, w);
        // With a sibling present, the container is placed from y 19 down at the parent's full
        // width.
        EXPECT_EQ(w->geometry(), QRect(0, 19, 700, 282));
    }
    {
        QWidget pai;
        auto *layout = new QVBoxLayout(&pai);
        auto *w = new QWidget(&pai);
        layout->addWidget(w);
        pai.resize(700, 300);
        p->MontaOpcoesFonte(QStringLiteral("A"), 8, w);
        // Under a layout, the container's height still follows the parent.
        EXPECT_EQ(w->height(), 280);
    }
    {
        QWidget semPai; // no parent to follow: its own size
        semPai.resize(50, 60);
        p->MontaOpcoesFonte(QStringLiteral("A"), 8, &semPai);
        EXPECT_EQ(semPai.size(), QSize(50, 60));
        // It is still filled: seven boxes and seven other widgets.
        EXPECT_EQ(semPai.children().size(), 14);
    }
}

TEST(MontaOpcoes, OtherTargetsAreLeftAlone)
{
    const auto p = objeto();
    // A QLineEdit and a QCheckBox are widgets but not targets. Nothing is filled into them or read
    // from them, and the ticked box is not taken as a chosen group.
    QLineEdit edit;
    QCheckBox caixa;
    caixa.setChecked(true);
    // A QLineEdit has children of its own, so the counts before and after are compared rather than
    // checked for emptiness.
    const qsizetype filhosEdit = edit.children().size();
    for (QWidget *alvo : std::initializer_list<QWidget *>{nullptr, &edit, &caixa}) {
        EXPECT_EQ(p->MontaOpcoesFonte(QStringLiteral("A"), 8, alvo), "");
        EXPECT_EQ(p->MontaOpcoesFonte(QStringLiteral("A"), 7, alvo), "");
        EXPECT_EQ(p->MontaOpcoesConta(QStringLiteral("A1"), QStringLiteral("A2"), 14, alvo), "");
        EXPECT_EQ(p->MontaOpcoesConta(QStringLiteral("A1"), QStringLiteral("A2"), 13, alvo), "");
    }
    EXPECT_EQ(edit.children().size(), filhosEdit);
    EXPECT_TRUE(caixa.children().isEmpty());
}

TEST(MontaOpcoes, GroupNumbersBeyondTheTablesAndBlankAliases)
{
    const auto p = objeto();
    // Source groups 0 to 6 have conditions. 9 and up give an empty text, 255 being the largest
    // quint8.
    for (int n = 0; n <= 6; ++n)
        EXPECT_FALSE(p->MontaOpcoesFonte(QStringLiteral("A"), quint8(n), nullptr).isEmpty()) << n;
    for (int n : {9, 10, 100, 255})
        EXPECT_EQ(p->MontaOpcoesFonte(QStringLiteral("A"), quint8(n), nullptr), "") << n;
    // Account groups 0 to 12 have conditions; 15 and up give an empty text.
    for (int n = 0; n <= 12; ++n)
        EXPECT_FALSE(p->MontaOpcoesConta(QStringLiteral("A1"), QStringLiteral("A2"), quint8(n), nullptr).isEmpty())
            << n;
    for (int n : {15, 200})
        EXPECT_EQ(p->MontaOpcoesConta(QStringLiteral("A1"), QStringLiteral("A2"), quint8(n), nullptr), "") << n;

    // both aliases blank: no condition
    EXPECT_EQ(p->MontaOpcoesConta(QStringLiteral(" "), QStringLiteral("\t"), 3, nullptr), "");
    // the earlier-year part alone: no leading OR, and its account test names
    // the (blank) first alias
    const QString so2 = p->MontaOpcoesConta(QString(), QStringLiteral("A2"), 3, nullptr);
    EXPECT_TRUE(so2.startsWith(QLatin1String("(.BALCO LIKE '3211%' AND (A2.CFPRO_ANT LIKE '12%') AND ")))
        << so2.toStdString();
    EXPECT_FALSE(so2.contains(QLatin1String("A1"))) << so2.toStdString();
    const QString ambos = p->MontaOpcoesConta(QStringLiteral("A1"), QStringLiteral("A2"), 3, nullptr);
    // With both aliases, the current-year part on A1.FUNCAO comes first and the earlier-year part
    // follows after " OR ".
    EXPECT_TRUE(ambos.startsWith(QLatin1String("((A1.FUNCAO = '12') AND "))) << ambos.toStdString();
    EXPECT_TRUE(ambos.contains(QLatin1String(" OR A1.BALCO LIKE '3211%' AND (A2.CFPRO_ANT LIKE '12%') AND ")))
        << ambos.toStdString();
    // any function: no programme condition on the earlier year
    EXPECT_TRUE(p->MontaOpcoesConta(QStringLiteral("A1"), QStringLiteral("A2"), 12, nullptr)
                    .contains(QLatin1String(" OR A1.BALCO LIKE '3211%' AND ((A2.fonte_stn like '_.001%'")));
}

// The conditions select the journal rows of their group.
TEST(MontaOpcoes, ConditionsSelectTheirGroupsRows)
{
    FixtureDb fx(2019);
    plat::FbConnection &c = fx.conn();
    struct Linha {
        int id;
        const char *fonte, *tipoMsc, *funcao, *cfpro, *cfproAnt, *tipoTavrik, *balco;
        int conta;
    };
    // the journal rows; conta 0 stands for null
    const Linha linhas[] = {
        {1, "1.111", nullptr, "12", "12.365.0001", nullptr, "CR", "3.1", 5},           // creche, own 25%
        {2, "1.001", "ED", "12", "12.361.0001", nullptr, "EF", "3.1", 5},              // fundamental, own 25%
        {3, "1.112", nullptr, "12", "12.361.0001", nullptr, "EF", "3.1", 5},           // fundamental, fund teachers
        {4, "1.116.0040", nullptr, "12", "12.365.0002", nullptr, "PE", "3.1", 5},      // pre-school, fund other
        {5, "1.122", nullptr, "12", "12.364.0001", nullptr, nullptr, "3.1", 5},        // tied education
        {6, "2.211", nullptr, "10", "10.301.0001", nullptr, nullptr, "3.1", 5},        // health, own 15%
        {7, "1.214", nullptr, "10", "10.302.0001", nullptr, nullptr, "3.1", 5},        // tied health
        {8, "1.001", nullptr, "04", "04.122.0001", nullptr, nullptr, "3.1", 5},        // untied
        {9, "1.001", nullptr, "04", "04.122.0001", nullptr, nullptr, "3.1", 0},        // untied without bank account
        {10, "1.001", "SD", "10", "10.301.0001", nullptr, nullptr, "3.1", 5},          // health, own 15%
        {11, "1.111", nullptr, nullptr, nullptr, "12.361.0001", "EF", "321110000", 5}, // earlier year
        {12, "1.111", nullptr, nullptr, nullptr, "12.361.0001", "EF", "311100000", 5}, // earlier year, other account
    };
    for (const Linha &l : linhas) {
        // A null pointer becomes a null QVariant, so absent texts are stored as nulls.
        const auto v = [](const char *s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
        c.execute(QStringLiteral("insert into CONDIA_TCE (ID, FONTE_STN, TIPO_MSC, FUNCAO, CFPRO, CFPRO_ANT, "
                                 "TIPO_TAVRIK, BALCO, CONTA) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {l.id, v(l.fonte), v(l.tipoMsc), v(l.funcao), v(l.cfpro), v(l.cfproAnt), v(l.tipoTavrik), v(l.balco),
                   l.conta ? QVariant(l.conta) : QVariant()});
    }
    // Runs the query and collects its first column as a set of IDs.
    const auto seleciona = [&](const QString &sql) {
        plat::FbDataset ds(c, QStringLiteral("ds"));
        ds.setCommandText(sql);
        ds.open();
        std::set<int> ids;
        for (; !ds.eof(); ds.next())
            ids.insert(int(ds.field(0).asInteger()));
        return ids;
    };
    const auto p = objeto();

    // The expected rows per source group 0 to 6. Rows 11 and 12, with source 1.111, fall in group
    // 0 together with rows 1 and 2.
    const std::set<int> fonte[] = {{1, 2, 11, 12}, {5}, {3}, {4}, {6, 10}, {7}, {8}};
    for (int g = 0; g <= 6; ++g)
        EXPECT_EQ(seleciona("select ID from CONDIA_TCE T where "
                            + p->MontaOpcoesFonte(QStringLiteral("T"), quint8(g), nullptr)),
                  fonte[g])
            << "source group " << g;

    // The expected rows per account group 0 to 12, with the journal joined to itself so that A1
    // and A2 both name each row. Row 11, from an earlier year with account 321110000, joins row
    // 2's fundamental group. Row 12, with account 311100000, does not. Row 9, with no bank
    // account, is still untied. Groups 1, 4, 5, 7 and 9 select none of these rows.
    const std::set<int> conta[] = {{1}, {}, {2, 11}, {5}, {}, {}, {3}, {}, {4}, {}, {6, 10}, {7}, {8, 9}};
    for (int g = 0; g <= 12; ++g)
        EXPECT_EQ(seleciona("select A1.ID from CONDIA_TCE A1 join CONDIA_TCE A2 on A2.ID = A1.ID where "
                            + p->MontaOpcoesConta(QStringLiteral("A1"), QStringLiteral("A2"), quint8(g), nullptr)),
                  conta[g])
            << "account group " << g;
}

// ---- movement ---------------------------------------------------------

TEST(PossuiMovimento, QueriesInOrderUntilOneFindsARow)
{
    auto f = fakeConstrucao();
    int achaNa = 0; // the query (1..4) that finds a row; 0 none
    int n = 0;
    f->responde = [&](const FakeDataAccess::Chamada &c) -> std::optional<TDataPacket> {
        // Queries on other databases and the construction's "select pcasp" query get nullopt.
        // Every other accounting query is numbered in turn.
        if (c.banco != QLatin1String("Contabil") || c.sql.startsWith(QLatin1String("select pcasp")))
            return std::nullopt;
        ++n;
        TDataPacket t({QStringLiteral("X")});
        // The query whose number equals achaNa gets a row. The others return only the column.
        if (n == achaNa)
            t.appendRow({QStringLiteral("1")});
        return t;
    };
    const auto p = objeto("SP", f);
    // The calls made while building the object, so later counts are deltas from this value.
    const size_t construcao = f->chamadas.size();

    // the closing months and beyond: no query
    for (int mes : {13, 14, 15, 255})
        EXPECT_FALSE(p->PossuiMovimento(quint8(mes), QStringLiteral("1")));
    EXPECT_EQ(f->chamadas.size(), construcao);

    // the opening
    achaNa = 1;
    n = 0;
    EXPECT_TRUE(p->PossuiMovimento(0, QStringLiteral("7")));
    // Month 0 runs one TABEMPRESA query. The exercise's 1 January is bound twice, then the entity.
    EXPECT_EQ(f->chamadas.back().sql,
              "select first 1 a.empresa from tabempresa a where coalesce(a.abertura_diario, 'S') = 'S'  "
              "and (cast(a.data_ext as date) >= ? or a.data_ext is null) "
              "and (cast(a.data_inicio as date) <= ? or a.data_inicio is null)and a.empresa  = ? ");
    EXPECT_EQ(f->chamadas.back().params,
              (QVariantList{QStringLiteral("01.01.2019"), QStringLiteral("01.01.2019"), QStringLiteral("7")}));
    n = 0;
    achaNa = 0;
    // A blank entity drops the entity test and its parameter, leaving the two dates.
    EXPECT_FALSE(p->PossuiMovimento(0, QStringLiteral("  ")));
    EXPECT_TRUE(f->chamadas.back().sql.endsWith(QLatin1String("or a.data_inicio is null)")));
    EXPECT_EQ(f->chamadas.back().params.size(), 2);

    // Month 3 runs the ORDCAI, DESPES, DESALD and RECALP queries in turn and stops at the first
    // with a row. A row in query 2 means two calls and true. No row anywhere means all four calls
    // and false.
    for (int acha = 0; acha <= 4; ++acha) {
        achaNa = acha;
        n = 0;
        const size_t antes = f->chamadas.size();
        EXPECT_EQ(p->PossuiMovimento(3, QStringLiteral("7")), acha != 0);
        ASSERT_EQ(f->chamadas.size() - antes, size_t(acha ? acha : 4));
    }
    const auto ultimas = std::vector<FakeDataAccess::Chamada>(f->chamadas.end() - 4, f->chamadas.end());
    // The month goes into the text as two digits, '03'. Only the ORDCAI query binds the date
    // before the entity.
    EXPECT_EQ(ultimas[0].sql,
              "select first 1 a.reg from ordcai a inner join descon_detalhe b on b.conta = a.conta "
              "and b.contad = a.contad inner join descon c on c.conta = a.conta where a.dtlan > ? "
              "and c.empresa  = ? and extract(month from a.dtlan) = '03'");
    EXPECT_EQ(ultimas[0].params, (QVariantList{QStringLiteral("01.01.2019"), QStringLiteral("7")}));
    EXPECT_EQ(ultimas[1].sql,
              "select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha "
              "where b.extra = 'N' and extract(month from a.datae) = '03' and b.empresa  = ? ");
    EXPECT_EQ(ultimas[2].sql,
              "select first 1 a.nlanc from desald a inner join desdis b on b.ficha = a.ficha "
              "where b.extra = 'N' and extract(month from a.dtlan) = '03' and b.empresa  = ? ");
    EXPECT_EQ(ultimas[3].sql,
              "select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha "
              "where b.extra = 'N' and extract(month from a.dtlan) = '03' and b.empresa  = ? ");
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(ultimas[size_t(i)].params, QVariantList{QStringLiteral("7")});

    // without an entity: no filter, nothing bound but the date
    achaNa = 0;
    n = 0;
    p->PossuiMovimento(12, QString());
    EXPECT_EQ(f->chamadas.back().sql,
              "select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha "
              "where b.extra = 'N' and extract(month from a.dtlan) = '12' ");
    // The RECALP query with no entity binds nothing.
    EXPECT_TRUE(f->chamadas.back().params.isEmpty());
    // The ORDCAI query still binds the date when there is no entity.
    EXPECT_TRUE((f->chamadas.end() - 4)->sql.contains(QLatin1String("where a.dtlan > ? and extract(month")));
}

TEST(PossuiMovimento, OnTheAccountingDatabase)
{
    FixtureDb fx(2019);
    plat::FbConnection &c = fx.conn();
    // Worked against the month-0 query: entity 1 has ABERTURA_DIARIO null, read as 'S'. Entity 2
    // has 'N'. Entity 3 starts on 2 January, after the 1 January bound. Entity 4 ended on 31
    // December 2018, before that bound. Entity 5 starts and ends on 1 January, which both date
    // tests admit.
    const char *const dados[] = {
        "insert into TABEMPRESA (EMPRESA, ABERTURA_DIARIO) values (1, null)",
        "insert into TABEMPRESA (EMPRESA, ABERTURA_DIARIO) values (2, 'N')",
        "insert into TABEMPRESA (EMPRESA, DATA_INICIO) values (3, '2019-01-02')",
        "insert into TABEMPRESA (EMPRESA, DATA_EXT) values (4, '2018-12-31')",
        "insert into TABEMPRESA (EMPRESA, DATA_INICIO, DATA_EXT) values (5, '2019-01-01', '2019-01-01')",
        "insert into DESCON (CONTA, EMPRESA) values (10, 1)",
        "insert into DESCON_DETALHE (CONTA, CONTAD) values (10, 1)",
        "insert into ORDCAI (REG, CONTA, CONTAD, DTLAN) values (1, 10, 1, '2019-01-01')",
        "insert into ORDCAI (REG, CONTA, CONTAD, DTLAN) values (2, 10, 1, '2019-03-05')",
        "insert into ORDCAI (REG, CONTA, CONTAD, DTLAN) values (3, 10, 2, '2019-08-05')", // no detail row
        "insert into DESDIS (FICHA, EMPRESA, EXTRA) values (100, 2, 'N')",
        "insert into DESDIS (FICHA, EMPRESA, EXTRA) values (101, 2, 'S')",
        "insert into DESPES (PKEMP, FICHA, DATAE) values (1, 100, '2019-04-10')",
        "insert into DESALD (NLANC, FICHA, DTLAN) values (1, 101, '2019-05-01')",
        "insert into DESALD (NLANC, FICHA, DTLAN) values (2, 100, '2019-06-01')",
        "insert into RECDIS (FICHA, EMPRESA, EXTRA) values (200, 3, 'N')",
        "insert into RECALP (NLANC, FICHA, DTLAN) values (1, 200, '2019-07-01')",
    };
    for (const char *sql : dados)
        c.execute(QLatin1String(sql));
    // The rows that CriaPCASP's construction reads on the two databases.
    fx.pcasp().execute(QStringLiteral("insert into ESTADOS_PCASP (UF, EXERC_INICIAL) values ('SP', '2014')"));
    c.execute(QStringLiteral("insert into CADCLI (CODCLI, MEXER, EST, PCASP) values (1, '2019', 'SP', 'S')"));
    const std::shared_ptr<IPCASP> p = CriaPCASP(QStringLiteral("SP"), QStringLiteral("2019"),
                                                std::make_shared<TPCASPDataTavrik>(fx.conn(), fx.pcasp()));

    struct Caso {
        int mes;
        const char *empresa;
        bool movimento;
    };
    // Worked examples: month 3 with entity 1 finds ORDCAI row 2 of 5 March. Month 8 finds row 3,
    // but its CONTAD 2 has no DESCON_DETALHE row. Month 5 with entity 2 finds DESALD only on FICHA
    // 101, whose EXTRA is 'S'. Month 6 finds FICHA 100. A padded " 3 " still matches entity 3.
    const Caso casos[] = {
        {0, "1", true},  {0, "2", false},  {0, "3", false}, {0, "4", false}, {0, "5", true},
        {0, "", true},   {0, "9", false},  {1, "1", false}, // the cash book counts from the day after 1 January
        {1, "", false},  {2, "", false},   {3, "1", true},  {3, "2", false}, {3, "", true},
        {8, "1", false}, {4, "2", true},   {4, "1", false}, {5, "2", false}, {6, "2", true},
        {7, "3", true},  {7, " 3 ", true}, {7, "2", false}, {13, "", false},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(p->PossuiMovimento(quint8(k.mes), QLatin1String(k.empresa)), k.movimento)
            << "month " << k.mes << " entity '" << k.empresa << "'";
    // an entity code that is not a number is the database's conversion error
    EXPECT_THROW(p->PossuiMovimento(3, QStringLiteral("1'")), plat::DbError);
}

TEST(RetornaArqAux, OnTheChartOfAccountsDatabase)
{
    FixtureDb fx(2019);
    fx.conn().execute(QStringLiteral("insert into CADCLI (CODCLI, MEXER, EST, PCASP) values (1, '2019', 'SP', 'S')"));
    fx.pcasp().execute(QStringLiteral("insert into ARQ_AUX (CODIGO, NOMEARQ, DADOS) values (1, 'LEIAUTE.TXT', ?)"),
                       {QStringLiteral("linha 1;linha 2")});
    // A row with no content, which reads back as null.
    fx.pcasp().execute(QStringLiteral("insert into ARQ_AUX (CODIGO, NOMEARQ) values (2, 'VAZIO.TXT')"));
    // The rows went in through the second connection, which RetornaArqAux reads. That connection
    // is disconnected after seeding, as in the other database tests.
    fx.pcasp().disconnect();
    const std::shared_ptr<IPCASP> p = CriaPCASP(QStringLiteral("SP"), QStringLiteral("2019"),
                                                std::make_shared<TPCASPDataTavrik>(fx.conn(), fx.pcasp()));
    EXPECT_EQ(p->RetornaArqAux(QStringLiteral("leiaute.txt")), QVariant(QStringLiteral("linha 1;linha 2")));
    EXPECT_EQ(p->RetornaArqAux(QStringLiteral("vazio.txt")).typeId(), QMetaType::Nullptr);
    EXPECT_EQ(p->RetornaArqAux(QStringLiteral("outro.txt")).typeId(), QMetaType::Nullptr);
    // The quoted name is bound as a value, so it only finds no row.
    EXPECT_EQ(p->RetornaArqAux(QStringLiteral("x' or '1'='1")).typeId(), QMetaType::Nullptr);
}

TEST(FiltroFonteLivre, EveryStatesConditionRunsOnTheJournal)
{
    FixtureDb fx(2019);
    // One journal row with source 01, group 001 and earmark 024.
    fx.conn().execute(QStringLiteral("insert into CONDIA_TCE (ID, FONCODIGO, FONGRUPO, VINGRUPO) values "
                                     "(1, '01', '001', '024')"));
    const char *const ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                               "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    // source 01, group 001, earmark 024
    const std::set<std::string> livres = {"BA", "CE", "MT", "MS", "PA", "PI", "RR", "SP", "RS", "AP", "MA", "RO", "PB"};
    for (const char *uf : ufs) {
        const QString filtro = objeto(uf)->FiltroFonteLivre(QStringLiteral("CONDIA_TCE"));
        // States with no condition are skipped, since a bare "where" would not run.
        if (filtro.isEmpty())
            continue;
        plat::FbDataset ds(fx.conn(), QStringLiteral("ds"));
        ds.setCommandText("select ID from CONDIA_TCE where " + filtro);
        ds.open();
        // Worked examples: SP casts FONGRUPO '001' to 1, which is in (1,4,91,94), so the row is
        // found. GO casts FONCODIGO '01' to 1, which is in neither of its lists, so earmark 024
        // alone does not bring the row in. MG casts VINGRUPO '024' to 24, which is not in
        // (000,001).
        EXPECT_EQ(ds.recordCount(), livres.count(uf) ? 1 : 0) << uf;
    }
}

} // namespace
