/*
 * Ties the widgets of the sandbox screen to the game's records, sound and language. OnCreate looks
 * the widgets up, attaches their callbacks and registers two global listeners, whose ids OnDestroy
 * needs to remove them. Update then compares the records with the values last shown and rewrites
 * the counters only on a difference. Setting shownSlots_ to -1 is the shared way to force that
 * rewrite, used after a language change and when the commander state is set.
 */
#include "screens/sandbox/SandboxHud.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "platform/Audio.h"
#include "platform/i18n/Localization.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "progress/AdsManager.h"
#include "progress/StoreUtils.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/LoadingController.h"
#include "screens/UIManager.h"
#include "screens/UIStore.h"

namespace screens {
namespace {

constexpr int READ_BACK_INTERVAL = 30;  // frames
constexpr platform::Color LANGUAGE_ON{0.95f, 0.72f, 0.26f, 1.0f};
constexpr platform::Color LANGUAGE_OFF{0.30f, 0.42f, 0.62f, 1.0f};
// The language switch: button path and table name.
constexpr std::pair<const char*, std::string_view> LANGUAGES[] = {
    {"Lang/EN", platform::Localization::ENGLISH},
    {"Lang/SC", platform::Localization::CHINESE_SIMPLIFIED},
    {"Lang/TC", platform::Localization::CHINESE_TRADITIONAL},
};

// The key's text in one language, leaving the current language as it was.
std::string TextIn(std::string_view language, std::string_view key, int32_t amount) {
    platform::Localization& texts = platform::Localization::Instance();
    // Copied into a string of its own, so that the switch on the next line cannot alter the name
    // to be restored.
    const std::string current = texts.Language();
    texts.SetLanguage(language);
    std::string text = texts.Format(key, amount);
    texts.SetLanguage(current);
    return text;
}

}  // namespace

// Throws instead of returning null, so a template that lacks a widget fails as the screen is
// created and callers need no test.
platform::SceneObject& SandboxHud::Child(const std::string& path) const {
    platform::SceneObject* child = Object().FindChild(path);
    if (child == nullptr) throw std::runtime_error("sandbox screen: no child at \"" + path + "\"");
    return *child;
}

// Builds on the untyped lookup, so the error tells a missing object from an object without the
// wanted component. The definition sits in this source file, so only code here can instantiate it.
template <class T>
T& SandboxHud::Child(const std::string& path) const {
    T* component = Child(path).GetComponent<T>();
    if (component == nullptr) throw std::runtime_error("sandbox screen: \"" + path + "\" lacks its widget");
    return *component;
}

void SandboxHud::OnClick(const std::string& path, std::function<void()> action) {
    Child<platform::UIButton>(path).AddOnClick(std::move(action));
}

void SandboxHud::OnCreate() {
    // Widgets used by Refresh, ReadBack or the slider callback are looked up once and kept as
    // plain pointers. They belong to child objects of this screen and must not be used after those
    // are gone.
    slotsLbl_ = &Child<platform::UILabel>("Records/SlotsLbl");
    recruitPriceLbl_ = &Child<platform::UILabel>("Records/RecruitBtn/Price/PriceLbl");
    stackLbl_ = &Child<platform::UILabel>("Widgets/StackLbl");
    readBackLbl_ = &Child<platform::UILabel>("RenderView/ReadBackLbl");
    volumeLbl_ = &Child<platform::UILabel>("Widgets/VolumeLbl");
    progress_ = &Child<platform::UIProgressBar>("Widgets/Progress");
    slider_ = &Child<platform::UISlider>("Widgets/Volume");

    progress::UGCInfos& record = progress::UGCInfos::Instance();
    OnClick("Records/RecruitBtn", [] { progress::StoreUtils::Recruit(); });
    // The capture refers to the record singleton itself, not to the local name, so it holds after
    // OnCreate returns. Slot 0 is fetched at each click and not stored.
    OnClick("Records/UpgradeBtn",
            [&record] { progress::StoreUtils::UpgradeCMD(record.Dravel().GetSlotInfosByIndex(0)); });
    OnClick("Records/AdvertBtn", [] {
        progress::AdsManager::Instance().ShowRewardedAds(progress::AdsManager::GOLD_PLACEMENT_ID);
    });
    OnClick("GoldPill/Plus", [] { progress::StoreUtils::OpenStoreWnd(); });
    OnClick("GemPill/Plus", [] {
        progress::AdsManager::Instance().ShowRewardedAds(progress::AdsManager::GEMS_PLACEMENT_ID);
    });
    OnClick("Widgets/DialogBtn", [this] { ShowDemoDialog(); });
    OnClick("Widgets/MessagesBtn", [this] { ShowMessagesInThreeLanguages(); });
    OnClick("Widgets/LoadingBtn", [] {
        // The callback would change the scene; here the screen simply goes away again.
        LoadingController::Play("LOADING ...", [] { LoadingController::Revert(); });
    });
    // Each callback takes the language as a string of its own, so it does not depend on the loop's
    // variables.
    for (const auto& [path, language] : LANGUAGES)
        OnClick(path,
                [lang = std::string(language)] { platform::Localization::Instance().SetLanguage(lang); });

    // One value drives the bar, the effect volume and the label. Rounding makes 0.256 show as 26%,
    // where plain truncation would give 25%.
    slider_->AddOnChange([this](float value) {
        progress_->SetValue(value);
        platform::Audio::Instance().Effects().SetVolume(value);
        volumeLbl_->SetText(fmt::format("{}%", static_cast<int>(std::lround(value * 100.0f))));
    });
    // The start position is four fifths of the current effect volume, so 1.0 puts the slider at
    // 0.8. The listener is attached first so that a change raised here reaches the bar, the volume
    // and the label.
    slider_->SetValue(platform::Audio::Instance().Effects().Volume() * 0.8f);

    auto& name = Child<platform::UIInput>("Widgets/NameField");
    name.SetValue(progress::UserInfos::Instance().PlayerName());
    // The English sentence is itself the lookup key, so rewording it here would part it from its
    // translations.
    name.AddOnSubmit([](const std::string& text) {
        if (UIManager* manager = UIManager::Instance())
            manager->ShowHighlightMsg(platform::Localization::Instance().Format("Welcome, {0}!", text));
    });

    // Redoes what depends on the language but is not rewritten by Refresh on its own: the
    // highlighted button, the placeholder and, through the reset below, the slot label.
    auto relocalise = [this] {
        const std::string& current = platform::Localization::Instance().Language();
        for (const auto& [path, language] : LANGUAGES)
            Child<platform::UISprite>(path).SetColor(current == language ? LANGUAGE_ON : LANGUAGE_OFF);
        Child<platform::UIInput>("Widgets/NameField")
            .SetPlaceholder(platform::Localization::Instance().Get("Commander name"));
        // A slot count is not negative, so -1 differs from it and the next Refresh rebuilds the
        // text even though the records are unchanged.
        shownSlots_ = -1;
    };
    // Called once by hand for the language already in force; the listener registered next covers
    // later changes.
    relocalise();
    languageListener_ = platform::Localization::Instance().AddLanguageChangedListener(relocalise);
    // Listens to the event system as a whole, so clicks in windows above this screen sound as
    // well, whichever object they hit.
    clickListener_ = platform::UIEventSystem::Instance().AddClickListener(
        [](platform::SceneObject*) { platform::Audio::Instance().Effects().Play(TAP_SOUND, false); });
}

void SandboxHud::OnDestroy() {
    // Both listeners sit in singletons that outlive the screen. The language one captures this and
    // would touch destroyed widgets at the next switch; the click one would go on playing taps.
    platform::UIEventSystem::Instance().RemoveClickListener(clickListener_);
    platform::Localization::Instance().RemoveLanguageChangedListener(languageListener_);
}

// The shared pointer keeps the target alive while its texture is on show. Null is allowed: it
// empties the view and makes ReadBack return early.
void SandboxHud::SetRenderTarget(std::shared_ptr<platform::RenderTarget> target) {
    target_ = std::move(target);
    Child<platform::UITexture>("RenderView/View").SetTexture(target_ ? target_->ColorTexture() : nullptr);
}

void SandboxHud::SetCommandersLoaded(bool loaded) {
    commandersLoaded_ = loaded;
    // Whether the buttons are enabled is decided inside the change test in Refresh, so without
    // this reset a new state would wait for gold or slots to change.
    shownSlots_ = -1;
}

void SandboxHud::ShowDemoDialog() {
    if (UIManager* manager = UIManager::Instance())
        manager->ShowConfirmationWnd("Open the shop?", [] { progress::StoreUtils::OpenStoreWnd(); });
}

void SandboxHud::ShowMessagesInThreeLanguages() {
    UIManager* manager = UIManager::Instance();
    if (manager == nullptr) return;
    manager->ShowHighlightMsg(TextIn(platform::Localization::ENGLISH, "You have received {0} golds!", 400));
    manager->ShowHighlightMsg(
        TextIn(platform::Localization::CHINESE_SIMPLIFIED, "You have received {0} gems!", 10));
    // This text has no {0}, so the amount of 0 does not appear.
    manager->ShowWarning(TextIn(platform::Localization::CHINESE_TRADITIONAL,
                                "Not enough Golds. Visit the Shop to get some more!", 0));
}

void SandboxHud::Refresh() {
    const progress::UGCInfos& record = progress::UGCInfos::Instance();
    const int32_t gold = record.GetGold();
    const int32_t open = record.Dravel().GetUnlockedSlotCount();
    if (gold != shownGold_ || open != shownSlots_) {
        // Coins sound only on a gain: going from 100 to 150 plays, spending does not. The first
        // pass, with shownGold_ still at -1, stays silent as the starting gold is no gain.
        if (shownGold_ >= 0 && gold > shownGold_)
            platform::Audio::Instance().Effects().Play(COINS_SOUND, false);
        shownGold_ = gold;
        shownSlots_ = open;
        platform::Localization& texts = platform::Localization::Instance();
        slotsLbl_->SetText(texts.Format("Army slots: {0}/{1}", open, progress::UGCInfos::DRAVEL_SLOT_COUNT));
        // Once every slot is open there is nothing left to recruit, so the price becomes a dash
        // and the button is disabled.
        const bool full = open >= progress::UGCInfos::DRAVEL_SLOT_COUNT;
        recruitPriceLbl_->SetText(full ? "-" : std::to_string(progress::StoreUtils::RecruitPrice(open)));
        Child<platform::UIButton>("Records/RecruitBtn").SetIsEnabled(commandersLoaded_ && !full);
        Child<platform::UIButton>("Records/UpgradeBtn").SetIsEnabled(commandersLoaded_);
    }
    // Outside the change test because windows open and close without any change in gold or slots.
    if (UIManager* manager = UIManager::Instance())
        stackLbl_->SetText(platform::Localization::Instance().Format(
            "Windows: {0}  Toppings: {1}", manager->WindowList().size, manager->ToppingList().size));
}

void SandboxHud::ReadBack() {
    if (!target_ || !platform::Engine::Exists()) return;
    // Fetches the target's pixels from the renderer, though only the middle one is used.
    const platform::Image image = platform::Engine::Instance().GetRenderer().ReadPixels(*target_);
    std::string shown = "-";
    // An image without pixels keeps the dash and avoids asking for a pixel that is not there.
    if (!image.Empty()) {
        // The middle pixel, so (128, 64) of a 256 by 128 image; red 255, green 128 and blue 0 are
        // shown as #FF8000.
        const platform::Color32 c = image.At(image.width / 2, image.height / 2);
        shown = fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b);
    }
    readBackLbl_->SetText(platform::Localization::Instance().Format("Read back: {0}", shown));
}

void SandboxHud::Update() {
    Refresh();
    // The counter is tested before it grows, so reading happens on updates 0, 30, 60 and so on.
    // Pixel reads can stall rendering, which is why they are not done every frame.
    if (frames_++ % READ_BACK_INTERVAL == 0) ReadBack();
}

}  // namespace screens
