// The SDL mixer backend on SDL's dummy sound driver: real decoding and channel state, no speaker.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Audio.h"
#include "platform/Resources.h"

namespace {

namespace fs = std::filesystem;
using platform::Audio;
using platform::AudioBackend;

// Emits the lowest byte first, as RIFF files need whatever the host's byte order: 22050 is 0x5622,
// so two bytes come out as 22 56 and four as 22 56 00 00. The shift is only defined for up to four
// bytes.
void WriteLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM tone.
void WriteWav(const fs::path& file, float seconds) {
    const uint32_t rate = 22050;
    // Two seconds give 44100 samples, hence 88200 bytes of data.
    std::vector<int16_t> samples(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out << "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of
    // data header, then the samples. For two seconds that is 36 + 88200 = 88236.
    WriteLe(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    // The format chunk holds 16 bytes, in fixed order: PCM tag 1, one channel, sample rate, bytes
    // per second, bytes per sample frame, bits per sample.
    WriteLe(out, 16, 4);
    WriteLe(out, 1, 2);
    WriteLe(out, 1, 2);
    WriteLe(out, rate, 4);
    WriteLe(out, rate * 2, 4);
    WriteLe(out, 2, 2);
    WriteLe(out, 16, 2);
    out << "data";
    WriteLe(out, dataBytes, 4);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes that run at once out of each other's folder.
        root_ = fs::temp_directory_path() / ("audio-test-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // Two seconds is long enough for the sound to be still running when the test asks
        // IsPlaying.
        WriteWav(root_ / "Audio" / "Tap.wav", 2.0f);
        oldRoot_ = platform::Resources::Instance().Root();
        platform::Resources::Instance().SetRoot(root_);
        // A skip here leaves out the test body, but TearDown still runs, so the old resource root
        // is put back either way.
        if (Audio::Instance().Open(AudioBackend::Mixer) != AudioBackend::Mixer)
            GTEST_SKIP() << "SDL has no dummy sound driver here";
    }
    void TearDown() override {
        Audio::Instance().Close();
        platform::Resources::Instance().SetRoot(oldRoot_);
        fs::remove_all(root_);
    }
    fs::path root_;
    fs::path oldRoot_;
};

TEST_F(AudioMixerTest, PlaysStopsAndRefusesMissingSounds) {
    Audio& audio = Audio::Instance();
    EXPECT_EQ(Audio::FindSoundFile("Audio/Tap"), root_ / "Audio" / "Tap.wav");
    EXPECT_EQ(Audio::FindSoundFile("Audio/Tap.wav"), root_ / "Audio" / "Tap.wav");
    EXPECT_FALSE(Audio::FindSoundFile("Audio/None").has_value());

    for (platform::AudioPlayer* player : {&audio.Effects(), &audio.Music()}) {
        EXPECT_TRUE(player->Play("Audio/Tap", false));
        EXPECT_TRUE(player->IsPlaying());
        player->SetMuted(true);
        EXPECT_TRUE(player->IsPlaying()) << "mute silences, it does not stop";
        player->SetMuted(false);
        player->Stop();
        EXPECT_FALSE(player->IsPlaying());
        // The player was stopped just before, so a refused Play must leave it idle rather than
        // start anything.
        EXPECT_FALSE(player->Play("Audio/None", false));
        EXPECT_FALSE(player->IsPlaying());
    }
}

}  // namespace

// The game's own sounds, as the build made them: the rendered music decodes as Ogg Vorbis and
// the effects as WAV.
TEST_F(AudioMixerTest, TheGamesBuiltMusicAndEffectsPlay) {
    // The fixture points the resources at its temporary folder, which holds only Tap.wav, so the
    // real root has to return before these names can be found.
    platform::Resources::Instance().SetRoot(oldRoot_);
    Audio& audio = Audio::Instance();
    for (const char* music : {"Audio/Music/MainPage_1", "Audio/Music/Battle_1"}) {
        EXPECT_TRUE(audio.Music().Play(music, true)) << music;
        EXPECT_TRUE(audio.Music().IsPlaying()) << music;
        audio.Music().Stop();
    }
    EXPECT_TRUE(audio.Effects().Play("Audio/Effects/Melee_1", false));
    EXPECT_TRUE(audio.Effects().IsPlaying());
}
