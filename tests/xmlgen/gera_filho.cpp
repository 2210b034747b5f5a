// A generation run in a process of its own, for the tests that kill one
// midway:
//
//   gera_filho <accounting database> <output folder> [passo]
//
// March for entity 1 through the generation module, as the window asks for
// it. On its standard output, a line at a time: "partes <n>" every 200 rows
// written, "mensagem <text>" for a message it would show, and at the end
// "fim <rows>" or "erro <step>". With "passo" it waits after each "partes"
// line for a line on its standard input, so that a test can kill it at that
// very point, or answer "sai" to have it exit there. Exit code 0 for a run that ended well, 1 for a failed or
// refused run, 2 for a refused request.
#include "platform/FbConnection.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Regional.h"
#include "support/GeracaoDb.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>

namespace {

void Linha(const char *tipo, const QString &texto)
{
    std::printf("%s %s\n", tipo, texto.toUtf8().constData());
    std::fflush(stdout);
}

class Relato : public TObservadorGeracao {
public:
    bool passo = false;
    void CampoRecusado(CampoPedido) override {}
    void InicioGeracao(int) override {}
    void Etapa(const QString &) override {}
    void Partes(int) override {}
    void ParteConcluida() override
    {
        if (++partes_ % 200 != 0)
            return;
        Linha("partes", QString::number(partes_));
        if (!passo)
            return;
        std::string linha;
        for (int c = 0; (c = std::getchar()) != '\n' && c != EOF;)
            linha += char(c);
        if (linha == "sai") {
            // as the windowing code leaves when its display goes away: exit
            // from the middle of the run, with an EINTR that a signal left
            errno = EINTR;
            std::exit(1);
        }
    }
    void ArquivosConcluidos(int) override {}
    void StatusArquivo(const TStatusArquivo &) override {}
    void FimGeracao() override { Linha("fim", QString::number(partes_)); }
    void ErroGeracao(const QString &etapa) override { Linha("erro", etapa); }

private:
    qint64 partes_ = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: gera_filho <accounting database> <output folder> [passo]\n");
        return 2;
    }
    plat::useUtf8FileNames();
    plat::setRegional(plat::Regional::portuguese());
    plat::setMessageSink([](const plat::Message &m) { Linha("mensagem", m.text); });

    plat::FbConnection conexao;
    conexao.setDatabase(QString::fromLocal8Bit(argv[1]));
    conexao.setUser(QStringLiteral("SYSDBA"));
    GeracaoDb geracao(conexao);
    Relato relato;
    relato.passo = argc == 4 && std::strcmp(argv[3], "passo") == 0;
    geracao.setObservador(&relato);

    TPedidoGeracao pedido;
    pedido.mes = 3;
    pedido.codigo = QStringLiteral("1");
    pedido.pasta = QString::fromLocal8Bit(argv[2]);
    if (geracao.TEM_ERRO(pedido))
        return 2;
    geracao.Gera_Arq();
    return geracao.erro ? 1 : 0;
}
