// Every built data file, read with the game's readers: it writes back byte for byte, it dumps
// as JSON, and damaged copies (cut short anywhere, or claiming more records than they hold) are
// refused with a DataError naming the file, never a crash. Run over the real build
// ($GAME_RESOURCES) and over a tiny content set built here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/DataError.h"
#include "data/FormationManager.h"
#include "tools/DataBuild.h"
#include "tools/DataDump.h"
#include "tools/DataFile.h"
#include "tools/GameTool.h"
#include "tools/TempDir.h"
#include "tools/TinyContent.h"

namespace tools {
namespace {

using testing::TempDir;

// The real resources, or the tiny content built into a temporary folder.
class BuiltResources {
public:
    // The path is worked out once, on the first call. An unset variable gives an empty path
    // instead of throwing, and SetUp turns that into a failed test through its ASSERT_FALSE.
    static const std::filesystem::path& Real() {
        static const std::filesystem::path path = [] {
            const char* env = std::getenv("GAME_RESOURCES");
            return std::filesystem::path(env != nullptr ? env : "");
        }();
        return path;
    }
    static const std::filesystem::path& Tiny() {
        // Function-local statics run in order on the first call and then stay, so one build serves
        // every test in the process. The folder has to come before the build that writes into it,
        // and the path comes last because it depends on whether the build succeeded.
        static TempDir dir;
        static const bool built = [] {
            testing::TinyContent().Write(dir.Path() / "content");
            DataBuild build(dir.Path() / "content");
            // A failed build leaves the returned path empty, so a caller must check empty() before
            // using it, as each test here does with ASSERT_FALSE.
            if (!build.Run()) return false;
            build.WriteTo(dir.Path() / "Resources");
            return true;
        }();
        static const std::filesystem::path path = built ? dir.Path() / "Resources" : std::filesystem::path();
        return path;
    }
};

std::filesystem::path FileOf(const std::filesystem::path& resources, DataFileKind kind) {
    return resources / "DB" / (std::string(InfoOf(kind).name) + ".bytes");
}

// Campaign levels find their formations in the formation table, as at launch.
void LoadFormationsFrom(const std::filesystem::path& resources) {
    // The manager is a single shared instance, while the cases alternate between the real and the
    // tiny resources. SetUp therefore loads the formations again for each case, from the same
    // folder as the file under test.
    auto file = FileOf(resources, DataFileKind::F);
    data::FormationManager::Instance().LoadDatas(ReadWholeFile(file), file.string());
}

struct FileCase {
    const char* set;
    DataFileKind kind;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing case. It has to stay in the same namespace as FileCase.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.set << " " << InfoOf(c.kind).name;
}

class EveryBuiltFile : public ::testing::TestWithParam<FileCase> {
protected:
    // A fatal ASSERT here keeps GoogleTest from running the test body, so the tests can rely on
    // bytes_ holding a file that exists.
    void SetUp() override {
        // Wrapping the name in std::string compares the text; comparing the two char pointers
        // would compare addresses.
        resources_ = std::string(GetParam().set) == "real" ? BuiltResources::Real() : BuiltResources::Tiny();
        ASSERT_FALSE(resources_.empty())
            << "no built data (GAME_RESOURCES unset, or the tiny content failed)";
        file_ = FileOf(resources_, GetParam().kind);
        ASSERT_TRUE(std::filesystem::exists(file_)) << file_ << " has not been built";
        bytes_ = ReadWholeFile(file_);
        LoadFormationsFrom(resources_);
    }

    // The read must fail with a DataError that names the file.
    void ExpectRefused(const std::vector<uint8_t>& bytes, const std::string& what) const {
        // There are three ways to fail: the bytes are accepted, the DataError does not contain the
        // path, or something else is thrown. The first matching handler wins, so the DataError one
        // stands ahead of the general one. The failures are non-fatal, so a caller that loops has
        // to stop by itself.
        try {
            DataFile::Parse(GetParam().kind, bytes, file_.string());
            ADD_FAILURE() << what << ": accepted";
        } catch (const core::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(file_.string()), std::string::npos)
                << what << ": " << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << ": not a DataError: " << e.what();
        }
    }

    std::filesystem::path resources_;
    std::filesystem::path file_;
    std::vector<uint8_t> bytes_;
};

TEST_P(EveryBuiltFile, WritesBackByteForByte) {
    DataFile file = DataFile::Parse(GetParam().kind, bytes_, file_.string());
    // Without this an empty table would pass, since nothing read and nothing written would match
    // too.
    EXPECT_GT(file.RecordCount(), 0);
    EXPECT_EQ(file.Serialize(), bytes_);
}

TEST_P(EveryBuiltFile, DumpsOneJsonEntryPerRecord) {
    DataFile file = DataFile::Parse(GetParam().kind, bytes_, file_.string());
    auto json = nlohmann::json::parse(DumpDataFile({GetParam().kind, file_}, true));
    ASSERT_TRUE(json.is_array());
    EXPECT_EQ(static_cast<int32_t>(json.size()), file.RecordCount());
}

TEST_P(EveryBuiltFile, RefusesEveryTruncation) {
    const size_t size = bytes_.size();
    // Every cut of a small file; of a large one, the first and last bytes and a spread between.
    const size_t stride = size <= 4096 ? 1 : size / 997;
    // The step is 1 up to 4096 bytes. Above that, cuts from 64 on move by size / 997, so 40,000
    // bytes go in steps of 40 and the file takes about a thousand parses instead of 40,000. The
    // step cannot be zero, because the division is used only above 4096.
    for (size_t cut = 0; cut < size; cut += (cut < 64 || cut + 64 >= size) ? 1 : stride) {
        // The byte at index cut is left out: cut 0 gives an empty file, and the last cut lacks
        // just one byte. The whole file is not tried here, as it would rightly be accepted.
        std::vector<uint8_t> shorter(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(cut));
        ExpectRefused(shorter, "cut at " + std::to_string(cut) + " of " + std::to_string(size));
        // ExpectRefused records its failures without stopping, so without this return one faulty
        // reader could report thousands of cuts.
        if (::testing::Test::HasFailure()) return;
    }
}

TEST_P(EveryBuiltFile, RefusesACountLargerThanTheData) {
    std::vector<uint8_t> bigger = bytes_;
    // Three kinds start with a four-byte count and the rest with a count of one byte, so the
    // damage has to be done in a different place.
    const bool byteCount = GetParam().kind != DataFileKind::N && GetParam().kind != DataFileKind::CD &&
                           GetParam().kind != DataFileKind::RS;
    if (byteCount) {
        // Adding one to 255 would wrap the byte to 0 and claim fewer records instead of more.
        ASSERT_LT(bigger[0], 255);
        bigger[0] += 1;
    } else {
        // Index 3 is the highest byte of a little-endian count, so 0x10 there means at least
        // 0x10000000, or 268,435,456. A reader that reserved memory before comparing the count
        // with the data would ask for all of it.
        bigger[3] = 0x10;  // about 268 million records
    }
    ExpectRefused(bigger, "count raised");
    // The opposite damage: the count is right and every record can be read, so only a check that
    // reading ended exactly at the end of the data can refuse it.
    std::vector<uint8_t> longer = bytes_;
    longer.push_back(0);
    ExpectRefused(longer, "a trailing byte");
}

std::vector<FileCase> AllCases() {
    std::vector<FileCase> cases;
    for (const char* set : {"real", "tiny"})
        for (const auto& info : kDataFiles) cases.push_back({set, info.kind});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, EveryBuiltFile, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs each name to be unique. The set in front keeps the two cases
                             // of one kind apart, as in tiny_TI and real_TI.
                             return std::string(info.param.set) + "_" +
                                    std::string(InfoOf(info.param.kind).name);
                         });

TEST(DataDump, FormationShapesAreDrawnAsAuthored) {
    const auto& resources = BuiltResources::Tiny();
    ASSERT_FALSE(resources.empty());
    auto json = nlohmann::json::parse(DumpDataFile(ResolveDumpTarget("DB/F", resources), false));
    // The tiny formations: two sub-formations of two slots round the commander, in every shape.
    // Sub-formations are numbered in file order; both have two slots, so the drawing keeps them.
    for (const auto& formation : json) {
        ASSERT_EQ(formation["Shapes"].size(), 8u);
        for (const auto& shape : formation["Shapes"]) {
            // The seven rows are joined so that the marks are counted over the whole drawing,
            // wherever they stand.
            std::string all;
            for (const auto& row : shape) all += row.get<std::string>();
            EXPECT_EQ(std::count(all.begin(), all.end(), 'C'), 1) << shape;
            EXPECT_EQ(std::count(all.begin(), all.end(), '1'), 2) << shape;
            EXPECT_EQ(std::count(all.begin(), all.end(), '2'), 2) << shape;
            // Row 3, column 3 is the centre of the 7 by 7 drawing; the authored row "..1C2.." has
            // its C at index 3.
            EXPECT_EQ(shape[3].get<std::string>().substr(3, 1), "C") << shape;
        }
    }
}

TEST(DataDump, CampaignShapesOnlyWithTheFlag) {
    const auto& resources = BuiltResources::Tiny();
    ASSERT_FALSE(resources.empty());
    auto plain = nlohmann::json::parse(DumpDataFile(ResolveDumpTarget("DB/CD", resources), false));
    auto drawn = nlohmann::json::parse(DumpDataFile(ResolveDumpTarget("DB/CD", resources), true));
    EXPECT_FALSE(plain[0]["FDataList"][0].contains("Shape"));
    ASSERT_TRUE(drawn[0]["FDataList"][0].contains("Shape"));
    EXPECT_EQ(drawn[0]["FDataList"][0]["Shape"].size(), 7u);
    // The level's second entry is authored as LONG_BOW, and CMD_ARCHER_1 is the commander whose
    // tiny formation carries that troop.
    EXPECT_EQ(drawn[0]["FDataList"][1]["WBType"], "CMD_ARCHER_1");
}

TEST(DataDump, ResolvesResourcePathsAndFilePaths) {
    const auto& resources = BuiltResources::Tiny();
    ASSERT_FALSE(resources.empty());
    for (const char* path : {"DB/TI", "TI", "DB/TI.bytes"}) {
        auto target = ResolveDumpTarget(path, resources);
        EXPECT_EQ(target.kind, DataFileKind::TI) << path;
        EXPECT_EQ(target.file, FileOf(resources, DataFileKind::TI)) << path;
    }
    // A full file path must resolve by itself, so the resources folder passed along is one that
    // should not matter.
    auto byFile = ResolveDumpTarget(FileOf(resources, DataFileKind::FAI).string(), "/nowhere");
    EXPECT_EQ(byFile.kind, DataFileKind::FAI);

    TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is resolved.
    std::ofstream(dir.Path() / "mystery.bytes") << "x";
    EXPECT_THROW(ResolveDumpTarget((dir.Path() / "mystery.bytes").string(), resources), core::DataError);
    EXPECT_THROW(ResolveDumpTarget("DB/TAT_1", resources), core::DataError);
    // The name is a known one, but this folder holds only mystery.bytes, so the table's file is
    // not there.
    EXPECT_THROW(ResolveDumpTarget("DB/TI", dir.Path()), core::DataError);
}

// The arguments are taken by value because argv needs writable char pointers. They point into
// args, which outlives the call. Both out and err are replaced on each run, so a second call
// leaves nothing of the first.
int RunTool(std::vector<std::string> args, std::string& out, std::string& err) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = RunGameTool(static_cast<int>(argv.size()), argv.data());
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return status;
}

TEST(GameTool, DumpPrintsJsonAndFailsCleanlyOnBadBytes) {
    const auto& resources = BuiltResources::Tiny();
    ASSERT_FALSE(resources.empty());
    std::string out, err;
    ASSERT_EQ(RunTool({"gametool", "dump", "--resources", resources.string(), "DB/BL"}, out, err), 0) << err;
    EXPECT_EQ(nlohmann::json::parse(out)[1]["MType"], "NORMAL_SINGLE_ARROW_T_BOW");

    TempDir dir;
    auto bytes = ReadWholeFile(FileOf(resources, DataFileKind::BL));
    // The tiny table has two bullets, so losing three bytes from the end damages the second one.
    // Records are counted from 0, hence the "record 1" expected below.
    bytes.resize(bytes.size() - 3);
    // Binary mode keeps line-end translation from changing the bytes on Windows, which would
    // damage the file in a second way.
    std::ofstream(dir.Path() / "BL.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(RunTool({"gametool", "dump", (dir.Path() / "BL.bytes").string()}, out, err), 1);
    EXPECT_NE(err.find("BL.bytes"), std::string::npos) << err;
    EXPECT_NE(err.find("record 1"), std::string::npos) << err;
}

TEST(GameTool, BuildWritesTheTablesOrExplainsWhyNot) {
    TempDir dir;
    testing::TinyContent content;
    content.Write(dir.Path() / "content");
    std::string out, err;
    auto resources = dir.Path() / "Resources";
    ASSERT_EQ(RunTool({"gametool", "build", "--content", (dir.Path() / "content").string(), "--out",
                       resources.string()},
                      out, err),
              0)
        << err;
    EXPECT_NE(out.find("Built 9 data files"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(resources / "DB" / "F.bytes"));

    // An empty name list is the one fault; the second Write replaces the tables in the same
    // folder, so everything else still passes.
    content.names = nlohmann::json::array();
    content.Write(dir.Path() / "content");
    EXPECT_EQ(RunTool({"gametool", "build", "--content", (dir.Path() / "content").string(), "--out",
                       resources.string()},
                      out, err),
              1);
    EXPECT_NE(err.find("names.json: at least one"), std::string::npos) << err;
    EXPECT_NE(err.find("nothing was written"), std::string::npos) << err;
}

}  // namespace
}  // namespace tools
