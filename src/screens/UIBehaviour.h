#pragma once
// The base of every window: a scene component with the window's small state machine (ready,
// displayed, hidden) that activates the window's object when it is shown and deactivates it
// when it is hidden. The machine is built by Init(), which the window manager calls right after
// instantiating the template; nothing may Show or Hide a window before that. Window templates
// are saved inactive, so a window is first seen when it is shown.
//
// Template fields: "title" (the window's title), "closeOnEscape": bool (Esc closes it while it
// is the top window).
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/FSMBehaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace screens {

class UIBehaviour : public platform::Component, public core::FSMBehaviour {
public:
    UIBehaviour() = default;

    // Builds the state machine (once; a second call does nothing), then OnInit.
    void Init();
    bool IsInitialised() const { return fsmMachine != nullptr; }
    void Show();
    void Hide();

    bool IsDisplaying() const { return mIsDisplaying; }
    const std::string& WndTitle() const { return mWndTitle; }
    bool CloseOnEscape() const { return closeOnEscape_; }
    // Esc while this is the top window and CloseOnEscape: closes it through the stack. A dialog
    // answers as its cancel button would.
    virtual void OnEscape();

protected:
    // Not the machine: windows build it in Init, never at creation.
    void OnCreate() override {}
    // The machine's per-frame update; subclasses that override call this first.
    void Update() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& fields) override;
    // One template field; false when the key is not the window's.
    virtual bool ConfigureField(const std::string& key, const nlohmann::json& value);
    // After the machine is built: look up the widgets set on the template.
    virtual void OnInit() {}

    void InitFiniteStateMachine(core::StateEventDict& stateEventDict) override;
    void InitStateFunc(core::StateFuncDict& stateStartFuncDict, core::StateFuncDict& stateUpdateFuncDict,
                       core::StateFuncDict& stateEndFuncDict) override;
    core::FSMState GetInitFSMState() override { return core::FSMState::UI_WND_READY; }

    // The child at a template path; throws std::runtime_error naming the window and the path.
    platform::SceneObject& RequireChild(const std::string& path) const;
    template <class T>
    T& RequireChild(const std::string& path) const;
    [[noreturn]] void ThrowMissingComponent(const std::string& path) const;

    bool mIsDisplaying = false;
    std::string mWndTitle;

private:
    bool closeOnEscape_ = false;
};

template <class T>
T& UIBehaviour::RequireChild(const std::string& path) const {
    platform::SceneObject& child = RequireChild(path);
    T* component = child.GetComponent<T>();
    if (component == nullptr) ThrowMissingComponent(path);
    return *component;
}

}  // namespace screens
