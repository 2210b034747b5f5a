#include "xmlgen/udmGeraArqXML.h"

#include "platform/FbConnection.h"
#include "platform/MessageBox.h"
#include "platform/Regional.h"
#include "platform/TaskGuard.h"
#include "shell/Funcoes.h"
#include "shell/ProgramEnd.h"
#include "xmlgen/FilePair.h"
#include "xmlgen/FolderLock.h"
#include "xmlgen/LancamentoBlocos.h"
#include "xmlgen/PartidaSql.h"
#include "xmlgen/XmlListWriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Aviso(const QString &texto) { plat::showMessage(QStringLiteral("Atenção"), plat::MsgIcon::Information, texto); }

const QString kLancamento = QStringLiteral("Lancamento.xml");
const QString kPartida = QStringLiteral("Partida.xml");
// The step a failure to put the pair in place, or to put back an old pair,
// is told under.
const QString kEtapaNoLugar = QStringLiteral("Colocando Lancamento.xml e Partida.xml na pasta");

// A folder the run may write in: a read-only mount, or a folder without
// write permission, is refused before anything is written.
bool PastaGravavel(const QString &pasta)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(pasta).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The start of a message about `path`: "A pasta <its folder> contém "<its name>"".
QString PastaContem(const QString &path)
{
    const QFileInfo f(path);
    return QStringLiteral("A pasta ") + QDir::toNativeSeparators(f.absolutePath()) + QStringLiteral(" contém \"")
        + f.fileName() + QLatin1Char('"');
}

// Whether a folder (not a link to one) stands under `path`: the user is
// told to remove it as a folder, which no command for a file removes.
bool EPasta(const QString &path)
{
    const QFileInfo f(path);
    return f.isDir() && !f.isSymLink();
}

// "esse arquivo", or "essa pasta" for a folder.
QString Esse(bool pasta) { return pasta ? QStringLiteral("essa pasta") : QStringLiteral("esse arquivo"); }

// Of something under the name of one of the run's own files that is none
// (a folder, a link, a pipe): it keeps the run out of the folder.
QString NaoEControle(const QString &path, bool pasta)
{
    return PastaContem(path) + (pasta ? QStringLiteral(", uma pasta que") : QStringLiteral(", que"))
        + QStringLiteral(" não é um arquivo de controle da geração de arquivos e impede a geração nesta pasta.");
}

// Whose way back a message about a pair tells of: this run's own, after
// its put-in-place failed, or the one at its start, of a run interrupted
// earlier.
enum class VoltaDe { EstaGeracao, GeracaoAnterior };
// Whether the pair's record stays for the next run to put back what it
// still names.
enum class Registro { Fica, Removido };

// Whether a look found a name that is not as the old pair left it. A name
// that could not be looked at, or one whose old file no look can tell,
// says neither.
bool SabidamenteSeparado(const FilePair::File &f) { return f.back() == FilePair::File::Back::No; }

// What each name of a pair holds when the folder is not known to hold its
// old pair: which one is new, which one is old, where an old one stays,
// what was left alone and what could not be looked at. A later run is
// promised only what it can do: putting back what the record still names,
// and the name a file of somebody else's occupies once that file is moved.
void AvisaParSeparado(const QString &pasta, const std::vector<FilePair::File> &arquivos, Registro registro,
                      VoltaDe volta)
{
    using Holds = FilePair::Holds;
    const bool nestaGeracao = volta == VoltaDe::EstaGeracao;
    QString texto;
    if (std::any_of(arquivos.begin(), arquivos.end(), SabidamenteSeparado))
        texto = nestaGeracao ? QStringLiteral("Os arquivos desta geração não puderam ser colocados na pasta, e os "
                                              "anteriores não puderam ser todos devolvidos ao seu lugar.")
                             : QStringLiteral("Uma geração anterior nesta pasta foi interrompida, e os arquivos "
                                              "anteriores a ela não puderam ser todos devolvidos ao seu lugar.");
    else
        texto = nestaGeracao ? QStringLiteral("Os arquivos desta geração não puderam ser colocados na pasta, e não "
                                              "foi possível verificar se os anteriores estão todos no seu lugar.")
                             : QStringLiteral("Uma geração anterior nesta pasta foi interrompida, e não foi possível "
                                              "verificar se os arquivos anteriores a ela estão todos no seu lugar.");
    texto += QStringLiteral("\n\nNa pasta ") + QDir::toNativeSeparators(pasta) + QStringLiteral(":");
    bool ocupado = false;
    for (const FilePair::File &f : arquivos) {
        texto += QStringLiteral("\n- ") + QFileInfo(f.target).fileName();
        switch (f.holds) {
        case Holds::New:
            texto += f.hadOld ? QStringLiteral(" é o arquivo novo")
                              : QStringLiteral(" é o arquivo novo (não havia anterior)");
            break;
        case Holds::Old: texto += QStringLiteral(" é o arquivo anterior"); break;
        case Holds::Nothing:
            texto += f.hadOld ? QStringLiteral(" não está na pasta") : QStringLiteral(" não existe, como antes");
            break;
        case Holds::Other:
            texto += f.hadOld ? QStringLiteral(" não é o arquivo novo nem o anterior, e foi deixado como está")
                              : QStringLiteral(" não é o arquivo novo, e foi deixado como está");
            // moving it away frees the name for the kept file
            ocupado = ocupado || f.oldKeptSeen;
            break;
        case Holds::MaybeOld: texto += QStringLiteral(" não é o arquivo novo, e foi deixado como está"); break;
        case Holds::Unknown: texto += QStringLiteral(" não pôde ser examinado"); break;
        }
        const QString guardado = QFileInfo(f.oldKeptAt).fileName();
        if (!f.oldKeptAt.isEmpty() && f.oldKeptSeen)
            texto += QStringLiteral("; o anterior está guardado como ") + guardado;
        else if (!f.oldKeptAt.isEmpty())
            texto += QStringLiteral("; o anterior deve estar guardado como ") + guardado
                + QStringLiteral(", que não pôde ser examinado");
        else if (SabidamenteSeparado(f) && f.hadOld)
            texto += QStringLiteral("; o anterior não foi encontrado");
        texto += QLatin1Char('.');
    }
    if (registro == Registro::Fica) {
        texto += QStringLiteral("\n\nA próxima geração nesta pasta devolve os arquivos anteriores ao seu lugar antes "
                                "de começar.");
        if (ocupado)
            texto += QStringLiteral(" Um arquivo anterior só volta ao seu lugar quando o arquivo que o ocupa for "
                                    "movido para outra pasta.");
    } else {
        texto += nestaGeracao ? QStringLiteral("\n\nNão há mais arquivos anteriores a devolver.")
                              : QStringLiteral("\n\nNão há mais arquivos anteriores a devolver; esta geração "
                                               "continua.");
    }
    plat::showMessage(QStringLiteral("Atenção"), plat::MsgIcon::Warning, texto);
}

// Of a control file of the run (the record, the lock file) with a second
// name, which no run makes.
const QString kOutroNome = QStringLiteral("também tem outro nome, e por isso não é confiável");

// The kept old files a refusal of the record lists, each with its name.
// Where one name has several, only one can go back: each says which it is
// likely to be.
QString ListaGuardados(const std::vector<PairRecordError::Kept> &guardados)
{
    using Role = PairRecordError::Kept::Role;
    QStringList itens;
    for (const PairRecordError::Kept &g : guardados) {
        const QString data =
            QStringLiteral(", modificado em ") + g.modified.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        QString item =
            QLatin1Char('"') + QFileInfo(g.keptAt).fileName() + QStringLiteral("\" (") + QFileInfo(g.target).fileName();
        switch (g.role) {
        case Role::Only: break;
        case Role::Named: item += QStringLiteral(", o que o registro indica"); break;
        case Role::Earlier: item += QStringLiteral(", de uma geração anterior: mova-o para outra pasta"); break;
        case Role::Newest: item += data + QStringLiteral(": o mais recente, provavelmente o arquivo anterior"); break;
        case Role::Older: item += data + QStringLiteral(": provavelmente de uma geração anterior"); break;
        }
        item += QLatin1Char(')');
        if (!g.seen)
            item += QStringLiteral(", que não pôde ser examinado");
        itens << item;
    }
    return itens.join(QStringLiteral(", "));
}

// What stands under the pair's record's name, when the run cannot use it:
// it is named, and the user is told how to free the folder; and, where the
// folder holds kept old files, that each goes back under its name (or
// elsewhere) before the record goes, or the next run would remove them as
// leftovers. `tambem`: what else to remove with the record, as the message
// names it (the lock file, when the run was refused for it too), so that
// doing once what the message says frees the folder.
QString TextoRegistroInutil(const QString &registro, const PairRecordError &e, const QString &tambem = {})
{
    using Reason = PairRecordError::Reason;
    const auto registroQue = [&registro](const QString &porque) {
        return PastaContem(registro) + QStringLiteral(", o registro de uma geração interrompida nesta pasta, que ")
            + porque + QLatin1Char('.');
    };
    // looked at once, so that every part of the message names it alike
    const bool pasta = e.reason == Reason::NotAFile && EPasta(registro);
    QString texto;
    switch (e.reason) {
    case Reason::NotAFile: texto = NaoEControle(registro, pasta); break;
    case Reason::Unreadable: texto = registroQue(QStringLiteral("não pode ser lido")); break;
    case Reason::OtherName: texto = registroQue(kOutroNome); break;
    case Reason::TooLong: texto = registroQue(QStringLiteral("é grande demais para ser esse registro")); break;
    case Reason::NotUnderstood: texto = registroQue(QStringLiteral("esta versão do programa não sabe ler")); break;
    case Reason::LeavesOut:
        texto = registroQue(QStringLiteral("não registra todos os arquivos anteriores guardados na pasta"));
        break;
    case Reason::NotRemovable: texto = registroQue(QStringLiteral("não pode ser removido")); break;
    }
    // what to do, in the order to do it
    if (!e.keptOld.empty())
        texto += (pasta ? QStringLiteral(" Antes de removê-la") : QStringLiteral(" Antes de removê-lo"))
            + QStringLiteral(", devolva ao seu nome cada arquivo anterior guardado nesta pasta, ou mova-o para outra "
                             "pasta: ")
            + ListaGuardados(e.keptOld) + QStringLiteral(". Depois, remova ");
    else
        texto += QStringLiteral(" Remova ");
    texto += Esse(pasta);
    if (!tambem.isEmpty())
        texto += QStringLiteral(" e ") + tambem;
    // a record is somebody's, who may be asked; anything else under its
    // name is just in the way
    if (e.reason != Reason::NotAFile)
        texto += tambem.isEmpty() ? QStringLiteral(", ou peça a quem o criou que o remova,")
                                  : QStringLiteral(", ou peça a quem os criou que os remova,");
    return texto + QStringLiteral(" para liberar a pasta.");
}

// Something under the lock file's name that is no lock file of the run's
// (see FolderLock) keeps it out of the folder, and the user is told to
// remove it; where the run could not use the pair's record either, the
// same message says what to do about the record first, so that doing once
// what it says frees the folder. Nothing moves.
void AvisaTravaRecusada(const FolderLock &trava, const QString &registro)
{
    const bool pasta = !trava.hasOtherName() && EPasta(trava.path());
    QString texto = trava.hasOtherName()
        ? PastaContem(trava.path()) + QStringLiteral(", o arquivo de trava da geração de arquivos nesta pasta, que ")
            + kOutroNome + QLatin1Char('.')
        : NaoEControle(trava.path(), pasta);
    try {
        FilePair::checkRecord(registro, {kLancamento, kPartida});
    } catch (const PairRecordError &e) {
        Aviso(texto + QStringLiteral("\n\n")
              + TextoRegistroInutil(registro, e,
                                    (pasta ? QStringLiteral("a pasta \"") : QStringLiteral("\""))
                                        + QLatin1String(FolderLock::kFileName) + QLatin1Char('"')));
        return;
    } catch (const std::exception &) {
        // anything else about the record is the way back's, once the lock file is gone
    }
    Aviso(texto + QStringLiteral(" Remova ") + Esse(pasta) + QStringLiteral(" para liberar a pasta."));
}

// The whole run reads one state of the database: a read-only snapshot on
// the run's connection from before the first query to the end of the run,
// so that a renumbering another workstation commits meanwhile shows in
// neither file or in both. It writes nothing, so it ends in a rollback.
// The snapshot is always the run's own: inside a transaction already open
// the run would read what that transaction has not committed (such as a
// renumbering's new numbers); starting one then fails, and the run with it.
class LeituraUnica {
public:
    explicit LeituraUnica(plat::FbConnection &c) : conexao_(c) {}
    ~LeituraUnica()
    {
        if (propria_)
            conexao_.rollback();
    }
    LeituraUnica(const LeituraUnica &) = delete;
    LeituraUnica &operator=(const LeituraUnica &) = delete;

    void Inicia()
    {
        plat::TransactionOptions o;
        o.isolation = plat::TransactionOptions::Isolation::Snapshot;
        o.readOnly = true;
        conexao_.startTransaction(o);
        propria_ = true;
    }

private:
    plat::FbConnection &conexao_;
    bool propria_ = false;
};

} // namespace

QString FiltroDaEntidade(qint64 empresa)
{
    return QStringLiteral(" AND TABEMPRESA.EMPRESA = '") + QString::number(empresa) + QStringLiteral("' ");
}

QString FiltroDoGrupo(const QString &prefixo, const QList<qint64> &empresas)
{
    QString acumulado;
    for (const qint64 e : empresas)
        acumulado += QStringLiteral(" OR ") + prefixo + QStringLiteral("EMPRESA=") + QString::number(e);
    if (acumulado.isEmpty())
        return {};
    return QStringLiteral("(") + acumulado.mid(4) + QStringLiteral(")");
}

QString TamanhoEmKb(qint64 bytes)
{
    // Hundredths of a kilobyte, rounded half away from zero.
    const bool negativo = bytes < 0;
    const qint64 b = negativo ? -bytes : bytes;
    const qint64 centesimos = (b * 100 + 512) / 1024;
    QString texto = QString::number(centesimos / 100);
    const qint64 fracao = centesimos % 100;
    if (fracao != 0) {
        QString f = QStringLiteral("%1").arg(fracao, 2, 10, QLatin1Char('0'));
        if (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        texto += plat::regional().decimalSeparator + f;
    }
    if (negativo && centesimos != 0)
        texto.prepend(QLatin1Char('-'));
    return texto + QStringLiteral(" Kb");
}

TdmGeraArqXML::TdmGeraArqXML(plat::FbConnection &conexao, plat::FbDataset *cliente, QObject *owner)
    : QObject(owner), cdsA(conexao, QStringLiteral("cdsA")), cdsCampos(conexao, QStringLiteral("cdsCampos")),
      cliente_(cliente)
{
    setObjectName(QStringLiteral("dmGeraArqXML"));
}

TdmGeraArqXML::~TdmGeraArqXML() = default;

QString TdmGeraArqXML::FiltroUG() const { return partida::filtroJornal(FiltroEntidade); }

// ---------------------------------------------------------------- progress

void TdmGeraArqXML::ProcessaMensagens() { QCoreApplication::processEvents(); }

void TdmGeraArqXML::IniciaEtapa(const QString &caption)
{
    etapa_ = caption;
    if (observador_)
        observador_->Etapa(caption);
    ProcessaMensagens();
}

void TdmGeraArqXML::IniciaParte(int total)
{
    if (observador_)
        observador_->Partes(total);
}

void TdmGeraArqXML::AvancaParte()
{
    if (observador_)
        observador_->ParteConcluida();
    ProcessaMensagens();
}

// -------------------------------------------------------------- validation

QString TdmGeraArqXML::LeExercicio()
{
    if (!cliente_)
        throw std::logic_error("no client table");
    cliente_->close();
    cliente_->open();
    return cliente_->fieldByName(QStringLiteral("mexer")).asString();
}

bool TdmGeraArqXML::AchaEntidade(qint64 empresa)
{
    cdsA.open(QStringLiteral("select NOME, REPLACE(REPLACE(REPLACE(CGC,'.',''),'-',''),'/','') CNPJ "
                             "from TABEMPRESA where empresa = ? "),
              {empresa});
    return !cdsA.eof();
}

QList<qint64> TdmGeraArqXML::EntidadesDoGrupo(qint64 grupo)
{
    cdsA.open(QStringLiteral("select EMPRESA from TABEMPREL WHERE GRUPO = ?"), {grupo});
    QList<qint64> empresas;
    const int col = cdsA.fieldIndex(QStringLiteral("EMPRESA"));
    for (; !cdsA.eof(); cdsA.next())
        empresas << cdsA.field(col).asInteger();
    return empresas;
}

QString TdmGeraArqXML::MONTA_FILTRO_GRUPO(const QString &prefixo, qint64 grupo)
{
    return FiltroDoGrupo(prefixo, EntidadesDoGrupo(grupo));
}

void TdmGeraArqXML::Recusa(CampoPedido campo)
{
    if (observador_)
        observador_->CampoRecusado(campo);
}

bool TdmGeraArqXML::TEM_ERRO(const TPedidoGeracao &pedido)
{
    _cboMes = pedido.mes < 1 ? QString() : QStringLiteral("%1").arg(pedido.mes, 2, 10, QLatin1Char('0'));
    bool falhou = false;

    const QString mexer = LeExercicio();
    if (mexer.size() != 4) {
        Aviso(QStringLiteral("O Exercício (") + mexer + QStringLiteral(") não é Válido!"));
        falhou = true;
    }

    if (pedido.mes < 1 || pedido.mes > 12) {
        Aviso(QStringLiteral("Informe o Mês de Referência !"));
        Recusa(CampoPedido::Mes);
        falhou = true;
    }

    // Codes go into the SQL filter, so only whole numbers are taken.
    std::optional<qint64> codigo;
    const bool grupo = pedido.grupo;
    if (pedido.codigo.isEmpty()) {
        Aviso(grupo ? QStringLiteral("Informe o Grupo de Entidade Contábil!")
                    : QStringLiteral("Informe a Entidade Contábil!"));
        Recusa(CampoPedido::Codigo);
        falhou = true;
    } else if (!(codigo = CodigoInteiro(pedido.codigo))) {
        Aviso(grupo ? QStringLiteral("Código do Grupo de Entidade Contábil Inválido!")
                    : QStringLiteral("Código da Entidade Contábil Inválido!"));
        Recusa(CampoPedido::Codigo);
        falhou = true;
    }

    const QString &texto = pedido.pasta;
    // A root folder keeps its only separator.
    const QString pasta =
        texto.endsWith(QDir::separator()) && texto.size() > 1 ? texto.left(texto.size() - 1) : texto.trimmed();
    // no folder typed is no folder, never the current one; a folder the run
    // cannot write in fails as one that is not there, before anything starts
    if (pasta.trimmed().isEmpty() || !QFileInfo(pasta).isDir() || !PastaGravavel(pasta)) {
        Aviso(QStringLiteral("Diretório não encontrado ou inacessível!"));
        Recusa(CampoPedido::Pasta);
        falhou = true;
    }

    if (falhou)
        return true;

    sdtMes = _cboMes;

    if (grupo) {
        if (MONTA_FILTRO_GRUPO(QString(), *codigo).isEmpty()) {
            FiltroEntidade.clear();
            Aviso(QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"));
            return true;
        }
        FiltroEntidade = QStringLiteral(" AND ") + MONTA_FILTRO_GRUPO(QStringLiteral("TABEMPRESA."), *codigo);
    } else {
        // Without the entity's row there is no filter to build; the filter
        // of an earlier request must not stand in for it.
        if (!AchaEntidade(*codigo)) {
            FiltroEntidade.clear();
            Aviso(QStringLiteral("Entidade Contábil não Encontrada!"));
            Recusa(CampoPedido::Codigo);
            return true;
        }
        FiltroEntidade = FiltroDaEntidade(*codigo);
    }
    // The folder of the whole run: both files and their status rows.
    PastaSaida = pedido.pasta;
    if (!PastaSaida.endsWith(QDir::separator()))
        PastaSaida += QDir::separator();
    return false;
}

// ------------------------------------------------------------------ status

void TdmGeraArqXML::ESCREVE_ESTATUS_XML(const QString &ARQ, EstadoArquivo CONDICAO, const QString &conteudo)
{
    RelataStatus(StatusDoArquivo(ARQ, CONDICAO, conteudo));
}

TStatusArquivo TdmGeraArqXML::StatusDoArquivo(const QString &ARQ, EstadoArquivo CONDICAO, const QString &conteudo)
{
    CaminhoSaida = PastaSaida + ARQ;
    TStatusArquivo status;
    status.estado = CONDICAO;
    status.arquivo = ARQ;
    // A new row, or nothing found: no file to look at.
    if (CONDICAO == EstadoArquivo::SendoPreenchido || CONDICAO == EstadoArquivo::NenhumaInformacao)
        return status;

    const QString lido = conteudo.isEmpty() ? CaminhoSaida : conteudo;
    const int linhas = ContaLinhas(lido);
    if (linhas < 1) {
        status.estado = EstadoArquivo::NenhumaInformacao;
        return status;
    }
    const QFileInfo info(lido);
    status.linhas = linhas;
    status.data = QDate::currentDate();
    status.tamanho = info.exists() ? TamanhoEmKb(info.size()) : QStringLiteral("1 Kb");
    status.caminho = CaminhoSaida;
    return status;
}

void TdmGeraArqXML::RelataStatus(const TStatusArquivo &status)
{
    if (status.estado == EstadoArquivo::SendoPreenchido)
        linhasPendentes_.push_back({status.arquivo, {}});
    if (observador_)
        observador_->StatusArquivo(status);
}

// --------------------------------------------------------------------- run

void TdmGeraArqXML::Gera_Arq()
{
    // Runs never nest: the window processes events during a run, so the
    // button can be pressed again meanwhile.
    if (emExecucao_)
        return;
    // One task at a time on the connection: not while a renumbering writes
    // on it, nor inside a transaction someone else opened on it.
    const plat::TaskGuard vez(cdsA.connection());
    if (!vez.held()) {
        Aviso(QStringLiteral("O acerto da sequência do diário está em andamento. "
                             "Aguarde o término para gerar os arquivos."));
        erro = true;
        return;
    }
    struct Marca {
        bool &b;
        explicit Marca(bool &x) : b(x) { b = true; }
        ~Marca() { b = false; }
    } marca(emExecucao_);

    bool falhou = false;
    std::optional<SplitPairError> separado;
    const QString registro = PastaSaida + QLatin1String(kRegistroDoPar);
    {
        // One run at a time per folder, before anything in it is touched:
        // two runs would each put their own file of the pair in place.
        const FolderLock trava(PastaSaida);
        if (trava.state() == FolderLock::State::Busy) {
            Aviso(QStringLiteral("Outra geração de arquivos está em andamento nesta pasta. "
                                 "Aguarde o término e tente novamente."));
            erro = true;
            return;
        }
        if (trava.state() == FolderLock::State::Refused) {
            AvisaTravaRecusada(trava, registro);
            erro = true;
            return;
        }
        // A pair a killed run left half in place goes back to one pair
        // before anything else, whatever becomes of this run. Also when
        // no lock file can be made: then no run holds one either. A
        // record the run cannot use refuses the folder, as an odd name
        // under the run's own names does; one with nothing left to put
        // back has gone, and its run tells what the folder holds and goes
        // on. Anything else the way back throws fails the run.
        bool restauracaoFalhou = false;
        std::vector<FilePair::File> semVolta;
        try {
            semVolta = FilePair::restore(registro, {kLancamento, kPartida});
        } catch (const PairRecordError &e) {
            Aviso(TextoRegistroInutil(registro, e));
            erro = true;
            return;
        } catch (const SplitPairError &e) {
            // told now: this run has no rows of its own to mend
            AvisaParSeparado(QFileInfo(registro).absolutePath(), e.files,
                             e.recordStays ? Registro::Fica : Registro::Removido, VoltaDe::GeracaoAnterior);
            restauracaoFalhou = true;
        } catch (const ProgramEnd &) {
            throw;
        } catch (...) {
            restauracaoFalhou = true;
        }
        if (!semVolta.empty())
            AvisaParSeparado(QFileInfo(registro).absolutePath(), semVolta, Registro::Removido,
                             VoltaDe::GeracaoAnterior);
        if (observador_)
            observador_->InicioGeracao(2);
        erro = false;
        linhasPendentes_.clear();
        LeituraUnica leitura(cdsA.connection());
        try {
            if (restauracaoFalhou) {
                etapa_ = kEtapaNoLugar;
                throw std::runtime_error("the old pair of an earlier run could not be put back");
            }
            // A failure before the first pass's own step is that pass's,
            // not a step left over from an earlier run.
            etapa_ = QStringLiteral("Gerando Lancamento.xml");
            if (trava.state() == FolderLock::State::Failed)
                throw std::runtime_error(std::string("cannot lock the output folder: ") + std::strerror(trava.error()));
            // Leftovers of killed runs; never those of a run still going,
            // which would hold the lock.
            if (trava.state() == FolderLock::State::Held)
                for (const QString &nome : {kLancamento, kPartida})
                    FilePair::removeLeftovers(PastaSaida + nome, registro);
            leitura.Inicia();
            Gera_Lancamento();
            if (observador_)
                observador_->ArquivosConcluidos(1);
            Gera_Partida();
            if (observador_)
                observador_->ArquivosConcluidos(2);
        } catch (const ProgramEnd &) {
            completos_.clear();
            throw; // the program is ending: no run outlives it
        } catch (const SplitPairError &e) {
            falhou = true;
            separado.emplace(e);
        } catch (...) {
            falhou = true;
        }
        // The temporary files of a failed run go before the lock does.
        completos_.clear();
    }

    if (falhou) {
        if (observador_) {
            for (const LinhaPendente &l : std::as_const(linhasPendentes_)) {
                // A file whose new contents stayed in place despite all keeps
                // its row; every other row is of a file the folder holds the
                // old contents of.
                const bool novo = separado
                    && std::any_of(separado->files.begin(), separado->files.end(), [&l](const FilePair::File &f) {
                                      return f.holds == FilePair::Holds::New
                                          && QFileInfo(f.target).fileName() == l.arquivo + QLatin1String(".xml");
                                  });
                if (novo) {
                    if (l.status)
                        observador_->StatusArquivo(*l.status);
                    continue;
                }
                TStatusArquivo status;
                status.estado = EstadoArquivo::DadosIncorretos;
                status.arquivo = l.arquivo;
                observador_->StatusArquivo(status);
            }
            observador_->ErroGeracao(etapa_);
        }
        linhasPendentes_.clear();
        ProcessaMensagens();
        if (separado)
            AvisaParSeparado(QFileInfo(registro).absolutePath(), separado->files,
                             separado->recordStays ? Registro::Fica : Registro::Removido, VoltaDe::EstaGeracao);
        erro = true;
    } else if (observador_) {
        observador_->FimGeracao();
        ProcessaMensagens();
    }
}

QString TdmGeraArqXML::EntregaArquivo(std::unique_ptr<XmlListWriter> xml)
{
    xml->complete();
    completos_.push_back(std::move(xml));
    return completos_.back()->temporaryPath();
}

void TdmGeraArqXML::ConcluiArquivo(std::unique_ptr<XmlListWriter> xml, const QString &ARQ, EstadoArquivo estado,
                                   bool ultimo)
{
    // The row's details are read from the complete file before it goes in
    // place: once the new pair is in place, nothing can fail the run.
    const TStatusArquivo status = StatusDoArquivo(ARQ, estado, EntregaArquivo(std::move(xml)));
    if (emExecucao_ && !ultimo) {
        // In a run the row shows the complete file while it waits for the
        // run's last one.
        RelataStatus(status);
        ProcessaMensagens();
        return;
    }
    if (!linhasPendentes_.isEmpty())
        linhasPendentes_.back().status = status;
    PoeNoLugar();
    RelataStatus(status);
    ProcessaMensagens();
}

void TdmGeraArqXML::PoeNoLugar()
{
    etapa_ = kEtapaNoLugar;
    if (completos_.size() == 1) {
        completos_.front()->putInPlace();
    } else if (!completos_.empty()) {
        std::vector<XmlListWriter *> arquivos;
        for (const auto &x : completos_)
            arquivos.push_back(x.get());
        FilePair::putInPlace(arquivos, PastaSaida + QLatin1String(kRegistroDoPar));
    }
    completos_.clear();
    linhasPendentes_.clear();
}

void TdmGeraArqXML::Gera_Lancamento()
{
    IniciaEtapa(QStringLiteral("Gerando Lancamento.xml"));
    ESCREVE_ESTATUS_XML(QStringLiteral("Lancamento"), EstadoArquivo::SendoPreenchido);
    EstadoArquivo status = EstadoArquivo::GeradoComSucesso;

    auto arquivo = std::make_unique<XmlListWriter>(CaminhoSaida + QStringLiteral(".xml"));
    XmlListWriter &xml = *arquivo;
    xml.begin();

    cdsA.open(lanc::SqlLancamento(sdtMes, _cboMes, FiltroUG()));

    if (cdsA.eof()) {
        status = EstadoArquivo::NenhumaInformacao;
    } else {
        IniciaParte(cdsA.recordCount());
        const int cTipo = cdsA.fieldIndex(QStringLiteral("TIPO"));
        const int cNumero = cdsA.fieldIndex(QStringLiteral("NUMERO"));
        const int cTipoLanc = cdsA.fieldIndex(QStringLiteral("TIPO_LANC"));
        const int cData = cdsA.fieldIndex(QStringLiteral("DATA"));
        const int cHistorico = cdsA.fieldIndex(QStringLiteral("HISTORICO"));
        const int cOrgao = cdsA.fieldIndex(QStringLiteral("ORGAO"));
        const int cUnidade = cdsA.fieldIndex(QStringLiteral("UNIDADE"));
        // One buffer for the codes of every row.
        QString codigo;
        const auto comoCodigo = [&codigo](const QString &texto, int n) -> const QString & {
            codigo.resize(0);
            AcrescentaCodigo(codigo, texto, n);
            return codigo;
        };
        for (; !cdsA.eof(); cdsA.next()) {
            xml.startElement("lancamento");
            xml.element("numero", comoCodigo(cdsA.field(cNumero).asString(), 11));
            xml.element("data", FormataData(cdsA.field(cData).asDate()));
            xml.element("tipoDeLancamento", cdsA.field(cTipoLanc).asString().trimmed());
            xml.element("historico", cdsA.field(cHistorico).asString());
            xml.startElement("unidadeOrcamentaria");
            xml.element("codigo", comoCodigo(cdsA.field(cUnidade).asString(), 2));
            xml.startElement("orgao");
            xml.element("codigo", comoCodigo(cdsA.field(cOrgao).asString(), 2));
            xml.endElement();
            xml.endElement();
            xml.startElement("clp");
            xml.element("codigo", cdsA.field(cTipo).asString().trimmed());
            xml.endElement();
            xml.endElement();
            AvancaParte();
        }
    }

    ConcluiArquivo(std::move(arquivo), kLancamento, status, false);
}
