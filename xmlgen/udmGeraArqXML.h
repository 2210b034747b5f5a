#pragma once
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class XmlListWriter;

// What the user asked for in the generation window, as typed: the module
// checks it (TEM_ERRO) before a run.
struct TPedidoGeracao {
    int mes = 0;        // 1 to 12; 0 when no month is chosen
    bool grupo = false; // a group of entities instead of one entity
    QString codigo;     // the entity or group code as typed
    QString pasta;      // the output folder as typed
};

// The field a refused check sends the user back to.
enum class CampoPedido { Mes, Codigo, Pasta };

// The state of a file's status row; the values are the indexes of the
// window's state images.
enum class EstadoArquivo { DadosIncorretos = 0, GeradoComSucesso = 1, SendoPreenchido = 2, NenhumaInformacao = 3 };

// One report on a file's status row. `SendoPreenchido` adds the row, with
// the name `arquivo`; `GeradoComSucesso` and `NenhumaInformacao` apply to
// the row added last, and a saved file with lines (`GeradoComSucesso`)
// brings its details. `DadosIncorretos` marks the row named `arquivo`
// added last (a file of a failed run that was not put in place): the row
// turns red and loses the details of a file that is not there.
struct TStatusArquivo {
    EstadoArquivo estado = EstadoArquivo::SendoPreenchido;
    QString arquivo;
    int linhas = 0;
    QDate data;
    QString tamanho;
    QString caminho;
};

// What the generation module reports, in the order it happens. The module
// processes pending events itself after a step caption, after each part
// and at the end; the observer that adds a status row lets them be
// processed once the row shows (the row is then given the focus).
class TObservadorGeracao {
public:
    virtual ~TObservadorGeracao() = default;
    // A check of the request failed (after its message).
    virtual void CampoRecusado(CampoPedido campo) = 0;
    // A run starts; it writes `arquivos` files.
    virtual void InicioGeracao(int arquivos) = 0;
    // The caption of the step under way (the step an error text names).
    virtual void Etapa(const QString &legenda) = 0;
    // The rows of the step's query: `total` parts, none complete yet.
    virtual void Partes(int total) = 0;
    virtual void ParteConcluida() = 0;
    // Files written so far.
    virtual void ArquivosConcluidos(int arquivos) = 0;
    virtual void StatusArquivo(const TStatusArquivo &status) = 0;
    // The run ended well, or failed during the step `etapa`.
    virtual void FimGeracao() = 0;
    virtual void ErroGeracao(const QString &etapa) = 0;
};

// The record a run's pair goes in place under, in the output folder.
inline constexpr const char *kRegistroDoPar = ".GeraArquivoXML.par";

// The generation module: checks a request, builds the entity filter and
// runs the two writers ("Lancamento.xml" and "Partida.xml") one after the
// other, reporting to its observer. It lives from start-up to the end of
// the program, so the month and the filter survive from one run to the next.
//
// What a writer pass may use:
//   - `cdsA`: the dataset of every query of this module, on the accounting
//     connection.
//   - `sdtMes`: the two-digit reference month spliced into every select.
//   - `_cboMes`: the month of the run; "12" adds the year closing.
//   - `FiltroEntidade`, the SQL filter of the request, or, rewritten for
//     the journal alias, `FiltroUG()`.
//   - `PastaSaida`: the output folder of the run, ending with the
//     separator; `CaminhoSaida`: that folder followed by the name last
//     given to `ESCREVE_ESTATUS_XML`.
//   - `IniciaEtapa(caption)`: reports the step caption and processes
//     pending events.
//   - `IniciaParte(total)`: reports the rows of the step's query.
//   - `AvancaParte()`: one more part complete, then pending events are
//     processed (once per row, no batching).
//   - `ESCREVE_ESTATUS_XML(ARQ, CONDICAO)`: `SendoPreenchido` adds the
//     file's status row, `GeradoComSucesso` fills it from the saved file,
//     `NenhumaInformacao` marks it as nothing found.
//   - `ConcluiArquivo(xml, ARQ, estado, ultimo)`: the pass's file is
//     written; its status row is filled from the complete file.
// All of them work without an observer too (then they only keep the paths).
//
// A run (`Gera_Arq`) writes its two files as one pair: it holds the output
// folder's lock, removes the temporary files earlier runs left there, reads
// the database in one snapshot, and puts both files in place together once
// both are complete; a failed run leaves the folder's old pair as it was.
// Before anything else it puts back the old pair of a run that was killed
// while putting its pair in place; a record of that pair it cannot use
// refuses the folder, with a message that names it. When even putting an
// old pair back fails, the user is told what the folder holds under each
// name and where the old file is.
class TdmGeraArqXML : public QObject {
    Q_OBJECT
public:
    // Queries run on `conexao`; the exercise year is read from `cliente`,
    // the client table (one row of CADCLI) that start-up hands the module.
    explicit TdmGeraArqXML(plat::FbConnection &conexao, plat::FbDataset *cliente = nullptr, QObject *owner = nullptr);
    ~TdmGeraArqXML() override;

    // Who hears the reports (none: nobody); the observer must outlive the
    // reports or be taken off first.
    void setObservador(TObservadorGeracao *observador) { observador_ = observador; }
    TObservadorGeracao *observador() const { return observador_; }

    // Checks the request; true when it is refused. Takes its month as the
    // month of the run (`_cboMes`) whatever the outcome; when it passes,
    // sets `sdtMes`, `FiltroEntidade` and the output folder of the next run.
    bool TEM_ERRO(const TPedidoGeracao &pedido);
    // Status row of a file. `conteudo`, when given, is the file whose lines
    // and size the row shows while the file is not yet at its path.
    void ESCREVE_ESTATUS_XML(const QString &ARQ, EstadoArquivo CONDICAO, const QString &conteudo = {});
    // The run: both writers, then the end or the error. It holds the
    // connection from start to end (plat::TaskGuard): while a renumbering
    // holds it, or a transaction is open on it, the run is refused with a
    // message and nothing is written.
    void Gera_Arq();
    void Gera_Lancamento();
    // Written in udmGeraArqXML_Partida.cpp.
    void Gera_Partida();

    // Progress of a pass (see above).
    void IniciaEtapa(const QString &caption);
    void IniciaParte(int total);
    void AvancaParte();
    void ProcessaMensagens();
    // A pass's file with all its records written: completes it and keeps
    // it with the files waiting to go in place; returns its complete
    // temporary file.
    QString EntregaArquivo(std::unique_ptr<XmlListWriter> xml);
    // The end of a pass: its file is complete, and its row (`ARQ`, in
    // state `estado`) is filled from the complete file. Outside a run, or
    // for the run's last file (`ultimo`), every waiting file goes in place
    // first; in a run, any other file waits for the last one.
    void ConcluiArquivo(std::unique_ptr<XmlListWriter> xml, const QString &ARQ, EstadoArquivo estado, bool ultimo);

    // `FiltroEntidade` with every "TABEMPRESA.EMPRESA" replaced by "a.UG".
    QString FiltroUG() const;
    // True between the start and the end of `Gera_Arq`.
    bool EmExecucao() const { return emExecucao_; }

    plat::FbDataset cdsA;
    // The look-ups of the window's field checks. Apart from `cdsA` because
    // the window stays usable during a run: a check must not close the
    // dataset a pass is reading.
    plat::FbDataset cdsCampos;
    QString sdtMes;
    QString _cboMes;
    // The SQL filter of the request, kept between runs.
    QString FiltroEntidade;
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
    void Recusa(CampoPedido campo);
    void PoeNoLugar();
    // A status row's report, measured (may throw) and then told.
    TStatusArquivo StatusDoArquivo(const QString &ARQ, EstadoArquivo CONDICAO, const QString &conteudo);
    void RelataStatus(const TStatusArquivo &status);

    // A status row added in this run whose file is not in place yet: its
    // name ("Lancamento" for Lancamento.xml) and, for a file whose row is
    // filled only once it is in place, the report that fills it.
    struct LinhaPendente {
        QString arquivo;
        std::optional<TStatusArquivo> status;
    };

    plat::FbDataset *cliente_;
    TObservadorGeracao *observador_ = nullptr;
    QString etapa_;
    bool emExecucao_ = false;
    // The run's complete files, waiting to be put in place together.
    std::vector<std::unique_ptr<XmlListWriter>> completos_;
    // The status rows added whose files are not in place yet.
    QList<LinhaPendente> linhasPendentes_;
};

// The two forms of the entity filter.
QString FiltroDaEntidade(qint64 empresa);
// "(" + prefixo + "EMPRESA=" + code, joined by " OR ", + ")"; empty for no codes.
QString FiltroDoGrupo(const QString &prefixo, const QList<qint64> &empresas);
// A file size as the status list shows it: kilobytes with two decimals at
// most, the regional decimal separator, no thousands separator, " Kb".
QString TamanhoEmKb(qint64 bytes);
