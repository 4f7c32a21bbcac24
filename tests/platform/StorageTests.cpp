#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/Storage.h"

namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("storage-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = folder_ / "store.sqlite3";
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            std::string name = entry.path().filename().string();
            if (name.find(".unreadable-") != std::string::npos && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                found.push_back(entry.path());
        }
        return found;
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(StorageTest, KeepsStringsAndIntegersAcrossReopenOnlyAfterFlush) {
    {
        platform::Storage store(file_);
        store.SetString("name", "Tom \xE5\xB0\x8F");
        store.SetInt("level", -7);
        store.SetString("gone", "x");
        EXPECT_EQ(store.GetString("name"), "Tom \xE5\xB0\x8F");  // pending writes are readable at once
        ASSERT_TRUE(store.Flush()) << "first flush";
        store.DeleteKey("gone");
        EXPECT_FALSE(store.HasKey("gone"));
        ASSERT_TRUE(store.Flush());
    }
    platform::Storage store(file_);
    EXPECT_FALSE(store.SetAside().has_value());
    EXPECT_EQ(store.GetString("name"), "Tom \xE5\xB0\x8F");
    EXPECT_EQ(store.GetInt("level"), -7);
    EXPECT_FALSE(store.HasKey("gone"));
    // A key read as the other kind, or absent, gives the fallback rather than a converted value.
    EXPECT_EQ(store.GetInt("name", 42), 42);
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetInt("missing", 3), 3);
    // A digits-only text stays a text.
    store.SetString("digits", "123");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("digits", -1), -1);
    EXPECT_EQ(store.GetString("digits"), "123");
    EXPECT_TRUE(store.CheckIntegrity());
}

TEST_F(StorageTest, FailedFlushIsReportedAndRetriedLater) {
    platform::Storage store(file_);
    store.SetBusyTimeout(50);
    store.SetString("gold", "100");
    ASSERT_TRUE(store.Flush());

    // Another connection holds the write lock: our flush cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    store.SetString("gold", "250");
    platform::Status status = store.Flush();
    EXPECT_FALSE(status.IsOk());
    EXPECT_NE(status.Message().find("flush failed"), std::string::npos) << status.Message();
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_EQ(store.GetString("gold"), "250");

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingWrites());

    platform::Storage reopened(folder_ / "store.sqlite3");
    EXPECT_EQ(reopened.GetString("gold"), "250");
}

// Each case spoils the store file in its own way; opening must keep the bad file and start afresh.
TEST_F(StorageTest, UnreadableFileIsSetAsideNotWiped) {
    struct Case {
        const char* name;
        void (*spoil)(const fs::path&);
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path& file) { std::ofstream(file, std::ios::binary) << std::string(8192, 'x'); }},
        {"damaged pages",
         [](const fs::path& file) {
             {
                 platform::Storage store(file);
                 for (int i = 0; i < 400; ++i)
                     store.SetString("key" + std::to_string(i), std::string(200, 'v'));
                 ASSERT_TRUE(store.Flush());
             }
             // Fold the log into the main file, then overwrite pages past the header.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
             std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
             out.seekp(4096);
             out << std::string(3 * 4096, '\xA5');
         }},
        {"someone else's table",
         [](const fs::path& file) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv (a INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        c.spoil(file_);
        auto before = fs::file_size(file_);

        platform::Storage store(file_);
        ASSERT_TRUE(store.SetAside().has_value());
        EXPECT_FALSE(store.SetAside()->reason.empty());
        auto aside = SetAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0], store.SetAside()->movedTo);
        EXPECT_EQ(fs::file_size(aside[0]), before);
        // The fresh store works.
        EXPECT_FALSE(store.HasKey("key1"));
        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Flush());
        EXPECT_TRUE(store.CheckIntegrity());
    }
}

// A child process writes and flushes, then is killed while it keeps writing more batches.
// Whatever was flushed must be there, and every batch must be all there or not at all.
TEST_F(StorageTest, SurvivesAProcessKilledInTheMiddleOfWriting) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            platform::Storage store(file_);
            store.SetString("first", "kept");
            store.SetInt("batch", 0);
            if (!store.Flush()) ::_exit(2);
            char signal = 1;
            if (::write(ready[1], &signal, 1) != 1) ::_exit(3);
            for (int batch = 1;; ++batch) {
                for (int k = 0; k < 50; ++k)
                    store.SetString("k" + std::to_string(k), std::to_string(batch) + std::string(500, '.'));
                store.SetInt("batch", batch);
                if (!store.Flush()) ::_exit(4);
            }
        }
        ::close(ready[1]);
        char signal = 0;
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 40 * round));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with " << status;

        platform::Storage store(file_);
        EXPECT_FALSE(store.SetAside().has_value());
        EXPECT_TRUE(store.CheckIntegrity());
        EXPECT_EQ(store.GetString("first"), "kept");
        int batch = store.GetInt("batch", -1);
        ASSERT_GE(batch, 0);
        for (int k = 0; k < 50; ++k) {
            std::string value = store.GetString("k" + std::to_string(k));
            if (batch == 0)
                EXPECT_EQ(value, "");
            else
                EXPECT_EQ(value, std::to_string(batch) + std::string(500, '.')) << "key " << k;
        }
    }
}

}  // namespace
