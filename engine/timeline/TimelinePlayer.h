#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TrackMixer.h"

namespace engine {

// Plays a TimelineAsset in scaled game time (it halts at time scale 0). Each frame it plays
// (in its per-frame call), every track's mixer gets the weights of that track's clips at the
// current time, and then the time advances by the frame's scaled step.
//
// Stopping, by stop(), by reaching the end without wrapping, or by the object being deactivated,
// tears the mixers down (each gives its bound object back) and raises `stopped`.
class TimelinePlayer : public Behaviour {
 public:
  enum class State { Stopped, Playing, Paused };
  enum class WrapMode { None, Hold, Loop };

  // Binds "Play", "Stop", "Pause" and "Resume" so controls and marked moments can call them.
  TimelinePlayer();

  void set_asset(std::shared_ptr<const TimelineAsset> asset);
  const TimelineAsset* asset() const { return asset_.get(); }
  // The object a track drives. A destroyed binding reads as none.
  void set_binding(int track, Object* target);
  bool set_binding(const std::string& track, Object* target);
  Object* binding(int track) const;

  // Starts playing at the first frame of the object, as cutscenes do when their scene opens.
  bool play_on_awake() const { return play_on_awake_; }
  void set_play_on_awake(bool b) { play_on_awake_ = b; }
  WrapMode wrap_mode() const { return wrap_; }
  void set_wrap_mode(WrapMode w) { wrap_ = w; }

  // From the start when stopped; continues when paused; nothing while playing.
  void play();
  void stop();
  void pause();
  void resume();
  // Shows one frame at `time` without playing (scrubbing); mixers see it as a preview.
  void evaluate(double time);

  State state() const { return state_; }
  bool is_playing() const { return state_ == State::Playing; }
  double time() const { return time_; }
  void set_time(double seconds) { time_ = seconds; }
  double duration() const { return asset_ ? asset_->duration() : 0.0; }

  Event<TimelinePlayer&> played;
  Event<TimelinePlayer&> stopped;

  void start() override;
  void update() override;
  void on_disable() override;

 private:
  void build_graph();
  void process(double dt, bool preview);

  std::shared_ptr<const TimelineAsset> asset_;
  std::vector<Ref<Object>> bindings_;
  std::vector<std::shared_ptr<TrackMixer>> mixers_;
  State state_ = State::Stopped;
  WrapMode wrap_ = WrapMode::None;
  bool play_on_awake_ = true;
  double time_ = 0.0;
};

}  // namespace engine
