#include "shell/BaseDados.h"
#include "app/Corvane.h"
#include "app/PrincipalCorvane.h"
#include "shell/uAppException.h"

#include <QPointer>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    int codigo = 0;
    QPointer<TFrmPrincipalCorvane> principal;
    TModulos modulos;
    try {
        if (IniciaAplicacao(&app, modulos)) {
            principal = new TFrmPrincipalCorvane(modulos);
            principal->setAttribute(Qt::WA_DeleteOnClose);
            principal->show();
            codigo = app.exec();
        }
    } catch (const ProgramEnd &fim) {
        codigo = fim.code;
    }
    // the main window goes before the data modules, however the program ended
    delete principal.data();
    FinalizaAplicacao(modulos);
    return codigo;
}
