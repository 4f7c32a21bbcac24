#pragma once
// A whole session with no person (`--autoplay`): the launch, the tutorial battle with the
// player's side fought by a side AI, its result, the main menu, one normal and one campaign
// battle, back to the main menu, and a round of its settings, credits and name windows. Its
// phases give the GameDriver script steps one after another (a phase is chosen when the one
// before is done, so it can look at what the screen shows), and
// it keeps the books of each battle: one summary line per battle (type, result, ticks, frames,
// and the trophy, gold and gem changes) printed when the battle's result is in. With a screens
// folder it adds the shots that no new window marks: the battle under way with a formation
// selected. Made by the frame loop with the driver; AfterFrame before the driver's. Main
// thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace app {

class GameDriver;

class Autoplay {
public:
    static constexpr int32_t SESSION_BATTLES = 3;

    Autoplay(platform::Engine& engine, GameDriver& driver);

    void AfterFrame();
    // Every phase done and every battle of the session ended with a result.
    bool Finished() const;
    // 0 once finished, 1 otherwise.
    int ExitStatus() const { return Finished() ? 0 : 1; }
    const std::vector<std::string>& Summaries() const { return summaries_; }

private:
    struct BattleStart {
        int64_t frame = 0;
        int32_t gold = 0;
        int32_t gems = 0;
        int32_t trophies = 0;
    };
    void AddBattle(const char* menuButton, bool showSelection);
    void AddWindowTour();
    void Steps(std::string json);
    void OnBattleStarted();
    void OnResultShown();

    platform::Engine& engine_;
    GameDriver& driver_;
    std::vector<std::function<void()>> phases_;
    size_t nextPhase_ = 0;
    bool inBattle_ = false;
    bool resultShown_ = false;
    BattleStart start_;
    std::vector<std::string> summaries_;
};

}  // namespace app
