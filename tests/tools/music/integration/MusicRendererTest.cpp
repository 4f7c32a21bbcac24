// Rendering through the game's soundfont: exact loop length, one peak level, the same samples on
// every run, and what rings past the last bar heard again at the start of the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tools/music/MusicRenderer.h"

namespace tools::music {
namespace {

MusicScore OneBar(double noteBeat, double noteBeats) {
    MusicScore score;
    score.name = "OneBar";
    score.tempo = 120.0;
    score.bars = 1;
    score.channels = {{0, 48, 100, 64, 60}};
    score.notes = {{noteBeat, noteBeats, 0, 60, 100}};
    return score;
}

int32_t Peak(const Pcm& pcm, size_t from, size_t to) {
    int32_t peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int32_t{pcm.samples[i]}));
    return peak;
}

TEST(MusicRendererTest, LoopsExactlyAtOnePeakLevelAndAlwaysTheSame) {
    MusicRenderer renderer(GAME_SOUNDFONT);
    Pcm first = renderer.Render(OneBar(0.0, 2.0));
    EXPECT_EQ(first.Frames(), 88200u);  // one 4/4 bar at 120 beats a minute: 2 s
    EXPECT_NEAR(Peak(first, 0, first.samples.size()), 29163, 2);
    EXPECT_EQ(renderer.Render(OneBar(0.0, 2.0)).samples, first.samples);

    // A note struck on the last beat rings on over the loop's first moments, which would
    // otherwise be silent.
    Pcm late = renderer.Render(OneBar(3.0, 1.0));
    EXPECT_GT(Peak(late, 0, 2 * 4410), 500);
}

TEST(MusicRendererTest, ANonSoundfontIsRefusedByName) {
    try {
        MusicRenderer renderer("/etc/hostname");
        FAIL() << "accepted a text file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/etc/hostname"), std::string::npos);
    }
}

}  // namespace
}  // namespace tools::music
