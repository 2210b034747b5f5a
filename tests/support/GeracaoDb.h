#pragma once
// The generation module reading the exercise year from the fixture's client
// table (only for test programs that link the generation module).
#include "xmlgen/udmGeraArqXML.h"

class GeracaoDb : public TdmGeraArqXML {
public:
    using TdmGeraArqXML::TdmGeraArqXML;

protected:
    QString LeExercicio() override
    {
        cdsA.open(QStringLiteral("select MEXER from CADCLI"));
        return cdsA.fieldByName(QStringLiteral("MEXER")).asString();
    }
};
