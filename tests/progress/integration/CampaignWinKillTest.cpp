// A child process plays campaign wins through the real result path (WarResult into the game's
// progress record and stored campaign level, saved as the war saves them) and is killed with
// SIGKILL at random moments. After each kill every record must read back, and the passed levels
// must equal the rewarded wins: a level passed without its reward, or a reward without its level,
// is progress lost. GAME_KILLS sets the number of kills (a few dozen by default).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "battle/WarResult.h"
#include "battle/WarUtils.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/Storage.h"
#include "progress/GameUser.h"
#include "progress/ProgressFixture.h"
#include "progress/ProgressWarResultRecord.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"

namespace progress_test {
namespace {

using battle::PlayerWarResultType;
using battle::WarResult;
using progress::GameUser;

// Never reached, so every win passes a level.
constexpr int32_t kEndlessCampaign = 1 << 30;
constexpr int32_t kStartGold = 200;

int KillCount() {
    const char* text = std::getenv("GAME_KILLS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 40;
}

// One of the player's commanders stands to the end; one enemy formation of level 0 falls.
const std::vector<WarResult::Item>& Items() {
    static const std::vector<WarResult::Item> items = {
        {true, TroopType::CMD_SWORDSMAN_1, 0, false},
        {false, TroopType::CMD_ARCHER_1, 0, true},
    };
    return items;
}

// The child: wins for ever, each win saved as the war saves it; tells the parent once it runs.
[[noreturn]] void PlayWinsUntilKilled(const std::filesystem::path& file, int ready) {
    platform::Storage store(file);
    GameUser::SetStorage(&store);
    progress::UserInfos::Instance().LoadDatas();
    progress::UGCInfos::Instance().LoadDatas();
    char signal = 1;
    if (::write(ready, &signal, 1) != 1) ::_exit(3);
    ::close(ready);
    progress::ProgressWarResultRecord target([] { return kEndlessCampaign; });
    for (;;) {
        WarResult result;
        result.playerWarResult = PlayerWarResultType::WIN;
        result.ApplyWarResult(WarResult::WAR_BATTLE_TYPE_CAMPAIGN, Items(), target);
    }
}

struct Found {
    int32_t wins = 0;
    std::string problem;  // empty when every record read back and agreed
};

Found ReadBack(const std::filesystem::path& file, UiRecorder& ui) {
    platform::Storage store(file);
    GameUser::SetStorage(&store);
    Found found;
    auto fail = [&](std::string text) {
        if (found.problem.empty()) found.problem = std::move(text);
    };
    if (store.SetAside()) fail("the store was set aside: " + store.SetAside()->reason);
    if (platform::Status integrity = store.CheckIntegrity(); !integrity) fail(integrity.Message());
    core::ClientEventManager bus;
    progress::UserInfos user(bus);
    progress::UGCInfos record(bus);
    user.LoadDatas();
    record.LoadDatas();
    if (!ui.problems.empty()) fail("a record did not read back: " + ui.problems.front().reason);

    const int32_t coins = battle::WarUtils::COINS_REWARDS_REFS_LEVELS[0].GetVal();
    const int32_t gems = battle::WarUtils::DIAMONDS_REWARDS_REFS_LEVELS[0].GetVal();
    const int32_t earned = record.GetGold() - kStartGold;
    found.wins = earned / coins;
    const int32_t level = GameUser::GetCurLevel();
    const int32_t score = record.GetFormationInfosByType(TroopType::CMD_SWORDSMAN_1).MatchScore();
    if (earned % coins != 0 || record.GetGem() != found.wins * gems || score != found.wins * 2 ||
        level != found.wins)
        fail("passed level " + std::to_string(level) + " against " + std::to_string(found.wins) +
             " rewarded wins (gold " + std::to_string(record.GetGold()) + ", gems " +
             std::to_string(record.GetGem()) + ", score " + std::to_string(score) + ")");
    GameUser::SetStorage(nullptr);
    return found;
}

TEST(CampaignWinKill, EveryKillLeavesThePassedLevelsEqualToTheRewardedWins) {
    data::TroopsManager::Instance().LoadDatas();
    data::WarBaseManager::Instance().LoadDatas();
    data::FormationManager::Instance().LoadDatas();
    const auto folder =
        std::filesystem::temp_directory_path() / ("campaign-kill-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "store.sqlite3";
    UiRecorder ui;
    progress::ProgressUi::SetCurrent(&ui);

    const int kills = KillCount();
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int32_t wins = 0;
    int idleKills = 0;  // kills after which no further win had been saved
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 1; kill <= kills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            PlayWinsUntilKilled(file, ready[1]);
        }
        ::close(ready[1]);
        char signal = 0;
        ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the child did not start";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own with " << status;

        ui.problems.clear();
        Found found = ReadBack(file, ui);
        ASSERT_TRUE(found.problem.empty()) << "after kill " << kill << ": " << found.problem;
        ASSERT_GE(found.wins, wins) << "after kill " << kill << ": saved wins were lost";
        if (found.wins == wins) ++idleKills;
        wins = found.wins;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d kills in %.1f s: %d wins saved, %.1f per kill, %d kills before a further win was saved\n",
                kills, seconds, wins, static_cast<double>(wins) / kills, idleKills);
    EXPECT_GT(wins, 0) << "the child never saved a win: the kills tested nothing";
    progress::ProgressUi::SetCurrent(nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace progress_test
