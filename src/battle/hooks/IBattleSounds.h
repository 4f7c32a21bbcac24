#pragma once
// The battle's sound cues. Implemented by the audio controller, which may drop a cue (muted,
// effect player busy); nothing comes back to the battle.
namespace battle {

class IBattleSounds {
public:
    virtual ~IBattleSounds() = default;
    // Every troop and commander attack; `isMeleeATK` when the attacker's range is below 3.
    virtual void PlayATKSound(bool isMeleeATK) = 0;
};

}  // namespace battle
