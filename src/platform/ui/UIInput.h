#pragma once
// A text field: selected by a tap (switching the platform's text input and IME on), it takes
// typed and committed text, shows the IME's composition after the text while composing, deletes
// with Backspace and submits with Enter (which also ends the selection). A tap elsewhere ends
// the selection without submitting. Shows its text in a label (its own object's, else the first
// among its children), with a caret while selected and a placeholder while empty.
// The character limit counts code points; 0 means none.
//
// Template fields: "value", "characterLimit", "label": child path, "placeholder".
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UIInteractive.h"

namespace platform {

class UILabel;

class UIInput : public UIInteractive {
public:
    static constexpr std::string_view CARET = "|";

    UIInput() = default;

    const std::string& Value() const { return value_; }
    // Cut to the character limit; listeners hear of a change.
    void SetValue(std::string value);
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    const std::string& Composition() const { return composition_; }
    const std::string& Placeholder() const { return placeholder_; }
    void SetPlaceholder(std::string text);
    bool IsSelected() const { return selected_; }
    // Selects or deselects this field through the event system.
    void Select(bool selected);

    UILabel* Label() const;
    void SetLabel(UILabel* label);

    int AddOnChange(std::function<void(const std::string&)> listener);
    int AddOnSubmit(std::function<void(const std::string&)> listener);
    void RemoveListener(int token);

    void OnSelect(bool selected) override;
    bool IsSelectable() const override { return true; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

private:
    void TakeTextEvents();
    void Insert(const std::string& text);
    void Changed();
    void Submit();
    void RefreshLabel();

    std::string value_;
    std::string composition_;
    std::string placeholder_;
    int characterLimit_ = 0;
    bool selected_ = false;
    int64_t consumedFrame_ = -1;
    ObjectId label_ = 0;
    std::string labelPath_;
    std::map<int, std::function<void(const std::string&)>> onChange_, onSubmit_;
    int nextToken_ = 1;
};

}  // namespace platform
