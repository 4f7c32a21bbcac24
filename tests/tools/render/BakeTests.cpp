// The baking scenes run in the engine on EGL: picture sizes and borders, the moments sampled,
// the group files and their layout, the refusals that write nothing, the particle frames and
// stills, and one real model baked into an atlas the game's own readers load.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "core/MyCoroutineManager.h"
#include "platform/ResourceManifest.h"
#include "platform/Resources.h"
#include "platform/System.h"
#include "platform/model/Model.h"
#include "platform/model/ModelData.h"
#include "platform/model/ModelTemplate.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageCodec.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "presentation/ColorManager.h"
#include "presentation/IconManager.h"
#include "presentation/UnitIconRecord.h"
#include "presentation/UnitTexAnim.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"
#include "tools/ModelShapes.h"
#include "tools/TempDir.h"
#include "tools/bake/BakeManifest.h"
#include "tools/bake/BakeRun.h"
#include "tools/bake/ParticleSheetAssembler.h"
#include "tools/bake/RenderAvatarIConCtrl.h"
#include "tools/bake/RenderAvatarMeshTexCtrl.h"
#include "tools/bake/RenderIconOrSlashCtrl.h"
#include "tools/bake/RenderParticleTexCtrl.h"
#include "tools/bake/UnitIconBakerCtrl.h"
#include "tools/bake/UnitTexAnimBakerCtrl.h"

namespace tools {
namespace {

using platform::SceneObject;
using platform::Vec3;
using platform::Vec4;

// A box `size` wide, high and deep (engine space) in the side colour, whose clips IDLE, RUN and
// ATTACK (unless left out) slide it along x by one unit a second for 1.4 s.
std::shared_ptr<const platform::ModelData> SlidingBox(Vec3 size, std::vector<std::string> clips = {
                                                                     "IDLE", "RUN", "ATTACK"}) {
    auto m = std::make_shared<platform::ModelData>();
    // The material carries the side colour slot's name, which marks it as the part that
    // SetSideColor is meant to tint.
    m->materials = {{std::string(platform::ModelMaterial::SIDE_COLOR_SLOT), {1, 1, 1, 1}}};
    const ShapeMesh box = ModelShapes::Box(size);
    platform::ModelPrimitive p;
    p.material = 0;
    p.positions = box.positions;
    p.normals = box.normals;
    p.indices = box.indices;
    m->meshes.push_back({"Box", {p}});
    m->nodes.push_back({"Box", -1});
    m->nodes[0].mesh = 0;
    for (const std::string& name : clips) {
        // The box moves from 0 to 1.4 along x in 1.4 s with linear steps between, so its x equals
        // the clip time. The tests read the sampled moment straight from the box's position.
        platform::ClipChannel slide{0,
                                    platform::ClipPath::Translation,
                                    platform::ClipInterpolation::Linear,
                                    {0.0f, 1.4f},
                                    {Vec4(0.0f), Vec4(1.4f, 0.0f, 0.0f, 0.0f)}};
        m->clips.push_back({name, {slide}});
    }
    return m;
}

// A file that cannot be opened gives an empty vector and no error, so callers check the size or
// emptiness before they use the bytes.
std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own headless engine and a temporary data folder that receives whatever the
// bakers write. The helpers build a baking scene, hang models into it and run frames until the
// bake reports its end.
class Bake : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Headless;
        config.screenWidth = 64;
        config.screenHeight = 64;
        config.fixedStep = 1.0f / 60.0f;
        engine = std::make_unique<platform::Engine>(config);
        ASSERT_EQ(engine->Kind(), platform::BackendKind::Headless) << "the bake needs Mesa EGL";
        // Coroutines move on only when their manager is updated, so every RunFrame has to step
        // them too. The fixed step of 1/60 s keeps the time they see the same on every machine.
        engine->AddFrameCallback([] { core::MyCoroutineManager::Update(platform::Time::DeltaTime()); });
        platform::System::SetDataFolder(out.Path());
    }
    // Coroutines are dropped first, while the scene objects they work on still exist. The data
    // folder is process-wide state and is cleared so that later tests do not write into a deleted
    // folder.
    void TearDown() override {
        core::MyCoroutineManager::ReleaseAllCoroutine();
        engine.reset();
        platform::System::SetDataFolder(std::nullopt);
    }

    platform::SceneManager& Scene() { return engine->Scene(); }
    // Makes a template from the model data and instantiates it under the parent. The template is
    // kept in the fixture, so it outlives the instance: TearDown destroys the engine before the
    // members go.
    SceneObject& Instance(const std::string& name, std::shared_ptr<const platform::ModelData> data,
                          SceneObject* parent) {
        templates.push_back(platform::ModelTemplate::Make(std::move(data), name + ".glb", name));
        return Scene().Instantiate(*templates.back(), parent);
    }
    // The clear colour has alpha 0, so pixels the model does not cover stay transparent. The
    // border and silhouette checks rely on this.
    platform::Camera& MakeCamera(SceneObject& parent) {
        auto& camera = Scene().CreateObject("Cam", &parent).AddComponent<platform::Camera>();
        camera.SetBackgroundColor({0, 0, 0, 0});
        return camera;
    }
    // A baking scene under a parent named `parentName`: the baker, its camera and the models.
    UnitTexAnimBakerCtrl& AnimationScene(const std::string& parentName) {
        // The parent's name matters, because its number becomes the number of the group file:
        // "Bake_12" gives TAT_12.bytes. Camera and units hang under the same parent, so destroying
        // it removes the whole scene.
        SceneObject& root = Scene().CreateObject(parentName);
        auto& baker = Scene().CreateObject("Baker", &root).AddComponent<UnitTexAnimBakerCtrl>();
        baker.RenderCam = &MakeCamera(root);
        baker.UnitsRoot = &Scene().CreateObject("Units", &root);
        return baker;
    }
    RenderAvatarMeshTexCtrl& AddModel(UnitTexAnimBakerCtrl& baker, const std::string& name,
                                      std::shared_ptr<const platform::ModelData> data, bool player = true) {
        // The order of AddModel calls is the order of the children and so the order of the records
        // in the group file. The object's name has to be that of a troop type, which the baker
        // checks.
        SceneObject& model = Instance(name, std::move(data), baker.UnitsRoot);
        model.GetComponent<platform::Model>()->SetSideColor(
            player ? presentation::ColorManager::PLAYER_MAIN_COLOR
                   : presentation::ColorManager::OPPONENT_MAIN_COLOR);
        auto& ctrl = model.AddComponent<RenderAvatarMeshTexCtrl>();
        ctrl.IsPlayer = player;
        // The model is left inactive once it is set up, so several models can share one place in
        // the scene without all being in view. The baker finds it through UnitsRoot.
        model.SetActive(false);
        return ctrl;
    }
    // Runs frames until the condition holds, with a limit so that a stuck bake fails instead of
    // hanging: 20000 frames are about 333 s of scene time. The ASSERT leaves only this helper, so
    // the calling test goes on after a failure.
    void RunUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 20000 && !done(); ++frame) engine->RunFrame();
        ASSERT_TRUE(done()) << "the scene did not finish";
    }
    // Raising Bake is a request that the baker takes up in a later frame. Waiting for IsBaking
    // alone could end before the bake has begun, so the flag must be down as well.
    void RunBake(UnitTexAnimBakerCtrl& baker) {
        baker.Bake = true;
        RunUntil([&] { return !baker.Bake && !baker.IsBaking(); });
    }

    // Declared first and therefore destroyed last, after everything that may still use the folder.
    testing::TempDir out;
    std::unique_ptr<platform::Engine> engine;
    std::vector<std::shared_ptr<const platform::ObjectTemplate>> templates;
};

TEST_F(Bake, APoseTwoByThreeIsA300By450PictureWithATransparentBorderAndTheClipIsSampledFromStartToEnd) {
    // The scale is 150 pixels to a unit, and the one-pixel border lies inside this size: a picture
    // 300 wide has 298 rendered columns.
    EXPECT_EQ(RenderAvatarMeshTexCtrl::PictureSize(2.0f), 300);
    EXPECT_EQ(RenderAvatarMeshTexCtrl::PictureSize(3.0f), 450);
    UnitTexAnimBakerCtrl& baker = AnimationScene("Bake_3");
    RenderAvatarMeshTexCtrl& box = AddModel(baker, "SWORD", SlidingBox({2.0f, 3.0f, 0.5f}));
    RunBake(baker);

    const auto& frames = box.ResData().AnimTexDataArray;
    // Three clips of 8 frames each. Both ends of a clip are sampled, so the step is 1.4 / 7 = 0.2
    // s, and the index modulo 8 is the frame within its clip.
    ASSERT_EQ(frames.size(), 24u);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i].Width, 2.0f, 1e-4f);
        EXPECT_NEAR(frames[i].Height, 3.0f, 1e-4f);
        // 8 frames of a 1.4 s clip: 0, 0.2, ..., 1.4 s, the box at x = t.
        EXPECT_NEAR(frames[i].Offset.x, 0.2f * static_cast<float>(i % 8), 1e-4f) << i;
    }
    // The last RUN frame shows the box at x = 1.4, its farthest point. It still has to fill the
    // picture, which proves that the framing follows the pose and that the shift is kept in
    // Offset.
    const auto picture = platform::ImageCodec::LoadFile(out.Path() / "TMP/ExpTex/SWORD_RUN_7.png");
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width, 300);
    ASSERT_EQ(picture->height, 450);
    int border = 0, inside = 0;
    for (int y = 0; y < 450; ++y)
        for (int x = 0; x < 300; ++x) {
            // Border pixels count when fully transparent and inner pixels when fully opaque, so a
            // single half-covered pixel makes one of the two exact sums below fail.
            const bool edge = x == 0 || y == 0 || x == 299 || y == 449;
            const uint8_t alpha = picture->At(x, y).a;
            (edge ? border : inside) += edge ? (alpha == 0) : (alpha == 255);
        }
    EXPECT_EQ(border, 2 * 300 + 2 * 448);  // every border pixel transparent
    EXPECT_EQ(inside, 298 * 448);          // the box fills the rendered area
}

TEST_F(Bake, ABakerUnderBake12WritesGroup12WithItsModelsInChildOrderAndTheGameLoadsIt) {
    UnitTexAnimBakerCtrl& baker = AnimationScene("Bake_12");
    AddModel(baker, "DAGGER", SlidingBox({0.6f, 0.8f, 0.5f}), false);
    AddModel(baker, "SWORD", SlidingBox({0.6f, 0.8f, 0.5f}), true);
    AddModel(baker, "CMD_ARCHER_1", SlidingBox({0.9f, 1.0f, 0.5f}), true);
    RunBake(baker);

    const std::vector<uint8_t> bytes = ReadAll(out.Path() / "Resources/DB/TAT_12.bytes");
    ASSERT_FALSE(bytes.empty());
    // The file is read back with the game's own manager, so the test covers the writer and the
    // reader's layout together.
    presentation::UnitTexAnimManager manager;
    manager.LoadAnimData(bytes, "DB/TAT_12");
    ASSERT_EQ(manager.UnitTexAnimList().size, 3);
    const presentation::UnitTexAnim& dagger = *manager.UnitTexAnimList().buffer[0];
    EXPECT_EQ(dagger.MType(), data::TroopType::DAGGER);
    EXPECT_FALSE(dagger.IsPlayer());
    EXPECT_EQ(manager.UnitTexAnimList().buffer[1]->MType(), data::TroopType::SWORD);
    EXPECT_EQ(manager.UnitTexAnimList().buffer[2]->MType(), data::TroopType::CMD_ARCHER_1);
    // The addresses are compared, not the contents: the lookup by type and side must return the
    // very record held in the list.
    EXPECT_EQ(&manager.GetUnitTexAnim(data::TroopType::CMD_ARCHER_1, true),
              manager.UnitTexAnimList().buffer[2]);
}

// The first case has a valid name but lacks ATTACK; the second has all three clips but a name that
// is no troop type. The error must mention what is wrong in each.
TEST_F(Bake, AModelWithoutAClipOrWithANameThatIsNoTroopTypeStopsTheBakeNamingItAndWritesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> clips;
        const char* mentions;
    };
    for (const Case& c : {Case{"SWORD", {"IDLE", "RUN"}, "ATTACK"},
                          Case{"SPEARMAN", {"IDLE", "RUN", "ATTACK"}, "SPEARMAN"}}) {
        UnitTexAnimBakerCtrl& baker = AnimationScene("Bake_5");
        // A flawless model comes before the faulty one. If the baker checked each model only when
        // its turn came, DAGGER's pictures would already be on disk, so their absence shows that
        // all models are checked before the first is rendered.
        AddModel(baker, "DAGGER", SlidingBox({0.5f, 0.5f, 0.5f}));
        AddModel(baker, c.name, SlidingBox({0.5f, 0.5f, 0.5f}, c.clips));
        baker.Bake = true;
        try {
            // The error is thrown inside a frame and reaches the test through RunFrame. The loop
            // has no other exit, so running through all 2000 frames means that the bake was not
            // refused.
            for (int frame = 0; frame < 2000; ++frame) engine->RunFrame();
            ADD_FAILURE() << c.name << ": the bake went on";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        // The failed bake's coroutines are released before its scene is destroyed below, so the
        // next case can build a new "Bake_5" with nothing left over from this one.
        core::MyCoroutineManager::ReleaseAllCoroutine();
        EXPECT_FALSE(std::filesystem::exists(out.Path() / "Resources/DB/TAT_5.bytes"));
        EXPECT_FALSE(std::filesystem::exists(out.Path() / "TMP/ExpTex/DAGGER_IDLE_0.png"))
            << "nothing was rendered";
        Scene().DestroyImmediate(*baker.Object().Parent());
    }
}

TEST_F(Bake, AnIconBakerUnderIcons2WritesGroup2Of4194305ByteIcons) {
    SceneObject& root = Scene().CreateObject("Icons_2");
    auto& baker = Scene().CreateObject("Baker", &root).AddComponent<UnitIconBakerCtrl>();
    baker.UnitRoot = &Scene().CreateObject("Units", &root);
    for (const char* name : {"CMD_WITCH_1", "CMD_HARP_1"}) {
        SceneObject& model = Instance(name, SlidingBox({1.0f, 1.0f, 0.5f}), baker.UnitRoot);
        auto& icon = model.AddComponent<RenderAvatarIConCtrl>();
        // Each icon has a camera of its own. Size 0.6 is half the view's height, so the view is
        // 1.2 units high and the box of 1 unit leaves a margin all round: the corner stays empty
        // and the middle is covered.
        icon.Cam = &MakeCamera(root);
        icon.Cam->SetOrthographicSize(0.6f);
        icon.Cam->GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
        icon.Cam->Object().SetActive(false);
        model.SetActive(false);
    }
    baker.Bake = true;
    RunUntil([&] { return !baker.Bake && !baker.IsBaking(); });

    const std::vector<uint8_t> bytes = ReadAll(out.Path() / "Resources/DB/UID_2.bytes");
    // A record is 1024 x 1024 pixels of 4 bytes, which is 4194304, and one byte more. The file
    // puts 4 bytes before the records, so two icons make 8388614 bytes.
    EXPECT_EQ(presentation::UnitIconRecord::RECORD_BYTES, 4194305u);
    ASSERT_EQ(bytes.size(), 4 + 2 * presentation::UnitIconRecord::RECORD_BYTES);
    const auto icons = presentation::UnitIconRecord::ReadFile(bytes, "DB/UID_2");
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].MType, data::TroopType::CMD_WITCH_1);
    EXPECT_EQ(icons[1].MType, data::TroopType::CMD_HARP_1);
    // The corner is the transparent border, the middle the model.
    EXPECT_EQ(icons[0].pixels[3], 0);
    // Row 512, column 512, four bytes to a pixel, and the alpha is the last of them: byte 2099203.
    EXPECT_EQ(icons[0].pixels[(512 * 1024 + 512) * 4 + 3], 255);
}

TEST(ParticleFrames, SamplesSpanStartToEndOrTheClipsLength) {
    // The arguments are the count, start, end and clip length. Five samples have four gaps, so the
    // step is (1.0 - 0.2) / 4 = 0.2 s.
    const std::vector<float> five = RenderParticleTexCtrl::SampleTimes(5, 0.2f, 1.0f, 3.0f);
    ASSERT_EQ(five.size(), 5u);
    for (size_t f = 0; f < 5; ++f) EXPECT_NEAR(five[f], 0.2f + 0.2f * static_cast<float>(f), 1e-6f);
    // An end of 0 means the clip's length: from 0.2 to 1.2 in two gaps puts the middle sample at
    // 0.7.
    const std::vector<float> toLength = RenderParticleTexCtrl::SampleTimes(3, 0.2f, 0.0f, 1.2f);
    EXPECT_NEAR(toLength.back(), 1.2f, 1e-6f);
    EXPECT_NEAR(toLength[1], 0.7f, 1e-6f);
    // A single sample has no gap to divide the span by, so it is simply the start time.
    EXPECT_EQ(RenderParticleTexCtrl::SampleTimes(1, 0.5f, 1.0f, 2.0f), std::vector<float>{0.5f});
}

TEST_F(Bake, ParticleFramesAreNumberedBorderedSquaresThatTheSheetAssemblerPacks) {
    SceneObject& root = Scene().CreateObject("Particle");
    SceneObject& effect = Instance("BURST", SlidingBox({0.4f, 0.4f, 0.1f}, {"PLAY"}), &root);
    auto& render = effect.AddComponent<RenderParticleTexCtrl>();
    render.Cam = &MakeCamera(root);
    // The view is 2.4 units high on 32 pixels, about 13 pixels to a unit, and the camera stands at
    // x = 0.6. Frame 0 shows the box at 0.2, which is 0.4 or about 5 pixels left of the centre
    // column 16.
    render.Cam->SetOrthographicSize(1.2f);
    render.Cam->GetTransform().SetPosition({0.6f, 0.0f, -5.0f});
    render.TargetClip = "PLAY";
    render.FrameCount = 5;
    render.StartTime = 0.2f;
    render.EndTime = 1.0f;
    render.TexSize = 32;
    render.OutputFolder = "TMP/Particles";
    render.OutputName = "BULLET_BOOM_ROCK";
    render.Bake = true;
    RunUntil([&] { return render.IsDone(); });
    for (int f = 0; f < 5; ++f) {
        const auto picture = platform::ImageCodec::LoadFile(
            out.Path() / fmt::format("TMP/Particles/BULLET_BOOM_ROCK-{}.png", f));
        ASSERT_TRUE(picture.has_value()) << f;
        EXPECT_EQ(picture->width, 32);
        EXPECT_EQ(picture->height, 32);
        EXPECT_EQ(picture->At(0, 16).a, 0);
        // The box slides right across the view: frame f shows it at 0.2 + 0.2 f, left of centre first.
        EXPECT_EQ(picture->At(16 - 5 + 2 * f, 16).a, 255) << f;
    }
    // Numbers start at 0, so five frames end at 4.
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "TMP/Particles/BULLET_BOOM_ROCK-5.png"));
    const auto sheet = ParticleSheetAssembler::Make({{"BULLET_BOOM_ROCK", 5}}, "TMP/Particles", 256);
    ASSERT_EQ(sheet.sheet.entries.size(), 5u);
    for (const auto& entry : sheet.sheet.entries)
        EXPECT_EQ(entry.animType, presentation::ParticleAnimType::BULLET_BOOM_ROCK);
    // Asking for a sixth frame that is not on disk must throw, so a sheet is not packed with a
    // frame missing.
    EXPECT_THROW(ParticleSheetAssembler::Make({{"BULLET_BOOM_ROCK", 6}}, "TMP/Particles", 256),
                 std::runtime_error);
}

TEST_F(Bake, AJpgStillIsExactlyTheAskedSizeWithoutBorder) {
    SceneObject& root = Scene().CreateObject("Slash");
    auto& still = root.AddComponent<RenderIconOrSlashCtrl>();
    still.Cam = &MakeCamera(root);
    // The scene holds no model, so the opaque red background is the whole picture. Red in the
    // first and the last corner pixel shows that no border was drawn. JPEG is lossy, hence a
    // threshold of 200 and not exactly 255.
    still.Cam->SetBackgroundColor({1, 0, 0, 1});
    still.TexWidth = 200;
    still.TexHeight = 100;
    still.IsPNG = false;
    still.OutputFolder = "Stills";
    still.OutputName = "Slash";
    still.Bake = true;
    RunUntil([&] { return still.IsDone(); });
    const auto picture = platform::ImageCodec::LoadFile(out.Path() / "Stills/Slash.jpg");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 200);
    EXPECT_EQ(picture->height, 100);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{199, 99}, std::pair{100, 50}})
        EXPECT_GT(picture->At(x, y).r, 200) << x;
}

// One real model of the content, baked on both sides: every frame shows a silhouette inside a
// transparent border, each side's atlas carries its own colour and not the other's.
TEST_F(Bake, TheSwordsmenBakeIntoAtlasesWithSilhouettesBordersAndTheirSidesColours) {
    auto sword = platform::Resources::Instance().LoadTemplate("Models/Units/SWORD");
    ASSERT_NE(sword, nullptr) << "the built models are missing from "
                              << platform::Resources::Instance().Root();
    UnitTexAnimBakerCtrl& baker = AnimationScene("Bake_1");
    // Both sides come from the same template and differ only in IsPlayer and the side colour. The
    // components are kept by pointer, since their baked data is read after the run.
    std::vector<RenderAvatarMeshTexCtrl*> sides;
    for (bool player : {true, false}) {
        SceneObject& model = Scene().Instantiate(*sword, baker.UnitsRoot, Vec3(0.0f),
                                                 platform::Quat(0.0f, 0.0f, 0.70710678f, -0.70710678f));
        model.GetComponent<platform::Model>()->SetSideColor(
            player ? presentation::ColorManager::PLAYER_MAIN_COLOR
                   : presentation::ColorManager::OPPONENT_MAIN_COLOR);
        auto& ctrl = model.AddComponent<RenderAvatarMeshTexCtrl>();
        ctrl.IsPlayer = player;
        model.SetActive(false);
        sides.push_back(&ctrl);
    }
    RunBake(baker);
    for (const RenderAvatarMeshTexCtrl* side : sides) {
        const auto& data = side->ResData();
        const platform::Image& atlas = data.AnimTex;
        ASSERT_LE(atlas.width, 1024);
        ASSERT_LE(atlas.height, 1024);
        int bluish = 0, reddish = 0;
        for (const auto& frame : data.AnimTexDataArray) {
            // UV holds fractions of the atlas, so multiplying by its size gives pixels back.
            // Rounding matters: a product just below a whole number would be cut to one pixel
            // less, and the border check would then look at the wrong pixels.
            const int x0 = static_cast<int>(std::lround(frame.UV.x * atlas.width));
            const int y0 = static_cast<int>(std::lround(frame.UV.y * atlas.height));
            const int w = static_cast<int>(std::lround(frame.UV.width * atlas.width));
            const int h = static_cast<int>(std::lround(frame.UV.height * atlas.height));
            int opaque = 0, borderOpaque = 0;
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x) {
                    const platform::Color32 c = atlas.At(x, y);
                    const bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                    // Transparent pixels are skipped before the colour counts, so whatever colour
                    // they hold does not matter.
                    if (c.a == 0) continue;
                    (edge ? borderOpaque : opaque) += 1;
                    // The margin of 60 leaves out greys. Reddish must beat green as well, or a
                    // yellow such as (200, 190, 40) would count. The sums are made in int, so they
                    // do not wrap at 255.
                    bluish += c.b > c.r + 60;
                    reddish += c.r > c.b + 60 && c.r > c.g + 60;
                }
            // The silhouette must cover more than a tenth of the frame: over 1000 pixels of one
            // that is 100 by 100.
            EXPECT_GT(opaque, w * h / 10) << "a frame without a silhouette";
            EXPECT_EQ(borderOpaque, 0) << "a frame's border is not transparent";
        }
        // The counts run over all frames of one atlas. Up to 49 pixels of the other side's colour
        // are let through, since the model's own materials and shading may give a few.
        if (data.IsPlayer) {
            EXPECT_GT(bluish, 1000);
            EXPECT_LT(reddish, 50);
        } else {
            EXPECT_GT(reddish, 1000);
            EXPECT_LT(bluish, 50);
        }
    }
}

// The build asks for a bake whenever a source is touched; only changed contents or a lost file
// bake again, and a file the scenes no longer make goes.
TEST(BakeReuse, AnUnchangedBakeIsSkippedAForcedOneGivesTheSameBytesAndAChangeOrLostFileBakesAgain) {
    testing::TempDir content, out;
    std::filesystem::create_directories(content.Path() / "bake");
    // The temporary stream is closed at the end of the statement, so the new text is on disk
    // before the next run looks at it.
    auto writeScenes = [&](const std::string& text) {
        std::ofstream(content.Path() / "bake/bake.json") << text;
    };
    const std::string oneEffect = R"({"particles": {"kinds": [{"kind": "UNIT_BG", "model": "DISC"}]}})";
    writeScenes(oneEffect);
    const auto code = content.Path() / "Baker.cpp";
    std::ofstream(code) << "// v1";
    BakeRun::Options options;
    options.content = content.Path();
    options.resources = platform::Resources::Instance().Root();
    options.out = out.Path();
    // The baker's code counts as a source along with the scenes, so editing this stand-alone file
    // must cause a new bake.
    options.code = {code};
    const auto sheet = out.Path() / "Resources/DB/SP.bytes";

    // The output folder starts empty, so the first run has to bake. The manifest it leaves behind
    // lists each output with its hash, and the second run below finds everything unchanged.
    EXPECT_FALSE(BakeRun::Run(options).upToDate);
    ASSERT_TRUE(std::filesystem::exists(sheet));
    const auto manifest = BakeManifest::Read(out.Path());
    ASSERT_TRUE(manifest.has_value());
    ASSERT_EQ(manifest->Outputs().size(), 1u);
    EXPECT_EQ(manifest->Outputs()[0].path, "Resources/DB/SP.bytes");
    EXPECT_EQ(manifest->Outputs()[0].sha256, platform::Sha256Hex(ReadAll(sheet)));
    EXPECT_TRUE(BakeRun::Run(options).upToDate);
    // A forced run bakes although nothing has changed. Equal hashes then show that the result
    // depends on the sources alone.
    options.force = true;
    EXPECT_FALSE(BakeRun::Run(options).upToDate);
    EXPECT_EQ(BakeManifest::Read(out.Path())->Outputs()[0].sha256, manifest->Outputs()[0].sha256)
        << "the same sources bake the same bytes";
    // Force goes off again, or the runs below would bake in any case and prove nothing about
    // noticing changes.
    options.force = false;

    // The sources are untouched here; the missing output alone has to bring the bake back.
    std::filesystem::remove(sheet);
    EXPECT_FALSE(BakeRun::Run(options).upToDate);
    EXPECT_TRUE(std::filesystem::exists(sheet));
    std::ofstream(code) << "// v2";
    EXPECT_FALSE(BakeRun::Run(options).upToDate);
    // With no effects left there is nothing to write to SP.bytes, and the old file must go. The
    // run after it is up to date, so having no outputs is not mistaken for lost ones.
    writeScenes(R"({"note": "no effects"})");
    EXPECT_FALSE(BakeRun::Run(options).upToDate);
    EXPECT_FALSE(std::filesystem::exists(sheet)) << "a file no scene makes any more stays";
    EXPECT_TRUE(BakeRun::Run(options).upToDate);
    // This test has no fixture to clear the process-wide data folder, so it does so itself before
    // the temporary folders are removed.
    platform::System::SetDataFolder(std::nullopt);
}

}  // namespace
}  // namespace tools
