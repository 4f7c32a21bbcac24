// The window templates as shipped: each builds into its window with every widget the window
// needs, and every text they or the screens' code show has a translation in all three tables.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "ScreensFixture.h"
#include "battle/WarUtils.h"
#include "progress/AdsManager.h"
#include "progress/StoreUtils.h"
#include "screens/settings/CreditsList.h"
#include "screens/settings/UIPlayerNameSettings.h"
#include "screens/settings/UISettings.h"

namespace screens_test {
namespace {

namespace fs = std::filesystem;

// Walks the whole tree, adding label keys and button descriptions to the set. Strings, numbers and
// other plain values match neither branch and end the recursion; a text repeated in several
// templates counts once.
void CollectKeys(const nlohmann::json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        // The contains checks have to come first: on a const node, operator[] with a missing key
        // is undefined. A label without a key is passed over, and a key that is not a string makes
        // get throw and fails the test.
        if (node.contains("type") && node["type"] == "UILabel" && node.contains("key"))
            keys.insert(node["key"].get<std::string>());
        // The attribute buttons' descriptions are shown by the description label.
        if (node.contains("type") && node["type"] == "FixedAttrBtnCtrl" && node.contains("FieldName"))
            keys.insert(node["FieldName"].get<std::string>());
        // Goes into all members, whatever their names, so widgets are found at any depth without
        // knowing how a template nests its children.
        for (const auto& [name, value] : node.items()) CollectKeys(value, keys);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectKeys(value, keys);
    }
}

class Templates : public ScreensTest {};

TEST_F(Templates, EveryWindowBuildsWithTheWidgetsItNeeds) {
    for (const char* name : {"UIConfirmation", "UILoading", "UIGameLoader", "UIStore", "UIAdvert", "UIWar",
                             "UIWarResult", "UISettings", "UIPlayerNameSettings", "UICredit"}) {
        SCOPED_TRACE(name);
        screens::UIBehaviour* wnd = nullptr;
        // A template that cannot be built into its window makes CreateWindow throw. The assertion
        // turns that into a failure, and the trace above names the window.
        ASSERT_NO_THROW(wnd = manager->CreateWindow(name));
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(wnd->Object().Name(), name);
        EXPECT_FALSE(wnd->Object().ActiveSelf()) << "saved inactive";
        // Shown as a topping, then destroyed before the next name, so one window at a time is
        // tried. The frame in between lets the shown window update, where a missing widget could
        // still come to light.
        manager->ShowTopping(wnd);
        ASSERT_NO_THROW(engine->RunFrame());
        manager->DestroyTopping(wnd);
    }
    // The message item is not among the names above; showing a message has it built and run for a
    // frame as well.
    manager->ShowHighlightMsg("a message");
    EXPECT_NO_THROW(engine->RunFrame());
}

TEST_F(Templates, EveryTextShownHasATranslationInEachLanguage) {
    // Texts that code passes to labels are not found by the walk over the templates, so they are
    // listed by hand. A new text shown from code has to be added here, with its placeholders
    // exactly as in the key: "Reward in {0}", not a filled-in "Reward in 5".
    std::set<std::string> keys = {"OK",
                                  "Yes",
                                  "No",
                                  "Shop",
                                  "Dismiss",
                                  "LOADING ...",
                                  "Reward in {0}",
                                  "Skip",
                                  "You have received {0} golds!",
                                  "You have received {0} gems!",
                                  "Open the shop?",
                                  "Welcome, {0}!",
                                  "Army slots: {0}/{1}",
                                  "Windows: {0}  Toppings: {1}",
                                  "Read back: {0}",
                                  "Commander name",
                                  "+ {0}",
                                  "{0} x {1}",
                                  std::string(battle::WarUtils::SQUAD_NAME_FORMAT),
                                  std::string(progress::ProgressUi::RECORD_UNREADABLE_MSG),
                                  std::string(progress::ProgressUi::SAVE_FAILED_MSG),
                                  std::string(progress::StoreUtils::NOT_ENOUGH_GOLDS_MSG),
                                  std::string(progress::StoreUtils::NOT_ENOUGH_GEMS_MSG),
                                  std::string(progress::AdsManager::NO_ADS_MSG),
                                  std::string(screens::UISettings::LABEL_FORMAT_KEY),
                                  std::string(screens::UISettings::MUSIC_KEY),
                                  std::string(screens::UISettings::SOUND_KEY),
                                  std::string(screens::UISettings::ON_KEY),
                                  std::string(screens::UISettings::OFF_KEY),
                                  std::string(screens::UIPlayerNameSettings::CHARACTER_LIMIT_KEY),
                                  std::string(screens::UIPlayerNameSettings::PLAYER_TITLE_KEY),
                                  std::string(screens::UIPlayerNameSettings::COMMANDER_TITLE_KEY),
                                  "Music and effect sounds of this game",
                                  "Made for this game"};
    const screens::CreditsList credits = screens::CreditsList::Load();
    // Section titles come from the credits data, so a section added there is checked without a
    // change to this test.
    for (const auto& section : credits.Sections()) keys.insert(section.title);
    const fs::path templates = platform::Resources::Instance().ContentRoot() / "templates" / "UI";
    // Stops here with the path in the message; the directory iterator below would otherwise throw
    // on a missing folder.
    ASSERT_TRUE(fs::is_directory(templates)) << templates;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(templates)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(entry.path());
        // Malformed JSON throws out of parse and fails the test too.
        CollectKeys(nlohmann::json::parse(in), keys);
    }
    // Guards against an empty pass: if the walk found no templates, the hand-written keys alone
    // could still succeed.
    EXPECT_GE(files, 7u);
    platform::Localization& texts = platform::Localization::Instance();
    for (std::string_view language :
         {platform::Localization::ENGLISH, platform::Localization::CHINESE_SIMPLIFIED,
          platform::Localization::CHINESE_TRADITIONAL}) {
        // Has looks in the language set last, so the switch comes before the inner loop. The check
        // there does not stop at a failure, and one run lists all missing pairs of language and
        // key.
        texts.SetLanguage(language);
        for (const std::string& key : keys) EXPECT_TRUE(texts.Has(key)) << language << ": \"" << key << "\"";
    }
    // Localization is one shared instance, and other tests compare with English texts, so the
    // language is put back.
    texts.SetLanguage(platform::Localization::ENGLISH);
}

}  // namespace
}  // namespace screens_test
