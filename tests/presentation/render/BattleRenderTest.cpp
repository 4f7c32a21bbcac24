// A whole nine-a-side battle drawn by the GLES device on the EGL offscreen backend through the
// battle camera, shot at 1280 x 720 at its deployment, its first clash, its middle and its end:
// both sides' base discs are on their commanders in their side colours, the units are in view,
// the picture moves on and GL reports no error. The shots are written to <build>/screenshots.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/SubFormation.h"
#include "battle/Troop.h"
#include "battle/WarBase.h"
#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "presentation/CameraCtrls.h"
#include "presentation/ColorManager.h"
#include "presentation/PresentationHooks.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"
#include "presentation/render/OffscreenBattleView.h"
#include "support/BattleDriver.h"
#include "support/PresentationTables.h"

namespace presentation {
namespace {

using platform::Color32;
using testsupport::BattleDriver;

// Besides sizing the engine's picture, these scale the pixel thresholds below: one percent of W *
// H is 9216 pixels. Both must stay divisible by the zoom of 4 in Save.
constexpr int W = 1280, H = 720;

// Compares channel by channel and ignores alpha. The bytes are promoted to int before subtracting,
// so a negative difference does not wrap. With tolerance 8, a red of 100 matches 92 to 108 and
// fails at 109.
bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Until the battle scene has ground art of its own (nothing draws one yet): the 56 x 35 cells of
// the battlefield as an opaque checkerboard just behind everything (at the battlefield base
// depth), so that a shot shows where the cells are and how big a unit is against them. The scene
// object it adds owns the mesh and material.
void AddStandInGround(platform::SceneManager& scene) {
    using battle::WarScene;
    // Eight texels per cell make the texture 448 x 280 for the 56 x 35 cells.
    constexpr int cols = WarScene::DEFAULT_SCENE_COLS, rows = WarScene::DEFAULT_SCENE_ROWS, px = 8;
    auto texture = std::make_shared<platform::Texture>(cols * px, rows * px, "StandInGround");
    std::vector<uint8_t> pixels(static_cast<size_t>(cols * px * rows * px * 4));
    for (int y = 0; y < rows * px; ++y)
        for (int x = 0; x < cols * px; ++x) {
            // Adjacent cells differ in the parity of their column plus row, which gives the
            // checkerboard.
            const bool dark = ((x / px) + (y / px)) % 2 == 0;
            // Just the first texel column and row of a cell count as line, so neighbours are
            // parted by one texel and not two. The line colour wins over both cell shades.
            const bool line = x % px == 0 || y % px == 0;
            const Color32 c = line   ? Color32{70, 96, 60, 255}
                              : dark ? Color32{96, 128, 78, 255}
                                     : Color32{104, 138, 84, 255};
            // Rows lie one after another, four bytes to a texel: x = 1, y = 1 gives (448 + 1) * 4
            // = 1796.
            uint8_t* p = &pixels[static_cast<size_t>((y * cols * px + x) * 4)];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    texture->SetPixels(pixels);
    // Point filtering keeps the one-texel lines and cell edges sharp when the ground is scaled to
    // the screen.
    texture->SetFilter(platform::FilterMode::Point);
    texture->Apply();
    auto material = std::make_shared<platform::Material>(platform::Shader::UNLIT_TEXTURE);
    material->SetMainTexture(texture);
    // Half extents, so the ground is centred on the world origin.
    const float hw = cols * WarScene::WORLD_INTERVAL / 2.0f, hh = rows * WarScene::WORLD_INTERVAL / 2.0f;
    const float z = battle::WarUtils::WARSCENE_BASE_POS_Z;
    auto mesh = std::make_shared<platform::Mesh>();
    const Color32 white{255, 255, 255, 255};
    // The corners go in as lower left, upper right, lower right, upper left: one diagonal first,
    // then the other two. The texture coordinates run from 0 to 1 with them, so the whole texture
    // covers the field once.
    mesh->AddQuad({{-hw, -hh, z}, {0, 0}, white}, {{hw, hh, z}, {1, 1}, white}, {{hw, -hh, z}, {1, 0}, white},
                  {{-hw, hh, z}, {0, 1}, white});
    auto& renderer = scene.CreateObject("StandInGround").AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetMaterial(material);
}

// The name serves both as the file name of the saved picture and as the label in failure messages.
struct Shot {
    std::string name;
    platform::Image image;
};

// Owns the engine that the battle is drawn with. Scene stepping (UpdateScene) and drawing (Render)
// are separate, so a test can advance many frames and draw just the moments it wants to check.
class BattleRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skips before anything is built. ShotFolder relies on this check, since it makes a path
        // from the same variable without testing for null.
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        // The step of 1/30 second matches the frameTime the battle is set up with.
        engine = rendertest::MakeOffscreenEngine(W, H, 1.0f / 30.0f);
        ASSERT_EQ(engine->Kind(), platform::BackendKind::Headless) << "no EGL offscreen context";
        auto& camera = rendertest::AddBattleCamera(*engine, platform::Color::FromBytes(40, 44, 36, 255));
        camera.SetOrthographic(true);
        // Borrowed from the camera object in the engine's scene, so it is valid only while the
        // engine lives.
        cameraCtrls = &camera.Object().AddComponent<CameraCtrls>();
        AddStandInGround(engine->Scene());

        // The atlases' mesh objects are made with the atlases, so the engine must exist first.
        BattleDriver::LoadTables();
        testsupport::LoadPresentationTables();
        PresentationHooks::Install();
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped or failed SetUp too, so this can run without a
        // matching Install and with a null engine, for which reset does nothing. The hooks go
        // before the engine does.
        PresentationHooks::Uninstall();
        engine.reset();
    }

    // Renders the current state and reads it back; GL must have nothing to complain about.
    platform::Image Render() {
        // GL keeps an error flag until it is read, so flags left by earlier work are drained
        // first; otherwise they would be blamed on this frame.
        while (glGetError() != GL_NO_ERROR) {
        }
        engine->GetRenderer().RenderFrame(engine->Scene(), W, H);
        platform::Image image = engine->GetRenderer().ReadScreen();
        // Checked after the read-back, so an error raised by ReadScreen counts as well as one
        // raised by drawing.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return image;
    }
    // Advances the scene by one frame without drawing. The test calls it after each driver frame,
    // so that scene components follow the battle state before units are counted or a shot is
    // taken.
    void UpdateScene() {
        auto& scene = engine->Scene();
        scene.BeginFrame();
        scene.Update();
        scene.LateUpdate();
        scene.EndFrame();
    }

    static std::filesystem::path ShotFolder() {
        // The folder is a sibling of the resources folder: /b/resources gives /b/screenshots. With
        // a trailing slash parent_path strips only the slash, and the shots land inside the
        // resources folder.
        return std::filesystem::path(std::getenv("GAME_RESOURCES")).parent_path() / "screenshots";
    }
    static void Write(const platform::Image& image, const std::string& name) {
        std::filesystem::create_directories(ShotFolder());
        const auto file = ShotFolder() / (name + ".png");
        const auto png = platform::ImageCodec::EncodePng(image);
        // The temporary stream closes at the end of this statement, so the file is flushed before
        // its path is printed. A shot of the same name from an earlier run is replaced.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        std::printf("battle shot: %s\n", file.c_str());
    }
    // The shot, and its middle (320 x 180 pixels) four times enlarged for a closer look.
    static void Save(const Shot& shot) {
        Write(shot.image, shot.name);
        // The crop starts at (480, 270). Each of its pixels becomes a 4 x 4 block, as x / zoom
        // maps columns 0 to 3 to column 0, so no colours are blended.
        constexpr int zoom = 4, w = W / zoom, h = H / zoom;
        const platform::Image middle = shot.image.Crop((W - w) / 2, (H - h) / 2, w, h);
        platform::Image enlarged(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) enlarged.Set(x, y, middle.At(x / zoom, y / zoom));
        Write(enlarged, shot.name + "_zoom");
    }

    // A copy of what the view checks need, so the list does not depend on battle objects staying
    // alive.
    struct Unit {
        platform::Vec3 pos;
        bool isPlayer;
        bool commander;
    };
    // Collects commanders and troops at the positions they are drawn at. Ended formations are
    // passed over whole, and a dead commander does not stop the living troops of its formation
    // from being listed.
    static std::vector<Unit> LiveUnits() {
        std::vector<Unit> units;
        for (const battle::Formation* formation : battle::FormationManager::Instance().formationsList) {
            if (formation->IsEnd()) continue;
            if (const battle::WarBase* wb = formation->WB(); wb != nullptr && !wb->isDead)
                units.push_back({wb->DrawnPos(), wb->IsPlayer(), true});
            for (const auto* sub : formation->subFormations)
                for (const battle::Troop* troop : sub->troopArray)
                    if (troop != nullptr && !troop->isDead)
                        units.push_back({troop->DrawnPos(), troop->IsPlayer(), false});
        }
        return units;
    }
    static bool Attacking() {
        for (const UnitTexAnim* record : UnitTexAnimManager::Instance().UnitTexAnimList())
            for (const UnitTexAnimController* ctrl : record->AnimRendererList())
                if (ctrl->AnimType() == UnitAnimType::ATTACK) return true;
        return false;
    }

    // Every unit still on the field is drawn inside the picture.
    void ExpectUnitsInView(const std::string& moment) {
        // Counted and tested once, so a bad view gives one failure per moment rather than one per
        // unit.
        int outside = 0;
        for (const Unit& unit : LiveUnits()) {
            const platform::Vec3 p = cameraCtrls->WorldToScreenPoint(unit.pos);
            // The upper bounds are exclusive: x = 1279 is inside, x = 1280 is outside. Depth is
            // not tested.
            outside += p.x < 0 || p.y < 0 || p.x >= W || p.y >= H ? 1 : 0;
        }
        EXPECT_EQ(outside, 0) << moment << ": units outside the view";
    }

    // Each commander's base disc in its side's colour, centred on it: sampled on the ring that
    // the commander's picture leaves uncovered. Troops crowding round a commander stand over its
    // disc (they are nearer the camera) and may hide much of it: at least half must show.
    void ExpectDiscsOnCommanders(const platform::Image& image, const std::string& moment) {
        // Index 0 is the player's side and 1 the opponent's in all of these arrays.
        int inView[2] = {0, 0}, shown[2] = {0, 0}, best[2] = {0, 0};
        std::string missing[2];  // image x, y from the top, matching samples
        for (const Unit& unit : LiveUnits()) {
            if (!unit.commander) continue;
            const int side = unit.isPlayer ? 0 : 1;
            const Color32 colour = Color32::FromColor(unit.isPlayer ? ColorManager::PLAYER_MAIN_COLOR
                                                                    : ColorManager::OPPONENT_MAIN_COLOR);
            const platform::Vec3 centre = cameraCtrls->WorldToScreenPoint(unit.pos);
            // Commanders within 40 pixels of the border are left out, neither shown nor missing,
            // so that their sample ring does not run off the image. This holds while 0.78 world
            // units project to less than 40 pixels.
            if (centre.x < 40 || centre.y < 40 || centre.x > W - 40 || centre.y > H - 40) continue;
            ++inView[side];
            int matches = 0;
            for (int k = 0; k < 24; ++k) {
                // 24 samples, 15 degrees apart: k = 6 is straight above the centre.
                const float a = 2.0f * 3.14159265f * static_cast<float>(k) / 24.0f;
                // The offset is added in world space and then projected, so the ring keeps its
                // place on the disc at whatever zoom the camera has.
                const platform::Vec3 p = cameraCtrls->WorldToScreenPoint(
                    unit.pos + platform::Vec3(0.78f * std::cos(a), 0.78f * std::sin(a), 0.0f));
                matches += Near(image.At(static_cast<int>(p.x), static_cast<int>(p.y)), colour, 8) ? 1 : 0;
            }
            best[side] = std::max(best[side], matches);
            // A quarter of the ring is enough for a disc to count as shown. A commander below that
            // is listed with its position and match count, y turned round to run from the top as
            // image viewers show it.
            if (matches >= 6)
                ++shown[side];
            else
                missing[side] += " (" + std::to_string(static_cast<int>(centre.x)) + ", " +
                                 std::to_string(H - static_cast<int>(centre.y)) + ": " +
                                 std::to_string(matches) + ")";
        }
        for (int side = 0; side < 2; ++side) {
            const char* name = side == 0 ? "player" : "opponent";
            // Needed on its own, because with no commander in view the next check would pass as 0
            // >= 0.
            EXPECT_GT(inView[side], 0) << moment << ": no " << name << " commander in view";
            // At least half, without rounding: of 9 in view, 5 shown pass (10 >= 9) and 4 fail (8
            // < 9).
            EXPECT_GE(shown[side] * 2, inView[side])
                << moment << ": " << shown[side] << " of " << inView[side] << " " << name
                << " commanders show their disc; hidden at" << missing[side];
            // A stricter demand on the single best disc: 12 of its 24 samples must match.
            EXPECT_GE(best[side], 12) << moment << ": no " << name << " disc shows half its ring";
        }
    }

    // While a formation is selected its commander's disc shows the highlight colour, and the
    // player's other troops are drawn dimmed: far fewer pixels keep the bright body colour.
    void ExpectSelectionShown(const Shot& selectedShot, const Shot& before,
                              const battle::WarBase& commander) {
        // The commander's position is read now, not when the shot was taken, so this must be
        // called before the battle moves on from that shot.
        const Color32 highlight = Color32::FromColor(ColorManager::HIGHLIGHT_BG_COLOR);
        int lit = 0;
        for (int k = 0; k < 24; ++k) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(k) / 24.0f;
            const platform::Vec3 p = cameraCtrls->WorldToScreenPoint(
                commander.DrawnPos() + platform::Vec3(0.78f * std::cos(a), 0.78f * std::sin(a), 0.0f));
            lit += Near(selectedShot.image.At(static_cast<int>(p.x), static_cast<int>(p.y)), highlight, 8)
                       ? 1
                       : 0;
        }
        EXPECT_GE(lit, 6) << "the selected commander's disc is not lit";
        const Color32 body = Color32::FromColor(ColorManager::PLAYER_MAIN_COLOR);
        // Dimmed means half of each channel, rounded down (255 becomes 127); the tolerance of 4 in
        // count absorbs rounding differences.
        const Color32 dimmed{static_cast<uint8_t>(body.r / 2), static_cast<uint8_t>(body.g / 2),
                             static_cast<uint8_t>(body.b / 2), 255};
        auto count = [](const platform::Image& image, Color32 colour) {
            int n = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) n += Near(image.At(x, y), colour, 4) ? 1 : 0;
            return n;
        };
        const int brightBefore = count(before.image, body), brightNow = count(selectedShot.image, body);
        // Strictly less than half must stay bright: from 1000 pixels at most 499. It also fails if
        // the earlier shot had none, as 0 < 0 is false.
        EXPECT_LT(brightNow * 2, brightBefore) << "the other units are not dimmed";
        EXPECT_GT(count(selectedShot.image, dimmed), 200) << "no dimmed troop in the picture";
    }

    std::unique_ptr<platform::Engine> engine;
    CameraCtrls* cameraCtrls = nullptr;
};

// The loop is a small state machine: deployment, first clash, mid-battle, selection, then the
// ending after it. At most one branch runs per frame, and the frame numbers, -1 until their moment
// comes, unlock the later branches.
TEST_F(BattleRenderTest, ABattleShowsBothSidesOnTheirDiscsInViewAndMovesOn) {
    testsupport::BattleSetup setup;
    setup.playerArmy = BattleDriver::Army(9, 4, 0, 0);
    setup.opponentArmy = BattleDriver::Army(9, 4, 4, 3);
    setup.startIndex = 437;
    setup.frameTime = 1.0f / 30.0f;
    // A fixed seed and start index, so that runs fight the same battle.
    setup.engineSeed = 20261223;
    setup.playerSideAI = true;
    setup.recordDigests = false;
    setup.camera = cameraCtrls;
    BattleDriver driver(setup);
    driver.Load();

    std::vector<Shot> shots;
    // The shot is stored first and saved from there, so the checks after a call can use
    // shots.back() for the picture just taken.
    auto shoot = [&](const std::string& name) {
        shots.push_back({name, Render()});
        Save(shots.back());
    };
    const Color32 player = Color32::FromColor(ColorManager::PLAYER_MAIN_COLOR);
    const Color32 opponent = Color32::FromColor(ColorManager::OPPONENT_MAIN_COLOR);

    int32_t deployedFrame = -1, clashFrame = -1, selectedFrame = -1;
    battle::PlayerItem_Formation* selected = nullptr;
    size_t mostUnits = 0;
    bool midShot = false;
    for (int32_t frame = 1; driver.Frame(); ++frame) {
        // Bounds the loop, so that a battle that stalls fails instead of hanging the run.
        ASSERT_LT(frame, 20000) << "the battle never ended";
        UpdateScene();
        const size_t live = LiveUnits().size();
        // The peak is updated before the branches read it, so live < mostUnits means that the
        // field has lost a unit since its fullest.
        mostUnits = std::max(mostUnits, live);
        if (deployedFrame < 0 && live > 0) {
            deployedFrame = frame;
        } else if (deployedFrame > 0 && frame == deployedFrame + 10) {
            // Ten frames, a third of a second, after the first units appear: first seen at frame
            // 1, shot at frame 11.
            shoot("battle_1_deployment");
            ExpectUnitsInView("deployment");
            ExpectDiscsOnCommanders(shots.back().image, "deployment");
        } else if (clashFrame < 0 && frame > deployedFrame + 10 && live < mostUnits) {
            clashFrame = frame;  // the first fallen
        } else if (clashFrame > 0 && frame == clashFrame + 10) {
            shoot("battle_2_first_clash");
            ExpectUnitsInView("first clash");
            ExpectDiscsOnCommanders(shots.back().image, "first clash");
        } else if (midShot && selectedFrame < 0) {
            // The player picks a formation: its disc lights up and every other unit dims.
            auto& items = battle::PlayerItemManager::Instance();
            // Takes the first player item whose formation is still fighting under a living
            // commander; once selected is set, the rest are passed over.
            for (battle::PlayerItem_Formation* item : items.PlayerItemList())
                if (selected == nullptr && item->IsPlayer() && item->Form() != nullptr &&
                    !item->Form()->IsEnd() && item->Form()->WB() != nullptr && !item->Form()->WB()->isDead)
                    selected = item;
            ASSERT_NE(selected, nullptr);
            items.OnSelectedPlayerFormationItem(selected);
            selectedFrame = frame;
        } else if (selectedFrame > 0 && frame == selectedFrame + 1) {
            shoot("battle_3_selected");
            // The shot before this one is the mid-battle shot, two frames older: shot at frame n,
            // selection at n + 1, this picture at n + 2. So little else has changed between the
            // two.
            ExpectSelectionShown(shots.back(), shots[shots.size() - 2], *selected->Form()->WB());
            // Ends the selection, so that the rest of the battle is not drawn with it.
            battle::PlayerItemManager::Instance().UnSelectCurPlayerForItem();
        } else if (!midShot && clashFrame > 0 && frame > clashFrame + 10 && live * 3 < mostUnits * 2) {
            // Reached when fewer than two thirds of the peak are left: from 90 units, at 59 (177 <
            // 180) but not yet at 60.
            midShot = true;
            shoot("battle_3_mid_battle");
            ExpectUnitsInView("mid-battle");
            ExpectDiscsOnCommanders(shots.back().image, "mid-battle");
        }
    }
    ASSERT_TRUE(driver.HasResult());
    // Noted before the ending plays, to decide below which side's colour the last shot must
    // contain.
    const bool playerStands = battle::FormationManager::Instance().PlayerActivedFormationCount() > 0;
    const bool opponentStands = battle::FormationManager::Instance().OpponentActivedFormationCount() > 0;
    // The ending as the war plays it: the camera shakes and zooms out while the last effects play
    // out.
    driver.Scene()->PlayGameOverAnim();
    driver.Scene()->ShakeCamera();
    // The driver is not stepped any more, so the loop advances unit animations and particles
    // itself, about 75 steps for 2.5 seconds.
    for (float spent = 0.0f; spent < 2.5f; spent += setup.frameTime) {
        UnitTexAnimManager::Instance().Update_PerFrame();
        WarParticleManager::Instance().UpdateParticles_PerFrame();
        UpdateScene();
    }
    shoot("battle_4_ending");
    EXPECT_FLOAT_EQ(cameraCtrls->OrthographicSize(), 33.0f) << "the ending zooms all the way out";
    EXPECT_FALSE(cameraCtrls->IsShaking());
    EXPECT_EQ(cameraCtrls->GetTransform().Rotation(), platform::Quat(1.0f, 0.0f, 0.0f, 0.0f))
        << "the view is level again";
    ExpectUnitsInView("ending");

    // Also catches a battle that ended before the mid-battle or selection shot, which the loop
    // alone would let pass.
    ASSERT_EQ(shots.size(), 5u) << "a moment of the battle was never reached";
    for (const Shot& shot : shots) {
        // At the ending only the sides still standing are on the field.
        const bool ending = &shot == &shots.back();
        // Counts over the whole picture; the two sides are told apart by colour alone.
        int players = 0, opponents = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                players += Near(shot.image.At(x, y), player, 6) ? 1 : 0;
                opponents += Near(shot.image.At(x, y), opponent, 6) ? 1 : 0;
            }
        // A side with no active formation left may have no pixels at the ending, so its colour is
        // demanded there only if it still stands.
        if (!ending || playerStands) {
            EXPECT_GT(players, 200) << shot.name << ": the player's colour is missing";
        }
        if (!ending || opponentStands) {
            EXPECT_GT(opponents, 200) << shot.name << ": the opponent's colour is missing";
        }
    }
    for (size_t i = 1; i < shots.size(); ++i) {
        int changed = 0;
        // Steps over whole four-byte pixels and compares just the first byte, red, so a change in
        // green or blue alone is not counted.
        for (size_t p = 0; p < shots[i].image.pixels.size(); p += 4)
            changed += shots[i].image.pixels[p] != shots[i - 1].image.pixels[p] ? 1 : 0;
        // More than one percent of the picture, 9216 pixels, must differ between neighbouring
        // shots.
        EXPECT_GT(changed, W * H / 100) << shots[i].name << " looks like " << shots[i - 1].name;
    }
}

}  // namespace
}  // namespace presentation
