#pragma once
#include <QStringList>

class FixtureDb;
namespace plat {
class FbConnection;
}

// Every column of the journal table but its identity key, in table order.
QStringList ColunasDoDiario(plat::FbConnection &c);

// A large month on a fixture: the sample installation's data (demo/), with
// its March journal repeated `copias` times, each copy's entry numbers moved
// on by 1000 times the copy's number. About 76 journal lines a copy, most of
// them entity 1's; 470 copies give about 36k lines.
void CarregaMesGrande(FixtureDb &db, int copias);
