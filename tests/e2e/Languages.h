#pragma once
// Languages: every end-to-end test runs in the language a user meets first (Chinese) and in
// English, as a parameter of its fixture.

#include <QString>
#include <gtest/gtest.h>
#include <string>

class InBothLanguages : public ::testing::TestWithParam<const char*>
{
protected:
    [[nodiscard]] bool english() const { return QLatin1String(GetParam()) == QLatin1String("EN"); }
    // The text the user sees in the language of the run.
    [[nodiscard]] QString tr(const char* en, const char* cn) const
    {
        return QString::fromUtf8(english() ? en : cn);
    }
    // The [Ver] CEO value of the run's Config.ini.
    [[nodiscard]] static QByteArray ceo() { return QByteArray(GetParam()); }
};

inline std::string languageName(const ::testing::TestParamInfo<const char*>& language)
{
    return language.param;
}

#define DTU_IN_BOTH_LANGUAGES(fixture)                                                             \
    INSTANTIATE_TEST_SUITE_P(Languages, fixture, ::testing::Values("CN", "EN"), languageName)
