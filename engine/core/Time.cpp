/*
 * Forwards every call to whichever engine Engine::current() returns at that moment, so no time
 * value is stored here and two reads in a row agree only while that engine's values stand still.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

double Time::delta() {
  return Engine::current().delta();
}
double Time::unscaled_delta() {
  return Engine::current().unscaled_delta();
}
double Time::time() {
  return Engine::current().time();
}
double Time::unscaled_time() {
  return Engine::current().unscaled_time();
}
double Time::scale() {
  return Engine::current().time_scale();
}
void Time::set_scale(double scale) {
  Engine::current().set_time_scale(scale);
}
double Time::fixed_delta() {
  return Engine::current().fixed_delta();
}
std::uint64_t Time::frame_count() {
  return Engine::current().frame_count();
}

}  // namespace engine
