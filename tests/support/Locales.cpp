/*
 * Runs a step under each chosen locale, setting both QLocale's default and the platform's regional
 * settings from it. The settings saved at entry are restored after the last step.
 */
#include "support/Locales.h"

#include "platform/Regional.h"

#include <QLocale>
#include <gtest/gtest.h>

void SobCadaLocale(const std::function<void(const QString &locale)> &passo)
{
    // Saved before the first change, so the caller's own settings come back afterwards.
    const QLocale padraoAntes;
    const plat::Regional regionalAntes = plat::regional();
    const auto sob = [&](const QLocale &locale, const QString &nome) {
        QLocale::setDefault(locale);
        plat::setRegional(plat::Regional::fromLocale(locale));
        passo(nome);
    };

    const QString doProcesso = qEnvironmentVariable("CORVANE_TEST_PROCESS_LOCALE");
    const QLocale sistema = QLocale::system();
    if (!doProcesso.isEmpty()) {
        // Qt takes the locale from the environment even where the C library
        // has no such locale installed
        EXPECT_EQ(sistema.name().toStdString(), doProcesso.toStdString()) << "the process's locale";
        sob(sistema, sistema.name());
    } else {
        // The process's locale runs first, labelled with its name.
        sob(sistema, QStringLiteral("the process's (") + sistema.name() + QLatin1Char(')'));
        for (const char *nome : {"C", "pt_BR", "en_US", "de_DE", "sv_SE", "fr_CH", "ar_EG", "fa_IR"})
            sob(QLocale(QString::fromLatin1(nome)), QString::fromLatin1(nome));
    }

    QLocale::setDefault(padraoAntes);
    plat::setRegional(regionalAntes);
}
