/*
 * Turns the words of a script into a Condition and, at each check, reads the running game afresh
 * and compares. The table kForms joins the two halves: parse finds a row by the first word, lets
 * the row's shape decide how the operand is read and stores the row's index; check returns to that
 * row and calls its reader. Flag readers give a Fact and Match readers a Reading, which
 * fact_result and match_result turn into a Result, while colours take a path of their own. Several
 * readers rely on the row's accepts function having vetted the subject, so a Condition must come
 * from parse before it is checked. A reading that fails travels as text, and its condition does
 * not hold whichever value was wanted.
 */
#include "game/sim/Condition.h"

#include <cmath>
#include <cstdio>

#include "engine/adsplugin/HouseAds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/TruckController.h"
#include "game/ads/MediationSettings.h"
#include "game/ads/QuorvelAdsHelperClass.h"
#include "game/core/GameController.h"
#include "game/core/RunState.h"
#include "game/feedback/Haptics.h"
#include "game/feedback/TruckEffects.h"
#include "game/sim/ButtonLocator.h"
#include "game/sim/FieldReader.h"
#include "game/sim/RunStateStatics.h"
#include "game/sim/SceneLookups.h"
#include "game/sim/ScriptTokens.h"

namespace game {

namespace {

std::string in_quotes(const std::string& s) {
  return "\"" + s + "\"";
}

// Six significant digits hide float noise, so 0.2f widened to double prints as 0.2, but they also
// round large whole numbers: 1234567 becomes 1.23457e+06. Readers of integers that need every
// digit replace the text afterwards.
std::string number_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Only the headless platform keeps this list. On another platform, or with none, the shared empty
// vector is returned, so `opened` finds nothing and `opened-count` reads 0. The static gives the
// returned reference something that outlives the call.
const std::vector<std::string>& opened() {
  static const std::vector<std::string> none;
  auto* p = dynamic_cast<engine::HeadlessPlatform*>(engine::Platform::current());
  return p ? p->opened() : none;
}

// The Text the field itself resolved to comes first, then an Image on the object, then whatever
// Graphic the object carries. Null means there is no object or nothing drawable on it.
const engine::Graphic* graphic_of(const FieldReader::Value& v) {
  if (!v.object) return nullptr;
  if (v.text) return v.text;
  if (auto* image = v.object->get_component<engine::Image>()) return image;
  return v.object->get_component<engine::Graphic>();
}

// A reading: a text, or a number (and its text form), or why there is none.
struct Reading {
  // Not empty means that the reading failed; match_result tests this before it looks at the other
  // fields.
  std::string error;
  std::string text;
  // Set beside `text`, not instead of it: a numeric reading can satisfy either a text match or a
  // numeric one.
  std::optional<double> number;
  bool single = false;  // a float: equality at float precision
  bool plain = false;   // reported without quotes (true, false)
  bool absent = false;  // a stored key that is not there: it reads as 0 and as ""
  // An empty list still counts as a reading, so "nothing opened" is told apart from a kind that
  // has no list at all.
  std::optional<std::vector<std::string>> addresses;  // any of these may match (opened)
  static Reading of_number(double v, bool single = false) {
    Reading r;
    r.number = v;
    r.single = single;
    r.text = number_text(v);
    return r;
  }
  static Reading of_text(std::string t) {
    Reading r;
    r.text = std::move(t);
    return r;
  }
  static Reading failed(std::string why) {
    Reading r;
    r.error = std::move(why);
    return r;
  }
};

// The object a Class.field names, or why it cannot be read.
std::optional<FieldReader::Value> target(const std::string& subject, std::string& error) {
  // On success the returned value has a non-null object, so callers dereference it without a test.
  // The object may be inactive; callers that care ask active() themselves.
  FieldReader::Value v = FieldReader::read(subject);
  if (!v.ok()) {
    error = v.error;
    return std::nullopt;
  }
  if (!v.object) {
    error = "its target is absent";
    return std::nullopt;
  }
  return v;
}

// Null comes back exactly when `error` has been set, either by target() or because the object
// lacks the component, so callers need to test only the pointer.
template <class C>
C* component_of(const std::string& subject, const char* what, std::string& error) {
  auto v = target(subject, error);
  if (!v) return nullptr;
  C* c = v->object->get_component<C>();
  if (!c) error = "'" + v->object->name() + "' has no " + what;
  return c;
}

engine::AdsPlugin* ads_plugin() {
  return QuorvelAdsHelperClass::plugin().get_if();
}

// A true|false kind's reading: the fact, or why there is none; with the fact, a note on why it
// is false (for the report).
struct Fact {
  // Empty means the question could not be answered, which differs from false: the condition then
  // holds neither for `true` nor for `false`.
  std::optional<bool> now;
  std::string error;
};

Fact read_active(const std::string& subject, const ConditionContext&) {
  Fact f;
  if (auto v = target(subject, f.error)) f.now = v->active();
  return f;
}

// Absent (never set, or destroyed) against present, active or not; a field that cannot be read
// at all (no such class or field) stays an error.
Fact read_exists(const std::string& subject, const ConditionContext&) {
  Fact f;
  const FieldReader::Value v = FieldReader::read(subject);
  // The past-the-end case is recognised by the wording of FieldReader's error. If that wording
  // changes, the case falls through to the error below and `exists ... false` stops holding for
  // it.
  const bool past_list = v.error.find("is past the list's") != std::string::npos;
  if (!v.ok() && !past_list) {
    f.error = v.error;
    return f;
  }
  f.now = v.object != nullptr;
  // `error` is filled although `now` is set: here it is the note for the report, and fact_result
  // keeps it because the fact is false.
  if (!*f.now) f.error = past_list ? "false (" + v.error + ")" : "false (absent)";
  return f;
}

Fact read_shown(const std::string& subject, const ConditionContext&) {
  Fact f;
  auto v = target(subject, f.error);
  if (!v) return f;
  const engine::Graphic* g = graphic_of(*v);
  if (!g) {
    f.error = "'" + v->object->name() + "' has no graphic";
    return f;
  }
  // An inactive object, a disabled graphic and an alpha of 0 each make this false. The note below
  // tests them in the same order, so it names the first one that applies.
  f.now = v->active() && g->enabled() && g->alpha() > 0.0f;
  if (!*f.now)
    f.error = !v->active()    ? "false (not active)"
              : !g->enabled() ? "false (its graphic is disabled)"
                              : "false (fully transparent)";
  return f;
}

Fact read_playing(const std::string& subject, const ConditionContext&) {
  Fact f;
  if (auto* s = component_of<engine::AudioSource>(subject, "AudioSource", f.error))
    f.now = s->is_playing();
  return f;
}

// `started` has an answer even without a plug-in, namely false. `consent` has none until the
// plug-in has started, so before that neither `ads consent true` nor `ads consent false` holds.
Fact read_ads(const std::string& subject, const ConditionContext&) {
  Fact f;
  engine::AdsPlugin* plugin = ads_plugin();
  if (subject == "started")
    f.now = plugin && plugin->started();
  else if (!plugin || !plugin->started())
    f.error = "the plug-in has not started";
  else
    f.now = plugin->consent();
  return f;
}

// Banners and the rectangle are asked of whichever plug-in is present. The full-screen kinds need
// HouseAds, whose showing_kind() is compared with the subject, so the words `interstitial` and
// `rewarded` must stay equal to the names it returns. The null test comes first because the cast
// also gives null when there is no plug-in.
Fact read_ad(const std::string& subject, const ConditionContext&) {
  Fact f;
  engine::AdsPlugin* plugin = ads_plugin();
  auto* house = dynamic_cast<engine::HouseAds*>(plugin);
  if (!plugin)
    f.error = "no advertising plug-in";
  else if (subject == "smart-banner")
    f.now = plugin->is_banner_visible(MediationSettings::smartBannerAdUnitId);
  else if (subject == "simple-banner")
    f.now = plugin->is_banner_visible(MediationSettings::simpleBannerAdUnitId);
  else if (subject == "adaptive-banner")
    f.now = plugin->is_banner_visible(MediationSettings::adaptiveBannerAdUnit);
  else if (subject == "rectangle")
    f.now = plugin->is_rectangle_visible();
  else if (!house)
    f.error = "the plug-in does not say which full-screen advert shows";
  else
    f.now = house->showing_kind() == subject;
  return f;
}

Fact read_pressable(const std::string& subject, const ConditionContext& context) {
  Fact f;
  if (!context.ui || !context.lookups) {
    f.error = "pressable can only be checked in a running game";
    return f;
  }
  std::string why;
  // The subject is parsed again at every check. Dereferencing the result on the next line relies
  // on binding_subject having accepted the same text when the condition was parsed.
  const auto binding = ButtonLocator::parse(subject, why);
  const auto found = ButtonLocator::find(*binding, *context.ui, *context.lookups);
  f.now = found.ok();
  if (!found.ok()) f.error = "false (" + found.error + ")";
  return f;
}

Reading read_text(const std::string& subject) {
  std::string error;
  auto v = target(subject, error);
  if (!v) return Reading::failed(error);
  if (!v->text) return Reading::failed("'" + v->object->name() + "' has no Text");
  // A hidden text is a failure rather than a value, so no match holds against it, not even one
  // equal to its content. The content goes into the report, which shows that the text was right
  // but not on screen.
  if (!v->active())
    return Reading::failed("the text is not shown (it reads " + in_quotes(v->text->text()) + ")");
  return Reading::of_text(v->text->text());
}

Reading read_sprite(const std::string& subject) {
  std::string error;
  auto* image = component_of<engine::Image>(subject, "Image", error);
  return image ? Reading::of_text(image->sprite()) : Reading::failed(error);
}

Reading read_slider(const std::string& subject) {
  std::string error;
  auto* slider = component_of<engine::Slider>(subject, "Slider", error);
  // The `true` asks for equality at float precision: a slider at 0.2f widens to about 0.200000003,
  // which would differ from a script's 0.2 if compared as doubles.
  return slider ? Reading::of_number(slider->value(), true) : Reading::failed(error);
}

// One reading of the AudioSource a Class.field names.
template <Reading (*Read)(const engine::AudioSource&)>
Reading read_audio(const std::string& subject) {
  std::string error;
  auto* s = component_of<engine::AudioSource>(subject, "AudioSource", error);
  return s ? Read(*s) : Reading::failed(error);
}
// A source without a clip reads as the empty text instead of failing, so a script can check that
// no clip is set.
Reading clip_of(const engine::AudioSource& s) {
  return Reading::of_text(s.clip() ? s.clip()->name() : "");
}
Reading volume_of(const engine::AudioSource& s) {
  return Reading::of_number(s.volume(), true);
}
Reading plays_of(const engine::AudioSource& s) {
  return Reading::of_number(static_cast<double>(s.play_serial()));
}
Reading one_shots_of(const engine::AudioSource& s) {
  return Reading::of_number(static_cast<double>(s.one_shot_count()));
}

// The dereference relies on event_subject having refused names for which event_raises gives
// nothing.
Reading read_raised(const std::string& subject) {
  return Reading::of_number(static_cast<double>(*RunStateStatics::event_raises(subject)));
}

// This row has no accepts function, so a misspelt operation is not refused when the script is
// parsed; the name goes to the engine as written.
Reading read_called(const std::string& subject) {
  return Reading::of_number(
      static_cast<double>(engine::Engine::current().operation_calls(subject)));
}

Reading read_pref(const std::string& key) {
  const engine::Prefs* prefs = engine::Prefs::current();
  if (!prefs) return Reading::failed("no preference store");
  // Absence is settled first, because the getters below would answer a missing key with their
  // defaults. match_result then lets it count as 0 and as the empty text.
  if (!prefs->has_key(key)) {
    Reading r;
    r.absent = true;
    return r;
  }
  // A key holds an int or a text; a text reads back its default from get_int, so try both.
  constexpr std::string_view kNotText = "\x01";
  // Getting the marker back means that the key holds no text, so it is read as an int. An empty
  // stored text differs from the marker and is returned as a text.
  const std::string text = prefs->get_string(key, kNotText);
  if (text != kNotText) return Reading::of_text(text);
  Reading r = Reading::of_number(prefs->get_int(key));
  // Replaces the six-digit text, so a stored 1234567 matches and is reported as 1234567 rather
  // than 1.23457e+06.
  r.text = std::to_string(prefs->get_int(key));
  return r;
}

// The static arrives as a JSON value. Floats are compared at float precision, booleans become the
// unquoted words true or false, strings are taken as they are, and other types are matched by
// their JSON text.
Reading read_static(const std::string& subject) {
  const auto v = RunStateStatics::value(subject);
  if (!v) return Reading::failed("no static named " + subject);
  Reading r;
  if (v->is_number()) {
    r = Reading::of_number(v->get<double>(), v->is_number_float());
  } else if (v->is_boolean()) {
    r = Reading::of_text(v->get<bool>() ? "true" : "false");
    r.plain = true;
  } else {
    r = Reading::of_text(v->is_string() ? v->get<std::string>() : v->dump());
  }
  // Has to follow the branches above, since of_number has already filled in a text rounded to six
  // digits; the JSON text of an integer keeps them all.
  if (v->is_number_integer()) r.text = v->dump();
  return r;
}

// An unknown counter is refused here, at check time, because the row has no accepts function. With
// no GameController yet, that is reported first, whatever the name.
Reading read_registry(const std::string& counter) {
  GameController* gc = engine::Engine::current().find_object_of_type<GameController>(true).get_if();
  if (!gc) return Reading::failed("no registry yet");
  if (counter == "switchScreen") return Reading::of_number(gc->switchScreen);
  if (counter == "NextLevelCalled") return Reading::of_number(gc->NextLevelCalled);
  if (counter == "settingBtnPressed") return Reading::of_number(gc->settingBtnPressed);
  return Reading::failed("the registry has no counter " + counter +
                         ": expected switchScreen, NextLevelCalled or settingBtnPressed");
}

Reading read_time_scale(const std::string&) {
  return Reading::of_number(engine::Engine::current().time_scale());
}

Reading read_truck(const std::string& subject) {
  engine::TruckController* truck =
      engine::Engine::current().find_object_of_type<engine::TruckController>().get_if();
  if (!truck) return Reading::failed("no active truck");
  const engine::Transform& t = truck->game_object().transform();
  const engine::Vec3 p = t.position();
  const engine::Vec3 f = t.forward();
  if (subject == "x") return Reading::of_number(p.x);
  if (subject == "y") return Reading::of_number(p.y);
  if (subject == "z") return Reading::of_number(p.z);
  if (subject == "speed") return Reading::of_number(truck->speed_kmh());
  // Reached only for `heading`, as truck_subject admits no other name. The result lies between
  // -180 and 180: a forward of (1, 0, 0) gives 90, and (-1, 0, 0) gives -90, not 270, so a script
  // has to write westward headings as negative numbers.
  return Reading::of_number(std::atan2(f.x, f.z) * 180.0 / 3.14159265358979323846);  // heading
}

Reading read_scene(const std::string&) {
  const engine::Scene* s = engine::Engine::current().active_scene();
  return s ? Reading::of_text(s->name()) : Reading::failed("no scene");
}

Reading read_opened(const std::string&) {
  Reading r;
  // Assigned even when nothing was opened; otherwise match_result would compare an empty text
  // instead of going through the list.
  r.addresses = opened();
  return r;
}

Reading read_opened_count(const std::string&) {
  return Reading::of_number(static_cast<double>(opened().size()));
}

// The active truck's effect: live particles (or 1 while it shows), or how often it started.
template <bool kStarted>
Reading read_effect(const std::string& subject) {
  // Both variants make the same stats() call, which fills in the live figure and the start count;
  // the template argument picks the one to report.
  const TruckEffects* fx = engine::Engine::current().find_object_of_type<TruckEffects>().get_if();
  if (!fx) return Reading::failed("no active truck");
  int live = 0;
  std::int64_t started = 0;
  fx->stats(subject, live, started);
  return Reading::of_number(kStarted ? static_cast<double>(started) : static_cast<double>(live));
}

Reading read_vibrations(const std::string& subject) {
  using K = Haptics::Kind;
  if (subject == "all") return Reading::of_number(Haptics::asked_total());
  // Finish is what remains after the other names, which is sound only while vibration_subject
  // lists exactly these. A new kind of vibration needs a name there and a branch here.
  const K kind = subject == "crash"        ? K::Crash
                 : subject == "pedestrian" ? K::Pedestrian
                 : subject == "stop"       ? K::Stop
                                           : K::Finish;
  return Reading::of_number(Haptics::asked(kind));
}

// Subjects a kind accepts, checked when the script is read.
bool one_of(const std::string& subject, std::initializer_list<std::string_view> names) {
  for (auto n : names)
    if (n == subject) return true;
  return false;
}
// Leaves the error text empty on a miss, so parse answers with the row's usage line, which already
// lists the valid names.
bool truck_subject(const std::string& s, std::string&) {
  return one_of(s, {"x", "y", "z", "speed", "heading"});
}
bool ads_subject(const std::string& s, std::string&) {
  return one_of(s, {"started", "consent"});
}
bool ad_subject(const std::string& s, std::string&) {
  return one_of(s, {"smart-banner", "simple-banner", "adaptive-banner", "rectangle", "interstitial",
                    "rewarded"});
}
bool effect_subject(const std::string& s, std::string& error) {
  if (one_of(s, {"exhaust", "dust", "sparks", "skids", "litter", "shake", "brake-lights",
                 "reverse-lights"}))
    return true;
  error = "no effect named " + s +
          ": expected exhaust, dust, sparks, skids, litter, shake, brake-lights or reverse-lights";
  return false;
}
bool vibration_subject(const std::string& s, std::string&) {
  return one_of(s, {"all", "crash", "pedestrian", "stop", "finish"});
}
// Only the verdict is kept, with the locator's own error text; read_pressable parses the binding
// again when it needs it.
bool binding_subject(const std::string& s, std::string& error) {
  return ButtonLocator::parse(s, error).has_value();
}
bool event_subject(const std::string& s, std::string& error) {
  // Tests whether the event is known, not whether it was raised: a known event with a count of 0
  // is accepted.
  if (RunStateStatics::event_raises(s)) return true;
  error = "no event named " + s +
          ": expected TriggerHandler.PickDestination, AnimationHandler.loadGarbageAnimationEnd "
          "or ButtonId.buttonAction";
  return false;
}

// Every kind: what follows its name, and how it is read. A new kind is one row and its reader.
enum class Shape { Match, Flag, Color };
// Shape decides which function pointer is used: Flag rows need `fact`, Match rows need `value`,
// and Color rows use neither. check() calls the pointer without testing it, so a row with the
// wrong one filled in crashes at its first check instead of being refused by parse.
struct Form {
  std::string_view kind;
  bool subject;
  Shape shape;
  std::string_view usage;
  Fact (*fact)(const std::string& subject, const ConditionContext& context) = nullptr;
  Reading (*value)(const std::string& subject) = nullptr;
  // Whether the subject is one the kind knows; false with `error` set, or empty for the usage.
  bool (*accepts)(const std::string& subject, std::string& error) = nullptr;
  // For `opened` this is Contains, so a bare text matches part of an address; the rows that leave
  // it out compare for equality.
  ValueMatch::Op bare = ValueMatch::Op::Equal;  // what a bare value after the subject means
};
// A Condition remembers its row by position, and error messages list the kinds in this order.
// Names must be unique, because the search in parse runs to the end and would keep the last match.
// A row without an accepts function leaves a bad subject to be found by its reader.
constexpr Form kForms[] = {
    {"text", true, Shape::Match, "Class.field MATCH", nullptr, read_text},
    {"active", true, Shape::Flag, "Class.field true|false", read_active},
    {"exists", true, Shape::Flag, "Class.field true|false", read_exists},
    {"shown", true, Shape::Flag, "Class.field true|false", read_shown},
    {"color", true, Shape::Color, "Class.field R,G,B[,A]"},
    {"sprite", true, Shape::Match, "Class.field MATCH", nullptr, read_sprite},
    {"slider", true, Shape::Match, "Class.field MATCH", nullptr, read_slider},
    {"playing", true, Shape::Flag, "Class.field true|false", read_playing},
    {"clip", true, Shape::Match, "Class.field MATCH", nullptr, read_audio<clip_of>},
    {"volume", true, Shape::Match, "Class.field MATCH", nullptr, read_audio<volume_of>},
    {"plays", true, Shape::Match, "Class.field MATCH", nullptr, read_audio<plays_of>},
    {"one-shots", true, Shape::Match, "Class.field MATCH", nullptr, read_audio<one_shots_of>},
    {"raised", true, Shape::Match, "EVENT MATCH", nullptr, read_raised, event_subject},
    {"called", true, Shape::Match, "Class.Operation MATCH", nullptr, read_called},
    {"pref", true, Shape::Match, "KEY MATCH", nullptr, read_pref},
    {"static", true, Shape::Match, "Class.member MATCH", nullptr, read_static},
    {"registry", true, Shape::Match, "switchScreen|NextLevelCalled|settingBtnPressed MATCH",
     nullptr, read_registry},
    {"time-scale", false, Shape::Match, "MATCH", nullptr, read_time_scale},
    {"truck", true, Shape::Match, "x|y|z|speed|heading MATCH", nullptr, read_truck, truck_subject},
    {"scene", false, Shape::Match, "NAME", nullptr, read_scene},
    {"opened", false, Shape::Match, "TEXT, or = ADDRESS", nullptr, read_opened, nullptr,
     ValueMatch::Op::Contains},
    {"opened-count", false, Shape::Match, "N", nullptr, read_opened_count},
    {"ad", true, Shape::Flag,
     "smart-banner|simple-banner|adaptive-banner|rectangle|interstitial|rewarded true|false",
     read_ad, nullptr, ad_subject},
    {"ads", true, Shape::Flag, "started|consent true|false", read_ads, nullptr, ads_subject},
    {"pressable", true, Shape::Flag, "BINDING true|false", read_pressable, nullptr,
     binding_subject},
    {"effect", true, Shape::Match, "EFFECT MATCH", nullptr, read_effect<false>, effect_subject},
    {"effect-started", true, Shape::Match, "EFFECT MATCH", nullptr, read_effect<true>,
     effect_subject},
    {"vibrations", true, Shape::Match, "all|crash|pedestrian|stop|finish MATCH", nullptr,
     read_vibrations, vibration_subject},
};

std::string kind_list() {
  std::string out;
  for (const Form& f : kForms) out += (out.empty() ? "" : ", ") + std::string(f.kind);
  return out;
}

// Without a fact, `held` stays false and the error is the report. A true fact is reported as
// "true", and a false one keeps its note if it has one: `shown X.y true` on a disabled graphic
// reports "false (its graphic is disabled)".
Condition::Result fact_result(const Fact& fact, bool wanted) {
  Condition::Result r;
  std::string found = fact.error;
  if (fact.now) {
    r.held = *fact.now == wanted;
    if (found.empty() || *fact.now) found = *fact.now ? "true" : "false";
  }
  r.found = found;
  return r;
}

// The order of the branches matters: an error or an absent key leaves number and text empty, and
// the last branch would compare those as if they had been read.
Condition::Result match_result(const Reading& reading, const ValueMatch& match) {
  Condition::Result r;
  if (!reading.error.empty()) {
    r.found = reading.error;
  } else if (reading.absent) {
    // An absent key reads as 0 and as the empty text.
    r.held = match.numeric() ? match.matches_number(0)
                             : match.matches_text("0") || match.matches_text("");
    r.found = "absent";
  } else if (reading.addresses) {
    const auto& all = *reading.addresses;
    // One matching address is enough, and an empty list never holds.
    for (const auto& url : all) r.held = r.held || match.matches_text(url);
    r.found = all.empty() ? "nothing opened" : "opened: ";
    for (std::size_t i = 0; i < all.size(); ++i) r.found += (i ? ", " : "") + in_quotes(all[i]);
  } else {
    // A value that reads as a number holds a text match (`= 01:12`) or a numeric one.
    if (reading.number)
      r.held = (!match.numeric() && match.matches_text(reading.text)) ||
               match.matches_number(*reading.number, reading.single);
    else
      r.held = match.matches_text(reading.text);
    // Quotes mark a real text in the report, so the text "5" can be told from the number 5.
    // Numbers and booleans go without.
    r.found = reading.number || reading.plain ? reading.text : in_quotes(reading.text);
    // Explains a numeric comparison that met a text in which ValueMatch finds no number, such as
    // `< 5` against "Ready".
    if (match.numeric() && !reading.number && !ValueMatch::number_in(reading.text))
      r.found += " (not a number)";
  }
  return r;
}

// Reads the graphic's own colour whether or not the object is active, so a hidden graphic can hold
// too; visibility is what `shown` checks.
Condition::Result color_result(const std::string& subject, const float (&rgba)[4]) {
  Condition::Result r;
  std::string error;
  auto v = target(subject, error);
  const engine::Graphic* g = v ? graphic_of(*v) : nullptr;
  if (v && !g) error = "'" + v->object->name() + "' has no graphic";
  if (!g) {
    r.found = error;
    return r;
  }
  const engine::Color c = g->color();
  const float got[4] = {c.r, c.g, c.b, c.a};
  r.held = true;
  // Every channel has to be within the tolerance, alpha included: 0.5 against a wanted 0.505
  // passes, against 0.52 it fails. A script that gives only R,G,B wants an alpha of 1.
  for (int i = 0; i < 4; ++i) r.held = r.held && std::abs(got[i] - rgba[i]) <= 0.01f;
  r.found =
      number_text(c.r) + "," + number_text(c.g) + "," + number_text(c.b) + "," + number_text(c.a);
  return r;
}

}  // namespace

std::optional<Condition> Condition::parse(const std::string& text, std::string& error) {
  std::vector<std::string> words;
  if (!ScriptTokens::split(text, words, error)) return std::nullopt;
  std::size_t at = 0;
  auto c = parse(words, at, error);
  // The other overload stops after one condition so that a script line can go on; a text on its
  // own has to be used up completely.
  if (c && at != words.size()) {
    error = "unexpected '" + words[at] + "' after the condition";
    return std::nullopt;
  }
  return c;
}

// Takes the kind, then the subject if the row has one, then the operand, moving `at` past each.
// After a failure `at` may already have moved, so a caller that wants to try another reading has
// to keep its own copy.
std::optional<Condition> Condition::parse(const std::vector<std::string>& words, std::size_t& at,
                                          std::string& error) {
  if (at >= words.size()) {
    error = "expected a condition: " + kind_list();
    return std::nullopt;
  }
  const Form* form = nullptr;
  for (const Form& f : kForms)
    if (f.kind == words[at]) form = &f;
  if (!form) {
    error = "unknown condition '" + words[at] + "': expected " + kind_list();
    return std::nullopt;
  }
  // Kept because `at` moves on while the usage message still has to name the kind.
  const std::size_t start = at;
  auto usage = [&] {
    error = "'" + words[start] + "' needs " + std::string(form->usage);
    return std::nullopt;
  };
  Condition c;
  c.form_ = static_cast<std::size_t>(form - kForms);
  c.kind_ = words[at++];
  if (form->subject) {
    if (at >= words.size()) return usage();
    c.subject_ = words[at++];
  }
  // Each shape needs at least one more word, so this test covers the reads of words[at] in the
  // switch below.
  if (at >= words.size()) return usage();
  switch (form->shape) {
    case Shape::Flag:
      if (words[at] != "true" && words[at] != "false") {
        error = "'" + c.kind_ + "' takes true or false, not '" + words[at] + "'";
        return std::nullopt;
      }
      c.flag_ = words[at++] == "true";
      break;
    case Shape::Color: {
      float v[4] = {0, 0, 0, 1};
      int n = 0;
      char tail = 0;
      // The count of items read decides. "1,0,0" gives 3 and leaves alpha at its preset 1,
      // "1,0,0,0.5" gives 4, "1,0" gives 2 and is refused, and "1,0,0,1x" gives 5 because the last
      // item picks up the stray character.
      n = std::sscanf(words[at].c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &tail);
      if (n != 3 && n != 4) {
        error = "'color' takes R,G,B or R,G,B,A (0 to 1), not '" + words[at] + "'";
        return std::nullopt;
      }
      for (int i = 0; i < 4; ++i) c.rgba_[i] = v[i];
      ++at;
      break;
    }
    case Shape::Match:
      c.match_ = ValueMatch::parse(words, at, form->bare, error);
      if (!c.match_) return std::nullopt;
      break;
  }
  // Runs after the operand has been read, so a bad operand is reported before a bad subject: `ad
  // popup maybe` complains about `maybe`, while `ad popup true` gets the usage line.
  if (form->accepts) {
    std::string why;
    if (!form->accepts(c.subject_, why)) {
      if (why.empty()) return usage();
      error = why;
      return std::nullopt;
    }
  }
  return c;
}

// Keeps nothing between calls, so the same Condition can be checked in each frame. match_ can be
// dereferenced at the end because parse gives up on a Match row when no match was read.
Condition::Result Condition::check(const Context& context) const {
  const Form& form = kForms[form_];
  switch (form.shape) {
    case Shape::Color:
      return color_result(subject_, rgba_);
    case Shape::Flag:
      return fact_result(form.fact(subject_, context), flag_);
    case Shape::Match:
      break;
  }
  return match_result(form.value(subject_), *match_);
}

}  // namespace game
