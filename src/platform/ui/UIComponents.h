#pragma once
// Registers the UI toolkit's component kinds with the template loader ("UIRoot", "UIWidget",
// "UILabel", "UISprite", "UITexture", "UIButton", "UIEventListener", "UIProgressBar",
// "UISlider", "UIInput", "UIAnchor", "UIPlayOnce"). Call once at start-up before UI templates are
// instantiated; UIRoot::Create calls it too. Repeating it is harmless.
namespace platform {

void RegisterUIComponents();

}  // namespace platform
