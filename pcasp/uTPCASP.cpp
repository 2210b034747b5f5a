#include "pcasp/uTPCASP.h"

#include <QStringList>
#include <initializer_list>

namespace {

// The municipality of Minas Gerais whose source codes were kept as group +
// code up to 2017 (the client table's tax number, as the cgc column holds it).
const QString CGC_MUNICIPIO_FONTE_AGRUPADA = QStringLiteral("18.000.000/0001-00");

const QString FILTRO_FONTE_AGRUPADA = QStringLiteral(" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
const QString FILTRO_FONTE_SUBSTRING =
    QStringLiteral(" SUBSTRING(CONDIA_TCE.foncodigo from 2 for 1) ||  SUBSTRING(CONDIA_TCE.vingrupo from 2 for 2) ");

// The state is looked up as a bound value, so a code holding quotes stays a
// value and never becomes SQL. It is bound as a long text: a code longer than
// the uf column then simply finds no row, where a bare marker would take the
// column's length and fail with a truncation error.
const QString SQL_UF_PADRAO =
    QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP "
                   "where uf = cast(? as varchar(32765))");
const QString SQL_EXERC_INICIAL =
    QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = cast(? as varchar(32765))");

// State codes inside the object compare exactly ("MG" is not "mg").
bool umDe(const QString &uf, std::initializer_list<const char *> lista)
{
    for (const char *u : lista)
        if (uf == QLatin1String(u))
            return true;
    return false;
}

int inteiro(const QString &texto)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok)
        throw plat::DbError(plat::DbErrorKind::Conversion, QStringLiteral("'%1' is not a valid integer value").arg(texto));
    return n;
}

} // namespace

std::optional<TPCASPUF> UFToPCASPUF(const QString &UF)
{
    // Same order as TPCASPUF.
    static const QStringList ufs = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO")};
    for (int i = 0; i < ufs.size(); ++i)
        if (ufs.at(i).compare(UF, Qt::CaseInsensitive) == 0)
            return static_cast<TPCASPUF>(i);
    return std::nullopt;
}

TPCASP::TPCASP(const QString &Estado, const QString &Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess)
    : FDataAccess(std::move(DataAccess)), FExercicio(Exercicio), FEstado(Estado)
{
    FCunsultaUtilizaPcasp = true;

    const TDataPacket pcasp = FDataAccess->RetornaDadosContabil(QStringLiteral("select pcasp from cadcli"));
    FPCASPAtivo = pcasp.asString(0, 0) == QLatin1String("S");

    if (FEstado == QLatin1String("MG")) {
        const TDataPacket cgc = FDataAccess->RetornaDadosContabil(QStringLiteral("select cgc from cadcli"));
        if (cgc.asString(0, QStringLiteral("CGC")) == CGC_MUNICIPIO_FONTE_AGRUPADA && Ano() <= 2017)
            FFiltroFonte = FILTRO_FONTE_AGRUPADA;
        else
            FFiltroFonte = FILTRO_FONTE_SUBSTRING;
    }

    CarregaUFPadrao();
}

TPCASP::~TPCASP()
{
    FDataAccess.reset();
    _CdsNMSC.reset();
}

int TPCASP::Ano() const { return inteiro(FExercicio); }

void TPCASP::CarregaUFPadrao()
{
    const TDataPacket uf = FDataAccess->RetornaDadosPCASP(SQL_UF_PADRAO, {FEstado});
    const auto coluna = [&uf](const char *nome) { return uf.asString(0, QLatin1String(nome)); };

    if ((umDe(FEstado, {"RR", "PI", "PB"}) && Ano() < 2014) || coluna("UTILIZA_RECEITA_PADRAO") == QLatin1String("S"))
        F_UF_RECEITA = QStringLiteral("SP");
    else
        F_UF_RECEITA = FEstado;

    if ((umDe(FEstado, {"RR", "PI", "PB"}) && Ano() < 2014) || coluna("UTILIZA_DESPESA_PADRAO") == QLatin1String("S"))
        F_UF_DESPESA = QStringLiteral("SP");
    else
        F_UF_DESPESA = FEstado;

    if ((umDe(FEstado, {"RR", "PI", "PB", "PE"}) && Ano() < 2014) || coluna("UTILIZA_PLANO_PADRAO") == QLatin1String("S")) {
        F_UF_PLANO = QStringLiteral("SP");
        FUtilizaPlanoPadrao = true;
    } else {
        F_UF_PLANO = FEstado;
        FUtilizaPlanoPadrao = false;
    }
}

bool TPCASP::ConsultaUtilizaPcasp()
{
    if (FExercicio == QLatin1String("2014") && FEstado == QLatin1String("PA") && FPCASPAtivo)
        return true;
    const TDataPacket uf = FDataAccess->RetornaDadosPCASP(SQL_EXERC_INICIAL, {FEstado});
    // Plain text comparison of the years, as the table keeps them; a state
    // without a row gives "", which comes before every year.
    return uf.asString(0, 0) <= FExercicio;
}

bool TPCASP::UtilizaPcasp()
{
    if (FCunsultaUtilizaPcasp) {
        FUtilizaPcasp = ConsultaUtilizaPcasp();
        FCunsultaUtilizaPcasp = false;
    }
    return FUtilizaPcasp;
}

bool TPCASP::UtilizaSubdesdobro()
{
    return UtilizaPcasp() && umDe(FEstado, {"PR", "TO", "RO", "MT", "AL", "RS", "PA"});
}

bool TPCASP::UtilizaPlano2018() const
{
    const int ano = Ano();
    if (ano < 2018)
        return false;
    if (FEstado == QLatin1String("TO") && ano == 2018)
        return false;
    return true;
}

int TPCASP::QtdNiveisConta() const
{
    if (UtilizaPlano2018()) {
        if (umDe(FEstado, {"RS", "MT", "TO", "RO", "PR", "AL"}))
            return 11;
        if (FEstado == QLatin1String("BA"))
            return 10;
        if (umDe(FEstado, {"AC", "CE", "PA", "RN"}))
            return 9;
        if (F_UF_RECEITA == QLatin1String("SP") && Ano() >= 2019)
            return 9;
        return 8;
    }
    if (umDe(FEstado, {"TO", "AL"}))
        return 11;
    if (umDe(FEstado, {"RO", "RS"}))
        return 10;
    if (FEstado == QLatin1String("PR"))
        return 9;
    if (umDe(FEstado, {"MT", "PA", "AC"}))
        return 8;
    return 7;
}

QString TPCASP::MascaraConta() const
{
    const int niveis = QtdNiveisConta();
    if (UtilizaPlano2018()) {
        switch (niveis) {
        case 11:
            return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)");
        case 10:
            return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00;1;_)");
        case 9:
            return QStringLiteral(R"(0000\.00\.0\.0\.00\.00;1;_)");
        default:
            return QStringLiteral(R"(0000\.00\.0\.0\.00;1;_)");
        }
    }
    switch (niveis) {
    case 11:
        return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)");
    case 10:
        return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00;1;_)");
    case 9:
        return QStringLiteral(R"(0000\.00\.00\.00\.00\.00;1;_)");
    case 8:
        return QStringLiteral(R"(0000\.00\.00\.00\.00;1;_)");
    default:
        return QStringLiteral(R"(0000\.00\.00\.00;1;_)");
    }
}

int TPCASP::TamanhoSubdesdobro(const QString &UF) const
{
    const std::optional<TPCASPUF> u = UFToPCASPUF(UF);
    if (!u)
        return 2; // a code outside the 27 has no suffix of its own
    switch (*u) {
    case UfAL:
    case UfTO:
        return 8;
    case UfRO:
    case UfRS:
        return 6;
    case UfMT:
    case UfPA:
    case UfPR:
        return 4;
    default:
        return 2;
    }
}

std::shared_ptr<IPCASP> CriaPCASP(const QString &Estado, const QString &Exercicio,
                                  std::shared_ptr<IPCASPDataAccess> DataAccess)
{
    return std::make_shared<TPCASP>(Estado, Exercicio, std::move(DataAccess));
}
