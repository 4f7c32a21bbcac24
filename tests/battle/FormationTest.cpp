/*
 * Exercises formations from deployment through orders, losses and re-forming to dismissal, first
 * singly and then through the manager that owns the lists of both sides. A test loads the tables,
 * deploys at a cell, sets the tick and then calls the per-tick update. Losses and deaths are only
 * noted when they happen; a following update acts on them. The scene, the random index and the
 * manager are shared state, so tests that deploy repeatedly dismiss everything between cases.
 * Counting random draws pins down which steps ran, since an added or dropped draw would shift the
 * later ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UnitsFixture.h"
#include "battle/WarUtils.h"
#include "core/ClientEventManager.h"
#include "support/RecordingWarCameraCtrl.h"

using core::WarPos;
using core::WarRect;
using namespace unitsfixture;
using battle::WarUtils;

namespace {

// The commander with one troop to his right; centred on the origin.
constexpr Picture ONE_TROOP{".......", ".......", ".......", "...C1..", ".......", ".......", "......."};
// Shape 1 of the archers: the commander one cell up, the troop below the origin.
constexpr Picture ONE_TROOP_ALT{".......", ".......", "...C...", ".......", "...1...", ".......", "......."};
// Sub-formations of 2, 5 and 9 troops (16 in all) around the commander.
constexpr Picture SIXTEEN{".......", ".11....", ".222...", ".22C...", ".33333.", ".3333..", "......."};

// Two kinds of formation serve the tests: a swordsman with sixteen troops in three sub-formations,
// for losses and re-forming, and an archer with a single troop, for positions and orders.
class FormationTest : public UnitsTest {
protected:
    // Has to run before the first Deploy, which depends on these tables. Only shape 1 of the
    // archers differs from the others, so a change to it visibly moves the commander's slot.
    void LoadDefault() {
        std::array<Picture, 8> archerShapes = SameShape(ONE_TROOP);
        archerShapes[1] = ONE_TROOP_ALT;
        // The troops' range of 5 and the archer commander's range of 2 lie on different sides of
        // the long-range limit, which the test of the lone commander needs.
        LoadTables({MakeTroop(TroopType::SWORD), MakeTroop(TroopType::LONG_BOW, {{"attackRange", 5}})},
                   {MakeCommander(TroopType::CMD_SWORDSMAN_1),
                    MakeCommander(TroopType::CMD_ARCHER_1, {{"attackRange", 2}})},
                   {MakeFormation(TroopType::CMD_SWORDSMAN_1, TroopType::SWORD, SameShape(SIXTEEN)),
                    MakeFormation(TroopType::CMD_ARCHER_1, TroopType::LONG_BOW, archerShapes)});
    }

    // Leaves `keep` troops spread over the formation (every other one, then as many of the last
    // ones as are still needed); the others flee. Returns the survivors in collection order.
    static std::vector<Troop*> KeepOnly(Formation& formation, int32_t keep) {
        std::vector<Troop*> all = LiveTroops(formation);
        std::vector<Troop*> kept;
        for (size_t i = 0; i < all.size(); ++i) {
            // The first test also protects the unsigned subtraction from wrapping. Keeping 11 of
            // 16 takes the even indices 0 to 10, six troops; at index 11 five are left and five
            // still needed, so 11 to 15 all stay.
            bool keepIt = static_cast<int32_t>(kept.size()) < keep &&
                          (i % 2 == 0 || all.size() - i <= static_cast<size_t>(keep) - kept.size());
            if (keepIt)
                kept.push_back(all[i]);
            else
                all[i]->FleeOrBeKilled();
        }
        return kept;
    }

    static std::vector<int32_t> Strengths(const Formation& formation) {
        std::vector<int32_t> strengths;
        for (auto* sub : formation.subFormations) strengths.push_back(sub->CurStrength);
        return strengths;
    }
};

TEST_F(FormationTest, DeploymentDrawsAndPlacesEveryUnitAroundTheOrigin) {
    LoadDefault();
    struct Case {
        TroopType commander;
        int32_t expectedDraws;
    };
    // Commander: a full shuffle of its scan list (one draw per offset) and two for its drawn
    // position. Melee troop: a one-swap shuffle (two) and its position (two). Long-range troop:
    // its position only.
    const Case cases[] = {
        {TroopType::CMD_SWORDSMAN_1, 9 + 2 + 16 * 4},
        {TroopType::CMD_ARCHER_1, 25 + 2 + 1 * 2},
    };
    for (const auto& c : cases) {
        int32_t start = core::MyRandom::Index();
        Formation* formation = Deploy(c.commander, WarPos(17, 40), true);
        // The sums are 75 draws for the swordsman and 29 for the archer.
        EXPECT_EQ(DrawsSince(start), c.expectedDraws) << data::EnumName(c.commander);

        WarPos origin(17, 40);
        EXPECT_EQ(formation->CurPos(), origin);
        EXPECT_EQ(formation->WB()->CurPos, origin + formation->curWBLocalPos);
        for (auto* sub : formation->subFormations)
            for (size_t i = 0; i < sub->troopArray.size(); ++i) {
                Troop* troop = sub->troopArray[i];
                ASSERT_NE(troop, nullptr);
                // Slot i of a sub-formation belongs to entry i of its position list, and the troop
                // stores the same index. The two lists must keep the same order.
                EXPECT_EQ(troop->CurPos, origin + (*sub->curFPosList)[static_cast<int32_t>(i)]);
                EXPECT_EQ(troop->bindingSubFormation, sub);
                EXPECT_EQ(troop->bindingFPosIndex, static_cast<int32_t>(i));
                // Index 0 says both that the troop is registered in its cell and that nobody
                // entered before it.
                EXPECT_EQ(scene->GetScenePosInfo(troop->CurPos.Row, troop->CurPos.Col)
                              .PlayerAttackableItems.IndexOf(troop),
                          0);
            }
        // The target is stored as an origin. Subtracting the centre offset of the active rectangle
        // makes the centre, rather than the origin, come to rest on the ordered cell.
        EXPECT_EQ(formation->TargetPos, origin - formation->LocalAFPRCenterOffset);
        EXPECT_EQ(formation->CurActiveFPosRect,
                  WarRect::TranslateRect(formation->ActiveFPosLocalRect, origin));
        // The next case deploys on the same cell, which has to be empty for the index check above.
        battle::FormationManager::Instance().DismissAllFormations();
    }
}

TEST_F(FormationTest, OpponentFormationsStandTurnedAndFaceTheOtherWay) {
    LoadDefault();
    Formation* mine = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 40), true);
    Formation* theirs = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 12), false);
    // The troop's slot is one column to the right of the commander. For the opponent the picture
    // is turned, so 12 + 1 becomes 12 - 1 = 11.
    EXPECT_EQ(LiveTroops(*mine)[0]->CurPos, WarPos(17, 41));
    EXPECT_EQ(LiveTroops(*theirs)[0]->CurPos, WarPos(17, 11));
    EXPECT_EQ(mine->CurRot, WarUtils::FOUR_ORIENTATION_REFS_QUATERNION[0]);
    EXPECT_EQ(theirs->CurRot, WarUtils::FOUR_ORIENTATION_REFS_QUATERNION[2]);
}

TEST_F(FormationTest, ReformDealsSmallSubFormationsFirstAndKeepsTheTroopsInOrder) {
    LoadDefault();
    struct Case {
        int32_t survivors;
        std::vector<int32_t> shares;
        // Three quarters of the survivors, rounded up: 11 gives 8.25 and so 9. With no more troops
        // than the three sub-formations it is -1, a limit that no strength can fall below.
        int32_t reformStrength;
    };
    // Sub-formations hold 2, 5 and 9; each share is the remainder over the sub-formations left.
    const Case cases[] = {
        {16, {2, 5, 9}, 12}, {11, {2, 4, 5}, 9}, {7, {2, 2, 3}, 6},  {5, {1, 2, 2}, 4},
        {4, {1, 1, 2}, 3},   {3, {1, 1, 1}, -1}, {2, {1, 1, 0}, -1}, {0, {0, 0, 0}, -1},
    };
    for (const auto& c : cases) {
        Formation* formation = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 40), true);
        std::vector<Troop*> kept = KeepOnly(*formation, c.survivors);
        ASSERT_EQ(static_cast<int32_t>(kept.size()), c.survivors);
        formation->Reform();

        // Eleven survivors: 11 / 3 = 3 is capped at the 2 slots, 9 / 2 gives 4, and the last takes
        // 5. While troops remain a share is at least one, so two survivors become 1, 1, 0 although
        // 2 / 3 is 0.
        EXPECT_EQ(Strengths(*formation), c.shares) << c.survivors << " survivors";
        EXPECT_EQ(formation->reformStrength, c.reformStrength) << c.survivors << " survivors";
        EXPECT_FALSE(formation->needReform);
        // Dealt in the order they were collected, each bound to its new slot.
        std::vector<Troop*> dealt;
        for (auto* sub : formation->subFormations) {
            // After a re-form the array is exactly as long as the strength, so it has no empty
            // slots and the loop below can use each entry.
            ASSERT_EQ(static_cast<int32_t>(sub->troopArray.size()), sub->CurStrength);
            for (size_t j = 0; j < sub->troopArray.size(); ++j) {
                Troop* troop = sub->troopArray[j];
                EXPECT_EQ(troop->bindingSubFormation, sub);
                EXPECT_EQ(troop->bindingFPosIndex, static_cast<int32_t>(j));
                dealt.push_back(troop);
            }
        }
        // Comparing the whole sequence shows that no troop is lost, doubled or moved past another.
        EXPECT_EQ(dealt, kept) << c.survivors << " survivors";
        battle::FormationManager::Instance().DismissAllFormations();
    }
}

TEST_F(FormationTest, LossesBeyondAQuarterOrAnEmptySubFormationTriggerAReformAtTheNextTick) {
    LoadDefault();
    Formation* thinned = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(10, 40), true);
    // This one loses two troops and keeps 14, well above the limit of 12, so only the emptied
    // sub-formation can trigger its re-form.
    Formation* hollow = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(25, 40), true);
    Formation* light = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 20), true);
    // 16 troops re-form below 12: five losses do it, four do not.
    std::vector<Troop*> thinnedTroops = LiveTroops(*thinned);
    // Taken from the end of the list: 16 - 5 = 11 is below the limit, while the four losses
    // further down leave exactly 12, which is not.
    for (int i = 0; i < 5; ++i) thinnedTroops[static_cast<size_t>(15 - i)]->FleeOrBeKilled();
    std::vector<Troop*> lightTroops = LiveTroops(*light);
    for (int i = 0; i < 4; ++i) lightTroops[static_cast<size_t>(15 - i)]->FleeOrBeKilled();
    // Two losses that empty the first sub-formation.
    for (Troop* troop : hollow->subFormations[0]->troopArray) troop->FleeOrBeKilled();

    SetTick(1);
    // The first update only counts and sets the flag. The sub-formations are dealt anew in the
    // update of the next tick.
    for (Formation* formation : {thinned, hollow, light}) formation->Update_PerTick(1);
    EXPECT_TRUE(thinned->needReform);
    EXPECT_TRUE(hollow->needReform);
    EXPECT_FALSE(light->needReform);
    EXPECT_EQ(thinned->CurUnitStrength, 11);

    SetTick(2);
    thinned->Update_PerTick(2);
    hollow->Update_PerTick(2);
    EXPECT_EQ(Strengths(*thinned), (std::vector<int32_t>{2, 4, 5}));
    EXPECT_EQ(thinned->reformStrength, 9);
    // Fourteen survivors: 14 / 3 = 4 is capped at 2, 12 / 2 = 6 is capped at 5, and 7 remain for
    // the last.
    EXPECT_EQ(Strengths(*hollow), (std::vector<int32_t>{2, 5, 7}));
    EXPECT_FALSE(hollow->needReform);
}

TEST_F(FormationTest, ALoneCommanderJudgesWhetherTheFormationIsLongRange) {
    LoadDefault();
    Formation* archers = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 40), true);
    // With its troop alive the formation is judged by the troop's range of 5.
    ASSERT_TRUE(archers->IsLR);
    LiveTroops(*archers)[0]->FleeOrBeKilled();
    SetTick(1);
    archers->Update_PerTick(1);
    // Fewer troops than sub-formations: the commander's range (2) decides.
    EXPECT_FALSE(archers->IsLR);
    // The strength counts troops only; the commander is still alive here.
    EXPECT_EQ(archers->CurUnitStrength, 0);
}

TEST_F(FormationTest, MoveToTheCurrentTargetOnlyDropsTheAttackOrder) {
    LoadDefault();
    Formation* mine = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 40), true);
    Formation* enemy = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 12), false);
    SetTick(3);
    // The attack order makes the enemy's cell the expected target, so the MoveTo below names a
    // cell that is already set.
    mine->ATK(enemy);
    EXPECT_TRUE(mine->IsPurpusing());
    EXPECT_EQ(mine->expectedTargetPos, enemy->CurPos());
    // An arbitrary marker: it would turn into -1 if the move asked for a new plan.
    mine->nextUpdateStepTargetPosTick = 9;
    WarPos targetBefore = mine->TargetPos;
    platform::Quat rotBefore = mine->CurRot;

    mine->MoveTo(enemy->CurPos());
    EXPECT_EQ(mine->expectedTargetEnemy, nullptr);
    EXPECT_EQ(mine->TargetPos, targetBefore);
    EXPECT_EQ(mine->CurRot, rotBefore);
    EXPECT_EQ(mine->nextUpdateStepTargetPosTick, 9);

    // A new cell is clamped to the grid, turns the formation and asks for a new plan.
    mine->MoveTo(WarPos(-5, 70));
    // Row -5 is raised to 0 and column 70 lowered to 55, the last column. The target and the
    // rotation below are derived from the clamped cell, not from the one passed in.
    EXPECT_EQ(mine->expectedTargetPos, WarPos(0, 55));
    EXPECT_EQ(mine->TargetPos, WarPos(0, 55) - mine->LocalAFPRCenterOffset);
    EXPECT_EQ(mine->CurRot, WarUtils::GetQuaternionByDir(WarPos(0, 55) - mine->CurPos()));
    EXPECT_EQ(mine->nextUpdateStepTargetPosTick, -1);
}

TEST_F(FormationTest, ChangeFormationReformsAroundTheCommanderWhereHeStands) {
    LoadDefault();
    Formation* archers = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 40), true);
    Formation* enemy = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 12), false);
    WarPos commanderCell = archers->WB()->CurPos;
    // Given first so that the change of shape has an attack order to cancel.
    archers->ATK(enemy);

    archers->ChangeFormation(1);
    EXPECT_EQ(archers->CurFormationIndex(), 1);
    EXPECT_EQ(archers->AttrAdd, data::FormationData::GetAttrAddByFormationIndex(1));
    EXPECT_EQ(archers->WB()->CurPos, commanderCell);
    // The commander's slot moved up one cell, so the origin moved down one.
    EXPECT_EQ(archers->curWBLocalPos, WarPos(-1, 0));
    EXPECT_EQ(archers->CurPos(), commanderCell + WarPos(1, 0));
    // The formation holds its new place: the commander stays put, and the target is wherever the
    // origin has moved to.
    EXPECT_EQ(archers->TargetPos, archers->CurPos());
    EXPECT_EQ(archers->expectedTargetEnemy, nullptr);
    // In shape 1 the troop's slot is one row below the origin, so its goal must already come from
    // the new picture.
    EXPECT_EQ(LiveTroops(*archers)[0]->bindingSubFormation->GetTroopMoveTargetPos(0) - archers->StepTargetPos,
              WarPos(1, 0));

    // The same shape again re-deals in place.
    archers->ChangeFormation(1);
    EXPECT_EQ(archers->TargetPos, archers->CurPos());

    // There are eight shapes, 0 to 7. These are the nearest values outside, and both leave the
    // current shape alone.
    for (int32_t bad : {-1, 8}) {
        archers->ChangeFormation(bad);
        EXPECT_EQ(archers->CurFormationIndex(), 1);
    }
}

TEST_F(FormationTest, CommandsAreIgnoredOnceTheCommanderIsDeadOrTheEnemyHasEnded) {
    LoadDefault();
    Formation* mine = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 40), true);
    Formation* enemy = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 12), false);
    Formation* gone = Deploy(TroopType::CMD_ARCHER_1, WarPos(10, 12), false);
    // Dismissed but not destroyed: the object stays readable, so a stale pointer to it can be
    // passed to ATK and recognised as ended.
    gone->Dismiss();

    mine->ATK(nullptr);
    mine->ATK(gone);
    EXPECT_EQ(mine->expectedTargetEnemy, nullptr);

    mine->WB()->FleeOrBeKilled(false);
    // Read after the commander's death, so that the three orders below are compared with the state
    // they found.
    WarPos expected = mine->expectedTargetPos;
    mine->MoveTo(WarPos(5, 5));
    mine->ATK(enemy);
    mine->ChangeFormation(1);
    EXPECT_EQ(mine->expectedTargetPos, expected);
    EXPECT_EQ(mine->expectedTargetEnemy, nullptr);
    EXPECT_EQ(mine->CurFormationIndex(), 0);

    gone->ToggleHighlight(true);
    EXPECT_FALSE(gone->IsControlled());
}

TEST_F(FormationTest, ACommanderKilledInBattleDismissesHisFormationAtItsNextTick) {
    LoadDefault();
    testsupport::RecordingWarCameraCtrl camera;
    scene->ResetWarCamera(&camera);
    Formation* formation = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 40), true);
    std::vector<Troop*> troops = LiveTroops(*formation);
    // Empties one slot in advance, so the dismissal has to step over a gap and 15 of the 16 troops
    // are left to flee.
    troops[3]->FleeOrBeKilled();

    std::vector<Formation*> dismissed;
    struct Listener {
        std::vector<Formation*>* out;
        void OnDismissed(core::EventArg arg) { out->push_back(arg.As<Formation>()); }
    } listener{&dismissed};
    core::ClientEventCallback callback(&listener, &Listener::OnDismissed);
    core::ClientEventManager::Instance().Register(core::ClientEvent::CE_FORMATION_DISMISSED, callback);

    // Nobody strikes the commander in this test, so his life is set to zero by hand before he is
    // reported as killed.
    formation->WB()->dynamicAttr.Live = 0;
    formation->WB()->FleeOrBeKilled(true);
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::FORMATION_DISMISS_PLAYER), 1);
    EXPECT_EQ(std::count_if(camera.calls.begin(), camera.calls.end(),
                            [](const auto& c) { return c.name == "Shake"; }),
              1);
    // The particle and the camera shake come at once, but the formation ends only in its next
    // update, which finds the commander gone.
    EXPECT_FALSE(formation->IsEnd());

    // Dismissal order: sub-formations in order, each from its last slot to its first.
    std::vector<platform::Vec3> expectedStarts;
    for (auto* sub : formation->subFormations)
        for (size_t i = sub->troopArray.size(); i-- > 0;)
            if (Troop* troop = sub->troopArray[i]) expectedStarts.push_back(troop->DrawnPos());
    ASSERT_EQ(expectedStarts.size(), 15u);

    // Marks where the update's effects begin, so that those recorded earlier are not compared.
    size_t callsBefore = hooks.particles.calls.size();
    int32_t start = core::MyRandom::Index();
    SetTick(1);
    formation->Update_PerTick(1);
    // The event manager outlives this test, and the callback points to a local listener, so it has
    // to be removed before the listener goes out of scope.
    core::ClientEventManager::Instance().Unregister(core::ClientEvent::CE_FORMATION_DISMISSED, callback);

    EXPECT_TRUE(formation->IsEnd());
    EXPECT_EQ(formation->subFormations.size, 0);
    EXPECT_EQ(dismissed, std::vector<Formation*>{formation});
    // Still one: the dismissal itself does not show the particle a second time.
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::FORMATION_DISMISS_PLAYER), 1);
    // The 15 survivors flee, two draws each.
    EXPECT_EQ(DrawsSince(start), 15 * 2);
    std::vector<platform::Vec3> flightStarts;
    for (size_t i = callsBefore; i < hooks.particles.calls.size(); ++i)
        if (hooks.particles.calls[i].particleType == data::WarParticleType::TROOP_FLEE) {
            platform::Vec3 p = hooks.particles.calls[i].startWorldPos;
            // The flight may start at another height than the drawn troop. Putting in the troops'
            // own height limits the comparison to x, y and the order.
            flightStarts.push_back({p.x, p.y, expectedStarts[0].z});
        }
    EXPECT_EQ(flightStarts, expectedStarts);
    for (Troop* troop : troops) {
        EXPECT_TRUE(troop->IsEnd());
        // An ended troop keeps its last cell, which makes it possible to check that the cell no
        // longer lists it. This includes the troop lost at the start.
        EXPECT_EQ(scene->GetScenePosInfo(troop->CurPos.Row, troop->CurPos.Col).PlayerAttackableItems.size, 0);
    }
}

TEST_F(FormationTest, ManagerWalksASideLastToFirstDropsEndedFormationsAndShufflesTheFrameOrder) {
    LoadDefault();
    auto& manager = battle::FormationManager::Instance();
    Formation* a = Deploy(TroopType::CMD_ARCHER_1, WarPos(5, 40), true);
    Formation* b = Deploy(TroopType::CMD_ARCHER_1, WarPos(12, 40), true);
    Formation* c = Deploy(TroopType::CMD_ARCHER_1, WarPos(19, 40), true);
    Formation* enemy = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 5), false);
    a->WB()->FleeOrBeKilled(false);
    c->WB()->FleeOrBeKilled(false);
    // Losing their commanders has not yet removed a and c; the lists change only in the update of
    // their side.
    ASSERT_EQ(manager.PlayerActivedFormationCount(), 3);

    SetTick(1);
    // Standing on their slots with nobody in reach, the formations draw nothing themselves; the
    // troops that flee at dismissal draw two each.
    int32_t start = core::MyRandom::Index();
    manager.UpdateAllFormations_PerTick(1, true);
    // c (last) goes first, by swap-with-last; then a, which b replaces.
    EXPECT_EQ(manager.GetFriendFormationList(true).ToArray(), std::vector<Formation*>{b});
    EXPECT_EQ(manager.PlayerActivedFormationCount(), 1);
    EXPECT_EQ(manager.OpponentActivedFormationCount(), 1);
    std::vector<Formation*> all = manager.formationsList.ToArray();
    // The update shuffles this list, so both sides of the comparison are sorted and only the
    // membership counts.
    std::sort(all.begin(), all.end());
    std::vector<Formation*> expected{b, enemy};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
    // Two fleeing troops, then the two positions of the frame-order swap.
    EXPECT_EQ(DrawsSince(start), 2 * 2 + 2);

    // The enemy still has its one troop, whose flight accounts for the two draws expected below.
    enemy->WB()->FleeOrBeKilled(false);
    start = core::MyRandom::Index();
    manager.UpdateAllFormations_PerTick(1, false);
    // One formation left in the whole battle: the shuffle draws nothing.
    EXPECT_EQ(DrawsSince(start), 1 * 2);
    EXPECT_EQ(manager.formationsList.ToArray(), std::vector<Formation*>{b});

    manager.DismissAllFormations();
    EXPECT_EQ(manager.formationsList.size, 0);
    // Dismissing ends the formations and empties the common list but leaves the list of the side
    // as it was; Clear empties that one and gives up the buffer.
    EXPECT_EQ(manager.PlayerActivedFormationCount(), 1);
    EXPECT_TRUE(b->IsEnd());
    manager.Clear();
    EXPECT_EQ(manager.PlayerActivedFormationCount(), 0);
    EXPECT_FALSE(manager.formationsList.HasBuffer());
}

}  // namespace
