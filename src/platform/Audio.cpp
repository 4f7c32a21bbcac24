/*
 * Plays music and effects through SDL_mixer, or through null players when no device is open. Open
 * brings up the device and swaps in mixer players; Close swaps null players back and then shuts
 * the device. Each swap goes through Replace, which carries the volume settings over. Both mixer
 * players turn resource paths into files with FindSoundFile, but music is loaded anew for each
 * Play while effects stay cached until their player is destroyed.
 */
#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>

#include "platform/AudioNullPlayer.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {
namespace {

// The effect player owns the mixer's only channel: one effect sound at a time.
constexpr int kEffectChannel = 0;

// Maps 0..1 to the mixer's 0..128, rounding to nearest: 0.7 gives 89.6, plus 0.5 is 90.1, cut to
// 90.
int MixerVolume(float volume) {
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

class MixerMusicPlayer : public AudioPlayer {
public:
    MixerMusicPlayer() { ApplyVolume(); }
    ~MixerMusicPlayer() override { Stop(); }

    bool Play(std::string_view path, bool loop) override {
        // The previous track is halted and freed first, so a failed load leaves silence and music_
        // null.
        Stop();
        auto file = Audio::FindSoundFile(path);
        if (!file) {
            Log(LogCategory::Load, "Missing music - {}", path);
            return false;
        }
        music_ = Mix_LoadMUS(file->c_str());
        if (music_ == nullptr) {
            Log(LogCategory::Load, "Cannot load music {} - {}", file->string(), Mix_GetError());
            return false;
        }
        // The mixer counts repeats here: -1 loops without end and 0 plays once.
        if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
            Log(LogCategory::Load, "Cannot play music {} - {}", file->string(), Mix_GetError());
            Stop();
            return false;
        }
        return true;
    }
    // Halts before freeing, and nulls the pointer so that a second Stop, or the destructor after
    // one, frees nothing twice.
    void Stop() override {
        Mix_HaltMusic();
        if (music_ != nullptr) Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    bool IsPlaying() const override { return music_ != nullptr && Mix_PlayingMusic() != 0; }

protected:
    void ApplyVolume() override { Mix_VolumeMusic(MixerVolume(EffectiveVolume())); }

private:
    Mix_Music* music_ = nullptr;
};

class MixerEffectPlayer : public AudioPlayer {
public:
    MixerEffectPlayer() { ApplyVolume(); }
    ~MixerEffectPlayer() override {
        // The channel must be silent before the chunks go, since it may still be reading one of
        // them.
        Mix_HaltChannel(kEffectChannel);
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    }

    bool Play(std::string_view path, bool loop) override {
        Mix_Chunk* chunk = Load(path);
        if (chunk == nullptr) return false;
        if (Mix_PlayChannel(kEffectChannel, chunk, loop ? -1 : 0) < 0) {
            Log(LogCategory::Load, "Cannot play sound {} - {}", path, Mix_GetError());
            return false;
        }
        return true;
    }
    void Stop() override { Mix_HaltChannel(kEffectChannel); }
    bool IsPlaying() const override { return Mix_Playing(kEffectChannel) != 0; }

protected:
    void ApplyVolume() override { Mix_Volume(kEffectChannel, MixerVolume(EffectiveVolume())); }

private:
    // Effect sounds repeat all battle long: each file is decoded once.
    Mix_Chunk* Load(std::string_view path) {
        // The key is the requested path, not the file found. Only successful loads are stored, so
        // a missing or unreadable sound is searched for again on each Play.
        std::string key(path);
        if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
        auto file = Audio::FindSoundFile(path);
        if (!file) {
            Log(LogCategory::Load, "Missing sound - {}", path);
            return nullptr;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(file->c_str());
        if (chunk == nullptr) {
            Log(LogCategory::Load, "Cannot load sound {} - {}", file->string(), Mix_GetError());
            return nullptr;
        }
        chunks_.emplace(std::move(key), chunk);
        return chunk;
    }

    std::map<std::string, Mix_Chunk*> chunks_;
};

bool OpenMixerDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // Written directly, not through Log, so the reason for silence appears even when the load
        // category is off.
        WriteLogLine(LogCategory::Load, std::string("No sound: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        WriteLogLine(LogCategory::Load, std::string("No sound: ") + Mix_GetError());
        // Undoes the successful subsystem start above, so a failed open leaves no audio reference
        // behind.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Lacking OGG support is logged but not fatal: the device stays open and WAV files can still
    // play.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        WriteLogLine(LogCategory::Load, std::string("No OGG sounds: ") + Mix_GetError());
    // One channel matches kEffectChannel; music does not use these channels.
    Mix_AllocateChannels(1);
    return true;
}

void CloseMixerDevice() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

Audio& Audio::Instance() {
    static Audio instance;
    return instance;
}

Audio::Audio() : music_(std::make_unique<AudioNullPlayer>()), effects_(std::make_unique<AudioNullPlayer>()) {}

// Closing here, before the members are destroyed, lets the mixer players free their sounds while
// the device is still open.
Audio::~Audio() {
    Close();
}

namespace {

// A new backend's player keeps the volume and mute the game set on the old one.
void Replace(std::unique_ptr<AudioPlayer>& player, std::unique_ptr<AudioPlayer> next) {
    next->SetVolume(player->Volume());
    next->SetMuted(player->IsMuted());
    player = std::move(next);
}

}  // namespace

AudioBackend Audio::Open(AudioBackend wanted) {
    // Starting from the closed state means a failed or Null request simply keeps the null players.
    // Reopening the mixer also stops current sounds and drops the effect cache.
    Close();
    if (wanted == AudioBackend::Mixer && OpenMixerDevice()) {
        Replace(music_, std::make_unique<MixerMusicPlayer>());
        Replace(effects_, std::make_unique<MixerEffectPlayer>());
        backend_ = AudioBackend::Mixer;
    }
    return backend_;
}

void Audio::Close() {
    if (backend_ != AudioBackend::Mixer) return;
    // Players free their sounds before the device goes.
    Replace(music_, std::make_unique<AudioNullPlayer>());
    Replace(effects_, std::make_unique<AudioNullPlayer>());
    CloseMixerDevice();
    backend_ = AudioBackend::Null;
}

void Audio::Update(float seconds) {
    music_->Update(seconds);
    effects_->Update(seconds);
}

std::optional<std::filesystem::path> Audio::FindSoundFile(std::string_view path) {
    const auto& root = Resources::Instance().Root();
    std::error_code ec;
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    std::filesystem::path exact = root / std::string(path);
    if (exact.has_extension() && std::filesystem::is_regular_file(exact, ec)) return exact;
    for (const char* extension : {".ogg", ".wav"}) {
        // The extension is appended, not substituted: "Audio/Tap" tries "Audio/Tap.ogg" and then
        // "Audio/Tap.wav", so OGG wins when both exist.
        std::filesystem::path candidate = root / (std::string(path) + extension);
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace platform
