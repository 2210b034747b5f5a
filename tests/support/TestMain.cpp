// One main for every test program: a headless QApplication, and a lock
// folder of the test's own for the embedded database engine. A program whose
// every test skipped (the tests labelled "server" with no server to talk to)
// ends with CORVANE_SKIPPED_STATUS, which CTest shows as skipped rather than passed.
#include "platform/Paths.h"
#include "support/AplicacaoDeTeste.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

QApplication *(*criaAplicacaoDeTeste)(int &argc, char **argv) = nullptr;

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
    const int status = RUN_ALL_TESTS();
    const ::testing::UnitTest &run = *::testing::UnitTest::GetInstance();
    if (status == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count())
        return CORVANE_SKIPPED_STATUS;
    return status;
}
