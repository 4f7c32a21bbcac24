/*
 * Checks how templates, read from JSON or built in code, become live scene objects, and how
 * SceneManager replaces one scene with another. A test writes JSON under a scratch folder,
 * Resources turns a path into a cached template, and Instantiate builds the object tree from it.
 * Countdown components note their field value at creation, which shows the order of configuring
 * and creating. Resources and ComponentTypes are shared by the whole process, so the fixture
 * redirects the resource roots and restores them afterwards, while each test has its own
 * SceneManager.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/Resources.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A component with a template field, recording what it saw when it was created.
class Countdown : public Component {
public:
    float duration = 0.0f;
    // Stays at -1 until OnCreate runs, so "not created" can be told from "created with the default
    // duration of 0".
    float durationAtCreate = -1.0f;

protected:
    // Takes "Duration" if the template gives it. The mere presence of "Fail", whatever its value,
    // throws, which lets a test see how a component's error is reported.
    void Configure(const nlohmann::json& fields) override {
        if (fields.contains("Duration")) duration = fields["Duration"].get<float>();
        if (fields.contains("Fail")) throw std::runtime_error("bad field");
    }
    // Copies the value as it stands at this moment; if the fields were applied later, the copy
    // would still hold 0.
    void OnCreate() override { durationAtCreate = duration; }
};

// Points the resource loader at a scratch resource root and content root for one test.
class TemplateFiles : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("templates-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base / "Resources");
        fs::create_directories(base / "content");
        // The old roots must be read before the two setters below replace them.
        savedRoot = Resources::Instance().Root();
        savedContent = Resources::Instance().ContentRoot();
        Resources::Instance().SetRoot(base / "Resources");
        Resources::Instance().SetContentRoot(base / "content");
        // The "type" strings in the JSON are looked up by this name, so it has to be registered
        // before a template using it is loaded.
        ComponentTypes::Instance().Register<Countdown>("Countdown");
    }
    void TearDown() override {
        // Drops cached templates that nobody holds, so that a later test using the same path does
        // not get one read from this scratch folder.
        Resources::Instance().UnloadUnusedAssets();
        Resources::Instance().SetRoot(savedRoot);
        Resources::Instance().SetContentRoot(savedContent);
        fs::remove_all(base);
    }
    // The path is relative to the scratch base, so it starts with "content/" or "Resources/". An
    // existing file is replaced, and the temporary stream closes at the end of the statement, so
    // the text can be loaded straight afterwards.
    void Write(const fs::path& relative, const std::string& text) {
        fs::create_directories((base / relative).parent_path());
        std::ofstream(base / relative) << text;
    }

    fs::path base, savedRoot, savedContent;
    // GoogleTest builds a new fixture for each test, so no objects carry over from one to the
    // next.
    SceneManager scene;
};

TEST_F(TemplateFiles, JsonTemplateBuildsTheTreeWithFieldsBeforeCreation) {
    Write("content/templates/Prefabs/Effect.json", R"({
        "name": "Effect", "layer": 5, "position": [1, 2, 3], "euler": [0, 0, 90], "scale": 2,
        "components": [{"type": "Countdown", "Duration": 2.5}],
        "children": [{"name": "Glow", "active": false, "components": [{"type": "Countdown"}]},
                     {"name": "Ring", "layer": 3}]
    })");
    auto effect = Resources::Instance().LoadTemplate("Prefabs/Effect");
    ASSERT_NE(effect, nullptr);
    // Compares pointers: the second load must return the same template, not an equal copy.
    EXPECT_EQ(Resources::Instance().LoadTemplate("Prefabs/Effect"), effect);  // cached

    SceneObject& parent = scene.CreateObject("Parent");
    // The position passed here replaces the template's [1, 2, 3], so x is expected to be 10.
    SceneObject& made = scene.Instantiate(*effect, &parent, {10, 0, 57}, Quat(1, 0, 0, 0));
    EXPECT_EQ(made.Name(), "Effect");
    EXPECT_EQ(made.Parent(), &parent);
    EXPECT_EQ(made.Layer(), 5);
    EXPECT_FLOAT_EQ(made.GetTransform().Position().x, 10.0f);
    // A single number for "scale" applies to y as well; no array is needed.
    EXPECT_FLOAT_EQ(made.GetTransform().LocalScale().y, 2.0f);
    Countdown* countdown = made.GetComponent<Countdown>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_FLOAT_EQ(countdown->durationAtCreate, 2.5f);

    SceneObject* glow = made.FindChild("Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_EQ(glow->Layer(), 5);  // children take the layer of their parent unless they name one
    EXPECT_EQ(glow->GetComponent<Countdown>()->durationAtCreate, -1.0f);  // inactive: not created yet
    EXPECT_EQ(made.FindChild("Ring")->Layer(), 3);

    // The position given to Instantiate wins over the template's own; the template stays as it was.
    SceneObject& again = scene.Instantiate(*effect);
    EXPECT_FLOAT_EQ(again.GetTransform().Position().x, 1.0f);
}

TEST_F(TemplateFiles, NestedTemplatesAndBuiltResourcesComeFirst) {
    Write("content/templates/Prefabs/Inner.json",
          R"({"name": "Inner", "components": [{"type": "Countdown", "Duration": 1}]})");
    // Outer gives no "name", so its object is called after the last part of its path. The nested
    // reference does give one, and "Renamed" replaces the "Inner" of the template it points to.
    Write("content/templates/Prefabs/Outer.json",
          R"({"children": [{"template": "Prefabs/Inner", "name": "Renamed"}]})");
    // A built copy under the resource root takes precedence over the authored one.
    Write("Resources/Prefabs/Inner.json",
          R"({"name": "Inner", "components": [{"type": "Countdown", "Duration": 9}]})");
    // The pointer returned by LoadTemplate is a temporary that lives until the end of this
    // statement, long enough for Instantiate to use the template.
    SceneObject& outer = scene.Instantiate(*Resources::Instance().LoadTemplate("Prefabs/Outer"));
    EXPECT_EQ(outer.Name(), "Outer");
    SceneObject* inner = outer.FindChild("Renamed");
    ASSERT_NE(inner, nullptr);
    // The authored file says 1 and the built one 9, so 9 shows which was read, also when the
    // template is reached through a nested reference.
    EXPECT_FLOAT_EQ(inner->GetComponent<Countdown>()->duration, 9.0f);
}

TEST_F(TemplateFiles, MalformedTemplatesFailWithTheirNameAndPlace) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each row pairs a faulty template with a part of its error. The unnamed root takes "Bad" from
    // the file name, hence 'Bad/Kid' in the first row. The row that names "Prefabs/Bad" refers to
    // itself and would recurse forever without a depth limit.
    const Case cases[] = {
        {R"({"children": [{"name": "Kid", "layer": 40}]})",
         "object 'Bad/Kid': \"layer\" must be an integer 0..31"},
        {R"({"colour": 3})", "unknown key \"colour\""},
        {R"({"position": [1, 2]})", "\"position\" must be an array of 3 numbers"},
        {R"({"components": [{"Duration": 1}]})", "every component needs a \"type\" string"},
        {R"({"rotation": [0, 0, 0, 1], "euler": [0, 0, 0]})", "not both"},
        {R"({"components": [{"type": "NoSuchThing"}]})", "unknown component type 'NoSuchThing'"},
        {R"({"components": [{"type": "Countdown", "Fail": true}]})", "component 'Countdown': bad field"},
        {R"({"template": "Prefabs/Missing"})", "no template at 'Prefabs/Missing'"},
        {R"({"template": "Prefabs/Bad"})", "templates nest too deep"},
        {"{not json", "is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // All cases reuse one path, so the template cached for the previous case has to go or the
        // new file would not be read.
        Resources::Instance().UnloadUnusedAssets();
        Write("content/templates/Prefabs/Bad.json", c.json);
        // Loading and instantiating share one try block, so an error counts whichever of the two
        // steps raises it.
        try {
            auto made = Resources::Instance().LoadTemplate("Prefabs/Bad");
            scene.Instantiate(*made);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            // The message must also name the template being loaded, whatever the fault in it is.
            EXPECT_NE(std::string(e.what()).find("Prefabs/Bad"), std::string::npos) << e.what();
        }
    }
    // Asking directly for a missing template gives null, whereas a missing one referenced from
    // inside another template is an error, as in the table above.
    EXPECT_EQ(Resources::Instance().LoadTemplate("Prefabs/Nowhere"), nullptr);
    EXPECT_EQ(Resources::Instance().LoadTemplate("../etc/passwd"), nullptr);
}

TEST_F(TemplateFiles, BuildersRegisteredInCodeAreFoundByPath) {
    auto builder = ObjectTemplate::FromBuilder("Prefabs/Coded", "Coded", [](SceneObject& root) {
        Countdown& c = root.AddComponent<Countdown>();
        c.duration = 4.0f;  // set before the creation hook runs
        root.Scene().CreateObject("Part", &root);
    });
    Resources::Instance().RegisterTemplate("Prefabs/Coded", builder);
    // A file at the same path, to show that the registered builder wins: the object is called
    // "Coded", not "FromFile".
    Write("content/templates/Prefabs/Coded.json", R"({"name": "FromFile"})");
    SceneObject& made = scene.Instantiate(*Resources::Instance().LoadTemplate("Prefabs/Coded"));
    EXPECT_EQ(made.Name(), "Coded");
    // The duration is assigned after AddComponent has returned, so 4 here proves that OnCreate
    // waits until the builder is done; run inside AddComponent, it would have recorded 0.
    EXPECT_FLOAT_EQ(made.GetComponent<Countdown>()->durationAtCreate, 4.0f);
    EXPECT_NE(made.FindChild("Part"), nullptr);
}

TEST_F(TemplateFiles, LoadingASceneReplacesAllButTheKeptObjects) {
    SceneObject& kept = scene.CreateObject("Kept");
    SceneObject& keptChild = scene.CreateObject("KeptChild", &kept);
    // Marking the child keeps its root "Kept", and with it the whole tree.
    scene.KeepOnSceneLoad(keptChild);  // applies to the root
    scene.CreateObject("Dropped");
    // "Menu" is built by code, while "War" is not registered and comes from the JSON file under
    // Scenes, whose "objects" become root objects.
    scene.RegisterScene(
        "Menu", [](SceneManager& s) { s.CreateObject("MenuRoot").AddComponent<Countdown>().duration = 3; });
    Write("content/templates/Scenes/War.json", R"({"objects": [{"name": "Field"}, {"name": "Camera"}]})");

    std::vector<std::string> loaded;
    scene.AddSceneLoadedListener([&](const std::string& name) { loaded.push_back(name); });
    scene.LoadScene("Menu");
    EXPECT_NE(scene.FindByPath("Dropped"), nullptr);  // not before the next frame
    // LoadScene only queues the change; the old objects go and the new ones appear here.
    scene.BeginFrame();
    EXPECT_EQ(scene.ActiveSceneName(), "Menu");
    EXPECT_EQ(scene.FindByPath("Dropped"), nullptr);
    EXPECT_NE(scene.FindByPath("Kept/KeptChild"), nullptr);
    ASSERT_NE(scene.FindByPath("MenuRoot"), nullptr);
    EXPECT_FLOAT_EQ(scene.FindByPath("MenuRoot")->GetComponent<Countdown>()->durationAtCreate, 3.0f);

    // Switches at once, without waiting for a frame.
    scene.LoadSceneNow("War");
    EXPECT_EQ(scene.FindByPath("MenuRoot"), nullptr);
    EXPECT_NE(scene.FindByPath("Field"), nullptr);
    EXPECT_NE(scene.FindByPath("Camera"), nullptr);
    // The keep mark is not used up by the first load; it still holds for the second.
    EXPECT_NE(scene.FindByPath("Kept"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu", "War"}));

    // An unknown name fails at the call itself, not at the next frame, and the current scene stays
    // active.
    EXPECT_THROW(scene.LoadScene("Nowhere"), std::runtime_error);
    EXPECT_EQ(scene.ActiveSceneName(), "War");
}

TEST_F(TemplateFiles, UnusedAssetsAreDroppedAndReloaded) {
    Write("content/templates/Prefabs/A.json", R"({"name": "A"})");
    auto held = Resources::Instance().LoadTemplate("Prefabs/A");
    // `held` still refers to the template, so nothing counts as unused; once it is reset, the same
    // call drops exactly one.
    EXPECT_EQ(Resources::Instance().UnloadUnusedAssets(), 0u);
    held.reset();
    EXPECT_EQ(Resources::Instance().UnloadUnusedAssets(), 1u);
    // The new text is seen only because the cached template was dropped; otherwise the name would
    // still be "A".
    Write("content/templates/Prefabs/A.json", R"({"name": "A2"})");
    SceneObject& made = scene.Instantiate(*Resources::Instance().LoadTemplate("Prefabs/A"));
    EXPECT_EQ(made.Name(), "A2");
}

}  // namespace
}  // namespace platform
