/*
 * Checks how a battlefield grid tracks its units and turns touches into selections and camera
 * moves. A fixture builds the grid and gives the scene a directory from formations to their items;
 * tests then place units with On, which adds a pointer to the unit to its side's list for a cell,
 * and query blocking, standing room, counts and picking. A tap goes from screen point to cell,
 * then to a commander there or next to it, and ends as a selection in the directory. The grid must
 * exist before units are placed, and a camera must be set before screen points convert.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "battle/BattleFakes.h"
#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "core/MyRandom.h"
#include "support/RecordingWarCameraCtrl.h"

namespace battle {

using core::WarPos;
using core::WarRect;
namespace {

using testing::FakeForm;
using testing::FakeFormItemDirectory;
using testing::FakeInputRegistry;
using testing::FakeItem;
using testing::FakeUnit;

// Supplies a ready grid and directory, because cell lookups throw when the grid is gone. The
// coordinate tests do without this fixture: their conversions need no cell lists.
class WarSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene.InitScenePosInfos();
        // The scene is given the address, so what a test changes in the directory later, such as
        // its item table or myInfosIsPlayer, takes effect without setting it again.
        scene.SetFormItemDirectory(&directory);
    }

    WarScene scene;
    FakeFormItemDirectory directory;
};

// The cases fix an order of precedence seen from the player's side: an enemy decides first, even
// beside a friend, then comes a pair of friends, and a lone friend is judged by its formation and
// by whether it stands.
TEST_F(WarSceneFixture, BlockedMarkCodeFollowsTheCellsOccupants) {
    struct Case {
        const char* what;
        std::vector<FakeUnit> units;
        int32_t expected;
    };
    const WarPos cell(5, 5);
    // The flag must change before the table is built, because the table stores a copy of this
    // unit.
    FakeUnit moving("moving", true, cell);
    moving.standing = false;
    const std::vector<Case> cases = {
        {"empty", {}, WarUtils::BLOCKED_MARK_CODE_NOTHING},
        {"one enemy only", {FakeUnit("e", false, cell)}, WarUtils::BLOCKED_MARK_CODE_BY_OTHER_FORM},
        {"enemy and own standing friend",
         {FakeUnit("e", false, cell), FakeUnit("f", true, cell)},
         WarUtils::BLOCKED_MARK_CODE_BY_OTHER_FORM},
        {"two friends",
         {FakeUnit("a", true, cell), FakeUnit("b", true, cell)},
         WarUtils::BLOCKED_MARK_CODE_BY_MULTI_FRIENDS},
        {"own standing friend", {FakeUnit("f", true, cell)}, WarUtils::BLOCKED_MARK_CODE_BY_STANDING_FRIEND},
        {"own moving friend", {moving}, WarUtils::BLOCKED_MARK_CODE_BY_MOVING_FRIEND},
        {"friend of another formation",
         {FakeUnit("o", true, cell, FakeForm(1))},
         WarUtils::BLOCKED_MARK_CODE_BY_OTHER_FORM},
    };
    for (const Case& c : cases) {
        // A new battlefield per case keeps the occupants of one case out of the next.
        WarScene field;
        field.InitScenePosInfos();
        // The case is const, so the units are copied before being placed. The scene's lists hold
        // pointers to units, so this vector must not grow or be replaced once On has run.
        std::vector<FakeUnit> units = c.units;
        for (FakeUnit& u : units) u.On(field);
        // The question is asked for the player's side and formation 0, which is why a friend from
        // formation 1 counts as another formation.
        EXPECT_EQ(field.CheckIfPosIsBlocked(cell.Row, cell.Col, true, FakeForm(0)), c.expected) << c.what;
    }
}

// Standing room depends on a unit's index in its own side's list, here first, second, third. Index
// 0 may stand, index 1 may stand when index 0 does not, and index 2 is refused in both situations.
TEST_F(WarSceneFixture, AtMostTwoUnitsOfASideStandInACellTheSecondOnlyWhileTheFirstMoves) {
    FakeUnit first("first", true, {3, 3});
    FakeUnit second("second", true, {3, 3});
    FakeUnit third("third", true, {3, 3});
    FakeUnit enemy("enemy", false, {3, 3});
    EXPECT_TRUE(scene.CheckIfItemCanStandInPos(3, 3, &first));  // empty cell
    enemy.On(scene);
    EXPECT_TRUE(scene.CheckIfItemCanStandInPos(3, 3, &first));  // the other side's list does not count
    first.On(scene);
    second.On(scene);
    third.On(scene);
    EXPECT_TRUE(scene.CheckIfItemCanStandInPos(3, 3, &first));
    EXPECT_FALSE(scene.CheckIfItemCanStandInPos(3, 3, &second));  // the first is standing
    EXPECT_FALSE(scene.CheckIfItemCanStandInPos(3, 3, &third));
    // Flipping the flag is enough: it is read at query time, so the unit need not be placed again.
    first.standing = false;
    EXPECT_TRUE(scene.CheckIfItemCanStandInPos(3, 3, &second));
    EXPECT_FALSE(scene.CheckIfItemCanStandInPos(3, 3, &third));

    // An unlisted unit was accepted while its side had nobody here, but is refused now that the
    // list has entries.
    FakeUnit outsider("outsider", true, {3, 3});
    EXPECT_FALSE(scene.CheckIfItemCanStandInPos(3, 3, &outsider));  // not in the list at all
}

// Fixes the list layout after a removal as well as the counts, since code that reads index 0 or
// scans for the first match depends on that order.
TEST_F(WarSceneFixture, OccupancyIsPerSideAndRemovalSwapsWithTheLast) {
    FakeUnit a("a", true, {2, 7}), b("b", true, {2, 7}), c("c", true, {2, 7}), e("e", false, {2, 7});
    a.On(scene);
    b.On(scene);
    c.On(scene);
    e.On(scene);
    // The first argument is the asker's side, not the side counted: false counts the three player
    // units and true counts the single enemy.
    EXPECT_EQ(scene.GetEnemyCountInPos(false, 2, 7), 3);
    EXPECT_EQ(scene.GetEnemyCountInPos(true, 2, 7), 1);
    EXPECT_TRUE(scene.CheckHasAnyEnemyInPos(true, 2, 7));
    EXPECT_FALSE(scene.CheckHasAnyEnemyInPos(true, 2, 8));

    // The list is [a, b, c]. Removing index 0 moves the last entry into the gap and shrinks the
    // size to 2, giving [c, b], so the order of arrival is not preserved.
    scene.RemoveAttackableItemFromScenePos(&a, 2, 7);
    const auto& players = scene.GetAttackableEnemyItemListInPos({2, 7}, false);
    ASSERT_EQ(players.size, 2);
    EXPECT_EQ(players.buffer[0], &c);
    EXPECT_EQ(players.buffer[1], &b);

    // Moving b takes it out of the old cell, leaving c alone there, and makes it the first entry
    // of the new one.
    b.StepTo(scene, {2, 8});
    EXPECT_EQ(scene.GetScenePosInfo(2, 7).PlayerAttackableItems.size, 1);
    EXPECT_EQ(scene.GetScenePosInfo(2, 8).PlayerAttackableItems.buffer[0], &b);
    EXPECT_EQ(scene.GetScenePosInfo(2, 8).Row, 2);
    EXPECT_EQ(scene.GetScenePosInfo(2, 8).Col, 8);

    // Once the grid is dropped, a lookup throws even for a cell that is on the map, so callers
    // test HasScenePosInfos first or build the grid again.
    scene.ClearScenePosInfos();
    EXPECT_FALSE(scene.HasScenePosInfos());
    EXPECT_THROW(scene.GetScenePosInfo(0, 0), std::logic_error);
}

TEST(WarSceneCoordinates, CellCentresValidityClampAndDistances) {
    WarScene scene;
    // The bounds are the outer edges of the grid, not cell centres: 56 columns of 1.2 span 67.2,
    // half of which is 33.6, and 35 rows of 1.2 span 42, half of which is 21.
    EXPECT_FLOAT_EQ(scene.minWorldPos.x, -33.6f);
    EXPECT_FLOAT_EQ(scene.minWorldPos.y, -21.0f);
    EXPECT_FLOAT_EQ(scene.maxWorldPos.x, 33.6f);
    EXPECT_FLOAT_EQ(scene.maxWorldPos.y, 21.0f);
    // The rectangle ends at the last valid indices, 34 and 55, not at the counts 35 and 56. The
    // centre halves these and drops the fraction, so 55 gives 27.
    EXPECT_EQ(scene.SceneRect(), WarRect(0, 0, 34, 55));
    EXPECT_EQ(scene.SceneCenterPos(), WarPos(17, 27));

    // A cell maps to its centre, half a cell in from the edge: x = -33.6 + 0.6 and y = 21 - 0.6.
    // Row 0 is at the top, so y falls as the row grows, while z passes through unchanged.
    const platform::Vec3 topLeft = scene.ConvertScenePosToWorldPos(0, 0, 57.7f);
    EXPECT_NEAR(topLeft.x, -33.0f, 1e-5f);
    EXPECT_NEAR(topLeft.y, 20.4f, 1e-5f);
    EXPECT_FLOAT_EQ(topLeft.z, 57.7f);
    const platform::Vec3 bottomRight = scene.ConvertScenePosToWorldPos(34, 55, 0.0f);
    EXPECT_NEAR(bottomRight.x, 33.0f, 1e-5f);
    EXPECT_NEAR(bottomRight.y, -20.4f, 1e-5f);

    EXPECT_TRUE(scene.CheckIfScenePosIsValid(0, 0));
    EXPECT_TRUE(scene.CheckIfScenePosIsValid(34, 55));
    // Both ends of each axis are inclusive, so the first bad values are -1 and 35 for rows and 56
    // for columns.
    EXPECT_FALSE(scene.CheckIfScenePosIsValid(-1, 0));
    EXPECT_FALSE(scene.CheckIfScenePosIsValid(35, 0));
    EXPECT_FALSE(scene.CheckIfScenePosIsValid(0, 56));
    // Each axis is clamped on its own: row -4 becomes 0 while column 70 becomes 55.
    EXPECT_EQ(scene.AdjustPosToSceneMapPos({-4, 70}), WarPos(0, 55));
    EXPECT_EQ(scene.AdjustPosToSceneMapPos({40, -1}), WarPos(34, 0));

    // Distance is the larger of the two axis differences, so a diagonal step costs one: rows
    // differ by 5, columns by 2, and the result is 5.
    EXPECT_EQ(WarScene::CalSceneDistance({3, 4}, {-2, 6}), 5);
    EXPECT_EQ(WarScene::CalSceneDistance(1, 1, 1, 1), 0);
    // The cut point lies two cells out on both axes, the row up from 5 to 7 and the column down
    // from 5 to 3.
    EXPECT_EQ(WarScene::CutPathByExpectedDist({5, 5}, {10, 2}, 2), WarPos(7, 3));
    // The target is only one cell away, so asking for three stops at the target instead of passing
    // it.
    EXPECT_EQ(WarScene::CutPathByExpectedDist({5, 5}, {6, 5}, 3), WarPos(6, 5));
}

// The order and number of draws matter because the random sequence is shared: an extra draw or a
// swapped axis would shift the values that later callers receive.
TEST(WarSceneCoordinates, UnitPositionsAreOffsetByTwoBattleDrawsXFirst) {
    WarScene scene;
    core::MyRandom::SetSeeds(std::vector<int32_t>{7, 0, 999, 250});
    // A draw advances the index before reading, so after a reset to 0 the first value is seeds[1]
    // = 0 and the second is seeds[2] = 999. The leading 7 is skipped.
    core::MyRandom::ResetIndex(0);
    const platform::Vec3 centre = scene.ConvertScenePosToWorldPos(10, 20, 57.7f);
    const platform::Vec3 pos = scene.ConvertScenePosToWorldPosForTroopOrCMD({10, 20}, 57.7f);
    // A draw v shifts the unit by 0.3 * (v - 500) / 500, so 0 gives the full -0.3 and 999 stops
    // just short of +0.3.
    EXPECT_NEAR(pos.x - centre.x, -0.3f, 1e-5f);                   // p = 0
    EXPECT_NEAR(pos.y - centre.y, 0.3f * 499.0f / 500.0f, 1e-5f);  // q = 999
    EXPECT_FLOAT_EQ(pos.z, 57.7f);
    EXPECT_EQ(core::MyRandom::GetValue(), 250);  // exactly two values were drawn
}

TEST(WarSceneCoordinates, ScreenPointsOffTheGridAreRefused) {
    WarScene scene;
    testsupport::RecordingWarCameraCtrl camera;
    WarPos cell(-7, -7);
    EXPECT_FALSE(scene.ConvertScreenPosToScenePos(640.0f, 360.0f, cell));  // no camera yet
    scene.ResetWarCamera(&camera);

    // Screen = world * 10 + (640, 360); a point just inside each edge, then just outside.
    auto screenX = [&](float worldX) { return worldX * camera.scale + camera.offset.x; };
    auto screenY = [&](float worldY) { return worldY * camera.scale + camera.offset.y; };
    struct Case {
        float worldX, worldY;
        bool inside;
        WarPos cell;
    };
    // Cells come from rounding down, not towards zero. World x -33.7 lies 0.1 left of the edge,
    // and -0.1 / 1.2 must give column -1; truncation would give 0 and accept the point. For (0.1,
    // 0.1), 33.7 / 1.2 gives column 28 and 20.9 / 1.2 gives row 17.
    const Case cases[] = {
        {-33.5f, 20.9f, true, {0, 0}},   {33.5f, -20.9f, true, {34, 55}}, {0.1f, 0.1f, true, {17, 28}},
        {-33.7f, 0.0f, false, {17, -1}}, {33.7f, 0.0f, false, {17, 56}},  {0.0f, 21.1f, false, {-1, 28}},
        {0.0f, -21.1f, false, {35, 28}},
    };
    for (const Case& c : cases) {
        // The sentinel shows that a refused conversion leaves the output cell untouched.
        WarPos got(-7, -7);
        EXPECT_EQ(scene.ConvertScreenPosToScenePos(screenX(c.worldX), screenY(c.worldY), got), c.inside)
            << c.worldX << "," << c.worldY;
        EXPECT_EQ(got, c.inside ? c.cell : WarPos(-7, -7));
        WarPos forced;
        // The forced conversion succeeds for every point in the table and does not clamp, so its
        // result can be off the grid, such as (17, -1), and needs checking before it is used as an
        // index.
        EXPECT_TRUE(scene.ForceToConvertScreenPosToScenePos(screenX(c.worldX), screenY(c.worldY), forced));
        EXPECT_EQ(forced, c.cell);
    }

    const platform::Vec3 screen = scene.ConvertScenePosToScreenPos({0, 0});
    EXPECT_NEAR(screen.x, -33.0f * 10.0f + 640.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 20.4f * 10.0f + 360.0f, 1e-3f);
    EXPECT_FLOAT_EQ(screen.z, WarUtils::WARSCENE_BASE_POS_Z);
}

TEST(WarSceneSlots, DefaultStartingCellsPerSlotAndSide) {
    // The expected cells are listed by slot, 0 to 8.
    const WarPos player[] = {{17, 43}, {17, 36}, {10, 36}, {24, 36}, {10, 43},
                             {24, 43}, {17, 50}, {10, 50}, {24, 50}};
    for (int32_t slot = 0; slot < 9; ++slot) {
        const WarPos p = WarScene::GetDefaultFormationOriginPos(true, slot, 9);
        EXPECT_EQ(p, player[slot]) << "slot " << slot;
        // The opponent's cell is the player's turned half a circle about the grid: slot 0 at (17,
        // 43) becomes (34 - 17, 55 - 43) = (17, 12). The last argument is 3 here and 9 above, yet
        // the cells still correspond.
        EXPECT_EQ(WarScene::GetDefaultFormationOriginPos(false, slot, 3), WarPos(34 - p.Row, 55 - p.Col))
            << "slot " << slot;
    }
    // A slot outside 0 to 8 falls back to the cell of slot 8, which is included for comparison,
    // and the opponent's fallback is mirrored in the same way.
    for (int32_t slot : {-1, 8, 9, 100}) {
        EXPECT_EQ(WarScene::GetDefaultFormationOriginPos(true, slot, 0), WarPos(24, 50)) << slot;
        EXPECT_EQ(WarScene::GetDefaultFormationOriginPos(false, slot, 0), WarPos(10, 5)) << slot;
    }
}

// Adds a camera and four known formations, so a test can go from a tap to the item it should pick.
class WarScenePicking : public WarSceneFixture {
protected:
    void SetUp() override {
        // The base set-up has to run as well, otherwise there would be no grid to place units on
        // and no directory in the scene.
        WarSceneFixture::SetUp();
        // Formation n maps to item n, so an expected FakeItem(n) names the formation that was
        // picked.
        directory.items = {{FakeForm(0), FakeItem(0)},
                           {FakeForm(1), FakeItem(1)},
                           {FakeForm(2), FakeItem(2)},
                           {FakeForm(3), FakeItem(3)}};
        scene.ResetWarCamera(&camera);
    }
    // The screen point at a cell's centre.
    platform::Vec3 Tap(WarPos cell) const {
        // The centre is as far as possible from the cell's edges, so rounding cannot push the tap
        // into a neighbouring cell.
        const platform::Vec3 world = scene.ConvertScenePosToWorldPos(cell.Row, cell.Col, 0.0f);
        return camera.WorldToScreenPoint(world);
    }

    testsupport::RecordingWarCameraCtrl camera;
};

// The troop is placed first on purpose: if list order alone decided, its formation 1 would be
// returned instead of the commander's formation 2.
TEST_F(WarScenePicking, TheFirstCommanderInACellDecidesOtherwiseTheFirstTroopUnlessCommandersOnly) {
    FakeUnit troop("troop", true, {5, 5}, FakeForm(1));
    FakeUnit commander("commander", true, {5, 5}, FakeForm(2), true);
    troop.On(scene);
    commander.On(scene);
    const auto& list = scene.GetScenePosInfo(5, 5).PlayerAttackableItems;
    EXPECT_EQ(scene.GetFormItemByPos({5, 5}, list, false), FakeItem(2));
    EXPECT_EQ(scene.GetFormItemByPos({5, 5}, list, true), FakeItem(2));

    FakeUnit lone("lone", true, {6, 6}, FakeForm(1));
    lone.On(scene);
    const auto& troopsOnly = scene.GetScenePosInfo(6, 6).PlayerAttackableItems;
    EXPECT_EQ(scene.GetFormItemByPos({6, 6}, troopsOnly, false), FakeItem(1));
    // With the commanders-only flag set there is no fallback to a troop, so a cell holding just a
    // troop gives null.
    EXPECT_EQ(scene.GetFormItemByPos({6, 6}, troopsOnly, true), nullptr);
    EXPECT_EQ(scene.GetFormItemByPos({7, 7}, scene.GetScenePosInfo(7, 7).PlayerAttackableItems, false),
              nullptr);

    EXPECT_EQ(scene.GetMyFormItemByPos({6, 6}), FakeItem(1));
    // Positions off the grid give null here, so these two lookups can take an unchecked cell.
    // Column 60 is past the last column, 55.
    EXPECT_EQ(scene.GetMyFormItemByPos({-1, 6}), nullptr);
    EXPECT_EQ(scene.GetEnemyFormItemByPos({6, 60}), nullptr);
}

// Both enemies belong to formation 3, so the null results on and beside the troop come from its
// not being a commander, not from a missing directory entry.
TEST_F(WarScenePicking, EnemiesArePickedOnlyThroughTheirCommandersCellOrTheEightAround) {
    FakeUnit enemyTroop("enemy troop", false, {10, 10}, FakeForm(3));
    FakeUnit enemyCommander("enemy commander", false, {20, 20}, FakeForm(3), true);
    enemyTroop.On(scene);
    enemyCommander.On(scene);
    EXPECT_EQ(scene.GetEnemyItemByTappedPos({10, 10}), nullptr);
    EXPECT_EQ(scene.GetEnemyItemByTappedPos({10, 11}), nullptr);
    EXPECT_EQ(scene.GetEnemyItemByTappedPos({20, 20}), FakeItem(3));
    // Diagonal neighbours count too: (21, 19) is one row and one column from the commander, while
    // (22, 20) is two rows away and misses.
    EXPECT_EQ(scene.GetEnemyItemByTappedPos({21, 19}), FakeItem(3));
    EXPECT_EQ(scene.GetEnemyItemByTappedPos({22, 20}), nullptr);

    // Row offset outer, column offset inner: from (20, 21) the upper-right neighbour (19, 22) is
    // met before the left one (20, 20); the tapped cell itself always comes first.
    FakeUnit otherCommander("other", false, {19, 22}, FakeForm(2), true);
    otherCommander.On(scene);
    EXPECT_EQ(scene.GetEnemyItemByTappedPos({20, 21}), FakeItem(2));
    // These two taps land on a commander's own cell, which settles the pick before any neighbour
    // is looked at.
    EXPECT_EQ(scene.GetEnemyItemByTappedPos({20, 20}), FakeItem(3));
    EXPECT_EQ(scene.GetEnemyItemByTappedPos({19, 22}), FakeItem(2));
}

TEST_F(WarScenePicking, TapsSelectTheLocalPlayersFormationAtOrNextToTheCell) {
    FakeUnit myCommander("mine", true, {12, 40}, FakeForm(0), true);
    FakeUnit enemyCommander("theirs", false, {12, 20}, FakeForm(3), true);
    myCommander.On(scene);
    enemyCommander.On(scene);

    EXPECT_TRUE(scene.ProcessClick(Tap({12, 40})));
    EXPECT_TRUE(scene.ProcessClick(Tap({13, 41})));   // an empty cell next to the commander
    EXPECT_FALSE(scene.ProcessClick(Tap({14, 40})));  // two cells away
    EXPECT_FALSE(scene.ProcessClick(Tap({12, 20})));  // the enemy is never selected
    // World x 40 lies beyond the right edge at 33.6, so the tap maps to no valid cell and is not
    // consumed.
    EXPECT_FALSE(scene.ProcessClick(camera.WorldToScreenPoint({40.0f, 0.0f, 0.0f})));  // off the grid
    // Each accepted tap adds one entry, even when it picks the same formation again, and the three
    // refused taps add none.
    EXPECT_EQ(directory.selected, (std::vector<PlayerItem_Formation*>{FakeItem(0), FakeItem(0)}));

    // A local player on the opponent's side selects from the opponent list.
    directory.myInfosIsPlayer = false;
    directory.selected.clear();
    // Cell (11, 21) is the diagonal neighbour of the opponent's commander at (12, 20). The
    // commander at (12, 40), selectable before, is now refused.
    EXPECT_TRUE(scene.ProcessClick(Tap({11, 21})));
    EXPECT_FALSE(scene.ProcessClick(Tap({12, 40})));
    EXPECT_EQ(directory.selected, std::vector<PlayerItem_Formation*>{FakeItem(3)});
}

TEST_F(WarSceneFixture, CameraIsSetUpAndDriven) {
    testsupport::RecordingWarCameraCtrl camera;
    // This limit is static and so shared by all scenes. A wrong value is planted to prove that
    // ResetWarCamera computes it afresh, as 33 - 9 = 24.
    WarScene::MAX_DIFF_CAM_ORTH_SIZE = 5.0f;
    scene.ResetWarCamera(&camera);
    EXPECT_FLOAT_EQ(WarScene::MAX_DIFF_CAM_ORTH_SIZE, 24.0f);
    ASSERT_EQ(camera.calls.size(), 2u);
    EXPECT_EQ(camera.calls[0].name, "Reset");
    ASSERT_EQ(camera.calls[0].args.size(), 5u);
    // The first two arguments are the half extents of the grid plus 9.6 each: 33.6 + 9.6 and 21 +
    // 9.6.
    EXPECT_NEAR(camera.calls[0].args[0], 43.2f, 1e-4f);
    EXPECT_NEAR(camera.calls[0].args[1], 30.6f, 1e-4f);
    EXPECT_EQ((std::vector<float>(camera.calls[0].args.begin() + 2, camera.calls[0].args.end())),
              (std::vector<float>{9.0f, 33.0f, 24.0f}));
    // Focusing follows the reset, and its first two arguments are the centre of the world bounds.
    EXPECT_EQ(camera.calls[1].name, "FocusOnTargetPos");
    EXPECT_EQ(camera.calls[1].args, (std::vector<float>{0.0f, 0.0f, 60.0f}));

    FakeInputRegistry input;
    scene.RegisterInputHandlers(input);
    ASSERT_EQ(input.drags.size(), 1u);
    // A drag supplies only the movement since the last point, so the scene needs the current touch
    // to rebuild the start: (300 - 20, 200 + 10) = (280, 210). Move then receives start and end.
    input.touch = {300.0f, 200.0f, 0.0f};
    camera.calls.clear();
    EXPECT_TRUE(input.drags[0]({20.0f, -10.0f, 0.0f}));
    ASSERT_EQ(input.zooms.size(), 1u);
    EXPECT_TRUE(input.zooms[0](1.5f));
    scene.ZoomIn();
    scene.ZoomOut();
    scene.ShakeCamera();
    scene.PlayGameStartAnim();
    scene.PlayGameOverAnim();
    ASSERT_EQ(camera.calls.size(), 7u);
    EXPECT_EQ(camera.calls[0].name, "Move");
    EXPECT_EQ(camera.calls[0].args, (std::vector<float>{280.0f, 210.0f, 0.0f, 300.0f, 200.0f, 0.0f}));
    EXPECT_EQ(camera.calls[1].args, std::vector<float>{1.5f});
    // A gesture's amount passes through unchanged, while the two zoom commands use a fixed step of
    // 3, negative for zooming in.
    EXPECT_EQ(camera.calls[2].args, std::vector<float>{-3.0f});
    EXPECT_EQ(camera.calls[3].args, std::vector<float>{3.0f});
    EXPECT_EQ(camera.calls[4].name, "Shake");
    EXPECT_EQ(camera.calls[5].name, "PlayGameStartAnim");
    EXPECT_EQ(camera.calls[6].name, "PlayGameOverAnim");

    // Without a camera the gestures are still consumed and nothing breaks.
    scene.ResetWarCamera(nullptr);
    EXPECT_TRUE(scene.ProcessDrag({1.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(scene.ProcessZoom(2.0f));
    scene.ShakeCamera();
    // The count is still seven, so the old camera received nothing after it was detached.
    EXPECT_EQ(camera.calls.size(), 7u);
    scene.UnregisterInputHandlers();  // `input` goes before the fixture's battlefield
}

// Covers the two ways a scene is reachable from outside, its registered input handlers and the
// current-scene pointer, and how each is released.
TEST_F(WarSceneFixture, InputHandlersAndCurrentFollowTheBattle) {
    FakeInputRegistry input;
    scene.RegisterInputHandlers(input);
    ASSERT_EQ(input.clicks.size(), 1u);
    // Handlers compare equal by object and method, so one built afresh from the same pair matches
    // the registered one.
    EXPECT_EQ(input.clicks[0], InputHandler(&scene, &WarScene::ProcessClick));
    scene.Clear();
    EXPECT_TRUE(input.clicks.empty());
    EXPECT_TRUE(input.drags.empty());
    EXPECT_TRUE(input.zooms.empty());
    EXPECT_FALSE(scene.HasScenePosInfos());

    EXPECT_EQ(WarScene::Current(), nullptr);
    {
        // The inner scope destroys this scene while it is still current, with no Unactive call, so
        // the check after the block depends on its destructor.
        WarScene other;
        other.SetActive();
        scene.Unactive();  // not the current one: no effect
        EXPECT_EQ(WarScene::Current(), &other);
    }
    EXPECT_EQ(WarScene::Current(), nullptr);  // a destroyed battlefield is never left current
    scene.SetActive();
    EXPECT_EQ(WarScene::Current(), &scene);
    scene.Unactive();
    EXPECT_EQ(WarScene::Current(), nullptr);
}

}  // namespace
}  // namespace battle
