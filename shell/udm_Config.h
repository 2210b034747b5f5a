#pragma once
#include "platform/FbDataset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

namespace plat {
class FbConnection;
}

// What the user chose on the renumbering page. A choice left out (its
// selector is disabled after an earlier run of the window) means the
// month or entity of that run (`Mes`, `EntidadeDiario`).
struct TPedidoSequencia {
    // 1 to 12; 0 when no month is chosen.
    std::optional<int> mes;
    // The chosen item of the entity list (ListaEntidades); empty when none.
    std::optional<QString> entidade;
};

// What the renumbering reports, in the order it happens.
class TObservadorSequencia {
public:
    virtual ~TObservadorSequencia() = default;
    // A check refused the request, or the run could not go on; nothing
    // was written. The text is for the user.
    virtual void SequenciaRecusada(const QString &mensagem) = 0;
    // The checks passed: the month and entity of the run are settled.
    virtual void SequenciaAceita() = 0;
    // The month is committed: the entries the run numbered, `total` parts,
    // none complete yet. Never reported by a run that fails.
    virtual void Partes(int total) = 0;
    // `concluidas` of those parts are complete: all of them at once, right
    // after Partes, as the month is committed in one transaction.
    virtual void PartesConcluidas(int concluidas) = 0;
    // The month is renumbered and committed; its parts were reported.
    virtual void FimSequencia() = 0;
    // The run failed; everything it wrote was undone.
    virtual void ErroSequencia(std::exception_ptr erro) = 0;
    // Lines of the month were held by another session longer than the run
    // waits; everything it wrote was undone. The text is for the user.
    virtual void LinhasOcupadas(const QString &mensagem) = 0;
};

// The configuration data module: the free-SQL dataset, the update query of
// the journal renumbering, the renumbering itself and the group lookup.
class Tdm_Config : public QObject {
    Q_OBJECT
public:
    // On the accounting connection.
    explicit Tdm_Config(plat::FbConnection &conexao, QObject *owner = nullptr);
    ~Tdm_Config() override;

    // The entity codes of group GRUPO as "(3 , 1 , 7)", in the order the
    // database returns them, or "" when the group has none. GRUPO is read
    // by CodigoInteiro; anything it refuses gives "" and reaches no
    // database. TABELA is the caller's column prefix, unused.
    // `cdsA` stays open on the group's rows.
    QString ACHA_GRUPO(const QString &TABELA, const QString &GRUPO);

    // The entities the renumbering offers, as the selector lists them:
    // code with at least four digits, "-", the name in upper case; ordered
    // by name, incorporated entities left out.
    QStringList ListaEntidades();

    // Who hears the renumbering's reports (none: nobody).
    void setObservador(TObservadorSequencia *observador) { observador_ = observador; }
    TObservadorSequencia *observador() const { return observador_; }
    // The renumbering of SEQ_QUILMAR for one month and one entity: the
    // checks, then every entry of the month, counting on from the highest
    // number of the previous month, in one transaction that waits at most
    // esperaLinhasSegundos() for a line another session holds. All or
    // nothing. It holds the connection from start to end, and is refused
    // while another task (a generation run) holds it or a transaction is
    // open on it. Errors are reported, not thrown (ProgramEnd excepted).
    void AcertaSequencia(const TPedidoSequencia &pedido);

    // How long the renumbering waits for a line another session holds
    // before it gives up: at most that many seconds (0: it does not wait).
    void setEsperaLinhasSegundos(int segundos) { esperaLinhasSegundos_ = qMax(0, segundos); }
    int esperaLinhasSegundos() const { return esperaLinhasSegundos_; }
    static constexpr int kEsperaLinhasPadrao = 10;

    // Free SQL: open(sql, values), read.
    plat::FbDataset cdsA;
    // The statement that writes the month's numbers and tells how many
    // entries it numbered, run once per run.
    plat::FbDataset qrAtualiza;

private:
    // The month and entity checks and the lock dates; false after a refusal.
    bool validaPedido(const TPedidoSequencia &pedido);
    void recusa(const QString &mensagem);
    // The entries of the month numbered inside the open transaction; how
    // many they are.
    int numeraLancamentos();

    TObservadorSequencia *observador_ = nullptr;
    int esperaLinhasSegundos_ = kEsperaLinhasPadrao;
};
