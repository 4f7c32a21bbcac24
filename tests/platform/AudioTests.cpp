/*
 * Exercises the silent player on its own, then the shared Audio instance running on the null
 * backend. The player's clock is stepped by hand through Update, so nothing waits in real time.
 * The last test works on state shared by the whole process: it expects that no other backend has
 * been opened before it, and it puts mute and volume back for whatever runs later.
 */
#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/AudioNullPlayer.h"

namespace {

using platform::Audio;
using platform::AudioBackend;
using platform::AudioNullPlayer;

TEST(AudioNullPlayer, CountsCallsAndPlaysForTheSimulatedLength) {
    AudioNullPlayer player;
    player.SetSimulatedLength(0.3f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.Play("Audio/Tap", false));
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.LastPath(), "Audio/Tap");
    // This brings the sound to 0.2 of its 0.3 seconds; the next step reaches 0.4 and ends it.
    player.Update(0.2f);
    EXPECT_TRUE(player.IsPlaying());
    player.Update(0.2f);
    EXPECT_FALSE(player.IsPlaying());

    EXPECT_TRUE(player.Play("Audio/Battle1", true));
    player.Update(100.0f);
    EXPECT_TRUE(player.IsPlaying()) << "a looping sound plays until stopped";
    EXPECT_TRUE(player.LastLoop());
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.PlayCount(), 2);
    // The first sound ran out by itself in Update, so only the explicit Stop is counted.
    EXPECT_EQ(player.StopCount(), 1);
}

TEST(AudioNullPlayer, VolumeIsClampedAndSurvivesMute) {
    AudioNullPlayer player;
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}};
    for (auto [given, kept] : cases) {
        player.SetVolume(given);
        EXPECT_FLOAT_EQ(player.Volume(), kept) << given;
    }
    player.SetVolume(0.6f);
    player.SetMuted(true);
    EXPECT_TRUE(player.IsMuted());
    EXPECT_FLOAT_EQ(player.Volume(), 0.6f);
    player.SetMuted(false);
    EXPECT_FLOAT_EQ(player.Volume(), 0.6f);
}

TEST(Audio, NullBackendUntilOpenedAndKeepsSettingsAcrossBackends) {
    Audio& audio = Audio::Instance();
    EXPECT_EQ(audio.Backend(), AudioBackend::Null);
    audio.Music().SetVolume(0.4f);
    audio.Effects().SetMuted(true);
    EXPECT_EQ(audio.Open(AudioBackend::Null), AudioBackend::Null);
    ASSERT_NE(dynamic_cast<AudioNullPlayer*>(&audio.Effects()), nullptr);
    EXPECT_FLOAT_EQ(audio.Music().Volume(), 0.4f);
    EXPECT_TRUE(audio.Effects().IsMuted());

    auto& effects = static_cast<AudioNullPlayer&>(audio.Effects());
    // With no length at all, one short Update is enough to end the sound.
    effects.SetSimulatedLength(0.0f);
    effects.Play("Audio/Tap", false);
    audio.Update(0.016f);
    EXPECT_FALSE(effects.IsPlaying()) << "Audio::Update advances both players";
    audio.Effects().SetMuted(false);
    audio.Music().SetVolume(1.0f);
}

}  // namespace
