#pragma once
// A fixed attribute's button on the commander details window: a tap shows the attribute's
// description in the window's description control. Sits beside the UIButton it listens to.
//
// Template fields: "DescCtrl": the description's path from the window's root object,
// "FieldName": the localisation key of the description.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/scene/Component.h"

namespace screens {

class FixedAttrDescCtrl;

class FixedAttrBtnCtrl : public platform::Component {
public:
    const std::string& FieldName() const { return fieldName_; }
    void OnClick();

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    // The window is in place from the first frame: the description is looked up then.
    void Start() override;

private:
    std::string descPath_;
    std::string fieldName_;
    FixedAttrDescCtrl* descCtrl_ = nullptr;
};

}  // namespace screens
