/*
 * Starts the application, shows the main form only when IniciaAplicacao succeeds, and returns the
 * event loop's exit code.
 */
#include "shell/BaseDados.h"
#include "shell/Corvane.h"
#include "shell/PrincipalCorvane.h"
#include "shell/uAppException.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    int codigo = 0;
    try {
        if (IniciaAplicacao(&app)) {
            FrmPrincipalCorvane = new TFrmPrincipalCorvane();
            FrmPrincipalCorvane->setAttribute(Qt::WA_DeleteOnClose);
            FrmPrincipalCorvane->show();
            codigo = app.exec();
        }
    } catch (const ProgramEnd &fim) {
        // A ProgramEnd thrown inside supplies the exit code; FinalizaAplicacao still runs
        // afterwards.
        codigo = fim.code;
    }
    FinalizaAplicacao();
    return codigo;
}
