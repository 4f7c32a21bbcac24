// The game binary itself, run headless over the built data into a data folder of its own, must
// launch and end cleanly: status 0 and nothing from the sanitizers. In the sanitised build this
// is the run that shows the game can play a session under them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(HeadlessGame, LaunchesAndEndsCleanlyInItsOwnDataFolder) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("headless-game-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string command =
        std::string("'") + GAME_BINARY + "' --headless --data-dir '" + folder.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer;
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("Launch done"), std::string::npos) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(folder / "Storage.sqlite3"));
    std::filesystem::remove_all(folder);
}

}  // namespace
