#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/sim/ValueMatch.h"

namespace engine {
class UiSystem;
}

namespace game {

struct SceneLookups;

// What `pressable` needs; without it that condition reports that it cannot be checked.
struct ConditionContext {
  const engine::UiSystem* ui = nullptr;
  const SceneLookups* lookups = nullptr;
};

// One checkable fact about the running game, written as in a script's `expect`. MATCH is a
// value or a comparison (see ValueMatch: `"TEXT"`, `contains TEXT`, `< 5`, `~ 0.2 0.01` ...).
//   text Class.field MATCH          the Text that field names (and that is shown)
//   active Class.field true|false   the object it names is active in the hierarchy
//   exists Class.field true|false   it names an object at all: false once the object is
//                                   destroyed, before it is set, or past a list's end (active
//                                   or not); a field that cannot be read stays an error
//   shown Class.field true|false    as a player sees it: active, its graphic (Image or Text)
//                                   enabled and not fully transparent
//   color Class.field R,G,B[,A]     its graphic's colour, each channel within 0.01
//   sprite Class.field MATCH        its Image's sprite name
//   slider Class.field MATCH        its Slider's value
//   playing Class.field true|false  its AudioSource plays its clip
//   clip Class.field MATCH          the name of its AudioSource's clip ("" for none)
//   volume Class.field MATCH        its AudioSource's volume
//   plays Class.field MATCH         how often its AudioSource started its clip so far
//   one-shots Class.field MATCH     how many one-shots it played so far (the button click)
//   raised EVENT MATCH              raises so far of TriggerHandler.PickDestination,
//                                   AnimationHandler.loadGarbageAnimationEnd, ButtonId.buttonAction
//   called Class.Operation MATCH     calls so far through its binding (a button, an animation
//                                   event, a delayed call by name); plain calls in code do not
//                                   count
//   pref KEY MATCH                  the stored preference (an absent key reads as 0 and "")
//   static Class.member MATCH       a run-state static (see RunStateStatics)
//   registry NAME MATCH             switchScreen, NextLevelCalled or settingBtnPressed
//   time-scale MATCH                the global time scale
//   truck x|y|z|speed|heading MATCH the active truck: world position (m), speed (km/h, negative
//                                   backwards), heading (degrees, 0 along +z, 90 along +x)
//   scene MATCH                     the active scene
//   opened MATCH                    some address opened so far matches; a bare TEXT means
//                                   `contains TEXT`, `= ADDRESS` the whole address
//   opened-count MATCH              how many addresses were opened so far
//   ad smart-banner|simple-banner|adaptive-banner|rectangle|interstitial|rewarded true|false
//                                   that advert is on screen
//   ads started|consent true|false  the plug-in has started; the consent it was given
//   pressable BINDING true|false    a tap on BINDING would reach its button (see ButtonLocator)
//   effect EFFECT MATCH             the active truck's effect now: live particles of exhaust,
//                                   dust, sparks, skids, litter; 1 or 0 for shake, brake-lights,
//                                   reverse-lights
//   effect-started EFFECT MATCH     how often it started: puffs of exhaust and dust emitted,
//                                   crashes that threw sparks, skids begun, bins tipped, shakes,
//                                   times a lamp came on
//   vibrations all|crash|pedestrian|stop|finish MATCH
//                                   vibrations asked of the platform so far (none while the
//                                   Vibration switch is off)
class Condition {
 public:
  struct Result {
    bool held = false;
    std::string found;  // what was there, for a report when it did not hold
  };
  using Context = ConditionContext;

  // Reads a condition from words[at...]; `at` moves past it. nullopt with `error` set when the
  // words do not form one.
  static std::optional<Condition> parse(const std::vector<std::string>& words, std::size_t& at,
                                        std::string& error);
  static std::optional<Condition> parse(const std::string& text, std::string& error);

  Result check(const Context& context = Context()) const;
  const std::string& kind() const { return kind_; }
  const std::optional<ValueMatch>& match() const { return match_; }

 private:
  std::size_t form_ = 0;  // its kind's row in the table of kinds (Condition.cpp)
  std::string kind_;
  std::string subject_;
  bool flag_ = false;             // the true|false kinds
  float rgba_[4] = {0, 0, 0, 1};  // color
  std::optional<ValueMatch> match_;
};

}  // namespace game
