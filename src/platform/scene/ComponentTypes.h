#pragma once
// The component kinds that object templates may name ("type": "Camera"). The engine's own kinds
// are registered on first use; game modules register theirs at start-up, before the first
// template is instantiated. Process-wide; main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

class ComponentTypes {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentTypes& Instance();

    // Registering a name twice replaces the earlier factory (a test may swap in a fake).
    void Register(std::string name, Factory factory);
    template <class T>
    void Register(std::string name) {
        Register(std::move(name), [] { return std::unique_ptr<Component>(new T()); });
    }
    bool Has(std::string_view name) const;
    // A new component of the named kind, nullptr when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    ComponentTypes();
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace platform
