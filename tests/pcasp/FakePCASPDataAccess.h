#pragma once
// A recording stand-in for the classification object's data access, shared
// by the classification tests.
#include "pcasp/uIPCASP.h"

#include <QMap>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace pcasp_teste {

// Answers each SQL text with a prepared packet (or, first, through
// `responde` when that gives one) and records every call; an unexpected SQL
// text fails the test by throwing.
class FakeDataAccess : public IPCASPDataAccess {
public:
    struct Chamada {
        QString banco; // "PCASP" or "Contabil"
        QString sql;
        QVariantList params;
    };
    std::vector<Chamada> chamadas;
    QMap<QString, TDataPacket> respostas;
    std::function<std::optional<TDataPacket>(const Chamada &)> responde;
    QString falha; // SQL text whose query fails

    TDataPacket RetornaDadosPCASP(const QString &SQL, const QVariantList &Params) override
    {
        return atende(QStringLiteral("PCASP"), SQL, Params);
    }
    TDataPacket RetornaDadosContabil(const QString &SQL, const QVariantList &Params) override
    {
        return atende(QStringLiteral("Contabil"), SQL, Params);
    }
    int quantas(const QString &banco) const
    {
        int n = 0;
        for (const auto &c : chamadas)
            n += c.banco == banco;
        return n;
    }

private:
    TDataPacket atende(const QString &banco, const QString &sql, const QVariantList &params)
    {
        chamadas.push_back({banco, sql, params});
        if (sql == falha)
            throw plat::DbError(plat::DbErrorKind::Server, QStringLiteral("Column unknown\nPCASP"));
        if (responde)
            if (std::optional<TDataPacket> p = responde(chamadas.back()))
                return *p;
        if (!respostas.contains(sql))
            throw std::logic_error(("unexpected SQL: " + sql).toStdString());
        return respostas.value(sql);
    }
};

// The queries of the object's construction.
inline const QString SQL_PCASP = QStringLiteral("select pcasp from cadcli");
inline const QString SQL_CGC = QStringLiteral("select cgc from cadcli");
inline const QString SQL_UF =
    QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO "
                   "from ESTADOS_PCASP where uf = cast(? as varchar(32765))");
inline const QString SQL_EXERC =
    QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = cast(? as varchar(32765))");

// A data access that lets the object be built: client flag "S", a tax number
// outside the rules, and the state's row with the three standard-table flags
// (each "S" or "N"); no row when `padrao` is empty.
inline std::shared_ptr<FakeDataAccess> fakeConstrucao(const char *padrao = "NNN")
{
    auto f = std::make_shared<FakeDataAccess>();
    f->respostas[SQL_PCASP] = TDataPacket({QStringLiteral("PCASP")}, {{QStringLiteral("S")}});
    f->respostas[SQL_CGC] = TDataPacket({QStringLiteral("CGC")}, {{QStringLiteral("11.111.111/0001-11")}});
    TDataPacket uf({QStringLiteral("UTILIZA_RECEITA_PADRAO"), QStringLiteral("UTILIZA_DESPESA_PADRAO"),
                    QStringLiteral("UTILIZA_PLANO_PADRAO")});
    const QString p = QString::fromLatin1(padrao);
    if (p.size() == 3)
        uf.appendRow({QString(p[0]), QString(p[1]), QString(p[2])});
    f->respostas[SQL_UF] = uf;
    f->respostas[SQL_EXERC] = TDataPacket({QStringLiteral("EXERC_INICIAL")}, {{QStringLiteral("2014")}});
    return f;
}

} // namespace pcasp_teste
