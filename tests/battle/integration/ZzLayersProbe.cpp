// scratch probe, never committed
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "support/BattleDriver.h"
using testsupport::BattleDriver;
using testsupport::BattleSetup;
namespace {
// Folds the bytes in one at a time, xor before multiply as in FNV-1a, so their order matters. An
// empty range returns h unchanged, and passing an earlier result as h continues that hash.
uint64_t Fnv(const void* p, size_t n, uint64_t h = 1469598103934665603ull) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}
// Plays one battle and writes it as a single line, so two runs can be compared as text. The
// factors 4 and 8 are the element sizes in bytes and must follow the element types. Missing check
// values are printed as 0.
void Dump(FILE* f, const char* name, BattleSetup s) {
    auto o = BattleDriver(s).Run();
    uint64_t cv = Fnv(o.checkValues.data(), o.checkValues.size() * 4);
    uint64_t dg = Fnv(o.digests.data(), o.digests.size() * 8);
    std::fprintf(
        f,
        "%s ticks=%d result=%d player=%d surv=%d:%d checkhash=%016llx digesthash=%016llx first=%d,%d,%d "
        "last=%d\n",
        name, o.endTick, (int)o.warResultType, (int)o.playerWarResult, o.playerSurvivors, o.opponentSurvivors,
        (unsigned long long)cv, (unsigned long long)dg, o.checkValues.size() > 0 ? o.checkValues[0] : 0,
        o.checkValues.size() > 1 ? o.checkValues[1] : 0, o.checkValues.size() > 2 ? o.checkValues[2] : 0,
        o.checkValues.empty() ? 0 : o.checkValues.back());
}
}  // namespace
// Runs only when LAYERS_PROBE is set; its value is the path of the output file, which is
// overwritten.
TEST(ZzLayersProbe, Dump) {
    if (!std::getenv("LAYERS_PROBE")) GTEST_SKIP();
    BattleDriver::LoadTables();
    FILE* f = std::fopen(std::getenv("LAYERS_PROBE"), "w");
    BattleSetup d;
    d.playerArmy = BattleDriver::Army(9, 8, 0, 0);
    d.opponentArmy = BattleDriver::Army(9, 8, 4, 3);
    // Nine formations get the indices 0 to 8, one each.
    for (size_t i = 0; i < d.opponentArmy.size(); ++i) d.opponentArmy[i].ForLevelIndex = (int32_t)(i % 9);
    d.startIndex = 437;
    d.engineSeed = 20261223;
    d.playerSideAI = true;
    d.frameTime = 1.0f / 30.0f;
    Dump(f, "determinism_1/30", d);
    // The same battle and seed as above, changed only in its pacing, so the two lines can be held
    // against each other.
    BattleSetup h = d;
    h.headless = true;
    h.frameTime = 0.2f;
    Dump(f, "determinism_headless", h);
    for (int si : {0, 512}) {
        BattleSetup w;
        w.playerArmy = BattleDriver::Army(9, 8, 0, 0);
        w.opponentArmy = BattleDriver::Army(9, 8, 5, 2);
        w.startIndex = si;
        w.frameTime = 1.0f / 30.0f;
        // Gives the seeds 99 and 611.
        w.engineSeed = 99 + (uint64_t)si;
        w.playerSideAI = true;
        w.playEnding = true;
        Dump(f, ("whole_" + std::to_string(si)).c_str(), w);
    }
    BattleSetup b;
    b.playerArmy = BattleDriver::Army(9, 8, 0, 0);
    b.opponentArmy = BattleDriver::Army(9, 8, 5, 2);
    b.engineSeed = 99;
    b.playerSideAI = true;
    b.headless = true;
    b.frameTime = 0.2f;
    Dump(f, "bench_ninevsnine", b);
    std::fclose(f);
}
