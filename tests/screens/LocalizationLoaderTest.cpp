/*
 * Checks which text language the loader picks: each case overrides the system language, runs Init
 * and reads the choice from the shared Localization instance.
 */
#include <gtest/gtest.h>

#include "platform/System.h"
#include "platform/i18n/Localization.h"
#include "screens/LocalizationLoader.h"

namespace {

TEST(LocalizationLoaderTest, TheSystemLanguageIsKeptWhenSupportedAndEnglishOtherwise) {
    const struct {
        const char* system;
        const char* chosen;
    } cases[] = {
        {"French", "English"},
        {"ChineseTraditional", "ChineseTraditional"},
        {"ChineseSimplified", "ChineseSimplified"},
        {"English", "English"},
        {"Unknown", "English"},
    };
    for (const auto& c : cases) {
        platform::System::SetLanguageOverride(c.system);
        screens::LocalizationLoader::Init();
        EXPECT_EQ(platform::Localization::Instance().Language(), c.chosen) << c.system;
    }
    // The override and the language are shared by the whole process, so both are put back for
    // later tests.
    platform::System::SetLanguageOverride(std::nullopt);
    platform::Localization::Instance().SetLanguage(platform::Localization::ENGLISH);
}

}  // namespace
