// One rendered battle frame of the presentation on the CPU: ~2,000 units over eight atlases
// (their controllers' updates, then every atlas's mesh rebuild) and a few hundred effects over
// the three particle layers (update and redraw). Budget: under 2 ms a frame.
// Run with `./game bench Presentation`.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/WarUtils.h"
#include "core/BinaryWriter.h"
#include "core/MyRandom.h"
#include "presentation/PresentationClock.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/UnitTexAnimRecord.h"
#include "presentation/WarParticleManager.h"
#include "presentation/WarParticleSheet.h"

namespace {

using namespace presentation;
using data::TroopType;

constexpr int UNITS = 2000;
constexpr int PARTICLES = 300;

// Builds the atlas file in memory: four kinds times two sides make eight records, all using the
// same 64 x 64 image of four bytes a pixel, every byte 255. The image lives in the caller's
// buffer, which is overwritten here.
std::vector<uint8_t> AtlasFile(std::vector<uint8_t>& pixels) {
    pixels.assign(64 * 64 * 4, 255);
    std::vector<UnitTexAnimRecord> records;
    const TroopType kinds[] = {TroopType::SWORD, TroopType::LONG_BOW, TroopType::ARMOR_PIKE,
                               TroopType::MOUNTED_BOW};
    for (TroopType kind : kinds)
        for (bool side : {true, false}) {
            UnitTexAnimRecord record;
            record.MType = kind;
            record.IsPlayer = side;
            record.IsMoreDetailsVer = kind == TroopType::SWORD;
            record.width = record.height = 64;
            record.pixels = pixels;
            // Every list in the record gets FrameCount() entries that differ only in k: frame 3
            // has the offset 0.15 and a cell starting at 3 / 12 = 0.25, one twelfth wide and a
            // third high.
            for (auto& list : record.frames)
                for (int k = 0; k < record.FrameCount(); ++k)
                    list.push_back({1.0f,
                                    1.2f,
                                    {0.05f * static_cast<float>(k), 0.0f},
                                    {k / 12.0f, 0.0f, 1 / 12.0f, 1 / 3.0f}});
            records.push_back(record);
        }
    return UnitTexAnimRecord::WriteFile(records);
}

void BM_PresentationFrame(benchmark::State& state) {
    std::vector<int32_t> seeds;
    // 619 shares no factor with 1000, so the seeds are each value from 0 to 999 exactly once in a
    // scattered order (0, 619, 238, ...), the same on every run.
    for (int i = 0; i < 1000; ++i) seeds.push_back((i * 619) % 1000);
    core::MyRandom::SetSeeds(seeds);
    float warTime = 0.0f;
    auto& clock = PresentationClock::Instance();
    // The clock is shared and this source refers to a local variable, so it has to be replaced
    // before the function returns. Advancing warTime in runFrame is what moves the war's time.
    clock.SetWarTimeSource([&] { return warTime; });
    clock.SetDeltaTimeSource([] { return 1.0f / 60.0f; });

    std::vector<uint8_t> pixels;
    UnitTexAnimManager anims;
    anims.LoadAnimData(AtlasFile(pixels), "bench/TAT");
    std::vector<UnitTexAnimController*> units;
    const TroopType kinds[] = {TroopType::SWORD, TroopType::LONG_BOW, TroopType::ARMOR_PIKE,
                               TroopType::MOUNTED_BOW};
    for (int i = 0; i < UNITS; ++i) {
        // The units stand in rows of 56, 1.2 apart: unit 0 is at (-33, -20), and unit 1999, in
        // column 39 of row 35, is at about (13.8, 22).
        const platform::Vec3 pos(static_cast<float>(i % 56) * 1.2f - 33.0f,
                                 static_cast<float>(i / 56) * 1.2f - 20.0f, 57.7f);
        // The kind changes with every unit and the side with every fourth, so eight units in a row
        // cover all eight atlases and each atlas holds 250. Unit 5, for example, is a LONG_BOW of
        // the side that is not the player's.
        auto* unit = anims.CreateUnitAnimCtrl(
            kinds[i % 4], (i / 4) % 2 == 0,
            battle::WarUtils::GetQuaternionByEulerAngles(static_cast<float>(i % 360)), pos, {1, 1, 1, 1},
            2 + i % 7);
        // One unit in three is set running, so the frame mixes animation states.
        if (i % 3 == 1) unit->Run(battle::WarUtils::GetQuaternionByEulerAngles(90.0f));
        units.push_back(unit);
    }

    WarParticleManager particles;
    std::vector<WarParticleData> effects;
    const struct {
        data::WarParticleType type;
        WarParticleActionType action;
    } kindsOfEffect[] = {{data::WarParticleType::UNIT_BG, WarParticleActionType::NONE},
                         {data::WarParticleType::BULLET_ARROW_T_BOW, WarParticleActionType::FLY},
                         {data::WarParticleType::LEVEL_1, WarParticleActionType::SCALE},
                         {data::WarParticleType::BE_HURTED, WarParticleActionType::SHAKE}};
    WarParticleSheet sheet;
    std::vector<uint8_t> sheetPixels(32 * 32 * 4, 255);
    sheet.width = sheet.height = 32;
    sheet.pixels = sheetPixels;
    // Each kind's enum value doubles as its animation type, and the sheet entries carry that same
    // value, which ties a record to its pictures. The four entries of a kind are quarter-wide
    // cells, the last starting at 0.75.
    for (const auto& k : kindsOfEffect) {
        WarParticleData record;
        record.MType = k.type;
        record.MAnimType = static_cast<ParticleAnimType>(data::EnumValue(k.type));
        record.AnimInv = 0.05f;
        record.IsAnimLoop = true;
        record.ParticleActionType = k.action;
        effects.push_back(record);
        for (int f = 0; f < 4; ++f)
            sheet.entries.push_back({record.MAnimType, {f / 4.0f, 0.0f, 0.25f, 0.25f}});
    }
    // Records and sheet are loaded before the war data is applied, and all of that comes before
    // the first effect is created.
    particles.LoadParticleDatas(WarParticleManager::WriteRecords(effects), "bench/WP");
    particles.LoadParticleSheet(sheet.WriteFile(), "bench/SP");
    particles.ApplyWarDatas();
    // Kind goes by i % 4 and layer by i % 3, so all twelve pairings occur, 25 times each, and
    // every layer receives 100 effects.
    for (int i = 0; i < PARTICLES; ++i) {
        const auto& k = kindsOfEffect[i % 4];
        const platform::Vec3 at(static_cast<float>(i % 30) - 15.0f, static_cast<float>(i / 30) - 5.0f, 57.8f);
        const platform::Vec3 to = at + platform::Vec3(5.0f, 2.0f, 0.0f);
        if (i % 3 == 0)
            particles.CreateFloorParticle(at, to, 1e6f, k.type, 1.0f, 1.0f, {1, 0, 0, 0}, {1, 1, 1, 1});
        else if (i % 3 == 1)
            particles.CreateMidParticle(at, to, 1e6f, k.type, 1.0f, 1.0f, {1, 0, 0, 0}, {1, 1, 1, 1});
        else
            particles.CreateCeilingParticle(at, to, 1e6f, k.type, 1.0f, 1.0f, {1, 0, 0, 0}, {1, 1, 1, 1});
    }

    int frame = 0;
    auto runFrame = [&] {
        // Time moves first, so everything updated below sees the new frame's time; the step equals
        // the delta the clock reports.
        warTime += 1.0f / 60.0f;
        ++frame;
        for (size_t i = 0; i < units.size(); ++i) {
            UnitTexAnimController* unit = units[i];
            // Attacks are staggered: a given unit attacks once in 97 frames, which makes about 20
            // of the 2,000 per frame instead of all at once. In frame 1 the first is unit 96.
            if ((static_cast<int>(i) + frame) % 97 == 0)
                unit->Attack(battle::WarUtils::GetQuaternionByEulerAngles(45.0f));
            platform::Vec3 pos = unit->WorldPos();
            // A small shift each frame means every update brings a changed position.
            pos.x += 0.001f;
            unit->Update(pos, {1, 1, 1, 1});
        }
        // The rebuild follows the controllers' updates, so the meshes show this frame's positions
        // and attacks.
        anims.Update_PerFrame();
        particles.UpdateParticles_PerFrame();
    };
    // Ten untimed frames come first, so one-off work of the first frames is not measured.
    for (int warm = 0; warm < 10; ++warm) runFrame();
    for (auto _ : state) runFrame();
    state.counters["units"] = UNITS;
    state.counters["particles"] = PARTICLES;
    // Drops the source that refers to the local warTime before it goes out of scope.
    clock.SetWarTimeSource({});
    clock.SetDeltaTimeSource({});
}
BENCHMARK(BM_PresentationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
