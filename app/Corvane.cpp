#include "app/Corvane.h"

#include "shell/BaseDados.h"
#include "shell/UImg.h"
#include "shell/uAppException.h"
#include "shell/udm_Config.h"
#include "xmlgen/udmGeraArqXML.h"

#include <QApplication>

bool IniciaAplicacao(QObject *owner, TModulos &modulos)
{
    // the application title; as the name (not the display name) it does not
    // get appended to every window caption
    QApplication::setApplicationName(QStringLiteral("Corvane [Ostiva]"));
    dm = new Tdm(owner);
    dm->DataModuleCreate();
    DMImg = new TDMImg(owner);
    modulos.dmGeraArqXML = new TdmGeraArqXML(dm->Conexao, &dm->qrCliente, owner);
    // both tasks work on the accounting connection and take turns on it
    // (plat::TaskGuard): no renumbering while a generation run reads it,
    // no run while a renumbering writes
    modulos.dm_Config = new Tdm_Config(dm->Conexao, owner);
    bool passou = false;
    try {
        passou = dm->VerificaVersaoBanco(true);
    } catch (const ProgramEnd &) {
        throw;
    } catch (...) {
        // the gate could not be read: reported, and no window follows
        TrataExcecao(std::current_exception());
    }
    if (!passou)
        dm->Conexao.disconnect();
    return passou;
}

void FinalizaAplicacao(TModulos &modulos)
{
    delete modulos.dm_Config;
    modulos.dm_Config = nullptr;
    delete modulos.dmGeraArqXML;
    modulos.dmGeraArqXML = nullptr;
    delete DMImg;
    DMImg = nullptr;
    delete dm;
    dm = nullptr;
}
