/*
 * Plays each replay file against its recording, prints a line for each and folds the outcomes into
 * one exit status. The battle tables are loaded once, before the first replay is played over them.
 */
#include "app/ReplayVerify.h"

#include <cstdio>
#include <string>

#include "ai/BattleTables.h"
#include "battle/replay/ReplayFile.h"
#include "battle/replay/ReplayPlayback.h"

namespace app {

int VerifyReplays(const std::vector<std::filesystem::path>& files) {
    ai::BattleTables::Load();
    int status = 0;
    for (const auto& file : files) {
        // The try sits inside the loop, so a file the reader refuses sets the status and the
        // remaining files are still checked.
        try {
            const battle::WarReplay replay = battle::ReplayFile::Read(file);
            const battle::ReplayVerdict verdict = battle::ReplayPlayback::Verify(replay);
            std::string line = file.string() + ": " + verdict.Describe();
            if (!verdict.Verified() && !verdict.changedTables.empty())
                line += " (recorded over other tables: " + verdict.changedTables + ")";
            std::printf("%s\n", line.c_str());
            if (!verdict.Verified()) status = 1;
        } catch (const battle::ReplayError& e) {
            std::printf("%s\n", e.what());
            status = 1;
        }
    }
    std::fflush(stdout);
    return status;
}

}  // namespace app
