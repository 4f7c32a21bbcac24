/*
 * Edits a string from the frame's text events and mirrors it into a label. Update has the event
 * system process the frame first, then a selected field takes that frame's events once. Edits go
 * through SetValue, which cuts, stores and notifies. Selection is asked of the event system and
 * takes effect in OnSelect, which also starts and stops the platform's text input. Listeners may
 * destroy the field, so the code that calls them works on copies.
 */
#include "platform/ui/UIInput.h"

#include <SDL2/SDL_keycode.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Utf8.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"

namespace platform {
namespace {

// Cuts whole code points, since cutting bytes could split a character: "héllo" with limit 2 gives
// "hé", which is three bytes.
std::string Limit(std::string text, int limit) {
    if (limit <= 0 || Utf8Length(text) <= static_cast<size_t>(limit)) return text;
    std::u32string codePoints = DecodeUtf8(text);
    codePoints.resize(static_cast<size_t>(limit));
    return EncodeUtf8(codePoints);
}

// Committed text without control characters (a pasted line break, a tab).
std::string Printable(const std::string& text) {
    std::u32string kept;
    for (char32_t c : DecodeUtf8(text))
        if (c >= 0x20 && c != 0x7F) kept.push_back(c);
    return EncodeUtf8(kept);
}

}  // namespace

void UIInput::SetValue(std::string value) {
    // Cut before comparing, so typing into a full field is no change: with limit 3, "abc" plus "d"
    // is cut back to "abc" and no listener is called.
    value = Limit(std::move(value), characterLimit_);
    if (value == value_) return;
    value_ = std::move(value);
    Changed();
}

// Passes the present value through SetValue again, so listeners hear if a lower limit shortens it.
// A negative limit becomes 0.
void UIInput::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    SetValue(value_);
}

void UIInput::SetPlaceholder(std::string text) {
    placeholder_ = std::move(text);
    RefreshLabel();
}

// Looked up by id on each call, so a label destroyed meanwhile gives nullptr instead of a dangling
// pointer.
UILabel* UIInput::Label() const {
    if (label_ != 0)
        if (SceneObject* object = Scene().Find(label_)) return object->GetComponent<UILabel>();
    return nullptr;
}

void UIInput::SetLabel(UILabel* label) {
    label_ = label != nullptr ? label->Object().Id() : 0;
    RefreshLabel();
}

int UIInput::AddOnChange(std::function<void(const std::string&)> listener) {
    // Change and submit listeners draw tokens from one counter, which is why RemoveListener can
    // erase a token from both maps without hitting a stranger.
    const int token = nextToken_++;
    onChange_.emplace(token, std::move(listener));
    return token;
}

int UIInput::AddOnSubmit(std::function<void(const std::string&)> listener) {
    const int token = nextToken_++;
    onSubmit_.emplace(token, std::move(listener));
    return token;
}

void UIInput::RemoveListener(int token) {
    onChange_.erase(token);
    onSubmit_.erase(token);
}

void UIInput::Select(bool selected) {
    UIEventSystem& events = UIEventSystem::Instance();
    if (selected) {
        events.SetSelected(&Object());
        return;
    }
    // Clears the global selection only if it is this field's, so disabling one field does not
    // deselect another.
    if (events.Selected() == &Object()) events.SetSelected(nullptr);
    // A field going inactive no longer hears the event system; end its selection here.
    if (selected_) OnSelect(false);
}

void UIInput::OnSelect(bool selected) {
    // Select(false) can arrive here twice, through the event system and directly. The second call
    // must do nothing, or it would stop text input that another field may have started.
    if (selected == selected_) return;
    selected_ = selected;
    composition_.clear();
    if (selected) {
        // Text typed before the field was selected is not its own.
        consumedFrame_ = Input::Instance().State().Frame();
        Rect area{0, 0, 0, 0};
        // Without a root or widget the area stays empty, and text input starts all the same.
        UIRoot* root = UIRoot::Of(Object());
        UIWidget* widget = Object().GetComponent<UIWidget>();
        if (root != nullptr && widget != nullptr) {
            const Rect local = widget->LocalRect();
            const Transform& t = GetTransform();
            const Vec2 a = root->WorldToScreen(t.TransformPoint({local.x, local.y, 0}));
            const Vec2 b =
                root->WorldToScreen(t.TransformPoint({local.x + local.width, local.y + local.height, 0}));
            // Takes the smaller corner and absolute sizes, because the screen's y may run against
            // the widget's: corners (100, 400) and (300, 350) give {100, 350, 200, 50}.
            area = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        }
        Input::Instance().StartTextInput(area);
    } else {
        Input::Instance().StopTextInput();
    }
    RefreshLabel();
}

void UIInput::Update() {
    // The frame's input must be in before it is read.
    UIEventSystem::Instance().ProcessFrame();
    if (selected_) TakeTextEvents();
}

void UIInput::TakeTextEvents() {
    const GestureTracker& state = Input::Instance().State();
    // A second Update within the same input frame would otherwise apply the same text again.
    if (state.Frame() == consumedFrame_) return;
    consumedFrame_ = state.Frame();
    // Id and scene are kept in locals because the field may be gone after an event; the check at
    // the loop's end must look it up before it reads a member.
    const ObjectId self = Object().Id();
    SceneManager& scene = Scene();
    for (const InputEvent& event : state.TextEvents()) {
        switch (event.type) {
            case InputEventType::Text:
                // Cleared before the insert, so the label and listeners do not meet the composed
                // text beside its committed form.
                composition_.clear();
                Insert(Printable(event.text));
                break;
            case InputEventType::Composition:
                composition_ = event.text;
                RefreshLabel();
                break;
            case InputEventType::KeyDown:
                // While a composition is open, Backspace and Enter are left to the IME. The
                // shortening is done on a copy, because SetValue compares with value_ and would
                // see no change if that were edited in place.
                if (event.key == SDLK_BACKSPACE && composition_.empty() && !value_.empty()) {
                    std::string shorter = value_;
                    PopUtf8(shorter);
                    SetValue(std::move(shorter));
                } else if ((event.key == SDLK_RETURN || event.key == SDLK_KP_ENTER) && composition_.empty()) {
                    Submit();
                }
                break;
            default:
                break;
        }
        // A listener may have closed the window holding this field.
        if (scene.Find(self) == nullptr || !selected_) return;
    }
}

void UIInput::Insert(const std::string& text) {
    // Text made only of control characters arrives here empty.
    if (text.empty()) return;
    SetValue(value_ + text);
}

void UIInput::Changed() {
    RefreshLabel();
    // Copied because a listener may add or remove listeners, set the value again or destroy the
    // field. One removed during the round is still called in it.
    const auto listeners = onChange_;
    const std::string value = value_;
    for (const auto& [token, listener] : listeners)
        if (listener) listener(value);
}

void UIInput::Submit() {
    const auto listeners = onSubmit_;
    const std::string value = value_;
    // Deselects before the listeners run, so a listener that selects a field, even this one, does
    // not have that undone.
    Select(false);
    for (const auto& [token, listener] : listeners)
        if (listener) listener(value);
}

void UIInput::RefreshLabel() {
    UILabel* label = Label();
    if (label == nullptr) return;
    // With value "ab" and composition "c" a selected field shows "abc|"; the placeholder appears
    // only while it is unselected and empty. SetText also drops any localisation key the label
    // had.
    if (selected_)
        label->SetText(value_ + composition_ + std::string(CARET));
    else
        label->SetText(value_.empty() ? placeholder_ : value_);
}

void UIInput::OnCreate() {
    SceneObject* labelObject = nullptr;
    // A configured path must lead to a label or creation fails. Without a path, having no label at
    // all is allowed, and RefreshLabel then does nothing.
    if (!labelPath_.empty()) {
        labelObject = Object().FindChild(labelPath_);
        if (labelObject == nullptr || labelObject->GetComponent<UILabel>() == nullptr)
            throw std::runtime_error("text input '" + Object().Name() + "': no label at \"" + labelPath_ +
                                     "\"");
    } else if (Object().GetComponent<UILabel>() != nullptr) {
        labelObject = &Object();
    } else if (UILabel* child = Object().GetComponentInChildren<UILabel>(true)) {
        labelObject = &child->Object();
    }
    label_ = labelObject != nullptr ? labelObject->Id() : 0;
    RefreshLabel();
}

void UIInput::OnDisable() {
    Select(false);
}

// Writes the members directly, so no listener is called and no label is touched yet. It has to run
// before OnCreate, which reads the label path.
void UIInput::Configure(const nlohmann::json& fields) {
    using namespace uifields;
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "value")
            value_ = String(key, value);
        else if (key == "characterLimit")
            characterLimit_ = std::max(0, Integer(key, value));
        else if (key == "label")
            labelPath_ = String(key, value);
        else if (key == "placeholder")
            placeholder_ = String(key, value);
        else
            throw std::runtime_error("unknown field \"" + key + "\"");
    }
    // Cut after the loop, so the result does not depend on whether the value or the limit was read
    // first.
    value_ = Limit(value_, characterLimit_);
}

}  // namespace platform
