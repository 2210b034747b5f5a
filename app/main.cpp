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
    // before the application object starts its threads, which inherit it
    plat::holdTerminationSignals();
    TApplication app(argc, argv);
    // a logout or a kill ends the program at any moment as "Sair" does: a
    // message waiting for OK (of the start-up or of the main window) closes,
    // every event loop ends (a run going on finishes first) and the
    // databases are detached below
    plat::onTerminationSignal(&app, [] { EncerraPrograma(0); });
    plat::useUtf8FileNames();
    plat::registerWindowsFonts();
    int codigo = 0;
    QPointer<TFrmPrincipalCorvane> principal;
    TModulos modulos;
    try {
        // a signal during the start-up leaves no main window to show
        if (IniciaAplicacao(&app, modulos) && !ProgramaEncerrado()) {
            principal = new TFrmPrincipalCorvane(modulos);
            principal->setAttribute(Qt::WA_DeleteOnClose);
            principal->show();
            // showing the window runs its first queries: the program may
            // already be ending, and then no loop is to start
            if (!ProgramaEncerrado())
                codigo = app.exec();
        }
    } catch (const ProgramEnd &fim) {
        codigo = fim.code;
    }
    // an end under way (a signal that closed a fatal message among them)
    // keeps its code
    if (ProgramaEncerrado())
        codigo = *ProgramaEncerrado();
    // the main window goes before the data modules, however the program ended
    delete principal.data();
    FinalizaAplicacao(modulos);
    return codigo;
}
