#pragma once
// Operating-system services the game and the tools ask for: the system language, opening a
// web address in the user's browser, the user's data folder and atomic whole-file writes.
// Main thread only. Web addresses are opened only when they are on the configured allow-list,
// and never through a shell: xdg-open receives the address as one argument.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Status.h"

namespace platform {

class System {
public:
    // Folder name under the XDG data home.
    static constexpr std::string_view GAME_FOLDER_NAME = "formations";
    // What SystemLanguage() answers when the environment names no known language.
    static constexpr std::string_view UNKNOWN_LANGUAGE = "Unknown";

    // --- language ---
    // The system language as a name such as "English", "French", "ChineseSimplified" or
    // "ChineseTraditional": the override if set, else the first of LANGUAGE (its first entry),
    // LC_ALL, LC_MESSAGES and LANG that is set and not empty. "C" and "POSIX" mean English.
    static std::string SystemLanguage();
    static void SetLanguageOverride(std::optional<std::string> language);
    // One locale text ("zh_TW.UTF-8", "pt_BR", "fr", "zh-Hant") to a language name.
    static std::string LanguageFromLocale(std::string_view locale);

    // --- data folder ---
    // The override (--data-dir) if set, else $XDG_DATA_HOME/<game>/ (an absolute XDG_DATA_HOME
    // only, as the XDG rules say), else $HOME/.local/share/<game>/. Created when missing;
    // throws std::runtime_error naming the folder when it cannot be created.
    static std::filesystem::path DataFolder();
    static void SetDataFolder(std::optional<std::filesystem::path> folder);
    // The default folder for the current environment, without creating it.
    static std::filesystem::path DefaultDataFolder();

    // --- whole-file writes ---
    // Writes the whole file through a temporary file in the same folder, synced and renamed over
    // the target, so a crash leaves either the old file or the new one, never a part.
    static Status WriteWholeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);
    static Status WriteWholeFile(const std::filesystem::path& file, std::string_view text);

    // --- web addresses ---
    // Only exact matches of these addresses (each an http:// or https:// address) may be opened.
    static void SetAllowedWebAddresses(std::vector<std::string> addresses);
    static const std::vector<std::string>& AllowedWebAddresses();
    // Checks the address against the allow-list and hands it to the launcher as
    // {"xdg-open", address}. Refusals and launch failures come back as errors.
    static Status OpenWebAddress(std::string_view address);
    // True for an http:// or https:// address with a host, no user information and no spaces
    // or control characters. Refusals are logged with control characters escaped.
    static bool IsWebAddress(std::string_view address);
    // The text as a log line or a message may show it: control characters, which could forge
    // log lines or drive a terminal, written as escapes ("\n", "\x1B").
    static std::string EscapeControlCharacters(std::string_view text);

    // The program runner used by OpenWebAddress: argv[0] is looked up on PATH and run with
    // exactly these arguments. The default one spawns it detached; tests replace it.
    using Launcher = std::function<Status(const std::vector<std::string>& argv)>;
    static void SetLauncher(Launcher launcher);  // an empty launcher restores the default
    static Status SpawnDetached(const std::vector<std::string>& argv);
};

}  // namespace platform
