/*
 * Gives every window its life cycle: a state machine with the states ready, display and hide,
 * driven by the events that Show and Hide send. Showing and hiding switch the object's active flag
 * from within the state functions, so the flag and mIsDisplaying change together with the state.
 * Init has to run before the first Show, as it sets up the machine. Template fields pass through
 * ConfigureField, which subclasses extend by calling the base for keys they don't know.
 */
#include "screens/UIBehaviour.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UIFields.h"
#include "screens/ChildLookup.h"
#include "screens/UIManager.h"

namespace screens {

using core::FSMEvent;
using core::FSMState;

void UIBehaviour::Init() {
    // An existing machine marks the window as initialised, so a second Init does not run OnInit
    // again.
    if (fsmMachine) return;
    InitFSMMachine();
    OnInit();
}

void UIBehaviour::Show() {
    OnEvent(FSMEvent::UI_WND_SHOW);
}

void UIBehaviour::Hide() {
    OnEvent(FSMEvent::UI_WND_HIDE);
}

void UIBehaviour::Update() {
    // Before Init there is no machine yet, and a frame may pass in that time.
    if (fsmMachine) fsmMachine->Update();
}

void UIBehaviour::OnEscape() {
    // Escape destroys the window through the manager; it does not merely hide it.
    if (UIManager* manager = UIManager::Instance()) manager->DestroyWindow(this);
}

void UIBehaviour::OnDestroy() {
    // A window destroyed behind the manager's back must not stay on a stack.
    if (UIManager* manager = UIManager::Instance()) manager->Forget(*this);
}

void UIBehaviour::InitFiniteStateMachine(core::StateEventDict& table) {
    // A window goes from ready to display, then back and forth between display and hide. Ready has
    // no entry for the hide event and is never entered again.
    table[FSMState::UI_WND_READY] = {{FSMEvent::UI_WND_SHOW, FSMState::UI_WND_DISPLAY}};
    table[FSMState::UI_WND_DISPLAY] = {{FSMEvent::UI_WND_HIDE, FSMState::UI_WND_HIDE}};
    table[FSMState::UI_WND_HIDE] = {{FSMEvent::UI_WND_SHOW, FSMState::UI_WND_DISPLAY}};
}

void UIBehaviour::InitStateFunc(core::StateFuncDict& start, core::StateFuncDict& update,
                                core::StateFuncDict& end) {
    // Every state gets an entry in all three tables, empty where it has nothing to do; the ones
    // that act are filled in afterwards.
    for (FSMState state : {FSMState::UI_WND_READY, FSMState::UI_WND_DISPLAY, FSMState::UI_WND_HIDE}) {
        start[state] = nullptr;
        update[state] = nullptr;
        end[state] = nullptr;
    }
    start[FSMState::UI_WND_DISPLAY] = [this] {
        // Set before the object is activated, so code that runs on activation already finds the
        // window displaying.
        mIsDisplaying = true;
        Object().SetActive(true);
    };
    // Leaving display clears the flag; switching the object off belongs to the start of hide.
    end[FSMState::UI_WND_DISPLAY] = [this] { mIsDisplaying = false; };
    start[FSMState::UI_WND_HIDE] = [this] { Object().SetActive(false); };
}

void UIBehaviour::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        // "type" names the component's kind and is no setting of the window.
        if (key == "type") continue;
        if (!ConfigureField(key, value))
            throw std::runtime_error("window " + Object().Name() + ": unknown field \"" + key + "\"");
    }
}

bool UIBehaviour::ConfigureField(const std::string& key, const nlohmann::json& value) {
    if (key == "title") {
        mWndTitle = platform::uifields::String(key, value);
    } else if (key == "closeOnEscape") {
        closeOnEscape_ = platform::uifields::Boolean(key, value);
    } else {
        // False tells the caller that the key is unknown, which Configure turns into an exception,
        // so a misspelt field does not pass unnoticed.
        return false;
    }
    return true;
}

platform::SceneObject& UIBehaviour::RequireChild(const std::string& path) const {
    return RequireChildAt(Object(), path);
}

void UIBehaviour::ThrowMissingComponent(const std::string& path) const {
    ThrowMissingComponentAt(Object(), path);
}

}  // namespace screens
