#pragma once
// The game-layer sandbox's screen ("UI/Sandbox/SandboxHud", not a window: it stays under the
// windows): gold and gem counters on the real records with buttons that earn and spend through
// StoreUtils and the advert manager, buttons that open the store, a dialog, the loading screen
// and floating messages in the three languages, a progress bar driven by a slider (which also
// sets the effect volume), a text field, the language switch, the engine scene's render target
// with a read-back of its pixels, and a tap sound for every click. Made by GameSandbox only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
class RenderTarget;
class SceneObject;
class UILabel;
class UIProgressBar;
class UISlider;
}  // namespace platform

namespace screens {

class SandboxHud : public platform::Component {
public:
    static constexpr std::string_view TEMPLATE = "UI/Sandbox/SandboxHud";
    static constexpr std::string_view TAP_SOUND = "Audio/Effects/Tap";
    static constexpr std::string_view COINS_SOUND = "Audio/Effects/Coins";

    // The engine scene's model view, shown and read back by the screen.
    void SetRenderTarget(std::shared_ptr<platform::RenderTarget> target);
    // Whether the spending buttons can work (they need the commander table).
    void SetCommandersLoaded(bool loaded);

    // What the demonstration shows without a player: the dialog, and a message per language.
    void ShowDemoDialog();
    void ShowMessagesInThreeLanguages();

protected:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::SceneObject& Child(const std::string& path) const;
    template <class T>
    T& Child(const std::string& path) const;
    void OnClick(const std::string& path, std::function<void()> action);
    void Refresh();
    void ReadBack();

    std::shared_ptr<platform::RenderTarget> target_;
    platform::UILabel* slotsLbl_ = nullptr;
    platform::UILabel* recruitPriceLbl_ = nullptr;
    platform::UILabel* stackLbl_ = nullptr;
    platform::UILabel* readBackLbl_ = nullptr;
    platform::UILabel* volumeLbl_ = nullptr;
    platform::UIProgressBar* progress_ = nullptr;
    platform::UISlider* slider_ = nullptr;
    int clickListener_ = 0;
    int languageListener_ = 0;
    int frames_ = 0;
    int32_t shownGold_ = -1;
    int32_t shownSlots_ = -1;
    bool commandersLoaded_ = false;
};

}  // namespace screens
