#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"

namespace engine {

// Plays the engine's audio sources through OpenAL Soft. Each source's main clip gets an AL
// source of its own; one-shots share a small pool. Every frame the AL side is made to match the
// sources (play, stop, restart, loop, volume, pitch), then the sources' positions advance
// exactly as on the null device, so game logic sees the same state whichever device runs.
// Clips are uploaded once (as 16-bit PCM) and released when no source refers to them any more.
//
// When the output cannot be opened (no sound card, unknown name) the device logs why, reports
// ok() == false and still advances the sources, so it behaves as the null device would.
//
// The loopback variant mixes on demand with render() instead of to a sound card; tests use it
// to hear what a frame would have played.
class OpenALAudioDevice final : public AudioDevice {
 public:
  // Opens the named output; empty for the system's default.
  explicit OpenALAudioDevice(const std::string& device_name = {});
  // A stereo output at `sample_rate` Hz mixed by render(); ok() is false (with error() saying
  // why) when this OpenAL has no loopback support.
  static std::unique_ptr<OpenALAudioDevice> loopback(int sample_rate = 44100);
  // The default output, or the null device when there is no sound card: what a game plays on.
  static std::unique_ptr<AudioDevice> open_or_silent();
  ~OpenALAudioDevice() override;
  OpenALAudioDevice(const OpenALAudioDevice&) = delete;
  OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;

  void update(double dt, const std::vector<AudioSource*>& sources) override;
  const char* name() const override { return "openal"; }

  bool ok() const { return context_ != nullptr; }
  // Why the output is not open; empty when it is.
  const std::string& error() const { return error_; }
  // The output's own name as OpenAL reports it.
  const std::string& device_name() const { return device_name_; }
  bool is_loopback() const { return loopback_; }
  int sample_rate() const { return sample_rate_; }
  static constexpr int kChannels = 2;

  // Linear gain over everything, [0, 1].
  void set_master_volume(float volume);
  float master_volume() const { return master_volume_; }

  // Loopback only: mixes the next `frames` frames, interleaved stereo. Throws std::logic_error
  // on a device that is not an open loopback.
  std::vector<float> render(int frames);
  std::vector<std::int16_t> render_int16(int frames);

  // AL sources now sounding (main clips and one-shots), and clips held in AL buffers.
  int playing_voices() const;
  std::size_t cached_clips() const { return buffers_.size(); }

  // Most one-shots sounding at once; a further one takes the oldest one's voice.
  static constexpr int kOneShotVoices = 16;

 private:
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint id = 0;
  };
  struct OneShot {
    int voice = -1;            // index into pool_
    std::uint64_t ticket = 0;  // the voice's `started` when this one-shot took it
    const AudioClip* clip = nullptr;
    double position = 0.0;  // the source's recorded position of this one-shot, seconds
  };
  struct PoolVoice {
    ALuint source = 0;
    bool busy = false;
    std::uint64_t started = 0;  // when it was last taken, in takes; finds the oldest
  };
  struct Track {
    std::weak_ptr<LifeToken> token;  // tells a new source at a reused address from the old one
    ALuint source = 0;
    const AudioClip* clip = nullptr;  // attached to `source`
    std::uint64_t serial = 0;
    bool started = false;  // the main clip has been started and not stopped since
    bool fresh = true;
    std::uint64_t seen = 0;
    std::vector<OneShot> shots;
  };

  struct LoopbackTag {};
  explicit OpenALAudioDevice(LoopbackTag) : loopback_(true) {}
  void open_context(const ALCint* attributes);
  void fail(std::string why);
  void sync(AudioSource& s, Track& t);
  void sync_one_shots(AudioSource& s, Track& t);
  void record_one_shots(const AudioSource& s, Track& t, double step);
  ALuint buffer_for(const ClipPtr& clip);
  int take_voice();
  bool holds_voice(const OneShot& shot) const;
  void free_voice(const OneShot& shot);
  void let_finish(const OneShot& shot);
  void release_track(Track& t);
  void release_unused_buffers(const std::vector<AudioSource*>& sources);
  void make_current() const;
  std::vector<float> render_float(int frames);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::string error_;
  std::string device_name_;
  bool loopback_ = false;
  bool loopback_float_ = true;  // otherwise the loopback mixes 16-bit samples
  int sample_rate_ = 0;
  float master_volume_ = 1.0f;
  std::uint64_t frame_ = 0;
  std::uint64_t voice_order_ = 0;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  std::unordered_map<const AudioSource*, Track> tracks_;
  std::vector<PoolVoice> pool_;
};

}  // namespace engine
