#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip (looping or not) plus any number of overlapping one-shots. Playback runs in
// real time, not game time: pausing the game by time scale does not stop a sound. Deactivating
// the source's object stops it; "play on load" starts it each time the object becomes active.
class AudioSource : public Component {
 public:
  struct Voice {
    ClipPtr clip;
    double position = 0.0;  // seconds into the clip
    float volume = 1.0f;
  };

  AudioSource();
  ~AudioSource() override;

  void set_clip(ClipPtr clip) { clip_ = std::move(clip); }
  const ClipPtr& clip() const { return clip_; }

  // Plays the clip from its beginning (restarts it if already playing).
  void play();
  void stop();
  // Overlaps the main clip; scaled by the source's volume.
  void play_one_shot(ClipPtr clip, float volume_scale = 1.0f);

  // The main clip is playing (one-shots are reported by one_shots()).
  bool is_playing() const { return playing_; }
  bool any_playing() const { return playing_ || !one_shots_.empty(); }
  double position() const { return position_; }

  float volume() const { return volume_; }
  void set_volume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  float pitch() const { return pitch_; }
  void set_pitch(float p) { pitch_ = p > 0 ? p : 0.01f; }
  bool loop() const { return loop_; }
  void set_loop(bool loop) { loop_ = loop; }
  bool play_on_load() const { return play_on_load_; }
  void set_play_on_load(bool b) { play_on_load_ = b; }

  const std::vector<Voice>& one_shots() const { return one_shots_; }
  // How many times play() has started the main clip; lets a device see a restart.
  std::uint64_t play_serial() const { return play_serial_; }
  // How many one-shots it has played.
  std::uint64_t one_shot_count() const { return one_shot_count_; }

  // Advances playback by `dt` real seconds; a non-looping clip stops at its end.
  void advance(double dt);

  // Every live source, for the audio device.
  static const std::vector<AudioSource*>& all();

  void on_enable() override;
  void on_disable() override;

 private:
  ClipPtr clip_;
  bool playing_ = false;
  double position_ = 0.0;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool play_on_load_ = false;
  std::uint64_t play_serial_ = 0;
  std::uint64_t one_shot_count_ = 0;
  std::vector<Voice> one_shots_;
};

}  // namespace engine
