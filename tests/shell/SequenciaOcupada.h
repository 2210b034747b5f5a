#pragma once
// The renumbering while another session works on the month, shared by the
// embedded-engine tests and the ones through a server:
// - another session holds a line of the month: the run waits as long as it
//   is set to, with the wait cursor over the program, then gives up with a
//   message, nothing changes and the window is ready for another try, which
//   renumbers once the line is free;
// - another session commits a new entry of the month while the run goes
//   on: the parts the run reports are the entries it wrote.
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"
#include "platform/MessageBox.h"
#include "shell/UConfig.h"
#include "shell/udm_Config.h"
#include "support/AcertoDeSequencia.h"
#include "support/JournalLine.h"
#include "support/Telas.h"

#include <QCursor>
#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <optional>

inline QStringList NumerosDeMarco(plat::FbConnection &c)
{
    plat::FbDataset ds(c, QStringLiteral("ds"));
    ds.open(QStringLiteral("SELECT DISCRI, SEQ_QUILMAR FROM CONDIA_TCE ORDER BY DISCRI"));
    QStringList l;
    for (; !ds.eof(); ds.next())
        l << ds.field(0).asString() + QLatin1Char('=') + ds.field(1).asString();
    return l;
}

// What the program shows as a renumbering goes: "partes <n>" when the
// module gives the month's number of entries (heard on the way to the
// window, which hears everything as before), "barra <value>/<maximum>" when
// the bar moves, "mensagem" when a message shows, each followed by
// " espera" under the wait cursor.
struct VistaDaSequencia : TObservadorSequencia {
    VistaDaSequencia(QProgressBar *barra, Tdm_Config &cfg) : cfg_(cfg), janela_(cfg.observador())
    {
        cfg_.setObservador(this);
        barra_ = QObject::connect(barra, &QProgressBar::valueChanged, barra, [this, barra] {
            Anota(QStringLiteral("barra %1/%2").arg(barra->value()).arg(barra->maximum()));
        });
        plat::setMessageSink([this](const plat::Message &m) {
            mensagens << m;
            Anota(QStringLiteral("mensagem"));
        });
    }
    ~VistaDaSequencia() override
    {
        QObject::disconnect(barra_);
        plat::setMessageSink({});
        cfg_.setObservador(janela_);
    }
    VistaDaSequencia(const VistaDaSequencia &) = delete;
    VistaDaSequencia &operator=(const VistaDaSequencia &) = delete;

    void Anota(const QString &o)
    {
        const QCursor *c = QGuiApplication::overrideCursor();
        eventos << (c && c->shape() == Qt::WaitCursor ? o + QStringLiteral(" espera") : o);
    }
    QStringList textos() const
    {
        QStringList l;
        for (const plat::Message &m : mensagens)
            l << m.text;
        return l;
    }

    void SequenciaRecusada(const QString &m) override { janela_->SequenciaRecusada(m); }
    void SequenciaAceita() override { janela_->SequenciaAceita(); }
    void Partes(int total) override
    {
        Anota(QStringLiteral("partes %1").arg(total));
        janela_->Partes(total);
    }
    void PartesConcluidas(int n) override { janela_->PartesConcluidas(n); }
    void FimSequencia() override { janela_->FimSequencia(); }
    void ErroSequencia(std::exception_ptr e) override { janela_->ErroSequencia(e); }
    void LinhasOcupadas(const QString &m) override { janela_->LinhasOcupadas(m); }

    QStringList eventos;
    QList<plat::Message> mensagens;

private:
    Tdm_Config &cfg_;
    TObservadorSequencia *janela_;
    QMetaObject::Connection barra_;
};

// Entity 1 and its March: lines l1, l2 and l3, one entry each (the 1st, 2nd
// and 3rd), numbered 9, 8 and 7.
inline void MarcoDeTresLancamentos(plat::FbConnection &conexao)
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
}

// `conexao` is the program's attachment, `outra` a second one to the same
// database (both connected, no transaction open).
inline void SequenciaComLinhaPresa(plat::FbConnection &conexao, plat::FbConnection &outra)
{
    MarcoDeTresLancamentos(conexao);
    const QStringList antes = NumerosDeMarco(conexao);

    Tdm_Config cfg(conexao);
    EXPECT_EQ(cfg.esperaLinhasSegundos(), 10);
    // short, so that the test does not wait the default's 10 s
    const int espera = 2;
    cfg.setEsperaLinhasSegundos(espera);
    TFrmConfig w(cfg);
    const TelaConfig t(&w);
    w.show();
    t.ComboMes->setCurrentIndex(2);
    t.ComboEmpresaSeqDiario->setCurrentIndex(0);

    // another session changes the month's second line and keeps it
    outra.startTransaction();
    outra.execute(QStringLiteral("UPDATE CONDIA_TCE SET HISTOTCE = 'em uso' WHERE DISCRI = 'l2'"));

    std::optional<VistaDaSequencia> vista;
    vista.emplace(t.ProgTotal, cfg);
    QElapsedTimer relogio;
    relogio.start();
    t.BtnOkDiario->click();
    // The wait set, and not the default's: the engine counts it in whole
    // seconds from the tick it began in, so it ends in its last second.
    const qint64 levou = relogio.elapsed();
    EXPECT_GT(levou, (espera - 1) * 1000);
    EXPECT_LT(levou, (espera + 3) * 1000);
    EXPECT_EQ(vista->textos(),
              QStringList{QStringLiteral("Outro usuário está alterando os lançamentos deste mês. "
                                         "Tente novamente mais tarde.")});
    EXPECT_EQ(vista->mensagens.value(0).caption, QGuiApplication::applicationDisplayName());
    // the wait for the held line under the wait cursor, then the message,
    // which shows without it; the bar never moved
    EXPECT_EQ(vista->eventos, QStringList{"mensagem"});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(conexao.inTransaction());
    EXPECT_TRUE(t.ComboMes->isEnabled());
    EXPECT_TRUE(t.ComboEmpresaSeqDiario->isEnabled());
    EXPECT_EQ(t.ProgTotal->value(), 0);
    outra.rollback();
    EXPECT_EQ(NumerosDeMarco(conexao), antes);

    // the line is free: a second try renumbers
    vista.reset();
    vista.emplace(t.ProgTotal, cfg);
    t.BtnOkDiario->click();
    EXPECT_EQ(vista->textos(),
              QStringList{QStringLiteral("Acerto de Sequencial do Lançamento efetuado com sucesso!!!")});
    EXPECT_EQ(NumerosDeMarco(conexao),
              (QStringList{QStringLiteral("l1=1"), QStringLiteral("l2=2"), QStringLiteral("l3=3")}));
}

// Another session commits a fourth entry of March as the run goes on: once
// the checks have passed (before the run writes) and once the run reports
// its parts. Either way the parts, the bar's total and its end, are the
// entries the run wrote: the distinct numbers it left in the month. The
// entry committed before the write is among them. `conexao` and `outra` as
// for SequenciaComLinhaPresa.
inline void SequenciaComLancamentoNovo(plat::FbConnection &conexao, plat::FbConnection &outra)
{
    MarcoDeTresLancamentos(conexao);
    Tdm_Config cfg(conexao);
    for (const bool antesDaEscrita : {true, false}) {
        SCOPED_TRACE(antesDaEscrita ? "committed before the write" : "committed as the parts are reported");
        conexao.execute(QStringLiteral("DELETE FROM CONDIA_TCE WHERE DISCRI = 'l4'"));
        RelatoSequencia relato;
        const auto novo = [&] {
            insertJournalLine(outra,
                              {{QStringLiteral("DISCRI"), QStringLiteral("l4")},
                               {QStringLiteral("UG"), 1},
                               {QStringLiteral("IE"), 1},
                               {QStringLiteral("DATAE"), QDate(2024, 3, 4)},
                               {QStringLiteral("EVENTO"), QStringLiteral("E")},
                               {QStringLiteral("CHAVE"), QStringLiteral("K")}});
        };
        (antesDaEscrita ? relato.aoAceitar : relato.aoNumerar) = novo;
        cfg.setObservador(&relato);
        cfg.AcertaSequencia(PedidoDaLista(cfg, 3, QStringLiteral("0001")));
        EXPECT_FALSE(relato.aoAceitar || relato.aoNumerar) << "the new entry was committed";

        plat::FbDataset ds(conexao, QStringLiteral("ds"));
        ds.open(QStringLiteral("SELECT COUNT(DISTINCT SEQ_QUILMAR), COUNT(*) FROM CONDIA_TCE WHERE UG = 1 AND "
                               "EXTRACT(MONTH FROM DATAE) = 3"));
        const int escritos = int(ds.field(0).asInteger());
        EXPECT_EQ(ds.field(1).asInteger(), 4);
        ds.close();
        EXPECT_EQ(escritos, antesDaEscrita ? 4 : 3);
        EXPECT_EQ(
            relato.eventos,
            (QStringList{QStringLiteral("aceita"), QStringLiteral("partes %1").arg(escritos), QStringLiteral("fim")}));
        EXPECT_EQ(relato.concluidas, escritos);
    }
}
