#pragma once
// The UI toolkit's localisation: one table of texts per language, looked up by key (the key is
// the English text). Owns the tables and the current language; labels and game code ask it for
// texts. Process-wide, main thread only. A key missing from the current language's table comes
// back as the key itself and is logged once per language; an unknown language behaves as
// English. Tables are JSON files "<Language>.json": {"language": "...", "strings": {key: text}}.
#include <fmt/format.h>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Localization {
public:
    static constexpr std::string_view ENGLISH = "English";
    static constexpr std::string_view CHINESE_SIMPLIFIED = "ChineseSimplified";
    static constexpr std::string_view CHINESE_TRADITIONAL = "ChineseTraditional";

    static Localization& Instance();

    // The folder the tables are read from when nothing was loaded yet: Localization/ under the
    // resource root when it holds English.json, else localization/ under the content root.
    static std::filesystem::path DefaultFolder();

    // Replaces every table with the *.json files of `folder`. Throws std::runtime_error naming
    // the file (and key) for a malformed table, an empty text, or a file whose "language" differs
    // from its name; a missing folder is an error too.
    void LoadFolder(const std::filesystem::path& folder);
    // One table set in code (tests, tools). Replaces the table of that language.
    void SetTable(std::string language, std::map<std::string, std::string, std::less<>> strings);
    // Drops all tables; the next lookup loads DefaultFolder() again.
    void Clear();
    bool IsLoaded() const { return loaded_; }
    // The languages with a table, in name order.
    std::vector<std::string> Languages() const;
    bool HasLanguage(std::string_view language) const;

    const std::string& Language() const { return language_; }
    // Any name is kept; one without a table is logged and looked up as English. Listeners are
    // told when the language actually changes.
    void SetLanguage(std::string_view language);
    // The supported language for a system-language name (platform::System's names): English,
    // ChineseSimplified or ChineseTraditional, and English for anything else.
    static std::string LanguageForSystem(std::string_view systemLanguage);

    // The text of `key` in the current language, else the key itself.
    std::string Get(std::string_view key);
    bool Has(std::string_view key);
    // The localised format of `key` filled with the arguments ("{0} {1}" style). A format that
    // does not match the arguments gives the unfilled text and a log line rather than an abort.
    template <typename... Args>
    std::string Format(std::string_view key, Args&&... args) {
        const std::string pattern = Get(key);
        try {
            return fmt::format(fmt::runtime(pattern), std::forward<Args>(args)...);
        } catch (const fmt::format_error& error) {
            ReportBadFormat(key, error.what());
            return pattern;
        }
    }

    // Keys reported missing so far, as "<language>/<key>".
    const std::set<std::string, std::less<>>& MissingKeys() const { return missing_; }

    int AddLanguageChangedListener(std::function<void()> listener);
    void RemoveLanguageChangedListener(int token);

private:
    Localization();
    void EnsureLoaded();
    const std::map<std::string, std::string, std::less<>>* CurrentTable() const;
    void ReportBadFormat(std::string_view key, std::string_view problem);

    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
    std::string language_;
    bool loaded_ = false;
    std::set<std::string, std::less<>> missing_;
    std::map<int, std::function<void()>> listeners_;
    int nextToken_ = 1;
};

}  // namespace platform
