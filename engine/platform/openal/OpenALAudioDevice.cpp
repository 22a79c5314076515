/*
 * Mirrors the engine's audio sources onto OpenAL once per update. For each live source, sync()
 * brings the AL side in line with the source's state, the source then advances by game time, and
 * record_one_shots() notes the new positions so that the next sync can recognise the same
 * one-shots. Tracks hold the AL source of a main clip, a fixed pool of voices serves one-shots,
 * and a cache keyed by clip address holds uploaded buffers. Weak pointers and tickets detect when
 * an address or a voice has passed to a new owner.
 */
#include "engine/platform/openal/OpenALAudioDevice.h"

#include "engine/audio/NullAudioDevice.h"

// The loopback device (tests mix on demand) is OpenAL Soft's extension; the browser's OpenAL
// (Web Audio behind Emscripten) has neither the extension nor its header.
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <unordered_set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Gaps under this (seconds) are one and the same recorded one-shot position.
constexpr double kSameTime = 1e-9;
// Tolerance when following a one-shot across one advance, seconds.
constexpr double kStepSlack = 1e-6;

// Looks up an extension function by name; the result is null when OpenAL does not know it, so
// loopback() tests its lookups before opening.
template <class Fn>
Fn alc_function(ALCdevice* device, const char* name) {
  return reinterpret_cast<Fn>(alcGetProcAddress(device, name));
}

}  // namespace

OpenALAudioDevice::OpenALAudioDevice(const std::string& device_name) {
  const char* wanted = device_name.empty() ? nullptr : device_name.c_str();
  device_ = alcOpenDevice(wanted);
  if (!device_) {
    fail("cannot open the OpenAL output '" + (device_name.empty() ? "default" : device_name) +
         "' (no sound card, or no such device)");
    return;
  }
  open_context(nullptr);
  if (!ok()) return;
  ALCint rate = 0;
  // The rate is read back because no rate was requested: the device has chosen its own.
  alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
  sample_rate_ = rate;
  Log::info("audio: OpenAL output '" + device_name_ + "' at " + std::to_string(rate) + " Hz");
}

// Never returns null: each failure hands back a device whose ok() is false and whose error() holds
// the reason.
std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::loopback(int sample_rate) {
  std::unique_ptr<OpenALAudioDevice> d(new OpenALAudioDevice(LoopbackTag{}));
  d->sample_rate_ = sample_rate;
#ifdef __EMSCRIPTEN__
  d->fail("the browser's OpenAL has no loopback device");
  return d;
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    d->fail("this OpenAL has no ALC_SOFT_loopback");
    return d;
  }
  const auto open = alc_function<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
  const auto supported =
      alc_function<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
  if (!open || !supported) {
    d->fail("ALC_SOFT_loopback is listed but its functions are missing");
    return d;
  }
  d->device_ = open(nullptr);
  if (!d->device_) {
    d->fail("cannot open an OpenAL loopback device");
    return d;
  }
  // Float mixing is tried first, then 16-bit. `loopback_float_` must agree with the type put in
  // the context attributes, because render_float() picks its buffer type from it.
  ALCenum type = ALC_FLOAT_SOFT;
  if (!supported(d->device_, sample_rate, ALC_STEREO_SOFT, type)) {
    type = ALC_SHORT_SOFT;
    d->loopback_float_ = false;
    if (!supported(d->device_, sample_rate, ALC_STEREO_SOFT, type)) {
      d->fail("the loopback device cannot mix stereo at " + std::to_string(sample_rate) + " Hz");
      return d;
    }
  }
  // Key and value pairs, ended by a zero as ALC requires.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               type,
                               ALC_FREQUENCY,
                               sample_rate,
                               0};
  d->open_context(attributes);
  return d;
#endif
}

// Needs an open `device_`. On failure the context is destroyed before fail() closes the device,
// and `context_` stays null, which is what ok() tests. On success this context is left current, so
// other devices must call make_current() before their own AL calls.
void OpenALAudioDevice::open_context(const ALCint* attributes) {
  context_ = alcCreateContext(device_, attributes);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    if (context_) alcDestroyContext(context_);
    context_ = nullptr;
    fail("cannot create an OpenAL context");
    return;
  }
  const ALCchar* reported = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  device_name_ = reported ? reported : "";
  // Only the slots are made here; take_voice() generates each AL source when its slot is first
  // used.
  pool_.resize(kOneShotVoices);
  alListenerf(AL_GAIN, master_volume_);
}

// Closes the device if it was opened and keeps the reason for error(). Any context must already be
// gone by now.
void OpenALAudioDevice::fail(std::string why) {
  if (device_) alcCloseDevice(device_);
  device_ = nullptr;
  error_ = std::move(why);
  Log::warning("audio: " + error_ + "; sound is off (sources still advance as on the null device)");
}

// Teardown runs from users to owners: sources go before buffers, since a buffer attached to a
// source cannot be deleted, and the context is made non-current before it is destroyed, with the
// device closed last.
OpenALAudioDevice::~OpenALAudioDevice() {
  if (!ok()) return;
  make_current();
  for (auto& [src, t] : tracks_) release_track(t);
  for (PoolVoice& v : pool_)
    if (v.source) alDeleteSources(1, &v.source);
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenALAudioDevice::make_current() const {
  // Several devices may live at once (tests); AL calls go to the current context.
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void OpenALAudioDevice::set_master_volume(float volume) {
  // The clamped value is kept even without an output, so master_volume() still reports it.
  master_volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (!ok()) return;
  make_current();
  alListenerf(AL_GAIN, master_volume_);
}

void OpenALAudioDevice::update(double dt, const std::vector<AudioSource*>& sources) {
  if (!ok()) {
    for (AudioSource* s : sources)
      if (s->alive()) s->advance(dt);
    return;
  }
  make_current();
  // Tracks stamped with this number belong to sources seen alive in this update; the sweep below
  // releases the others.
  ++frame_;
  for (AudioSource* s : sources) {
    // A dead source gets no new stamp, so its track is swept below.
    if (!s->alive()) continue;
    Track& t = tracks_[s];
    // True for a track just created, whose token is empty, and for a new source at a destroyed
    // one's address. In the second case the old sound must stop before the track is reset, or its
    // AL source would leak.
    if (t.token.lock() != s->life_token()) {
      release_track(t);
      t = Track{};
      t.token = s->life_token();
    }
    t.seen = frame_;
    // The order matters: sync() starts sounds at the positions held before this frame's advance,
    // and record_one_shots() needs the positions after it.
    sync(*s, t);
    s->advance(dt);
    // Positions move in clip time, so the step scales with pitch: a dt of 0.016 s at pitch 1.5
    // moves a one-shot by 0.024 s.
    record_one_shots(*s, t, dt * static_cast<double>(s->pitch()));
  }
  // Sources destroyed (or dead) since the last frame fall silent.
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    if (it->second.seen == frame_) {
      ++it;
    } else {
      release_track(it->second);
      it = tracks_.erase(it);
    }
  }
  // Runs after the sweep, so tracks of vanished sources no longer hold their buffers.
  release_unused_buffers(sources);
  if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(err));
    Log::once(LogLevel::Warning, "openal-error",
              std::string("audio: OpenAL reported error ") + code + " while updating sources");
  }
}

void OpenALAudioDevice::sync(AudioSource& s, Track& t) {
  const AudioClip* clip = s.clip().get();
  // Stopping comes first and clears `started`, so a later play is seen as a restart.
  if (t.started && !s.is_playing()) {
    alSourceStop(t.source);
    t.started = false;
  }
  // The serial catches play() being called again on the same clip while it still sounds; without
  // it the AL source would just carry on from where it was.
  const bool restart =
      s.is_playing() && (t.fresh || !t.started || s.play_serial() != t.serial || clip != t.clip);
  t.fresh = false;
  t.serial = s.play_serial();
  if (restart) {
    if (!t.source) {
      alGenSources(1, &t.source);
      if (alGetError() != AL_NO_ERROR) {
        t.source = 0;
        Log::once(LogLevel::Warning, "openal-sources",
                  "audio: OpenAL has no more sources; some sounds will not be heard");
      } else {
        // Sounds are not placed in space: centred, at full level.
        alSourcei(t.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(t.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(t.source, AL_ROLLOFF_FACTOR, 0.0f);
      }
    }
    if (t.source) {
      // OpenAL rejects a new buffer on a playing source, hence the stop. The offset is set after
      // the buffer because it is measured within it, and lets a source that is already partway
      // through its clip join at the right point.
      alSourceStop(t.source);
      alSourcei(t.source, AL_BUFFER, static_cast<ALint>(buffer_for(s.clip())));
      t.clip = clip;
      alSourcef(t.source, AL_SEC_OFFSET, static_cast<ALfloat>(s.position()));
      alSourcePlay(t.source);
      // Set even if buffer_for() gave 0, so a clip that cannot be played is not tried again every
      // frame.
      t.started = true;
    }
  }
  if (t.source) {
    // Applied every frame, not only on restart, so changes to a sounding clip are heard at once.
    alSourcei(t.source, AL_LOOPING, s.loop() ? AL_TRUE : AL_FALSE);
    alSourcef(t.source, AL_GAIN, s.volume());
    alSourcef(t.source, AL_PITCH, s.pitch());
  }
  sync_one_shots(s, t);
}

void OpenALAudioDevice::sync_one_shots(AudioSource& s, Track& t) {
  // play_one_shot appends and stop() clears, so the one-shots heard last frame are, in order, a
  // subsequence of the current ones (each at the position recorded then); the rest are new.
  std::vector<OneShot> next;
  // `j` is the first recorded shot not yet matched. With A, B, C recorded and A, C, D current: A
  // matches, C matches after skipping B, whose voice is freed, and D finds nothing and takes a new
  // voice.
  std::size_t j = 0;
  for (const AudioSource::Voice& v : s.one_shots()) {
    std::size_t k = j;
    while (k < t.shots.size() && !(t.shots[k].clip == v.clip.get() &&
                                   std::abs(t.shots[k].position - v.position) < kSameTime))
      ++k;
    if (k < t.shots.size()) {
      for (; j < k; ++j) free_voice(t.shots[j]);
      next.push_back(t.shots[k]);
      j = k + 1;
      continue;
    }
    // When the pool is full this may take the voice of a shot still listed in a track. That shot's
    // ticket then no longer matches, so freeing it later leaves the new sound alone.
    const int voice = take_voice();
    const PoolVoice& pv = pool_[static_cast<std::size_t>(voice)];
    const OneShot shot{voice, pv.started, v.clip.get(), v.position};
    const ALuint src = pv.source;
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer_for(v.clip)));
    alSourcei(src, AL_LOOPING, AL_FALSE);
    alSourcef(src, AL_SEC_OFFSET, static_cast<ALfloat>(v.position));
    alSourcePlay(src);
    next.push_back(shot);
  }
  for (; j < t.shots.size(); ++j) free_voice(t.shots[j]);
  t.shots = std::move(next);
  // `next` received exactly one entry per current one-shot, in order, so index i names the same
  // sound in both lists. Gains multiply: a source at 0.5 with a shot at 0.8 plays at 0.4.
  for (std::size_t i = 0; i < t.shots.size(); ++i) {
    // A voice taken over by a newer one-shot stays with that one.
    if (!holds_voice(t.shots[i])) continue;
    const ALuint src = pool_[static_cast<std::size_t>(t.shots[i].voice)].source;
    alSourcef(src, AL_GAIN, s.volume() * s.one_shots()[i].volume);
    alSourcef(src, AL_PITCH, s.pitch());
  }
}

// Pairs recorded shots with the survivors of advance() by clip and expected position: one recorded
// at 1.000 s with a step of 0.016 must now be at 1.016 s, within kStepSlack. Shots without a
// partner have ended and give up their voices.
void OpenALAudioDevice::record_one_shots(const AudioSource& s, Track& t, double step) {
  // advance() moved every one-shot on by `step` and dropped the finished ones.
  std::vector<OneShot> kept;
  std::size_t i = 0;
  for (const AudioSource::Voice& v : s.one_shots()) {
    while (i < t.shots.size() && !(t.shots[i].clip == v.clip.get() &&
                                   std::abs(t.shots[i].position + step - v.position) < kStepSlack))
      let_finish(t.shots[i++]);
    if (i == t.shots.size()) break;
    OneShot shot = t.shots[i++];
    // Takes the source's own value rather than the computed sum, so the much tighter kSameTime
    // comparison holds in the next sync.
    shot.position = v.position;
    kept.push_back(shot);
  }
  for (; i < t.shots.size(); ++i) let_finish(t.shots[i]);
  t.shots = std::move(kept);
}

// Returns the AL buffer for a clip, uploading it on first use. The result is 0, meaning no buffer,
// for a null clip, one with more than two channels, or a refused upload; none of these is cached.
ALuint OpenALAudioDevice::buffer_for(const ClipPtr& clip) {
  if (!clip) return 0;
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (it->second.clip.lock() == clip) return it->second.id;
    // A new clip at a freed clip's address.
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  if (clip->channels() > 2) {
    Log::once(LogLevel::Warning, "openal-channels:" + clip->name(),
              "audio: clip '" + clip->name() + "' has more than two channels; not played");
    return 0;
  }
  std::vector<std::int16_t> pcm(clip->samples().size());
  std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(), [](float x) {
    // Clamping comes first so that loud samples saturate instead of wrapping: 1.5 becomes 32767,
    // 0.5 becomes 16384 and -1 becomes -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
  });
  Buffer b{clip, 0};
  alGenBuffers(1, &b.id);
  alBufferData(b.id, clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sample_rate());
  if (alGetError() != AL_NO_ERROR) {
    Log::once(LogLevel::Warning, "openal-upload:" + clip->name(),
              "audio: OpenAL refused clip '" + clip->name() + "'; not played");
    alDeleteBuffers(1, &b.id);
    // Clears any error left by deleting the refused buffer, so update() does not report it again.
    alGetError();
    return 0;
  }
  buffers_.emplace(clip.get(), b);
  return b.id;
}

// A shot owns its voice only while the tickets agree. If it took the voice as take 5 and another
// shot took it as take 21, the first one no longer holds it.
bool OpenALAudioDevice::holds_voice(const OneShot& shot) const {
  return shot.voice >= 0 && pool_[static_cast<std::size_t>(shot.voice)].started == shot.ticket;
}

// Picks the first idle voice, or the one taken longest ago if all are busy. The pool must not be
// empty, which open_context() ensures. An idle voice may still be playing out its tail, so the
// caller stops it before attaching a buffer.
int OpenALAudioDevice::take_voice() {
  int chosen = -1;
  for (std::size_t i = 0; i < pool_.size(); ++i) {
    if (!pool_[i].busy) {
      chosen = static_cast<int>(i);
      break;
    }
    if (chosen < 0 || pool_[i].started < pool_[static_cast<std::size_t>(chosen)].started)
      chosen = static_cast<int>(i);
  }
  PoolVoice& v = pool_[static_cast<std::size_t>(chosen)];
  if (!v.source) {
    alGenSources(1, &v.source);
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
  }
  v.busy = true;
  // Counts up across the whole pool, so a larger number means a later take and no two takes share
  // a ticket.
  v.started = ++voice_order_;
  return chosen;
}

void OpenALAudioDevice::let_finish(const OneShot& shot) {
  // The one-shot reached its end in game time; OpenAL, which mixes a little behind, plays its
  // last samples out and stops by itself. The voice is free for the next one-shot.
  if (!holds_voice(shot)) return;
  pool_[static_cast<std::size_t>(shot.voice)].busy = false;
}

// Cuts the sound off at once, unlike let_finish(), and detaches the buffer so that it can be
// deleted. Does nothing if a newer shot has taken the voice.
void OpenALAudioDevice::free_voice(const OneShot& shot) {
  if (!holds_voice(shot)) return;
  PoolVoice& v = pool_[static_cast<std::size_t>(shot.voice)];
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, 0);
  v.busy = false;
}

// Silences everything the track owns and gives its voices back to the pool. Works on an empty
// track too, as update() needs for new ones.
void OpenALAudioDevice::release_track(Track& t) {
  for (const OneShot& s : t.shots) free_voice(s);
  t.shots.clear();
  if (t.source) {
    alSourceStop(t.source);
    alSourcei(t.source, AL_BUFFER, 0);
    alDeleteSources(1, &t.source);
    t.source = 0;
  }
  t.clip = nullptr;
  t.started = false;
}

void OpenALAudioDevice::release_unused_buffers(const std::vector<AudioSource*>& sources) {
  // Rebuilt each frame from live sources: main clips, playing or not, and current one-shots.
  std::unordered_set<const AudioClip*> used;
  for (const AudioSource* s : sources) {
    if (!s->alive()) continue;
    used.insert(s->clip().get());
    for (const AudioSource::Voice& v : s->one_shots()) used.insert(v.clip.get());
  }
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // The address alone is not enough: a new clip may sit where a freed one was, and then the
    // stale buffer must still go.
    if (used.contains(it->first) && !it->second.clip.expired()) {
      ++it;
      continue;
    }
    // Main clips are stopped and detached at once, without waiting for them to end as pool voices
    // do.
    for (auto& [src, t] : tracks_) {
      if (t.clip != it->first) continue;
      alSourceStop(t.source);
      alSourcei(t.source, AL_BUFFER, 0);
      t.clip = nullptr;
      t.started = false;
    }
    // A pool voice keeps the buffer of the one-shot it last played (let_finish leaves it to
    // play out), and OpenAL refuses to delete a buffer still attached to a source: detach it
    // from voices that have gone quiet, and try again next frame while one still sounds.
    bool in_use = false;
    for (const PoolVoice& v : pool_) {
      if (!v.source) continue;
      ALint attached = 0, state = AL_STOPPED;
      alGetSourcei(v.source, AL_BUFFER, &attached);
      if (static_cast<ALuint>(attached) != it->second.id) continue;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) {
        in_use = true;
      } else {
        alSourcei(v.source, AL_BUFFER, 0);
      }
    }
    if (in_use) {
      ++it;
      continue;
    }
    alDeleteBuffers(1, &it->second.id);
    it = buffers_.erase(it);
  }
}

// Asks OpenAL for each source's state instead of using `busy` or `started`, so one-shot tails
// still playing after let_finish() are counted.
int OpenALAudioDevice::playing_voices() const {
  if (!ok()) return 0;
  make_current();
  int n = 0;
  const auto sounding = [](ALuint src) {
    ALint state = AL_STOPPED;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  };
  for (const auto& [src, t] : tracks_)
    if (t.source && sounding(t.source)) ++n;
  for (const PoolVoice& v : pool_)
    if (v.source && sounding(v.source)) ++n;
  return n;
}

std::vector<float> OpenALAudioDevice::render_float(int frames) {
  if (!ok() || !loopback_) throw std::logic_error("audio: render() needs an open loopback device");
#ifdef __EMSCRIPTEN__
  (void)frames;
  (void)loopback_float_;
  return {};
#else
  static const auto render_samples =
      alc_function<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
  make_current();
  // A frame is one sample per channel, so 441 frames fill 882 values.
  const auto n = static_cast<std::size_t>(std::max(frames, 0)) * kChannels;
  std::vector<float> out(n);
  if (loopback_float_) {
    render_samples(device_, out.data(), frames);
  } else {
    std::vector<std::int16_t> pcm(n);
    render_samples(device_, pcm.data(), frames);
    // Dividing by 32768 maps the full 16-bit range into [-1, 1): -32768 becomes exactly -1.
    std::transform(pcm.begin(), pcm.end(), out.begin(),
                   [](std::int16_t x) { return static_cast<float>(x) / 32768.0f; });
  }
  return out;
#endif
}

std::vector<float> OpenALAudioDevice::render(int frames) {
  return render_float(frames);
}

// Converts from the float mix whichever format the device renders in, using the same clamp and
// scale as clip uploads.
std::vector<std::int16_t> OpenALAudioDevice::render_int16(int frames) {
  const std::vector<float> f = render_float(frames);
  std::vector<std::int16_t> out(f.size());
  std::transform(f.begin(), f.end(), out.begin(), [](float x) {
    return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
  });
  return out;
}

// The constructor reports failure through ok() instead of throwing. A device that failed to open
// has already logged the reason and is dropped here for the null one.
std::unique_ptr<AudioDevice> OpenALAudioDevice::open_or_silent() {
  auto audio = std::make_unique<OpenALAudioDevice>();
  if (audio->ok()) return audio;
  return std::make_unique<NullAudioDevice>();
}

}  // namespace engine
