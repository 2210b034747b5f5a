#pragma once
#include "pcasp/uIPCASP.h"

#include <QString>
#include <memory>
#include <optional>

// The 27 federative units, in the order of their two-letter codes. Indexes
// the per-state tables of the classification.
enum TPCASPUF {
    UfAC,
    UfAL,
    UfAM,
    UfAP,
    UfBA,
    UfCE,
    UfDF,
    UfES,
    UfGO,
    UfMA,
    UfMG,
    UfMS,
    UfMT,
    UfPA,
    UfPB,
    UfPE,
    UfPI,
    UfPR,
    UfRJ,
    UfRN,
    UfRO,
    UfRR,
    UfRS,
    UfSC,
    UfSE,
    UfSP,
    UfTO
};

// The unit of a two-letter code, found without regard to case; empty for a
// code that is not one of the 27.
std::optional<TPCASPUF> UFToPCASPUF(const QString &UF);

// An expense nature code split into its levels. The dotted code is split at
// the dots the way a delimited string list reads it: blanks and control
// characters also end a part and are skipped, a part may stand in double
// quotes, two dots in a row give an empty part and a final dot a trailing
// empty one. Every part after the fifth goes, joined, into Subdesdobro.
class TCatec {
public:
    // An empty code leaves every level empty; a code of blanks only has no
    // first part and throws std::out_of_range.
    explicit TCatec(const QString &Value);

    // The levels with their dots (the breakdowns only when present).
    QString ToString() const;
    // The key of the chart-of-accounts tables: the levels written together,
    // then the sub-breakdown or, without one, the state's zero suffix. The
    // year is not used. A state outside the 27 gets the two-zero suffix.
    QString ToString(std::optional<TPCASPUF> Uf, const QString &_Exerc) const;

    QString Categoria;
    QString Grupo;
    QString Modalidade;
    QString Elemento;
    QString Desdobro;
    QString Subdesdobro;
};

// A revenue code, kept as given (dots included).
class TCodre {
public:
    explicit TCodre(const QString &Value) : Codre(Value) {}

    // The code without its dots, cut to the length that the state uses in
    // the year (whole when shorter). A year that is not a number is a
    // conversion error. A state outside the 27 gets eight characters.
    QString ToString(std::optional<TPCASPUF> Uf, const QString &_Exerc) const;

private:
    QString Codre;
};

class TPCASPDespesaResult : public IPCASPDespesaResult {
public:
    QString GetContaDebito() const override { return FContaDebito; }
    QString GetFiltroDebito() const override { return FFiltroDebito; }
    QString GetContaCredito() const override { return FContaCredito; }
    QString GetFiltroCredito() const override { return FFiltroCredito; }
    void SetContaDebito(const QString &Value) override { FContaDebito = Value; }
    void SetContaCredito(const QString &Value) override { FContaCredito = Value; }
    void SetFiltroDebito(const QString &Value) override { FFiltroDebito = Value; }
    void SetFiltroCredito(const QString &Value) override { FFiltroCredito = Value; }

private:
    QString FFiltroCredito;
    QString FFiltroDebito;
    QString FContaCredito;
    QString FContaDebito;
};

class TPCASPReceitaResult : public IPCASPReceitaResult {
public:
    QString GetCONTA_BALCO_PATRIM_V() const override { return FCONTA_BALCO_PATRIM_V; }
    QString GetCONTA_BALCO_PATRIM_C() const override { return FCONTA_BALCO_PATRIM_C; }
    QString GetFILTRO_BALCO_PATRIM_V() const override { return FFILTRO_BALCO_PATRIM_V; }
    QString GetFILTRO_BALCO_PATRIM_C() const override { return FFILTRO_BALCO_PATRIM_C; }
    void SetCONTA_BALCO_PATRIM_V(const QString &Value) override { FCONTA_BALCO_PATRIM_V = Value; }
    void SetCONTA_BALCO_PATRIM_C(const QString &Value) override { FCONTA_BALCO_PATRIM_C = Value; }
    void SetFILTRO_BALCO_PATRIM_V(const QString &Value) override { FFILTRO_BALCO_PATRIM_V = Value; }
    void SetFILTRO_BALCO_PATRIM_C(const QString &Value) override { FFILTRO_BALCO_PATRIM_C = Value; }

private:
    QString FCONTA_BALCO_PATRIM_V;
    QString FFILTRO_BALCO_PATRIM_V;
    QString FCONTA_BALCO_PATRIM_C;
    QString FFILTRO_BALCO_PATRIM_C;
};

// The classification object: built once for the client's state and exercise
// year; reads at construction which state's tables apply and answers the
// per-state questions. Every query goes through the data access it is given.
// Construction throws when one of its queries fails.
class TPCASP : public IPCASP {
public:
    TPCASP(const QString &Estado, const QString &Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess);
    ~TPCASP() override;
    TPCASP(const TPCASP &) = delete;
    TPCASP &operator=(const TPCASP &) = delete;

    std::shared_ptr<IPCASPDespesaResult> ClassificaDespesa(const QString &Catec) override;
    std::shared_ptr<IPCASPReceitaResult> ClassificaReceita(const QString &Codre) override;
    bool UtilizaPcasp() override;
    bool UtilizaSubdesdobro() override;
    bool GetUtilizaPlanoPadrao() const override { return FUtilizaPlanoPadrao; }
    QString Get_UF_RECEITA() const override { return F_UF_RECEITA; }
    QString Get_UF_DESPESA() const override { return F_UF_DESPESA; }
    QString Get_UF_PLANO() const override { return F_UF_PLANO; }
    bool UtilizaPlano2018() const override;
    int QtdNiveisConta() const override;
    QString MascaraConta() const override;
    int TamanhoSubdesdobro(const QString &UF) const override;
    QString ContaContrapartida(const QString &Conta) override;
    QVariant CamposContaCorrente(int Tipo, const QString &Parte) const override;
    QVariant FragmentoMSC(int Tipo, const QString &Parte) const override;
    QVariant RetornaArqAux(const QString &NomeArq) override;
    QString FiltroFonteLivre(const QString &Tabela) const override;
    bool CatecNacional(const QString &Catec, bool SomenteTipoA) override;
    QString FiltroCatecNacional(const QString &Catec) override;
    QString MontaOpcoesFonte(const QString &Alias, quint8 Opcao, QWidget *Alvo) const override;
    QString MontaOpcoesConta(const QString &Alias1, const QString &Alias2, quint8 Opcao, QWidget *Alvo) const override;
    bool PossuiMovimento(quint8 Mes, const QString &Empresa) override;

    // The resource-source expression of the account-detail columns (set for
    // "MG" only; empty for every other state).
    const QString &FiltroFonte() const { return FFiltroFonte; }

private:
    void CarregaUFPadrao();
    bool ConsultaUtilizaPcasp();
    // The exercise year as a number; a year that is not one is a conversion error.
    int Ano() const;
    // Loads the national expense table of the exercise on first use.
    const TDataPacket &CarregaNMSC();

    std::shared_ptr<IPCASPDataAccess> FDataAccess;
    bool FPCASPAtivo = false;
    QString FExercicio;
    // The national expense table of the exercise: empty until the first
    // national lookup loads it, then kept for the object's life.
    std::optional<TDataPacket> _CdsNMSC;
    QString FEstado;
    QString FFiltroFonte;
    bool FUtilizaPcasp = false;
    bool FUtilizaPlanoPadrao = false;
    bool FCunsultaUtilizaPcasp = true;
    QString F_UF_RECEITA;
    QString F_UF_DESPESA;
    QString F_UF_PLANO;
};

// Builds the classification object for the client's state and exercise year
// (both as the client table holds them). Throws what a failing query threw.
std::shared_ptr<IPCASP> CriaPCASP(const QString &Estado, const QString &Exercicio,
                                  std::shared_ptr<IPCASPDataAccess> DataAccess);
