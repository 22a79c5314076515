#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

// Every clip the game plays, synthesised by our own code (no sound files), each under a fixed
// name. The music and the voices are written the first time their samples are read (a real
// device plays them), so a headless game never makes them; the short effects are made at
// construction. Building is
// deterministic: two GameSounds hold identical samples.
class GameSounds {
 public:
  // The names, for wiring scenes. Loops are marked; play them on a source with loop on.
  static constexpr std::string_view kClick = "click";
  static constexpr std::string_view kMenuMusic = "music_menu";               // loop
  static constexpr std::string_view kDriveMusic[] = {"music_sunny_route",    // loop
                                                     "music_night_shift",    // loop
                                                     "music_bin_day_funk"};  // loop
  static constexpr std::string_view kHorn = "horn";  // loop, while the horn is held
  static constexpr std::string_view kCountdownTick = "countdown_tick";
  static constexpr std::string_view kCountdownGo = "countdown_go";
  static constexpr std::string_view kTyping = "typing";         // loop
  static constexpr std::string_view kCoinCount = "coin_count";  // loop
  static constexpr std::string_view kCivilianDeath = "civilian_death";
  static constexpr std::string_view kVoices[] = {"voice_low", "voice_mid", "voice_high",
                                                 "voice_child"};  // loops
  static constexpr std::string_view kEngine = "engine";           // loop; see engine_pitch()
  static constexpr std::string_view kLoadingComplete = "loading_complete";
  static constexpr std::string_view kUnload = "unload";

  GameSounds();

  // Null, with a logged error, for a name that is not one of ours.
  engine::ClipPtr get(std::string_view name) const;
  // Every name, in a fixed order.
  const std::vector<std::string>& names() const { return names_; }
  // Whether the clip is made to repeat seamlessly.
  bool loops(std::string_view name) const;

  // The three driving tracks in order, for SoundController::carMusic.
  std::vector<engine::ClipPtr> car_music() const;
  // The babble voices, one per kind of speaker.
  std::vector<engine::ClipPtr> voices() const;

  // Pitch for the engine loop at a road speed in km/h: 0.6 at rest (a 33 Hz idle), rising by
  // 1 per 60 km/h, capped at 2.2 (121 Hz) from 96 km/h.
  static float engine_pitch(double speed_kmh);

 private:
  struct Entry {
    engine::ClipPtr clip;
    bool loop;
  };
  void add(engine::ClipPtr clip, bool loop);
  const Entry* find(std::string_view name) const;

  std::vector<std::string> names_;
  std::vector<Entry> entries_;
};

}  // namespace game
