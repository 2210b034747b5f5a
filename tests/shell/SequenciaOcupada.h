#pragma once
// The renumbering while another session holds a line of the month: the run
// gives up after its wait with a message, nothing changes and the window is
// ready for another try, which renumbers once the line is free. Shared by
// the embedded-engine test and the one through a server.
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"
#include "shell/UConfig.h"
#include "shell/udm_Config.h"
#include "support/JournalLine.h"
#include "support/MessageRecorder.h"
#include "support/Telas.h"

#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <gtest/gtest.h>

inline QStringList NumerosDeMarco(plat::FbConnection &c)
{
    plat::FbDataset ds(c, QStringLiteral("ds"));
    ds.open(QStringLiteral("SELECT DISCRI, SEQ_QUILMAR FROM CONDIA_TCE ORDER BY DISCRI"));
    QStringList l;
    for (; !ds.eof(); ds.next())
        l << ds.field(0).asString() + QLatin1Char('=') + ds.field(1).asString();
    return l;
}

// `conexao` is the program's attachment, `outra` a second one to the same
// database (both connected, no transaction open).
inline void SequenciaComLinhaPresa(plat::FbConnection &conexao, plat::FbConnection &outra)
{
    insertRow(conexao, QStringLiteral("TABEMPRESA"),
              {{QStringLiteral("EMPRESA"), 1},
               {QStringLiteral("NOME"), QStringLiteral("PREFEITURA")},
               {QStringLiteral("TIPO"), QStringLiteral("1")},
               {QStringLiteral("TRAVA"), QDate(2024, 12, 31)},
               {QStringLiteral("INCORPORADO"), QStringLiteral("N")}});
    for (int i = 1; i <= 3; ++i)
        insertJournalLine(conexao,
                          {{QStringLiteral("DISCRI"), QStringLiteral("l%1").arg(i)},
                           {QStringLiteral("UG"), 1},
                           {QStringLiteral("IE"), 1},
                           {QStringLiteral("DATAE"), QDate(2024, 3, i)},
                           {QStringLiteral("EVENTO"), QStringLiteral("E")},
                           {QStringLiteral("CHAVE"), QStringLiteral("K")},
                           {QStringLiteral("SEQ_QUILMAR"), 10 - i}});
    const QStringList antes = NumerosDeMarco(conexao);

    Tdm_Config cfg(conexao);
    TFrmConfig w(cfg);
    const TelaConfig t(&w);
    w.show();
    t.ComboMes->setCurrentIndex(2);
    t.ComboEmpresaSeqDiario->setCurrentIndex(0);

    // another session changes the month's second line and keeps it
    outra.startTransaction();
    outra.execute(QStringLiteral("UPDATE CONDIA_TCE SET HISTOTCE = 'em uso' WHERE DISCRI = 'l2'"));

    MessageRecorder rec;
    QElapsedTimer relogio;
    relogio.start();
    t.BtnOkDiario->click();
    EXPECT_LT(relogio.elapsed(), 60000);
    EXPECT_EQ(rec.texts(),
              QStringList{QStringLiteral("Outro usuário está alterando os lançamentos deste mês. "
                                         "Tente novamente mais tarde.")});
    EXPECT_EQ(rec.messages.value(0).caption, QGuiApplication::applicationDisplayName());
    EXPECT_FALSE(conexao.inTransaction());
    EXPECT_TRUE(t.ComboMes->isEnabled());
    EXPECT_TRUE(t.ComboEmpresaSeqDiario->isEnabled());
    EXPECT_EQ(t.ProgTotal->value(), 0);
    outra.rollback();
    EXPECT_EQ(NumerosDeMarco(conexao), antes);

    // the line is free: a second try renumbers
    rec.messages.clear();
    t.BtnOkDiario->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Acerto de Sequencial do Lançamento efetuado com sucesso!!!")});
    EXPECT_EQ(NumerosDeMarco(conexao),
              (QStringList{QStringLiteral("l1=1"), QStringLiteral("l2=2"), QStringLiteral("l3=3")}));
}
