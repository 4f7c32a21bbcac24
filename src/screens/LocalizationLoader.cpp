/*
 * Looks a language name up in supportedLanguage by exact, case-sensitive match and hands it to the
 * toolkit's Localization, or English when it is absent: "French" becomes "English".
 */
#include "screens/LocalizationLoader.h"

#include <algorithm>

#include "platform/System.h"
#include "platform/i18n/Localization.h"

namespace screens {

void LocalizationLoader::ResetLanguageBySystemSettings() {
    SetLanguage(platform::System::SystemLanguage());
}

void LocalizationLoader::SetLanguage(std::string_view language) {
    const bool supported =
        std::find(supportedLanguage.begin(), supportedLanguage.end(), language) != supportedLanguage.end();
    platform::Localization::Instance().SetLanguage(supported ? language : LANGUAGE_ENGLISH);
}

}  // namespace screens
