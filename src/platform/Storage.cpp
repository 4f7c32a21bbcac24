#include "platform/Storage.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/Log.h"
#include "platform/System.h"

namespace platform {
namespace {

constexpr int kDefaultBusyTimeoutMs = 2000;

// Keys and values live in one table. The value column has no declared type, so SQLite keeps
// each value's own storage class: INTEGER for SetInt, TEXT for SetString.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK; }
    int PrepareCode() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    std::string Error() const { return sqlite3_errmsg(db_); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Result of a SQL step that yields at most one text row.
struct Answer {
    int code = SQLITE_OK;
    std::string text;
    std::string error;
};

Answer QueryText(sqlite3* db, const char* sql) {
    Answer answer;
    Statement stmt(db, sql);
    if (!stmt.Ok()) return {stmt.PrepareCode(), {}, stmt.Error()};
    int rc = sqlite3_step(stmt.Get());
    if (rc == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(stmt.Get(), 0))
            answer.text = reinterpret_cast<const char*>(text);
        return answer;
    }
    if (rc != SQLITE_DONE) return {rc, {}, stmt.Error()};
    return answer;
}

bool IsBusy(int code) {
    return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
}

// The codes that say the file's content is at fault. Everything else (permissions, I/O, a full
// disk, memory) says nothing about the file, which must then stay where it is.
bool IsDamage(int code) {
    return (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB;
}

// SQLite's message, with the system's reason when the failure came from a system call.
std::string ErrorText(sqlite3* db, int code) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    int error = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (error != 0) text += fmt::format(" ({})", std::strerror(error));
    return text;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &utc);
    return text;
}

std::unique_ptr<Storage>& InstanceSlot() {
    static std::unique_ptr<Storage> instance;
    return instance;
}

}  // namespace

Storage::Storage(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec)
        throw std::runtime_error(
            fmt::format("storage {}: cannot create its folder: {}", file_.string(), ec.message()));
    OpenOrSetAside();
}

Storage::~Storage() {
    if (db_ != nullptr && HasPendingWrites()) {
        Status status = Flush();
        if (!status) WriteLogLine(LogCategory::Save, status.Message());
    }
    Close();
}

Storage& Storage::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot = std::make_unique<Storage>(System::DataFolder() / FILE_NAME);
    return *slot;
}

void Storage::CloseInstance() {
    InstanceSlot().reset();
}

void Storage::Close() {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::optional<Storage::OpenProblem> Storage::TryOpen(bool create) {
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        OpenProblem problem{ErrorText(db_, rc), IsDamage(rc)};
        Close();
        return problem;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kDefaultBusyTimeoutMs);
    // SQLite falls back to reading when it may not write; a store we cannot save into is no store.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Close();
        return OpenProblem{"the file is read-only to this user", false};
    }

    auto check = [&](const char* sql, const char* expected) -> std::optional<OpenProblem> {
        Answer answer = QueryText(db_, sql);
        if (IsBusy(answer.code)) {
            // The constructor throws, so nobody else would close the connection.
            Close();
            throw std::runtime_error(
                fmt::format("storage {}: in use by another process ({})", file_.string(), answer.error));
        }
        if (answer.code != SQLITE_OK) {
            int error = sqlite3_system_errno(db_);
            return OpenProblem{
                error != 0 ? fmt::format("{} ({})", answer.error, std::strerror(error)) : answer.error,
                IsDamage(answer.code)};
        }
        if (expected != nullptr && answer.text != expected)
            return OpenProblem{
                fmt::format("{} gave '{}'", sql, answer.text.substr(0, answer.text.find('\n'))),
                std::string_view(sql) == "PRAGMA quick_check"};
        return std::nullopt;
    };
    std::optional<OpenProblem> problem = check("PRAGMA journal_mode=WAL", "wal");
    if (!problem) problem = check("PRAGMA synchronous=FULL", nullptr);
    if (!problem) problem = check("PRAGMA quick_check", "ok");
    if (!problem) problem = check(kCreateTable, nullptr);
    if (!problem) {
        // A table of that name made by something else is not our store either.
        Statement probe(db_, "SELECT key, value FROM kv LIMIT 0");
        if (!probe.Ok())
            problem = OpenProblem{
                probe.Error(), (probe.PrepareCode() & 0xFF) == SQLITE_ERROR || IsDamage(probe.PrepareCode())};
    }
    if (problem) Close();
    return problem;
}

void Storage::OpenOrSetAside() {
    // A write past a file-size limit then fails with EFBIG, which the flush reports.
    std::signal(SIGXFSZ, SIG_IGN);
    std::error_code ec;
    bool exists = std::filesystem::exists(file_, ec);
    std::optional<OpenProblem> problem = TryOpen(!exists);
    if (!problem) return;
    if (!exists)
        throw std::runtime_error(
            fmt::format("storage {}: cannot create the store: {}", file_.string(), problem->reason));
    if (!problem->damaged)
        throw std::runtime_error(fmt::format(
            "storage {}: cannot be opened: {}. The file was left as it is; the game can start once "
            "this is put right.",
            file_.string(), problem->reason));

    // Keep the damaged file (and its journal files, under matching names) for a later rescue.
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = file_;
        aside += n == 1 ? fmt::format(".unreadable-{}", Timestamp())
                        : fmt::format(".unreadable-{}-{}", Timestamp(), n);
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(file_, aside, ec);
    if (ec)
        throw std::runtime_error(fmt::format("storage {}: unreadable ({}) and cannot be set aside: {}",
                                             file_.string(), problem->reason, ec.message()));
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = file_;
        companion += suffix;
        if (std::filesystem::exists(companion, ec)) {
            std::filesystem::path target = aside;
            target += suffix;
            std::filesystem::rename(companion, target, ec);
        }
    }
    setAside_ = StorageSetAside{file_, aside, problem->reason};
    WriteLogLine(LogCategory::Save,
                 fmt::format("storage {}: unreadable ({}); kept as {} and started a new store",
                             file_.string(), problem->reason, aside.string()));

    if (auto again = TryOpen(true))
        throw std::runtime_error(
            fmt::format("storage {}: cannot create the store: {}", file_.string(), again->reason));
}

void Storage::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

StoredValue Storage::Read(std::string_view key) const {
    if (auto it = pending_.find(key); it != pending_.end()) {
        const Value& value = it->second;
        switch (value.kind) {
            case Value::Kind::Text:
                return StoredValue{StoredValue::Kind::Text, value.text, 0, 0};
            case Value::Kind::Int:
                return StoredValue{StoredValue::Kind::Integer, {}, value.number, 0};
            case Value::Kind::Deleted:
                return StoredValue{};
        }
    }
    Statement stmt(db_, "SELECT value FROM kv WHERE key = ?1");
    if (!stmt.Ok()) throw std::runtime_error(fmt::format("storage {}: {}", file_.string(), stmt.Error()));
    stmt.BindText(1, key);
    int rc = sqlite3_step(stmt.Get());
    if (rc == SQLITE_DONE) return StoredValue{};
    if (rc != SQLITE_ROW)
        throw std::runtime_error(
            fmt::format("storage {}: reading key {}: {}", file_.string(), key, stmt.Error()));
    sqlite3_stmt* row = stmt.Get();
    auto bytes = [row] {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(row, 0));
        return data == nullptr ? std::string()
                               : std::string(data, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    };
    switch (sqlite3_column_type(row, 0)) {
        case SQLITE_INTEGER:
            return StoredValue{StoredValue::Kind::Integer, {}, sqlite3_column_int64(row, 0), 0};
        case SQLITE_FLOAT:
            return StoredValue{StoredValue::Kind::Real, {}, 0, sqlite3_column_double(row, 0)};
        case SQLITE_TEXT:
            return StoredValue{StoredValue::Kind::Text, bytes(), 0, 0};
        case SQLITE_BLOB:
            return StoredValue{StoredValue::Kind::Blob, bytes(), 0, 0};
        default:
            return StoredValue{StoredValue::Kind::Null, {}, 0, 0};
    }
}

std::string StoredValue::Describe() const {
    switch (kind) {
        case Kind::Absent:
            return "nothing";
        case Kind::Text:
            return fmt::format("a text of {} bytes", bytes.size());
        case Kind::Integer:
            return fmt::format("the integer {}", integer);
        case Kind::Real:
            return fmt::format("the real number {}", real);
        case Kind::Blob:
            return fmt::format("a BLOB of {} bytes", bytes.size());
        case Kind::Null:
            return "NULL";
    }
    return "an unknown value";
}

void Storage::SetString(std::string_view key, std::string_view value) {
    pending_.insert_or_assign(std::string(key), Value{Value::Kind::Text, std::string(value), 0});
}

std::string Storage::GetString(std::string_view key, std::string_view fallback) const {
    StoredValue value = Read(key);
    return value.kind == StoredValue::Kind::Text ? value.bytes : std::string(fallback);
}

void Storage::SetInt(std::string_view key, int32_t value) {
    pending_.insert_or_assign(std::string(key), Value{Value::Kind::Int, {}, value});
}

int32_t Storage::GetInt(std::string_view key, int32_t fallback) const {
    StoredValue value = Read(key);
    bool fits = value.integer >= std::numeric_limits<int32_t>::min() &&
                value.integer <= std::numeric_limits<int32_t>::max();
    return value.kind == StoredValue::Kind::Integer && fits ? static_cast<int32_t>(value.integer) : fallback;
}

bool Storage::HasKey(std::string_view key) const {
    return Read(key).kind != StoredValue::Kind::Absent;
}

void Storage::DeleteKey(std::string_view key) {
    pending_.insert_or_assign(std::string(key), Value{});
}

Status Storage::Flush() {
    if (pending_.empty()) return Status::Ok();
    auto failed = [&](std::string_view step) {
        std::string message =
            fmt::format("storage {}: flush failed at {}: {}", file_.string(), step, sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return Status::Error(std::move(message));
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("begin");
    {
        Statement put(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
        Statement remove(db_, "DELETE FROM kv WHERE key = ?1");
        if (!put.Ok() || !remove.Ok()) return failed("prepare");
        for (const auto& [key, value] : pending_) {
            Statement& stmt = value.kind == Value::Kind::Deleted ? remove : put;
            sqlite3_reset(stmt.Get());
            sqlite3_clear_bindings(stmt.Get());
            stmt.BindText(1, key);
            if (value.kind == Value::Kind::Text) stmt.BindText(2, value.text);
            if (value.kind == Value::Kind::Int) sqlite3_bind_int(stmt.Get(), 2, value.number);
            if (sqlite3_step(stmt.Get()) != SQLITE_DONE) return failed(fmt::format("key {}", key));
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("commit");
    pending_.clear();
    Log(LogCategory::Save, "Storage flushed - {}", file_.string());
    return Status::Ok();
}

Status Storage::CheckIntegrity() const {
    Answer answer = QueryText(db_, "PRAGMA integrity_check");
    if (answer.code != SQLITE_OK) return Status::Error(answer.error);
    if (answer.text != "ok") return Status::Error(answer.text);
    return Status::Ok();
}

}  // namespace platform
