// The localisation tables as shipped, lookups with their fallbacks, and refusal of bad tables.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/i18n/Localization.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Localization is one instance for the whole process, so tables and language are reset both before
// and after each test. TearDown also turns off the log category that one test enables, which
// happens even if that test fails.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::Instance().Clear();
        Localization::Instance().SetLanguage(Localization::ENGLISH);
    }
    void TearDown() override {
        Localization::Instance().Clear();
        Localization::Instance().SetLanguage(Localization::ENGLISH);
        EnableLogCategory(LogCategory::Ui, false);
        if (!scratch.empty()) fs::remove_all(scratch);
    }
    // Gives an empty folder named after the process and the test, so runs side by side do not
    // meet. Leftovers are deleted first, and the path is kept in the member so that TearDown
    // removes the folder; it stays empty in tests that never call this.
    fs::path Scratch() {
        scratch =
            fs::temp_directory_path() / ("loc-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        return scratch;
    }
    void Write(const fs::path& file, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it. Binary mode writes the bytes exactly as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    fs::path scratch;
};

// The "{n}" placeholders of a format.
std::set<std::string> Placeholders(const std::string& text) {
    // A set ignores order and repeats, so a translation may move a placeholder or use it twice.
    std::set<std::string> found;
    // The search resumes one character after each opening brace, so "{{0}" still yields "{0}": the
    // first brace encloses "{0", which is not a number, and the second encloses "0".
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        // If no closing brace follows this opening one, none follows a later one either.
        if (close == std::string::npos) break;
        const std::string inside = text.substr(open + 1, close - open - 1);
        // Only digits count, so "{}" and "{name}" are passed over.
        if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string::npos)
            found.insert(text.substr(open, close - open + 1));
    }
    return found;
}

TEST_F(LocalizationTest, ShippedTablesCoverTheSameKeysWithTheSamePlaceholders) {
    Localization& loc = Localization::Instance();
    loc.LoadFolder(Resources::Instance().ContentRoot() / "localization");
    ASSERT_EQ(loc.Languages(),
              (std::vector<std::string>{"ChineseSimplified", "ChineseTraditional", "English"}));

    // The English table lists every key; each translation has all of them, no others, and keeps
    // the format's placeholders.
    std::map<std::string, std::map<std::string, std::string>> texts;
    // Filled from the English file alone. The files are parsed here directly, because the
    // comparison needs each file's own list of keys, not what a lookup with fallbacks would
    // return.
    std::set<std::string> keys;
    for (const std::string& language : loc.Languages()) {
        std::ifstream in(Resources::Instance().ContentRoot() / "localization" / (language + ".json"));
        nlohmann::json tree = nlohmann::json::parse(in);
        for (const auto& [key, value] : tree["strings"].items()) {
            texts[language][key] = value.get<std::string>();
            if (language == "English") keys.insert(key);
        }
    }
    for (const char* quoted : {"LOADING ...",
                               "SEARCHING OPPONENT ...",
                               "Yes",
                               "No",
                               "OK",
                               "Shop",
                               "Dismiss",
                               "You have received {0} golds!",
                               "You have received {0} gems!",
                               "{0}: {1}",
                               "Character Limit:",
                               "New Player",
                               "Level",
                               "CENTURY",
                               "Music",
                               "Sound",
                               "ON",
                               "OFF",
                               "No more available ads. Please try again later.",
                               "Not enough Golds. Visit the Shop to get some more!",
                               "Not enough Gems. Visit the Shop to get some more!"})
        EXPECT_EQ(keys.count(quoted), 1u) << quoted;
    for (const std::string& language : loc.Languages()) {
        loc.SetLanguage(language);
        // Equal sizes alone would allow different keys; together with the Has check on each
        // English key below, they mean that the two sets are the same.
        EXPECT_EQ(texts[language].size(), keys.size()) << language << " has keys English lacks";
        for (const std::string& key : keys) {
            EXPECT_TRUE(loc.Has(key)) << language << " lacks \"" << key << "\"";
            // The key is itself the English format, so its placeholders are the ones a translation
            // has to keep.
            EXPECT_EQ(Placeholders(loc.Get(key)), Placeholders(key)) << language << ": \"" << key << "\"";
        }
    }
    // Lookups record their misses, so an empty set confirms that none of the Get calls above fell
    // back to its key.
    EXPECT_TRUE(loc.MissingKeys().empty());
}

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageAndFallsBackToTheKey) {
    Localization& loc = Localization::Instance();
    // Tables set in memory keep this test independent of the shipped files.
    loc.SetTable("English", {{"Yes", "Yes"}});
    loc.SetTable("ChineseSimplified",
                 {{"Yes", "是"}, {"You have received {0} golds!", "你获得了 {0} 金币！"}});

    loc.SetLanguage(Localization::CHINESE_SIMPLIFIED);
    EXPECT_EQ(loc.Get("Yes"), "是");
    // The key is looked up first and the argument goes into the translated text, not into the key.
    EXPECT_EQ(loc.Format("You have received {0} golds!", 120), "你获得了 120 金币！");
    EXPECT_EQ(loc.Get("Shop"), "Shop");  // missing: the key itself
    // A missing key serves as its own format, so its placeholder is still filled in.
    EXPECT_EQ(loc.Format("Character Limit: {0}", 20), "Character Limit: 20");

    // A language without a table reads the English one.
    loc.SetLanguage("French");
    // The chosen name is kept even though the texts come from the English table.
    EXPECT_EQ(loc.Language(), "French");
    EXPECT_EQ(loc.Get("Yes"), "Yes");
    // Misses are stored as language and key, with the placeholder unfilled. "Yes" under French is
    // not among them, because the English table had it.
    EXPECT_EQ(loc.MissingKeys(), (std::set<std::string, std::less<>>{
                                     "ChineseSimplified/Shop", "ChineseSimplified/Character Limit: {0}"}));
}

TEST_F(LocalizationTest, AMissingKeyIsLoggedOncePerLanguage) {
    Localization& loc = Localization::Instance();
    loc.SetTable("English", {});
    loc.SetTable("ChineseTraditional", {});
    // Turned on before the first lookup so that the missing-key lines reach the captured stderr.
    EnableLogCategory(LogCategory::Ui);
    ::testing::internal::CaptureStderr();
    loc.Get("Dismiss");
    loc.Get("Dismiss");
    // The same key is missing in another language now, so it is due one more line.
    loc.SetLanguage(Localization::CHINESE_TRADITIONAL);
    loc.Get("Dismiss");
    loc.Get("Dismiss");
    const std::string log = ::testing::internal::GetCapturedStderr();
    const std::string marker = "missing key \"Dismiss\" in ";
    std::vector<std::string> languages;
    // Gathers the word after each marker, up to a space or line end. If neither follows, the count
    // passed to substr is huge and is cut off at the end of the log.
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        languages.push_back(log.substr(start, log.find_first_of(" \n", start) - start));
    }
    EXPECT_EQ(languages, (std::vector<std::string>{"English", "ChineseTraditional"})) << log;
}

TEST_F(LocalizationTest, ABrokenTranslatedFormatGivesItsTextInsteadOfAborting) {
    Localization& loc = Localization::Instance();
    loc.SetTable("English", {});
    // The translation asks for {2}, but the call passes two arguments, numbered 0 and 1.
    // Formatting therefore fails and the translated text comes back unfilled.
    loc.SetTable("ChineseSimplified", {{"{0}: {1}", "{0}：{2}"}});
    loc.SetLanguage(Localization::CHINESE_SIMPLIFIED);
    EXPECT_EQ(loc.Format("{0}: {1}", "音乐", "开"), "{0}：{2}");
}

TEST_F(LocalizationTest, SystemLanguagesMapToTheThreeSupportedOnes) {
    // Any name other than the three supported ones gives English, the empty name included.
    const std::pair<const char*, const char*> cases[] = {
        {"English", "English"},
        {"ChineseSimplified", "ChineseSimplified"},
        {"ChineseTraditional", "ChineseTraditional"},
        {"French", "English"},
        {"Unknown", "English"},
        {"", "English"},
    };
    for (const auto& [system, expected] : cases)
        EXPECT_EQ(Localization::LanguageForSystem(system), expected) << system;
}

TEST_F(LocalizationTest, ListenersHearOnlyRealLanguageChanges) {
    Localization& loc = Localization::Instance();
    loc.SetTable("English", {});
    int heard = 0;
    const int token = loc.AddLanguageChangedListener([&] { ++heard; });
    // SetUp has already chosen English, so this changes nothing and must not be heard.
    loc.SetLanguage(Localization::ENGLISH);
    EXPECT_EQ(heard, 0);
    loc.SetLanguage(Localization::CHINESE_SIMPLIFIED);
    loc.SetLanguage(Localization::CHINESE_SIMPLIFIED);
    EXPECT_EQ(heard, 1);
    loc.RemoveLanguageChangedListener(token);
    // This is a real change, but the listener has been removed, so the count stays at 1.
    loc.SetLanguage(Localization::ENGLISH);
    EXPECT_EQ(heard, 1);
}

TEST_F(LocalizationTest, BadTablesAreRefusedNamingFileAndKey) {
    const fs::path folder = Scratch();
    // Each pair is the content of English.json and a part of the message it must cause: cut-off
    // JSON, a language that differs from the file name, an empty text, a number as text, and a
    // list in place of an object.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"language\": \"English\", \"strings\": {\"Yes\": ", "not a JSON object"},
        {"{\"language\": \"ChineseSimplified\", \"strings\": {}}", "declares language \"ChineseSimplified\""},
        {"{\"language\": \"English\", \"strings\": {\"Yes\": \"\"}}", "key \"Yes\": the text is empty"},
        {"{\"language\": \"English\", \"strings\": {\"Yes\": 3}}", "key \"Yes\": the text must be a string"},
        {"{\"language\": \"English\", \"strings\": [\"Yes\"]}", "\"strings\" must be an object"},
    };
    Localization& loc = Localization::Instance();
    // A good table goes in first, so the loop can tell whether a refused load has damaged it.
    loc.SetTable("English", {{"Yes", "Yes"}});
    for (const auto& [text, problem] : cases) {
        // Overwrites the same file each time, so the folder holds exactly one bad table per case.
        Write(folder / "English.json", text);
        try {
            loc.LoadFolder(folder);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("English.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
        EXPECT_TRUE(loc.Has("Yes")) << "a refused folder must leave the loaded tables alone";
    }
    // A folder that does not exist is an error, not an empty set of languages.
    EXPECT_THROW(loc.LoadFolder(folder / "absent"), std::runtime_error);
}

}  // namespace
}  // namespace platform
