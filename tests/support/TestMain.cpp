// One main for every test program: a headless QApplication, and a lock
// folder of the test's own for the embedded database engine. A program whose
// every test skipped (the tests labelled "server" with no server to talk to)
// ends with CORVANE_SKIPPED_STATUS, which CTest shows as skipped rather than passed.
// A program asked to run tests that ran none (a filter that matches no test,
// say after a rename) fails: a CTest entry defined by a filter never passes
// on nothing. Listing the tests, or the help, is not a run.
#include "platform/Paths.h"
#include "support/AplicacaoDeTeste.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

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
    if (iniciou && run.test_to_run_count() == 0) {
        std::fprintf(stderr, "No test ran: no test matched the filter \"%s\".\n",
                     ::testing::GTEST_FLAG(filter).c_str());
        return 1;
    }
    if (status == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count())
        return CORVANE_SKIPPED_STATUS;
    return status;
}
