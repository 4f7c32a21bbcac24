#pragma once
// Finding the children a template names for a screen component: the object at a '/'-path under
// an owner, or the component of a kind on it, throwing std::runtime_error that names the owner,
// the path and what was missing, so a broken template fails loudly when the screen is built.
#include <string>

#include "platform/scene/SceneObject.h"

namespace screens {

platform::SceneObject& RequireChildAt(const platform::SceneObject& owner, const std::string& path);
[[noreturn]] void ThrowMissingComponentAt(const platform::SceneObject& owner, const std::string& path);

template <class T>
T& RequireComponentAt(const platform::SceneObject& owner, const std::string& path) {
    T* component = RequireChildAt(owner, path).GetComponent<T>();
    if (component == nullptr) ThrowMissingComponentAt(owner, path);
    return *component;
}

}  // namespace screens
