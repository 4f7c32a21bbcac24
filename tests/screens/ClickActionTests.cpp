// Every action of the generic click control, each driven through a button tap as a player
// would: windows opened (or a missing template refused), the records changed and saved, the
// battle camera zoomed, adverts paid, sound switches flipped and outside pages handed to the
// browser; plus the main window's card buttons, the slot parameter's format and the pages'
// settings file.
#include <functional>
#include <optional>
#include <utility>

#include "MainMenuFixture.h"
#include "battle/WarScene.h"
#include "battle/war/WarHooks.h"
#include "battle/war/WarManager.h"
#include "platform/AdvertService.h"
#include "platform/System.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWidget.h"
#include "presentation/E2AudioController.h"
#include "progress/AdsManager.h"
#include "screens/LoadingController.h"
#include "screens/MsgItemCtrl.h"
#include "screens/SysMsgRoot.h"
#include "screens/UIConfirmation.h"
#include "screens/UILoading.h"
#include "screens/UIStore.h"
#include "screens/WarScreens.h"
#include "screens/WindowInputs.h"
#include "screens/mainmenu/E2OnClickActionCtrl.h"
#include "screens/mainmenu/OutsideLinks.h"
#include "screens/settings/UICredit.h"
#include "screens/settings/UIPlayerNameSettings.h"
#include "screens/settings/UISettings.h"
#include "support/RecordingWarCameraCtrl.h"

namespace screens_test {
namespace {

using screens::E2OnClickActionCtrl;
using screens::OnClickActionType;
using Page = screens::OutsideLinks::Page;

// Stand-ins for the commander windows, which record what the action gave them.
class GivenWnd : public TestWnd, public screens::ICommanderWindow, public screens::ISlotWindow {
public:
    // The commander is kept as its enum number and the slot with a "slot " prefix, so the one
    // string also tells which of the two setters was called.
    void SetCommander(data::TroopType cmdType) override { given = std::to_string(data::EnumValue(cmdType)); }
    void SetSlotIndex(int32_t slotIndex) override { given = "slot " + std::to_string(slotIndex); }
    std::string given;
};

void RegisterGivenWindows() {
    platform::ComponentTypes::Instance().Register<GivenWnd>("GivenWnd");
    for (std::string_view name :
         {E2OnClickActionCtrl::CMD_DETAILS_WND_NAME, E2OnClickActionCtrl::CMD_SELECT_WND_NAME}) {
        const std::string text = std::string(R"({"name": ")") + std::string(name) +
                                 R"(", "active": false, "components": [{"type": "GivenWnd"}]})";
        platform::Resources::Instance().RegisterTemplate(
            "UI/" + std::string(name), platform::ObjectTemplate::FromJsonText(text, std::string(name)));
    }
}

// Replaces what would leave the process or need a running battle: the browser launcher, the
// adverts, the commander windows and the camera. Launcher, war screens and battle type are global,
// so TearDown puts them back for the next test.
class ClickActionTest : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        RegisterGivenWindows();
        // Records the command and reports success, so no browser starts. The lambda holds this
        // fixture's address and must be removed before the fixture goes.
        platform::System::SetLauncher([this](const std::vector<std::string>& argv) {
            launched = argv;
            return platform::Status::Ok();
        });
        // The game's advert manager on the game's service, with adverts ready at once.
        platform::AdvertConfig config;
        config.gameId = "test-game";
        for (std::string_view id :
             {progress::AdsManager::GOLD_PLACEMENT_ID, progress::AdsManager::GEMS_PLACEMENT_ID})
            config.placements.push_back({std::string(id), true, 0.0f, 0.5f, 0.2f, -1.0f});
        progress::AdsManager::Instance().Init(config);
        // Lets the service do one update with no time passing, before the first tap.
        platform::AdvertService::Instance().Update(0.0f);
        battle::WarHooks::InstallScreens(&screens::WarScreens::Instance());
    }
    void TearDown() override {
        battle::WarHooks::InstallScreens(nullptr);
        // The battle cases change this static value; left as it is, it would carry over into later
        // tests.
        battle::WarManager::CUR_WAR_BATTLE_TYPE = battle::WarManager::WAR_BATTLE_TYPE_NORMAL;
        platform::System::SetLauncher({});
        // The battlefield is deactivated before it is destroyed, the same order as at the end of
        // each case. It is null here unless a test ended early.
        if (field) field->Unactive();
        field.reset();
        MainMenuTest::TearDown();
    }

    // A button with the click control, tapped once.
    void TapAction(OnClickActionType type, std::string paras) {
        E2OnClickActionCtrl* ctrl = nullptr;
        Scene().Build([&] {
            platform::SceneObject& object = Scene().CreateObject("ActionBtn", manager->ContentRoot());
            object.SetLayer(screens::UIManager::UI_LAYER);
            // TapAction aims its tap at these same coordinates, so the two places have to change
            // together.
            object.GetTransform().SetLocalPosition({500.0f, -300.0f, 0.0f});
            auto& widget = object.AddComponent<platform::UIWidget>();
            widget.SetSize({60.0f, 60.0f});
            // A high depth, because the CLOSE_ON_TOP_WND case taps this button while two windows
            // are open.
            widget.SetDepth(900);
            widget.SetRaycastTarget(true);
            object.AddComponent<platform::UIButton>();
            ctrl = &object.AddComponent<E2OnClickActionCtrl>();
            // Type and parameter are set inside the build step, before the frame that precedes the
            // tap.
            ctrl->ClickActionType = type;
            ctrl->Paras = std::move(paras);
        });
        // One frame passes with the new button in the scene before it is tapped.
        Frames(1);
        Tap({500.0f, -300.0f});
        // Removes the button so that the next case's one does not lie on top of it. The object is
        // reached through ctrl, so it must outlive the action it triggered.
        Scene().DestroyImmediate(ctrl->Object());
    }
    GivenWnd* TopGiven() const { return dynamic_cast<GivenWnd*>(manager->TopWindow()); }
    void RunAdvert() {
        // Forty steps of 1/30 second make about 1.3 seconds of advert time, with an engine frame
        // before each step. A reward is looked for only after this has run.
        for (int i = 0; i < 40; ++i) {
            engine->RunFrame();
            platform::AdvertService::Instance().Update(1.0f / 30.0f);
        }
    }

    // Empty means that the launcher was not called at all, which the cases that open no page rely
    // on.
    std::optional<std::vector<std::string>> launched;
    std::unique_ptr<battle::WarScene> field;
    // The battlefield is given this camera's address. Members are destroyed in reverse order, so
    // the camera would go first; TearDown therefore resets the battlefield explicitly.
    testsupport::RecordingWarCameraCtrl camera;
};

// One table row per situation: records and windows are reset, before() prepares, one tap runs the
// action and check() looks at the result. Rows share the fixture, so whatever a row leaves behind
// has to be cleared at the end of the loop.
TEST_F(ClickActionTest, EveryActionDoesWhatItsButtonPromises) {
    using T = OnClickActionType;
    struct Case {
        T type;
        std::string paras;
        // May be empty, and is tested before the call; check is called without a test and must be
        // set in each row.
        std::function<void()> before;
        std::function<void()> check;
    };
    // The expected result of an action that is unknown, has no handler or lacks what it needs: no
    // window, the 200 starting gold untouched and nothing launched.
    const auto nothing = [this]() {
        EXPECT_EQ(manager->WindowList().size, 0);
        EXPECT_EQ(Record().GetGold(), 200);
        EXPECT_FALSE(launched.has_value());
    };
    const auto battleOpened = [this](int32_t battleType) {
        // The number is captured by value because this lambda runs long after battleOpened has
        // returned.
        return [this, battleType]() {
            EXPECT_NE(User().GetTutorialStatus(progress::TutorialStep::ENTER_BATTLE), 0);
            EXPECT_FALSE(User().IsDirty()) << "the user record is saved before the battle opens";
            EXPECT_EQ(battle::WarManager::CUR_WAR_BATTLE_TYPE, battleType);
            ASSERT_TRUE(screens::LoadingController::IsActiving()) << "the war's loading window";
            EXPECT_EQ(screens::LoadingController::Current()->DescLbl()->Text(),
                      battle::WarManager::SEARCHING_OPPONENT_DESC);
            // Takes the loading window down again, so the next row does not start with it.
            screens::LoadingController::Revert();
        };
    };
    const auto page = [this](Page which) {
        return [this, which]() {
            // The address comes from the game's own settings, so this also fails if the page is
            // left empty there.
            const std::string& address = screens::OutsideLinks::Game().Address(which);
            ASSERT_TRUE(platform::System::IsWebAddress(address)) << "'" << address << "'";
            ASSERT_TRUE(launched.has_value());
            // The address is a separate argument of the command and not part of a command line.
            EXPECT_EQ(*launched, (std::vector<std::string>{"xdg-open", address}));
        };
    };
    const auto openTwo = [this]() {
        manager->CreateAndShowWindow("Test/A");
        manager->CreateAndShowWindow("Test/B");
    };
    const auto withField = [this]() {
        field = std::make_unique<battle::WarScene>();
        field->ResetWarCamera(&camera);
        field->SetActive();
        // Forgets what activating the battlefield did to the camera, so that the zoom must be the
        // single call recorded.
        camera.calls.clear();
    };
    const auto zoomed = [this](float offset) {
        return [this, offset]() {
            ASSERT_EQ(camera.calls.size(), 1u);
            EXPECT_EQ(camera.calls[0].name, "Zoom");
            // Zooming in passes -3 and zooming out +3, so the sign gives the direction.
            EXPECT_EQ(camera.calls[0].args, std::vector<float>{offset});
        };
    };
    // Created just for the sound rows; the loop destroys it, so the other rows run without an
    // audio controller.
    const auto withAudio = []() { presentation::E2AudioController::CreateE2AudioCtrlInstance(); };

    const Case cases[] = {
        {T::NONE, "", {}, nothing},
        {T::GET_TASK_REWARDS, "", {}, nothing},
        {static_cast<T>(99), "", {}, nothing},
        {T::OPEN_SETTINGS_WND,
         "",
         {},
         [this]() { EXPECT_NE(dynamic_cast<screens::UISettings*>(manager->TopWindow()), nullptr); }},
        {T::OPEN_CREDITS_PAGE,
         "",
         {},
         [this]() { EXPECT_NE(dynamic_cast<screens::UICredit*>(manager->TopWindow()), nullptr); }},
        {T::OPEN_STORE_WND,
         "",
         {},
         [this]() { EXPECT_NE(dynamic_cast<screens::UIStore*>(manager->TopWindow()), nullptr); }},
        {T::OPEN_CMD_DETAILS_WND,
         "1",
         {},
         [this]() {
             ASSERT_NE(TopGiven(), nullptr);
             EXPECT_TRUE(TopGiven()->IsDisplaying());
             // The parameter "1" is a slot index, and the window receives the commander who stands
             // in that slot, not the index.
             EXPECT_EQ(TopGiven()->given,
                       std::to_string(data::EnumValue(Record().Dravel().GetSlotInfosByIndex(1))));
         }},
        {T::OPEN_CMD_DETAILS_WND, "2", {}, nothing},  // a locked slot holds no commander to show
        {T::OPEN_CMD_SELECT_WND,
         "3",
         {},
         [this]() {
             ASSERT_NE(TopGiven(), nullptr);
             EXPECT_EQ(TopGiven()->given, "slot 3");
         }},
        {T::OPEN_PLAYER_NAME_SETTINGS_WND,
         "CMD_ARCHER_1",
         {},
         [this]() {
             auto* wnd = dynamic_cast<screens::UIPlayerNameSettings*>(manager->TopWindow());
             ASSERT_NE(wnd, nullptr);
             EXPECT_TRUE(wnd->IsDisplaying());
             // This action passes its parameter on as text; it is not parsed as a slot number.
             EXPECT_EQ(wnd->TargetStr(), "CMD_ARCHER_1");
         }},
        {T::RECRUIT, "", [this]() { Record().AddGold(250); },
         [this]() {
             // 200 starting gold plus 250 is 450, exactly the price: the third slot opens, 0 gold
             // is left and the record is saved. The next row has just 200, so it keeps two slots.
             EXPECT_EQ(Record().Dravel().GetUnlockedSlotCount(), 3);
             EXPECT_EQ(Record().GetGold(), 0);
             EXPECT_FALSE(Record().IsDirty());
         }},
        {T::RECRUIT,
         "",
         {},
         [this]() {
             EXPECT_EQ(Record().Dravel().GetUnlockedSlotCount(), 2);
             EXPECT_NE(dynamic_cast<screens::UIConfirmation*>(manager->TopWindow()), nullptr)
                 << "short of gold: the refusal offering the shop";
         }},
        {T::FIGHT, "", {}, battleOpened(battle::WarManager::WAR_BATTLE_TYPE_NORMAL)},
        {T::CAMPAIGN_BATTLE, "", {}, battleOpened(battle::WarManager::WAR_BATTLE_TYPE_CAMPAIGN)},
        {T::CLOSE_ON_TOP_WND, "", openTwo,
         [this]() {
             ASSERT_EQ(manager->WindowList().size, 1);
             EXPECT_TRUE(manager->TopWindow()->IsDisplaying()) << "the one below comes back";
         }},
        {T::ZOOM_IN, "", withField, zoomed(-3.0f)},
        {T::ZOOM_OUT, "", withField, zoomed(3.0f)},
        {T::ZOOM_IN, "", {}, nothing},   // no battlefield: nothing to zoom
        {T::QUIT_WAR, "", {}, nothing},  // no battle to quit (a real one: MainMenuWarTest)
        {T::TOGGLE_BGM, "", withAudio,
         [this]() {
             // Both the running controller and the stored user setting must change, while the
             // sound switch stays as it was.
             EXPECT_TRUE(presentation::E2AudioController::Instance()->IsMuteBGM());
             EXPECT_TRUE(User().IsBGMMuted());
             EXPECT_FALSE(presentation::E2AudioController::Instance()->IsMuteSound());
         }},
        {T::TOGGLE_SOUND, "", withAudio,
         [this]() {
             EXPECT_TRUE(presentation::E2AudioController::Instance()->IsMuteSound());
             EXPECT_TRUE(User().IsSoundMuted());
         }},
        {T::PLAY_ADS_AND_GET_GOLDS,
         "",
         {},
         [this]() {
             // Starting the advert pays nothing by itself; after it has run, 200 gold has become
             // 600 and the gems are unchanged.
             EXPECT_TRUE(platform::AdvertService::Instance().IsShowing());
             RunAdvert();
             EXPECT_EQ(Record().GetGold(), 600);
             EXPECT_EQ(Record().GetGem(), 0);
         }},
        {T::PLAY_ADS_AND_GET_GEMS,
         "",
         {},
         [this]() {
             RunAdvert();
             EXPECT_EQ(Record().GetGem(), 10);
             EXPECT_EQ(Record().GetGold(), 200);
         }},
        {T::GOTO_PRIVACY_URL, "", {}, page(Page::PRIVACY_POLICY)},
        {T::STORE_REVIEW, "", {}, page(Page::STORE_PAGE)},
        {T::GOTO_FACEBOOK, "", {}, page(Page::SOCIAL_PAGE)},
        {T::GOTO_YOUTUBE, "", {}, page(Page::VIDEO_CHANNEL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(data::EnumLabel(c.type)) + " \"" + c.paras + "\"");
        // Each row starts from saved defaults, so a clean record in check() means that the action
        // saved its own change.
        Record().SetAllDefaultInfos();
        (void)Record().Save();
        User().SetAllDefaultInfos();
        (void)User().Save();
        manager->ClearAllUIWindows();
        launched.reset();
        if (c.before) c.before();
        TapAction(c.type, c.paras);
        c.check();
        // Null in the rows that created no controller.
        if (auto* audio = presentation::E2AudioController::Instance())
            Scene().DestroyImmediate(audio->Object());
        if (field) field->Unactive();
        field.reset();
        // Gives an advert started by this row time to end before the next row begins.
        RunAdvert();
    }
}

TEST_F(ClickActionTest, APageThatCannotBeOpenedSaysSo) {
    // A reference to the live list, so its size has to be read again after the tap.
    const auto& messages = manager->MsgRoot()->ActiveMsgItems();
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opened" : "not opened");
        // Takes the place of the launcher from SetUp; the second pass fails as if the command were
        // not installed.
        platform::System::SetLauncher([opens](const std::vector<std::string>&) {
            return opens ? platform::Status::Ok() : platform::Status::Error("no xdg-open");
        });
        // Counted afresh in each pass, since messages may still be showing from before.
        const int32_t before = messages.size;
        TapAction(OnClickActionType::GOTO_PRIVACY_URL, "");
        if (opens) {
            EXPECT_EQ(messages.size, before);
        } else {
            ASSERT_EQ(messages.size, before + 1);
            EXPECT_EQ(messages[messages.size - 1]->Label()->Text(), "The page could not be opened.");
        }
    }
}

TEST_F(ClickActionTest, TheMainWindowsCardsOpenTheirCommanderAndTheirSlot) {
    screens::UIWarSceneSelect& wnd = OpenMainWindow();
    struct Case {
        const char* path;
        float dy;
        std::string given;
    };
    // Builds the expected text the same way as GivenWnd::SetCommander, from the commander now in
    // the slot.
    const auto commanderOf = [this](int32_t slot) {
        return std::to_string(data::EnumValue(Record().Dravel().GetSlotInfosByIndex(slot)));
    };
    // Slot_1 appears twice on purpose: its frame opens the details of the commander, while the
    // button on the same card opens the selection for the slot. dy moves the tap up from the
    // target's position.
    for (const Case& c : {Case{"Bottom/Army/Slot_0/Frame", 30.0f, commanderOf(0)},
                          Case{"Bottom/Army/Slot_1/Frame", 30.0f, commanderOf(1)},
                          Case{"Bottom/Army/Slot_1/ChangeBtn", 0.0f, "slot 1"}}) {
        SCOPED_TRACE(c.path);
        platform::SceneObject* target = wnd.Object().FindChild(c.path);
        ASSERT_NE(target, nullptr);
        const platform::Vec2 at = UiPosition(*target);
        Tap({at.x, at.y + c.dy});
        ASSERT_NE(TopGiven(), nullptr);
        EXPECT_EQ(TopGiven()->given, c.given);
        manager->DestroyOnTopWindow();
        EXPECT_EQ(manager->TopWindow(), &wnd) << "the main window comes back";
    }
}

TEST_F(ClickActionTest, TheMainMenusStoreButtonOpensBothOffersAndEachAdvertPaysAndIsSaved) {
    screens::UIWarSceneSelect& menu = OpenMainWindow();
    Tap(UiPosition(*menu.Object().FindChild("TopRight/StoreBtn")));
    auto* store = dynamic_cast<screens::UIStore*>(manager->TopWindow());
    ASSERT_NE(store, nullptr);
    const struct {
        const char* button;
        int32_t gold;
        int32_t gems;
        const char* message;
    } offers[] = {
        {"Panel/AdsOfferObj/WatchBtn", 600, 0, "You have received 400 golds!"},
        {"Panel/GemsOfferObj/WatchBtn", 600, 10, "You have received 10 gems!"},
    };
    for (const auto& offer : offers) {
        SCOPED_TRACE(offer.button);
        Tap(UiPosition(*store->Object().FindChild(offer.button)));
        EXPECT_TRUE(platform::AdvertService::Instance().IsShowing());
        RunAdvert();
        EXPECT_EQ(Record().GetGold(), offer.gold);
        EXPECT_EQ(Record().GetGem(), offer.gems);
        EXPECT_FALSE(Record().IsDirty()) << "saved with the reward";
        const auto& messages = manager->MsgRoot()->ActiveMsgItems();
        // Stops here on an empty list, because the next line would otherwise index it with -1.
        ASSERT_GT(messages.size, 0);
        EXPECT_EQ(messages[messages.size - 1]->Label()->Text(), offer.message);
        EXPECT_EQ(manager->TopWindow(), store) << "back in the store";
    }
    // A separate object loaded from storage, so the totals are proved to be saved and not just
    // held in memory.
    progress::UGCInfos stored;
    stored.LoadDatas();
    EXPECT_EQ(stored.GetGold(), 600);
    EXPECT_EQ(stored.GetGem(), 10);
}

TEST_F(ClickActionTest, ASlotParameterMustBeADecimalInteger) {
    // "-1" passes because this function checks the format; whether such a slot exists is not its
    // concern.
    for (const char* good : {"0", "8", "-1"})
        EXPECT_EQ(E2OnClickActionCtrl::ParseSlotIndex(good), std::stoi(good));
    // std::stoi alone would accept three of these, giving 3 for "3a" and " 3" and 2 for "2.5", so
    // the whole text has to be checked.
    for (const char* bad : {"", "x", "3a", " 3", "2.5"})
        EXPECT_THROW(E2OnClickActionCtrl::ParseSlotIndex(bad), std::invalid_argument) << "'" << bad << "'";
}

TEST(OutsideLinksTest, OnlyHttpAddressesAreTakenAndAnEmptyPageOpensNothing) {
    const auto links = screens::OutsideLinks::Parse(
        R"({"privacyPolicy": "https://a.example/p", "storePage": ""})", "test links");
    EXPECT_EQ(links.Address(Page::PRIVACY_POLICY), "https://a.example/p");
    // An empty address is accepted when the settings are read, and opening that page then reports
    // failure.
    EXPECT_FALSE(links.Open(Page::STORE_PAGE)) << "no address";
    // Two addresses of other schemes, a page name that is not known, a value that is not text and
    // a document that is not an object: each rejects the whole file.
    for (const char* bad :
         {R"({"privacyPolicy": "file:///etc/passwd"})", R"({"privacyPolicy": "javascript:x"})",
          R"({"unknownPage": "https://a.example"})", R"({"storePage": 3})", "[]"})
        EXPECT_THROW(screens::OutsideLinks::Parse(bad, "test links"), std::runtime_error) << bad;
    // User information or control characters: refused as the file is read, the address shown
    // with its control characters escaped.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"socialPage": "https://a@b/"})", "\"https://a@b/\""},
        {R"({"videoChannel": "https://a.example/\n\u001b[2J"})", "\"https://a.example/\\n\\x1B[2J\""},
    };
    for (const auto& [json, shown] : refused) {
        try {
            (void)screens::OutsideLinks::Parse(json, "test links");
            // Reached only if Parse did not throw; without it, an address that was accepted would
            // pass unnoticed.
            ADD_FAILURE() << json << " was taken";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // The JSON escapes become a real line break and escape character when parsed. The
            // message must show them as the visible text \n and \x1B, since raw ones could break
            // up a log line or control a terminal.
            EXPECT_NE(message.find(shown), std::string::npos) << message;
            EXPECT_EQ(message.find_first_of("\n\x1B"), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace screens_test
