#pragma once
// The description that a fixed attribute's button brings up on the commander details window: it
// shows the localised text at full opacity, fades it out over two seconds of frames and then
// hides itself; a new text while it shows starts the fade again. Sits on the description's own
// object (hidden on the template), whose widget and text label ("DescLbl") it fades together.
// Main thread only.
//
// Template fields: "DescLbl": child path of the label.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class UILabel;
class UIWidget;
}  // namespace platform

namespace screens {

class FixedAttrDescCtrl : public platform::Component {
public:
    static constexpr float DISPLAY_DESC_DURATION = 2.0f;

    // `descStr` is a localisation key.
    void ShowDesc(std::string_view descStr);

    float Duration() const { return duration; }
    platform::UILabel* Desc() const { return desc; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override;
    void Update() override;

private:
    void Init();
    void Restart();
    void SetAlpha(float alpha);

    std::string descPath_ = "DescLbl";
    bool isInited = false;
    platform::SceneObject* obj = nullptr;
    platform::UILabel* desc = nullptr;
    float duration = 0.0f;
    // The faded widgets with the alpha each has on the template.
    std::vector<std::pair<platform::UIWidget*, float>> faded_;
};

}  // namespace screens
