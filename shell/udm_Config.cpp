#include "shell/udm_Config.h"

#include "platform/FbConnection.h"

Tdm_Config::Tdm_Config(plat::FbConnection &conexao, QObject *owner)
    : QObject(owner), cdsA(conexao, QStringLiteral("cdsA")), qrAtualiza(conexao, QStringLiteral("qrAtualiza"))
{}

Tdm_Config::~Tdm_Config() = default;

QString Tdm_Config::ACHA_GRUPO(const QString &TABELA, const QString &GRUPO)
{
    Q_UNUSED(TABELA);
    QString acumulado;
    cdsA.close();
    // The code reaches the database only as a bound whole number: a code
    // that is not one cannot name a group.
    bool ok = false;
    const qint64 grupo = GRUPO.trimmed().toLongLong(&ok);
    if (!ok)
        return QString();
    cdsA.open(QStringLiteral("select EMPRESA from TABEMPREL WHERE GRUPO = ?"), {QVariant(grupo)});
    for (; !cdsA.eof(); cdsA.next())
        acumulado += QStringLiteral(" , ") + cdsA.fieldByName(QStringLiteral("EMPRESA")).asString();
    if (acumulado.isEmpty())
        return QString();
    return QLatin1Char('(') + acumulado.mid(3).trimmed() + QLatin1Char(')');
}

int Tdm_Config::ExecutaAtualiza(const QVariantList &params)
{
    qrAtualiza.close();
    return qrAtualiza.connection().execute(qrAtualiza.commandText(), params);
}
