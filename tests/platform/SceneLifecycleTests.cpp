/*
 * Checks when component hooks run and in what order. Recorder components write a tagged line for
 * each hook into a journal that the fixture owns; a test performs one step or one frame, takes the
 * journal and compares it with the expected lines. Optional actions let a test create or destroy
 * objects from inside a hook, while the scene is still in the middle of its loop. Adding a
 * component to an active object runs its create and enable hooks at once, so many tests empty the
 * journal before the part they examine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

// Writes every hook it receives into a shared journal; optional actions run inside hooks.
class Recorder : public Component {
public:
    Recorder(Lines& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    std::function<void(Recorder&)> onCreate, onEnable, onStart, onUpdate, onDisable, onDestroy;

protected:
    void OnCreate() override { Note("create", onCreate); }
    void OnEnable() override { Note("enable", onEnable); }
    void Start() override { Note("start", onStart); }
    void Update() override { Note("update", onUpdate); }
    void LateUpdate() override { journal_.push_back(tag_ + ".late"); }
    void OnDisable() override { Note("disable", onDisable); }
    void OnDestroy() override { Note("destroy", onDestroy); }

private:
    void Note(const char* hook, const std::function<void(Recorder&)>& action) {
        // The line is written before the action runs, so entries caused by the action come after
        // it. The action is the last step because it may destroy this recorder, after which no
        // member may be touched.
        journal_.push_back(tag_ + "." + hook);
        if (action) action(*this);
    }
    Lines& journal_;
    std::string tag_;
};

class SceneLifecycle : public ::testing::Test {
protected:
    Lines Take() {
        Lines taken;
        // Swapping also empties the journal, so the next check sees only what happened since this
        // one.
        taken.swap(journal);
        return taken;
    }
    void Frame() {
        // The scene expects these four calls in this order. Deferred destruction shows up in the
        // journal after the late updates.
        scene.BeginFrame();
        scene.Update();
        scene.LateUpdate();
        scene.EndFrame();
    }
    Recorder& Add(SceneObject& object, const std::string& tag) {
        // On an active object the create and enable hooks have already run when this returns, so
        // an action set on the result is too late for them, except inside Build.
        return object.AddComponent<Recorder>(journal, tag);
    }

    // The journal is declared before the scene and so outlives it. Recorders still write to it
    // from their hooks while the scene is being destroyed.
    Lines journal;
    SceneManager scene;
};

TEST_F(SceneLifecycle, HooksRunInTheDocumentedOrderOverFrames) {
    SceneObject& object = scene.CreateObject("A");
    Add(object, "a");
    EXPECT_EQ(Take(), (Lines{"a.create", "a.enable"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"a.start", "a.update", "a.late"}));
    Frame();
    // Start runs once, before the first update, and not again in later frames.
    EXPECT_EQ(Take(), (Lines{"a.update", "a.late"}));
    scene.DestroyImmediate(object);
    EXPECT_EQ(Take(), (Lines{"a.disable", "a.destroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneLifecycle, ActivityFollowsTheParentsAndCreationWaitsForIt) {
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = scene.CreateObject("Child", &parent);
    parent.SetActive(false);
    Add(child, "c");
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(Take(), Lines{});  // nothing runs on an object that is not active in the hierarchy
    Frame();
    EXPECT_EQ(Take(), Lines{});

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c.create", "c.enable"}));
    // Switching the child off gives one disable. Turning the parent off and on afterwards adds
    // nothing, since the child was already inactive.
    child.SetActive(false);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c.disable"}));  // the child stays off on its own flag
    child.SetActive(true);
    Frame();
    // Coming back gives enable without a second create. Start was still owed, because no frame had
    // run while the child was active.
    EXPECT_EQ(Take(), (Lines{"c.enable", "c.start", "c.update", "c.late"}));
}

TEST_F(SceneLifecycle, DisabledComponentsAreCreatedButNotStartedOrUpdated) {
    SceneObject& object = scene.CreateObject("A");
    Recorder& a = Add(object, "a");
    a.SetEnabled(false);
    // Adding ran create and enable, and SetEnabled ran disable. These lines are dropped so that
    // the check covers the frame alone.
    Take();
    Frame();
    EXPECT_EQ(Take(), Lines{});
    EXPECT_FALSE(a.IsActiveAndEnabled());
    a.SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Lines{"a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(SceneLifecycle, DestroyWaitsForTheEndOfTheFrameAndStopsUpdatesAtOnce) {
    SceneObject& target = scene.CreateObject("Target");
    SceneObject& child = scene.CreateObject("Child", &target);
    Add(target, "t");
    Add(child, "c");
    SceneObject& killer = scene.CreateObject("Killer");
    // Ids are kept because the references dangle once the objects are gone, while looking up an id
    // then gives null.
    const ObjectId targetId = target.Id(), childId = child.Id();
    Recorder& k = Add(killer, "k");
    Frame();
    Take();
    bool foundDuringFrame = false;
    k.onUpdate = [&](Recorder& self) {
        // Find still returns an object whose destruction is pending, so IsDestroyed is needed to
        // tell it apart from a live one.
        if (SceneObject* t = self.Scene().Find(targetId); t != nullptr && !t->IsDestroyed()) {
            self.Scene().Destroy(*t);
            foundDuringFrame =
                self.Scene().Find(targetId) != nullptr && self.Scene().Find(childId) != nullptr;
        }
    };
    // The killer updates after the target, so the target updates once more in this frame;
    // the child, created before the killer too, likewise. From then on nothing of them runs.
    Frame();
    EXPECT_TRUE(foundDuringFrame);
    // Neither t.late nor c.late appears: Destroy stops their hooks for the rest of the frame,
    // while the killer still gets its own. At the end the whole subtree is disabled before any of
    // it is destroyed.
    EXPECT_EQ(Take(), (Lines{"t.update", "c.update", "k.update", "k.late", "t.disable", "c.disable",
                             "t.destroy", "c.destroy"}));
    EXPECT_EQ(scene.Find(targetId), nullptr);
    EXPECT_EQ(scene.Find(childId), nullptr);
}

TEST_F(SceneLifecycle, ImmediateDestructionInsideHooksIsSafe) {
    SceneObject& self = scene.CreateObject("Self");
    SceneObject& later = scene.CreateObject("Later");
    Recorder& s = Add(self, "s");
    Recorder& l = Add(later, "l");
    Frame();
    Take();
    const ObjectId laterId = later.Id();
    // Destroys itself and an object that would have updated after it in the same loop.
    s.onUpdate = [&, laterId](Recorder& r) {
        SceneManager& owner = r.Scene();
        // Later is removed while the update loop has yet to reach it, so the loop must cope with
        // entries that disappear ahead of it and, after the next call, with the loss of the entry
        // it is running.
        owner.DestroyImmediate(*owner.Find(laterId));
        owner.DestroyImmediate(r.Object());
    };
    (void)l;
    Frame();
    // No l.update and no late lines follow, since both objects are gone before their turn.
    EXPECT_EQ(Take(), (Lines{"s.update", "l.disable", "l.destroy", "s.disable", "s.destroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneLifecycle, ComponentsMadeDuringAFrameStartInTheNext) {
    SceneObject& spawner = scene.CreateObject("Spawner");
    Recorder& s = Add(spawner, "s");
    Frame();
    Take();
    bool spawned = false;
    s.onUpdate = [&](Recorder& r) {
        // Without this guard each frame would create another object.
        if (spawned) return;
        spawned = true;
        SceneObject& made = r.Scene().CreateObject("Made");
        made.AddComponent<Recorder>(journal, "m");
    };
    Frame();
    // The new component is created and enabled on the spot, but gets neither an update nor a late
    // update in the frame that made it. Its start comes first in the next frame, even before the
    // spawner's update.
    EXPECT_EQ(Take(), (Lines{"s.update", "m.create", "m.enable", "s.late"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"m.start", "s.update", "m.update", "s.late", "m.late"}));
}

TEST_F(SceneLifecycle, BuildHoldsHooksBackUntilFieldsAreSet) {
    Recorder* made = nullptr;
    int seenField = -1;
    scene.Build([&] {
        SceneObject& root = scene.CreateObject("Root");
        SceneObject& child = scene.CreateObject("Child", &root);
        made = &Add(child, "c");
        // Setting the action after Add works here because the object stays inactive during Build.
        // The create hook runs when the callback has returned, and by then it finds the action.
        made->onCreate = [&](Recorder&) { seenField = 7; };
        EXPECT_FALSE(child.ActiveInHierarchy());
        EXPECT_TRUE(journal.empty());
    });
    EXPECT_EQ(seenField, 7);
    EXPECT_EQ(Take(), (Lines{"c.create", "c.enable"}));
}

TEST_F(SceneLifecycle, HooksHangingChildrenOnADyingObjectTakeThemAlong) {
    SceneObject& dying = scene.CreateObject("Dying");
    Recorder& d = Add(dying, "d");
    // The orphan is attached while its new parent is already being destroyed. Children therefore
    // have to be looked up again after the disable hooks; otherwise the orphan would survive and
    // the object count would not reach 0.
    d.onDisable = [&](Recorder& r) {
        SceneObject& orphan = r.Scene().CreateObject("Orphan");
        orphan.AddComponent<Recorder>(journal, "o");
        orphan.SetParent(&r.Object());
    };
    Take();
    scene.DestroyImmediate(dying);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // Hung under an inactive (dying) parent, the orphan is disabled at once, then destroyed with it.
    EXPECT_EQ(Take(), (Lines{"d.disable", "o.create", "o.enable", "o.disable", "d.destroy", "o.destroy"}));
}

TEST_F(SceneLifecycle, DestroyingOneComponentLeavesItsObject) {
    SceneObject& object = scene.CreateObject("A");
    Recorder& first = Add(object, "first");
    Add(object, "second");
    Frame();
    Take();
    // The component stays readable until the frame ends, so IsDestroyed can be asked here. After
    // the next frame the reference must not be used.
    scene.Destroy(first);
    EXPECT_TRUE(first.IsDestroyed());
    Frame();
    // The destroyed component gets no update in this frame, while its neighbour runs as usual.
    EXPECT_EQ(Take(), (Lines{"second.update", "second.late", "first.disable", "first.destroy"}));
    EXPECT_EQ(object.ComponentCount(), 1u);
    EXPECT_EQ(object.GetComponent<Recorder>(), object.GetComponents<Recorder>().front());
}

TEST_F(SceneLifecycle, PauseAndFocusReachOnlyLiveComponents) {
    struct Listener : Component {
        std::vector<std::string>* log;
        explicit Listener(std::vector<std::string>* l) : log(l) {}
        void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
        void OnApplicationFocus(bool focused) override { log->push_back(focused ? "focus" : "blur"); }
    };
    // This log is local and ends before the fixture's scene does, so Listener must not write to it
    // from a disable or destroy hook.
    Lines heard;
    scene.CreateObject("On").AddComponent<Listener>(&heard);
    SceneObject& off = scene.CreateObject("Off");
    off.AddComponent<Listener>(&heard);
    off.SetActive(false);
    scene.BroadcastApplicationPause(true);
    scene.BroadcastApplicationFocus(false);
    scene.BroadcastApplicationPause(false);
    // Three broadcasts give three lines: the component on the inactive object hears none of them.
    EXPECT_EQ(heard, (Lines{"pause", "blur", "resume"}));
}

TEST_F(SceneLifecycle, DestructionOfTheSceneRunsEveryHook) {
    {
        SceneManager local;
        SceneObject& a = local.CreateObject("A");
        a.AddComponent<Recorder>(journal, "a");
        local.CreateObject("B", &a).AddComponent<Recorder>(journal, "b");
        Take();
    }
    // Leaving the block destroys the scene. All objects are disabled before the first one is
    // destroyed, parent before child in both rounds.
    EXPECT_EQ(Take(), (Lines{"a.disable", "b.disable", "a.destroy", "b.destroy"}));
}

}  // namespace
}  // namespace platform
