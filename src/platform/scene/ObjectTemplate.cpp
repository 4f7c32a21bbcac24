/*
 * Makes object templates from JSON or from a builder function and turns them into scene objects. A
 * JSON tree is checked as a whole when the template is made, so wrong shapes and unknown keys fail
 * there; component types and nested template paths are looked up only when Build runs. BuildJson
 * walks the tree: it makes the object or builds the nested template, lays this node's own settings
 * over it, adds the components and then does the same for the children. Errors carry the
 * template's source and the object's path.
 */
#include "platform/scene/ObjectTemplate.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/Resources.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

using nlohmann::json;

// Nested "template" keys deeper than this are a cycle or a mistake.
constexpr int MAX_NESTING = 16;

bool IsNumberArray(const json& value, size_t size) {
    if (!value.is_array() || value.size() != size) return false;
    for (const auto& v : value)
        if (!v.is_number()) return false;
    return true;
}

Vec3 ToVec3(const json& value) {
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// "units/tank" gives "tank"; a path without a slash comes back whole.
std::string LastPart(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromJson(const nlohmann::json& tree, std::string source) {
    // The name's type is tested here because Check has not run yet; a name of the wrong type falls
    // back to the source and is then reported by Check.
    std::string rootName = tree.is_object() && tree.contains("name") && tree["name"].is_string()
                               ? tree["name"].get<std::string>()
                               : LastPart(source);
    // Has to come before the moves below, which empty the source and the root name.
    Check(tree, source, rootName);
    auto made = std::shared_ptr<ObjectTemplate>(new ObjectTemplate());
    made->source_ = std::move(source);
    made->tree_ = std::make_shared<const json>(tree);
    made->rootName_ = std::move(rootName);
    return made;
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromJsonText(std::string_view text, std::string source) {
    // With exceptions off, bad text yields a discarded value, so the error thrown can name the
    // template.
    json tree = json::parse(text, nullptr, false);
    if (tree.is_discarded()) throw std::runtime_error("template '" + source + "' is not valid JSON");
    return FromJson(tree, std::move(source));
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromBuilder(std::string source, std::string rootName,
                                                            Builder builder) {
    if (!builder) throw std::invalid_argument("template '" + source + "' was given no builder");
    auto made = std::shared_ptr<ObjectTemplate>(new ObjectTemplate());
    made->source_ = std::move(source);
    made->rootName_ = std::move(rootName);
    // A template holds either a builder or a tree, never both, and the build code tells them apart
    // by testing builder_.
    made->builder_ = std::move(builder);
    return made;
}

// Recurses through the children and lengthens the path on the way, so a fault deep down is
// reported as, say, 'Tank/Turret/Barrel'. Of a component only the "type" string is checked here;
// its other fields are left to its Configure.
void ObjectTemplate::Check(const json& node, const std::string& source, const std::string& path) {
    auto fail = [&](const std::string& problem) {
        throw std::runtime_error("template '" + source + "', object '" + path + "': " + problem);
    };
    if (!node.is_object()) fail("an object must be a JSON object");
    for (const auto& [key, value] : node.items()) {
        if (key == "name") {
            if (!value.is_string()) fail("\"name\" must be a string");
        } else if (key == "active" || key == "keepOnSceneLoad") {
            if (!value.is_boolean()) fail("\"" + key + "\" must be true or false");
        } else if (key == "layer") {
            // The type test comes first because reading a string as an int would throw the JSON
            // library's own error, without the template and object path.
            if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 31)
                fail("\"layer\" must be an integer 0..31");
        } else if (key == "position" || key == "euler") {
            if (!IsNumberArray(value, 3)) fail("\"" + key + "\" must be an array of 3 numbers");
        } else if (key == "rotation") {
            if (!IsNumberArray(value, 4)) fail("\"rotation\" must be an array of 4 numbers (x, y, z, w)");
        } else if (key == "scale") {
            if (!value.is_number() && !IsNumberArray(value, 3))
                fail("\"scale\" must be a number or 3 numbers");
        } else if (key == "template") {
            if (!value.is_string()) fail("\"template\" must be a resource path");
        } else if (key == "components") {
            if (!value.is_array()) fail("\"components\" must be an array");
            for (const auto& component : value)
                if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
                    fail("every component needs a \"type\" string");
        } else if (key == "children") {
            if (!value.is_array()) fail("\"children\" must be an array");
            for (const auto& child : value) {
                // The child is not checked yet, so a missing or wrong name counts as "Object" here
                // and the call below reports what is wrong with it.
                std::string name = child.is_object() && child.contains("name") && child["name"].is_string()
                                       ? child["name"].get<std::string>()
                                       : "Object";
                Check(child, source, path + "/" + name);
            }
        } else {
            fail("unknown key \"" + key + "\"");
        }
    }
    // Both keys set the same local rotation, so one would silently overwrite the other.
    if (node.contains("rotation") && node.contains("euler")) fail("give \"rotation\" or \"euler\", not both");
}

SceneObject& ObjectTemplate::Build(SceneManager& scene) const {
    if (builder_) {
        SceneObject& root = scene.NewObject(rootName_);
        // Attached as a root before the builder runs, so the builder works on an object that is
        // already in the scene.
        scene.Attach(root, nullptr);
        builder_(root);
        return root;
    }
    return BuildJson(scene, *tree_, rootName_, 0);
}

SceneObject& ObjectTemplate::BuildJson(SceneManager& scene, const json& node, const std::string& path,
                                       int depth) const {
    auto fail = [&](const std::string& problem) {
        throw std::runtime_error("template '" + source_ + "', object '" + path + "': " + problem);
    };
    SceneObject* object = nullptr;
    if (auto nested = node.find("template"); nested != node.end()) {
        // The depth grows only when a template includes another, not with ordinary children.
        // Sixteen inclusions in a row are followed; the next one fails, which stops a template
        // that reaches itself.
        if (depth >= MAX_NESTING) fail("templates nest too deep (a template that includes itself?)");
        const std::string nestedPath = nested->get<std::string>();
        auto inner = Resources::Instance().LoadTemplate(nestedPath);
        if (!inner) fail("no template at '" + nestedPath + "'");
        // A builder template has no tree to walk, so it goes through Build. A JSON one gets this
        // node's path, and its root is called by the last part of that path unless a "name" key
        // says otherwise.
        object =
            inner->builder_ ? &inner->Build(scene) : &inner->BuildJson(scene, *inner->tree_, path, depth + 1);
    } else {
        // The root name is kept whole even if it contains a slash: "A/B" stays "A/B", where
        // LastPart would cut it to "B".
        object = &scene.NewObject(path == rootName_ ? rootName_ : LastPart(path));
        scene.Attach(*object, nullptr);
    }
    // From here on the node's settings go over whatever the nested template set, so the outer
    // value wins: an inner "Tank" included with the name "Boss" ends up as "Boss". Keys left out
    // keep the nested values.
    if (auto it = node.find("name"); it != node.end()) object->SetName(it->get<std::string>());
    if (auto it = node.find("active"); it != node.end()) object->SetActive(it->get<bool>());
    if (auto it = node.find("layer"); it != node.end()) object->SetLayerRecursively(it->get<int>());
    // Can only switch the flag on: a false here does not undo a true from the nested template.
    if (node.value("keepOnSceneLoad", false)) object->keepOnSceneLoad_ = true;
    ApplyPose(*object, node);

    if (auto it = node.find("components"); it != node.end()) {
        for (const auto& fields : *it) {
            const std::string type = fields["type"].get<std::string>();
            auto component = ComponentTypes::Instance().Create(type);
            if (!component) fail("unknown component type '" + type + "'");
            // Added first and configured afterwards, so that Configure can already reach its
            // object and scene.
            Component& added = object->AddComponent(std::move(component));
            try {
                // Gets the whole JSON entry, "type" included. What it throws is thrown again with
                // the object's path and the component type in front.
                added.Configure(fields);
            } catch (const std::exception& e) {
                fail("component '" + type + "': " + e.what());
            }
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        for (const auto& childNode : *it) {
            std::string childName = childNode.value("name", std::string("Object"));
            // The child comes back complete, with its own components and children, before it is
            // hung under this object. The depth is passed on unchanged.
            SceneObject& child = BuildJson(scene, childNode, path + "/" + childName, depth);
            if (!childNode.contains("layer")) child.SetLayerRecursively(object->Layer());
            child.SetParent(object, false);
        }
    }
    return *object;
}

void ObjectTemplate::ApplyPose(SceneObject& object, const json& node) const {
    Transform& transform = object.GetTransform();
    if (auto it = node.find("position"); it != node.end()) transform.SetLocalPosition(ToVec3(*it));
    if (auto it = node.find("rotation"); it != node.end()) {
        const json& r = *it;
        // The JSON order is x, y, z, w but the constructor takes w first: [0, 0, 0, 1] becomes
        // Quat(1, 0, 0, 0), no rotation.
        transform.SetLocalRotation(
            Quat(r[3].get<float>(), r[0].get<float>(), r[1].get<float>(), r[2].get<float>()));
    }
    // Given in degrees and converted: [0, 90, 0] is about 1.571 radians about y.
    if (auto it = node.find("euler"); it != node.end())
        transform.SetLocalRotation(Quat(glm::radians(ToVec3(*it))));
    // A single number scales all axes alike: 2 becomes (2, 2, 2).
    if (auto it = node.find("scale"); it != node.end())
        transform.SetLocalScale(it->is_number() ? Vec3(it->get<float>()) : ToVec3(*it));
}

}  // namespace platform
