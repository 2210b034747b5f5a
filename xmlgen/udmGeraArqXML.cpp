#include "xmlgen/udmGeraArqXML.h"

#include "platform/MessageBox.h"
#include "platform/Regional.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "xmlgen/LancamentoBlocos.h"
#include "xmlgen/PartidaSql.h"
#include "xmlgen/UGeraArquivoXML.h"
#include "xmlgen/XmlListWriter.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QTreeWidget>
#include <stdexcept>

TdmGeraArqXML *dmGeraArqXML = nullptr;
QString FiltroEntidade;

namespace {

plat::FbConnection &ConexaoPrincipal()
{
    if (!dm)
        throw std::logic_error("the main data module must exist before the generation module");
    return dm->Conexao;
}

void Aviso(const QString &texto)
{
    plat::showMessage(QStringLiteral("Atenção"), plat::MsgIcon::Information, texto);
}

void CorDoRotulo(QLabel *l, const QColor &cor)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
}

// An empty bar (a range of 0..0 would show a busy indicator).
void Zera(QProgressBar *b)
{
    b->setRange(0, 1);
    b->setValue(0);
}

// The list the current status row belongs to; the row is forgotten with it.
QPointer<QTreeWidget> listaDaLinha;

} // namespace

std::optional<qint64> CodigoInteiro(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong();
}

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

TdmGeraArqXML::TdmGeraArqXML(QObject *owner) : TdmGeraArqXML(ConexaoPrincipal(), owner) {}

TdmGeraArqXML::TdmGeraArqXML(plat::FbConnection &conexao, QObject *owner)
    : QObject(owner), cdsA(conexao, QStringLiteral("cdsA")), cdsCampos(conexao, QStringLiteral("cdsCampos"))
{
    setObjectName(QStringLiteral("dmGeraArqXML"));
}

TdmGeraArqXML::~TdmGeraArqXML()
{
    if (dmGeraArqXML == this)
        dmGeraArqXML = nullptr;
}

QString TdmGeraArqXML::FiltroUG() { return partida::filtroJornal(FiltroEntidade); }

// ---------------------------------------------------------------- progress

void TdmGeraArqXML::ProcessaMensagens()
{
    QApplication::processEvents();
}

void TdmGeraArqXML::IniciaEtapa(const QString &caption)
{
    if (frmGeraArquivoXML)
        frmGeraArquivoXML->lblArq->setText(caption);
    ProcessaMensagens();
}

void TdmGeraArqXML::IniciaParte(int total)
{
    if (!frmGeraArquivoXML)
        return;
    QProgressBar *b = frmGeraArquivoXML->GParte;
    if (total > 0) {
        b->setRange(0, total);
        b->setValue(0);
    } else {
        Zera(b);
    }
    frmGeraArquivoXML->repaint();
}

void TdmGeraArqXML::AvancaParte()
{
    if (frmGeraArquivoXML) {
        QProgressBar *b = frmGeraArquivoXML->GParte;
        if (b->value() < b->maximum())
            b->setValue(b->value() + 1);
    }
    ProcessaMensagens();
}

// -------------------------------------------------------------- validation

QString TdmGeraArqXML::LeExercicio()
{
    if (!dm)
        throw std::logic_error("no main data module");
    dm->qrCliente.close();
    dm->qrCliente.open();
    return dm->qrCliente.fieldByName(QStringLiteral("mexer")).asString();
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

bool TdmGeraArqXML::TEM_ERRO()
{
    TfrmGeraArquivoXML *f = frmGeraArquivoXML;
    if (!f)
        return true;
    bool falhou = false;

    const QString mexer = LeExercicio();
    if (mexer.size() != 4) {
        Aviso(QStringLiteral("O Exercício (") + mexer + QStringLiteral(") não é Válido!"));
        falhou = true;
    }

    if (f->cboMes->currentIndex() < 0) {
        Aviso(QStringLiteral("Informe o Mês de Referência !"));
        f->cboMes->setFocus();
        falhou = true;
    }

    // Codes go into the SQL filter, so only whole numbers are taken.
    std::optional<qint64> codigo;
    const bool grupo = f->ModoGrupo();
    QLineEdit *edCodigo = grupo ? f->edgrupo : f->edEmpresa;
    if (edCodigo->text().isEmpty()) {
        Aviso(grupo ? QStringLiteral("Informe o Grupo de Entidade Contábil!")
                    : QStringLiteral("Informe a Entidade Contábil!"));
        edCodigo->setFocus();
        falhou = true;
    } else if (!(codigo = CodigoInteiro(edCodigo->text()))) {
        Aviso(grupo ? QStringLiteral("Código do Grupo de Entidade Contábil Inválido!")
                    : QStringLiteral("Código da Entidade Contábil Inválido!"));
        edCodigo->setFocus();
        falhou = true;
    }

    const QString texto = f->edCaminho->text();
    const QString pasta = texto.endsWith(QDir::separator()) ? texto.left(texto.size() - 1) : texto.trimmed();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) {
        Aviso(QStringLiteral("Diretório não encontrado ou inacessível!"));
        f->edCaminho->setFocus();
        falhou = true;
    }

    if (falhou)
        return true;

    sdtMes = QStringLiteral("%1").arg(f->cboMes->currentIndex() + 1, 2, 10, QLatin1Char('0'));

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
            f->edEmpresa->setFocus();
            return true;
        }
        FiltroEntidade = FiltroDaEntidade(*codigo);
    }
    return false;
}

// ------------------------------------------------------------------ status

void TdmGeraArqXML::ESCREVE_ESTATUS_XML(const QString &ARQ, const QString &CONDICAO)
{
    CaminhoSaida = PastaSaida + ARQ;
    TfrmGeraArquivoXML *f = frmGeraArquivoXML;
    if (!f || listaDaLinha != f->lstStatus)
        linhaAtual_ = nullptr;

    if (CONDICAO == QLatin1String("2")) {
        if (!f)
            return;
        auto *item = new QTreeWidgetItem(f->lstStatus);
        item->setText(0, ARQ);
        item->setIcon(0, f->ImagemEstado(TfrmGeraArquivoXML::SendoPreenchido));
        linhaAtual_ = item;
        listaDaLinha = f->lstStatus;
        f->lstStatus->scrollToItem(item);
        ProcessaMensagens();
        // The window may have gone while events were processed.
        if (frmGeraArquivoXML == f && listaDaLinha)
            f->lstStatus->setFocus();
        return;
    }
    if (CONDICAO == QLatin1String("3")) {
        if (linhaAtual_)
            linhaAtual_->setIcon(0, f->ImagemEstado(TfrmGeraArquivoXML::NenhumaInformacao));
        return;
    }

    const int linhas = ContaLinhas(PastaSaida + ARQ);
    if (!linhaAtual_)
        return;
    if (linhas < 1) {
        linhaAtual_->setIcon(0, f->ImagemEstado(TfrmGeraArquivoXML::NenhumaInformacao));
        return;
    }
    const QFileInfo info(CaminhoSaida);
    const QString tamanho = info.exists() ? TamanhoEmKb(info.size()) : QStringLiteral("1 Kb");
    linhaAtual_->setText(1, QString::number(linhas));
    linhaAtual_->setText(2, QDate::currentDate().toString(plat::regional().shortDateFormat));
    linhaAtual_->setText(3, tamanho);
    linhaAtual_->setText(4, CaminhoSaida);
    const int estado = CONDICAO.toInt();
    if (estado >= 0 && estado <= 3)
        linhaAtual_->setIcon(0, f->ImagemEstado(estado));
}

// --------------------------------------------------------------------- run

void TdmGeraArqXML::Gera_Arq()
{
    // Runs never nest: the window processes events during a run, so the
    // button can be pressed again meanwhile.
    if (emExecucao_)
        return;
    struct Marca {
        bool &b;
        explicit Marca(bool &x) : b(x) { b = true; }
        ~Marca() { b = false; }
    } marca(emExecucao_);

    TfrmGeraArquivoXML *f = frmGeraArquivoXML;
    if (f) {
        // The folder of the whole run: both files and their status rows.
        PastaSaida = f->edCaminho->text();
        if (!PastaSaida.endsWith(QDir::separator()))
            PastaSaida += QDir::separator();
        CorDoRotulo(f->lblArq, Qt::blue);
        f->GTodos->setRange(0, 2);
        f->GTodos->setValue(0);
    }
    erro = false;

    try {
        Gera_Lancamento();
        if (frmGeraArquivoXML)
            frmGeraArquivoXML->GTodos->setValue(1);
        Gera_Partida();
        if (frmGeraArquivoXML)
            frmGeraArquivoXML->GTodos->setValue(2);
    } catch (...) {
        if ((f = frmGeraArquivoXML)) {
            CorDoRotulo(f->lblArq, Qt::red);
            f->lblArq->setText(QStringLiteral("ATENÇÃO: OCORREU ERRO AO GERAR O ARQUIVO: ") + f->lblArq->text());
        }
        ProcessaMensagens();
        erro = true;
    }

    if (!erro && (f = frmGeraArquivoXML)) {
        Zera(f->GParte);
        Zera(f->GTodos);
        f->lblArq->setText(QStringLiteral("ARQUIVOS GERADOS."));
        ProcessaMensagens();
    }
}

void TdmGeraArqXML::Gera_Lancamento()
{
    IniciaEtapa(QStringLiteral("Gerando Lancamento.xml"));
    ESCREVE_ESTATUS_XML(QStringLiteral("Lancamento"), QStringLiteral("2"));
    QString status = QStringLiteral("1");

    XmlListWriter xml(CaminhoSaida + QStringLiteral(".xml"));
    xml.begin();

    cdsA.open(lanc::SqlLancamento(sdtMes, _cboMes, FiltroUG()));

    if (cdsA.eof()) {
        status = QStringLiteral("3");
    } else {
        IniciaParte(cdsA.recordCount());
        const int cTipo = cdsA.fieldIndex(QStringLiteral("TIPO"));
        const int cNumero = cdsA.fieldIndex(QStringLiteral("NUMERO"));
        const int cTipoLanc = cdsA.fieldIndex(QStringLiteral("TIPO_LANC"));
        const int cData = cdsA.fieldIndex(QStringLiteral("DATA"));
        const int cHistorico = cdsA.fieldIndex(QStringLiteral("HISTORICO"));
        const int cOrgao = cdsA.fieldIndex(QStringLiteral("ORGAO"));
        const int cUnidade = cdsA.fieldIndex(QStringLiteral("UNIDADE"));
        for (; !cdsA.eof(); cdsA.next()) {
            xml.startElement("lancamento");
            xml.element("numero", FormataCodigo(cdsA.field(cNumero).asString(), 11));
            xml.element("data", FormataData(cdsA.field(cData).asDate()));
            xml.element("tipoDeLancamento", cdsA.field(cTipoLanc).asString().trimmed());
            xml.element("historico", cdsA.field(cHistorico).asString());
            xml.startElement("unidadeOrcamentaria");
            xml.element("codigo", FormataCodigo(cdsA.field(cUnidade).asString(), 2));
            xml.startElement("orgao");
            xml.element("codigo", FormataCodigo(cdsA.field(cOrgao).asString(), 2));
            xml.endElement();
            xml.endElement();
            xml.startElement("clp");
            xml.element("codigo", cdsA.field(cTipo).asString().trimmed());
            xml.endElement();
            xml.endElement();
            AvancaParte();
        }
    }

    xml.finish();
    ESCREVE_ESTATUS_XML(QStringLiteral("Lancamento.xml"), status);
    ProcessaMensagens();
}
