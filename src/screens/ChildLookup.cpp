/*
 * Turns a failed child lookup into a std::runtime_error that carries the owner's name and the
 * path, so callers get a reference and need no null check.
 */
#include "screens/ChildLookup.h"

#include <stdexcept>

namespace screens {

platform::SceneObject& RequireChildAt(const platform::SceneObject& owner, const std::string& path) {
    platform::SceneObject* child = owner.FindChild(path);
    if (child == nullptr) throw std::runtime_error(owner.Name() + ": no child at \"" + path + "\"");
    return *child;
}

void ThrowMissingComponentAt(const platform::SceneObject& owner, const std::string& path) {
    throw std::runtime_error(owner.Name() + ": the child at \"" + path + "\" lacks the widget it needs");
}

}  // namespace screens
