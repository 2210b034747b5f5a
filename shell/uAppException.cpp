/*
 * Turns an exception that reaches the handler into a Portuguese message box, or into no box.
 * LeErro rethrows the exception_ptr and reads it into an ErroLido with a kind, the text, and the
 * dataset and field. ClassificaErro turns that into a Classificacao: whether to show, the title,
 * icon and text, and whether to reopen the connection. It matches mostly by searching the English
 * text of database errors, and the first matching test wins. TrataExcecao hands the error to the
 * handler that AtivaTratamentoExcecao installs; that handler shows the box and may reopen through
 * the function given to setReconectaConexao. ProgramEnd is never shown: Protegido turns it into
 * EncerraPrograma.
 */
#include "shell/uAppException.h"

#include "platform/DbError.h"
#include "shell/ProgramEnd.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <climits>
#include <new>

TfrmAppException *frmAppException = nullptr;

namespace {
// The installed handler: empty until AtivaTratamentoExcecao runs.
std::function<void(std::exception_ptr)> &manipulador()
{
    // A function-local static is built on first use, so it exists whatever the order of static
    // initialisation.
    static std::function<void(std::exception_ptr)> m;
    return m;
}

std::function<void()> &reconecta()
{
    static std::function<void()> r;
    return r;
}

// True while the accounting connection is being reopened: an error on the way
// is shown but starts no second reopening.
bool reconectando = false;

// 1-based position of the first occurrence, 0 when absent.
qsizetype Pos(const QString &trecho, const QString &texto) { return texto.indexOf(trecho) + 1; }

// `n` characters from the 1-based position `inicio`; stops at the end, and a
// length of zero or less gives nothing.
QString Copy(const QString &texto, qsizetype inicio, qsizetype n)
{
    // A start below 1 counts as 1, so Copy("abc", 0, 2) gives "ab".
    if (inicio < 1)
        inicio = 1;
    if (n <= 0 || inicio > texto.size())
        return {};
    return texto.mid(inicio - 1, n);
}

// The length exceeds any string's, so the result is everything from `inicio` to the end.
QString Resto(const QString &texto, qsizetype inicio) { return Copy(texto, inicio, LLONG_MAX / 2); }

// The characters up to, not including, the first line feed.
QString AteQuebra(const QString &texto)
{
    const qsizetype lf = texto.indexOf(QLatin1Char('\n'));
    // A text without a line feed is returned whole.
    return lf < 0 ? texto : texto.left(lf);
}

bool Contem(const QString &texto, const char *trecho) { return texto.contains(QLatin1String(trecho)); }

bool ContemMaiusc(const QString &texto, const char *trecho) { return texto.toUpper().contains(QLatin1String(trecho)); }

bool Igual(const QString &texto, const char *trecho) { return texto == QLatin1String(trecho); }

const QString kAtencao = QStringLiteral("Atenção");
const QString kEstrutura = QStringLiteral("ERRO DE ESTRUTURA");
const QString kAtualize = QStringLiteral("Atualize a estrutura dos arquivos!!!");
const QString kComoAtualizar =
    QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");
const QString kFalhaConexao = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!");

QString Estrutura(const QString &cabeca, const QString &conselho, const QString &fecho)
{
    // The parts are joined by carriage returns: the heading, the advice to update, how to do it, a
    // blank line, then the closing advice.
    return cabeca + QLatin1Char('\r') + kAtualize + QLatin1Char('\r') + conselho + QLatin1String("\r\r") + fecho;
}

// The defaults are the title "Atenção" and the information icon.
Classificacao Caixa(const QString &texto, const QString &titulo = kAtencao,
                    plat::MsgIcon icone = plat::MsgIcon::Information)
{
    Classificacao c;
    c.mostra = true;
    c.titulo = titulo;
    c.icone = icone;
    c.texto = texto;
    return c;
}

Classificacao FalhaConexao(const QString &msg)
{
    // The raw message follows the fixed warning with no separator, and the box asks for the
    // connection to be reopened.
    Classificacao c = Caixa(kFalhaConexao + msg);
    c.reconecta = true;
    return c;
}

// Name of a field in "<dataset>: Field '<NAME>' ...": after the opening
// apostrophe up to the closing one.
QString NomeDoCampo(const QString &msg, qsizetype f)
{
    // `f` is the 1-based position of "Field". In "Tab: Field 'ABC' not found", f is 6, and f+6 =
    // 12 lands on the apostrophe. mid(1) drops it, and the name ends at the next apostrophe,
    // giving "ABC".
    const QString r = Resto(msg, f + 6);
    const QString depois = r.mid(1);
    const qsizetype ap = depois.indexOf(QLatin1Char('\''));
    // Without a closing apostrophe, everything after the opening one is the name.
    return ap < 0 ? depois : depois.left(ap);
}

QString MensagemFaixa(const QString &msg)
{
    // Take "150 is not a valid value for field 'PercPerda'. The allowed range is 0 to 100.": p1 is
    // 5, p2 is 49, and p3 is 72, the first "to" anywhere in the text. The fixed offsets skip each
    // phrase and the quotes, and trimming gives the value "150", the field "PercPerda", the
    // minimum "0" and the maximum "100.".
    const qsizetype p1 = Pos(QStringLiteral("is not a valid value for field"), msg);
    const qsizetype p2 = Pos(QStringLiteral("The allowed range is"), msg);
    const qsizetype p3 = Pos(QStringLiteral("to"), msg);
    const QString valor = Copy(msg, 1, p1 - 1);
    QString campo = Copy(msg, p1 + 32, p2 - p1 - 35);
    const QString minimo = Copy(msg, p2 + 20, p3 - p2 - 20);
    const QString maximo = Resto(msg, p3 + 2);
    // Only these two field names get Portuguese labels; any other stays as it is.
    if (campo == QLatin1String("PercConsumo"))
        campo = QStringLiteral("Percentual de Consumo");
    else if (campo == QLatin1String("PercPerda"))
        campo = QStringLiteral("Percentual da Perda");
    // Both the value and the maximum are shown followed by "%".
    return QStringLiteral("O Valor Informado de: <") + valor.trimmed()
        + QStringLiteral("%> é Inválido!!  O Valor do Campo  <") + campo.trimmed()
        + QStringLiteral(">  deve estar entre  <") + minimo.trimmed() + QStringLiteral(">  e  <") + maximo.trimmed()
        + QStringLiteral("%>");
}

QString CampoObrigatorio(const QString &nome)
{
    return QStringLiteral("O Campo ") + nome + QStringLiteral(" deve ser preenchido!!");
}

Classificacao CampoNaoEncontrado(const QString &campo, const QString &tabela)
{
    return Caixa(Estrutura(QStringLiteral("O Campo \"") + campo + QStringLiteral("\" não foi encontrado na tabela ")
                               + tabela + QStringLiteral("!! "),
                           kComoAtualizar,
                           QStringLiteral("Caso a atualização não resolver o problema, atualize a "
                                          "\"Definição das tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR "
                                          "AUTOMÁTICO\" ou pela internet no site.")),
                 kEstrutura);
}

const QString kDatasetFechado = QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!");

Classificacao ErroDataset(const QString &msg)
{
    if (Contem(msg, "Field") && ContemMaiusc(msg, "NOT FOUND")) {
        const qsizetype f = Pos(QStringLiteral("Field"), msg);
        // The table name is everything before the ": " that precedes "Field"; in the example
        // above, f-3 = 3 gives "Tab".
        return CampoNaoEncontrado(NomeDoCampo(msg, f), Copy(msg, 1, f - 3));
    }
    if (Contem(msg, "Field") && ContemMaiusc(msg, "IS NOT OF THE EXPECTED TYPE")) {
        const qsizetype f = Pos(QStringLiteral("Field"), msg);
        return Caixa(Estrutura(QStringLiteral("O Tipo do Campo \"") + NomeDoCampo(msg, f)
                                   + QStringLiteral("\" foi modificado !!  "),
                               QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-"
                                              "\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!"),
                               QStringLiteral("Caso a atualização não resolver o problema, atualize a "
                                              "\"Definição das tabelas\" pela internet no site.")),
                     kEstrutura);
    }
    // The exact text gets its own warning. A longer text containing "Key violation" misses this
    // test and reaches the later one, which appends the raw message.
    if (Igual(msg, "Key violation"))
        return Caixa(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"), kAtencao,
                     plat::MsgIcon::Warning);
    if (Igual(msg, "Master has detail records. Cannot delete or modify."))
        return Caixa(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                                    "cadastro(s).\r\rVerifique e tente novamente..."));
    if (Contem(msg, "a valid date"))
        return Caixa(QStringLiteral("Data inválida, favor redigitá-la."));
    if (Contem(msg, "must have a value")) {
        const qsizetype p = Pos(QStringLiteral("must have a value"), msg);
        // The name starts at character 7 and ends two before the phrase. "Field 'CODIGO' must have
        // a value" has the phrase at 16, so 8 characters are taken: "'CODIGO'", with its quotes.
        return Caixa(CampoObrigatorio(Copy(msg, 7, p - 2 - 7 + 1)));
    }
    if (Contem(msg, "Record locked by another user"))
        return Caixa(QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário."
                                    "\r\rVerifique, ou tente mais tarde."));
    if (Igual(msg, "Record/Key deleted"))
        return Caixa(QStringLiteral("Este registro foi excluído por outro usuário!!"));
    if (Contem(msg, "Field value required")) {
        const qsizetype q = Pos(QStringLiteral("Field:"), msg);
        return Caixa(CampoObrigatorio(Copy(msg, q + 7, q + 27)));
    }
    if (Igual(msg, "Cannot perform this operation on a closed dataset"))
        return Caixa(kDatasetFechado);
    if (Contem(msg, "There is no default printer currently selected"))
        return Caixa(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
    if (Contem(msg, "Table does not exist")) {
        const qsizetype f = Pos(QStringLiteral("File:"), msg);
        // "File:" is 5 characters, so f+6 skips it and the following space, and the rest of the
        // text is the file.
        return Caixa(QStringLiteral("O Arquivo não existe. -> ") + Resto(msg, f + 6));
    }
    if (Contem(msg, "Dataset not in edit or insert mode"))
        return Caixa(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
    if (Contem(msg, "Cannot focus a disable"))
        return Caixa(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"));
    if (Contem(msg, "empty dataset"))
        return Caixa(QStringLiteral("Operação inválida em uma tabela vazia!!"));
    if (Contem(msg, "Circular datalinks are not"))
        return Caixa(QStringLiteral("Ocorreu um Circular Datalink!!"));
    if (Contem(msg, "is not a valid floating point"))
        return Caixa(QStringLiteral("Número inválido favor redigitá-lo!"));
    if (Contem(msg, "Key violation"))
        return Caixa(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + msg);
    if (Contem(msg, "Invalid input value."))
        return Caixa(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para "
                                    "retornar o conteúdo anterior"));
    if (Contem(msg, "is not a valid value for field"))
        return Caixa(MensagemFaixa(msg));
    // This is the only dataset case that asks for the connection to be reopened.
    if (ContemMaiusc(msg, "UNABLE TO COMPLETE"))
        return FalhaConexao(msg);
    // An empty text yields a default-built Classificacao rather than a box around nothing.
    if (msg.isEmpty())
        return {};
    return Caixa(msg);
}

// The name of an unknown table: the server puts it on the line after
// "Table unknown".
QString TabelaDesconhecida(const QString &msg)
{
    const qsizetype t = msg.toUpper().indexOf(QLatin1String("TABLE UNKNOWN"));
    // The name is the whole next line. With no line feed after the phrase the name is empty.
    const qsizetype lf = msg.indexOf(QLatin1Char('\n'), t);
    if (lf < 0)
        return {};
    return AteQuebra(msg.mid(lf + 1));
}

Classificacao OutroErro(TipoErro tipo, const QString &msg)
{
    if (ContemMaiusc(msg, "TABLE UNKNOWN"))
        return Caixa(Estrutura(QStringLiteral("A Tabela \"") + TabelaDesconhecida(msg)
                                   + QStringLiteral("\" não foi encontrada no banco de dados !! "),
                               kComoAtualizar,
                               QStringLiteral("Caso a atualização não resolver o problema, atualize a "
                                              "\"Definição das tabelas\"-\"TABDEF\" pelo atualizador "
                                              "automático ou pela internet no site. ")),
                     kEstrutura);
    if (ContemMaiusc(msg, "COLUMN UNKNOWN")) {
        // "UNKNOWN" is 7 characters, so u+8 skips it and one separator. The name then runs to the
        // end of that line, at most 19999 characters.
        const qsizetype u = Pos(QStringLiteral("UNKNOWN"), msg.toUpper());
        const QString nome = AteQuebra(Copy(msg, u + 8, 19999));
        return Caixa(
            Estrutura(QStringLiteral("O Campo \"") + nome + QStringLiteral("\" não foi encontrado na tabela !! "),
                      kComoAtualizar,
                      QStringLiteral("Caso a atualização não resolver o problema, atualize a "
                                     "\"Definição das tabelas\"-\"TABDEF\" através do módulo "
                                     "\"atualizador automático via internet\" ou pelo site.")),
            kEstrutura);
    }
    // A lost server may also say "connection shutdown" or "Error reading data
    // from the connection"; the client library's kind tells those apart.
    if (ContemMaiusc(msg, "UNABLE TO COMPLETE") || tipo == TipoErro::ConexaoPerdida)
        return FalhaConexao(msg);
    // Any text no test recognised is shown raw after a generic heading.
    return Caixa(QStringLiteral("O seguinte erro ocorreu...\rErro:") + msg);
}

// A debugger attached to this process (Linux: a tracer in /proc/self/status).
bool DepuradorPresente()
{
    // Where /proc cannot be read, no debugger is assumed.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith("TracerPid:"))
            return linha.mid(10).trimmed().toLongLong() != 0;
    return false;
}

void Reconecta()
{
    // Nothing happens without a reopening function, or while a reopening is under way.
    if (!reconecta() || reconectando)
        return;
    // The guard clears the flag on every exit, including when ProgramEnd passes through.
    struct Marca {
        Marca() { reconectando = true; }
        ~Marca() { reconectando = false; }
    } marca;
    try {
        reconecta()();
    } catch (const ProgramEnd &) {
        // Ending the program is never swallowed as a failed reopening.
        throw;
    } catch (...) {
        // One box for the failed reopening and no second attempt, so a server
        // that stays away cannot keep the handler going round.
        const ErroLido e = LeErro(std::current_exception());
        // The failure is shown but its reconecta flag is ignored, so a failed reopening never
        // starts another.
        const Classificacao c = ClassificaErro(e, DepuradorPresente());
        if (c.mostra)
            plat::showMessage(c.titulo, c.icone, c.texto);
    }
}
}

Classificacao ClassificaErro(TipoErro tipo, const QString &texto, bool depurador)
{
    // The debugger flag matters only for access violations; without a debugger they yield a
    // default Classificacao with no text.
    switch (tipo) {
    case TipoErro::Dataset: return ErroDataset(texto);
    case TipoErro::Conversao:
        return Caixa(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da "
                                    "faixa permitida! O seguinte Erro Ocorreu:")
                     + texto);
    case TipoErro::ViolacaoAcesso:
        if (!depurador)
            return {};
        return Caixa(QStringLiteral("Erro de violação de compartilhamento de Memória.\rErro interno da "
                                    "aplicação.Anote o módulo que você está operando\r e contate seu "
                                    "representante...\r\r")
                     + texto);
    case TipoErro::ConexaoPerdida:
    case TipoErro::Outro: break;
    }
    // Both kinds fall through to the text search, where the lost-connection kind forces the
    // reconnecting box.
    return OutroErro(tipo, texto);
}

Classificacao ClassificaErro(const ErroLido &erro, bool depurador)
{
    switch (erro.motivo) {
    // A reason read from the platform error's kind wins over the text; PeloTexto falls back to
    // matching the text by kind.
    case ErroLido::Dataset::CampoNaoEncontrado: return CampoNaoEncontrado(erro.campo, erro.dataset);
    case ErroLido::Dataset::Fechado: return Caixa(kDatasetFechado);
    case ErroLido::Dataset::PeloTexto: break;
    }
    return ClassificaErro(erro.tipo, erro.texto, depurador);
}

ErroLido LeErro(std::exception_ptr erro)
{
    ErroLido e;
    try {
        // Rethrowing lets each type be caught in turn. bad_alloc must come before std::exception,
        // which it derives from, or its fixed text would never be used.
        std::rethrow_exception(erro);
    } catch (const ProgramEnd &) {
        // ProgramEnd leaves LeErro, so every caller either rethrows it or lets it reach Protegido.
        throw;
    } catch (const plat::DbError &x) {
        e.texto = x.text();
        e.dataset = x.dataset();
        e.campo = x.field();
        switch (x.kind()) {
        case plat::DbErrorKind::FieldNotFound:
            e.tipo = TipoErro::Dataset;
            e.motivo = ErroLido::Dataset::CampoNaoEncontrado;
            break;
        case plat::DbErrorKind::DatasetClosed:
            e.tipo = TipoErro::Dataset;
            e.motivo = ErroLido::Dataset::Fechado;
            break;
        case plat::DbErrorKind::Conversion: e.tipo = TipoErro::Conversao; break;
        case plat::DbErrorKind::ConnectionLost: e.tipo = TipoErro::ConexaoPerdida; break;
        case plat::DbErrorKind::LibraryMissing:
        case plat::DbErrorKind::DatabaseMissing:
        case plat::DbErrorKind::LockConflict:
        case plat::DbErrorKind::Server: e.tipo = TipoErro::Outro; break;
        }
    } catch (const EConvertError &x) {
        e.tipo = TipoErro::Conversao;
        e.texto = x.texto();
    } catch (const std::bad_alloc &) {
        e.tipo = TipoErro::Outro;
        e.texto = QStringLiteral("Out of memory");
    } catch (const std::exception &x) {
        e.tipo = TipoErro::Outro;
        e.texto = QString::fromUtf8(x.what());
    } catch (...) {
        // An unknown type leaves the text empty, so the box shows only the generic heading.
        e.tipo = TipoErro::Outro;
    }
    return e;
}

TfrmAppException::TfrmAppException(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("frmAppException"));
}

void TfrmAppException::AppException(std::exception_ptr erro)
{
    const ErroLido e = LeErro(erro);
    // /proc is read only for an access violation, the one kind the debugger flag affects.
    const Classificacao c = ClassificaErro(e, e.tipo == TipoErro::ViolacaoAcesso && DepuradorPresente());
    if (!c.mostra)
        return;
    plat::showMessage(c.titulo, c.icone, c.texto);
    // Reopening starts only after the box has been shown.
    if (c.reconecta)
        Reconecta();
}

void AtivaTratamentoExcecao()
{
    if (!frmAppException) {
        // The application object is the parent, so the instance lives until the application is
        // destroyed.
        frmAppException = new TfrmAppException(QCoreApplication::instance());
        // the application owns it; forget it when the application goes
        QObject::connect(frmAppException, &QObject::destroyed, [] { frmAppException = nullptr; });
    }
    TfrmAppException *inst = frmAppException;
    // The lambda captures the instance as it is at install time. TrataExcecao checks that
    // frmAppException is still set before calling it.
    manipulador() = [inst](std::exception_ptr e) { inst->AppException(e); };
}

void TrataExcecao(std::exception_ptr erro)
{
    if (manipulador() && frmAppException) {
        manipulador()(erro);
        return;
    }
    // Before the handler is installed: the message alone in an error box.
    const ErroLido e = LeErro(erro);
    // Without a handler there is no classification and no reopening: the raw text goes in an error
    // box titled with the application's display name.
    plat::showMessage(QGuiApplication::applicationDisplayName(), plat::MsgIcon::Error, e.texto);
}

void setReconectaConexao(std::function<void()> r) { reconecta() = std::move(r); }

namespace {
std::optional<int> &codigoDeFim()
{
    static std::optional<int> c;
    return c;
}
}

void EncerraPrograma(int codigo)
{
    // the first end decides the code: a fatal message that a signal closed
    // ends as the signal does, and a signal on the way out of a fatal
    // message changes nothing
    if (!codigoDeFim())
        codigoDeFim() = codigo;
    // asks every loop of this thread to return, and marks the thread so
    // that a loop started afterwards (a message box shown on the way out)
    // returns at once
    QCoreApplication::exit(*codigoDeFim());
}

// Empty until the first EncerraPrograma; afterwards it holds the code that first call fixed.
std::optional<int> ProgramaEncerrado() { return codigoDeFim(); }

void Protegido(const std::function<void()> &trabalho)
{
    // The outer try also catches a ProgramEnd thrown inside TrataExcecao, from LeErro or the
    // reopening, so ending the program never escapes as an error.
    try {
        try {
            trabalho();
        } catch (const ProgramEnd &) {
            throw;
        } catch (...) {
            TrataExcecao(std::current_exception());
        }
    } catch (const ProgramEnd &fim) {
        EncerraPrograma(fim.code);
    }
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    bool tratado = false;
    // Every event delivery runs inside Protegido. If a handler throws, the message is shown and
    // notify returns false, because `tratado` was never set.
    Protegido([&] { tratado = QApplication::notify(receiver, event); });
    return tratado;
}
