#pragma once
// `game --verify --replay FILE...`: each replay played headless through the war's order of work
// and checked tick by tick against its recording, one line per file: "FILE: verified, N ticks,
// result R" or "FILE: diverges at tick T: ..." (with the battle tables that changed since it was
// recorded, if any), or the reader's refusal. Needs the resources; no engine, nothing drawn.
#include <filesystem>
#include <vector>

namespace app {

// 0 when every file verified; 1 on any divergence or unreadable file.
int VerifyReplays(const std::vector<std::filesystem::path>& files);

}  // namespace app
