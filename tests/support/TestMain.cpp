// One main for every test program: a headless QApplication, and a lock
// folder of the test's own for the embedded database engine.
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
    return RUN_ALL_TESTS();
}
