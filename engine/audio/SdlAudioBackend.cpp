/*
 * Plays decoded clips through SDL2_mixer, one mixer channel per voice. Open picks a driver and
 * records the device format; Play passes a clip through Convert and then Start, which wraps the
 * converted bytes in a chunk and claims a channel. Later calls look a voice up by id, ignore
 * unknown ids, and touch a channel only while ChannelIsOurs confirms it still plays that voice's
 * chunk. Positions are not read from the mixer: Update advances them by frame time and drops
 * voices whose channel has ended, so it has to run every frame. Effect and PostMix are called from
 * SDL's mixing callback.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace engine {

struct SdlAudioBackend::Converted {
    std::vector<Uint8> bytes;  // device format
    std::shared_ptr<const AudioData> source;
};

struct SdlAudioBackend::Voice {
    // Keeps the converted bytes alive: chunk points into them and owns only its header.
    std::shared_ptr<Converted> data;
    Mix_Chunk* chunk = nullptr;
    int channel = -1;
    bool loop = false;
    bool paused = false;
    float gain = 1;
    // Seconds from the start of the clip, as is length, even when the chunk begins further in.
    double position = 0;
    double length = 0;
    // The effect state must outlive the mixer channel it is registered on: it is only freed
    // after the channel was halted (which unregisters the effect under the audio lock).
    struct Filter {
        LowPassFilter filter;
        // Copied from the backend because Effect is static and receives only this struct.
        int frequency = 44100;
        int channels = 2;
    };
    std::unique_ptr<Filter> filter;
    bool filterOn = false;
};

namespace {
constexpr int kFrameBytesPerChannel = 4;  // float samples
// The frequency and channel count are requests that the device may change, so Open reads back the
// real values. A buffer of 1024 frames at 44100 Hz lasts about 23 ms.
bool OpenMixer() {
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) == 0) return true;
    return false;
}

bool OpenWith(const char* driver) {
    // The hint is read while the subsystem starts, so it has to be set before the init call. A
    // null driver leaves the choice to SDL.
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenMixer()) return true;
    // Closes the subsystem again so that the next driver tried gets a fresh start.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// True when the machine has an ALSA playback device. Without one, SDL's ALSA driver has the
// sound library print a page of errors to stderr while it probes, so it is not tried.
bool HasAlsaPlayback() {
    std::error_code ec;
    // With the error code overload a missing /dev/snd gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
        const std::string name = entry.path().filename().string();
        // Playback devices end in "p" and capture devices in "c": pcmC0D0p matches, pcmC0D0c does
        // not.
        if (name.starts_with("pcmC") && name.ends_with("p")) return true;
    }
    return false;
}

// Opens the first driver that works: the one the environment names, else SDL's own order
// (without ALSA when there is no ALSA device). "why" tells what failed.
bool OpenAnyDriver(std::string& why) {
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    // An empty variable counts as unset. A driver named by the environment is tried alone, with no
    // fallback to others here.
    if ((asked && *asked) || HasAlsaPlayback()) {
        if (OpenWith(nullptr)) return true;
        why = SDL_GetError();
        return false;
    }
    why = "no sound card";
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        // The disk and dummy drivers can open without any sound hardware, so trying them here
        // would report sound where there is none.
        if (name == "alsa" || name == "disk" || name == "dummy") continue;
        if (OpenWith(name.c_str())) return true;
    }
    // Takes the last name tried out of the hint, which OpenWith leaves set.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return false;
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    std::string why;
    if (OpenAnyDriver(why)) {
        const char* driver = SDL_GetCurrentAudioDriver();
        if (driver && std::strcmp(driver, "dummy") == 0) Debug::Log("Audio: sound is off: the silent driver was asked for");
        else Debug::Log(std::string("Audio: sound on through the ") + (driver ? driver : "?") + " driver");
    } else {
        if (!OpenWith("dummy")) {
            Debug::LogError(std::string("Audio: sound is off: ") + why + ", and the silent driver does not open: " + SDL_GetError());
            return nullptr;
        }
        Debug::LogWarning("Audio: sound is off: " + why + "; playing on the silent driver");
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Convert, Start and the filters all depend on these granted values, so they are stored before
    // any voice can play.
    Mix_QuerySpec(&freq, &format, &channels);
    backend->frequency_ = freq;
    backend->channels_ = channels;
    backend->floatFormat_ = format == AUDIO_F32SYS;
    if (!backend->floatFormat_) Debug::LogWarning("Audio: the mixer is not in float format; low-pass filters are off");
    // Only a starting size: Start doubles the count when all channels are busy.
    Mix_AllocateChannels(32);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // The order matters: the hook goes first so that PostMix can no longer be called with this
    // object, then the voices are released while the mixer is still open, and the device closes
    // last.
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [id, v] : voices_) Release(*v);
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* SdlAudioBackend::driverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

std::shared_ptr<SdlAudioBackend::Converted> SdlAudioBackend::Convert(const std::shared_ptr<const AudioData>& data) {
    for (auto it = converted_.begin(); it != converted_.end();) {
        if (it->second.first.expired()) it = converted_.erase(it);
        else ++it;
    }
    auto found = converted_.find(data.get());
    if (found != converted_.end()) return found->second.second;

    auto out = std::make_shared<Converted>();
    out->source = data;
    const std::size_t srcBytes = data->samples.size() * sizeof(float);
    SDL_AudioCVT cvt;
    Uint16 dst = floatFormat_ ? AUDIO_F32SYS : AUDIO_S16SYS;
    // Gives a negative value on error, 0 when the formats already match and 1 when a conversion is
    // needed.
    int built = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(data->channels), data->frequency, dst,
                                  static_cast<Uint8>(channels_), frequency_);
    if (built < 0) {
        Debug::LogError(std::string("Audio: cannot convert a clip to the device format: ") + SDL_GetError());
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size. Going
    // from mono at 22050 Hz to stereo at 44100 Hz, for example, makes the data four times as long.
    out->bytes.resize(srcBytes * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    if (srcBytes) std::memcpy(out->bytes.data(), data->samples.data(), srcBytes);
    if (built > 0) {
        cvt.buf = out->bytes.data();
        cvt.len = static_cast<int>(srcBytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Debug::LogError(std::string("Audio: clip conversion failed: ") + SDL_GetError());
            return nullptr;
        }
        // Cuts the spare room off; Start derives the frame count from this size, so leftover bytes
        // would be played as sound.
        out->bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        out->bytes.resize(srcBytes);
    }
    converted_[data.get()] = {data, out};
    return out;
}

// The mixer reuses a channel once its sound ends, so the number alone proves nothing. The chunk
// must match too, and Mix_Playing is needed because a finished channel still reports its last
// chunk. A paused channel counts as playing, which keeps paused voices active.
bool SdlAudioBackend::ChannelIsOurs(const Voice& v) const {
    return v.channel >= 0 && v.chunk && Mix_GetChunk(v.channel) == v.chunk && Mix_Playing(v.channel);
}

// Halts the channel before freeing the chunk it reads from. The filter object stays, so its
// settings carry over to the next Start; only its registration is gone. Calling this again on a
// released voice does nothing.
void SdlAudioBackend::Release(Voice& v) {
    if (ChannelIsOurs(v)) Mix_HaltChannel(v.channel);
    if (v.chunk) Mix_FreeChunk(v.chunk);  // quick-loaded: frees only the header, the bytes are ours
    v.chunk = nullptr;
    v.channel = -1;
    v.filterOn = false;
}

// Begins or restarts a voice on a fresh chunk and channel, using its stored loop, gain, pause and
// filter settings. On false the voice holds neither chunk nor channel, and the callers drop it.
bool SdlAudioBackend::Start(Voice& v, double startSeconds) {
    Release(v);
    // Stereo takes 8 bytes a frame in float format and 4 in 16-bit format.
    const int frameBytes = channels_ * (floatFormat_ ? kFrameBytesPerChannel : 2);
    const std::size_t totalFrames = v.data->bytes.size() / static_cast<std::size_t>(frameBytes);
    // Negative times become 0. At 44100 Hz, 0.5 seconds is frame 22050, which is byte 176400 in
    // stereo float. A start at or past the end fails below, as does an empty clip.
    std::size_t startFrame = static_cast<std::size_t>(std::max(0.0, startSeconds) * frequency_);
    if (startFrame >= totalFrames) return false;
    v.position = static_cast<double>(startFrame) / frequency_;
    Uint8* begin = v.data->bytes.data() + startFrame * static_cast<std::size_t>(frameBytes);
    // Wraps the bytes without copying them, from the start frame to the end of the clip.
    v.chunk = Mix_QuickLoad_RAW(begin, static_cast<Uint32>((totalFrames - startFrame) * frameBytes));
    if (!v.chunk) return false;
    // Channel -1 asks for any free one; a loop count of -1 repeats without end and 0 plays once.
    int channel = Mix_PlayChannel(-1, v.chunk, v.loop ? -1 : 0);
    if (channel < 0) {
        // The inner call with -1 only reports the current count, so 32 channels become 64 before
        // the single retry.
        Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
        channel = Mix_PlayChannel(-1, v.chunk, v.loop ? -1 : 0);
    }
    if (channel < 0) {
        Debug::LogWarning(std::string("Audio: no mixer channel free: ") + Mix_GetError());
        Mix_FreeChunk(v.chunk);
        v.chunk = nullptr;
        return false;
    }
    v.channel = channel;
    // Set on every start because the channel may last have played another voice. A gain of 0.5
    // gives 64 of 128, and anything above 1 gives 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(v.gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
    // Effects are dropped when a channel ends, so the filter is registered for every play.
    if (v.filter && v.filter->filter.cutoff() > 0 && floatFormat_) {
        v.filterOn = Mix_RegisterEffect(channel, &SdlAudioBackend::Effect, nullptr, v.filter.get()) != 0;
    }
    // A restart after a seek or loop change would otherwise make a paused voice sound again.
    if (v.paused) Mix_Pause(channel);
    return true;
}

// Returns -1 for null data, a failed conversion or a start that fails. Ids count up from 1 and are
// not reused, so an old id cannot reach a newer voice.
int SdlAudioBackend::Play(std::shared_ptr<const AudioData> data, bool loop, float gain, double startSeconds) {
    if (!data) return -1;
    auto converted = Convert(data);
    if (!converted) return -1;
    auto v = std::make_unique<Voice>();
    v->data = converted;
    v->loop = loop;
    v->gain = gain;
    v->length = data->length();
    if (!Start(*v, startSeconds)) return -1;
    int id = nextId_++;
    voices_[id] = std::move(v);
    return id;
}

void SdlAudioBackend::Stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Release(*it->second);
    voices_.erase(it);
}

void SdlAudioBackend::Pause(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Recorded apart from the mixer because Start reapplies it and Update stops the position while
    // it is set.
    it->second->paused = true;
    if (ChannelIsOurs(*it->second)) Mix_Pause(it->second->channel);
}

void SdlAudioBackend::Resume(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second->paused = false;
    if (ChannelIsOurs(*it->second)) Mix_Resume(it->second->channel);
}

// Turns false as soon as the channel ends, even before the next Update removes the voice.
bool SdlAudioBackend::IsActive(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && ChannelIsOurs(*it->second);
}

double SdlAudioBackend::Position(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second->position;
}

void SdlAudioBackend::SetPosition(int voice, double seconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Seeking means restarting on a new chunk. A target at or past the end cannot start, so the
    // voice is stopped and its id becomes unknown.
    if (!Start(*it->second, seconds)) Stop(voice);
}

void SdlAudioBackend::SetGain(int voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Stored unclamped; only the mixer volume is limited to the range 0 to 1.
    it->second->gain = gain;
    if (ChannelIsOurs(*it->second))
        Mix_Volume(it->second->channel, static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::SetLoop(int voice, bool loop) {
    auto it = voices_.find(voice);
    // An unchanged setting returns early, since applying it would needlessly restart the sound.
    if (it == voices_.end() || it->second->loop == loop) return;
    it->second->loop = loop;
    // The mixer fixes the loop count at play time: restart from the current position.
    if (ChannelIsOurs(*it->second) && !Start(*it->second, it->second->position)) Stop(voice);
}

void SdlAudioBackend::SetLowPass(int voice, float cutoffHz, float resonance) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = *it->second;
    if (cutoffHz <= 0) {
        if (v.filterOn && ChannelIsOurs(v)) Mix_UnregisterEffect(v.channel, &SdlAudioBackend::Effect);
        v.filterOn = false;
        // Start registers the effect only for a cutoff above 0, so this keeps it off after a
        // restart. The filter object is kept for later use.
        if (v.filter) v.filter->filter.SetCutoff(0);
        return;
    }
    if (!v.filter) {
        v.filter = std::make_unique<Voice::Filter>();
        v.filter->frequency = frequency_;
        v.filter->channels = channels_;
    }
    v.filter->filter.SetCutoff(cutoffHz);
    v.filter->filter.SetResonance(resonance);
    // Registering twice would run the filter twice on each buffer, hence the filterOn test.
    // Without a playing channel the settings wait for the next Start.
    if (!v.filterOn && floatFormat_ && ChannelIsOurs(v))
        v.filterOn = Mix_RegisterEffect(v.channel, &SdlAudioBackend::Effect, nullptr, v.filter.get()) != 0;
}

void SdlAudioBackend::Update(float unscaledDelta) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = *it->second;
        if (!ChannelIsOurs(v)) {
            Release(v);
            it = voices_.erase(it);
            continue;
        }
        if (!v.paused) {
            v.position += unscaledDelta;
            // In a 3 second clip, 2.9 plus 0.2 becomes 0.1 when looping; otherwise it holds at 3
            // until the channel ends.
            if (v.length > 0 && v.position >= v.length) v.position = v.loop ? std::fmod(v.position, v.length) : v.length;
        }
        ++it;
    }
}

void SdlAudioBackend::SetOutputTap(OutputTap tap) {
    {
        // This lock must be released before Mix_SetPostMix, which takes the audio lock. PostMix
        // takes tapMutex_ while the audio lock is held, so holding both here in the opposite order
        // could deadlock.
        std::lock_guard<std::mutex> lock(tapMutex_);
        tap_ = std::move(tap);
    }
    Mix_SetPostMix(tap_ ? &SdlAudioBackend::PostMix : nullptr, this);
}

void SdlAudioBackend::PostMix(void* self, unsigned char* stream, int len) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    if (!backend->floatFormat_) return;
    // Held while the tap runs, so a tap must not call SetOutputTap and should return quickly.
    std::lock_guard<std::mutex> lock(backend->tapMutex_);
    if (backend->tap_) {
        // The length is in bytes: 8192 bytes in stereo float are 1024 frames.
        int frames = len / (kFrameBytesPerChannel * backend->channels_);
        backend->tap_(reinterpret_cast<const float*>(stream), frames, backend->channels_);
    }
}

// Filters the channel's buffer in place. It is registered only in float format, which makes the
// cast to float valid.
void SdlAudioBackend::Effect(int, void* stream, int len, void* state) {
    auto* f = static_cast<Voice::Filter*>(state);
    int frames = len / (kFrameBytesPerChannel * f->channels);
    f->filter.Process(static_cast<float*>(stream), frames, f->channels, f->frequency);
}

}  // namespace engine
