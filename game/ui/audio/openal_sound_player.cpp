/*
 * Plays the game's sounds through OpenAL and keeps every OpenAL object in a private Device: one
 * source for the ball sounds, a pool of effect sources, and one buffer plus its file's sample rate
 * per wave file. The constructor opens the device and context and makes the sources; loadSounds
 * then fills the buffers, and each play call picks a buffer by index, ball sounds first and
 * effects after them. Each OpenAL call is preceded by making this player's context current. A
 * player whose setup failed has a null context, so its play calls do nothing and its queries
 * report nothing playing.
 */
#include "ui/audio/openal_sound_player.h"

#include <al.h>
#include <alc.h>

#include <algorithm>

#include "ui/audio/wav_file.h"

using namespace zephron::core;

namespace zephron::audio {
namespace {

// Buffers 0-2 hold the ball sounds; effect n uses buffer kBallSounds + n.
constexpr std::size_t kBallSounds = 3;

ALenum AlFormat(const WavSound& sound) {
    if (sound.channels == 1) {
        // Any channel count other than 1 is treated as stereo, and any depth other than 8 bits as
        // 16-bit. The wave parser accepts only 1 or 2 channels at 8 or 16 bits.
        return sound.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    }
    return sound.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

struct OpenAlSoundPlayer::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::array<ALuint, kSoundFiles.size()> buffers{};
    std::array<int, kSoundFiles.size()> sampleRates{};
    ALuint ballSource = 0;
    std::array<ALuint, kEffectVoices> effectSources{};
    std::size_t nextVoice = 0;

    // Several players may exist (tests); each call works on its own context.
    bool makeCurrent() const { return context != nullptr && alcMakeContextCurrent(context) == ALC_TRUE; }

    bool isPlaying(ALuint source) const {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
};

OpenAlSoundPlayer::OpenAlSoundPlayer(const std::string& deviceName) : device_(std::make_unique<Device>()) {
    Device& d = *device_;
    d.device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (d.device == nullptr) {
        return;
    }
    d.context = alcCreateContext(d.device, nullptr);
    if (d.context == nullptr || !d.makeCurrent()) {
        if (d.context != nullptr) {
            alcDestroyContext(d.context);
            d.context = nullptr;
        }
        alcCloseDevice(d.device);
        d.device = nullptr;
        return;
    }
    // Clears any earlier error so that the check below sees only the source creation.
    alGetError();
    alGenSources(1, &d.ballSource);
    alGenSources(kEffectVoices, d.effectSources.data());
    if (alGetError() != AL_NO_ERROR) {
        // A device that cannot give us voices is as good as none.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(d.context);
        alcCloseDevice(d.device);
        // Resetting to a blank Device leaves the context null, so available() is false and the
        // destructor returns before touching the freed objects.
        d = Device{};
    }
}

OpenAlSoundPlayer::~OpenAlSoundPlayer() {
    Device& d = *device_;
    if (!d.makeCurrent()) {
        return;
    }
    alSourceStop(d.ballSource);
    alSourceStopv(kEffectVoices, d.effectSources.data());
    alDeleteSources(1, &d.ballSource);
    alDeleteSources(kEffectVoices, d.effectSources.data());
    // Slots whose file was missing or failed stay 0 and are skipped.
    for (ALuint& buffer : d.buffers) {
        if (buffer != 0) {
            alDeleteBuffers(1, &buffer);
        }
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    alcCloseDevice(d.device);
}

bool OpenAlSoundPlayer::available() const {
    return device_->context != nullptr;
}

bool OpenAlSoundPlayer::hasSound(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < kSoundFiles.size() &&
           device_->buffers[static_cast<std::size_t>(index)] != 0;
}

void OpenAlSoundPlayer::loadSounds(const std::filesystem::path& wavFolder, const ErrorHandler& onError) {
    Device& d = *device_;
    // Without a context the files are still parsed below so that their errors are reported, but no
    // buffers are made.
    const bool haveContext = d.makeCurrent();
    for (std::size_t i = 0; i < kSoundFiles.size(); ++i) {
        const std::filesystem::path file = wavFolder / kSoundFiles[i];
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            continue;  // a missing sound simply stays silent
        }
        WavResult result = ReadWavFile(file);
        if (const auto* message = std::get_if<std::string>(&result)) {
            if (onError) {
                onError(file, *message);
            }
            continue;
        }
        if (!haveContext) {
            continue;
        }
        const auto& sound = std::get<WavSound>(result);
        ALuint buffer = 0;
        // Cleared so the check after alBufferData reflects only this buffer.
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AlFormat(sound), sound.samples.data(),
                     static_cast<ALsizei>(sound.samples.size()), sound.sampleRate);
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            if (buffer != 0) {
                alDeleteBuffers(1, &buffer);
            }
            if (onError) {
                const char* text = alGetString(error);
                onError(file, std::string("音を準備できません: ") + (text != nullptr ? text : "OpenAL"));
            }
            continue;
        }
        // The old buffer is replaced only once the new one is ready, so a failed reload keeps the
        // previous sound.
        if (d.buffers[i] != 0) {
            alDeleteBuffers(1, &d.buffers[i]);
        }
        d.buffers[i] = buffer;
        d.sampleRates[i] = sound.sampleRate;
    }
}

void OpenAlSoundPlayer::playBall(int ballSound, int frequencyHz) {
    Device& d = *device_;
    if (ballSound < 0 || static_cast<std::size_t>(ballSound) >= kBallSounds || !d.makeCurrent()) {
        return;
    }
    const auto index = static_cast<std::size_t>(ballSound);
    if (d.buffers[index] == 0) {
        return;
    }
    // Like the playback frequency of a sound buffer: 0 means the file's own rate.
    const float pitch =
        frequencyHz > 0 ? static_cast<float>(frequencyHz) / static_cast<float>(d.sampleRates[index]) : 1.0f;
    // Stopping first lets the buffer be swapped and the new sound start from its beginning,
    // cutting off the previous ball sound.
    alSourceStop(d.ballSource);
    alSourcei(d.ballSource, AL_BUFFER, static_cast<ALint>(d.buffers[index]));
    alSourcef(d.ballSource, AL_PITCH, pitch);
    alSourcePlay(d.ballSource);
}

void OpenAlSoundPlayer::playEffect(SoundEffect effect) {
    Device& d = *device_;
    const std::size_t index = kBallSounds + static_cast<std::size_t>(effect);
    if (index >= kSoundFiles.size() || !d.makeCurrent() || d.buffers[index] == 0) {
        return;
    }
    // An idle voice if there is one; otherwise the one started longest ago gives way.
    std::size_t voice = d.nextVoice;
    // Searches round-robin from nextVoice. Example with six voices: nextVoice is 4, voices 4 and 5
    // are busy and 0 is idle, so voice 0 is chosen and nextVoice becomes 1. If every voice is
    // busy, voice stays at nextVoice, the oldest in the rotation, which is stopped and reused.
    for (std::size_t k = 0; k < d.effectSources.size(); ++k) {
        const std::size_t candidate = (d.nextVoice + k) % d.effectSources.size();
        if (!d.isPlaying(d.effectSources[candidate])) {
            voice = candidate;
            break;
        }
    }
    d.nextVoice = (voice + 1) % d.effectSources.size();
    const ALuint source = d.effectSources[voice];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(d.buffers[index]));
    alSourcePlay(source);
}

std::optional<float> OpenAlSoundPlayer::ballPitch() const {
    if (!device_->makeCurrent()) {
        return std::nullopt;
    }
    ALfloat pitch = 0;
    alGetSourcef(device_->ballSource, AL_PITCH, &pitch);
    return pitch;
}

bool OpenAlSoundPlayer::ballPlaying() const {
    return device_->makeCurrent() && device_->isPlaying(device_->ballSource);
}

int OpenAlSoundPlayer::effectsPlaying() const {
    if (!device_->makeCurrent()) {
        return 0;
    }
    return static_cast<int>(std::count_if(device_->effectSources.begin(), device_->effectSources.end(),
                                          [this](ALuint s) { return device_->isPlaying(s); }));
}

}  // namespace zephron::audio
