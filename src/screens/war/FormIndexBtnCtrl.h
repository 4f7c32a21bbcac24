#pragma once
// Buttons that name one of a commander's eight formation shapes: a tap publishes the button's
// Index on the event bus. FormationBtnCtrl (the battle screen's formation panel) publishes
// CE_FORMATION_INDEX_CHOSEN, which the selected command item turns into a shape change;
// InitialFormBtnCtrl (the commander details screen) publishes CE_SELECTED_INITIAL_FORM. Each
// sits beside the UIButton it listens to (a template without one is refused).
//
// Template fields: "Index": 0..7.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "core/ClientEvent.h"
#include "platform/scene/Component.h"

namespace screens {

class FormIndexBtnCtrl : public platform::Component {
public:
    int32_t Index() const { return index; }
    void SetIndex(int32_t value);
    // What a tap does.
    void OnClick();

protected:
    explicit FormIndexBtnCtrl(core::ClientEvent chosenEvent) : chosenEvent(chosenEvent) {}
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;

private:
    const core::ClientEvent chosenEvent;
    int32_t index = 0;
};

class FormationBtnCtrl final : public FormIndexBtnCtrl {
public:
    FormationBtnCtrl() : FormIndexBtnCtrl(core::ClientEvent::CE_FORMATION_INDEX_CHOSEN) {}
};

class InitialFormBtnCtrl final : public FormIndexBtnCtrl {
public:
    InitialFormBtnCtrl() : FormIndexBtnCtrl(core::ClientEvent::CE_SELECTED_INITIAL_FORM) {}
};

}  // namespace screens
