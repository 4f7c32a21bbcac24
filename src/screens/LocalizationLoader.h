#pragma once
// Chooses the display language once at start-up: the system's language when the game has it
// (English, Simplified or Traditional Chinese), English otherwise; there is no in-game switch.
// Class operations over the UI toolkit's localisation; main thread only.
#include <array>
#include <string_view>

namespace screens {

class LocalizationLoader {
public:
    static constexpr std::string_view LANGUAGE_ENGLISH = "English";
    static constexpr std::string_view LANGUAGE_CHINESESIMPLIFIED = "ChineseSimplified";
    static constexpr std::string_view LANGUAGE_CHINESETRADITIONAL = "ChineseTraditional";
    static constexpr std::array<std::string_view, 3> supportedLanguage{
        LANGUAGE_ENGLISH, LANGUAGE_CHINESESIMPLIFIED, LANGUAGE_CHINESETRADITIONAL};

    static void Init() { ResetLanguageBySystemSettings(); }
    // From the platform's system-language name (platform::System::SystemLanguage).
    static void ResetLanguageBySystemSettings();
    // A language outside supportedLanguage becomes English.
    static void SetLanguage(std::string_view language);
};

}  // namespace screens
