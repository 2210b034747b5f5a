// One main for every test program: a headless QApplication, and a lock
// folder of the test's own for the embedded database engine. A program whose
// every test skipped (the tests labelled "server" with no server to talk to)
// ends with CORVANE_SKIPPED_STATUS, which CTest shows as skipped rather than passed.
// A run whose filter names tests that do not exist fails: a filter that
// selects no test, or any of its patterns that matches no test (say after a
// rename), so that a CTest entry defined by a filter never passes on less
// than it names. That is asked of the program's whole list of tests, not of
// the share a shard runs: a shard the filter leaves empty, while others run
// what it selects, passes. Listing the tests, or the help, is not a run.
#include "platform/Paths.h"
#include "support/AplicacaoDeTeste.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

QApplication *(*criaAplicacaoDeTeste)(int &argc, char **argv) = nullptr;

namespace {
// Told by gtest when the tests are about to run, which a listing or the
// help never reaches.
class InicioDaExecucao : public ::testing::EmptyTestEventListener {
public:
    explicit InicioDaExecucao(bool &iniciou) : iniciou_(iniciou) {}
    void OnTestProgramStart(const ::testing::UnitTest &) override { iniciou_ = true; }

private:
    bool &iniciou_;
};

// gtest's pattern: '*' any run of characters, '?' any one.
bool casa(const char *padrao, const char *nome)
{
    const char *estrela = nullptr;
    const char *retomada = nullptr;
    while (*nome) {
        if (*padrao == '?' || (*padrao != '*' && *padrao == *nome)) {
            ++padrao;
            ++nome;
        } else if (*padrao == '*') {
            estrela = padrao++;
            retomada = nome;
        } else if (estrela) {
            padrao = estrela + 1;
            nome = ++retomada;
        } else {
            return false;
        }
    }
    while (*padrao == '*')
        ++padrao;
    return *padrao == '\0';
}

std::vector<std::string> divide(const std::string &texto)
{
    std::vector<std::string> partes;
    std::string::size_type inicio = 0;
    while (inicio <= texto.size()) {
        const auto fim = std::min(texto.find(':', inicio), texto.size());
        if (fim > inicio)
            partes.push_back(texto.substr(inicio, fim - inicio));
        inicio = fim + 1;
    }
    return partes;
}

bool casaAlgum(const std::vector<std::string> &padroes, const std::string &nome)
{
    for (const std::string &padrao : padroes)
        if (casa(padrao.c_str(), nome.c_str()))
            return true;
    return false;
}

// What the filter names and the program does not hold: the whole filter
// when it selects no test, else each positive pattern that matches none.
// Empty when every pattern finds its tests.
std::string semTestes(const ::testing::UnitTest &programa, const std::string &filtro)
{
    const auto traco = filtro.find('-');
    std::vector<std::string> positivos = divide(filtro.substr(0, traco));
    if (positivos.empty())
        positivos.push_back("*");
    const std::vector<std::string> negativos =
        traco == std::string::npos ? std::vector<std::string>{} : divide(filtro.substr(traco + 1));
    std::vector<bool> achou(positivos.size(), false);
    bool algum = false;
    for (int i = 0; i < programa.total_test_suite_count(); ++i) {
        const ::testing::TestSuite &suite = *programa.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const std::string nome = std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
            bool positivo = false;
            for (std::size_t k = 0; k < positivos.size(); ++k)
                if (casa(positivos[k].c_str(), nome.c_str()))
                    achou[k] = positivo = true;
            if (positivo && !casaAlgum(negativos, nome))
                algum = true;
        }
    }
    if (!algum)
        return "no test matched the filter \"" + filtro + "\"";
    std::string faltam;
    for (std::size_t k = 0; k < positivos.size(); ++k)
        if (!achou[k])
            faltam += (faltam.empty() ? "" : ", ") + ("\"" + positivos[k] + "\"");
    if (faltam.empty())
        return {};
    return "no test matched the pattern " + faltam + " of the filter \"" + filtro + "\"";
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir lockDir;
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", lockDir.path().toLocal8Bit());
    const std::unique_ptr<QApplication> app(criaAplicacaoDeTeste ? criaAplicacaoDeTeste(argc, argv)
                                                                 : new QApplication(argc, argv));
    plat::useUtf8FileNames();
    ::testing::InitGoogleTest(&argc, argv);
    bool iniciou = false;
    ::testing::UnitTest::GetInstance()->listeners().Append(new InicioDaExecucao(iniciou));
    const int status = RUN_ALL_TESTS();
    const ::testing::UnitTest &run = *::testing::UnitTest::GetInstance();
    if (iniciou) {
        const std::string falta = semTestes(run, ::testing::GTEST_FLAG(filter));
        if (!falta.empty()) {
            std::fprintf(stderr, "The filter names tests this program does not hold: %s.\n", falta.c_str());
            return 1;
        }
    }
    if (status == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count())
        return CORVANE_SKIPPED_STATUS;
    return status;
}
