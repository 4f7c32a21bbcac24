#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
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

// What a child process made of its part: its exit code (128 + the signal when killed) and
// the text it sent back.
struct ChildResult {
    int code = -1;
    std::string text;
};

// Runs `body` in a forked child, so that lowered limits and a dropped user stay there.
ChildResult RunInChild(const std::function<int(std::string&)>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string text;
        int code = body(text);
        if (::write(pipeFds[1], text.data(), text.size()) < 0) code = 99;
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.text.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Child codes of the open-failure cases.
constexpr int kThrew = 10, kOpened = 11, kCannotDropUser = 77, kNoDiskOfItsOwn = 78;

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A store file that cannot be opened for reasons outside the file (another owner's mode, a
// read-only file, a file-size limit reached while opening) is left where it is: the open fails
// with a message naming the file and the reason, and nothing is set aside.
TEST_F(StorageTest, AHealthyStoreThatCannotBeOpenedIsLeftInPlace) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        mode_t mode;       // of the store file
        rlim_t sizeLimit;  // RLIM_INFINITY: none
        const char* said;  // in the message
    };
    // As root the child runs as "nobody" on a file that stays root's, which shuts it out as the
    // mode of a file of another owner would.
    const Case cases[] = {
        {"unreadable", static_cast<mode_t>(root ? 0600 : 0000), RLIM_INFINITY, "Permission denied"},
        {"read-only", static_cast<mode_t>(root ? 0644 : 0444), RLIM_INFINITY, "read-only"},
        {"file-size limit while opening", 0644, 0, "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        {
            platform::Storage store(file_);
            store.SetString("gold", "12345");
            ASSERT_TRUE(store.Flush());
        }
        ASSERT_TRUE(fs::exists(file_));
        const std::string before = FileBytes(file_);
        ::chmod(folder_.c_str(), 0777);  // the folder is the player's: renaming in it is allowed
        ::chmod(file_.c_str(), c.mode);
        const bool dropUser = c.sizeLimit == RLIM_INFINITY && root;

        ChildResult result = RunInChild([&](std::string& text) {
            if (dropUser && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kCannotDropUser;
            if (c.sizeLimit != RLIM_INFINITY) {
                rlimit limit{c.sizeLimit, c.sizeLimit};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kCannotDropUser;
            }
            try {
                platform::Storage store(file_);
                text = store.SetAside() ? "set aside" : store.GetString("gold");
                return kOpened;
            } catch (const std::runtime_error& e) {
                text = e.what();
                return kThrew;
            }
        });
        if (result.code == kCannotDropUser) GTEST_SKIP() << "cannot drop to another user here";
        ASSERT_EQ(result.code, kThrew) << result.text;
        EXPECT_NE(result.text.find(file_.string()), std::string::npos) << result.text;
        EXPECT_NE(result.text.find(c.said), std::string::npos) << result.text;
        EXPECT_TRUE(SetAsideFiles().empty());
        ::chmod(file_.c_str(), 0644);
        EXPECT_EQ(FileBytes(file_), before);
        platform::Storage store(file_);
        EXPECT_FALSE(store.SetAside().has_value());
        EXPECT_EQ(store.GetString("gold"), "12345");
    }
}

// A full disk says nothing about the file either: the open fails naming the file and the
// reason, nothing is set aside, and once space is freed the store opens with everything in it.
// The disk is a small tmpfs in the child's own mount namespace.
TEST_F(StorageTest, AFullDiskLeavesTheStoreInPlaceAndSaysSo) {
    ChildResult result = RunInChild([&](std::string& text) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k") != 0)
            return kNoDiskOfItsOwn;
        {
            platform::Storage store(file_);
            store.SetString("gold", "12345");
            if (!store.Flush()) return 20;
        }
        const std::string before = FileBytes(file_);
        {
            std::ofstream fill(folder_ / "fill", std::ios::binary);
            const std::string block(4096, 'f');
            while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
            }
        }
        try {
            platform::Storage store(file_);
            text = "opened on a full disk";
            return kOpened;
        } catch (const std::runtime_error& e) {
            text = e.what();
        }
        if (!SetAsideFiles().empty()) return 21;
        if (FileBytes(file_) != before) return 22;
        fs::remove(folder_ / "fill");
        platform::Storage store(file_);
        if (store.SetAside() || store.GetString("gold") != "12345") return 23;
        return kThrew;
    });
    if (result.code == kNoDiskOfItsOwn) GTEST_SKIP() << "cannot mount a small disk here";
    ASSERT_EQ(result.code, kThrew) << result.text;
    EXPECT_NE(result.text.find(file_.string()), std::string::npos) << result.text;
    EXPECT_NE(result.text.find("No space left on device"), std::string::npos) << result.text;
}

// Another process holds the store's lock past the open's wait: the open fails saying so, and
// the store is left whole where it is.
TEST_F(StorageTest, AStoreLockedByAnotherProcessIsLeftInPlaceAndNamed) {
    {
        platform::Storage store(file_);
        store.SetString("gold", "12345");
        ASSERT_TRUE(store.Flush());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM kv",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    try {
        platform::Storage store(file_);
        ADD_FAILURE() << "opened a store another connection holds";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file_.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("in use by another process"), std::string::npos) << e.what();
    }
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(SetAsideFiles().empty());
    platform::Storage store(file_);
    EXPECT_FALSE(store.SetAside().has_value());
    EXPECT_EQ(store.GetString("gold"), "12345");
}

// Writing past a file-size limit raises SIGXFSZ, which by default kills the process without a
// word; the store ignores it, so the flush fails with an error and the earlier data stay.
TEST_F(StorageTest, AFlushBeyondTheFileSizeLimitFailsWithAnErrorInsteadOfKilling) {
    {
        platform::Storage store(file_);
        store.SetString("gold", "100");
        ASSERT_TRUE(store.Flush());
    }
    ChildResult result = RunInChild([&](std::string& text) {
        platform::Storage store(file_);
        rlimit limit{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kCannotDropUser;
        store.SetString("gold", std::string(1024 * 1024, '9'));
        platform::Status status = store.Flush();
        text = status.Message();
        return status ? kOpened : kThrew;
    });
    ASSERT_EQ(result.code, kThrew) << "child ended with " << result.code << ": " << result.text;
    EXPECT_NE(result.text.find("flush failed"), std::string::npos) << result.text;
    platform::Storage store(file_);
    EXPECT_FALSE(store.SetAside().has_value());
    EXPECT_TRUE(store.CheckIntegrity());
    EXPECT_EQ(store.GetString("gold"), "100");
}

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
