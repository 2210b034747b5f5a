#include "app/Corvane.h"

#include "shell/BaseDados.h"
#include "shell/UImg.h"
#include "shell/uAppException.h"
#include "shell/udm_Config.h"
#include "xmlgen/udmGeraArqXML.h"

#include <QApplication>

bool IniciaAplicacao(QObject *owner)
{
    // the application title; as the name (not the display name) it does not
    // get appended to every window caption
    QApplication::setApplicationName(QStringLiteral("Corvane [Ostiva]"));
    dm = new Tdm(owner);
    dm->DataModuleCreate();
    DMImg = new TDMImg(owner);
    dmGeraArqXML = new TdmGeraArqXML(dm->Conexao, owner);
    dm_Config = new Tdm_Config(dm->Conexao, owner);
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

void FinalizaAplicacao()
{
    delete dm_Config;
    dm_Config = nullptr;
    delete dmGeraArqXML;
    dmGeraArqXML = nullptr;
    delete DMImg;
    DMImg = nullptr;
    delete dm;
    dm = nullptr;
}
