#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPContaCorrente.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>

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

// The classification tables are looked up with bound values (cast to a long
// text, as above): a code holding a quote then finds no row instead of
// breaking the statement.
const QString SQL_TABCATEC = QStringLiteral("select * from TABCATEC where CATEC = cast(? as varchar(32765)) "
                                            "and uf = cast(? as varchar(32765)) and ano = cast(? as varchar(32765)) ");
const QString SQL_TABCATEC_SUB = QStringLiteral("select * from tabcatec_sub where catecsub = cast(? as varchar(32765)) "
                                                "and valido = 'S' and importado = 'N' ");
const QString SQL_TABRECEITA =
    QStringLiteral("select * from tabreceita where codre = cast(? as varchar(32765)) "
                   "and uf = cast(? as varchar(32765)) and ano = cast(? as varchar(32765)) ");
const QString SQL_CONTRAPARTIDA =
    QStringLiteral("select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' "
                   "AND ANO=cast(? as varchar(32765)) AND UF = cast(? as varchar(32765)) ORDER BY GRUPO");
const QString SQL_NMSC =
    QStringLiteral("select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec "
                   "where uf = 'ZZ' and ano = cast(? as varchar(32765)) ");

// The filters of the classification tables name the account column with
// this placeholder.
const QString MARCA_CONTA = QStringLiteral("/*CONTA*/");

// Zero suffix of an expense code without sub-breakdown, and the characters
// of a revenue code (without dots) before 2018, in 2018 and from 2019; by
// TPCASPUF.
struct TabelaEstado {
    const char *sufixoDespesa;
    int receitaAte2017, receita2018, receita2019;
};
const std::array<TabelaEstado, UfTO + 1> TABELA_ESTADO = {{
    {"00", 8, 10, 10},        // AC
    {"00000000", 16, 14, 14}, // AL
    {"00", 8, 8, 8},          // AM
    {"00", 8, 8, 8},          // AP
    {"00", 8, 12, 12},        // BA
    {"00", 8, 10, 10},        // CE
    {"00", 8, 8, 8},          // DF
    {"00", 8, 8, 8},          // ES
    {"00", 8, 8, 8},          // GO
    {"00", 8, 8, 8},          // MA
    {"00", 8, 8, 8},          // MG
    {"00", 8, 8, 8},          // MS
    {"0000", 10, 14, 14},     // MT
    {"0000", 10, 10, 10},     // PA
    {"00", 8, 8, 8},          // PB
    {"00", 8, 8, 8},          // PE
    {"00", 8, 8, 8},          // PI
    {"0000", 12, 14, 14},     // PR
    {"00", 8, 8, 8},          // RJ
    {"00", 8, 10, 10},        // RN
    {"000000", 14, 14, 14},   // RO
    {"00", 8, 8, 8},          // RR
    {"000000", 14, 14, 14},   // RS
    {"00", 8, 8, 8},          // SC
    {"00", 8, 8, 8},          // SE
    {"00", 8, 8, 10},         // SP
    {"00000000", 16, 16, 16}, // TO
}};

// Blanks and control characters, which also end a part of a dotted code.
bool branco(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

// The parts of a dotted code, read the way a string list reads delimited
// text with the delimiter '.' and the quote '"' (not strict).
QStringList partesDelimitadas(const QString &valor)
{
    QStringList partes;
    // The text ends at a NUL character, as a C string does.
    qsizetype fim = valor.indexOf(QChar(u'\0'));
    if (fim < 0)
        fim = valor.size();
    const auto em = [&](qsizetype i) { return i < fim ? valor.at(i) : QChar(u'\0'); };

    qsizetype i = 0;
    while (branco(em(i)))
        ++i;
    while (i < fim) {
        QString parte;
        if (em(i) == QLatin1Char('"')) {
            // quoted part: up to the closing quote, a doubled quote standing for one
            ++i;
            for (;;) {
                qsizetype q = valor.indexOf(QLatin1Char('"'), i);
                if (q < 0 || q >= fim) {
                    parte += valor.mid(i, fim - i);
                    i = fim;
                    break;
                }
                parte += valor.mid(i, q - i);
                if (em(q + 1) == QLatin1Char('"')) {
                    parte += QLatin1Char('"');
                    i = q + 2;
                    continue;
                }
                i = q + 1;
                break;
            }
        } else {
            const qsizetype inicio = i;
            while (i < fim && valor.at(i).unicode() > 32 && valor.at(i) != QLatin1Char('.'))
                ++i;
            parte = valor.mid(inicio, i - inicio);
        }
        partes.append(parte);
        while (branco(em(i)))
            ++i;
        if (em(i) == QLatin1Char('.')) {
            if (i + 1 >= fim)
                partes.append(QString()); // a final dot: a trailing empty part
            do
                ++i;
            while (branco(em(i)));
        }
    }
    return partes;
}

// C, G, M, E and D of an expense code in the national table's terms.
struct PartesNacionais {
    QString c, g, m, e, d;
};

PartesNacionais divideCatecNacional(const QString &catec)
{
    QString s = catec;
    s.remove(QLatin1Char('.'));
    return {s.mid(0, 1), s.mid(1, 1), s.mid(2, 2), s.mid(4, 2), s.mid(6, 2)};
}

// The columns of the national expense table, found once per search.
struct ColunasNacionais {
    int c, g, m, e, d, tipo;
    explicit ColunasNacionais(const TDataPacket &t)
        : c(coluna(t, "C")), g(coluna(t, "G")), m(coluna(t, "M")), e(coluna(t, "E")), d(coluna(t, "D")),
          tipo(coluna(t, "TIPO"))
    {}
    static int coluna(const TDataPacket &t, const char *nome)
    {
        const int i = t.fieldIndex(QLatin1String(nome));
        if (i < 0)
            throw plat::DbError::fieldNotFound(QString(), QLatin1String(nome));
        return i;
    }
};

// Whether a row of the national table passes the test (a null value reads
// as an empty text).
template <typename Teste> bool existeNacional(const TDataPacket &t, Teste teste)
{
    const ColunasNacionais col(t);
    for (int r = 0; r < t.recordCount(); ++r)
        if (teste(col, r))
            return true;
    return false;
}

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
        throw plat::DbError(plat::DbErrorKind::Conversion,
                            QStringLiteral("'%1' is not a valid integer value").arg(texto));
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

TCatec::TCatec(const QString &Value)
{
    if (Value.isEmpty())
        return;
    const QStringList partes = partesDelimitadas(Value);
    if (partes.isEmpty())
        throw std::out_of_range("List index out of bounds (0)");
    Categoria = partes.at(0);
    if (partes.size() >= 2)
        Grupo = partes.at(1);
    if (partes.size() >= 3)
        Modalidade = partes.at(2);
    if (partes.size() >= 4)
        Elemento = partes.at(3);
    if (partes.size() >= 5)
        Desdobro = partes.at(4);
    for (qsizetype i = 5; i < partes.size(); ++i)
        Subdesdobro += partes.at(i);
}

QString TCatec::ToString() const
{
    QString s = Categoria + QLatin1Char('.') + Grupo + QLatin1Char('.') + Modalidade + QLatin1Char('.') + Elemento;
    if (!Desdobro.isEmpty())
        s += QLatin1Char('.') + Desdobro;
    if (!Subdesdobro.isEmpty())
        s += QLatin1Char('.') + Subdesdobro;
    return s;
}

QString TCatec::ToString(std::optional<TPCASPUF> Uf, const QString &_Exerc) const
{
    Q_UNUSED(_Exerc);
    QString s = Categoria + Grupo + Modalidade + Elemento + Desdobro;
    if (!Subdesdobro.isEmpty())
        s += Subdesdobro;
    else
        s += QLatin1String(Uf ? TABELA_ESTADO[size_t(*Uf)].sufixoDespesa : "00");
    return s;
}

QString TCodre::ToString(std::optional<TPCASPUF> Uf, const QString &_Exerc) const
{
    const int ano = inteiro(_Exerc);
    int tamanho = 8;
    if (Uf) {
        const TabelaEstado &e = TABELA_ESTADO[size_t(*Uf)];
        tamanho = ano >= 2019 ? e.receita2019 : (ano == 2018 ? e.receita2018 : e.receitaAte2017);
    }
    QString s = Codre;
    s.remove(QLatin1Char('.'));
    return s.left(tamanho);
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

    if ((umDe(FEstado, {"RR", "PI", "PB", "PE"}) && Ano() < 2014)
        || coluna("UTILIZA_PLANO_PADRAO") == QLatin1String("S")) {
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
        case 11: return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)");
        case 10: return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00;1;_)");
        case 9: return QStringLiteral(R"(0000\.00\.0\.0\.00\.00;1;_)");
        default: return QStringLiteral(R"(0000\.00\.0\.0\.00;1;_)");
        }
    }
    switch (niveis) {
    case 11: return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)");
    case 10: return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00;1;_)");
    case 9: return QStringLiteral(R"(0000\.00\.00\.00\.00\.00;1;_)");
    case 8: return QStringLiteral(R"(0000\.00\.00\.00\.00;1;_)");
    default: return QStringLiteral(R"(0000\.00\.00\.00;1;_)");
    }
}

int TPCASP::TamanhoSubdesdobro(const QString &UF) const
{
    const std::optional<TPCASPUF> u = UFToPCASPUF(UF);
    if (!u)
        return 2; // a code outside the 27 has no suffix of its own
    switch (*u) {
    case UfAL:
    case UfTO: return 8;
    case UfRO:
    case UfRS: return 6;
    case UfMT:
    case UfPA:
    case UfPR: return 4;
    default: return 2;
    }
}

std::shared_ptr<IPCASP> CriaPCASP(const QString &Estado, const QString &Exercicio,
                                  std::shared_ptr<IPCASPDataAccess> DataAccess)
{
    return std::make_shared<TPCASP>(Estado, Exercicio, std::move(DataAccess));
}

std::shared_ptr<IPCASPDespesaResult> TPCASP::ClassificaDespesa(const QString &Catec)
{
    const TCatec catec(Catec);
    const std::optional<TPCASPUF> uf = UFToPCASPUF(FEstado);
    const TDataPacket tabcatec =
        FDataAccess->RetornaDadosPCASP(SQL_TABCATEC, {catec.ToString(uf, FExercicio), F_UF_DESPESA, FExercicio});

    const auto preenche = [](IPCASPDespesaResult &r, const TDataPacket &t) {
        r.SetFiltroDebito(
            t.asString(0, QStringLiteral("EMPENHO_DEBITO")).replace(MARCA_CONTA, QStringLiteral("BALCO")));
        r.SetFiltroCredito(
            t.asString(0, QStringLiteral("EMPENHO_CREDITO")).replace(MARCA_CONTA, QStringLiteral("BALCO")));
        r.SetContaDebito(t.asString(0, QStringLiteral("CONTA_VARIACAO")));
        r.SetContaCredito(t.asString(0, QStringLiteral("CONTA_COMPETEN")));
    };

    auto resultado = std::make_shared<TPCASPDespesaResult>();
    if (uf == UfRS && tabcatec.isEmpty()) {
        // Rio Grande do Sul keeps the sub-breakdowns of its own in the
        // accounting database, under the code as typed.
        const TDataPacket sub = FDataAccess->RetornaDadosContabil(SQL_TABCATEC_SUB, {Catec});
        if (!sub.isEmpty())
            preenche(*resultado, sub);
        return resultado;
    }
    preenche(*resultado, tabcatec);
    return resultado;
}

std::shared_ptr<IPCASPReceitaResult> TPCASP::ClassificaReceita(const QString &Codre)
{
    const TCodre codre(Codre);
    const std::optional<TPCASPUF> uf = UFToPCASPUF(FEstado);
    QString codigo = codre.ToString(uf, FExercicio);
    codigo.remove(QLatin1Char('.'));
    const TDataPacket t = FDataAccess->RetornaDadosPCASP(SQL_TABRECEITA, {codigo, F_UF_RECEITA, FExercicio});

    auto resultado = std::make_shared<TPCASPReceitaResult>();
    resultado->SetFILTRO_BALCO_PATRIM_V(
        t.asString(0, QStringLiteral("FILTRO_VARIACAO")).replace(MARCA_CONTA, QStringLiteral("BALCO")));
    resultado->SetFILTRO_BALCO_PATRIM_C(
        t.asString(0, QStringLiteral("FILTRO_COMPETEN")).replace(MARCA_CONTA, QStringLiteral("BALCO")));
    resultado->SetCONTA_BALCO_PATRIM_V(t.asString(0, QStringLiteral("CONTA_VARIACAO")));
    resultado->SetCONTA_BALCO_PATRIM_C(t.asString(0, QStringLiteral("CONTA_COMPETEN")));
    return resultado;
}

QString TPCASP::ContaContrapartida(const QString &Conta)
{
    const TDataPacket t = FDataAccess->RetornaDadosPCASP(SQL_CONTRAPARTIDA, {QString::number(Ano() - 1), F_UF_PLANO});
    const QString conta = QStringLiteral("CONTA");
    const QString dc = QStringLiteral("D_C");
    for (int r = 0; r < t.recordCount(); ++r) {
        if (t.asString(r, conta) != Conta)
            continue;
        if (t.asString(r, dc) != QLatin1String("D"))
            return {};
        // The row after the debit; on the last row the cursor stays put.
        return t.asString(std::min(r + 1, t.recordCount() - 1), conta);
    }
    return {};
}

QVariant TPCASP::CamposContaCorrente(int Tipo, const QString &Parte) const
{
    return CamposContaCorrenteTabela(F_UF_PLANO, FExercicio, FFiltroFonte, Tipo, Parte);
}

const TDataPacket &TPCASP::CarregaNMSC()
{
    // An exercise without national rows counts as loaded too.
    if (!_CdsNMSC)
        _CdsNMSC = FDataAccess->RetornaDadosPCASP(SQL_NMSC, {FExercicio});
    return *_CdsNMSC;
}

bool TPCASP::CatecNacional(const QString &Catec, bool SomenteTipoA)
{
    const TDataPacket &t = CarregaNMSC();
    if (t.isEmpty())
        return false;
    const PartesNacionais p = divideCatecNacional(Catec);
    const auto existe = [&](const char *tipo) {
        return existeNacional(t, [&](const ColunasNacionais &col, int r) {
            return t.asString(r, col.c) == p.c && t.asString(r, col.g) == p.g && t.asString(r, col.m) == p.m
                && t.asString(r, col.e) == p.e && t.asString(r, col.d) == p.d
                && t.asString(r, col.tipo) == QLatin1String(tipo);
        });
    };
    if (SomenteTipoA)
        return existe("A");
    return existe("S") || existe("A");
}

QString TPCASP::FiltroCatecNacional(const QString &Catec)
{
    const TDataPacket &t = CarregaNMSC();
    if (t.isEmpty())
        return {};
    PartesNacionais p = divideCatecNacional(Catec);

    if (FEstado == QLatin1String("GO")) {
        // Goiás files these natures under another group in the national table.
        const QString k = p.c + p.g + p.m + p.e;
        if (k == QLatin1String("339094") || k == QLatin1String("339001") || k == QLatin1String("339003"))
            p.g = QStringLiteral("1");
        else if (k == QLatin1String("319034"))
            p.g = QStringLiteral("3");
    }

    // From the deepest level up: the first level of the code that the
    // national table knows.
    const auto existe = [&](int niveis) {
        return existeNacional(t, [&](const ColunasNacionais &col, int r) {
            return t.asString(r, col.c) == p.c && (niveis < 2 || t.asString(r, col.g) == p.g)
                && (niveis < 3 || t.asString(r, col.m) == p.m) && (niveis < 4 || t.asString(r, col.e) == p.e);
        });
    };
    const auto prefixo = [](const QString &pre) {
        return QStringLiteral(" TABCATEC.CATEC LIKE '") + pre + QStringLiteral("%' ");
    };
    if (existe(4))
        return prefixo(p.c + p.g + p.m + p.e);
    if (existe(3))
        return prefixo(p.c + p.g + p.m);
    if (existe(2))
        return prefixo(p.c + p.g);
    if (existe(1))
        return prefixo(p.c);
    if (p.c == QLatin1String("7")) {
        const bool noves = existeNacional(t, [&](const ColunasNacionais &col, int r) {
            return t.asString(r, col.c) == QLatin1String("9") && t.asString(r, col.g) == QLatin1String("9")
                && t.asString(r, col.m) == QLatin1String("99") && t.asString(r, col.e) == QLatin1String("99")
                && t.asString(r, col.d) == QLatin1String("99");
        });
        if (noves)
            return QStringLiteral(" TABCATEC.CATEC LIKE '99999999%' ");
    }
    // a condition that no expense code meets
    return QStringLiteral(" TABCATEC.CATEC LIKE '-1%' ");
}
