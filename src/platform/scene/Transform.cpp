/*
 * Stores the local pose and derives world values from it on demand. Setters write the local fields
 * and mark the subtree dirty; LocalToWorld later rebuilds the stale matrices up the parent chain.
 * The world setters convert their value into the parent's frame and go through the local ones.
 * Rotation and LossyScale multiply along the parents instead of being extracted from the matrix.
 */
#include "platform/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/SceneObject.h"

namespace platform {

Transform* Transform::Parent() const {
    SceneObject* parent = owner_.Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::MarkDirty() {
    if (dirty_) return;  // descendants of a dirty node are dirty already
    dirty_ = true;
    for (SceneObject* child : owner_.Children()) child->GetTransform().MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& position) {
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& scale) {
    localScale_ = scale;
    MarkDirty();
}

void Transform::SetLocalPose(const Vec3& position, const Quat& rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        // A point is scaled, then rotated, then moved: with scale 2, no rotation and position
        // (5,0,0), local (1,0,0) lands on (7,0,0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        const Transform* parent = Parent();
        // Asking the parent first also cleans its ancestors, so no clean node sits below a dirty
        // one. The early return in MarkDirty relies on that.
        localToWorld_ = parent != nullptr ? parent->LocalToWorld() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

Mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 Transform::Position() const {
    // The fourth column of the matrix is its translation.
    return Vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(const Vec3& position) {
    const Transform* parent = Parent();
    // The parent's scale counts too: under a parent at (10,0,0) with scale 2, world (14,0,0)
    // becomes local (2,0,0).
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

Quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? glm::normalize(parent->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quat& rotation) {
    const Transform* parent = Parent();
    // World rotation is parent times local, so the parent's is undone from the left: 90 degrees
    // about y under a parent turned by 30 stores 60.
    SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

Vec3 Transform::TransformDirection(const Vec3& localDirection) const {
    return Rotation() * localDirection;
}

Vec3 Transform::Forward() const {
    return Rotation() * Vec3(0, 0, 1);
}
Vec3 Transform::Up() const {
    return Rotation() * Vec3(0, 1, 0);
}
Vec3 Transform::Right() const {
    return Rotation() * Vec3(1, 0, 0);
}

void Transform::Rotate(const Quat& turn, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Turns the offset from the point: an object at (2,0,0) going 90 degrees about y around
    // (1,0,0) ends at (1,0,-1). Moving it leaves the rotation untouched, so the next line still
    // reads the old one.
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 direction = target - Position();
    // A target closer than about 1e-6 gives no usable direction, and the rotation stays as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    direction = glm::normalize(direction);
    Vec3 upHint = up;
    // Within about 0.8 degrees of `up` or its opposite, the cross product below would be close to
    // zero. With the default up, looking straight up then gives right (-1,0,0) and up (0,0,1).
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) upHint = Vec3(0, 0, 1);
    // Left-handed: forward is +z, so the basis is (right = up x forward, up, forward).
    Vec3 right = glm::normalize(glm::cross(upHint, direction));
    // Both inputs are perpendicular unit vectors, so the result needs no normalising.
    Vec3 trueUp = glm::cross(direction, right);
    glm::mat3 basis(right, trueUp, direction);
    SetRotation(glm::quat_cast(basis));
}

}  // namespace platform
