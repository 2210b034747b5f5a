#pragma once
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The Firebird server of the tests labelled "server": its host, with the
// port when not 3050 ("127.0.0.1" or "127.0.0.1/3051"), from
// CORVANE_TEST_SERVER. Empty when none is configured: the current test has
// then failed (under CI=true the server tests must run) or been skipped, as
// from its own body or SetUp, and the caller returns.
inline QString ServidorDeTeste()
{
    const QString host = qEnvironmentVariable("CORVANE_TEST_SERVER");
    if (host.isEmpty()) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            [] { FAIL() << "CI=true but CORVANE_TEST_SERVER is not set: the server tests must run"; }();
        else
            [] { GTEST_SKIP() << "no Firebird server configured (set CORVANE_TEST_SERVER or run with CI=true)"; }();
    }
    return host;
}

// Lets the server process, which may run as another user, read and write
// in the folder `pasta` (where the test's databases are).
inline void AbreAoServidor(const QString &pasta)
{
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                     | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}
