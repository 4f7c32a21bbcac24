#pragma once
// The presentation's battle managers (unit animations, particles) as the war's order of work
// resets, fills, updates and clears them, the side colours it gives the two sides, and the
// battle scene's music. Implemented by the presentation; nothing here may change simulation
// state. Main thread only.
#include <cstdint>

namespace battle {

struct PlayerInfos;

class IWarPresentation {
public:
    virtual ~IWarPresentation() = default;
    // `colorGroupId` 0 is the player's side, 1 the opponent's.
    virtual void SetupSideColors(PlayerInfos& playerInfos, int32_t colorGroupId) = 0;
    // Loading step 0, after the battle's own managers: unit animations, then particles.
    virtual void Reset() = 0;
    // Loading step 2, last: the particles learn the side the local player watches from.
    virtual void ApplyWarDatas(bool localPlayerIsPlayerSide) = 0;
    // Every frame the battle moves: unit animations, then particles.
    virtual void Update_PerFrame() = 0;
    // The war's end, last: particles, then unit animations.
    virtual void Clear() = 0;
    // The battle scene starts and ends; nothing without an audio controller.
    virtual void PlayBgMusic() = 0;
    virtual void StopBgMusic() = 0;
};

}  // namespace battle
