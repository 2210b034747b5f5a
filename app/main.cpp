#include "app/Corvane.h"
#include "app/PrincipalCorvane.h"
#include "shell/ProgramEnd.h"
#include "shell/uAppException.h"

#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/TermSignal.h"

#include <QPointer>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    plat::useUtf8FileNames();
    plat::registerWindowsFonts();
    int codigo = 0;
    QPointer<TFrmPrincipalCorvane> principal;
    TModulos modulos;
    try {
        if (IniciaAplicacao(&app, modulos)) {
            // a logout or a kill ends the program as "Sair" does: the event
            // loop ends (a run going on finishes first) and the databases
            // are detached below
            plat::onTerminationSignal(&app, [] { QCoreApplication::exit(0); });
            principal = new TFrmPrincipalCorvane(modulos);
            principal->setAttribute(Qt::WA_DeleteOnClose);
            principal->show();
            // showing the window runs its first queries: the program may
            // already be ending, and then no loop is to start
            codigo = ProgramaEncerrado() ? *ProgramaEncerrado() : app.exec();
        }
    } catch (const ProgramEnd &fim) {
        codigo = fim.code;
    }
    // the main window goes before the data modules, however the program ended
    delete principal.data();
    FinalizaAplicacao(modulos);
    return codigo;
}
