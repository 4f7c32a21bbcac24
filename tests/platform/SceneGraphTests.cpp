/*
 * Checks the transform hierarchy and the scene's object tree. The transform tests set local or
 * world poses on small parent chains and compare the result with positions worked out by hand; the
 * later ones cover path lookup, refused parents and the per-type lists that components join while
 * enabled. Scenes are created inside the tests, so no objects carry over from one to the next.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

Quat TurnZ(float degrees) {
    // The angle is given in degrees, but glm::angleAxis expects radians. A positive turn takes +x
    // to +y.
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1));
}

// Rotations leave small float errors, so components are compared within 1e-4. A failure is
// reported at these lines, not at the caller's.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, WorldPoseComposesThroughTheParents) {
    struct Case {
        Vec3 parentPosition;
        float parentTurn;
        Vec3 parentScale;
        Vec3 childLocal;
        Vec3 expectedWorld;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
        {{10, 0, 57}, 0, {1, 1, 1}, {1, 2, 3}, {11, 2, 60}},
        {{0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},  // a turn about the view axis
        {{5, 5, 0}, 180, {2, 2, 2}, {1, 1, 0}, {3, 3, 0}},
    };
    // Scale applies first, then the turn, then the parent's position. In the last case (1, 1, 0)
    // becomes (2, 2, 0), then (-2, -2, 0), then (3, 3, 0). The inverse has to lead back to the
    // local point.
    for (const Case& c : cases) {
        SceneManager scene;
        SceneObject& parent = scene.CreateObject("P");
        parent.GetTransform().SetLocalPose(c.parentPosition, TurnZ(c.parentTurn));
        parent.GetTransform().SetLocalScale(c.parentScale);
        SceneObject& child = scene.CreateObject("C", &parent);
        child.GetTransform().SetLocalPosition(c.childLocal);
        ExpectNear(child.GetTransform().Position(), c.expectedWorld);
        ExpectNear(parent.GetTransform().InverseTransformPoint(c.expectedWorld), c.childLocal);
    }
}

TEST(Transform, MovingAParentMovesTheCachedWorldOfItsChildren) {
    SceneManager scene;
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B", &a);
    SceneObject& c = scene.CreateObject("C", &b);
    c.GetTransform().SetLocalPosition({0, 0, 1});
    ExpectNear(c.GetTransform().Position(), {0, 0, 1});  // caches the world matrices
    // A moves two levels above C after C's world position was read, so a cached matrix that is not
    // invalidated all the way down would still give (0, 0, 1).
    a.GetTransform().SetLocalPosition({3, 0, 0});
    ExpectNear(c.GetTransform().Position(), {3, 0, 1});
    b.GetTransform().SetLocalRotation(TurnZ(90));
    c.GetTransform().SetLocalPosition({1, 0, 0});
    // B's turn takes C's local (1, 0, 0) to (0, 1, 0), and A adds 3 on x.
    ExpectNear(c.GetTransform().Position(), {3, 1, 0});
}

TEST(Transform, SettingTheWorldPoseUnderATurnedParent) {
    SceneManager scene;
    SceneObject& parent = scene.CreateObject("P");
    parent.GetTransform().SetLocalPose({1, 1, 0}, TurnZ(90));
    SceneObject& child = scene.CreateObject("C", &parent);
    child.GetTransform().SetPosition({1, 3, 5});
    child.GetTransform().SetRotation(TurnZ(45));
    // The offset from the parent is (0, 2, 5). Undoing its 90 degree turn gives (2, 0, 5), and the
    // local rotation becomes 45 - 90 = -45 degrees.
    ExpectNear(child.GetTransform().LocalPosition(), {2, 0, 5});
    ExpectNear(child.GetTransform().Position(), {1, 3, 5});
    EXPECT_NEAR(glm::degrees(glm::roll(child.GetTransform().LocalRotation())), -45.0f, 1e-3f);
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    SceneManager scene;
    SceneObject& holder = scene.CreateObject("Holder");
    holder.GetTransform().SetLocalPose({10, 0, 0}, TurnZ(90));
    holder.GetTransform().SetLocalScale(Vec3(2.0f));
    SceneObject& kept = scene.CreateObject("Kept");
    kept.GetTransform().SetLocalPosition({1, 2, 3});
    // With true the world pose is kept and the local one recomputed: the offset (-9, 2, 3) turned
    // back is (2, 9, 3), halved to (1, 4.5, 1.5), and the local scale must drop to 0.5.
    kept.SetParent(&holder, true);
    ExpectNear(kept.GetTransform().Position(), {1, 2, 3});
    ExpectNear(kept.GetTransform().LossyScale(), {1, 1, 1});

    SceneObject& local = scene.CreateObject("Local");
    local.GetTransform().SetLocalPosition({1, 0, 0});
    local.SetParent(&holder, false);
    ExpectNear(local.GetTransform().LocalPosition(), {1, 0, 0});
    // With false the local values stay and the world pose moves: (1, 0, 0) is doubled, turned to
    // (0, 2, 0) and shifted by 10 on x.
    ExpectNear(local.GetTransform().Position(), {10, 2, 0});
}

TEST(Transform, LookAtAndRotateAround) {
    SceneManager scene;
    SceneObject& eye = scene.CreateObject("Eye");
    eye.GetTransform().SetPosition({0, 0, -10});
    eye.GetTransform().LookAt({10, 0, -10});
    ExpectNear(eye.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(eye.GetTransform().Up(), {0, 1, 0});

    // The turn about the y axis moves the position around the pivot and rotates the object with
    // it, so forward goes from +x to -z.
    eye.GetTransform().RotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
    ExpectNear(eye.GetTransform().Position(), {-10, 0, 0});
    ExpectNear(eye.GetTransform().Forward(), {0, 0, -1});
}

TEST(SceneGraph, HierarchyQueriesAndRefusedCycles) {
    SceneManager scene;
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& panel = scene.CreateObject("Panel", &root);
    SceneObject& ok = scene.CreateObject("Ok", &panel);
    // FindChild takes a path below the object and leaves out its own name, while FindByPath starts
    // with the name of a root.
    EXPECT_EQ(root.FindChild("Panel/Ok"), &ok);
    EXPECT_EQ(root.FindChild("Panel/Missing"), nullptr);
    EXPECT_EQ(scene.FindByPath("Root/Panel/Ok"), &ok);
    EXPECT_EQ(scene.FindByPath("Root"), &root);
    EXPECT_EQ(&ok.Root(), &root);
    EXPECT_TRUE(ok.IsChildOf(root));
    // An object cannot hang below its own descendant, below itself or below an object of another
    // scene. Roots is checked afterwards to show that the refused calls changed nothing.
    EXPECT_THROW(root.SetParent(&ok), std::logic_error);
    EXPECT_THROW(root.SetParent(&root), std::logic_error);
    SceneManager other;
    EXPECT_THROW(other.CreateObject("Elsewhere").SetParent(&root), std::logic_error);
    EXPECT_EQ(scene.Roots(), std::vector<SceneObject*>{&root});
    EXPECT_THROW(root.SetLayer(32), std::out_of_range);
}

TEST(SceneGraph, ListedComponentsComeAndGoWithTheirEnabling) {
    struct Listed : Component {
        // The component joins and leaves the list itself. Without Unlist in OnDisable, the list
        // would keep a pointer to a destroyed component.
        void OnEnable() override { Scene().Listed<Listed>().push_back(this); }
        void OnDisable() override { Scene().Unlist<Listed>(this); }
    };
    SceneManager scene;
    SceneObject& a = scene.CreateObject("A");
    Listed& first = a.AddComponent<Listed>();
    Listed& second = scene.CreateObject("B").AddComponent<Listed>();
    EXPECT_EQ(scene.Listed<Listed>(), (std::vector<Listed*>{&first, &second}));
    a.SetActive(false);
    EXPECT_EQ(scene.Listed<Listed>(), (std::vector<Listed*>{&second}));
    // Destroying an enabled component runs its OnDisable first, which is what takes it off the
    // list.
    scene.DestroyImmediate(second.Object());
    EXPECT_TRUE(scene.Listed<Listed>().empty());
}

}  // namespace
}  // namespace platform
