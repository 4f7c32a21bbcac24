/*
 * Keeps five independent slots, one for each kind of battle presentation, and hands out whatever
 * each currently holds. Every slot starts on a silent object with static lifetime and returns to
 * it when null is installed, so the accessors can dereference without a check. The silent objects
 * draw and play nothing: they answer creation requests with null and colour requests with white.
 * Slots do not own what is installed, and swapping one neither informs nor destroys the previous
 * object.
 */
#include "battle/hooks/BattleHooks.h"

namespace battle {

namespace {

const platform::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

class SilentParticles final : public IWarParticles {
public:
    IWarParticle* CreateFloorParticle(const platform::Vec3&, const std::optional<platform::Vec3>&, float,
                                      data::WarParticleType, float, float, const platform::Quat&,
                                      const platform::Color&) override {
        // Null is a normal answer from a creation call, so the caller must test the handle before
        // using it.
        return nullptr;
    }
    IWarParticle* CreateMidParticle(const platform::Vec3&, const std::optional<platform::Vec3>&, float,
                                    data::WarParticleType, float, float, const platform::Quat&,
                                    const platform::Color&) override {
        return nullptr;
    }
    IWarParticle* CreateCeilingParticle(const platform::Vec3&, const std::optional<platform::Vec3>&, float,
                                        data::WarParticleType, float, float, const platform::Quat&,
                                        const platform::Color&) override {
        return nullptr;
    }
    platform::Quat StandParticleRot() const override { return platform::Quat(1.0f, 0.0f, 0.0f, 0.0f); }
};

class SilentColors final : public IUnitColors {
public:
    // A constant in place of a random pick: no random number is drawn, and repeated calls agree.
    platform::Color GetRandomColor_UnitRandom() override { return WHITE; }
    platform::Color DarkUnitColor() const override { return WHITE; }
    platform::Color TargetLineMovementColor() const override { return WHITE; }
    platform::Color TargetLinePursueColor() const override { return WHITE; }
};

class SilentSounds final : public IBattleSounds {
public:
    void PlayATKSound(bool) override {}
};

class SilentAnimations final : public IUnitAnimations {
public:
    IUnitAnimCtrl* CreateUnitAnimCtrl(data::TroopType, bool, const platform::Quat&, const platform::Vec3&,
                                      const platform::Color&, int32_t) override {
        return nullptr;
    }
};

class SilentOverlays final : public ICommanderOverlays {
public:
    IUnitBgCtrl* CreateUnitBg(float, float, data::WarParticleType, const platform::Color&) override {
        return nullptr;
    }
    ILiveBarCtrl* CreateLiveBar(const platform::Vec3&, float, const platform::Quat&) override {
        return nullptr;
    }
    ITargetLineCtrl* CreateTargetLine() override { return nullptr; }
};

SilentParticles gSilentParticles;
SilentColors gSilentColors;
SilentSounds gSilentSounds;
SilentAnimations gSilentAnimations;
SilentOverlays gSilentOverlays;

// Each pointer starts from the address of a static object, which is constant initialisation, so it
// is already set when dynamic initialisers in other source files run.
IWarParticles* gParticles = &gSilentParticles;
IUnitColors* gColors = &gSilentColors;
IBattleSounds* gSounds = &gSilentSounds;
IUnitAnimations* gAnimations = &gSilentAnimations;
ICommanderOverlays* gOverlays = &gSilentOverlays;

}  // namespace

IWarParticles& BattleHooks::Particles() {
    // Resolved on every call, so a reference kept across an install would still point at the
    // earlier object.
    return *gParticles;
}
IUnitColors& BattleHooks::Colors() {
    return *gColors;
}
IBattleSounds& BattleHooks::Sounds() {
    return *gSounds;
}
IUnitAnimations& BattleHooks::Animations() {
    return *gAnimations;
}
ICommanderOverlays& BattleHooks::Overlays() {
    return *gOverlays;
}

void BattleHooks::InstallParticles(IWarParticles* particles) {
    // The fallback keeps the slot non-null, which the accessor relies on.
    gParticles = particles ? particles : &gSilentParticles;
}
void BattleHooks::InstallColors(IUnitColors* colors) {
    gColors = colors ? colors : &gSilentColors;
}
void BattleHooks::InstallSounds(IBattleSounds* sounds) {
    gSounds = sounds ? sounds : &gSilentSounds;
}
void BattleHooks::InstallAnimations(IUnitAnimations* animations) {
    gAnimations = animations ? animations : &gSilentAnimations;
}
void BattleHooks::InstallOverlays(ICommanderOverlays* overlays) {
    gOverlays = overlays ? overlays : &gSilentOverlays;
}

}  // namespace battle
