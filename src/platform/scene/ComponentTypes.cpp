/*
 * Keeps one process-wide table from type name to factory, made on the first Instance call;
 * templates create components from it by name.
 */
#include "platform/scene/ComponentTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PlayOnce.h"

namespace platform {

ComponentTypes& ComponentTypes::Instance() {
    static ComponentTypes instance;
    return instance;
}

// Running in the constructor puts the engine's kinds in before any caller can register, so a
// caller's factory of the same name replaces them.
ComponentTypes::ComponentTypes() {
    Register<Camera>("Camera");
    Register<MeshRenderer>("MeshRenderer");
    Register<Light>("Light");
    Register<PlayOnce>("PlayOnce");
}

void ComponentTypes::Register(std::string name, Factory factory) {
    factories_[std::move(name)] = std::move(factory);
}

bool ComponentTypes::Has(std::string_view name) const {
    return factories_.find(name) != factories_.end();
}

std::unique_ptr<Component> ComponentTypes::Create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentTypes::Names() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, factory] : factories_) names.push_back(name);
    return names;
}

}  // namespace platform
