#pragma once
// A whole session with no person (`--autoplay`): the launch, the tutorial battle with the
// player's side fought by a side AI, its result, the main menu, one normal and one campaign
// battle, back to the main menu. It is a script made in code, run by the GameDriver like any
// other, plus the bookkeeping of each battle: one summary line per battle (type, result, ticks,
// frames, and the trophy, gold and gem changes) printed when its result window comes up.
// Made by the frame loop with the driver; AfterFrame before the driver's. Main thread only.
#include <cstdint>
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
    bool Finished() const { return static_cast<int32_t>(summaries_.size()) == SESSION_BATTLES; }
    // 0 once every battle of the session ended with a result, 1 otherwise.
    int ExitStatus() const { return Finished() ? 0 : 1; }
    const std::vector<std::string>& Summaries() const { return summaries_; }

private:
    struct BattleStart {
        int64_t frame = 0;
        int32_t gold = 0;
        int32_t gems = 0;
        int32_t trophies = 0;
    };
    void OnBattleStarted();
    void OnResultShown();

    platform::Engine& engine_;
    GameDriver& driver_;
    bool inBattle_ = false;
    bool resultShown_ = false;
    BattleStart start_;
    std::vector<std::string> summaries_;
};

}  // namespace app
