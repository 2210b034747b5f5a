#include "shell/udm_Config.h"

#include "platform/DbError.h"
#include "platform/FbConnection.h"
#include "platform/TaskGuard.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"

namespace {
const char *const SqlEntidades =
    "SELECT EMPRESA, NOME FROM TABEMPRESA WHERE COALESCE(INCORPORADO, 'N') <> 'S' ORDER BY NOME ";

const char *const SqlTravas = "select trava, travadiario from tabempresa where empresa in (?)";

const char *const SqlUltimoMesAnterior =
    "select max(coalesce(seq_quilmar,0)) as Cod from Condia_tce where ug in (?) and extract(month from datae) = ? ";

// One row per journal entry of the month: the lines with the same entity
// type, entry indicator (0 counted as 1), date, event and key, in the order
// the entries are numbered.
const char *const SqlLancamentos =
    "select B.TIPO AS TipoUnidade, case when a.ie = 0  then 1 else a.ie end as ie, a.datae, "
    "coalesce(a.evento,'NC') Evento, coalesce(a.chave,a.automa,'NC') Chave "
    "from condia_tce a inner join tabempresa b on b.empresa = a.ug "
    "where a.ug in (?) "
    "and extract(month from a.datae) = ? "
    "group by "
    "B.TIPO, "
    "a.datae, "
    "case "
    "when a.ie = 0  then 1 "
    "else a.ie end, "
    "coalesce(a.evento,'NC'), "
    "coalesce(a.chave,a.automa,'NC') "
    "order by 1,2,3,4,5";

// The number of one entry, on every line of it.
const char *const SqlNumeraLancamento = "update condia_tce A set A.seq_quilmar = ? "
                                        "where ( "
                                        "SELECT "
                                        "B.TIPO "
                                        "FROM TABEMPRESA B WHERE B.EMPRESA = A.UG) = ? "
                                        "and (case "
                                        "when a.ie = 0  then 1 "
                                        "else a.ie end) = ? "
                                        "and a.datae = ? "
                                        "and coalesce(a.evento,'NC') = ? "
                                        "and coalesce(a.chave,a.automa,'NC') = ? "
                                        "and a.ug in (?) "
                                        "and extract(month from a.datae) = ?";

const QString kEmGeracao =
    QStringLiteral("A geração dos arquivos XML está em andamento. Aguarde o término para acertar a sequência.");
const QString kLinhasOcupadas =
    QStringLiteral("Outro usuário está alterando os lançamentos deste mês. Tente novamente mais tarde.");

// The code of an item of the entity list: everything before the first "-".
// A code of five digits or more is read whole, so the run never falls on
// another entity than the one chosen.
std::optional<qint64> CodigoDoItem(const QString &item) { return CodigoInteiro(item.section(QLatin1Char('-'), 0, 0)); }
}

Tdm_Config::Tdm_Config(plat::FbConnection &conexao, QObject *owner)
    : QObject(owner), cdsA(conexao, QStringLiteral("cdsA")), qrAtualiza(conexao, QStringLiteral("qrAtualiza"))
{}

Tdm_Config::~Tdm_Config() = default;

QString Tdm_Config::ACHA_GRUPO(const QString &TABELA, const QString &GRUPO)
{
    Q_UNUSED(TABELA);
    QString acumulado;
    cdsA.close();
    // The code reaches the database only as a bound whole number: a code
    // that is not one cannot name a group.
    const std::optional<qint64> grupo = CodigoInteiro(GRUPO);
    if (!grupo)
        return QString();
    cdsA.open(QStringLiteral("select EMPRESA from TABEMPREL WHERE GRUPO = ?"), {QVariant(*grupo)});
    for (; !cdsA.eof(); cdsA.next())
        acumulado += QStringLiteral(" , ") + cdsA.fieldByName(QStringLiteral("EMPRESA")).asString();
    if (acumulado.isEmpty())
        return QString();
    return QLatin1Char('(') + acumulado.mid(3).trimmed() + QLatin1Char(')');
}

QStringList Tdm_Config::ListaEntidades()
{
    QStringList itens;
    cdsA.open(QString::fromLatin1(SqlEntidades));
    for (; !cdsA.eof(); cdsA.next()) {
        // at least four digits, zeros on the left
        QString codigo = QString::number(cdsA.fieldByName(QStringLiteral("EMPRESA")).asInteger());
        if (codigo.size() < 4 && !codigo.startsWith(QLatin1Char('-')))
            codigo = codigo.rightJustified(4, QLatin1Char('0'));
        itens << codigo + QLatin1Char('-') + cdsA.fieldByName(QStringLiteral("NOME")).asString().toUpper();
    }
    cdsA.close();
    return itens;
}

void Tdm_Config::recusa(const QString &mensagem)
{
    if (observador_)
        observador_->SequenciaRecusada(mensagem);
}

bool Tdm_Config::validaPedido(const TPedidoSequencia &pedido)
{
    if (pedido.mes) {
        if (*pedido.mes < 1 || *pedido.mes > 12) {
            recusa(QStringLiteral("Informe o Mês!!!"));
            return false;
        }
        Mes = QStringLiteral("%1").arg(*pedido.mes, 2, 10, QLatin1Char('0'));
    }
    if (pedido.entidade) {
        if (pedido.entidade->isEmpty()) {
            recusa(QStringLiteral("Informe a Entidade!!!"));
            return false;
        }
        const std::optional<qint64> codigo = CodigoDoItem(*pedido.entidade);
        if (!codigo) {
            recusa(QStringLiteral("Código da Entidade Contábil Inválido!"));
            return false;
        }
        EntidadeDiario = QString::number(*codigo);
    }

    const qint64 entidade = EntidadeDiario.toLongLong();
    const int mes = Mes.toInt();
    cdsA.open(QString::fromLatin1(SqlTravas), {entidade});
    // only the months of the two dates count, not their years
    const plat::FbField trava = cdsA.fieldByName(QStringLiteral("trava"));
    const plat::FbField travaDiario = cdsA.fieldByName(QStringLiteral("travadiario"));
    QString mensagem;
    if (cdsA.eof() || trava.isNull())
        mensagem = QStringLiteral("Diário Razão não lançado para a Entidade");
    else if (trava.asDate().month() < mes)
        mensagem = QStringLiteral("Diário Razão não Lançado para o Mês");
    else if (!travaDiario.isNull() && travaDiario.asDate().month() > mes)
        mensagem = QStringLiteral("Não é possivel acertar a numeração do lançamentos do diario, pois o mesmo esta "
                                  "travado até ")
            + travaDiario.asString();
    cdsA.close();
    if (!mensagem.isEmpty()) {
        recusa(mensagem);
        return false;
    }
    return true;
}

void Tdm_Config::AcertaSequencia(const TPedidoSequencia &pedido)
{
    // The run writes in a transaction of its own: not while a generation run
    // reads the month in its snapshot on this connection, nor inside a
    // transaction someone else opened on it.
    const plat::TaskGuard vez(cdsA.connection());
    if (!vez.held()) {
        recusa(kEmGeracao);
        return;
    }
    try {
        if (!validaPedido(pedido))
            return;
    } catch (const ProgramEnd &) {
        throw;
    } catch (...) {
        cdsA.close();
        if (observador_)
            observador_->ErroSequencia(std::current_exception());
        return;
    }
    if (observador_)
        observador_->SequenciaAceita();

    // The whole month is renumbered in one transaction: the court files
    // carry these numbers, so a run that fails halfway must leave the old
    // numbering whole rather than half of each. A line that another session
    // holds is waited for a limited time, then the run gives up.
    plat::FbConnection &conexao = cdsA.connection();
    std::exception_ptr erro;
    bool ocupadas = false;
    try {
        plat::TransactionOptions opcoes;
        opcoes.lockTimeoutSeconds = esperaLinhasSegundos_;
        conexao.startTransaction(opcoes);
        numeraLancamentos();
        conexao.commit();
    } catch (const ProgramEnd &) {
        qrAtualiza.close();
        cdsA.close();
        conexao.rollback();
        throw;
    } catch (const plat::DbError &e) {
        ocupadas = e.kind() == plat::DbErrorKind::LockConflict;
        erro = std::current_exception();
    } catch (...) {
        erro = std::current_exception();
    }
    qrAtualiza.close();
    if (!erro) {
        if (observador_)
            observador_->FimSequencia();
        return;
    }
    cdsA.close();
    conexao.rollback();
    if (!observador_)
        return;
    if (ocupadas)
        observador_->LinhasOcupadas(kLinhasOcupadas);
    else
        observador_->ErroSequencia(erro);
}

void Tdm_Config::numeraLancamentos()
{
    const qint64 entidade = EntidadeDiario.toLongLong();
    const int mes = Mes.toInt();

    // the entries of the month count on from the previous month's highest
    qint64 numero = 0;
    if (Mes != QLatin1String("01")) {
        cdsA.open(QString::fromLatin1(SqlUltimoMesAnterior), {entidade, mes - 1});
        numero = cdsA.fieldByName(QStringLiteral("cod")).asInteger();
    }

    cdsA.open(QString::fromLatin1(SqlLancamentos), {entidade, mes});
    if (observador_)
        observador_->Partes(cdsA.recordCount());

    qrAtualiza.prepare(QString::fromLatin1(SqlNumeraLancamento));
    const int cTipo = cdsA.fieldIndex(QStringLiteral("TipoUnidade"));
    const int cIe = cdsA.fieldIndex(QStringLiteral("ie"));
    const int cData = cdsA.fieldIndex(QStringLiteral("datae"));
    const int cEvento = cdsA.fieldIndex(QStringLiteral("Evento"));
    const int cChave = cdsA.fieldIndex(QStringLiteral("Chave"));
    for (; !cdsA.eof(); cdsA.next()) {
        ++numero;
        qrAtualiza.execute({numero, cdsA.field(cTipo).asString(), cdsA.field(cIe).asString(),
                            cdsA.field(cData).asDate(), cdsA.field(cEvento).asString(), cdsA.field(cChave).asString(),
                            entidade, mes});
        if (observador_)
            observador_->ParteConcluida();
    }
    cdsA.close();
}
