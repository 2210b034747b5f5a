#pragma once
class QObject;
class TdmGeraArqXML;
class Tdm_Config;

// The data modules of the two tasks, created at start-up and handed to the
// main window, which hands each to its task window.
struct TModulos {
    TdmGeraArqXML *dmGeraArqXML = nullptr;
    Tdm_Config *dm_Config = nullptr;
};

// The program's start-up, up to the main window: the title, the data
// modules in their fixed order (main, images, generation, configuration)
// and the schema gate. True when the main window is to be shown; false when
// the gate refused (the accounting connection is then closed). Throws
// ProgramEnd after a fatal start-up message.
bool IniciaAplicacao(QObject *owner, TModulos &modulos);

// Destroys the data modules (the end of the program, and tests).
void FinalizaAplicacao(TModulos &modulos);
