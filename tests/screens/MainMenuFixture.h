#pragma once
// The main menu's tests on top of the screens fixture: the troop, commander and formation
// tables, the random table, the commander models, a campaign of ten levels, the game's records back at their
// defaults (stored in the fixture's own store), and the main window opened from its real template.
#include <vector>

#include "ScreensFixture.h"
#include "ai/E2WarCampaignManger.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "presentation/CMDModelsManager.h"
#include "progress/GameUser.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/mainmenu/UIWarSceneSelect.h"

namespace screens_test {

inline constexpr int32_t TEST_CAMPAIGN_LEVELS = 10;

class MainMenuTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        data::TroopsManager::Instance().LoadDatas();
        data::WarBaseManager::Instance().LoadDatas();
        data::FormationManager::Instance().LoadDatas();
        core::MyRandom::LoadSeeds();
        presentation::CMDModelsManager::Instance().LoadData();
        std::vector<ai::E2WarCampaignData> levels(TEST_CAMPAIGN_LEVELS);
        for (auto& level : levels)
            level.FDataList.Add(data::FormationWarData(data::TroopType::CMD_YATOU_1, 0, 0, 0));
        ai::E2WarCampaignManger::Instance().LoadData(ai::E2WarCampaignManger::WriteLevels(levels), "test/CD");
        progress::UGCInfos::Instance().SetAllDefaultInfos();
        progress::UserInfos::Instance().SetAllDefaultInfos();
    }
    void TearDown() override {
        // The campaign of the data build, for whatever runs next in this process.
        ai::E2WarCampaignManger::Instance().LoadData();
        ScreensTest::TearDown();
    }

    screens::UIWarSceneSelect& OpenMainWindow() {
        auto* wnd =
            manager->CreateAndShowWindow<screens::UIWarSceneSelect>(screens::UIWarSceneSelect::WND_NAME);
        if (wnd == nullptr) throw std::runtime_error("no main window template");
        Frames(1);
        return *wnd;
    }
    static progress::UGCInfos& Record() { return progress::UGCInfos::Instance(); }
    static progress::UserInfos& User() { return progress::UserInfos::Instance(); }
};

}  // namespace screens_test
