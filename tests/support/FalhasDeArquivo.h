#pragma once
#include "xmlgen/FilePair.h"

#include <QRegularExpression>
#include <QString>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Makes chosen calls that put files in place fail, as a file system would:
// a rule names the call, a pattern of the path the call acts on (for a
// rename, the file that moves), and the errno it fails with, `vezes` times
// (0: every time) once the first `pula` such calls went through. `kMorre`
// in place of an errno kills the process there, as SIGKILL does, with
// nothing cleaned up. `antes`, when given, runs as the rule fires (with the
// path): what somebody else does to the folder at that moment; with an
// errno of 0 the call is then made. A rule that never fired fails the test
// when the rules go, on destruction. Every call the hook sees is kept, in
// order, in `chamadas()`.
struct FalhaDeArquivo {
    FilePair::FileOp op;
    const char *padrao;
    int err;
    int vezes = 0;
    int pula = 0;
    std::function<void(const char *path)> antes = {};
};

constexpr int kMorre = -SIGKILL;

// Patterns of the names a pair's put-in-place uses in its folder.
namespace nomes {
inline const char *const kNovoLancamento = R"(/\.Lancamento\.xml\.\w{6}$)";
inline const char *const kNovoPartida = R"(/\.Partida\.xml\.\w{6}$)";
inline const char *const kAnteriorLancamento = R"(/\.Lancamento\.xml\.anterior\.\w{6}$)";
inline const char *const kAnteriorPartida = R"(/\.Partida\.xml\.anterior\.\w{6}$)";
inline const char *const kLancamento = R"(/Lancamento\.xml$)";
inline const char *const kPartida = R"(/Partida\.xml$)";
inline const char *const kAnterior = R"(/\.\w+\.xml\.anterior\.\w{6}$)";
inline const char *const kQualquer = ".";
} // namespace nomes

class FalhasDeArquivo {
public:
    explicit FalhasDeArquivo(const std::vector<FalhaDeArquivo> &regras)
    {
        for (const FalhaDeArquivo &f : regras)
            regras_.push_back({f, QRegularExpression(QString::fromLatin1(f.padrao)), f.vezes > 0 ? f.vezes : -1});
        FilePair::setFileOpHook([this](FilePair::FileOp op, const char *de, const char *) {
            chamadas_.push_back({op, QString::fromLocal8Bit(de)});
            for (Regra &r : regras_) {
                if (r.f.op != op || r.restam == 0 || !r.re.match(QString::fromLocal8Bit(de)).hasMatch())
                    continue;
                if (r.f.pula > r.pulados) {
                    ++r.pulados;
                    continue;
                }
                if (r.restam > 0)
                    --r.restam;
                ++r.disparos;
                if (r.f.antes)
                    r.f.antes(de);
                if (r.f.err == kMorre)
                    ::raise(SIGKILL);
                return r.f.err;
            }
            return 0;
        });
    }
    ~FalhasDeArquivo()
    {
        FilePair::setFileOpHook({});
        for (const Regra &r : regras_)
            EXPECT_GT(r.disparos, 0) << "a rule never fired: " << int(r.f.op) << " " << r.f.padrao;
    }
    FalhasDeArquivo(const FalhasDeArquivo &) = delete;
    FalhasDeArquivo &operator=(const FalhasDeArquivo &) = delete;

    struct Chamada {
        FilePair::FileOp op;
        QString path; // for a rename, the file that moves
    };
    const std::vector<Chamada> &chamadas() const { return chamadas_; }

private:
    struct Regra {
        FalhaDeArquivo f;
        QRegularExpression re;
        int restam;
        int pulados = 0;
        int disparos = 0;
    };
    std::vector<Regra> regras_;
    std::vector<Chamada> chamadas_;
};

// Runs `trabalho` in a child process under `regras`, one of which kills it
// (kMorre): the files are left as that death leaves them. Fails the test
// when the child did not die by SIGKILL (call under ASSERT_NO_FATAL_FAILURE).
inline void MorreEm(const std::vector<FalhaDeArquivo> &regras, const std::function<void()> &trabalho)
{
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        FalhasDeArquivo falhas(regras);
        try {
            trabalho();
        } catch (...) {
        }
        ::_exit(0); // not reached: the child dies on the way
    }
    int status = 0;
    ASSERT_EQ(::waitpid(filho, &status, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}
