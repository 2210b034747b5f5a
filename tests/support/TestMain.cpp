// One main for every test program: a headless QApplication, and a lock
// folder of the test's own for the embedded database engine. A program whose
// every test skipped (the tests labelled "server" with no server to talk to)
// ends with CORVANE_SKIPPED_STATUS, which CTest shows as skipped rather than passed.
// A run whose filter names tests that do not exist fails: a filter that
// selects no test (an empty one included), or any of its patterns that
// matches no test it would run (say after a rename, or only disabled tests),
// so that a CTest entry defined by a filter never passes on less than it
// names. That is asked of the program's whole list of tests, not of the
// share a shard runs: a shard the filter leaves empty, while others run
// what it selects, passes. Listing the tests, or the help, is not a run.
#include "platform/Paths.h"
#include "support/AplicacaoDeTeste.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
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

// Set for a listing that the program asks of itself: the listing then ends
// with whether the filter selects any test to run, rather than with 0.
constexpr char kPerguntaDeFiltro[] = "CORVANE_PERGUNTA_DE_FILTRO";
constexpr int kSelecionaTestes = 0;
constexpr int kNaoSelecionaTeste = 3;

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

// Whether each filter selects a test to run from the program's whole list,
// as gtest itself filters (disabled tests counted only with
// --gtest_also_run_disabled_tests): the program lists itself once per
// filter, all side by side, with no shard, no report file and no other
// flag of gtest's from the environment, the filter named on the command
// line. A listing is not a run, so it asks nothing further. Empty, with
// the reason in `erro`, when a listing did not answer.
std::vector<bool> selecionam(const std::vector<std::string> &filtros, std::string &erro)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const QString &nome : ambiente.keys())
        if (nome.startsWith(QLatin1String("GTEST_")) || nome == QLatin1String("XML_OUTPUT_FILE"))
            ambiente.remove(nome);
    ambiente.insert(QLatin1String(kPerguntaDeFiltro), QStringLiteral("1"));
    const QString desativados = QStringLiteral("--gtest_also_run_disabled_tests=")
        + QLatin1Char(::testing::GTEST_FLAG(also_run_disabled_tests) ? '1' : '0');
    std::vector<std::unique_ptr<QProcess>> listagens;
    for (const std::string &filtro : filtros) {
        auto listagem = std::make_unique<QProcess>();
        listagem->setProcessEnvironment(ambiente);
        listagem->setStandardOutputFile(QProcess::nullDevice());
        listagem->start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_list_tests"), desativados,
                         QStringLiteral("--gtest_filter=") + QString::fromStdString(filtro)});
        listagens.push_back(std::move(listagem));
    }
    std::vector<bool> seleciona;
    for (std::size_t i = 0; i < listagens.size(); ++i) {
        QProcess &listagem = *listagens[i];
        const bool terminou = listagem.waitForFinished(60000) && listagem.exitStatus() == QProcess::NormalExit;
        const int status = terminou ? listagem.exitCode() : -1;
        if (status != kSelecionaTestes && status != kNaoSelecionaTeste) {
            if (erro.empty())
                erro = "the listing of the tests the filter \"" + filtros[i] + "\" selects did not answer ("
                    + (terminou ? "status " + std::to_string(status) : listagem.errorString().toStdString())
                    + "): " + listagem.readAllStandardError().trimmed().toStdString();
            listagem.kill();
        }
        seleciona.push_back(status == kSelecionaTestes);
    }
    if (!erro.empty())
        return {};
    return seleciona;
}

// What the filter names and the program does not hold: the whole filter
// when it selects no test, else each positive pattern that matches none.
// Empty when every pattern finds its tests, or when the question could not
// be answered (told in `erro`).
std::string semTestes(const ::testing::UnitTest &run, const std::string &filtro, std::string &erro)
{
    // gtest splits at the first '-'; an empty pattern stands for nothing
    const std::vector<std::string> positivos = divide(filtro.substr(0, filtro.find('-')));
    // The run answers for the whole filter when it ran any test, and
    // then for its only positive pattern as well.
    std::vector<std::string> perguntas;
    const bool rodou = run.test_to_run_count() > 0;
    if (!rodou)
        perguntas.push_back(filtro);
    if (positivos.size() > 1)
        perguntas.insert(perguntas.end(), positivos.begin(), positivos.end());
    if (perguntas.empty())
        return {};
    const std::vector<bool> seleciona = selecionam(perguntas, erro);
    if (!erro.empty())
        return {};
    if (!rodou && !seleciona.front())
        return "no test matched the filter \"" + filtro + "\"";
    std::string faltam;
    for (std::size_t k = rodou ? 0 : 1; k < perguntas.size(); ++k)
        if (!seleciona[k])
            faltam += (faltam.empty() ? "" : ", ") + ("\"" + perguntas[k] + "\"");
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
    // gtest has filtered the tests before it lists them
    if (!iniciou && ::testing::GTEST_FLAG(list_tests) && qEnvironmentVariableIsSet(kPerguntaDeFiltro))
        return run.test_to_run_count() > 0 ? kSelecionaTestes : kNaoSelecionaTeste;
    if (iniciou) {
        std::string erro;
        const std::string falta = semTestes(run, ::testing::GTEST_FLAG(filter), erro);
        if (!erro.empty()) {
            std::fprintf(stderr, "Whether the filter names tests this program holds is not known: %s.\n", erro.c_str());
            return 1;
        }
        if (!falta.empty()) {
            std::fprintf(stderr, "The filter names tests this program does not hold: %s.\n", falta.c_str());
            return 1;
        }
    }
    if (status == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count())
        return CORVANE_SKIPPED_STATUS;
    return status;
}
