/*
 * Records what the battle asks of its presentation layer, so a test can read it back from public
 * fields. RecordingBattleHooks owns one recorder for each hook and installs them; the particle,
 * animation and overlay recorders in turn create and own the objects that the battle then drives.
 * Nothing is drawn or played: calls append to lists, raise counters or overwrite the last values
 * seen. Objects released or stopped by the battle stay in their recorder, so they can still be
 * examined afterwards.
 */
#pragma once
// Recording stand-ins for the battle's presentation hooks (particles, colours, sounds, unit
// animation controllers, commander overlays), so tests can check what a troop or commander
// showed, when and with which values. RecordingBattleHooks installs all of them for its
// lifetime and puts the silent defaults back when it goes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/hooks/BattleHooks.h"

namespace testsupport {

// Logs what happens to one particle after its creation. The start position isn't in moves; it is
// in the matching Call.
class RecordingParticle final : public battle::IWarParticle {
public:
    void SetWorldPos(const platform::Vec3& worldPos) override { moves.push_back(worldPos); }
    // Counted rather than flagged, so a test can notice a particle stopped twice. Positions set
    // after a stop are still logged.
    void Stop() override { ++stopCount; }

    std::vector<platform::Vec3> moves;
    int32_t stopCount = 0;
};

// Keeps one Call for each particle created, whatever its layer, in the order of creation.
class RecordingParticles final : public battle::IWarParticles {
public:
    enum class Layer { Floor, Mid, Ceiling };
    // The arguments of one create call, copied so that they outlast the battle's own objects.
    struct Call {
        Layer layer;
        platform::Vec3 startWorldPos;
        // Empty when the caller gave no end position, which differs from an end at the origin.
        std::optional<platform::Vec3> endWorldPos;
        float live;
        data::WarParticleType particleType;
        float scaleX;
        float scaleY;
        platform::Quat rotation;
        platform::Color color;
        // The same object the battle received, for following its moves and stops. Not owned here;
        // it belongs to handles.
        RecordingParticle* handle;
    };

    battle::IWarParticle* CreateFloorParticle(const platform::Vec3& startWorldPos,
                                              const std::optional<platform::Vec3>& endWorldPos, float live,
                                              data::WarParticleType particleType, float scaleX, float scaleY,
                                              const platform::Quat& rotation,
                                              const platform::Color& color) override;
    battle::IWarParticle* CreateMidParticle(const platform::Vec3& startWorldPos,
                                            const std::optional<platform::Vec3>& endWorldPos, float live,
                                            data::WarParticleType particleType, float scaleX, float scaleY,
                                            const platform::Quat& rotation,
                                            const platform::Color& color) override;
    battle::IWarParticle* CreateCeilingParticle(const platform::Vec3& startWorldPos,
                                                const std::optional<platform::Vec3>& endWorldPos, float live,
                                                data::WarParticleType particleType, float scaleX,
                                                float scaleY, const platform::Quat& rotation,
                                                const platform::Color& color) override;
    // Returns the public field, so a test can set another rotation before the battle asks for it.
    platform::Quat StandParticleRot() const override { return standParticleRot; }

    int32_t Count(data::WarParticleType type) const;
    // The last call of that kind, or null.
    const Call* Last(data::WarParticleType type) const;

    // Not the identity, so that tests can tell it from an unset rotation.
    platform::Quat standParticleRot{0.0f, 0.0f, 0.0f, 1.0f};
    // Oldest first. Count and Last read this list, so removing entries changes their answers.
    std::vector<Call> calls;

private:
    battle::IWarParticle* Record(Layer layer, const platform::Vec3& startWorldPos,
                                 const std::optional<platform::Vec3>& endWorldPos, float live,
                                 data::WarParticleType particleType, float scaleX, float scaleY,
                                 const platform::Quat& rotation, const platform::Color& color);
    // Owns the particles behind the pointers given out, and only grows, so each lives as long as
    // the recorder.
    std::vector<std::unique_ptr<RecordingParticle>> handles;
};

// Answers with fixed colours, so a test knows in advance what a unit should be given. Only the
// random colour requests are counted.
class RecordingColors final : public battle::IUnitColors {
public:
    platform::Color GetRandomColor_UnitRandom() override {
        // The count shows how many draws were made, as the colour returned is the same each time
        // unless the test changes the field.
        ++randomColorCount;
        return randomColor;
    }
    platform::Color DarkUnitColor() const override { return dark; }
    platform::Color TargetLineMovementColor() const override { return movement; }
    platform::Color TargetLinePursueColor() const override { return pursue; }

    int32_t randomColorCount = 0;
    platform::Color randomColor{0.1f, 0.2f, 0.3f, 1.0f};
    platform::Color dark{0.5f, 0.5f, 0.5f, 1.0f};
    // Pure blue here and pure red for pursuit, so a recorded line colour shows which of the two
    // was chosen.
    platform::Color movement{0.0f, 0.0f, 1.0f, 1.0f};
    platform::Color pursue{1.0f, 0.0f, 0.0f, 1.0f};
};

class RecordingSounds final : public battle::IBattleSounds {
public:
    void PlayATKSound(bool isMeleeATK) override { attacks.push_back(isMeleeATK); }
    // One entry per sound, true for a melee attack: a melee hit followed by a ranged one leaves
    // true, false.
    std::vector<bool> attacks;
};

// Stands for one unit's animation. Run, Stand and Attack share one list, which keeps their order
// relative to each other; updates are only counted, with the last values kept.
class RecordingAnimCtrl final : public battle::IUnitAnimCtrl {
public:
    // One animation order and the rotation that came with it.
    struct Command {
        std::string name;  // "Run", "Stand" or "Attack"
        platform::Quat rot;
    };

    void Run(const platform::Quat& forwardRot) override { commands.push_back({"Run", forwardRot}); }
    void Stand(const platform::Quat& standRot) override { commands.push_back({"Stand", standRot}); }
    void Attack(const platform::Quat& attackRot) override { commands.push_back({"Attack", attackRot}); }
    // Only counts. The object stays alive in RecordingAnimations, so reading it after the release
    // is fine.
    void Release() override { ++releaseCount; }
    void Update(const platform::Vec3& curWorldPos, const platform::Color& color) override {
        ++updateCount;
        lastPos = curWorldPos;
        lastColor = color;
    }
    // Commands don't change this value. A test that needs the unit to face a certain way sets rot
    // itself.
    platform::Quat Rot() const override { return rot; }

    data::TroopType unitType = data::TroopType::DEFAULT;
    bool isPlayer = false;
    platform::Quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Vec3 startPos{0.0f};
    platform::Color startColor;
    // Stored from creation and not used by the recorder.
    int32_t ticksPerGrid = 0;
    std::vector<Command> commands;
    int32_t releaseCount = 0;
    int32_t updateCount = 0;
    // Means something only once updateCount is above 0; until then it is just the initial value.
    platform::Vec3 lastPos{0.0f};
    platform::Color lastColor;
    platform::Quat rot{0.0f, 0.0f, 1.0f, 0.0f};
};

class RecordingAnimations final : public battle::IUnitAnimations {
public:
    battle::IUnitAnimCtrl* CreateUnitAnimCtrl(data::TroopType unitType, bool isPlayer,
                                              const platform::Quat& startRot,
                                              const platform::Vec3& curWorldPos, const platform::Color& color,
                                              int32_t ticksPerGrid) override;
    // One controller per request, in the order the units asked for them.
    std::vector<std::unique_ptr<RecordingAnimCtrl>> ctrls;
};

// Keeps the creation values, every position it was shown at, and the state of the latest frame
// update.
class RecordingUnitBg final : public battle::IUnitBgCtrl {
public:
    // Every call is kept, so the length of shownAt is the number of times it was shown.
    void Show(core::WarPos startPos) override { shownAt.push_back(startPos); }
    void Update_PerFrame(const platform::Vec3& curPos, bool isControlled) override {
        // Overwritten on each update, so a test interested in a particular frame has to look
        // before the next one.
        lastPos = curPos;
        lastControlled = isControlled;
        ++updateCount;
    }
    void Release() override { ++releaseCount; }

    float zPos = 0.0f;
    float scale = 0.0f;
    data::WarParticleType bgType = data::WarParticleType::NONE;
    platform::Color color;
    std::vector<core::WarPos> shownAt;
    platform::Vec3 lastPos{0.0f};
    bool lastControlled = false;
    int32_t updateCount = 0;
    int32_t releaseCount = 0;
};

// Records one live bar: its creation values, the latest position and factor, and how often it was
// updated and released.
class RecordingLiveBar final : public battle::ILiveBarCtrl {
public:
    void Update_PerFrame(const platform::Vec3& curPos, float factor) override {
        lastPos = curPos;
        lastFactor = factor;
        ++updateCount;
    }
    void Release() override { ++releaseCount; }

    platform::Vec3 startPos{0.0f};
    float scale = 0.0f;
    platform::Quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Vec3 lastPos{0.0f};
    // Starts below zero so that a bar never updated can be told from one last updated with factor
    // 0.
    float lastFactor = -1.0f;
    int32_t updateCount = 0;
    int32_t releaseCount = 0;
};

// Records the latest state of one target line.
class RecordingTargetLine final : public battle::ITargetLineCtrl {
public:
    void Update(bool needDisplayed, const platform::Vec3& startWorldPos, const platform::Vec3& targetWorldPos,
                const platform::Color& color) override {
        // The positions and colour are stored even when the line isn't to be displayed, so check
        // this flag before reading them as something visible.
        lastDisplayed = needDisplayed;
        lastStart = startWorldPos;
        lastTarget = targetWorldPos;
        lastColor = color;
        ++updateCount;
    }
    void Release() override { ++releaseCount; }

    bool lastDisplayed = false;
    platform::Vec3 lastStart{0.0f};
    platform::Vec3 lastTarget{0.0f};
    platform::Color lastColor;
    int32_t updateCount = 0;
    int32_t releaseCount = 0;
};

// Creates and owns the three kinds of overlay, each kind in its own list. Equal indexes in two
// lists belong to the same commander only if the battle created both kinds in step.
class RecordingOverlays final : public battle::ICommanderOverlays {
public:
    battle::IUnitBgCtrl* CreateUnitBg(float zPos, float scale, data::WarParticleType bgType,
                                      const platform::Color& color) override;
    battle::ILiveBarCtrl* CreateLiveBar(const platform::Vec3& startWorldPos, float scale,
                                        const platform::Quat& rot) override;
    battle::ITargetLineCtrl* CreateTargetLine() override;

    std::vector<std::unique_ptr<RecordingUnitBg>> bgs;
    std::vector<std::unique_ptr<RecordingLiveBar>> liveBars;
    std::vector<std::unique_ptr<RecordingTargetLine>> targetLines;
};

// Installs the five recorders for its lifetime. Inline so that the installing calls are compiled
// into the test itself, which links the battle library.
class RecordingBattleHooks {
public:
    // The members are already constructed when this body runs, although they are declared further
    // down, so their addresses can be handed out.
    RecordingBattleHooks() {
        battle::BattleHooks::InstallParticles(&particles);
        battle::BattleHooks::InstallColors(&colors);
        battle::BattleHooks::InstallSounds(&sounds);
        battle::BattleHooks::InstallAnimations(&animations);
        battle::BattleHooks::InstallOverlays(&overlays);
    }
    // Runs before the members are destroyed, so the hooks are taken out while the recorders still
    // exist. It installs null, not whatever was there before, so a second instance inside the life
    // of a first would end the first one's recording too.
    ~RecordingBattleHooks() {
        battle::BattleHooks::InstallParticles(nullptr);
        battle::BattleHooks::InstallColors(nullptr);
        battle::BattleHooks::InstallSounds(nullptr);
        battle::BattleHooks::InstallAnimations(nullptr);
        battle::BattleHooks::InstallOverlays(nullptr);
    }
    // A copy would have recorders of its own that were never installed, and its destructor would
    // still take out the installed ones.
    RecordingBattleHooks(const RecordingBattleHooks&) = delete;
    RecordingBattleHooks& operator=(const RecordingBattleHooks&) = delete;

    // Pointers the battle got from these recorders end with them, so the battle must be done with
    // its particles, controllers and overlays before this object goes.
    RecordingParticles particles;
    RecordingColors colors;
    RecordingSounds sounds;
    RecordingAnimations animations;
    RecordingOverlays overlays;
};

}  // namespace testsupport
