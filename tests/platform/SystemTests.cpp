/*
 * Checks the static functions of platform::System: language detection, the data folder, whole-file
 * replacement, and the opening of web addresses and programs. System keeps its settings (language
 * override, data folder, launcher, allowed addresses) for the whole process, so a test that
 * changes one resets it before it ends. Environment variables go through EnvGuard, whose
 * destructor puts them back, and files are written beneath a per-process folder made by
 * TempFolder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/System.h"

namespace {

namespace fs = std::filesystem;
using platform::System;

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
public:
    // An empty optional unsets the variable, which is not the same as setting it to an empty
    // string. Only the first call for a name saves the old value, so a test may set XDG_DATA_HOME
    // three times and still get back what was there before the first.
    void Set(const char* name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The text is copied at once because setenv or unsetenv may invalidate the pointer
            // that getenv returned.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // A variable that did not exist before is removed again instead of being left behind empty.
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    // Value before the first Set, by variable name; nullopt records that the variable was unset.
    std::map<std::string, std::optional<std::string>> saved_;
};

// The process id keeps parallel runs apart, and the removal clears leftovers of an earlier run
// that had the same id. The caller deletes the folder.
fs::path TempFolder(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("system-test-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A file that cannot be opened gives an empty string, so a comparison fails normally instead of
// throwing.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SystemLanguage, LocaleNamesMapToLanguages) {
    // For Chinese the region picks the script (zh_TW is traditional, zh_SG simplified), but an
    // explicit script wins: zh-Hant-CN is traditional despite CN. The encoding after '.' and the
    // modifier after '@' do not change the result.
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK.Big5", "ChineseTraditional"},
        {"zh-Hant-CN", "ChineseTraditional"},
        {"fr_FR.UTF-8@euro", "French"},
        {"pt_BR", "Portuguese"},
        {"en_GB.utf8", "English"},
        {"C", "English"},
        {"POSIX", "English"},
        {"C.UTF-8", "English"},
        {"nb_NO", "Norwegian"},
        {"xx_YY", "Unknown"},
        {"", "Unknown"},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(System::LanguageFromLocale(locale), language) << locale;
}

TEST(SystemLanguage, EnvironmentIsReadInPriorityOrderAndOverrideWins) {
    struct Case {
        std::optional<std::string> language, lcAll, lcMessages, lang;
        const char* expected;
    };
    // Row one has all four variables set, and the first entry of LANGUAGE wins. The later rows
    // take away the strongest one in turn: LC_ALL beats LC_MESSAGES, which beats LANG.
    const Case cases[] = {
        {"de_DE:fr", "fr_FR", "ja_JP", "it_IT", "German"},
        {":zh_TW:fr", "fr_FR", std::nullopt, std::nullopt,
         "ChineseTraditional"},                     // empty first entry skipped
        {"", "fr_FR", "ja_JP", "it_IT", "French"},  // empty LANGUAGE is unset
        {std::nullopt, std::nullopt, "ja_JP", "it_IT", "Japanese"},
        {std::nullopt, std::nullopt, std::nullopt, "zh_CN.UTF-8", "ChineseSimplified"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "Unknown"},
    };
    for (const auto& c : cases) {
        // Made inside the loop so that each case starts from the real environment. All four
        // variables are set or unset below, so the host's own locale cannot leak into a case.
        EnvGuard env;
        env.Set("LANGUAGE", c.language);
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(System::SystemLanguage(), c.expected);
        // The override must win even in the last row, where no variable is set. It outlives the
        // iteration, so without the reset below the next case would see it instead of its
        // variables.
        System::SetLanguageOverride("ChineseTraditional");
        EXPECT_EQ(System::SystemLanguage(), "ChineseTraditional");
        System::SetLanguageOverride(std::nullopt);
    }
}

TEST(SystemDataFolder, FollowsXdgThenHomeAndTheOverride) {
    fs::path root = TempFolder("data");
    EnvGuard env;
    // Moves the home folder into the scratch folder, so that the fallback path is not created in
    // the user's real home.
    env.Set("HOME", (root / "home").string());

    env.Set("XDG_DATA_HOME", (root / "xdg").string());
    EXPECT_EQ(System::DataFolder(), root / "xdg" / "formations");
    EXPECT_TRUE(fs::is_directory(root / "xdg" / "formations"));

    env.Set("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
    EXPECT_EQ(System::DataFolder(), root / "home" / ".local" / "share" / "formations");

    env.Set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(System::DefaultDataFolder(), root / "home" / ".local" / "share" / "formations");

    // A chosen folder is used exactly as given, with no "formations" appended, and is created when
    // asked for.
    System::SetDataFolder(root / "chosen");
    EXPECT_EQ(System::DataFolder(), root / "chosen");
    EXPECT_TRUE(fs::is_directory(root / "chosen"));
    System::SetDataFolder(std::nullopt);
    fs::remove_all(root);
}

TEST(SystemWholeFile, ReplacesTheFileAtomicallyAndLeavesNoTemporaries) {
    fs::path root = TempFolder("write");
    // The folder "sub" does not exist yet, so the first write also has to create the parent.
    fs::path file = root / "sub" / "atlas.bytes";
    ASSERT_TRUE(System::WriteWholeFile(file, std::string_view("first version")));
    // Shorter than the first text (6 bytes against 13), so overwriting in place without truncating
    // would leave a visible tail.
    ASSERT_TRUE(System::WriteWholeFile(file, std::string_view("second")));
    EXPECT_EQ(ReadFile(file), "second");

    // The target is a non-empty folder: the rename fails, the error says so, nothing is left behind.
    fs::create_directories(root / "sub" / "blocked" / "inside");
    platform::Status status = System::WriteWholeFile(root / "sub" / "blocked", std::string_view("x"));
    EXPECT_FALSE(status.IsOk());
    EXPECT_NE(status.Message().find("rename"), std::string::npos) << status.Message();

    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(root / "sub")) {
        ++entries;
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
    // The two entries are atlas.bytes and the folder "blocked"; a leftover temporary would make a
    // third.
    EXPECT_EQ(entries, 2u);
    fs::remove_all(root);
}

TEST(SystemWebAddress, OnlyAllowedAddressesReachTheLauncherAsOneArgument) {
    std::vector<std::vector<std::string>> launched;
    // Records the arguments instead of starting a browser, and reports success so that allowed
    // addresses count as opened.
    System::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return platform::Status::Ok();
    });
    const std::string tricky = "https://example.org/page?a=1&b=$(id);x";
    System::SetAllowedWebAddresses({"https://example.org/privacy", tricky});

    EXPECT_TRUE(System::OpenWebAddress("https://example.org/privacy"));
    EXPECT_TRUE(System::OpenWebAddress(tricky));
    // Matching is exact: a trailing space or different letter case is enough for a refusal.
    for (const char* refused : {"https://example.org/other", "https://example.org/privacy ",
                                "file:///etc/passwd", "https://example.org/PRIVACY", ""})
        EXPECT_FALSE(System::OpenWebAddress(refused).IsOk()) << refused;
    // Just the two allowed calls got through; none of the refused ones reached the launcher.
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.org/privacy"}));
    EXPECT_EQ(launched[1], (std::vector<std::string>{"xdg-open", tricky}));

    // The allow-list itself takes only well-formed http(s) addresses.
    for (const char* bad : {"ftp://example.org", "https://", "https://exa mple.org", "javascript:alert(1)",
                            "https://example.org/\n", "https://a@b/", "https://user:pw@example.org/privacy",
                            "https://example.org/\x1B[2J", "https://example.org/\x7F"})
        EXPECT_THROW(System::SetAllowedWebAddresses({bad}), std::invalid_argument) << bad;
    EXPECT_EQ(System::AllowedWebAddresses().size(), 2u);  // a refused list leaves the old one
    // An address with '@' after the host is a path, not user information.
    EXPECT_TRUE(System::IsWebAddress("https://example.org/@channel"));

    // A refused address never reaches the log or the message with its control characters raw.
    ::testing::internal::CaptureStderr();
    // The address holds a real newline and escape byte, while the text expected below spells them
    // out as backslash sequences.
    platform::Status refused = System::OpenWebAddress("https://example.org/\nforged line\x1B[2J");
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(refused.IsOk());
    for (const std::string& text : {refused.Message(), logged}) {
        EXPECT_NE(text.find("example.org/\\nforged line\\x1B[2J"), std::string::npos) << text;
        EXPECT_EQ(text.find('\x1B'), std::string::npos) << text;
    }
    // A raw newline would let the address begin a log line of its own.
    EXPECT_EQ(logged.find("\nforged"), std::string::npos) << logged;

    // The launcher lambda refers to the local `launched`, so it must be replaced before this test
    // returns.
    System::SetLauncher({});
    System::SetAllowedWebAddresses({});
}

TEST(SystemWebAddress, SpawnRunsTheProgramWithoutAShell) {
    fs::path root = TempFolder("spawn");
    // A shell would split this name at ';' and run the rest.
    fs::path target = root / "a;touch b";
    ASSERT_TRUE(System::SpawnDetached({"touch", target.string()}));
    // The program runs detached, so the file may appear after the call returns; this waits up to
    // 200 times 10 ms, about two seconds.
    for (int i = 0; i < 200 && !fs::exists(target); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists(root / "b"));

    // A program that cannot be started is reported in the returned status, even though the process
    // is detached.
    platform::Status missing = System::SpawnDetached({"no-such-program-for-this-test"});
    EXPECT_FALSE(missing.IsOk());
    EXPECT_NE(missing.Message().find("cannot run"), std::string::npos) << missing.Message();
    fs::remove_all(root);
}

}  // namespace
