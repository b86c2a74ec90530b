/*
 * Checks that EnsureUtf8CharacterLocale turns a plain C environment into the C.UTF-8
 * character-type locale. It then restores LC_ALL and the process locale, so later tests run as
 * before.
 */
#include "platform/Locale.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>
#include <clocale>
#include <string>

TEST(EnsureUtf8CharacterLocale, TurnsTheCLocaleIntoUtf8) {
    const QByteArray savedAll = qgetenv("LC_ALL");
    const bool hadAll = qEnvironmentVariableIsSet("LC_ALL");
    qputenv("LC_ALL", "C");

    platform::EnsureUtf8CharacterLocale();
    const std::string active = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_EQ(active, "C.UTF-8");

    if (hadAll)
        qputenv("LC_ALL", savedAll);
    else
        qunsetenv("LC_ALL");
    std::setlocale(LC_CTYPE, "C");
}
