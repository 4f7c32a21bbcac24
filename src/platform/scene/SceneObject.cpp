/*
 * Keeps the scene tree consistent as objects are re-parented, switched on or off and given
 * components. Tree links are plain pointers in both directions, while components are owned by
 * their object. The active state is cached per object, so SetParent and SetActive recompute it
 * down the subtree, collect the objects whose state flipped and pass them to the scene after the
 * walk has finished.
 */
#include "platform/scene/SceneObject.h"

#include <stdexcept>

#include "platform/scene/SceneManager.h"

namespace platform {

SceneObject::SceneObject(SceneManager& scene, ObjectId id, std::string name)
    : scene_(scene), id_(id), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Root() {
    SceneObject* node = this;
    while (node->parent_ != nullptr) node = node->parent_;
    return *node;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* node = parent_; node != nullptr; node = node->parent_)
        if (node == &ancestor) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A loop of parents would keep Root, IsChildOf and SurvivesSceneLoad from ever ending, so it
    // is refused before anything changes.
    if (parent == this || (parent != nullptr && parent->IsChildOf(*this)))
        throw std::logic_error("cannot put scene object '" + name_ + "' under itself or one of its children");
    if (parent != nullptr && &parent->scene_ != &scene_)
        throw std::logic_error("cannot put scene object '" + name_ + "' under an object of another scene");

    // These getters follow the current parent chain, so the world pose has to be read before
    // parent_ is replaced.
    Vec3 worldPosition = transform_.Position();
    Quat worldRotation = transform_.Rotation();
    Vec3 worldScale = transform_.LossyScale();

    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == this) {
                // Erasing rather than swapping with the last entry keeps the order of the
                // siblings, which decides FindChild's match among equal names.
                siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    transform_.dirty_ = false;  // force MarkDirty to walk the subtree again
    transform_.MarkDirty();

    if (keepWorldPose) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
        // World scale is the product along the chain, so it is divided by the new parent's: 6
        // under a parent of 2 becomes a local 3. An axis where the parent's scale is 0 is left
        // undivided.
        Vec3 parentScale = parent_ != nullptr ? parent_->transform_.LossyScale() : Vec3(1.0f);
        Vec3 local = worldScale;
        for (int axis = 0; axis < 3; ++axis)
            if (parentScale[axis] != 0.0f) local[axis] /= parentScale[axis];
        transform_.SetLocalScale(local);
    }

    std::vector<SceneObject*> changed;
    UpdateActiveInHierarchy(changed);
    scene_.RefreshObjects(changed);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        // "Panel/Ok" gives "Panel" and leaves "Ok"; the next round finds no slash, takes "Ok" and
        // empties the path, which ends the loop.
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        // The first child with the name wins, and a dead end further down does not come back to
        // try a sibling of the same name.
        for (const SceneObject* child : node->children_)
            if (child->name_ == name) {
                next = child;
                break;
            }
        if (next == nullptr) return nullptr;
        node = next;
    }
    // An empty path never leaves this object and counts as not found.
    return node == this ? nullptr : const_cast<SceneObject*>(node);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    std::vector<SceneObject*> changed;
    UpdateActiveInHierarchy(changed);
    scene_.RefreshObjects(changed);
}

// Updates the object before its children, because each child reads its parent's fresh flag.
// `changed` therefore lists parents ahead of their descendants.
void SceneObject::UpdateActiveInHierarchy(std::vector<SceneObject*>& changed) {
    // Objects still being built are never active in the hierarchy: their hooks wait for the build.
    bool now =
        !building_ && activeSelf_ && !destroying_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    for (SceneObject* child : children_) child->UpdateActiveInHierarchy(changed);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0..31, not " + std::to_string(layer));
    layer_ = layer;
}

void SceneObject::SetLayerRecursively(int layer) {
    // Checks the range before any child is touched, so a bad layer leaves the whole subtree as it
    // was.
    SetLayer(layer);
    for (SceneObject* child : children_) child->SetLayerRecursively(layer);
}

bool SceneObject::SurvivesSceneLoad() const {
    const SceneObject* node = this;
    while (node->parent_ != nullptr) node = node->parent_;
    return node->keepOnSceneLoad_;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("AddComponent on '" + name_ + "' was given no component");
    if (destroyMarked_) throw std::logic_error("AddComponent on '" + name_ + "', which is being destroyed");
    Component& added = *component;
    // The owner is set and the component stored before it is registered, so the scene receives one
    // that already knows its object.
    added.object_ = this;
    components_.push_back(std::move(component));
    scene_.RegisterComponent(added);
    return added;
}

}  // namespace platform
