#pragma once
// Shared set-up of the record tests: a store file of its own, a commander table (every kind
// but CMD_HARP_1, which stands for "a commander without data"; NIJASU and WITCH priced in gems),
// a bus of its own with an event log, and a screen stand-in that writes down what it was asked.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClientEventManager.h"
#include "data/SourceRecord.h"
#include "data/WarBaseData.h"
#include "data/WarBaseManager.h"
#include "platform/Storage.h"
#include "progress/GameUser.h"
#include "progress/ProgressUi.h"

namespace progress_test {

using data::TroopType;

// Little-endian byte strings written field by field.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& u8(int value) {
        v.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    Bytes& i32(int64_t value) {
        auto u = static_cast<uint32_t>(value);
        for (int s = 0; s < 32; s += 8) v.push_back(static_cast<uint8_t>(u >> s));
        return *this;
    }
    // UTF-16LE of ASCII text with its byte count; -1 for the empty text.
    Bytes& str(std::string_view ascii) {
        if (ascii.empty()) return i32(-1);
        i32(static_cast<int32_t>(ascii.size() * 2));
        for (char c : ascii) u8(c).u8(0);
        return *this;
    }
};

// The stored form of a masked value: plain XOR mask, both as unsigned 32-bit.
inline uint32_t Masked(int64_t plain, uint32_t mask) {
    return static_cast<uint32_t>(plain) ^ mask;
}

class UiRecorder : public progress::ProgressUi {
public:
    std::vector<std::string> calls;
    std::function<void()> lastOk;
    std::vector<progress::RecordProblem> problems;
    bool inputIgnored = false;

    std::string Localise(std::string_view key) override { return "[" + std::string(key) + "]"; }
    void ShowReceivedGoldsMsg(int32_t golds) override { calls.push_back("golds " + std::to_string(golds)); }
    void ShowReceivedGemsMsg(int32_t gems) override { calls.push_back("gems " + std::to_string(gems)); }
    void ShowWarning(std::string_view key) override { calls.push_back("warning " + std::string(key)); }
    void ShowConfirmationWnd(std::string_view info, std::string_view ok, std::string_view cancel,
                             std::function<void()> onOk, std::function<void()>) override {
        calls.push_back("dialog " + std::string(info) + "|" + std::string(ok) + "|" + std::string(cancel));
        lastOk = std::move(onOk);
    }
    void OpenStoreWnd() override { calls.push_back("store"); }
    void SetIgnoreAllInput(bool ignore) override {
        inputIgnored = ignore;
        calls.push_back(ignore ? "block" : "unblock");
    }
    void ShowRecordProblem(const progress::RecordProblem& problem) override { problems.push_back(problem); }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// Every event the records fire, in order, with the argument's integer or object address.
class EventLog {
public:
    struct Entry {
        core::ClientEvent event;
        core::EventArg arg;
    };
    explicit EventLog(core::ClientEventManager& bus) : bus_(bus) {
        for (int e = 0; e < core::CLIENT_EVENT_COUNT; ++e) {
            listeners_.push_back(
                std::make_unique<Listener>(Listener{static_cast<core::ClientEvent>(e), this}));
            bus_.Register(static_cast<core::ClientEvent>(e),
                          core::ClientEventCallback(listeners_.back().get(), &Listener::On));
        }
    }
    ~EventLog() {
        for (auto& l : listeners_)
            bus_.Unregister(l->event, core::ClientEventCallback(l.get(), &Listener::On));
    }
    std::vector<int> Kinds() const {
        std::vector<int> kinds;
        for (const auto& e : entries) kinds.push_back(static_cast<int>(e.event));
        return kinds;
    }
    void Clear() { entries.clear(); }

    std::vector<Entry> entries;

private:
    struct Listener {
        core::ClientEvent event;
        EventLog* log;
        void On(core::EventArg arg) { log->entries.push_back({event, arg}); }
    };
    core::ClientEventManager& bus_;
    std::vector<std::unique_ptr<Listener>> listeners_;
};

inline void LoadCommanderTable() {
    std::vector<data::WarBaseData> records;
    for (int type = 151; type <= 161; ++type) {
        bool gems = type == 160 || type == 161;
        nlohmann::json row = {{"name", "CMD_" + std::to_string(type)},
                              {"hitpoints", 1000},
                              {"attack", 30},
                              {"blockChance", 100},
                              {"hitRate", 950},
                              {"criticalChance", 80},
                              {"dodgeChance", 40},
                              {"movementSpeed", 3},
                              {"hitSpeed", 4},
                              {"attackRange", 1},
                              {"bulletRadius", 0},
                              {"bulletType", "NORMAL_SINGLE"},
                              {"moneyType", gems ? 1 : 0},
                              {"bgSize", 1.0}};
        records.emplace_back(static_cast<TroopType>(type),
                             data::SourceRecord(row, "commanders.json", std::to_string(type)));
    }
    data::WarBaseManager::Instance().LoadDatas(data::WarBaseManager::WriteRecords(records),
                                               "test commanders");
}

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadCommanderTable();
        folder_ = std::filesystem::temp_directory_path() /
                  ("progress-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        OpenStore();
        progress::ProgressUi::SetCurrent(&ui);
    }
    void TearDown() override {
        progress::ProgressUi::SetCurrent(nullptr);
        progress::GameUser::SetStorage(nullptr);
        store.reset();
        std::filesystem::remove_all(folder_);
    }
    // Closes and reopens the store file, as a restart would.
    void OpenStore() {
        progress::GameUser::SetStorage(nullptr);
        store.reset();
        store = std::make_unique<platform::Storage>(folder_ / "store.sqlite3");
        progress::GameUser::SetStorage(store.get());
    }
    // Writes `sqlValue` (an SQL literal of any type) under `key` straight into the file, as another
    // program or a damaged write could have left it, then reopens the store.
    void StoreRaw(const std::string& key, const std::string& sqlValue) {
        progress::GameUser::SetStorage(nullptr);
        store.reset();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder_ / "store.sqlite3").c_str(), &db), SQLITE_OK);
        std::string sql = "INSERT OR REPLACE INTO kv (key, value) VALUES ('" + key + "', " + sqlValue + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        OpenStore();
    }
    void StoreHex(const char* key, const std::vector<uint8_t>& bytes) {
        store->SetString(key, progress::GameUser::ConvertBytesToHexStr(bytes));
        ASSERT_TRUE(store->Flush());
    }
    std::vector<uint8_t> StoredBytes(const char* key) {
        return progress::GameUser::ConvertHexStrToBytes(store->GetString(key), key);
    }

    std::filesystem::path folder_;
    std::unique_ptr<platform::Storage> store;
    core::ClientEventManager bus;
    EventLog events{bus};
    UiRecorder ui;
};

}  // namespace progress_test
