#pragma once
// The main window ("UIWarSceneSelect"): the player's name, the trophy task with its gem marker,
// the campaign's progress bar and level button, and the army: slot 0's card and one usable or
// locked card for each of the army slots 1 to 8. Made and shown by WarSceneSelectController;
// each time it comes up it runs the trophy task check (which may pay gems) and saves, then
// shows the records as they stand, and while up it follows name and slot changes.
//
// Template fields (child paths unless said): "PlayerNameLbl", "TaskGemObj", "Trophies" (list),
// "LevelBar" (a progress bar), "CampaignLevelTrans", "LevelLbl", "LevelWidth" (number),
// "BtnLevelLbl", "SlotItems" and "LockedSlotItems" (lists of 8, for army slots 1 to 8),
// "EnterWarTutObj".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventArg.h"
#include "screens/UIBehaviour.h"

namespace platform {
class SceneObject;
class UILabel;
class UIProgressBar;
class UISprite;
}  // namespace platform

namespace screens {

class UIWarSceneSelect : public UIBehaviour {
public:
    static constexpr std::string_view WND_NAME = "UIWarSceneSelect";
    static constexpr int32_t SHOWN_SLOT_COUNT = 8;

    // The campaign level shown (1-based) for the stored level index: the index clamped to the
    // levels there are, plus one.
    static int32_t ShownCampaignLevel(int32_t curLevelIndex, int32_t levelCount);

    platform::UILabel* PlayerNameLbl() const { return playerNameLbl_; }
    platform::SceneObject* TaskGemObj() const { return taskGemObj_; }
    const std::vector<platform::UISprite*>& Trophies() const { return trophies_; }
    platform::UIProgressBar* LevelBar() const { return levelBar_; }
    platform::SceneObject* CampaignLevelTrans() const { return campaignLevelTrans_; }
    platform::UILabel* LevelLbl() const { return levelLbl_; }
    float LevelWidth() const { return levelWidth_; }
    platform::UILabel* BtnLevelLbl() const { return btnLevelLbl_; }
    const std::vector<platform::SceneObject*>& SlotItems() const { return slotItems_; }
    const std::vector<platform::SceneObject*>& LockedSlotItems() const { return lockedSlotItems_; }
    platform::SceneObject* EnterWarTutObj() const { return enterWarTutObj_; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshPlayerName();
    void RefreshTrophies();
    void RefreshCampaign();
    void RefreshSlots();
    void RefreshTutorial();
    void OnPlayerNameChanged(core::EventArg arg);
    void OnDravelChanged(core::EventArg arg);
    void StopListening();

    std::string playerNamePath_ = "PlayerNameLbl";
    std::string taskGemPath_ = "TaskGemObj";
    std::vector<std::string> trophyPaths_;
    std::string levelBarPath_ = "LevelBar";
    std::string campaignLevelPath_ = "CampaignLevelTrans";
    std::string levelLblPath_ = "LevelLbl";
    std::string btnLevelLblPath_ = "BtnLevelLbl";
    std::vector<std::string> slotPaths_;
    std::vector<std::string> lockedSlotPaths_;
    std::string enterWarTutPath_ = "EnterWarTutObj";
    float levelWidth_ = 0.0f;

    platform::UILabel* playerNameLbl_ = nullptr;
    platform::SceneObject* taskGemObj_ = nullptr;
    std::vector<platform::UISprite*> trophies_;
    platform::UIProgressBar* levelBar_ = nullptr;
    platform::SceneObject* campaignLevelTrans_ = nullptr;
    platform::UILabel* levelLbl_ = nullptr;
    platform::UILabel* btnLevelLbl_ = nullptr;
    std::vector<platform::SceneObject*> slotItems_;
    std::vector<platform::SceneObject*> lockedSlotItems_;
    platform::SceneObject* enterWarTutObj_ = nullptr;
};

}  // namespace screens
