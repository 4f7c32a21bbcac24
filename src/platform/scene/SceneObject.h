#pragma once
// A node of the scene: a name, a parent and children, an active flag, a transform, a layer and
// the components that give it behaviour. Owned by its SceneManager; create objects through it
// (CreateObject, Instantiate) and end them through Destroy. A pointer stays valid until the object
// is destroyed; code that may outlive it keeps its Id() and asks SceneManager::Find.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

using ObjectId = uint64_t;

class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    ObjectId Id() const { return id_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    SceneManager& Scene() const { return scene_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    // --- hierarchy ---
    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    SceneObject& Root();
    // Moves the object under `parent` (nullptr: a root), as the last child. With keepWorldPose the
    // world position, rotation and scale stay; otherwise the local ones do. Throws when `parent`
    // is this object or one of its descendants, or belongs to another scene.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    // The child at a '/'-separated path of names ("Panel/Ok"); nullptr when there is none.
    SceneObject* FindChild(std::string_view path) const;
    bool IsChildOf(const SceneObject& ancestor) const;

    // --- activity ---
    bool ActiveSelf() const { return activeSelf_; }
    // Active, and so are all its parents.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Camera culling layer, 0..31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    // Marked for destruction (by Destroy) or being destroyed.
    bool IsDestroyed() const { return destroyMarked_; }
    // Kept when another scene is loaded (applies to the object's root).
    bool SurvivesSceneLoad() const;

    // --- components ---
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
        return static_cast<T&>(AddComponent(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyMarked_) return t;
        return nullptr;
    }
    // This object's first T, else the first in its descendants (depth first).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (SceneObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        ForEachComponent<T>([&found](T* t) { found.push_back(t); });
        return found;
    }
    // Calls `visit` with each of this object's Ts in order, without building a list.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyMarked_) visit(t);
    }
    size_t ComponentCount() const { return components_.size(); }

private:
    friend class SceneManager;
    friend class ObjectTemplate;
    SceneObject(SceneManager& scene, ObjectId id, std::string name);

    void UpdateActiveInHierarchy(std::vector<SceneObject*>& changed);

    SceneManager& scene_;
    ObjectId id_;
    std::string name_;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until attached to the scene
    bool keepOnSceneLoad_ = false;
    bool destroyMarked_ = false;
    bool destroying_ = false;
    bool building_ = false;  // made by a template or builder that has not finished yet
};

}  // namespace platform
