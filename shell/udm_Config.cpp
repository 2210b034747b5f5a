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

// The entries of the month: the groups of lines with the same entity type,
// entry indicator (0 counted as 1), date, event and key.
const char *const SqlContaLancamentos = "select count(*) from ("
                                        "select 1 as lancamento "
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
                                        "coalesce(a.chave,a.automa,'NC'))";

// Every line of the month at once: its entry's rank in the order entries
// are numbered (entity type, indicator, date, event, key) on top of the
// starting number. One statement, so the cost follows the month's lines and
// not its entries times the lines of a day, and one round trip through a
// server. The lines are found again by their record key, which is how the
// engine reaches a row most directly. Lines whose entity has no type are
// numbered like any other: the rank sees one empty type as equal to
// another, where a comparison with "=" never matched them.
const char *const SqlNumeraMes = "merge into condia_tce A "
                                 "using (select l.rdb$db_key as linha, "
                                 "dense_rank() over (order by "
                                 "b.tipo, "
                                 "case when l.ie = 0  then 1 else l.ie end, "
                                 "l.datae, "
                                 "coalesce(l.evento,'NC'), "
                                 "coalesce(l.chave,l.automa,'NC')) as ordem "
                                 "from condia_tce l inner join tabempresa b on b.empresa = l.ug "
                                 "where l.ug in (?) "
                                 "and extract(month from l.datae) = ?) N "
                                 "on A.rdb$db_key = N.linha "
                                 "when matched then update set A.seq_quilmar = N.ordem + ?";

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

    cdsA.open(QString::fromLatin1(SqlContaLancamentos), {entidade, mes});
    const int total = int(cdsA.field(0).asInteger());
    cdsA.close();
    if (observador_)
        observador_->Partes(total);

    qrAtualiza.prepare(QString::fromLatin1(SqlNumeraMes));
    qrAtualiza.execute({entidade, mes, numero});
    if (observador_)
        observador_->PartesConcluidas(total);
}
