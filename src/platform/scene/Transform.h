#pragma once
// The pose of a scene object: local position, rotation and scale relative to its parent, and
// the world matrix they compose to (cached, recomputed when this or a parent changes).
// The world is left-handed as the cameras see it: x right, y up, +z away from the viewer.
// Part of its SceneObject; never created or copied on its own.
#include "platform/Math.h"

namespace platform {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }
    Transform* Parent() const;

    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& position);
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& rotation);
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& scale);
    void SetLocalPose(const Vec3& position, const Quat& rotation);

    Vec3 Position() const;
    void SetPosition(const Vec3& position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    // The world scale, ignoring any skew that rotated non-uniform parents introduce.
    Vec3 LossyScale() const;

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& localDirection) const;  // rotation only

    Vec3 Forward() const;  // local +z in the world
    Vec3 Up() const;       // local +y
    Vec3 Right() const;    // local +x

    // Turns by `turn`, in the local frame (turn applied first) or the world frame (applied last).
    void Rotate(const Quat& turn, Space relativeTo = Space::Self);
    // Turns position and rotation about a world point and world axis.
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    // Points local +z at `target`, keeping local +y as close to `up` as possible.
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

private:
    friend class SceneObject;
    friend class SceneManager;
    void MarkDirty();

    SceneObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable Mat4 localToWorld_{1.0f};
    mutable bool dirty_ = true;
};

}  // namespace platform
