// A program to try the filter check of the test programs' main on disabled
// tests, which none of the others holds: beside a test that runs, one
// disabled by its own name and one by its suite's.
#include <gtest/gtest.h>

TEST(Filtro, Roda) {}
TEST(Filtro, DISABLED_Desativado) {}
TEST(DISABLED_Desativada, Roda) {}
