/*
 * Drives a timeline's mixers through the stopped, playing and paused states. play() builds one
 * mixer slot per track, update() feeds the mixers the clip weights at the current time before
 * advancing it, and stop() lets each mixer release its object and rewinds to zero. Tracks,
 * bindings and mixers are matched by index, so the three lists must keep the same order.
 */
#include "engine/timeline/TimelinePlayer.h"

#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Time.h"

namespace engine {

TimelinePlayer::TimelinePlayer() {
  bind_operation("Play", &TimelinePlayer::play);
  bind_operation("Stop", &TimelinePlayer::stop);
  bind_operation("Pause", &TimelinePlayer::pause);
  bind_operation("Resume", &TimelinePlayer::resume);
}

void TimelinePlayer::set_asset(std::shared_ptr<const TimelineAsset> asset) {
  // Must come before the resize: stop() still looks up the old tracks' bindings, and a shortened
  // list would give those mixers null.
  if (state_ != State::Stopped) stop();
  asset_ = std::move(asset);
  bindings_.resize(asset_ ? asset_->tracks().size() : 0);
}

void TimelinePlayer::set_binding(int track, Object* target) {
  if (track < 0) return;
  if (static_cast<std::size_t>(track) >= bindings_.size()) bindings_.resize(track + 1);
  bindings_[track] = Ref<Object>(target);
}

bool TimelinePlayer::set_binding(const std::string& track, Object* target) {
  const int i = asset_ ? asset_->track_index(track) : -1;
  if (i < 0) return false;
  set_binding(i, target);
  return true;
}

Object* TimelinePlayer::binding(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= bindings_.size()) return nullptr;
  return bindings_[track].get_if();
}

// A track without a factory gets a null slot, so later mixers keep their track's index.
void TimelinePlayer::build_graph() {
  mixers_.clear();
  if (!asset_) return;
  for (const auto& track : asset_->tracks())
    mixers_.push_back(track.make_mixer ? track.make_mixer() : nullptr);
}

void TimelinePlayer::process(double dt, bool preview) {
  if (!asset_) return;
  const auto& tracks = asset_->tracks();
  const TrackMixer::FrameInfo info{time_, dt, preview};
  // Mixers are held here so a handler that stops the player cannot free one mid-call.
  const auto mixers = mixers_;
  for (std::size_t i = 0; i < tracks.size() && i < mixers.size(); ++i) {
    if (!mixers[i]) continue;
    std::vector<TrackMixer::Input> inputs;
    inputs.reserve(tracks[i].clips.size());
    for (const auto& clip : tracks[i].clips)
      inputs.push_back({clip.behaviour.get(), clip.weight_at(time_)});
    Object* bound = binding(static_cast<int>(i));
    run_guarded(this, "timeline track " + tracks[i].name,
                [&] { mixers[i]->process_frame(info, inputs, bound); });
  }
}

void TimelinePlayer::play() {
  if (state_ == State::Playing) return;
  if (state_ == State::Paused) {
    state_ = State::Playing;
    return;
  }
  build_graph();
  time_ = 0.0;
  state_ = State::Playing;
  played.raise(*this);
}

void TimelinePlayer::pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void TimelinePlayer::resume() {
  if (state_ == State::Paused) state_ = State::Playing;
}

void TimelinePlayer::stop() {
  if (state_ == State::Stopped) return;
  // Set before the callbacks, so a mixer that calls stop() again returns at the check above.
  state_ = State::Stopped;
  auto mixers = std::move(mixers_);
  mixers_.clear();
  for (std::size_t i = 0; i < mixers.size(); ++i) {
    if (!mixers[i]) continue;
    Object* bound = binding(static_cast<int>(i));
    run_guarded(this, "timeline stop", [&] { mixers[i]->on_graph_stop(bound); });
  }
  mixers.clear();
  time_ = 0.0;
  stopped.raise(*this);
}

void TimelinePlayer::evaluate(double time) {
  if (mixers_.empty()) build_graph();
  // Leaving Stopped lets a later stop() tear these mixers down, and makes play() continue from
  // this time instead of zero.
  if (state_ == State::Stopped) state_ = State::Paused;
  time_ = time;
  process(0.0, true);
}

void TimelinePlayer::start() {
  if (play_on_awake_ && asset_ && state_ == State::Stopped) play();
}

void TimelinePlayer::update() {
  if (state_ != State::Playing) return;
  const double dt = Time::delta();
  process(dt, false);
  // A mixer may have stopped or paused the player during process(); advancing would then move a
  // time that should stand still.
  if (state_ != State::Playing) return;
  time_ += dt;
  const double end = duration();
  if (time_ + 1e-6 < end) return;  // sums of frame steps land on the end exactly
  switch (wrap_) {
    case WrapMode::None:
      stop();
      break;
    case WrapMode::Hold:
      // The state stays Playing, so mixers are still processed each frame at the end time and
      // `stopped` is not raised.
      time_ = end;
      break;
    case WrapMode::Loop:
      // Keeps the overshoot: with an end of 2.0, a time of 2.03 wraps to 0.03. A zero length is
      // handled apart because fmod by zero gives NaN.
      time_ = end > 0.0 ? std::fmod(time_, end) : 0.0;
      break;
  }
}

void TimelinePlayer::on_disable() {
  stop();
}

}  // namespace engine
