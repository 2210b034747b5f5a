#pragma once
// The catalogue of the sections of "Partida.xml": each section as data,
// rendered into SQL by the select builder of PartidaSql.h.
#include "xmlgen/PartidaSql.h"

#include <vector>

namespace partida {

// The sections of the pass, in the order the pass runs them.
const std::vector<SecaoPartida> &secoesPartida();

}
