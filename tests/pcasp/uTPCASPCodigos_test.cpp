/*
 * Checks the code types. TCatec splits a dotted expense code into six parts and prints it back
 * with ToString(). With a state and a year, ToString builds the digit key of the state tables,
 * padded with a zero suffix that depends on the state. TCodre's key is instead cut to a length set
 * by state and year, and a year that is not a number raises plat::DbError of kind Conversion. One
 * test ties the TCatec suffix to TPCASP::TamanhoSubdesdobro for every state.
 */
#include "FakePCASPDataAccess.h"
#include "pcasp/uTPCASP.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One parse case: the input, the six expected parts and the expected ToString() text.
struct CasoCatec {
    const char *codigo;
    const char *categoria, *grupo, *modalidade, *elemento, *desdobro, *subdesdobro;
    const char *texto; // ToString()
};

const CasoCatec casosCatec[] = {
    {"3.3.90.30", "3", "3", "90", "30", "", "", "3.3.90.30"},
    {"3.3.90.30.01", "3", "3", "90", "30", "01", "", "3.3.90.30.01"},
    {"3.3.90.30.01.02.03", "3", "3", "90", "30", "01", "0203", "3.3.90.30.01.0203"},
    {"3.3.90", "3", "3", "90", "", "", "", "3.3.90."},
    {"", "", "", "", "", "", "", "..."},
    // two dots in a row: an empty part; a final dot: a trailing empty part
    {"3..90.30", "3", "", "90", "30", "", "", "3..90.30"},
    {"3.3.90.30.", "3", "3", "90", "30", "", "", "3.3.90.30"},
    {"3.3.90.30.01.", "3", "3", "90", "30", "01", "", "3.3.90.30.01"},
    // blanks end a part and are skipped, also around the dots
    {"  3 . 3.90 30", "3", "3", "90", "30", "", "", "3.3.90.30"},
    {"3.3. ", "3", "3", "", "", "", "", "3.3.."},
    {"\t3.3", "3", "3", "", "", "", "", "3.3.."},
    // quoted parts keep their dots and blanks; a doubled quote is one quote
    {"\"3.3\".90", "3.3", "90", "", "", "", "", "3.3.90.."},
    {"\"a b\".\"x\"\"y\"", "a b", "x\"y", "", "", "", "", "a b.x\"y.."},
    {"\"3", "3", "", "", "", "", "", "3..."},
    {".3", "", "3", "", "", "", "", ".3.."},
};

TEST(TCatec, SplitsTheDottedCodeLikeADelimitedList)
{
    for (const CasoCatec &c : casosCatec) {
        const TCatec t(QString::fromUtf8(c.codigo));
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(t.Categoria, QString::fromUtf8(c.categoria));
        EXPECT_EQ(t.Grupo, QString::fromUtf8(c.grupo));
        EXPECT_EQ(t.Modalidade, QString::fromUtf8(c.modalidade));
        EXPECT_EQ(t.Elemento, QString::fromUtf8(c.elemento));
        EXPECT_EQ(t.Desdobro, QString::fromUtf8(c.desdobro));
        EXPECT_EQ(t.Subdesdobro, QString::fromUtf8(c.subdesdobro));
        EXPECT_EQ(t.ToString(), QString::fromUtf8(c.texto));
    }
}

TEST(TCatec, BlanksOnlyHaveNoFirstPart)
{
    // A code of blanks only yields no part at all, so reading the first one throws
    // std::out_of_range.
    EXPECT_THROW(TCatec(QStringLiteral("   ")), std::out_of_range);
    EXPECT_THROW(TCatec(QStringLiteral(" \t")), std::out_of_range);
}

TEST(TCatec, KeyOfTheStateTables)
{
    struct Caso {
        const char *codigo;
        std::optional<TPCASPUF> uf;
        const char *chave;
    };
    const Caso casos[] = {
        {"3.3.90.30", UfRS, "339030000000"},
        {"3.3.90.30.01", UfAL,
         "33903001"
         "00000000"},
        {"3.3.90.30.01.02", UfAL, "3390300102"}, // own sub-breakdown: no zeros
        {"3.3.90.30.01.02.03", UfRS, "339030010203"},
        {"3.3.90.30.01", UfSP, "3390300100"},
        {"3.3.90.30.01", UfPR, "339030010000"},
        {"3.3.90", UfTO,
         "3390"
         "00000000"}, // short code: short key plus suffix
        {"3.3.90.30.01", std::nullopt, "3390300100"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TCatec(QString::fromLatin1(c.codigo)).ToString(c.uf, QStringLiteral("ano?")), c.chave) << c.codigo;
}

TEST(TCatec, SuffixLengthIsWhatTamanhoSubdesdobroReports)
{
    auto f = pcasp_teste::fakeConstrucao();
    const TPCASP p(QStringLiteral("SP"), QStringLiteral("2019"), f);
    const TCatec catec(QStringLiteral("3.3.90.30.01"));
    // Must stay in the enum's order, because index i is both cast to TPCASPUF and used to pick the
    // name.
    const char *const ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                               "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    for (int i = 0; i <= UfTO; ++i) {
        const QString chave = catec.ToString(TPCASPUF(i), QString());
        // 33903001 has eight digits, so what follows is the suffix: all zeros, and exactly as long
        // as TamanhoSubdesdobro reports.
        EXPECT_EQ(chave.size() - 8, p.TamanhoSubdesdobro(QString::fromLatin1(ufs[i]))) << ufs[i];
        EXPECT_EQ(chave.mid(8), QString(chave.size() - 8, QLatin1Char('0'))) << ufs[i];
    }
}

TEST(TCodre, CutToTheStateLengthOfTheYear)
{
    struct Caso {
        const char *codigo;
        std::optional<TPCASPUF> uf;
        const char *ano, *chave;
    };
    // SP keeps 10 digits in 2019 but 8 in 2018, BA 8 in 2017 and 12 from 2018, and AL 16 in 2017
    // but 14 in 2018. A code shorter than the cut is kept whole, and no state means 8.
    const Caso casos[] = {
        {"1.1.1.2.50.0.1.00", UfSP, "2019", "1112500100"},
        {"1.1.1.2.50.0.1.00", UfSP, "2018", "11125001"},
        {"1.1.1.2.50.0.1.00.00", UfBA, "2017", "11125001"},
        {"1.1.1.2.50.0.1.00.00", UfBA, "2018", "111250010000"},
        {"1.1.1.2.50.0.1.00.00", UfBA, "2020", "111250010000"},
        {"1.1.1.2.50.0.1.00.00.00.00", UfAL, "2017", "1112500100000000"},
        {"1.1.1.2.50.0.1.00.00.00.00", UfAL, "2018", "11125001000000"},
        {"1.1.1.2.50.0.1.00.00.00.00", UfMT, "2016", "1112500100"},
        {"1.1.1.2.50.0.1.00.00.00.00", UfTO, "2030", "1112500100000000"},
        {"1.1.1.2", UfTO, "2019", "1112"}, // shorter: whole, without dots
        {"1.1.1.2.50.0.1.00.00", std::nullopt, "2019", "11125001"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TCodre(QString::fromLatin1(c.codigo)).ToString(c.uf, QString::fromLatin1(c.ano)), c.chave)
            << c.codigo << ' ' << c.ano;

    // The year is parsed only when the key is built, and a non-numeric year comes out as
    // plat::DbError of kind Conversion.
    try {
        TCodre(QStringLiteral("1.1")).ToString(UfSP, QStringLiteral("20x9"));
        ADD_FAILURE() << "no conversion error";
    } catch (const plat::DbError &e) {
        EXPECT_EQ(e.kind(), plat::DbErrorKind::Conversion);
    }
}

} // namespace
