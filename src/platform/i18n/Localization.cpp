/*
 * Reads per-language text tables from JSON, validates them and answers key lookups from the table
 * of the current language. Lookups go through EnsureLoaded, which reads the default folder on
 * first use, then CurrentTable, which picks the language's own table or the English one. Loading,
 * setting or clearing tables also resets the record of missing keys, so gaps are reported afresh
 * against the new texts. Changing the language swaps no tables; it changes which one CurrentTable
 * finds and then runs the listeners.
 */
#include "platform/i18n/Localization.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

Table ReadTable(const std::filesystem::path& file, const std::string& language) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("localisation table " + file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error yields a discarded value, which the check below
    // reports together with the file name.
    nlohmann::json tree = nlohmann::json::parse(text.str(), nullptr, false);
    // Throws every time, so the code after each check can rely on the condition having held; the
    // iterators below are dereferenced on that basis.
    auto fail = [&](const std::string& problem) {
        throw std::runtime_error("localisation table " + file.string() + ": " + problem);
    };
    if (tree.is_discarded() || !tree.is_object()) fail("not a JSON object");
    auto declared = tree.find("language");
    if (declared == tree.end() || !declared->is_string()) fail("\"language\" must be a string");
    // Catches a table copied or renamed without its content being changed: French.json has to
    // declare "French", with the same letter case.
    if (declared->get<std::string>() != language)
        fail("declares language \"" + declared->get<std::string>() + "\" but the file is named for \"" +
             language + "\"");
    auto strings = tree.find("strings");
    if (strings == tree.end() || !strings->is_object()) fail("\"strings\" must be an object of texts");
    Table table;
    for (const auto& [key, value] : strings->items()) {
        if (key.empty()) fail("an empty key");
        if (!value.is_string()) fail("key \"" + key + "\": the text must be a string");
        if (value.get_ref<const std::string&>().empty()) fail("key \"" + key + "\": the text is empty");
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

}  // namespace

Localization& Localization::Instance() {
    static Localization instance;
    return instance;
}

Localization::Localization() : language_(ENGLISH) {}

std::filesystem::path Localization::DefaultFolder() {
    std::error_code ec;
    auto built = Resources::Instance().Root() / "Localization";
    // The error_code overload makes an unreadable or absent path count as false instead of
    // throwing, so the content root is tried next.
    if (std::filesystem::is_regular_file(built / "English.json", ec)) return built;
    return Resources::Instance().ContentRoot() / "localization";
}

void Localization::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw std::runtime_error("localisation folder " + folder.string() + " does not exist");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the load order, and so which bad file is
    // reported first, repeatable.
    std::sort(files.begin(), files.end());
    // Tables are gathered in a local map and moved in only after every file has passed. If
    // ReadTable throws, the previous tables, loaded_ and missing_ are untouched.
    decltype(tables_) loaded;
    for (const auto& file : files) {
        const std::string language = file.stem().string();
        loaded[language] = ReadTable(file, language);
    }
    tables_ = std::move(loaded);
    loaded_ = true;
    missing_.clear();
    Log(LogCategory::Load, "Loaded - Localization ({} languages from {})", tables_.size(), folder.string());
}

void Localization::SetTable(std::string language, Table strings) {
    tables_[std::move(language)] = std::move(strings);
    // Counts as loaded even with this single table, so later lookups do not read the default
    // folder over it.
    loaded_ = true;
    missing_.clear();
}

// Keeps the current language and the listeners; only the tables and what was derived from them go.
void Localization::Clear() {
    tables_.clear();
    loaded_ = false;
    missing_.clear();
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> names;
    for (const auto& [language, table] : tables_) names.push_back(language);
    return names;
}

bool Localization::HasLanguage(std::string_view language) const {
    return tables_.find(language) != tables_.end();
}

void Localization::SetLanguage(std::string_view language) {
    // Checked only once tables are loaded, since before that every language would seem to lack
    // one. It comes ahead of the equality test, so setting the same unknown language again logs
    // again.
    if (loaded_ && !HasLanguage(language))
        Log(LogCategory::Ui, "Localization - no table for language \"{}\"; English texts are used", language);
    if (language == language_) return;
    language_ = std::string(language);
    auto listeners = listeners_;  // a listener may add or remove listeners
    // The copy keeps the iteration valid, and the lookup in the live map skips a listener that an
    // earlier one has just removed. Listeners added during the loop are not called until the next
    // change.
    for (const auto& [token, listener] : listeners)
        if (listeners_.count(token) != 0) listener();
}

std::string Localization::LanguageForSystem(std::string_view systemLanguage) {
    for (std::string_view supported : {ENGLISH, CHINESE_SIMPLIFIED, CHINESE_TRADITIONAL})
        if (systemLanguage == supported) return std::string(supported);
    return std::string(ENGLISH);
}

void Localization::EnsureLoaded() {
    if (loaded_) return;
    LoadFolder(DefaultFolder());
}

// The fallback works on whole tables, not on single keys: a key absent from an existing
// ChineseSimplified table is not searched for in the English one. Returns nullptr when neither
// table exists.
const Table* Localization::CurrentTable() const {
    if (auto it = tables_.find(language_); it != tables_.end()) return &it->second;
    if (auto it = tables_.find(ENGLISH); it != tables_.end()) return &it->second;
    return nullptr;
}

std::string Localization::Get(std::string_view key) {
    EnsureLoaded();
    if (const Table* table = CurrentTable())
        if (auto it = table->find(key); it != table->end()) return it->second;
    // Names the table that was really searched. With language_ "French" and no French table, a
    // missing "Play" is recorded as "English/Play".
    const std::string_view effective = HasLanguage(language_) ? std::string_view(language_) : ENGLISH;
    std::string id = std::string(effective) + "/" + std::string(key);
    // The set limits the log to one line per table and key, which matters when a label asks for
    // its text repeatedly.
    if (missing_.find(id) == missing_.end()) {
        Log(LogCategory::Ui, "Localization - missing key \"{}\" in {}", key, effective);
        missing_.insert(std::move(id));
    }
    return std::string(key);
}

bool Localization::Has(std::string_view key) {
    EnsureLoaded();
    const Table* table = CurrentTable();
    return table != nullptr && table->find(key) != table->end();
}

void Localization::ReportBadFormat(std::string_view key, std::string_view problem) {
    Log(LogCategory::Ui, "Localization - the text of \"{}\" in {} is no usable format: {}", key, language_,
        problem);
}

int Localization::AddLanguageChangedListener(std::function<void()> listener) {
    // Tokens only count up from 1 and are not reused after removal, so an old token cannot remove
    // a newer listener.
    const int token = nextToken_++;
    listeners_.emplace(token, std::move(listener));
    return token;
}

void Localization::RemoveLanguageChangedListener(int token) {
    listeners_.erase(token);
}

}  // namespace platform
