/*
 * Reads the environment to name the system language and find the data folder, replaces files in
 * one step, and starts a browser for configured web addresses. The overrides, the allowed
 * addresses and the launcher sit in one SystemState, reached through State() without a lock. A web
 * address must match the configured list, then pass the http(s) form check, before it goes to the
 * launcher or, without one, to SpawnDetached. File writes and process starts return failures as a
 * Status; finding the data folder and setting the allowed addresses throw instead.
 */
#include "platform/System.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace platform {
namespace {

// An unset optional or launcher means the default applies. While the address list is empty,
// OpenWebAddress refuses everything.
struct SystemState {
    std::optional<std::string> languageOverride;
    std::optional<std::filesystem::path> dataFolder;
    std::vector<std::string> allowedAddresses;
    System::Launcher launcher;
};

// Built on the first call, so it is ready whatever order static objects are initialised in.
SystemState& State() {
    static SystemState state;
    return state;
}

// Changes only A to Z, whatever the C locale: 'T' is 84 and becomes 116, 't'.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

struct LanguageCode {
    std::string_view code;
    std::string_view name;
};

// ISO 639-1 codes of the languages the game can name. Chinese is split by script below.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},     {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},    {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},    {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},     {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},     {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"bs", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},     {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},       {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
};

// The comparison is exact, so the code must already be lower case. Chinese has no entry and must
// be handled before this call.
std::string NameOfCode(std::string_view code) {
    for (const auto& entry : kLanguages)
        if (entry.code == code) return std::string(entry.name);
    return std::string(System::UNKNOWN_LANGUAGE);
}

// An empty variable counts as unset, so LC_ALL="" lets LC_MESSAGES or LANG decide.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace

// ---------------------------------------------------------------- language

std::string System::LanguageFromLocale(std::string_view locale) {
    // Drop the codeset and modifier: "zh_TW.UTF-8@euro" -> "zh_TW".
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty()) return std::string(UNKNOWN_LANGUAGE);
    if (locale == "C" || locale == "POSIX") return "English";

    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at '_' or '-': "zh-Hant" gives "zh" and "hant". The loop runs at least once, so
    // parts.front() exists; with <=, a trailing separator adds an empty last part.
    while (start <= locale.size()) {
        size_t sep = locale.find_first_of("_-", start);
        if (sep == std::string_view::npos) sep = locale.size();
        parts.push_back(Lower(locale.substr(start, sep - start)));
        start = sep + 1;
    }
    const std::string& language = parts.front();
    if (language == "zh") {
        // Script or region may stand in any later part, so "zh_TW" and "zh_Hant_HK" are both
        // Traditional, while "zh" and "zh_CN" fall through to Simplified.
        for (size_t i = 1; i < parts.size(); ++i) {
            const std::string& p = parts[i];
            if (p == "tw" || p == "hk" || p == "mo" || p == "hant") return "ChineseTraditional";
        }
        return "ChineseSimplified";
    }
    return NameOfCode(language);
}

std::string System::SystemLanguage() {
    if (State().languageOverride) return *State().languageOverride;
    if (auto list = Env("LANGUAGE")) {
        // A priority list "fr_CA:fr:en": the first non-empty entry decides.
        std::string_view rest = *list;
        // A value of colons only runs out here and falls through to the variables below. A first
        // entry that names no listed language still ends the search, with "Unknown".
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            std::string_view entry = rest.substr(0, colon);
            if (!entry.empty()) return LanguageFromLocale(entry);
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (auto value = Env(name)) return LanguageFromLocale(*value);
    return std::string(UNKNOWN_LANGUAGE);
}

void System::SetLanguageOverride(std::optional<std::string> language) {
    State().languageOverride = std::move(language);
}

// ---------------------------------------------------------------- data folder

std::filesystem::path System::DefaultDataFolder() {
    if (auto xdg = Env("XDG_DATA_HOME")) {
        std::filesystem::path base(*xdg);
        if (base.is_absolute()) return base / GAME_FOLDER_NAME;
    }
    if (auto home = Env("HOME")) return std::filesystem::path(*home) / ".local" / "share" / GAME_FOLDER_NAME;
    throw std::runtime_error(
        "cannot find the data folder: neither XDG_DATA_HOME nor HOME is set (use --data-dir)");
}

std::filesystem::path System::DataFolder() {
    std::filesystem::path folder = State().dataFolder ? *State().dataFolder : DefaultDataFolder();
    std::error_code ec;
    // Runs on each call, so a folder removed in the meantime is made again; one that already
    // exists is no error.
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw std::runtime_error(
            fmt::format("cannot create the data folder {}: {}", folder.string(), ec.message()));
    return folder;
}

void System::SetDataFolder(std::optional<std::filesystem::path> folder) {
    State().dataFolder = std::move(folder);
}

// ---------------------------------------------------------------- whole-file writes

Status System::WriteWholeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    // With the process id this gives each call its own temporary name: the first write in process
    // 4242, to "a.json", uses ".a.json.tmp-4242-0".
    static std::atomic<unsigned> counter{0};
    std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent, and the folder calls below need a real path.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Status::Error(fmt::format("cannot create folder {}: {}", folder.string(), ec.message()));

    std::filesystem::path temp = folder / fmt::format(".{}.tmp-{}-{}", file.filename().string(),
                                                      static_cast<long>(getpid()), counter++);
    // For failures before the target is replaced: removes the temporary file and leaves the target
    // as it was. The error number arrives by value, read before unlink can change errno.
    auto fail = [&](std::string_view step, int error) {
        ::unlink(temp.c_str());
        return Status::Error(
            fmt::format("cannot write {}: {} failed: {}", file.string(), step, ErrnoText(error)));
    };

    // O_EXCL refuses a name that already exists. That case returns without calling fail, so a file
    // this call did not create is not deleted.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return Status::Error(fmt::format("cannot write {}: cannot create {}: {}", file.string(),
                                         temp.string(), ErrnoText(errno)));
    size_t done = 0;
    // write may take fewer bytes than asked: with 10 bytes and a first result of 6, the next round
    // offers the last 4. Empty input skips the loop and gives an empty file.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept aside because close may overwrite errno.
            int error = errno;
            ::close(fd);
            return fail("write", error);
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        return fail("fsync", error);
    }
    if (::close(fd) != 0) return fail("close", errno);
    // rename swaps the target in one step, but only within one file system; hence the temporary
    // file in the same folder.
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("rename", errno);

    // The rename itself must reach the disk too, or a crash could bring back the old name.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Status::Ok();
}

Status System::WriteWholeFile(const std::filesystem::path& file, std::string_view text) {
    return WriteWholeFile(
        file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// ---------------------------------------------------------------- web addresses

std::string System::EscapeControlCharacters(std::string_view text) {
    std::string out;
    // Read as unsigned, bytes from 0x80 up, which make up UTF-8 characters, are kept as they are;
    // as negative signed values they would pass the < 0x20 test. Byte 0x07 becomes the four
    // characters "\x07".
    for (unsigned char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F)
            out += fmt::format("\\x{:02X}", c);
        else
            out.push_back(static_cast<char>(c));
    }
    return out;
}

bool System::IsWebAddress(std::string_view address) {
    std::string_view rest;
    if (address.starts_with("https://"))
        rest = address.substr(8);
    else if (address.starts_with("http://"))
        rest = address.substr(7);
    else
        return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    // User information ("https://a@b/") lets an address read as one host and open another.
    return !host.empty() && host.front() != ':' && host.find('@') == std::string_view::npos;
}

void System::SetAllowedWebAddresses(std::vector<std::string> addresses) {
    // The whole list is checked before it replaces the old one, so a throw leaves the old list in
    // force.
    for (const auto& address : addresses)
        if (!IsWebAddress(address))
            throw std::invalid_argument(fmt::format("allowed web address '{}' is not an http(s) address",
                                                    EscapeControlCharacters(address)));
    State().allowedAddresses = std::move(addresses);
}

const std::vector<std::string>& System::AllowedWebAddresses() {
    return State().allowedAddresses;
}

Status System::OpenWebAddress(std::string_view address) {
    const auto& allowed = State().allowedAddresses;
    std::string refusal;
    if (std::find(allowed.begin(), allowed.end(), address) == allowed.end())
        refusal = fmt::format("web address '{}' is not among the configured addresses",
                              EscapeControlCharacters(address));
    else if (!IsWebAddress(address))
        refusal = fmt::format("'{}' is not an http(s) address", EscapeControlCharacters(address));
    if (!refusal.empty()) {
        WriteLogLine(LogCategory::Ui, "Refused - " + refusal);
        return Status::Error(std::move(refusal));
    }
    std::vector<std::string> argv = {"xdg-open", std::string(address)};
    Status status = State().launcher ? State().launcher(argv) : SpawnDetached(argv);
    if (!status)
        Log(LogCategory::Ui, "Cannot open {}: {}", EscapeControlCharacters(address), status.Message());
    return status;
}

void System::SetLauncher(Launcher launcher) {
    State().launcher = std::move(launcher);
}

// Forks twice: the middle process exits at once, so the wait here is short and the program runs on
// by itself. The result tells whether exec worked, not how the program ended.
Status System::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return Status::Error("no program to run");
    // Everything the children need is prepared before fork: after it only exec-safe calls run.
    std::vector<char*> args;
    // The pointers borrow the strings in argv, which outlive the call. execvp asks for non-const
    // pointers but does not change the texts, and needs the closing null to find the end.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return Status::Error(fmt::format("pipe failed: {}", ErrnoText(errno)));

    pid_t child = ::fork();
    if (child < 0) {
        int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return Status::Error(fmt::format("fork failed: {}", ErrnoText(error)));
    }
    if (child == 0) {
        // Middle process: exits at once so the program is adopted by init and never left a zombie.
        ::close(report[0]);
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            ::execvp(args[0], args.data());
            int error = errno;
            // One int fits in the pipe's buffer, so this does not wait for the parent, which reads
            // only after reaping the middle process.
            ssize_t ignored = ::write(report[1], &error, sizeof error);
            (void)ignored;
            ::_exit(127);
        }
        // A failed second fork goes through the same pipe, so the caller sees it as "cannot run".
        if (grandchild < 0) {
            int error = errno;
            ssize_t ignored = ::write(report[1], &error, sizeof error);
            (void)ignored;
        }
        ::_exit(0);
    }
    ::close(report[1]);
    // The parent's own write end is closed by now; left open, it would keep the read below from
    // ever seeing the end of the pipe.
    int childStatus = 0;
    while (::waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    // Blocks until the grandchild has run exec or reported an error. End of pipe gives n = 0 and
    // means success; a full int is the errno of the step that failed.
    do {
        n = ::read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof error))
        return Status::Error(fmt::format("cannot run {}: {}", argv[0], ErrnoText(error)));
    return Status::Ok();
}

}  // namespace platform
