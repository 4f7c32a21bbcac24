#pragma once
// A recipe for a tree of scene objects, instantiated by SceneManager::Instantiate. Made from a
// JSON template (the resource loader finds them by path) or from a builder registered in code.
// Immutable once made and shared (the loader caches them); instantiation never changes it.
//
// JSON form of one object (every key optional):
//   {"name": "Panel", "active": true, "layer": 5, "keepOnSceneLoad": false,
//    "position": [x, y, z], "rotation": [x, y, z, w] | "euler": [x, y, z] (degrees), "scale": [x, y, z] | s,
//    "template": "Prefabs/Other",      instantiate that template here, then apply these keys over it
//    "components": [{"type": "Camera", ...fields...}],  fields go to Component::Configure
//    "children": [object, ...]}
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace platform {

class SceneManager;
class SceneObject;

class ObjectTemplate {
public:
    // Fills the fresh root object (named `rootName`): components, fields, children. Hooks run
    // after it returns, so fields set here are in place before OnCreate.
    using Builder = std::function<void(SceneObject& root)>;

    // Keeps the tree; the shape of every key is checked now, component types at instantiation.
    // Throws std::runtime_error naming `source` and the offending object.
    static std::shared_ptr<ObjectTemplate> FromJson(const nlohmann::json& tree, std::string source);
    static std::shared_ptr<ObjectTemplate> FromJsonText(std::string_view text, std::string source);
    static std::shared_ptr<ObjectTemplate> FromBuilder(std::string source, std::string rootName,
                                                       Builder builder);

    // The resource path or file it came from, for messages.
    const std::string& Source() const { return source_; }

private:
    friend class SceneManager;
    ObjectTemplate() = default;

    // Builds the tree as a detached root, lifecycle suspended (the scene runs it afterwards).
    SceneObject& Build(SceneManager& scene) const;
    SceneObject& BuildJson(SceneManager& scene, const nlohmann::json& node, const std::string& path,
                           int depth) const;
    void ApplyPose(SceneObject& object, const nlohmann::json& node) const;
    static void Check(const nlohmann::json& node, const std::string& source, const std::string& path);

    std::string source_;
    std::shared_ptr<const nlohmann::json> tree_;
    std::string rootName_;
    Builder builder_;
};

}  // namespace platform
