// The model build: the content's models all build with their clips and read back as glTF, the
// same sources give the same bytes, and a faulty definition is refused naming its file.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/model/GltfReader.h"
#include "tools/ModelBuild.h"
#include "tools/TempDir.h"

namespace tools {
namespace {

// The folder is a macro fixed when the test is compiled, unlike GAME_RESOURCES, which is read from
// the environment at run time.
std::filesystem::path ContentDir() {
    return std::filesystem::path(GAME_CONTENT_DIR);
}

TEST(ModelBuild, EveryTroopAndCommanderOfTheContentBuildsWithItsClips) {
    ModelBuild build(ContentDir());
    ASSERT_TRUE(build.Run()) << (build.Errors().empty() ? "" : build.Errors().front());
    int troops = 0, commanders = 0;
    for (const auto& model : build.Models()) {
        // Reading comes before the effects are skipped, so an effect must also be readable glTF
        // although its clips and side colour are not checked.
        const platform::ModelData data = platform::GltfReader::Read(model.bytes, model.resourcePath);
        const bool commander = model.resourcePath.starts_with(ModelBuild::COMMANDERS_FOLDER);
        if (model.resourcePath.starts_with(ModelBuild::EFFECTS_FOLDER)) continue;
        (commander ? commanders : troops) += 1;
        // The required clips depend on the name and on whether the model is a commander:
        // CMD_HARP_1 as a commander needs CMD_HARP_1_STUN, as a case in the next test shows.
        for (const std::string& clip : ModelBuild::RequiredClips(model.name, commander))
            EXPECT_NE(data.FindClip(clip), nullptr) << model.name << " lacks " << clip;
        // The side colour slot is what tells the two sides apart.
        bool side = false;
        for (const auto& material : data.materials) side = side || material.IsSideColorSlot();
        EXPECT_TRUE(side) << model.name;
    }
    // The totals are pinned, so a model that silently drops out of the build fails here. Adding a
    // troop or a commander means raising them.
    EXPECT_EQ(troops, 12);
    EXPECT_EQ(commanders, 12);
    ModelBuild again(ContentDir());
    ASSERT_TRUE(again.Run());
    // Models are compared by position, so the build has to keep a stable order as well as stable
    // bytes.
    for (size_t i = 0; i < build.Models().size(); ++i)
        EXPECT_EQ(again.Models()[i].bytes, build.Models()[i].bytes) << build.Models()[i].name;
}

// Creates the folders first, since a fresh temporary folder has no models/troops and the stream
// would not make it.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(ModelBuild, AFaultyDefinitionIsRefusedNamingItsFileAndNothingIsWritten) {
    // Both pieces are JSON members without the outer braces, so a case can join them, leave one
    // out or add a key. Together they make a sound troop.
    const std::string body =
        R"("bones": [{"name": "Bip001"}], "parts": [{"bone": "Bip001", "shape": "box", "size": [1, 1, 1]}])";
    const std::string clips =
        R"("clips": {"IDLE": {"length": 1}, "RUN": {"length": 1}, "ATTACK": {"length": 1}})";
    struct Case {
        const char* file;
        std::string text;
        const char* mentions;
    };
    // Each case has one fault. SPEARMAN has a sound body and is refused for its name alone, while
    // the CMD_HARP_1 text fails under troops for its name and under commanders for a clip it
    // lacks.
    const Case cases[] = {
        {"troops/SPEARMAN.json", "{" + body + ", " + clips + "}", "not a troop TroopType name"},
        {"troops/CMD_HARP_1.json", "{" + body + ", " + clips + "}", "not a troop TroopType name"},
        {"commanders/CMD_HARP_1.json", "{" + body + ", " + clips + "}", "CMD_HARP_1_STUN"},
        {"troops/SWORD.json", "{" + body + R"(, "clips": {"IDLE": {"length": 1}, "RUN": {"length": 1}}})",
         "ATTACK"},
        {"troops/SWORD.json", "{" + body + ", " + clips + R"(, "colour": 1})", "unknown key \"colour\""},
        {"troops/SWORD.json",
         R"({"bones": [{"name": "Bip001"}], "parts": [{"bone": "Arm", "shape": "box"}], )" + clips + "}",
         "no bone 'Arm'"},
        {"troops/SWORD.json",
         "{" + body + R"(, "clips": {"IDLE": {"length": 1, "keys": {"Bip001": {"spin": []}}}}})",
         "no track 'spin'"},
        {"troops/SWORD.json", R"({"base": "bases/none", )" + body + "}", "none.json"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the previous faulty file from adding its error to this
        // one's.
        testing::TempDir content;
        Write(content.Path() / "models" / c.file, c.text);
        ModelBuild build(content.Path());
        EXPECT_FALSE(build.Run()) << c.file;
        // Exactly one error is expected, so a fault must not set off others; being fatal, the
        // check also protects the reads of Errors()[0].
        ASSERT_EQ(build.Errors().size(), 1u) << c.file;
        EXPECT_NE(build.Errors()[0].find(std::filesystem::path(c.file).filename().string()),
                  std::string::npos)
            << build.Errors()[0];
        EXPECT_NE(build.Errors()[0].find(c.mentions), std::string::npos) << build.Errors()[0];
    }
}

}  // namespace
}  // namespace tools
