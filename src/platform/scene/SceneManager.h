#pragma once
// The scene: owns every scene object (and through them every component), runs the component
// lifecycle in the frame phases the engine calls, defers destruction to the end of the frame and
// replaces the current scene when another is loaded by name (objects kept on scene loads stay).
// One per engine; main thread only. Hooks may create and destroy objects freely: what is created
// during a frame starts in the next one, and iteration never sees a freed object.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class ObjectTemplate;

class SceneManager {
public:
    using SceneBuilder = std::function<void(SceneManager&)>;

    SceneManager();
    // Destroys every object, running the disable and destroy hooks.
    ~SceneManager();
    // The same, now, leaving an empty scene (kept objects too). Not from inside a hook.
    void DestroyAll();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // --- objects ---
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A new instance of the template under `parent` (nullptr: a root), posed as the template says.
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr);
    // The same, placed at a world position and rotation.
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent, const Vec3& position,
                             const Quat& rotation);

    // Marks the object and its descendants; they are freed at the end of the frame (EndFrame).
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Runs the hooks and frees now. Safe inside any hook, including the object's own.
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    // Runs `fill` with the hooks held back: objects and components it creates get OnCreate and
    // OnEnable only after it returns, so fields it sets are in place first (templates, scene
    // builders and widget trees made in code use this). Nests.
    void Build(const std::function<void()>& fill);

    // Keeps the object's root when another scene loads.
    void KeepOnSceneLoad(SceneObject& object);

    // The live object with this id, nullptr once it has been freed.
    SceneObject* Find(ObjectId id) const;
    // The first root with the first name of a '/'-separated path, then its children by name.
    SceneObject* FindByPath(std::string_view path) const;
    std::vector<SceneObject*> Roots() const;
    size_t ObjectCount() const { return objects_.size(); }

    // --- scenes ---
    // A scene made in code. A scene without a builder is the JSON file "Scenes/<name>" of the
    // resource loader: {"objects": [object, ...]}, each object as in an object template.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the current scene at the start of the next frame. Throws for an unknown scene.
    void LoadScene(std::string_view name);
    // Replaces it now (start-up, tests). Not from inside a hook.
    void LoadSceneNow(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    bool IsSceneLoadPending() const { return !pendingScene_.empty(); }
    // Called after each scene load with the scene's name; returns a token for removal.
    int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
    void RemoveSceneLoadedListener(int token);

    // --- frame phases, in this order once per frame (the engine calls them) ---
    void BeginFrame();  // the pending scene load, then Start of the components due
    void Update();      // Update of every live component, in creation order
    void LateUpdate();  // LateUpdate likewise
    void EndFrame();    // frees what Destroy marked
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);

    // Live components of one kind that list themselves here while enabled (cameras and
    // renderers do, for the renderer); in the order they were enabled.
    template <class T>
    std::vector<T*>& Listed() {
        auto& slot = listed_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Listing<T>>();
        return static_cast<Listing<T>&>(*slot).items;
    }
    template <class T>
    void Unlist(T* item) {
        auto& items = Listed<T>();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) {
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

private:
    friend class SceneObject;
    friend class Component;
    friend class ObjectTemplate;

    struct ListingBase {
        virtual ~ListingBase() = default;
    };
    template <class T>
    struct Listing : ListingBase {
        std::vector<T*> items;
    };

    // Creation without lifecycle: used while a template or builder is being built.
    SceneObject& NewObject(std::string name);
    void Attach(SceneObject& object, SceneObject* parent);
    void RegisterComponent(Component& component);
    // Brings a component's hooks in line with its state (create, enable, disable).
    void Refresh(Component& component);
    void RefreshObjects(const std::vector<SceneObject*>& objects);
    void BeginBuild();
    void EndBuild();
    bool IsAlive(size_t registryIndex, const Component* component) const {
        return registryIndex < components_.size() && components_[registryIndex] == component;
    }
    void Teardown(Component& component);
    void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) const;
    void FreeObject(SceneObject& object);
    void FreeSubtree(SceneObject& object);
    void ApplySceneLoad(const std::string& name);
    void BuildJsonScene(const std::string& name);

    std::map<ObjectId, std::unique_ptr<SceneObject>> objects_;  // ids grow, so this is creation order
    std::vector<Component*> components_;  // creation order; null where one was destroyed
    size_t freedComponents_ = 0;
    std::vector<ObjectId> destroyQueue_;
    std::vector<std::pair<Component*, size_t>> componentDestroyQueue_;
    ObjectId nextId_ = 1;

    int buildDepth_ = 0;
    std::vector<ObjectId> builtObjects_;
    std::vector<std::pair<Component*, size_t>> builtComponents_;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    std::map<int, std::function<void(const std::string&)>> sceneLoadedListeners_;
    int nextListenerToken_ = 1;

    std::map<std::type_index, std::unique_ptr<ListingBase>> listed_;
};

}  // namespace platform
