#pragma once
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QTreeWidgetItem;

// The generation module: validates a request of the generation window,
// builds the entity filter and runs the two writers ("Lancamento.xml" and
// "Partida.xml") one after the other, keeping the window's status list and
// progress bars up to date. It lives from start-up to the end of the
// program, so the month and the filter survive from one run to the next.
//
// What a writer pass may use:
//   - `cdsA`: the dataset of every query of this module (open with the
//     command text, open, read by field name), on the accounting connection.
//   - `sdtMes`: the two-digit reference month spliced into every select.
//   - `_cboMes`: the month of the run; "12" adds the year closing.
//   - `FiltroEntidade` (global below) or, already rewritten for the journal
//     alias, `FiltroUG()`.
//   - `PastaSaida`: the output folder of the run, read once when the run
//     starts and ending with the separator; `CaminhoSaida`: that folder
//     followed by the name last given to `ESCREVE_ESTATUS_XML`.
//   - `IniciaEtapa(caption)`: shows the step caption (the step that the
//     error text names when the pass fails) and processes pending events.
//   - `IniciaParte(total)`: the row progress bar gets `total` parts, none
//     complete, and the window repaints.
//   - `AvancaParte()`: one more part complete, then pending events are
//     processed (once per row, no batching).
//   - `ESCREVE_ESTATUS_XML(ARQ, CONDICAO)`: "2" adds the file's status row,
//     "1" fills it from the saved file, "3" marks it as nothing found.
// All of them work without a window too (then they only keep the paths).
class TdmGeraArqXML : public QObject {
    Q_OBJECT
public:
    // On the accounting connection of the main data module.
    explicit TdmGeraArqXML(QObject *owner = nullptr);
    explicit TdmGeraArqXML(plat::FbConnection &conexao, QObject *owner = nullptr);
    ~TdmGeraArqXML() override;

    // Validation of the window's request; true when it is refused. Sets
    // `sdtMes` and `FiltroEntidade` when it passes.
    bool TEM_ERRO();
    // Status row of a file; CONDICAO is "1", "2" or "3".
    void ESCREVE_ESTATUS_XML(const QString &ARQ, const QString &CONDICAO);
    // The run: both writers, then the success or error text.
    void Gera_Arq();
    void Gera_Lancamento();
    // Written in udmGeraArqXML_Partida.cpp.
    void Gera_Partida();

    // Progress of a pass (see above).
    void IniciaEtapa(const QString &caption);
    void IniciaParte(int total);
    void AvancaParte();
    void ProcessaMensagens();

    // `FiltroEntidade` with every "TABEMPRESA.EMPRESA" replaced by "a.UG".
    static QString FiltroUG();
    // True between the start and the end of `Gera_Arq`.
    bool EmExecucao() const { return emExecucao_; }

    plat::FbDataset cdsA;
    // The look-ups of the window's field checks. Apart from `cdsA` because
    // the window stays usable during a run: a check must not close the
    // dataset a pass is reading.
    plat::FbDataset cdsCampos;
    QString sdtMes;
    QString _cboMes;
    bool erro = false;
    QString PastaSaida;
    QString CaminhoSaida;

protected:
    // The database reads of the validation, apart so that tests can
    // replace them. The client table's exercise year (closes and reopens
    // it); the entity's row (true when found); the entity codes of a group
    // in the order the database returns them.
    virtual QString LeExercicio();
    virtual bool AchaEntidade(qint64 empresa);
    virtual QList<qint64> EntidadesDoGrupo(qint64 grupo);

private:
    QString MONTA_FILTRO_GRUPO(const QString &prefixo, qint64 grupo);

    QTreeWidgetItem *linhaAtual_ = nullptr;
    bool emExecucao_ = false;
};

extern TdmGeraArqXML *dmGeraArqXML;
// The SQL filter of the request, kept between runs.
extern QString FiltroEntidade;

// A code typed by the user as a whole number (blanks around it allowed);
// empty when it is anything else.
std::optional<qint64> CodigoInteiro(const QString &texto);
// The two forms of the entity filter.
QString FiltroDaEntidade(qint64 empresa);
// "(" + prefixo + "EMPRESA=" + code, joined by " OR ", + ")"; empty for no codes.
QString FiltroDoGrupo(const QString &prefixo, const QList<qint64> &empresas);
// A file size as the status list shows it: kilobytes with two decimals at
// most, the regional decimal separator, no thousands separator, " Kb".
QString TamanhoEmKb(qint64 bytes);
