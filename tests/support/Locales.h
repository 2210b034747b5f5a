#pragma once
#include <QString>
#include <functional>

// Runs `passo` under each locale the court files must not depend on, with
// QLocale's default and the regional settings taken from that locale, and
// puts both back afterwards. `passo` gets the locale's name for its
// messages. The process's own locale (the one Qt reads from LANG and LC_ALL)
// comes first, then C, pt_BR, en_US, de_DE, sv_SE, fr_CH, ar_EG and fa_IR.
//
// With CORVANE_TEST_PROCESS_LOCALE set (to de_DE, say), only the process's
// own locale runs, and it must be that one: a test run under LANG=de_DE
// then checks what a workstation so set up writes.
void SobCadaLocale(const std::function<void(const QString &locale)> &passo);
