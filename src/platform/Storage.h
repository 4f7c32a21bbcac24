#pragma once
// Persistent key-value storage of strings and 32-bit integers: one SQLite file in the data
// folder. Writes are held in memory until Flush, which commits them all in one durable
// transaction (WAL, synchronous FULL), so a crash keeps either every write of a flush or none.
// A flush that fails is returned as an error and its writes stay pending for the next one.
// Only a file that SQLite opens and finds damaged, or that is not our store at all, is renamed
// aside with a timestamp and reported, never wiped; a file that cannot be opened (permissions,
// I/O errors, a full disk, a lock) is left where it is and the constructor throws.
// Opening a store makes the process ignore SIGXFSZ, so that writing past a file-size limit fails
// with an error the flush reports instead of killing the game without a word.
// Main thread only; one Storage per file per process.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Status.h"

struct sqlite3;

namespace platform {

// What opening a store found wrong with the file it had to set aside.
struct StorageSetAside {
    std::filesystem::path original;
    std::filesystem::path movedTo;
    std::string reason;
};

// What a key holds, typed as the file holds it: readers of records tell a damaged value (the
// wrong type) from an absent one with it.
struct StoredValue {
    enum class Kind { Absent, Text, Integer, Real, Blob, Null } kind = Kind::Absent;
    std::string bytes;  // the text, or the blob's bytes
    int64_t integer = 0;
    double real = 0;

    // "a BLOB of 12 bytes", "the integer 5000000000", ... for messages.
    std::string Describe() const;
};

class Storage {
public:
    static constexpr std::string_view FILE_NAME = "Storage.sqlite3";

    // Opens or creates the store file (and its folder). Throws std::runtime_error naming the file
    // and what is wrong when it cannot be opened, is read-only or locked by another process, or
    // is damaged and cannot be set aside.
    explicit Storage(std::filesystem::path file);
    // Flushes what is pending; a failure is logged, as nobody is left to tell.
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // The game's store, System::DataFolder()/FILE_NAME, opened on first use.
    static Storage& Instance();
    // Flushes and closes the game's store; the next Instance() opens it again from the current
    // data folder. For tests and for a change of data folder before anything was read.
    static void CloseInstance();

    void SetString(std::string_view key, std::string_view value);
    // The value, or `fallback` when the key is absent or holds anything but a text.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int32_t value);
    // The value, or `fallback` when the key is absent or holds anything but a 32-bit integer.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    // Pending write first, then the file.
    StoredValue Read(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    Status Flush();
    bool HasPendingWrites() const { return !pending_.empty(); }
    // A full integrity check of the file (slow on big stores; tools and tests).
    Status CheckIntegrity() const;

    const std::filesystem::path& File() const { return file_; }
    // Set when opening found the file unreadable and moved it aside.
    const std::optional<StorageSetAside>& SetAside() const { return setAside_; }
    // How long a flush waits for another connection's lock before it fails.
    void SetBusyTimeout(int milliseconds);

private:
    // A pending write, or what a key holds: nothing (deleted), a text or an integer.
    struct Value {
        enum class Kind { Deleted, Text, Int } kind = Kind::Deleted;
        std::string text;
        int32_t number = 0;
    };

    // Why an open failed, and whether the file itself is at fault (only then is it set aside).
    struct OpenProblem {
        std::string reason;
        bool damaged = false;
    };

    void OpenOrSetAside();
    std::optional<OpenProblem> TryOpen(bool create);
    void Close();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> pending_;
    std::optional<StorageSetAside> setAside_;
};

}  // namespace platform
