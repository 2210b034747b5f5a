#pragma once
#include "platform/MessageBox.h"

#include <QApplication>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

// A text that could not be converted to a number or a date.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString &texto() const { return texto_; }

private:
    QString texto_;
};

// The kinds of error the handler tells apart.
enum class TipoErro {
    Dataset,        // the dataset layer itself: fields, datasets, providers
    Conversao,      // a text that is not a number or a date
    ViolacaoAcesso, // invalid memory access
    ConexaoPerdida, // the database server can no longer be reached
    Outro,          // everything else, the database server's errors among them
};

// What the handler does with one error.
struct Classificacao {
    bool mostra = false; // false: the error is dropped without a box
    QString titulo;
    plat::MsgIcon icone = plat::MsgIcon::Information;
    QString texto;
    bool reconecta = false; // reopen the accounting connection after the box
};

// Turns an error known by its kind and text into the box the user sees.
Classificacao ClassificaErro(TipoErro tipo, const QString &texto, bool depurador = false);

// Kind and text of a caught exception. ProgramEnd is rethrown.
struct ErroLido {
    TipoErro tipo = TipoErro::Outro;
    QString texto;
    // What a dataset-layer error of the data layer is about; its box comes
    // from these, not from its text.
    enum class Dataset {
        PeloTexto,          // known by its text alone
        CampoNaoEncontrado, // no field `campo` in `dataset`
        Fechado,            // `dataset` is closed
    } motivo = Dataset::PeloTexto;
    QString dataset, campo;
};
ErroLido LeErro(std::exception_ptr erro);
// The box for a caught exception.
Classificacao ClassificaErro(const ErroLido &erro, bool depurador = false);

// Owner of the application's exception handler; never shown.
class TfrmAppException : public QObject {
    Q_OBJECT
public:
    explicit TfrmAppException(QObject *owner = nullptr);

    // Shows at most one box for the error and, when the database server was
    // lost, reopens the accounting connection afterwards.
    void AppException(std::exception_ptr erro);

    // The form's settings; the form itself is never shown.
    QString Caption = QStringLiteral("frmAppException");
    int ClientWidth = 234;
    int ClientHeight = 160;
};

extern TfrmAppException *frmAppException;

// Creates the handler once and makes it the application's exception handler.
void AtivaTratamentoExcecao();

// Reports an exception that nothing caught: through the installed handler, or
// as a plain error box before it is installed. ProgramEnd is rethrown.
void TrataExcecao(std::exception_ptr erro);

// How the handler reopens the accounting connection after a lost connection;
// the main data module installs it. An empty function means nothing to reopen.
void setReconectaConexao(std::function<void()> reconecta);

// The boundary of one event handler (a slot, a show or close handler, an
// event filter): no exception may leave it, since the frames of Qt's own
// below it cannot be unwound. An error goes to the installed handler; the
// end of the program (ProgramEnd, also one met while the handler reports
// an error) leaves the event loops with its code (EncerraPrograma).
void Protegido(const std::function<void()> &trabalho);

// Ends the program from inside the event loop: every running event loop
// (a modal dialog's, a nested one, the application's) returns, and any
// started later returns at once. When no loop runs yet, the program's
// entry reads the code from ProgramaEncerrado() instead of starting one.
// Once the program is ending, a later call keeps the first code.
void EncerraPrograma(int codigo);
// The code of EncerraPrograma once it ran; empty while the program goes on.
std::optional<int> ProgramaEncerrado();

// The application object. Every event handler ends its own exceptions
// (Protegido); this is the last net for one that does not, so that it is
// at least reported.
class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};
