/*
 * Runs a batch of seeded battles between two armies, prints a summary and writes JSON, CSV and
 * replays on request. RunBattles checks the options, loads the tables, builds both armies into a
 * Batch and fights it either in its own process or through FightInProcesses, which forks the jobs
 * and reads their results back as text lines over pipes. Either way Fight plays one battle by its
 * index and one BattleSummary collects the records. The battle managers are process-wide, so
 * battles run in parallel as processes, not threads.
 */
#include "tools/battle/BattleCommand.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "ai/BattleTables.h"
#include "ai/E2WarCampaignManger.h"
#include "battle/replay/ReplayFile.h"
#include "battle/war/WarManager.h"
#include "data/WarBaseManager.h"
#include "platform/EngineRandom.h"
#include "platform/Resources.h"
#include "progress/VersionInfos.h"
#include "tools/ProgressBar.h"
#include "tools/balance/BalanceCommand.h"
#include "tools/balance/HeadlessMatch.h"
#include "tools/battle/ArmyNotation.h"
#include "tools/battle/BattleSummary.h"

namespace tools {
namespace {

// Everything a battle needs apart from its index. It is complete before the fork, so each child
// works on its own inherited copy.
struct Batch {
    BattleOptions options;
    std::vector<data::FormationWarData> playerArmy;
    std::vector<data::FormationWarData> opponentArmy;
    int32_t battleType = battle::WarManager::WAR_BATTLE_TYPE_NORMAL;
};

// Nine formations at `level`, the kinds walking the commander table from `firstKind`.
std::vector<data::FormationWarData> MixedArmy(int32_t level, int32_t firstKind, int32_t firstShape) {
    // Kinds and shapes both wrap around. With firstShape 3, slots 0 to 8 get shapes 3, 4, 5, 6, 7,
    // 0, 1, 2, 3.
    const auto& kinds = data::WarBaseManager::Instance().CommanderTypeList();
    std::vector<data::FormationWarData> army;
    for (int32_t slot = 0; slot < 9; ++slot)
        army.emplace_back(kinds[(firstKind + slot) % kinds.size], slot, level, (firstShape + slot) % 8);
    return army;
}

// The seed is the batch seed plus the index, so battle 7 of a batch seeded with 100 uses 107
// whichever process fights it.
BattleRecord Fight(const Batch& batch, int32_t index) {
    BattleRecord record;
    record.index = index;
    record.seed = batch.options.seed + static_cast<uint64_t>(index);
    // The start position as the war lifecycle draws it, from the seeded general stream.
    platform::EngineRandom::SeedAll(record.seed);
    // A drawn value of 0.4567 gives start index 457. The match seeds the streams again with the
    // same seed, so this draw does not shift the battle's own random numbers.
    record.startIndex =
        static_cast<int32_t>(std::lround(platform::EngineRandom::General().Value() * 1000.0f));
    const MatchBattle match{batch.playerArmy, batch.opponentArmy, record.startIndex, record.seed};
    const bool recording = !batch.options.recordDir.empty();
    battle::WarReplay replay;
    // The campaign option counts from 1 and the origin from 0. Without a campaign the option is 0
    // and is held at 0; the battle type tells that case from the first level.
    const battle::ReplayOrigin origin{progress::VersionInfos::VERSION_STR(), batch.battleType,
                                      std::max(0, batch.options.campaign - 1)};
    const MatchResult result = RunRecordedMatch(match, recording ? &replay : nullptr, origin);
    record.result = result.warResultType;
    record.ticks = result.endTick;
    record.playerSurvivors = result.playerSurvivors;
    record.opponentSurvivors = result.opponentSurvivors;
    if (recording) {
        // Index and seed in the name keep the files of one batch apart, even when several
        // processes write to the same directory. Battle 7 with seed 107 starts with
        // "battle-00007-seed-107".
        const auto file =
            std::filesystem::path(batch.options.recordDir) /
            fmt::format("battle-{:05}-seed-{}{}", index, record.seed, battle::ReplayFile::EXTENSION);
        if (auto status = battle::ReplayFile::Write(file, replay); !status)
            throw std::runtime_error(status.Message());
    }
    return record;
}

// The field order must match ParseLine, and the closing newline is what tells the parent that a
// record is complete.
std::string Line(const BattleRecord& r) {
    return fmt::format("{} {} {} {} {} {} {}\n", r.index, r.seed, r.startIndex,
                       static_cast<int32_t>(r.result), r.ticks, r.playerSurvivors, r.opponentSurvivors);
}

BattleRecord ParseLine(const std::string& line) {
    BattleRecord r;
    int32_t result = 0;
    // The %llu conversion needs exactly this type, which uint64_t is not on every platform, so the
    // seed is read here and then copied.
    unsigned long long seed = 0;
    if (std::sscanf(line.c_str(), "%d %llu %d %d %d %d %d", &r.index, &seed, &r.startIndex, &result, &r.ticks,
                    &r.playerSurvivors, &r.opponentSurvivors) != 7)
        throw std::runtime_error("a battle process sent \"" + line + "\"");
    r.seed = seed;
    r.result = static_cast<battle::WarResultType>(result);
    return r;
}

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text or be interrupted by a signal, so the loop goes
        // on from the bytes already sent.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("a battle process cannot report");
        done += static_cast<size_t>(n);
    }
}

// Battle i goes to process i % jobs; each reports one line per battle on its pipe ("error ..." if
// it fails), and the parent gathers them as they come.
void FightInProcesses(const Batch& batch, BattleSummary& summary, ProgressBar& bar) {
    const int32_t jobs = batch.options.jobs;
    std::vector<pid_t> children;
    std::vector<int> pipes;
    for (int32_t job = 0; job < jobs; ++job) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("cannot open a pipe to a battle process");
        // Buffered output is flushed before the fork; otherwise parent and child would both hold
        // it and it could be printed twice.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("cannot start a battle process");
        if (pid == 0) {
            ::close(fds[0]);
            int status = 0;
            try {
                // Stepping by jobs shares out the indices without any messages: with 3 jobs and 8
                // battles, process 1 fights 1, 4 and 7.
                for (int32_t i = job; i < batch.options.count; i += jobs)
                    WriteAll(fds[1], Line(Fight(batch, i)));
            } catch (const std::exception& e) {
                // Sending the error can itself throw. That exception is swallowed so the child
                // still reaches _exit and never runs on into the parent's code.
                try {
                    WriteAll(fds[1], std::string("error ") + e.what() + "\n");
                } catch (...) {
                }
                status = 1;
            }
            ::close(fds[1]);
            ::_exit(status);
        }
        ::close(fds[1]);
        // The parent has closed its copy of the write end before the next fork, so no later child
        // inherits it. The pipe therefore reaches end of file when its own child is done.
        children.push_back(pid);
        pipes.push_back(fds[0]);
    }
    // A read can stop in the middle of a line, so each job keeps its unfinished text here until
    // the rest arrives.
    std::vector<std::string> pending(static_cast<size_t>(jobs));
    std::vector<bool> open(static_cast<size_t>(jobs), true);
    std::string failure;
    for (int32_t openCount = jobs; openCount > 0;) {
        // The list is rebuilt each round from the pipes still open. If a signal interrupts poll,
        // revents is still 0 for all of them and the round does nothing.
        std::vector<pollfd> polls;
        for (int32_t job = 0; job < jobs; ++job)
            if (open[static_cast<size_t>(job)]) polls.push_back({pipes[static_cast<size_t>(job)], POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR)
            throw std::runtime_error("poll failed");
        for (const pollfd& p : polls) {
            // A hang-up is handled like data, because lines may still be waiting in the pipe and
            // the end of file has to be read to close it.
            if ((p.revents & (POLLIN | POLLHUP)) == 0) continue;
            const size_t job =
                static_cast<size_t>(std::find(pipes.begin(), pipes.end(), p.fd) - pipes.begin());
            char buffer[4096];
            const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
            if (n <= 0) {
                open[job] = false;
                --openCount;
                ::close(p.fd);
                continue;
            }
            pending[job].append(buffer, static_cast<size_t>(n));
            // One read may bring several lines or only part of one; complete lines are taken off
            // the front and the remainder waits.
            for (size_t end = pending[job].find('\n'); end != std::string::npos;
                 end = pending[job].find('\n')) {
                const std::string line = pending[job].substr(0, end);
                pending[job].erase(0, end + 1);
                if (line.rfind("error ", 0) == 0) {
                    // A failure is noted but the reading goes on, so the other children can finish
                    // instead of blocking on a full pipe. If several fail, the last message read
                    // is the one thrown.
                    failure = line.substr(6);
                    continue;
                }
                // With several processes the records arrive in the order they finish, not by
                // index.
                summary.Add(ParseLine(line));
                bar(summary.Battles(), batch.options.count);
            }
        }
    }
    // The children are waited for once all pipes have ended, and before a failure is thrown, so
    // none is left as a zombie.
    for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
    if (!failure.empty()) throw std::runtime_error(failure);
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    if (!file) throw std::runtime_error("could not write " + path);
}

}  // namespace

// Returns 0 after a finished batch and 2 for options it refuses. A battle that fails throws to the
// caller.
int RunBattles(const BattleOptions& options) {
    // Matrix mode hands over to the balance command with just the resource root and the JSON path;
    // the other battle options have no effect there.
    if (options.matrix) {
        BalanceOptions balance;
        balance.resources = options.resources;
        balance.jsonPath = options.jsonPath;
        return RunBalance(balance);
    }
    if (options.count < 1 || options.jobs < 1) {
        std::fprintf(stderr, "error: --count and --jobs must be at least 1\n");
        return 2;
    }
    if (!options.resources.empty()) platform::Resources::Instance().SetRoot(options.resources);
    // The tables come after the resource root, which decides where they are read from, and before
    // the armies, whose names are looked up in them. Loading ahead of the fork lets the children
    // inherit them.
    ai::BattleTables::Load();
    Batch batch;
    batch.options = options;
    try {
        batch.playerArmy = options.playerArmy.empty()
                               ? MixedArmy(options.level, 0, 0)
                               : ArmyNotation::Parse(options.playerArmy, options.level);
        // A campaign level supplies the opponent, so the opponent army option is not read in this
        // branch.
        if (options.campaign > 0) {
            auto& campaigns = ai::E2WarCampaignManger::Instance();
            campaigns.LoadData();
            if (options.campaign > campaigns.TotalCampaignsCount())
                throw std::invalid_argument(
                    fmt::format("the campaign has levels 1..{}", campaigns.TotalCampaignsCount()));
            const auto& level = campaigns.GetWarCampaignDataByLevelIndex(options.campaign - 1).FDataList;
            for (const auto& entry : level) batch.opponentArmy.push_back(entry);
            batch.battleType = battle::WarManager::WAR_BATTLE_TYPE_CAMPAIGN;
        } else {
            // The default opponent starts four kinds and three shapes further on than the default
            // player army, so the two are not set up alike slot by slot.
            batch.opponentArmy = options.opponentArmy.empty()
                                     ? MixedArmy(options.level, 4, 3)
                                     : ArmyNotation::Parse(options.opponentArmy, options.level);
        }
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
    // Created once before any battle, so every process finds the directory in place.
    if (!options.recordDir.empty()) std::filesystem::create_directories(options.recordDir);

    BattleSummary summary(ArmyNotation::Describe(batch.playerArmy),
                          ArmyNotation::Describe(batch.opponentArmy));
    ProgressBar bar;
    const auto start = std::chrono::steady_clock::now();
    // A single job fights in this process, without fork or pipes, and its records arrive in index
    // order.
    if (options.jobs == 1) {
        for (int32_t i = 0; i < options.count; ++i) {
            summary.Add(Fight(batch, i));
            bar(summary.Battles(), options.count);
        }
    } else {
        FightInProcesses(batch, summary, bar);
    }
    // This is elapsed time, not processor time: 100 battles in 10 s on 4 processes are 10
    // battles/s and 2.5 per process.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s\n%d battles in %.2f s on %d processes: %.1f battles/s, %.1f battles/s per process\n",
                summary.Text().c_str(), summary.Battles(), seconds, options.jobs, summary.Battles() / seconds,
                summary.Battles() / seconds / options.jobs);
    if (!options.jsonPath.empty()) {
        // Time and job count are added here because the summary is built from the armies and the
        // battle records alone.
        nlohmann::json json = summary.Json();
        json["seconds"] = seconds;
        json["jobs"] = options.jobs;
        WriteFile(options.jsonPath, json.dump(2) + "\n");
    }
    if (!options.csvPath.empty()) WriteFile(options.csvPath, summary.Csv());
    return 0;
}

}  // namespace tools
