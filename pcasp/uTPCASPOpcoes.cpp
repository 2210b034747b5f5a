#include "pcasp/uTPCASP.h"

#include <QCheckBox>
#include <QLayout>
#include <QListWidget>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace {

// Empty once blanks and control characters are trimmed from both ends.
bool vazio(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() > 32)
            return false;
    return true;
}

// "col LIKE 'p1' OR col LIKE 'p2' ..."
QString likes(const QString &coluna, const char *like, std::initializer_list<const char *> padroes)
{
    QStringList testes;
    for (const char *p : padroes)
        testes << coluna + QLatin1Char(' ') + QLatin1String(like) + QStringLiteral(" '") + QLatin1String(p)
                + QLatin1Char('\'');
    return testes.join(QStringLiteral(" OR "));
}

// The spending groups by resource source, on alias a: education from own
// resources (25%), tied education, basic-education fund for teachers and for
// the rest, health from own resources (15%), tied health, untied resources.
// The untied group tests the bank account unless semConta.
QString condicaoFonte(int grupo, const QString &a, bool comConta = true)
{
    const QString fonte = a + QStringLiteral(".FONTE_STN");
    const QString fonteMin = a + QStringLiteral(".fonte_stn");
    switch (grupo) {
    case 0: return QStringLiteral("((%1 LIKE '_.111%') OR (%1 LIKE '_.001%' AND %2.TIPO_MSC = 'ED'))").arg(fonte, a);
    case 1:
        return QLatin1Char('(')
            + likes(
                   fonte, "LIKE",
                   {"_.120%", "_.121%", "_.122%", "_.123%", "_.124%", "_.125%", "_.130%", "_.140%", "_.150%", "_.190%"})
            + QLatin1Char(')');
    case 2:
        return QLatin1Char('(') + likes(fonte, "LIKE", {"_.112%", "_.114%", "_.116.0060%", "_.117.0060%"})
            + QLatin1Char(')');
    case 3:
        return QLatin1Char('(') + likes(fonte, "LIKE", {"_.113%", "_.115%", "_.116.0040%", "_.117.0040%"})
            + QLatin1Char(')');
    case 4: return QStringLiteral("((%1 like '_.211%') or (%1 like '_.001%' and %2.tipo_msc = 'SD'))").arg(fonteMin, a);
    case 5:
        return QLatin1Char('(')
            + likes(fonteMin, "like",
                    {"_.212%", "_.213%", "_.214%", "_.215%", "_.220%", "_.230%", "_.240%", "_.250%", "_.290%"})
            + QLatin1Char(')');
    case 6:
        return QLatin1Char('(') + (comConta ? a + QStringLiteral(".CONTA IS NOT NULL and ") : QString())
            + QStringLiteral(
                  "(%1 like '_.001%' OR %1 like '_.090%' OR %1 like '_.910%') and coalesce(%2.tipo_msc, 'N') = 'N')")
                  .arg(fonteMin, a);
    default: return {};
    }
}

const char *const OPCOES_FONTE[] = {
    "Ensino R.Próprios (25%)", "Ensino Vinculado (100%)", "Fundeb Magistério",     "Fundeb Outros",
    "Saúde R.Próprios (15%)",  "Saúde Vínculado (100%)",  "Recurso não Vinculado",
};

// The kinds of programme of the account groups.
enum class Programa { Creche, PreEscola, Fundamental, Funcao12, Funcao10, Qualquer };

struct OpcaoConta {
    const char *legenda;
    Programa programa;
    int grupoFonte; // the group of condicaoFonte
};

const OpcaoConta OPCOES_CONTA[] = {
    {"Ensino Infantil - Creche (R.Próprios-25%)", Programa::Creche, 0},
    {"Ensino Infantil - Pré-Escola (R.Próprios-25%)", Programa::PreEscola, 0},
    {"Ensino Fundamental (R.Próprios-25%)", Programa::Fundamental, 0},
    {"Ensino Vinculado (100%)", Programa::Funcao12, 1},
    {"Fundeb Magistério - Infantil - Creche", Programa::Creche, 2},
    {"Fundeb Magistério - Infantil - Pré-Escola", Programa::PreEscola, 2},
    {"Fundeb Magistério - Fundamental", Programa::Fundamental, 2},
    {"Fundeb Outros - Infantil - Creche", Programa::Creche, 3},
    {"Fundeb Outros - Infantil - Pré-Escola", Programa::PreEscola, 3},
    {"Fundeb Outros - Fundamental", Programa::Fundamental, 3},
    {"Saúde (R.Próprios-15%)", Programa::Funcao10, 4},
    {"Saúde Vínculado(100%)", Programa::Funcao10, 5},
    {"Recurso não Vinculado", Programa::Qualquer, 6},
};
// The web check box of group 11 spells its caption otherwise.
const char *const LEGENDA_CONTA_11_WEB = "Saúde Vinculado (100%)";

// The programme condition of a group on alias x: on the current-year alias
// (anterior false) over CFPRO and FUNCAO, on the earlier-year alias over
// CFPRO_ANT. Empty for "any function" on the earlier year.
QString condicaoPrograma(Programa programa, const QString &x, bool anterior)
{
    const QString p = x + (anterior ? QStringLiteral(".CFPRO_ANT") : QStringLiteral(".CFPRO"));
    const auto infantil = [&](const char *tipo) {
        return QStringLiteral("(%1 LIKE '12.365%' OR %1 LIKE '12.367%' or %1 LIKE '12.368%' or %1 LIKE '12.122%') "
                              "AND (%2.TIPO_TAVRIK IN ('%3'))")
            .arg(p, x, QLatin1String(tipo));
    };
    switch (programa) {
    case Programa::Creche: return infantil("CR");
    case Programa::PreEscola: return infantil("PE");
    case Programa::Fundamental:
        return QStringLiteral(
                   "(%1 LIKE '12.361%') OR (%1 LIKE '12.366%') OR "
                   "((%1 LIKE '12.367%' or %1 LIKE '12.368%' or %1 LIKE '12.122%') AND (%2.TIPO_TAVRIK = 'EF'))")
            .arg(p, x);
    case Programa::Funcao12:
        return anterior ? x + QStringLiteral(".CFPRO_ANT LIKE '12%'") : x + QStringLiteral(".FUNCAO = '12'");
    case Programa::Funcao10:
        return anterior ? x + QStringLiteral(".CFPRO_ANT LIKE '10%'") : x + QStringLiteral(".funcao = '10'");
    case Programa::Qualquer: return anterior ? QString() : x + QStringLiteral(".FUNCAO IS NOT NULL");
    }
    return {};
}

// An account group: its part on the current-year alias a1 OR its part on the
// earlier-year alias a2 (which keeps to the accounts 3211 of a1); a blank
// alias leaves its part out.
QString condicaoConta(int grupo, const QString &a1, const QString &a2)
{
    if (grupo < 0 || grupo >= int(std::size(OPCOES_CONTA)))
        return {};
    const OpcaoConta &o = OPCOES_CONTA[grupo];
    QString condicao;
    QString separador;
    if (!vazio(a1)) {
        condicao = QLatin1Char('(') + condicaoPrograma(o.programa, a1, false) + QStringLiteral(") AND ")
            + condicaoFonte(o.grupoFonte, a1, false);
        separador = QStringLiteral(" OR ");
    }
    if (!vazio(a2)) {
        const QString programa = condicaoPrograma(o.programa, a2, true);
        condicao += separador + a1 + QStringLiteral(".BALCO LIKE '3211%' AND ")
            + (programa.isEmpty() ? QString() : QLatin1Char('(') + programa + QStringLiteral(") AND "))
            + condicaoFonte(o.grupoFonte, a2, false);
    }
    return condicao;
}

// The container form of the target: a plain widget whose children are the
// check boxes.
bool ehContainer(const QWidget *alvo) { return alvo && alvo->metaObject() == &QWidget::staticMetaObject; }

// One caption more on the container: the container fills its parent, gets
// a check box tagged with the group number and a flat spacer panel, and its
// children are stacked from the top.
void acrescentaCaixa(QWidget *w, const QString &legenda, int &tag)
{
    w->move(0, 0);
    if (QWidget *pai = w->parentWidget()) {
        int filhos = 0;
        for (const QObject *o : pai->children())
            filhos += o->isWidgetType();
        int altura = pai->height();
        if (pai->layout()) {
            altura = pai->height() - 20;
        } else if (filhos >= 2) {
            altura = pai->height() - 18;
            w->move(0, 19);
        }
        w->resize(pai->width(), altura);
    }

    auto *caixa = new QCheckBox(legenda, w);
    caixa->setProperty("tag", tag++);
    caixa->show();
    auto *painel = new QWidget(w);
    painel->resize(painel->width(), 0);
    painel->show();

    int topo = 0;
    bool primeiro = true;
    for (QObject *o : w->children()) {
        auto *c = qobject_cast<QWidget *>(o);
        if (!c)
            continue;
        if (!primeiro)
            topo += 8;
        primeiro = false;
        c->setGeometry(c->x(), topo, 600, c->height());
    }
}

// Fill mode: the captions into a check-list box, or one check box each into
// a container (whose former children go). Any other target is left alone.
void preenche(QWidget *alvo, const QStringList &legendasLista, const QStringList &legendasWeb)
{
    if (auto *lista = qobject_cast<QListWidget *>(alvo)) {
        lista->clear();
        for (const QString &l : legendasLista) {
            auto *item = new QListWidgetItem(l, lista);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    } else if (ehContainer(alvo)) {
        const QObjectList filhos = alvo->children();
        for (QObject *o : filhos)
            delete o;
        int tag = 0;
        for (const QString &l : legendasWeb)
            acrescentaCaixa(alvo, l, tag);
    }
}

// Combine mode: the conditions of the ticked groups joined with " OR ".
QString combina(QWidget *alvo, const std::function<QString(int)> &condicao)
{
    QString resultado;
    const auto junta = [&](int grupo) {
        if (vazio(resultado))
            resultado = condicao(grupo);
        else
            resultado += QStringLiteral(" OR ") + condicao(grupo);
    };
    if (auto *lista = qobject_cast<QListWidget *>(alvo)) {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->checkState() == Qt::Checked)
                junta(i);
    } else if (ehContainer(alvo)) {
        for (QObject *o : alvo->children()) {
            auto *caixa = qobject_cast<QCheckBox *>(o);
            if (caixa && caixa->isChecked())
                junta(caixa->property("tag").toInt());
        }
    }
    return resultado;
}

QString entreParenteses(const QString &condicao)
{
    return vazio(condicao) ? QString() : QLatin1Char('(') + condicao + QLatin1Char(')');
}

// The free-source condition of each state, on the table or alias %1.
struct FonteLivre {
    const char *uf;
    const char *condicao;
};
const FonteLivre FONTES_LIVRES[] = {
    {"BA", " ( CAST(%1.FONCODIGO AS INTEGER) IN (0,01) ) "},
    {"CE", " ( CAST(%1.FONCODIGO AS INTEGER) IN (1) ) "},
    {"GO",
     " ((CAST(%1.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST(%1.FONCODIGO AS INTEGER) IN (90,91,92,93) "
     "AND %1.VINGRUPO IN ('024','028','032'))) "},
    {"MT", " ( CAST(%1.FONCODIGO AS INTEGER) IN (0,1) ) "},
    {"MS", " ( CAST(%1.FONCODIGO AS INTEGER) IN (0,1) ) "},
    {"PA", " ( CAST(%1.FONGRUPO AS INTEGER) IN (1,3) ) "},
    {"PI", " ( CAST(%1.FONGRUPO AS INTEGER) IN (1,901) ) "},
    {"RR", " ( CAST(%1.FONGRUPO AS INTEGER) IN (1,901) ) "},
    {"SP", " ( CAST(%1.FONGRUPO AS INTEGER) IN (1,4,91,94) ) "},
    {"RS", " ( CAST(%1.FONCODIGO AS INTEGER) IN (0001,0020) ) "},
    {"MG", " ( CAST(%1.VINGRUPO AS INTEGER) IN (000,001) ) "},
    {"AM", " ( CAST(%1.FONCODIGO AS INTEGER) IN (010) ) "},
    {"AP", " ( CAST(%1.FONCODIGO AS INTEGER) IN (00,01) ) "},
    {"MA", " ( CAST(%1.FONCODIGO AS INTEGER) IN (00,01) ) "},
    {"RO", " ( CAST(%1.FONCODIGO AS INTEGER) IN (00,01) ) "},
    {"RN", " ( CAST(%1.FONCODIGO AS INTEGER) IN (00,000) ) "},
    {"PB", " ( CAST(%1.FONCODIGO AS INTEGER) IN (00,001,111) ) "},
    {"RJ", " ( CAST(%1.FONCODIGO AS INTEGER) IN (0,00,11) ) "},
    {"TO", " ( CAST(%1.FONCODIGO AS INTEGER) IN (00) ) "},
};

const QString SQL_ARQ_AUX =
    QStringLiteral("select codigo,dados from arq_aux where nomearq = cast(? as varchar(32765))");

} // namespace

QVariant TPCASP::RetornaArqAux(const QString &NomeArq)
{
    const TDataPacket t = FDataAccess->RetornaDadosPCASP(SQL_ARQ_AUX, {NomeArq.toUpper()});
    const QVariant dados = t.isEmpty() ? QVariant() : t.value(0, QStringLiteral("dados"));
    return dados.isNull() ? QVariant::fromValue(nullptr) : dados;
}

QString TPCASP::FiltroFonteLivre(const QString &Tabela) const
{
    for (const FonteLivre &f : FONTES_LIVRES)
        if (FEstado == QLatin1String(f.uf))
            // every %1 stands for the table (arg() would also touch the
            // table name's own markers)
            return QString::fromLatin1(f.condicao).replace(QStringLiteral("%1"), Tabela);
    return {};
}

QString TPCASP::MontaOpcoesFonte(const QString &Alias, quint8 Opcao, QWidget *Alvo) const
{
    if (Opcao == 8) {
        QStringList legendas;
        for (const char *l : OPCOES_FONTE)
            legendas << QString::fromUtf8(l);
        preenche(Alvo, legendas, legendas);
        return {};
    }
    if (Opcao == 7)
        return entreParenteses(combina(Alvo, [&](int grupo) { return condicaoFonte(grupo, Alias); }));
    return entreParenteses(condicaoFonte(Opcao, Alias));
}

QString TPCASP::MontaOpcoesConta(const QString &Alias1, const QString &Alias2, quint8 Opcao, QWidget *Alvo) const
{
    if (Opcao == 14) {
        QStringList lista, web;
        for (const OpcaoConta &o : OPCOES_CONTA) {
            lista << QString::fromUtf8(o.legenda);
            web << QString::fromUtf8(o.legenda);
        }
        web[11] = QString::fromUtf8(LEGENDA_CONTA_11_WEB);
        preenche(Alvo, lista, web);
        return {};
    }
    if (Opcao == 13)
        return entreParenteses(combina(Alvo, [&](int grupo) { return condicaoConta(grupo, Alias1, Alias2); }));
    return entreParenteses(condicaoConta(Opcao, Alias1, Alias2));
}

bool TPCASP::PossuiMovimento(quint8 Mes, const QString &Empresa)
{
    // Months 13 and 14 (the closing) have no movement of their own; there
    // is no month beyond them.
    if (Mes > 12)
        return false;

    // The entity and the first day of the exercise are bound values.
    const bool filtra = !vazio(Empresa);
    const auto filtro = [&](const char *coluna) {
        return filtra ? QStringLiteral("and %1  = ? ").arg(QLatin1String(coluna)) : QString();
    };
    const QString primeiroDia = QStringLiteral("01.01.") + FExercicio;
    const auto consulta = [&](const QString &sql, QVariantList params) {
        if (filtra)
            params << Empresa;
        return !FDataAccess->RetornaDadosContabil(sql, params).isEmpty();
    };

    if (Mes == 0)
        return consulta(QStringLiteral("select first 1 a.empresa from tabempresa a "
                                       "where coalesce(a.abertura_diario, 'S') = 'S'  "
                                       "and (cast(a.data_ext as date) >= ? or a.data_ext is null) "
                                       "and (cast(a.data_inicio as date) <= ? or a.data_inicio is null)")
                            + filtro("a.empresa"),
                        {primeiroDia, primeiroDia});

    const QString mm = QStringLiteral("%1").arg(int(Mes), 2, 10, QLatin1Char('0'));
    return consulta(QStringLiteral("select first 1 a.reg from ordcai a "
                                   "inner join descon_detalhe b on b.conta = a.conta and b.contad = a.contad "
                                   "inner join descon c on c.conta = a.conta where a.dtlan > ? ")
                        + filtro("c.empresa") + QStringLiteral("and extract(month from a.dtlan) = '%1'").arg(mm),
                    {primeiroDia})
        || consulta(QStringLiteral("select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha "
                                   "where b.extra = 'N' and extract(month from a.datae) = '%1' ")
                            .arg(mm)
                        + filtro("b.empresa"),
                    {})
        || consulta(QStringLiteral("select first 1 a.nlanc from desald a inner join desdis b on b.ficha = a.ficha "
                                   "where b.extra = 'N' and extract(month from a.dtlan) = '%1' ")
                            .arg(mm)
                        + filtro("b.empresa"),
                    {})
        || consulta(QStringLiteral("select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha "
                                   "where b.extra = 'N' and extract(month from a.dtlan) = '%1' ")
                            .arg(mm)
                        + filtro("b.empresa"),
                    {});
}
