// The main menu scene drawn by GLES on the EGL offscreen backend at 1280 x 720, from its real
// scene file and window template over the art the launch loads: the parade ground and its
// troops between the top bar and the army, the usable cards, the recruit offer and the locks,
// the earned trophies, the fight and campaign buttons in their colours. The shot is written to
// <build>/screenshots.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../MainMenuFixture.h"
#include "platform/render/Image.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "presentation/IconManager.h"
#include "presentation/UnitTexAnimManager.h"
#include "screens/mainmenu/WarSceneSelectController.h"

namespace screens_test {
namespace {

using platform::Color32;

// The art the launch loads: the baked unit atlases, unit icons and formation icons. Once per
// process, into the first engine that asks.
void LoadLaunchArt() {
    auto& anims = presentation::UnitTexAnimManager::Instance();
    if (anims.UnitTexAnimList().size > 0) return;
    for (int32_t group = 1; group <= 18; ++group) anims.LoadAnimData(group);
    auto& icons = presentation::IconManager::Instance();
    for (int32_t group = 1; group <= 3; ++group) icons.LoadUnitIcons(group);
    icons.LoadFormationIcons();
}

class MainMenuRender : public MainMenuTest {
protected:
    platform::BackendChoice Backend() const override { return platform::BackendChoice::Headless; }
    void SetUp() override {
        MainMenuTest::SetUp();
        ASSERT_EQ(engine->Kind(), platform::BackendKind::Headless) << "render tests need Mesa EGL";
        LoadLaunchArt();
    }
    platform::Image Shot(const char* name) {
        const platform::Image image = engine->GetRenderer().ReadScreen();
        const char* resources = std::getenv("GAME_RESOURCES");
        const std::filesystem::path folder =
            (resources != nullptr ? std::filesystem::path(resources).parent_path()
                                  : std::filesystem::current_path()) /
            "screenshots";
        std::filesystem::create_directories(folder);
        const auto png = platform::ImageCodec::EncodePng(image);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return image;
    }
    // The pixel at a UI point (units from the screen centre, one pixel each at 1280 x 720).
    static Color32 At(const platform::Image& image, float x, float y) {
        return image.At(static_cast<int>(x + 640), static_cast<int>(y + 360));
    }
    // Pixels with r + g + b over 250 (the card body has 140) in the square of half-size `half`.
    static int BrightPixels(const platform::Image& image, float x, float y, int half) {
        int count = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                const Color32 c = At(image, x + dx, y + dy);
                count += c.r + c.g + c.b > 250;
            }
        return count;
    }
    static std::string Show(Color32 c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }
};

TEST_F(MainMenuRender, TheMenuShowsItsParadeItsArmyAndItsButtons) {
    Record().IncrTrophies();
    Record().IncrTrophies();
    Scene().LoadSceneNow(screens::WarSceneSelectController::SCENE_NAME);
    Frames(4);
    const platform::Image image = Shot("main-menu.png");
    ASSERT_EQ(image.width, 1280);

    // The parade: troops in the player's side colour across the band between the top bar and the
    // campaign row, over the green ground.
    int sideColoured = 0;
    int leftHalf = 0;
    for (float y = -60; y < 200; y += 2)
        for (float x = -636; x < 636; x += 2) {
            const Color32 c = At(image, x, y);
            if (c.b > c.r + 60 && c.b > c.g + 20) {
                ++sideColoured;
                leftHalf += x < 0;
            }
        }
    EXPECT_GT(sideColoured, 1500) << "troops in the band";
    EXPECT_GT(leftHalf, sideColoured / 4) << "the parade spans the screen";
    EXPECT_LT(leftHalf, sideColoured * 3 / 4) << "the parade spans the screen";
    for (const Color32 ground : {At(image, 0, -62), At(image, -300, 204)})
        EXPECT_TRUE(ground.g > ground.r + 20 && ground.g > ground.b + 20) << Show(ground) << ": the ground";

    // The army along the bottom: the leader and army slot 1 with their portraits, the recruit
    // offer on army slot 2 in green, locks on the rest.
    for (float x : {-568.0f, -426.0f}) {
        // The card body is a dark slate; the commander's model standing over the model root and
        // the troop and formation icons below it cover a good part of their boxes with far
        // brighter pixels.
        EXPECT_GT(BrightPixels(image, x, -238, 40), 300) << "a commander model at " << x;
        EXPECT_GT(BrightPixels(image, x - 40, -310, 14), 60) << "a troop icon at " << x;
        EXPECT_GT(BrightPixels(image, x + 40, -310, 14), 60) << "a formation icon at " << x;
    }
    const Color32 recruit = At(image, -284 - 46, -256);
    EXPECT_TRUE(recruit.g > recruit.r + 40 && recruit.g > recruit.b + 40) << Show(recruit);
    for (float x = -142; x < 640; x += 142) {
        const Color32 lock = At(image, x - 14, -262);
        EXPECT_TRUE(lock.r > 110 && std::abs(lock.r - lock.b) < 40) << Show(lock) << ": a lock at " << x;
        const Color32 empty = At(image, x + 46, -256 + 60);
        EXPECT_LT(empty.r + empty.g + empty.b, 200) << Show(empty) << ": a locked card is dark";
    }

    // Two trophies earned in the task's colour, the other four dark on the task's plate.
    for (int k = 0; k < 6; ++k) {
        const Color32 cup = At(image, -580 + 52 * k, 250);
        if (k < 2)
            EXPECT_TRUE(cup.r > 200 && cup.g > 170 && cup.b < 140) << Show(cup) << ": trophy " << k;
        else
            EXPECT_LT(cup.r + cup.g + cup.b, 180) << Show(cup) << ": trophy " << k;
    }

    // The fight button is red, the campaign button amber, both clear of their labels.
    const Color32 fight = At(image, 470 - 124, -114);
    EXPECT_TRUE(fight.r > fight.g + 80 && fight.r > fight.b + 80) << Show(fight);
    const Color32 campaign = At(image, -354 + 188 - 66, -116);
    EXPECT_TRUE(campaign.r > campaign.g + 20 && campaign.g > campaign.b + 40) << Show(campaign);
}

}  // namespace
}  // namespace screens_test
