// The settings, name and credits windows from their real templates: the switch labels follow
// the audio controller in each language while the window is up; a name is measured in
// characters, refused past 20 with the warning, taken (and saved) at 20 whatever the script,
// an empty or blank one ignored and blanks at the ends dropped, for the player and for a
// commander; the credits show every entry of the credits file inside the window, and that
// file credits exactly the packages the bootstrap installs.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "MainMenuFixture.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInput.h"
#include "presentation/E2AudioController.h"
#include "screens/MsgItemCtrl.h"
#include "screens/SysMsgRoot.h"
#include "screens/settings/CreditsList.h"
#include "screens/settings/UICredit.h"
#include "screens/settings/UIPlayerNameSettings.h"
#include "screens/settings/UISettings.h"

namespace screens_test {
namespace {

namespace fs = std::filesystem;
using screens::UIPlayerNameSettings;

// Joins whole units, so a character of several bytes is never split: twenty of a three-byte
// character make 60 bytes but still 20 characters.
std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

// Reads in binary, so the bytes arrive unchanged. A file that can't be opened yields an empty
// string, not an exception, and it is left to the caller's parsing or searching to notice.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SettingsWindows : public MainMenuTest {
protected:
    template <class T>
    T& Open(std::string_view name) {
        // A null result becomes an exception that names the window, so the test stops there and no
        // null reference is handed out.
        T* wnd = manager->CreateAndShowWindow<T>(name);
        if (wnd == nullptr) throw std::runtime_error("no template for " + std::string(name));
        Frames(2);
        return *wnd;
    }
    // Creates and shows in two steps because the target has to be set in between: the field, title
    // and placeholder depend on it. The reference is good until the window closes or is destroyed.
    UIPlayerNameSettings& OpenName(std::string_view target) {
        auto* wnd =
            dynamic_cast<UIPlayerNameSettings*>(manager->CreateWindow(UIPlayerNameSettings::WND_NAME));
        // The cast gives null both for a window that wasn't created and for one of another type,
        // so this one check covers both.
        if (wnd == nullptr) throw std::runtime_error("no name window template");
        wnd->SetupTargetStr(target);
        manager->ShowWindow(wnd);
        Frames(2);
        return *wnd;
    }
    // What the system's input method hands over: committed text, or a composition.
    void Give(platform::InputEventType type, const std::string& text) {
        platform::InputEvent e;
        e.type = type;
        e.text = text;
        platform::Input::Instance().Queue(e);
        // Queue only stores the event; the frame delivers it, so callers can check the field as
        // soon as this returns.
        engine->RunFrame();
    }
    // The UI heights of a widget's edges (a message's band is the widget of its child "Bg").
    static float TopOf(const platform::SceneObject& object) {
        // Takes the position as the widget's centre with y growing upwards: a widget 40 high at y
        // 200 has its top at 220.
        return UiPosition(object).y + object.GetComponent<platform::UIWidget>()->Size().y / 2.0f;
    }
    static float BottomOf(const platform::SceneObject& message) {
        const platform::SceneObject& band = *message.FindChild("Bg");
        return UiPosition(band).y - band.GetComponent<platform::UIWidget>()->Size().y / 2.0f;
    }
    // New messages are appended, so the last item is the newest. The list must not be empty, or
    // the index would be -1.
    screens::MsgItemCtrl& LastMessage() const {
        const auto& items = manager->MsgRoot()->ActiveMsgItems();
        return *items[items.size - 1];
    }
    // Returns copies of the texts, oldest first, so a result stays valid after messages fade and
    // are destroyed.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (screens::MsgItemCtrl* item : manager->MsgRoot()->ActiveMsgItems())
            texts.push_back(item->Label()->Text());
        return texts;
    }
};

TEST_F(SettingsWindows, TheSwitchLabelsFollowTheAudioControllerInEachLanguageWhileUp) {
    const struct {
        std::string_view language;
        const char* musicOn;
        const char* musicOff;
        const char* soundOff;
    } cases[] = {
        {platform::Localization::ENGLISH, "Music: ON", "Music: OFF", "Sound: OFF"},
        {platform::Localization::CHINESE_SIMPLIFIED, "音乐：开", "音乐：关", "音效：关"},
        {platform::Localization::CHINESE_TRADITIONAL, "音樂：開", "音樂：關", "音效：關"},
    };
    // One controller serves the three rounds, so each round has to leave music and sound switched
    // on, as the next one expects "ON" when its window opens.
    presentation::E2AudioController& audio = presentation::E2AudioController::CreateE2AudioCtrlInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language));
        // Set before the window opens, so that its first texts are already in this language.
        platform::Localization::Instance().SetLanguage(c.language);
        auto& wnd = Open<screens::UISettings>(screens::UISettings::WND_NAME);
        EXPECT_EQ(wnd.BGMLbl()->Text(), c.musicOn);

        // Tapping at the button's place on screen takes the whole path through input, hit test and
        // handler, which calling the handler directly would skip.
        Tap(UiPosition(*wnd.Object().FindChild("Panel/BGMBtn")));
        EXPECT_EQ(wnd.BGMLbl()->Text(), c.musicOff);
        EXPECT_TRUE(audio.IsMuteBGM());
        EXPECT_TRUE(User().IsBGMMuted());
        EXPECT_FALSE(User().IsDirty()) << "the switch is saved at once";
        Tap(UiPosition(*wnd.Object().FindChild("Panel/SoundBtn")));
        EXPECT_EQ(wnd.SoundLbl()->Text(), c.soundOff);

        // Under another window it stops following, and shows the state again when back on top.
        manager->CreateAndShowWindow("Test/A");
        // The tap had switched music off, so this turns it on again while the window is covered.
        // The label must still read off here, and on once the covering window is gone.
        audio.ToggleBGMMute();
        EXPECT_EQ(wnd.BGMLbl()->Text(), c.musicOff);
        manager->DestroyOnTopWindow();
        EXPECT_EQ(wnd.BGMLbl()->Text(), c.musicOn);
        // Undoes the tap on the sound button; music was already put back by the toggle above.
        audio.ToggleSoundMute();
        manager->DestroyWindow(&wnd);
        Frames(1);
    }
    // The localization is one shared instance, so the last language of the table would otherwise
    // outlive this test.
    platform::Localization::Instance().SetLanguage(platform::Localization::ENGLISH);
}

TEST_F(SettingsWindows, ANameIsMeasuredInCharactersRefusedPastTwentyAndSavedWhenTaken) {
    const std::string han = "名";  // three bytes in UTF-8
    // The cases share one saved state and run in order. The last accepted name for each target,
    // twenty "b" for the player and twenty Han characters for the archer, is what the reload at
    // the end expects.
    const struct {
        const char* target;
        std::string text;
        bool taken;
    } cases[] = {
        {"PlayName", Repeat(han, 21), false},     {"PlayName", Repeat("a", 21), false},
        {"PlayName", Repeat(han, 20), true},      {"PlayName", Repeat("b", 20), true},
        {"CMD_ARCHER_1", Repeat(han, 21), false}, {"CMD_ARCHER_1", Repeat(han, 20), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.text);
        // Both old names are copied before the window can change them, so a refusal can be
        // compared with the value it had to keep.
        const std::string nameBefore = User().PlayerName();
        const std::string aliasBefore =
            Record().GetFormationInfosByType(data::TroopType::CMD_ARCHER_1).Alias();
        UIPlayerNameSettings& wnd = OpenName(c.target);
        ASSERT_TRUE(wnd.NameInput()->IsSelected()) << "ready to type when it comes up";
        // Typed text is added to what the field holds, so the current name has to be cleared
        // first.
        wnd.NameInput()->SetValue("");
        Give(platform::InputEventType::Text, c.text);
        // The field itself accepts 21 characters; the limit is applied on confirming, not while
        // typing.
        ASSERT_EQ(wnd.NameInput()->Value(), c.text);
        // Warnings from earlier cases may still be floating, as a message outlasts the few frames
        // of a case, so the checks below compare with this count and not with zero.
        const size_t messages = Messages().size();
        Tap(UiPosition(wnd.ConfirmBtn()->Object()));

        const bool player = std::string_view(c.target) == UIPlayerNameSettings::PLAYER_NAME_TARGET;
        const std::string shown =
            player ? User().PlayerName()
                   : Record().GetFormationInfosByType(data::TroopType::CMD_ARCHER_1).Alias();
        if (c.taken) {
            EXPECT_EQ(manager->TopWindow(), nullptr) << "the window closes";
            EXPECT_EQ(shown, c.text);
            // The player's name and a commander's alias live in different stores, so each case
            // asks the one it changed.
            EXPECT_FALSE(player ? User().IsDirty() : Record().IsDirty()) << "saved at once";
            EXPECT_EQ(Messages().size(), messages);
        } else {
            EXPECT_EQ(manager->TopWindow(), &wnd) << "the window stays";
            EXPECT_TRUE(wnd.IsDisplaying());
            EXPECT_TRUE(wnd.NameInput()->IsSelected()) << "back in the field to shorten it";
            EXPECT_EQ(shown, player ? nameBefore : aliasBefore);
            // Has to stop the test on failure, since the next lines read the last message.
            ASSERT_EQ(Messages().size(), messages + 1);
            EXPECT_EQ(Messages().back(), "Character Limit: 20");
            EXPECT_GT(BottomOf(LastMessage().Object()), TopOf(*wnd.Object().FindChild("Panel/Header")))
                << "the warning floats clear of the window's title";
            // A refused name leaves its window open, so the test removes it before the next case;
            // an accepted one has closed its own.
            manager->DestroyWindow(&wnd);
        }
        Frames(1);
    }
    // What was saved is what a fresh load reads back.
    progress::UserInfos user;
    // A new object filled from storage shows what was really written, where the live one would
    // show its value in memory.
    user.LoadDatas();
    EXPECT_EQ(user.PlayerName(), Repeat("b", 20));
    progress::UGCInfos record;
    record.LoadDatas();
    EXPECT_EQ(record.GetFormationInfosByType(data::TroopType::CMD_ARCHER_1).Alias(), Repeat(han, 20));
}

// Runs both kinds of target against three blanks. U+3000 is the ideographic space, three bytes in
// UTF-8, so a trim that knows only ASCII blanks would take it for a name.
TEST_F(SettingsWindows, AnEmptyOrBlankNameIsIgnoredAndACompositionIsNotYetTheName) {
    for (const char* target : {"PlayName", "CMD_SWORDSMAN_1"})
        for (const char* blank : {"", "   ", "\u3000\u3000"}) {
            SCOPED_TRACE(std::string(target) + " '" + blank + "'");
            UIPlayerNameSettings& wnd = OpenName(target);
            wnd.NameInput()->SetValue(blank);
            // The composition is left open while Confirm is tapped, so its letters must not slip
            // in as the name either.
            Give(platform::InputEventType::Composition, "zhang");
            EXPECT_EQ(wnd.NameInput()->Value(), blank) << "composing, nothing committed";
            Tap(UiPosition(wnd.ConfirmBtn()->Object()));
            EXPECT_EQ(manager->TopWindow(), &wnd) << "a blank name does nothing";
            EXPECT_TRUE(wnd.NameInput()->IsSelected()) << "but leaves the field ready to type";
            // Unlike a name that is too long, a blank one brings no warning.
            EXPECT_TRUE(Messages().empty());
            manager->DestroyWindow(&wnd);
            Frames(1);
        }
    // Set-up gives each test an empty store, so these are the starting values and prove that none
    // of the six rounds wrote anything.
    EXPECT_EQ(User().PlayerName(), "New Player");
    EXPECT_EQ(Record().GetFormationInfosByType(data::TroopType::CMD_SWORDSMAN_1).Alias(), "");
}

TEST_F(SettingsWindows, TheBlanksAroundANameAreDroppedBeforeItIsMeasuredAndSaved) {
    UIPlayerNameSettings& wnd = OpenName("PlayName");
    const std::string twenty = Repeat("c", 20);
    // Two blanks, twenty letters, an ideographic space and one more blank are 24 characters, so
    // the name would be refused if it were measured before trimming.
    wnd.NameInput()->SetValue("  " + twenty + "\u3000 ");
    Tap(UiPosition(wnd.ConfirmBtn()->Object()));
    EXPECT_EQ(manager->TopWindow(), nullptr) << "twenty characters once trimmed";
    EXPECT_EQ(User().PlayerName(), twenty);
}

TEST_F(SettingsWindows, TheFieldStartsWithTheNameAsItStandsAndEnterConfirms) {
    Record().GetFormationInfosByType(data::TroopType::CMD_DWARF_1).SetAlias("Gimlet");
    UIPlayerNameSettings& dwarf = OpenName("CMD_DWARF_1");
    EXPECT_EQ(dwarf.NameInput()->Value(), "Gimlet");
    EXPECT_EQ(dwarf.TitleLbl()->Text(), "Commander name");
    manager->DestroyWindow(&dwarf);
    UIPlayerNameSettings& archer = OpenName("CMD_ARCHER_1");
    EXPECT_EQ(archer.NameInput()->Value(), "") << "no alias yet";
    EXPECT_EQ(archer.NameInput()->Placeholder(), "Archer") << "its own name shows instead";
    manager->DestroyWindow(&archer);

    UIPlayerNameSettings& player = OpenName("PlayName");
    EXPECT_EQ(player.NameInput()->Value(), User().PlayerName());
    EXPECT_EQ(player.TitleLbl()->Text(), "Player name");
    // The field is not cleared here: the character goes after the existing name, giving "New
    // Player二", 11 characters and well within the limit.
    Give(platform::InputEventType::Text, "二");
    platform::InputEvent enter;
    // The key is never released, so the press alone has to confirm.
    enter.type = platform::InputEventType::KeyDown;
    enter.key = 13;  // SDLK_RETURN
    platform::Input::Instance().Queue(enter);
    engine->RunFrame();
    EXPECT_EQ(manager->TopWindow(), nullptr);
    EXPECT_EQ(User().PlayerName(), "New Player二");
}

TEST_F(SettingsWindows, ATargetThatIsNeitherThePlayerNorACommanderIsRefused) {
    auto* wnd = dynamic_cast<UIPlayerNameSettings*>(manager->CreateWindow(UIPlayerNameSettings::WND_NAME));
    ASSERT_NE(wnd, nullptr);
    // The match is exact, case included: "playname" is refused though "PlayName" is the player's
    // target. One window serves the four attempts, and it is never shown.
    for (const char* target : {"Nobody", "SWORD", "", "playname"})
        EXPECT_THROW(wnd->SetupTargetStr(target), std::invalid_argument) << target;
}

TEST_F(SettingsWindows, TheCreditsShowEveryEntryOfTheFileInsideTheWindow) {
    // Loaded apart from the window and flattened in file order; the loop below compares by index,
    // so the window has to list its items in that same order.
    const screens::CreditsList credits = screens::CreditsList::Load();
    std::vector<std::string> names;
    for (const auto& section : credits.Sections())
        for (const auto& entry : section.entries) names.push_back(entry.name);
    // Keeps the test from passing on an empty or badly shortened file.
    ASSERT_GE(names.size(), 20u);

    auto& wnd = Open<screens::UICredit>(screens::UICredit::WND_NAME);
    // Must stop the test on a mismatch, because the loop below indexes the window's items by the
    // file's count.
    ASSERT_EQ(wnd.Items().size(), names.size());
    EXPECT_EQ(wnd.SectionTitles().size(), credits.Sections().size());
    EXPECT_LE(wnd.ColumnsUsed(), wnd.Columns()) << "the list runs off the window";
    const platform::SceneObject& panel = *wnd.Object().FindChild("Panel");
    const platform::Vec2 size = panel.GetComponent<platform::UIWidget>()->Size();
    const platform::Vec2 half{size.x / 2.0f, size.y / 2.0f};
    for (size_t i = 0; i < names.size(); ++i) {
        const platform::SceneObject& item = *wnd.Items()[i];
        EXPECT_EQ(LabelText(item, "NameLbl"), names[i]);
        EXPECT_FALSE(LabelText(item, "LicenceLbl").empty());
        const platform::Vec2 at = UiPosition(item);
        const float width = item.GetComponent<platform::UIWidget>()->Size().x;
        // An item's x is its left edge, so its width is added on the right only. The bounds assume
        // a panel centred on the screen: one 1000 wide lets an item 300 wide start anywhere from
        // -500 to 200.
        EXPECT_TRUE(at.x >= -half.x && at.x + width <= half.x && std::abs(at.y) <= half.y)
            << names[i] << " at (" << at.x << ", " << at.y << ")";
    }
    // Every column is headed by a title: a section's own, or its repeat where it runs on.
    std::map<int, std::pair<float, const platform::SceneObject*>> tops;  // column x -> topmost
    // Groups by x rounded to a whole unit, so 99.8 and 100.2 fall in one column. The first object
    // seen opens the column, and a later one replaces it only if it stands higher.
    const auto consider = [&](const platform::SceneObject* object) {
        const Vec2 at = UiPosition(*object);
        auto [top, fresh] = tops.try_emplace(static_cast<int>(std::lround(at.x)), at.y, object);
        if (!fresh && at.y > top->second.first) top->second = {at.y, object};
    };
    for (const auto* list : {&wnd.Items(), &wnd.SectionTitles(), &wnd.ContinuedTitles()})
        for (const platform::SceneObject* object : *list) consider(object);
    // Also shows that titles and entries of a column share one x; a title set off to the side
    // would count as a column of its own.
    EXPECT_EQ(static_cast<int>(tops.size()), wnd.ColumnsUsed());
    for (const auto& [x, top] : tops)
        EXPECT_EQ(std::count(wnd.Items().begin(), wnd.Items().end(), top.second), 0)
            << "the column at " << x << " starts with an entry, no title";
    for (const platform::SceneObject* repeated : wnd.ContinuedTitles())
        EXPECT_NE(LabelText(*repeated, "TitleLbl").find(" (continued)"), std::string::npos);
}

// The packages of the bootstrap's `packages=(...)` list in ./game.
std::set<std::string> BootstrapPackages() {
    const fs::path game = platform::Resources::DefaultContentRoot().parent_path() / "game";
    const std::string text = ReadFile(game);
    std::smatch list;
    // The list must start on a line of its own and runs to the first closing bracket, over several
    // lines if need be. The match points into the text, which therefore has to stay alive until
    // the group is copied below.
    if (!std::regex_search(text, list, std::regex(R"(\npackages=\(([^)]*)\))")))
        throw std::runtime_error(game.string() + ": no packages=(...) list");
    std::set<std::string> packages;
    // Splits at white space, so the list has to hold bare package names: quotes or a remark inside
    // it would be read as packages.
    std::istringstream words(list[1].str());
    for (std::string word; words >> word;) packages.insert(word);
    return packages;
}

// Compares the two sets once in each direction, so a failure names each package that is missing
// and on which side.
TEST(Credits, EveryPackageTheBootstrapInstallsHasACreditLineAndNoOtherIsCredited) {
    const std::set<std::string> installed = BootstrapPackages();
    ASSERT_GE(installed.size(), 20u);
    const screens::CreditsList credits = screens::CreditsList::Parse(
        ReadFile(platform::Resources::DefaultContentRoot() / "config" / "Credits.json"), "Credits.json");
    const std::set<std::string> credited = credits.Packages();
    for (const std::string& package : installed)
        EXPECT_TRUE(credited.count(package)) << package << " is installed by ./game but has no credit line";
    for (const std::string& package : credited)
        EXPECT_TRUE(installed.count(package)) << package << " is credited but ./game does not install it";
    for (const auto& section : credits.Sections())
        for (const auto& entry : section.entries)
            if (!entry.via.empty()) {
                // An entry with a "via" can't list packages as well, so the package it names is
                // checked here against the installed ones.
                EXPECT_TRUE(installed.count(entry.via)) << entry.name << " via " << entry.via;
            }
}

// Each text breaks one rule, and only a part of the message is compared, so the wording around it
// may change. Sections and entries are counted from 0.
TEST(Credits, AMalformedCreditsFileIsRefusedNamingThePlace) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"sections": [{"title": "Fonts", "entries": [{"name": "A"}]}]})",
         "section 0, entry 0: needs \"licence\""},
        {R"({"sections": [{"title": "Fonts", "entries": [{"name": "A", "licence": "MIT", "packages": ["a"],
             "via": "b"}]}]})",
         "not both"},
        {R"({"sections": [{"entries": []}]})", "section 0: needs \"title\""},
        {R"({"sections": [{"title": "T", "entries": [{"name": "A", "licence": "MIT", "packages": []}]}]})",
         "\"packages\" must be a list of package names"},
    };
    for (const auto& c : cases) {
        try {
            (void)screens::CreditsList::Parse(c.json, "test.json");
            // Reached only if Parse accepted the text; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << c.json << " was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The name handed to Parse has to appear in the error, so that a reader knows which
            // file to correct.
            EXPECT_NE(std::string(e.what()).find("test.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace screens_test
