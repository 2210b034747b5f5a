#pragma once
#include <QString>
#include <QVariant>

// The account-detail ("conta corrente") column lists of the plan states'
// courts: for a type number and a part code ("A", "S", "G", "TCES",
// "TCEG"), the field names (a QStringList) or the select / group text (a
// QString); an invalid QVariant when the row carries no such part.
// Reads nothing but its arguments.
QVariant CamposContaCorrenteTabela(const QString &ufPlano, const QString &exercicio, const QString &filtroFonte,
                                   int tipo, const QString &parte);
