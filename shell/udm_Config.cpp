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

// Every line of the month at once: the rank of its entry, in the order
// entries are numbered (entity type, indicator with 0 counted as 1, date,
// event, key; lines equal in all five are one entry), on top of the
// starting number. The statement returns the highest rank it wrote, which
// is the number of entries it numbered: the count comes from the very lines
// it wrote, whatever another workstation commits meanwhile. One statement,
// so the cost follows the month's lines and not its entries times the lines
// of a day, and one round trip through a server. The lines are found again
// by their record key, which is how the engine reaches a row most directly.
// Lines whose entity has no type are numbered like any other: the rank sees
// one empty type as equal to another.
const char *const SqlNumeraMes = "execute block (entidade integer = ?, mes integer = ?, inicio bigint = ?) "
                                 "returns (lancamentos bigint) "
                                 "as "
                                 "declare linha char(8) character set octets; "
                                 "declare ordem bigint; "
                                 "begin "
                                 "lancamentos = 0; "
                                 "for select l.rdb$db_key, "
                                 "dense_rank() over (order by "
                                 "b.tipo, "
                                 "case when l.ie = 0  then 1 else l.ie end, "
                                 "l.datae, "
                                 "coalesce(l.evento,'NC'), "
                                 "coalesce(l.chave,l.automa,'NC')) "
                                 "from condia_tce l inner join tabempresa b on b.empresa = l.ug "
                                 "where l.ug = :entidade "
                                 "and extract(month from l.datae) = :mes "
                                 "into :linha, :ordem do "
                                 "begin "
                                 "update condia_tce set seq_quilmar = :ordem + :inicio where rdb$db_key = :linha; "
                                 "if (ordem > lancamentos) then lancamentos = ordem; "
                                 "end "
                                 "suspend; "
                                 "end";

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
    // holds is waited for a limited time, then the run gives up. The entries
    // are reported only once they are committed: a run that fails reports
    // none.
    plat::FbConnection &conexao = cdsA.connection();
    std::exception_ptr erro;
    bool ocupadas = false;
    int lancamentos = 0;
    try {
        plat::TransactionOptions opcoes;
        opcoes.lockTimeoutSeconds = esperaLinhasSegundos_;
        conexao.startTransaction(opcoes);
        lancamentos = numeraLancamentos();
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
        if (observador_) {
            observador_->Partes(lancamentos);
            observador_->PartesConcluidas(lancamentos);
            observador_->FimSequencia();
        }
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

int Tdm_Config::numeraLancamentos()
{
    const qint64 entidade = EntidadeDiario.toLongLong();
    const int mes = Mes.toInt();

    // the entries of the month count on from the previous month's highest
    qint64 numero = 0;
    if (Mes != QLatin1String("01")) {
        cdsA.open(QString::fromLatin1(SqlUltimoMesAnterior), {entidade, mes - 1});
        numero = cdsA.fieldByName(QStringLiteral("cod")).asInteger();
    }
    cdsA.close();

    qrAtualiza.open(QString::fromLatin1(SqlNumeraMes), {entidade, mes, numero});
    const int lancamentos = int(qrAtualiza.fieldByName(QStringLiteral("lancamentos")).asInteger());
    qrAtualiza.close();
    return lancamentos;
}
