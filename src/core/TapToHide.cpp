/*
 * Resolves the configured path to an object once, at creation, so that a click only has to
 * deactivate it.
 */
#include "core/TapToHide.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "platform/scene/SceneObject.h"

namespace core {

void TapToHide::Configure(const nlohmann::json& fields) {
    targetPath_ = fields.value("TargetObj", targetPath_);
}

void TapToHide::OnCreate() {
    if (targetPath_.empty()) return;
    platform::SceneObject* at = &Object();
    std::string_view rest = targetPath_;
    while (at != nullptr && rest.starts_with("..")) {
        at = at->Parent();
        // Drops the slash together with the dots: "../Panel" climbs once and leaves "Panel", while
        // a bare ".." leaves nothing.
        rest.remove_prefix(rest.size() > 2 && rest[2] == '/' ? 3 : 2);
    }
    // An empty rest means the climbed-to ancestor is itself the target.
    target_ = at == nullptr ? nullptr : rest.empty() ? at : at->FindChild(rest);
    if (target_ == nullptr)
        throw std::runtime_error("TapToHide on \"" + Object().Name() + "\": no object at \"" + targetPath_ +
                                 "\"");
}

void TapToHide::OnClick() {
    (target_ != nullptr ? *target_ : Object()).SetActive(false);
}

}  // namespace core
