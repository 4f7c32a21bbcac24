/*
 * Creates and destroys scene objects, calls their components' hooks, and loads scenes between
 * frames. Objects are owned by a map keyed by growing id, while components_ is a flat registry of
 * pointers with null in the slots of freed components. A build holds hooks back until the
 * outermost one ends, then Refresh brings each component in line with its state. Hooks may free
 * objects, so the code around them keeps ids or pointer-and-index pairs and checks them again
 * before use. Only EndFrame closes the gaps in the registry, so an index stays valid until then.
 */
#include "platform/scene/SceneManager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/scene/ObjectTemplate.h"

namespace platform {
namespace {

std::string SceneFilePath(std::string_view name) {
    return "Scenes/" + std::string(name);
}

}  // namespace

SceneManager::SceneManager() = default;

// Runs the hooks while all the members they may reach through the manager still exist.
SceneManager::~SceneManager() {
    DestroyAll();
}

void SceneManager::DestroyAll() {
    // Roots first, newest last, each with its hooks; hooks that create objects are caught by the loop.
    while (!objects_.empty()) {
        // The lowest id can belong to a child that was moved under a newer object, hence the climb
        // to its root.
        SceneObject& root = objects_.begin()->second->Root();
        DestroyImmediate(root);
    }
}

// ---------------------------------------------------------------- objects

SceneObject& SceneManager::NewObject(std::string name) {
    // Gives the object an id and an owner, but no parent and no hooks. During a build it is also
    // flagged and listed, so that EndBuild can activate it or a failed Build can remove it.
    ObjectId id = nextId_++;
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, id, std::move(name)));
    SceneObject& ref = *object;
    objects_.emplace(id, std::move(object));
    if (buildDepth_ > 0) {
        ref.building_ = true;
        builtObjects_.push_back(id);
    }
    return ref;
}

// Links the object under its parent, then works out its active state and runs the hooks now due.
// Inside a build RefreshObjects returns at once, which leaves those hooks to EndBuild. A parent
// that is being destroyed is refused with an exception.
void SceneManager::Attach(SceneObject& object, SceneObject* parent) {
    if (parent != nullptr) {
        if (parent->destroying_)
            throw std::logic_error("cannot create '" + object.Name() + "' under '" + parent->Name() +
                                   "', which is being destroyed");
        object.parent_ = parent;
        parent->children_.push_back(&object);
        object.transform_.MarkDirty();
    }
    std::vector<SceneObject*> changed;
    object.UpdateActiveInHierarchy(changed);
    RefreshObjects(changed);
}

SceneObject& SceneManager::CreateObject(std::string name, SceneObject* parent) {
    SceneObject& object = NewObject(std::move(name));
    Attach(object, parent);
    return object;
}

// Parenting happens inside the Build, so OnCreate already sees the object under its final parent.
SceneObject& SceneManager::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    SceneObject* root = nullptr;
    Build([&] {
        root = &objectTemplate.Build(*this);
        if (parent != nullptr) root->SetParent(parent, false);
    });
    return *root;
}

SceneObject& SceneManager::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent,
                                       const Vec3& position, const Quat& rotation) {
    SceneObject* root = nullptr;
    Build([&] {
        root = &objectTemplate.Build(*this);
        if (parent != nullptr) root->SetParent(parent, false);
        // Set after parenting, because the local pose that gives a world position depends on the
        // parent.
        root->GetTransform().SetPosition(position);
        root->GetTransform().SetRotation(rotation);
    });
    return *root;
}

// If `fill` throws, only what this call created is removed and the exception goes on to the
// caller. Example: an outer build has listed 3 objects and a nested one adds 2. The mark is 3, so
// entries 4 and 3 are removed and the list shrinks back to 3 for the outer build.
void SceneManager::Build(const std::function<void()>& fill) {
    const size_t mark = builtObjects_.size();
    BeginBuild();
    try {
        fill();
    } catch (...) {
        // A half-built tree (a template that failed to load) must not stay in the scene. Its
        // hooks never ran, so it goes without any.
        for (size_t i = builtObjects_.size(); i > mark; --i)
            if (SceneObject* object = Find(builtObjects_[i - 1]); object != nullptr && object->building_) {
                // The parent may be an object that stays in the scene; its child list must not
                // keep a pointer to freed memory.
                object->SetParent(nullptr, false);
                FreeSubtree(*object);
            }
        builtObjects_.resize(mark);
        EndBuild();
        throw;
    }
    EndBuild();
}

// Frees children before their parent and calls no hooks, unlike DestroyImmediate. Each child is
// unlinked before the recursion, so no list points at a freed object.
void SceneManager::FreeSubtree(SceneObject& object) {
    while (!object.children_.empty()) {
        SceneObject& child = *object.children_.back();
        object.children_.pop_back();
        child.parent_ = nullptr;
        FreeSubtree(child);
    }
    FreeObject(object);
}

void SceneManager::BeginBuild() {
    ++buildDepth_;
}

void SceneManager::EndBuild() {
    // A nested build ends here: going from depth 2 to 1 leaves the lists to the outermost one.
    if (--buildDepth_ > 0) return;
    // The lists are taken out first, because the hooks run below may start builds of their own
    // that fill them again.
    std::vector<ObjectId> built;
    built.swap(builtObjects_);
    std::vector<std::pair<Component*, size_t>> components;
    components.swap(builtComponents_);

    // Every flag is cleared before the first hook runs, so no hook meets an object of this build
    // that still counts as being built.
    for (ObjectId id : built)
        if (SceneObject* object = Find(id)) object->building_ = false;
    std::vector<SceneObject*> changed;
    for (ObjectId id : built)
        if (SceneObject* object = Find(id)) object->UpdateActiveInHierarchy(changed);
    // Components of new objects are visited here and again in the loop below. Refresh calls a hook
    // only where flags and state differ, so the second visit repeats nothing.
    RefreshObjects(changed);
    // Components added during the build to objects that already existed.
    for (auto [component, index] : components)
        if (IsAlive(index, component)) Refresh(*component);
}

// The slot number is stored in the component. Pointer and slot together identify it for IsAlive: a
// later component allocated at the same address gets another slot, so it is not mistaken for this
// one.
void SceneManager::RegisterComponent(Component& component) {
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
    if (buildDepth_ > 0)
        builtComponents_.emplace_back(&component, component.registryIndex_);
    else
        Refresh(component);
}

// Compares the wanted state with created_ and live_ and calls the hooks that close the gap.
// OnCreate waits until the object is first active in the hierarchy, even if the component is
// disabled; OnEnable also needs enabled_. Does nothing during a build or once destruction has
// begun.
void SceneManager::Refresh(Component& component) {
    if (component.destroying_ || buildDepth_ > 0) return;
    const size_t index = component.registryIndex_;
    Component* const self = &component;
    SceneObject& object = *component.object_;
    if (object.activeInHierarchy_ && !component.created_) {
        // The flags are set before their hooks, so a Refresh triggered from inside a hook does not
        // call it a second time.
        component.created_ = true;
        component.OnCreate();
        // OnCreate may have destroyed this component, so nothing of it may be read before this
        // check. The index and pointer were copied beforehand for that purpose.
        if (!IsAlive(index, self) || component.destroying_) return;
    }
    // Evaluated after OnCreate, which may have changed enabled_ or the object's active state.
    bool wanted = component.created_ && component.enabled_ && object.activeInHierarchy_;
    if (wanted && !component.live_) {
        component.live_ = true;
        component.OnEnable();
    } else if (!wanted && component.live_) {
        component.live_ = false;
        component.OnDisable();
    }
}

void SceneManager::RefreshObjects(const std::vector<SceneObject*>& objects) {
    if (objects.empty() || buildDepth_ > 0) return;
    // Hooks may free objects of this list: go by id and re-find each one.
    std::vector<ObjectId> ids;
    ids.reserve(objects.size());
    for (SceneObject* object : objects) ids.push_back(object->id_);
    std::vector<std::pair<Component*, size_t>> snapshot;
    for (ObjectId id : ids) {
        SceneObject* object = Find(id);
        if (object == nullptr) continue;
        snapshot.clear();
        // A hook may add or remove components, which would invalidate a loop over the object's own
        // list. Those added meanwhile are refreshed by RegisterComponent.
        for (const auto& c : object->components_) snapshot.emplace_back(c.get(), c->registryIndex_);
        for (auto [component, index] : snapshot)
            if (IsAlive(index, component)) Refresh(*component);
    }
}

void SceneManager::CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) const {
    out.push_back(&object);
    for (SceneObject* child : object.children_) CollectSubtree(*child, out);
}

// Marks the whole subtree, which stops Start and Update for it at once, but queues only the top
// object, since freeing that takes the descendants along. A repeated call returns early.
void SceneManager::Destroy(SceneObject& object) {
    if (object.destroyMarked_) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* node : subtree) node->destroyMarked_ = true;
    destroyQueue_.push_back(object.id_);
}

void SceneManager::Destroy(Component& component) {
    if (component.destroyMarked_) return;
    component.destroyMarked_ = true;
    // The pointer is not followed until IsAlive confirms the slot, so a component freed earlier in
    // the frame is simply skipped.
    componentDestroyQueue_.emplace_back(&component, component.registryIndex_);
}

// Disables before destroying, and calls OnDestroy only if OnCreate ran. A component whose object
// was never active gets neither hook.
void SceneManager::Teardown(Component& component) {
    const size_t index = component.registryIndex_;
    Component* const self = &component;
    if (component.live_) {
        component.live_ = false;
        component.OnDisable();
        if (!IsAlive(index, self)) return;
    }
    if (component.created_) component.OnDestroy();
}

// Runs in two stages: hooks for the whole subtree while all its objects still exist, then
// unlinking and freeing. A nested call for an object already being destroyed returns at once,
// which lets a hook destroy its own object.
void SceneManager::DestroyImmediate(SceneObject& object) {
    if (object.destroying_) return;
    const ObjectId rootId = object.id_;
    // Hooks may hang new children on a dying object; they die with it, hence the loop.
    for (;;) {
        SceneObject* root = Find(rootId);
        std::vector<SceneObject*> subtree;
        CollectSubtree(*root, subtree);
        // Only objects not handled in an earlier pass. The loop ends when a pass finds none.
        std::vector<ObjectId> fresh;
        for (SceneObject* node : subtree)
            if (!node->destroying_) {
                node->destroying_ = true;
                node->destroyMarked_ = true;
                node->activeInHierarchy_ = false;
                fresh.push_back(node->id_);
            }
        if (fresh.empty()) break;
        std::vector<std::pair<Component*, size_t>> components;
        for (ObjectId id : fresh)
            for (const auto& c : objects_.at(id)->components_)
                if (!c->destroying_) components.emplace_back(c.get(), c->registryIndex_);
        // All live components of this pass are disabled before the first OnDestroy, so no
        // OnDestroy runs while a neighbour in the subtree is still enabled.
        for (auto [component, index] : components)
            if (IsAlive(index, component) && component->live_) {
                component->live_ = false;
                component->OnDisable();
            }
        for (auto [component, index] : components)
            if (IsAlive(index, component) && !component->destroying_) {
                // Set before the hook, so a nested destroy or Refresh of this component returns
                // early.
                component->destroying_ = true;
                component->destroyMarked_ = true;
                if (component->created_) component->OnDestroy();
            }
    }

    SceneObject* root = Find(rootId);
    // Only the top object needs unlinking from its parent; the links below it disappear with the
    // subtree.
    if (SceneObject* parent = root->parent_) {
        auto& siblings = parent->children_;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == root) {
                siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        root->parent_ = nullptr;
    }
    std::vector<SceneObject*> subtree;
    CollectSubtree(*root, subtree);
    // CollectSubtree lists parents before children, so walking backwards frees the children first.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) FreeObject(**it);
}

// Leaves the parent and child links alone; callers must have dealt with them. Slots are set to
// null and not erased, because a frame loop may be walking the registry by index.
void SceneManager::FreeObject(SceneObject& object) {
    for (const auto& c : object.components_) {
        components_[c->registryIndex_] = nullptr;
        ++freedComponents_;
    }
    objects_.erase(object.id_);
}

// Destroys one component and leaves its object in place. Both flags are set before the hooks, so
// destroying it again from its own OnDisable or OnDestroy has no effect.
void SceneManager::DestroyImmediate(Component& component) {
    if (component.destroying_) return;
    const size_t index = component.registryIndex_;
    Component* const self = &component;
    component.destroyMarked_ = true;
    component.destroying_ = true;
    Teardown(component);
    // A hook may have destroyed the whole object, and this component with it.
    if (!IsAlive(index, self)) return;
    SceneObject& object = *component.object_;
    components_[index] = nullptr;
    ++freedComponents_;
    auto& owned = object.components_;
    for (size_t i = 0; i < owned.size(); ++i)
        if (owned[i].get() == self) {
            owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

void SceneManager::KeepOnSceneLoad(SceneObject& object) {
    // The flag goes on the root because a scene load looks only at roots; one kept child therefore
    // keeps its entire tree.
    object.Root().keepOnSceneLoad_ = true;
}

SceneObject* SceneManager::Find(ObjectId id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.get();
}

SceneObject* SceneManager::FindByPath(std::string_view path) const {
    // For "Canvas/Panel/Title" the root name is "Canvas" and FindChild gets "Panel/Title". Without
    // a slash the whole path is the root name. Only the first matching root is searched, even if a
    // later one of the same name has the child.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& [id, object] : objects_) {
        if (object->parent_ != nullptr || object->name_ != first || object->destroying_) continue;
        if (slash == std::string_view::npos) return object.get();
        return object->FindChild(path.substr(slash + 1));
    }
    return nullptr;
}

std::vector<SceneObject*> SceneManager::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& [id, object] : objects_)
        if (object->parent_ == nullptr) roots.push_back(object.get());
    return roots;
}

// ---------------------------------------------------------------- scenes

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

// Scenes registered in code come first; the resource lookup runs only when there is none of that
// name.
bool SceneManager::HasScene(std::string_view name) const {
    if (scenes_.find(name) != scenes_.end()) return true;
    return Resources::Instance().FindAsset(SceneFilePath(name), Resources::AssetKind::Template).has_value();
}

void SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name))
        throw std::runtime_error("LoadScene: there is no scene named '" + std::string(name) + "'");
    // A second request before the next frame replaces the first.
    pendingScene_ = name;
}

void SceneManager::LoadSceneNow(std::string_view name) {
    if (!HasScene(name))
        throw std::runtime_error("LoadScene: there is no scene named '" + std::string(name) + "'");
    // Drops a load requested earlier, which would otherwise replace this scene at the next frame.
    pendingScene_.clear();
    ApplySceneLoad(std::string(name));
}

// Destroys the roots not marked to be kept, builds the new scene, then tells the listeners. The
// order matters: hooks of the old scene run before the new objects exist, and listeners are called
// after the new objects' creation hooks.
void SceneManager::ApplySceneLoad(const std::string& name) {
    std::vector<ObjectId> roots;
    for (const auto& [id, object] : objects_)
        if (object->parent_ == nullptr && !object->keepOnSceneLoad_) roots.push_back(id);
    // Destroy hooks may have freed a later root or moved it under another object, so each is
    // looked up and tested again.
    for (ObjectId id : roots)
        if (SceneObject* object = Find(id); object != nullptr && object->parent_ == nullptr)
            DestroyImmediate(*object);

    // Set before the build, so the new scene's hooks already read the new name.
    activeScene_ = name;
    if (auto it = scenes_.find(name); it != scenes_.end()) {
        SceneBuilder builder = it->second;  // a copy: the builder may register scenes
        Build([&] { builder(*this); });
    } else {
        BuildJsonScene(name);
    }
    Log(LogCategory::Load, "Scene - {}", name);
    // Iterating a copy lets a listener add or remove listeners. One removed during this round is
    // still called in it, and one added waits for the next load.
    auto listeners = sceneLoadedListeners_;
    for (const auto& [token, listener] : listeners) listener(name);
}

void SceneManager::BuildJsonScene(const std::string& name) {
    const std::string path = SceneFilePath(name);
    auto text = Resources::Instance().LoadText(path, Resources::AssetKind::Template);
    if (!text) throw std::runtime_error("scene '" + name + "': no file for '" + path + "'");
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so ends in the error below that names the file.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        throw std::runtime_error("scene file '" + path + "' must be a JSON object with an \"objects\" array");
    // All objects are checked before any is created, so a malformed one throws before the build
    // starts. The third object of "Scenes/Main" is reported as "Scenes/Main object 2".
    std::vector<std::shared_ptr<ObjectTemplate>> templates;
    int index = 0;
    for (const auto& node : document["objects"])
        templates.push_back(ObjectTemplate::FromJson(node, path + " object " + std::to_string(index++)));
    // One Build around all the instances holds the hooks until every object exists, so an OnCreate
    // can find objects listed later in the file.
    Build([&] {
        for (const auto& t : templates) Instantiate(*t);
    });
}

int SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    int token = nextListenerToken_++;
    sceneLoadedListeners_.emplace(token, std::move(listener));
    return token;
}

void SceneManager::RemoveSceneLoadedListener(int token) {
    sceneLoadedListeners_.erase(token);
}

// ---------------------------------------------------------------- frame phases

void SceneManager::BeginFrame() {
    if (!pendingScene_.empty()) {
        // Cleared before loading, so a LoadScene call from a hook or listener is kept for the next
        // frame.
        std::string name;
        name.swap(pendingScene_);
        ApplySceneLoad(name);
    }
    // Counted after the scene load, so the new scene's components start in this frame. Those added
    // by a Start lie beyond the count and wait for the next one.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // A component that is not live is passed over without setting started_, so it starts in
        // the first frame that finds it enabled.
        if (c == nullptr || c->started_ || !c->live_ || c->destroyMarked_ || c->object_->destroyMarked_)
            continue;
        c->started_ = true;
        c->Start();
    }
}

// Requires started_, so a component created during this frame gets no Update before its Start.
// Going by index copes with hooks that grow the registry, and the null test with those that free
// components.
void SceneManager::Update() {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c != nullptr && c->live_ && c->started_ && !c->destroyMarked_ && !c->object_->destroyMarked_)
            c->Update();
    }
}

void SceneManager::LateUpdate() {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c != nullptr && c->live_ && c->started_ && !c->destroyMarked_ && !c->object_->destroyMarked_)
            c->LateUpdate();
    }
}

void SceneManager::EndFrame() {
    // Destroy hooks may destroy more; all of it goes in this frame.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queue is moved out because hooks may append to it while it is processed; the outer
        // loop picks those entries up.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto [component, index] : components)
            if (IsAlive(index, component)) DestroyImmediate(*component);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectId id : objects)
            if (SceneObject* object = Find(id)) DestroyImmediate(*object);
    }
    // Closes the gaps, keeping the order: slots A, null, B become A, B, and B's index changes from
    // 2 to 1. Both queues are empty by now, so no queued pair still holds an old index.
    if (freedComponents_ > 0) {
        size_t kept = 0;
        for (Component* c : components_)
            if (c != nullptr) {
                c->registryIndex_ = kept;
                components_[kept++] = c;
            }
        components_.resize(kept);
        freedComponents_ = 0;
    }
}

// Components added by a handler lie beyond the count and are not told of this change.
void SceneManager::BroadcastApplicationPause(bool paused) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c != nullptr && c->IsActiveAndEnabled())
            c->OnApplicationPause(paused);
}

void SceneManager::BroadcastApplicationFocus(bool focused) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c != nullptr && c->IsActiveAndEnabled())
            c->OnApplicationFocus(focused);
}

}  // namespace platform
