#include "pcasp/uTPCASP.h"

#include <span>

// The fragments of SQL with which a caller extends a query over journal rows
// (alias A, with X for the chart of accounts and B for the account's balance
// matrix) by the complement columns of the balance matrix: PO, FP, DC, FR,
// NR, FS, ND, ES and AI. The select fragments but one end with a comma, the
// group fragments start with one.

namespace {

// clang-format off
const QString S1 = QStringLiteral(" C.CONTA_MATRIZ AS PO, ");
const QString S2 = QStringLiteral(
    " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') "
    "then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) "
    "else null end FP,  ");
const QString S3a = QStringLiteral(
    " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') "
    "then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) "
    "else null end FP, '0' DC ");
const QString S3b = QStringLiteral(
    " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') "
    "then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) "
    "else null end FP, '0' DC, ");
const QString S4 = QStringLiteral(
    " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') "
    "then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) "
    "else null end FP, A.FONTE_STN FR, ");
const QString S5 = QStringLiteral(" C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, ");
const QString S6 = QStringLiteral(" C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, D.CONTA_MATRIZ AS NR, ");
const QString S7a = QStringLiteral(
    " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, "
    "SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) AS ND, ");
const QString S7b = QStringLiteral(
    " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, A.CDCATEC_STN AS ND, "
    "CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, ");
const QString S8a = QStringLiteral(
    " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') "
    "then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN)  when 'F' then '1' else '2' end) "
    "else null end FP, '0' AS DC, A.FONTE_STN AS FR,  ");
const QString S8b = QStringLiteral(
    " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') "
    "then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN)  when 'F' then '1' else '2' end) "
    "else null end FP, A.FONTE_STN AS FR, "
    " case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, "
    "X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end DC, ");
const QString S9 = QStringLiteral(
    " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, A.CDCATEC_STN AS ND, "
    "CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, "
    "A.ANO_DOC AS AI, ");
const QString L1 = QStringLiteral(" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ");
const QString L7a = QStringLiteral(
    " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC "
    " LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ");
const QString L7b = QStringLiteral(
    " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "
    " LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ");
const QString G1 = QStringLiteral(" ,C.CONTA_MATRIZ ");
const QString G2 = QStringLiteral(
    " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') "
    "then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) "
    "else null END ");
const QString G4 = QStringLiteral(
    " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') "
    "then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) "
    "else null END, A.FONTE_STN ");
const QString G5 = QStringLiteral(" ,C.CONTA_MATRIZ, A.FONTE_STN ");
const QString G6 = QStringLiteral(" ,C.CONTA_MATRIZ, A.FONTE_STN, D.CONTA_MATRIZ ");
const QString G7a = QStringLiteral(" ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) ");
const QString G7b = QStringLiteral(
    " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, A.CDCATEC_STN, "
    "CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END ");
const QString G8b = QStringLiteral(
    " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') "
    "then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) "
    "else null END, A.FONTE_STN, "
    "case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, "
    "X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end ");
const QString G9 = QStringLiteral(
    " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, A.CDCATEC_STN, "
    "CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END, A.ANO_DOC ");

// The revenue-nature joins: the entity join, then RECTAB under the alias D,
// reached directly or through the code of origin of RECTAB F.
QString juncaoReceita2018(int niveis)
{
    if (niveis == 8)
        return L1 + QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRENUMERO = substring(A.CODRE FROM 1 FOR 8)||'00' ");
    const int tamanho = niveis == 9 ? 10 : niveis == 10 ? 12 : 14;
    return L1 + QStringLiteral(" LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR %1)||'00' ")
                    .arg(tamanho) +
           QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ");
}
// clang-format on

// The revenue code of a journal row as RECTAB numbers it: deductions (9...)
// lose their leading 9, those of 97 have every 9 turned into 1, the 999
// codes are taken whole.
QString numeroReceita(int tamanho, const QString &sufixo)
{
    return QStringLiteral("CASE WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||%2 "
                          " WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '97%' AND A.CODRE NOT LIKE '999%' "
                          "THEN substring(A.CODRE from 2 for %1) ||%2 "
                          " WHEN A.CODRE LIKE '999%' THEN A.CODRE ||'0' "
                          " ELSE substring(A.CODRE from 1 for %1)||%2 END")
        .arg(tamanho)
        .arg(sufixo);
}

QString juncaoReceita(int niveis, const QString &ufReceita)
{
    if (niveis == 8 && ufReceita == QLatin1String("PB"))
        // Paraíba: a deduction takes the code that its deduction row names.
        return L1
            + QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRENUMERO = "
                             "CASE WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '999%' "
                             "THEN (SELECT FIRST 1 SUBSTRING(REPLACE(Z.CODRE, '.', '') FROM 1 FOR 8)||'00' "
                             "FROM RECORC_DEDUCOES Z WHERE Z.COD_TCE = A.CODRE) "
                             " WHEN A.CODRE LIKE '999%' THEN A.CODRE ||'0' "
                             " ELSE substring(A.CODRE from 1 for 8)||'00' END "
                             " AND D.VALIDO = 'S'");
    if (niveis == 8)
        return L1 + QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRENUMERO = ") + numeroReceita(8, QStringLiteral("'00'"))
            + QStringLiteral("  AND D.VALIDO = 'S'");
    const QString numero = niveis == 9 ? numeroReceita(8, QStringLiteral("'0000'"))
        : niveis == 10                 ? numeroReceita(12, QStringLiteral("'00'"))
                                       : numeroReceita(14, QStringLiteral("'00'"));
    return L1 + QStringLiteral(" LEFT JOIN RECTAB F ON F.CODRENUMERO = ") + numero
        + QStringLiteral("  AND F.VALIDO = 'S' ") + QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ");
}

// The select, join and group fragments of one type. A null join stands for
// the revenue-nature join, which depends on the chart's level count.
struct Fragmentos {
    const QString *select;
    const QString *juncao;
    const QString *grupo;
};

const QString VAZIO = QStringLiteral("");

// One row a type, from type 0 on. The sets differ in types 3, 7 and 8, and
// only the current one has type 9.
const Fragmentos FRAGMENTOS_2018[] = {
    {&VAZIO, &VAZIO, &VAZIO}, {&S1, &L1, &G1},     {&S2, &L1, &G2},    {&S3a, &L1, &G2}, {&S4, &L1, &G4},
    {&S5, &L1, &G5},          {&S6, nullptr, &G6}, {&S7a, &L7a, &G7a}, {&S8a, &L1, &G4},
};
const Fragmentos FRAGMENTOS_ATUAIS[] = {
    {&VAZIO, &VAZIO, &VAZIO}, {&S1, &L1, &G1},     {&S2, &L1, &G2},    {&S3b, &L1, &G2},  {&S4, &L1, &G4},
    {&S5, &L1, &G5},          {&S6, nullptr, &G6}, {&S7b, &L7b, &G7b}, {&S8b, &L1, &G8b}, {&S9, &L7b, &G9},
};

} // namespace

QVariant TPCASP::FragmentoMSC(int Tipo, const QString &Parte) const
{
    const bool s = Parte == QLatin1String("S");
    const bool l = Parte == QLatin1String("L");
    const bool g = Parte == QLatin1String("G");
    if (!s && !l && !g)
        return {};

    const bool de2018 = FExercicio == QLatin1String("2018");
    const std::span<const Fragmentos> conjunto =
        de2018 ? std::span<const Fragmentos>(FRAGMENTOS_2018) : std::span<const Fragmentos>(FRAGMENTOS_ATUAIS);
    if (Tipo < 0 || Tipo >= static_cast<int>(conjunto.size()))
        return {};
    const Fragmentos &f = conjunto[static_cast<std::size_t>(Tipo)];

    if (s)
        return QVariant(*f.select);
    if (g)
        return QVariant(*f.grupo);
    if (f.juncao)
        return QVariant(*f.juncao);
    const int niveis = QtdNiveisConta();
    if (niveis < 8 || niveis > 11)
        return {};
    return QVariant(de2018 ? juncaoReceita2018(niveis) : juncaoReceita(niveis, F_UF_RECEITA));
}
