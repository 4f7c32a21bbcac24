// The unit atlas records: the "DB/TAT" format, the precomputed frame quads, and the per-frame
// rebuild of a pair's meshes (reverse registration order, the 16,250-quad split, release and reset).
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "core/DataError.h"
#include "core/MyRandom.h"
#include "presentation/PresentationFixtures.h"
#include "presentation/UnitTexAnimManager.h"
#include "support/ErrorsAndBytes.h"

namespace presentation {
namespace {

using testsupport::ExceptionOf;

using data::TroopType;
using fixtures::AtlasFile;
using fixtures::AtlasFixture;

// Atlas records are written to bytes, loaded by a UnitTexAnimManager and checked as frame quads
// and as the meshes rebuilt from the registered units. Load gives the record of one troop type and
// side, Unit registers a controller with it, and the record's Update_PerFrame turns the registered
// controllers into quads. Releasing a controller only marks it: the next rebuild still draws it
// and then drops it. The battle clock stays at zero throughout, so no idle frame comes due and
// each unit shows frame 0. Seeds are set first because a new unit draws its idle pause from the
// random table.
class UnitTexAnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int32_t seeds[] = {100, 200, 300, 400, 500, 600, 700, 800, 900, 0};
        core::MyRandom::SetSeeds(seeds);
    }
    // The record of one pair, loaded into `manager`.
    UnitTexAnim& Load(TroopType type, bool isPlayer, bool detailed = false) {
        AtlasFixture atlas(type, isPlayer, detailed);
        manager.LoadAnimData(AtlasFile({&atlas}), "test/TAT");
        return manager.GetUnitTexAnim(type, isPlayer);
    }
    UnitTexAnimController* Unit(TroopType type, bool isPlayer, platform::Vec3 pos,
                                platform::Quat rot = platform::Quat(1, 0, 0, 0)) {
        return manager.CreateUnitAnimCtrl(type, isPlayer, rot, pos, {1, 1, 1, 1}, 5);
    }
    // Declared before the manager, so it is installed first and removed only after the manager is
    // gone.
    fixtures::ManualClock clock;
    UnitTexAnimManager manager;
};

TEST_F(UnitTexAnimTest, RecordSizesAndTwoRecordsBackToBack) {
    // Besides the pixels at 4 bytes each, a record has 11 bytes of header and 32 bytes per frame.
    // Normal: 1024 x 512 x 4 + 11 + 3 x 8 x 32 = 2,097,931. The detailed one has 12 frames per
    // animation: 2048 x 2048 x 4 + 11 + 3 x 12 x 32 = 16,778,379.
    EXPECT_EQ(UnitTexAnimRecord::RecordSize(1024, 512, false), 2'097'931u);
    EXPECT_EQ(UnitTexAnimRecord::RecordSize(2048, 2048, true), 16'778'379u);

    // Different sizes and shades show below that each side got its own atlas.
    AtlasFixture normal(TroopType::SWORD, true, false, 8, 4, 10);
    AtlasFixture detailed(TroopType::SWORD, false, true, 2, 2, 20);
    const auto bytes = AtlasFile({&normal, &detailed});
    // Four bytes stand ahead of the first record; the records follow without padding.
    ASSERT_EQ(bytes.size(),
              4 + UnitTexAnimRecord::RecordSize(8, 4, false) + UnitTexAnimRecord::RecordSize(2, 2, true));

    manager.LoadAnimData(bytes, "test/TAT_1");
    ASSERT_EQ(manager.UnitTexAnimList().size, 2);
    const UnitTexAnim& player = manager.GetUnitTexAnim(TroopType::SWORD, true);
    const UnitTexAnim& opponent = manager.GetUnitTexAnim(TroopType::SWORD, false);
    EXPECT_EQ(manager.UnitTexAnimList()[0], &player);
    EXPECT_FALSE(player.IsMoreDetailsVer());
    EXPECT_TRUE(opponent.IsMoreDetailsVer());
    EXPECT_EQ(player.Atlas()->Width(), 8);
    EXPECT_EQ(opponent.Atlas()->GetPixel(1, 1).r, 20);
    EXPECT_EQ(player.UTAMat()->MainTexture(), player.Atlas());
    EXPECT_EQ(player.UtaMeshList().size(), 1u);
    EXPECT_EQ(player.MaxFramesCountPerMesh(), 16250);
    for (auto anim : {UnitAnimType::IDLE, UnitAnimType::RUN, UnitAnimType::ATTACK}) {
        EXPECT_EQ(player.GetAnimInfos(anim).FrameList.size, 8);
        EXPECT_EQ(opponent.GetAnimInfos(anim).FrameList.size, 12);
    }
    // Attack frame 11 of the detailed record: 3 wide, 1.6 high, offset (1.1, 0), cell (11, 2).
    const FrameInfos& last = opponent.GetAnimInfos(UnitAnimType::ATTACK).FrameList[11];
    // Corner 1 is the upper right one: the offset plus half the width, 1.1 + 3 / 2 = 2.6, and half
    // the height, 1.6 / 2 = 0.8. Its u is the right edge of the last cell, 11/12 + 1/12 = 1.
    EXPECT_NEAR(last.vertices[1].x, 1.1f + 1.5f, 1e-5f);
    EXPECT_NEAR(last.vertices[1].y, 0.8f, 1e-5f);
    EXPECT_NEAR(last.uvs[1].x, 1.0f, 1e-5f);
    EXPECT_NEAR(last.uvs[0].y, 2.0f / 3.0f, 1e-5f);
}

TEST_F(UnitTexAnimTest, FrameQuadCornersAndAtlasCell) {
    UnitTexAnimFrame frame;
    frame.Width = 2;
    frame.Height = 1;
    frame.UV = {0.25f, 0.5f, 0.25f, 0.5f};
    const FrameInfos infos(frame);
    // The corners run lower left, upper right, lower right, upper left, centred on the offset: a
    // width of 2 reaches from -1 to 1.
    const platform::Vec3 corners[] = {{-1, -0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}, {-1, 0.5f, 0}};
    // The cell is given as start and size, so u runs from 0.25 to 0.25 + 0.25 = 0.5 and v from 0.5
    // to 1.
    const platform::Vec2 uvs[] = {{0.25f, 0.5f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.25f, 1.0f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(infos.vertices[i], corners[i]) << i;
        EXPECT_EQ(infos.uvs[i], uvs[i]) << i;
    }
    // Both triangles share the diagonal between corners 0 and 1 and wind the same way, clockwise
    // with y up. Changing the corner order without these indices would break the quad.
    EXPECT_EQ(infos.triangles, (std::array<int32_t, 6>{0, 1, 2, 1, 0, 3}));
}

TEST_F(UnitTexAnimTest, BadFilesAreRefusedAndAddNothing) {
    AtlasFixture sword(TroopType::SWORD, true);
    // This record must survive every refused file below.
    manager.LoadAnimData(AtlasFile({&sword}), "test/TAT_1");

    AtlasFixture bow(TroopType::LONG_BOW, true);
    auto unknownType = AtlasFile({&bow});
    // Byte 4 is the first byte of the first record, its troop type.
    unknownType[4] = 99;
    auto cut = AtlasFile({&bow});
    // The last bytes of a file belong to the last attack frame, so the cut shows up there.
    cut.pop_back();
    auto trailing = AtlasFile({&bow});
    trailing.push_back(0);
    auto wide = AtlasFile({&bow});
    // The width takes bytes 7 to 10, lowest byte first, so this makes it more than two billion.
    wide[10] = 0x7F;  // the top byte of the width
    struct Case {
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    // In the first two cases the LONG_BOW record at index 0 is good and only the one after it
    // clashes, within the file or with a loaded record.
    const Case cases[] = {
        {AtlasFile({&bow, &bow}), "record 1: LONG_BOW for the player side is loaded already"},
        {AtlasFile({&bow, &sword}), "record 1: SWORD for the player side is loaded already"},
        {unknownType, "field MType: 99 is not a known value"},
        {cut, "record 0 (LONG_BOW): field attack frames: needs 4 bytes"},
        {trailing, "1 unexpected bytes"},
        {wide, "record 0 (LONG_BOW): field width"},
    };
    for (const auto& c : cases) {
        const std::string message = ExceptionOf([&] { manager.LoadAnimData(c.bytes, "test/TAT_2"); });
        EXPECT_NE(message.find("test/TAT_2"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        // Loading is all or nothing: even a good record ahead of the bad one must not stay behind.
        EXPECT_EQ(manager.UnitTexAnimList().size, 1);
        EXPECT_FALSE(manager.HasUnitTexAnim(TroopType::LONG_BOW, true));
    }
    EXPECT_NE(ExceptionOf([&] {
                  manager.GetUnitTexAnim(TroopType::SWORD, false);
              }).find("SWORD on the opponent side"),
              std::string::npos);
    // A number is turned into the resource name, which the error has to show.
    EXPECT_NE(ExceptionOf([&] { manager.LoadAnimData(77); }).find("DB/TAT_77"), std::string::npos);
}

TEST_F(UnitTexAnimTest, WriterRefusesPixelsOrFramesThatDoNotFit) {
    AtlasFixture atlas(TroopType::SWORD, true);
    atlas.pixels.pop_back();
    // The record is given the shortened pixels again: 4 x 2 x 4 = 32 bytes are needed and 31 are
    // left.
    atlas.record.pixels = atlas.pixels;
    EXPECT_NE(ExceptionOf([&] { AtlasFile({&atlas}); }).find("31 pixel bytes for a 4 x 2 atlas"),
              std::string::npos);
    AtlasFixture frames(TroopType::SWORD, true);
    // Index 1 holds the run frames.
    frames.record.frames[1].pop_back();
    EXPECT_NE(ExceptionOf([&] { AtlasFile({&frames}); }).find("run frames has 7 frames, the record needs 8"),
              std::string::npos);
}

TEST_F(UnitTexAnimTest, EachUnitIsAQuadOfItsFrameTurnedAndPlacedInReverseRegistrationOrder) {
    UnitTexAnim& record = Load(TroopType::SWORD, true);
    auto* first = Unit(TroopType::SWORD, true, {10, 20, 57.7f});
    auto* second = Unit(TroopType::SWORD, true, {-3, 4, 57.7f});
    // A quarter turn about the view axis; the first update settles the facing at once.
    const platform::Quat quarter = glm::angleAxis(glm::radians(90.0f), platform::Vec3(0, 0, 1));
    // Stand only sets the facing to turn to; the rotation itself changes in Update.
    first->Stand(quarter);
    first->Update({10, 20, 57.7f}, {1, 0.5f, 0, 1});
    second->Update({-3, 4, 57.7f}, {1, 1, 1, 1});
    record.Update_PerFrame();

    const platform::Mesh& mesh = *record.UtaMeshList()[0]->UTAM();
    ASSERT_EQ(mesh.VertexCount(), 8u);
    ASSERT_EQ(mesh.IndexCount(), 12u);
    // The second quad uses the same pattern with 4 added to every index.
    EXPECT_EQ(std::vector<uint32_t>(mesh.Indices().begin(), mesh.Indices().end()),
              (std::vector<uint32_t>{0, 1, 2, 1, 0, 3, 4, 5, 6, 5, 4, 7}));
    // The second unit comes first: idle frame 0 (1 x 0.5) unturned at (-3, 4).
    const auto v = mesh.Vertices();
    // Corner 0 is half a width left and half a height down: -3 - 0.5 = -3.5 and 4 - 0.25 = 3.75.
    EXPECT_NEAR(v[0].position.x, -3.5f, 1e-5f);
    EXPECT_NEAR(v[0].position.y, 3.75f, 1e-5f);
    EXPECT_FLOAT_EQ(v[0].position.z, 57.7f);
    EXPECT_EQ(v[0].uv, platform::Vec2(0, 0));
    // The first: corner 1 (0.5, 0.25) turned a quarter to (-0.25, 0.5), then moved to (10, 20).
    EXPECT_NEAR(v[5].position.x, 9.75f, 1e-5f);
    EXPECT_NEAR(v[5].position.y, 20.5f, 1e-5f);
    EXPECT_NEAR(v[5].uv.x, 1.0f / 12.0f, 1e-6f);
    // The tint becomes bytes with rounding: 0.5 x 255 = 127.5 gives 128.
    EXPECT_EQ(v[5].color, (platform::Color32{255, 128, 0, 255}));
}

TEST_F(UnitTexAnimTest, ANewControllerIsDrawnUnturnedBeforeItsFirstUpdate) {
    UnitTexAnim& record = Load(TroopType::SWORD, true);
    const platform::Quat quarter = glm::angleAxis(glm::radians(90.0f), platform::Vec3(0, 0, 1));
    auto* unit = Unit(TroopType::SWORD, true, {0, 0, 57.7f}, quarter);
    // Until the first Update the rotation is the zero quaternion, not the facing passed in. The
    // rebuild must cope with it without collapsing the quad.
    EXPECT_EQ(unit->Rot(), platform::Quat(0, 0, 0, 0));
    record.Update_PerFrame();
    // Unturned, corner 1 stays at x = 0.5; the quarter turn would have moved it to -0.25.
    EXPECT_NEAR(record.UtaMeshList()[0]->UTAM()->Vertices()[1].position.x, 0.5f, 1e-6f);
}

TEST_F(UnitTexAnimTest, MoreThan16250UnitsSplitIntoASecondMeshThatIsClearedNotDropped) {
    UnitTexAnim& record = Load(TroopType::ARMOR_PIKE, false);
    std::vector<UnitTexAnimController*> units;
    // One unit more than a mesh holds. Spacing them by 0.01 lets a vertex tell which unit it
    // belongs to.
    for (int i = 0; i < 16251; ++i)
        units.push_back(Unit(TroopType::ARMOR_PIKE, false, {0.01f * i, 0, 57.7f}));
    record.Update_PerFrame();
    ASSERT_EQ(record.UtaMeshList().size(), 2u);
    // These references are used across later rebuilds, which works because the record keeps its
    // meshes.
    const platform::Mesh& firstMesh = *record.UtaMeshList()[0]->UTAM();
    const platform::Mesh& secondMesh = *record.UtaMeshList()[1]->UTAM();
    EXPECT_EQ(firstMesh.VertexCount(), 16250u * 4);
    EXPECT_EQ(firstMesh.IndexCount(), 16250u * 6);
    EXPECT_EQ(secondMesh.VertexCount(), 4u);
    // The last index of a lone quad is 3; counting on from the first mesh would give 65,003.
    EXPECT_EQ(secondMesh.Indices()[5], 3u);  // indices restart in every mesh
    // The last registered unit leads the first mesh, the first registered is alone in the second.
    EXPECT_NEAR(firstMesh.Vertices()[0].position.x, 0.01f * 16250 - 0.5f, 1e-3f);
    EXPECT_NEAR(secondMesh.Vertices()[0].position.x, -0.5f, 1e-5f);
    // Remembered to show that later, smaller rebuilds write into the same memory.
    const auto* storage = firstMesh.Vertices().data();

    // Ten units stay, so 10 x 4 = 40 vertices are expected once the others are dropped.
    for (int i = 10; i < 16251; ++i) units[static_cast<size_t>(i)]->Release();
    record.Update_PerFrame();  // the released units are drawn one last time
    EXPECT_EQ(secondMesh.VertexCount(), 4u);
    record.Update_PerFrame();
    EXPECT_EQ(record.UtaMeshList().size(), 2u);
    EXPECT_EQ(firstMesh.VertexCount(), 40u);
    // The second mesh remains in the list but is emptied; otherwise its old quad would go on being
    // drawn.
    EXPECT_EQ(secondMesh.VertexCount(), 0u);
    EXPECT_EQ(secondMesh.IndexCount(), 0u);
    EXPECT_EQ(firstMesh.Vertices().data(), storage) << "a smaller frame must reuse the mesh's storage";
}

TEST_F(UnitTexAnimTest, AReleasedUnitIsDrawnInItsFrameAndGoneInTheNextWithoutDisturbingTheOthers) {
    UnitTexAnim& record = Load(TroopType::SWORD, true);
    std::vector<UnitTexAnimController*> units;
    // Each unit's x is its own number, so the centres read as a list of units in drawing order.
    for (int i = 0; i < 5; ++i)
        units.push_back(Unit(TroopType::SWORD, true, {static_cast<float>(i), 0, 57.7f}));
    units[1]->Release();
    units[3]->Release();
    record.Update_PerFrame();
    auto centres = [&] {
        std::vector<float> xs;
        const auto v = record.UtaMeshList()[0]->UTAM()->Vertices();
        // Corners 0 and 1 lie diagonally opposite, so their mean is the quad's centre.
        for (size_t q = 0; q < v.size(); q += 4) xs.push_back((v[q].position.x + v[q + 1].position.x) / 2);
        return xs;
    };
    EXPECT_EQ(centres(), (std::vector<float>{4, 3, 2, 1, 0}));
    // The walk goes from the end and fills each gap with the last entry. From 0 1 2 3 4, dropping
    // unit 3 gives 0 1 2 4 and dropping unit 1 gives 0 4 2, which read backwards is 2, 4, 0.
    record.Update_PerFrame();
    // Unit 4 took unit 3's place, then unit 1's; the walk had drawn it already both times.
    EXPECT_EQ(centres(), (std::vector<float>{2, 4, 0}));
    EXPECT_EQ(record.AnimRendererList().size, 3);
    EXPECT_EQ(manager.ControllersInUse(), 3);
    // Released controllers are reused, the last one dropped first.
    EXPECT_EQ(Unit(TroopType::SWORD, true, {9, 0, 57.7f}), units[1]);
    EXPECT_EQ(Unit(TroopType::SWORD, true, {9, 0, 57.7f}), units[3]);
    // Still the five from the start: both new units took released controllers.
    EXPECT_EQ(manager.ControllersMade(), 5);
}

TEST_F(UnitTexAnimTest, ResetAndClearLeaveNoQuadsButKeepTheMeshes) {
    UnitTexAnim& record = Load(TroopType::SWORD, true);
    // Both ways of emptying run against the same manager and record and must leave the same state.
    for (auto reset : {true, false}) {
        auto* kept = Unit(TroopType::SWORD, true, {0, 0, 57.7f});
        Unit(TroopType::SWORD, true, {1, 0, 57.7f});
        record.Update_PerFrame();
        ASSERT_EQ(record.UtaMeshList()[0]->UTAM()->VertexCount(), 8u);
        if (reset)
            manager.Reset();
        else
            manager.Clear();
        EXPECT_EQ(record.AnimRendererList().size, 0);
        EXPECT_EQ(record.UtaMeshList().size(), 1u);
        EXPECT_EQ(record.UtaMeshList()[0]->UTAM()->VertexCount(), 0u);
        // A rebuild after emptying must not bring the old units back.
        manager.Update_PerFrame();
        EXPECT_EQ(record.UtaMeshList()[0]->UTAM()->VertexCount(), 0u);
        // Dropped but not released: its holder still owns it, so it is not handed out again.
        EXPECT_NE(Unit(TroopType::SWORD, true, {0, 0, 57.7f}), kept);
        // Removes the unit made in the check above, so the second round starts empty and again
        // counts 8 vertices.
        manager.Clear();
    }
}

}  // namespace
}  // namespace presentation
