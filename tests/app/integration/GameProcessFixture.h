#pragma once
// The game binary run as a player would run it, headless, with a data folder of its own under a
// fresh temporary folder per test: its exit status and output, the screens it recorded, the
// states it dumped and the files of its store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Storage.h"
#include "progress/GameUser.h"
#include "progress/UserInfos.h"

#include "platform/Resources.h"
#include "platform/Storage.h"
#include "progress/GameUser.h"
#include "progress/UserInfos.h"

namespace game_process_test {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class GameProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("game-process-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "screens");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Headless with offscreen drawing; `drawn` false for the null backend (no pictures, faster).
    // `env` goes before the command ("LANGUAGE=fr").
    GameRun Game(const std::string& args, bool drawn = true, const std::string& env = "") {
        const std::string command = env + " " + std::string(GAME_BINARY) +
                                    (drawn ? " --headless" : " --null-backend") + " --data-dir " +
                                    (dir / "data").string() + " " + args + " >" + (dir / "out").string() +
                                    " 2>" + (dir / "err").string();
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir / "out"), ReadFile(dir / "err")};
    }
    // A player who has fought the tutorial battle, so the game opens on the main menu.
    void SeedReturningPlayer() {
        platform::Storage store(dir / "data" / platform::Storage::FILE_NAME);
        progress::GameUser::SetStorage(&store);
        progress::UserInfos user;
        user.LoadDatas();
        user.FinishTutorial(progress::TutorialStep::WAR_TUTORIAL);
        ASSERT_TRUE(user.Save());
        progress::GameUser::SetStorage(nullptr);
    }
    std::string Dump(const char* name) const {
        return R"({"step": "dump", "file": ")" + (dir / name).string() + R"("})";
    }
    fs::path Script(const std::string& json) {
        const fs::path file = dir / "script.json";
        std::ofstream(file) << json;
        return file;
    }
    // The screens recorded, by name without the number, in order.
    std::vector<std::string> Screens() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "screens"))
            if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
        std::sort(names.begin(), names.end());
        for (auto& name : names) name = name.substr(name.find('-') + 1);
        return names;
    }
    nlohmann::json State(const std::string& file) { return nlohmann::json::parse(ReadFile(dir / file)); }
    // The store's files and their bytes.
    std::map<std::string, std::string> Store() {
        std::map<std::string, std::string> files;
        if (fs::exists(dir / "data"))
            for (const auto& entry : fs::directory_iterator(dir / "data"))
                files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }

    fs::path dir;
};

}  // namespace game_process_test
