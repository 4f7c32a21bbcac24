#pragma once
// A behaviour attached to a scene object. The scene drives its lifecycle:
//   OnCreate  once, when its object is first active in the hierarchy (after template fields are set);
//   OnEnable  each time it becomes enabled on an active object; OnDisable on the way back;
//   Start     once, at the beginning of the first frame in which it is enabled;
//   Update, LateUpdate  once per frame while enabled, after Start;
//   OnDestroy once, when destroyed (only if OnCreate ran).
// A component is owned by its object and freed with it; a pointer to it stays valid until it is
// destroyed (at the end of the frame of Destroy, or at once with DestroyImmediate). Main thread only.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace platform {

class SceneObject;
class SceneManager;
class Transform;

class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    SceneManager& Scene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not marked for destruction.
    bool IsActiveAndEnabled() const { return live_ && !destroyMarked_; }
    // Marked for destruction (by Destroy) or destroyed.
    bool IsDestroyed() const { return destroyMarked_; }

protected:
    Component() = default;

    // Fields from an object template, before OnCreate. The default ignores them.
    virtual void Configure(const nlohmann::json& fields);
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application went to the background (paused = true) or came back.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The window lost (false) or regained (true) the input focus.
    virtual void OnApplicationFocus(bool /*focused*/) {}

private:
    friend class SceneManager;
    friend class SceneObject;
    friend class ObjectTemplate;

    SceneObject* object_ = nullptr;
    size_t registryIndex_ = 0;
    bool enabled_ = true;
    bool created_ = false;  // OnCreate ran
    bool live_ = false;     // OnEnable ran without its OnDisable
    bool started_ = false;
    bool destroyMarked_ = false;
    bool destroying_ = false;  // its teardown hooks are running or have run
};

}  // namespace platform
