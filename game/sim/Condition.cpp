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

std::string number_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

const std::vector<std::string>& opened() {
  static const std::vector<std::string> none;
  auto* p = dynamic_cast<engine::HeadlessPlatform*>(engine::Platform::current());
  return p ? p->opened() : none;
}

// What the words after a condition's name are.
enum class Shape { Match, Flag, Color };
struct Form {
  std::string_view kind;
  bool subject;
  Shape shape;
  std::string_view usage;
  ValueMatch::Op bare = ValueMatch::Op::Equal;
};
constexpr Form kForms[] = {
    {"text", true, Shape::Match, "Class.field MATCH"},
    {"active", true, Shape::Flag, "Class.field true|false"},
    {"shown", true, Shape::Flag, "Class.field true|false"},
    {"color", true, Shape::Color, "Class.field R,G,B[,A]"},
    {"sprite", true, Shape::Match, "Class.field MATCH"},
    {"slider", true, Shape::Match, "Class.field MATCH"},
    {"playing", true, Shape::Flag, "Class.field true|false"},
    {"clip", true, Shape::Match, "Class.field MATCH"},
    {"volume", true, Shape::Match, "Class.field MATCH"},
    {"plays", true, Shape::Match, "Class.field MATCH"},
    {"one-shots", true, Shape::Match, "Class.field MATCH"},
    {"raised", true, Shape::Match, "EVENT MATCH"},
    {"called", true, Shape::Match, "Class.Operation MATCH"},
    {"pref", true, Shape::Match, "KEY MATCH"},
    {"static", true, Shape::Match, "Class.member MATCH"},
    {"registry", true, Shape::Match, "switchScreen|NextLevelCalled|settingBtnPressed MATCH"},
    {"time-scale", false, Shape::Match, "MATCH"},
    {"truck", true, Shape::Match, "x|y|z|speed|heading MATCH"},
    {"scene", false, Shape::Match, "NAME"},
    {"opened", false, Shape::Match, "TEXT, or = ADDRESS", ValueMatch::Op::Contains},
    {"opened-count", false, Shape::Match, "N"},
    {"ad", true, Shape::Flag,
     "smart-banner|simple-banner|adaptive-banner|rectangle|interstitial|rewarded true|false"},
    {"ads", true, Shape::Flag, "started|consent true|false"},
    {"pressable", true, Shape::Flag, "BINDING true|false"},
    {"effect", true, Shape::Match, "EFFECT MATCH"},
    {"effect-started", true, Shape::Match, "EFFECT MATCH"},
    {"vibrations", true, Shape::Match, "all|crash|pedestrian|stop|finish MATCH"},
};

// What `effect` and `effect-started` name (TruckEffects::stats), and `vibrations` counts.
constexpr std::string_view kEffects[] = {"exhaust", "dust",  "sparks",       "skids",
                                         "litter",  "shake", "brake-lights", "reverse-lights"};
constexpr std::string_view kVibrations[] = {"all", "crash", "pedestrian", "stop", "finish"};

template <std::size_t N>
bool listed(const std::string_view (&names)[N], const std::string& name) {
  for (auto n : names)
    if (n == name) return true;
  return false;
}

std::string kind_list() {
  std::string out;
  for (const Form& f : kForms) out += (out.empty() ? "" : ", ") + std::string(f.kind);
  return out;
}

const engine::Graphic* graphic_of(const FieldReader::Value& v) {
  if (!v.object) return nullptr;
  if (v.text) return v.text;
  if (auto* image = v.object->get_component<engine::Image>()) return image;
  return v.object->get_component<engine::Graphic>();
}

// A reading: a text, or a number (and its text form), or why there is none.
struct Reading {
  std::string error;
  std::string text;
  std::optional<double> number;
  bool single = false;  // a float: equality at float precision
  bool plain = false;   // reported without quotes (true, false)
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

}  // namespace

std::optional<Condition> Condition::parse(const std::string& text, std::string& error) {
  std::vector<std::string> words;
  if (!ScriptTokens::split(text, words, error)) return std::nullopt;
  std::size_t at = 0;
  auto c = parse(words, at, error);
  if (c && at != words.size()) {
    error = "unexpected '" + words[at] + "' after the condition";
    return std::nullopt;
  }
  return c;
}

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
  const std::size_t start = at;
  auto usage = [&] {
    error = "'" + words[start] + "' needs " + std::string(form->usage);
    return std::nullopt;
  };
  Condition c;
  c.kind_ = words[at++];
  if (form->subject) {
    if (at >= words.size()) return usage();
    c.subject_ = words[at++];
  }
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
  if (c.kind_ == "truck" && c.subject_ != "x" && c.subject_ != "y" && c.subject_ != "z" &&
      c.subject_ != "speed" && c.subject_ != "heading")
    return usage();
  if (c.kind_ == "ads" && c.subject_ != "started" && c.subject_ != "consent") return usage();
  if ((c.kind_ == "effect" || c.kind_ == "effect-started") && !listed(kEffects, c.subject_)) {
    error = "no effect named " + c.subject_ +
            ": expected exhaust, dust, sparks, skids, litter, shake, brake-lights or "
            "reverse-lights";
    return std::nullopt;
  }
  if (c.kind_ == "vibrations" && !listed(kVibrations, c.subject_)) return usage();
  if (c.kind_ == "ad") {
    static const std::string_view kPlacements[] = {"smart-banner",    "simple-banner",
                                                   "adaptive-banner", "rectangle",
                                                   "interstitial",    "rewarded"};
    bool known = false;
    for (auto p : kPlacements) known = known || p == c.subject_;
    if (!known) return usage();
  }
  if (c.kind_ == "pressable") {
    std::string why;
    if (!ButtonLocator::parse(c.subject_, why)) {
      error = why;
      return std::nullopt;
    }
  }
  if (c.kind_ == "raised" && !RunStateStatics::event_raises(c.subject_)) {
    error = "no event named " + c.subject_ +
            ": expected TriggerHandler.PickDestination, AnimationHandler.loadGarbageAnimationEnd "
            "or ButtonId.buttonAction";
    return std::nullopt;
  }
  return c;
}

Condition::Result Condition::check(const Context& context) const {
  if (kind_ == "color") return check_color();
  if (match_) return check_value();
  return check_flag(context);
}

Condition::Result Condition::check_flag(const Context& context) const {
  Result r;
  std::optional<bool> now;
  std::string error;
  if (kind_ == "active") {
    const FieldReader::Value v = FieldReader::read(subject_);
    if (!v.ok())
      error = v.error;
    else if (!v.object)
      error = "its target is absent";
    else
      now = v.active();
  } else if (kind_ == "shown") {
    if (auto v = target(subject_, error)) {
      const engine::Graphic* g = graphic_of(*v);
      if (!g) {
        error = "'" + v->object->name() + "' has no graphic";
      } else {
        now = v->active() && g->enabled() && g->alpha() > 0.0f;
        if (!*now)
          error = !v->active()    ? "false (not active)"
                  : !g->enabled() ? "false (its graphic is disabled)"
                                  : "false (fully transparent)";
      }
    }
  } else if (kind_ == "playing") {
    if (auto* s = component_of<engine::AudioSource>(subject_, "AudioSource", error))
      now = s->is_playing();
  } else if (kind_ == "ads") {
    engine::AdsPlugin* plugin = ads_plugin();
    if (subject_ == "started")
      now = plugin && plugin->started();
    else if (!plugin || !plugin->started())
      error = "the plug-in has not started";
    else
      now = plugin->consent();
  } else if (kind_ == "ad") {
    engine::AdsPlugin* plugin = ads_plugin();
    auto* house = dynamic_cast<engine::HouseAds*>(plugin);
    if (!plugin) {
      error = "no advertising plug-in";
    } else if (subject_ == "smart-banner") {
      now = plugin->is_banner_visible(MediationSettings::smartBannerAdUnitId);
    } else if (subject_ == "simple-banner") {
      now = plugin->is_banner_visible(MediationSettings::simpleBannerAdUnitId);
    } else if (subject_ == "adaptive-banner") {
      now = plugin->is_banner_visible(MediationSettings::adaptiveBannerAdUnit);
    } else if (subject_ == "rectangle") {
      now = plugin->is_rectangle_visible();
    } else if (!house) {
      error = "the plug-in does not say which full-screen advert shows";
    } else {
      now = house->showing_kind() == subject_;
    }
  } else if (kind_ == "pressable") {
    if (!context.ui || !context.lookups) {
      error = "pressable can only be checked in a running game";
    } else {
      std::string why;
      const auto binding = ButtonLocator::parse(subject_, why);
      const auto found = ButtonLocator::find(*binding, *context.ui, *context.lookups);
      now = found.ok();
      if (!found.ok()) error = "false (" + found.error + ")";
    }
  }
  if (now) {
    r.held = *now == flag_;
    if (error.empty() || *now) error = *now ? "true" : "false";
  }
  r.found = error;
  return r;
}

Condition::Result Condition::check_color() const {
  Result r;
  std::string error;
  auto v = target(subject_, error);
  const engine::Graphic* g = v ? graphic_of(*v) : nullptr;
  if (v && !g) error = "'" + v->object->name() + "' has no graphic";
  if (!g) {
    r.found = error;
    return r;
  }
  const engine::Color c = g->color();
  const float got[4] = {c.r, c.g, c.b, c.a};
  r.held = true;
  for (int i = 0; i < 4; ++i) r.held = r.held && std::abs(got[i] - rgba_[i]) <= 0.01f;
  r.found =
      number_text(c.r) + "," + number_text(c.g) + "," + number_text(c.b) + "," + number_text(c.a);
  return r;
}

Condition::Result Condition::check_value() const {
  Reading reading;
  std::string error;
  engine::Engine& e = engine::Engine::current();
  if (kind_ == "text") {
    if (auto v = target(subject_, error)) {
      if (!v->text)
        reading = Reading::failed("'" + v->object->name() + "' has no Text");
      else if (!v->active())
        reading =
            Reading::failed("the text is not shown (it reads " + in_quotes(v->text->text()) + ")");
      else
        reading = Reading::of_text(v->text->text());
    }
  } else if (kind_ == "sprite") {
    if (auto* image = component_of<engine::Image>(subject_, "Image", error))
      reading = Reading::of_text(image->sprite());
  } else if (kind_ == "slider") {
    if (auto* slider = component_of<engine::Slider>(subject_, "Slider", error))
      reading = Reading::of_number(slider->value(), true);
  } else if (kind_ == "clip" || kind_ == "volume" || kind_ == "plays" || kind_ == "one-shots") {
    if (auto* s = component_of<engine::AudioSource>(subject_, "AudioSource", error)) {
      if (kind_ == "clip")
        reading = Reading::of_text(s->clip() ? s->clip()->name() : "");
      else if (kind_ == "volume")
        reading = Reading::of_number(s->volume(), true);
      else if (kind_ == "plays")
        reading = Reading::of_number(static_cast<double>(s->play_serial()));
      else
        reading = Reading::of_number(static_cast<double>(s->one_shot_count()));
    }
  } else if (kind_ == "raised") {
    reading = Reading::of_number(static_cast<double>(*RunStateStatics::event_raises(subject_)));
  } else if (kind_ == "called") {
    reading = Reading::of_number(static_cast<double>(e.operation_calls(subject_)));
  } else if (kind_ == "pref") {
    const engine::Prefs* prefs = engine::Prefs::current();
    if (!prefs) {
      error = "no preference store";
    } else if (!prefs->has_key(subject_)) {
      // An absent key reads as 0 and as the empty text.
      Result r;
      r.held = match_->numeric() ? match_->matches_number(0)
                                 : match_->matches_text("0") || match_->matches_text("");
      r.found = "absent";
      return r;
    } else {
      // A key holds an int or a text; a text reads back its default from get_int, so try both.
      constexpr std::string_view kNotText = "\x01";
      const std::string text = prefs->get_string(subject_, kNotText);
      reading =
          text == kNotText ? Reading::of_number(prefs->get_int(subject_)) : Reading::of_text(text);
      if (text == kNotText) reading.text = std::to_string(prefs->get_int(subject_));
    }
  } else if (kind_ == "static") {
    if (auto v = RunStateStatics::value(subject_)) {
      if (v->is_number())
        reading = Reading::of_number(v->get<double>(), v->is_number_float());
      else if (v->is_boolean()) {
        reading = Reading::of_text(v->get<bool>() ? "true" : "false");
        reading.plain = true;
      } else
        reading = Reading::of_text(v->is_string() ? v->get<std::string>() : v->dump());
      if (v->is_number_integer()) reading.text = v->dump();
    } else {
      error = "no static named " + subject_;
    }
  } else if (kind_ == "registry") {
    GameController* gc = e.find_object_of_type<GameController>(true).get_if();
    if (!gc)
      error = "no registry yet";
    else if (subject_ == "switchScreen")
      reading = Reading::of_number(gc->switchScreen);
    else if (subject_ == "NextLevelCalled")
      reading = Reading::of_number(gc->NextLevelCalled);
    else if (subject_ == "settingBtnPressed")
      reading = Reading::of_number(gc->settingBtnPressed);
    else
      error = "the registry has no counter " + subject_ +
              ": expected switchScreen, NextLevelCalled or settingBtnPressed";
  } else if (kind_ == "time-scale") {
    reading = Reading::of_number(e.time_scale());
  } else if (kind_ == "truck") {
    engine::TruckController* truck = e.find_object_of_type<engine::TruckController>().get_if();
    if (!truck) {
      error = "no active truck";
    } else {
      const engine::Transform& t = truck->game_object().transform();
      const engine::Vec3 p = t.position();
      const engine::Vec3 f = t.forward();
      if (subject_ == "x") reading = Reading::of_number(p.x);
      if (subject_ == "y") reading = Reading::of_number(p.y);
      if (subject_ == "z") reading = Reading::of_number(p.z);
      if (subject_ == "speed") reading = Reading::of_number(truck->speed_kmh());
      if (subject_ == "heading")
        reading = Reading::of_number(std::atan2(f.x, f.z) * 180.0 / 3.14159265358979323846);
    }
  } else if (kind_ == "scene") {
    const engine::Scene* s = e.active_scene();
    if (!s)
      error = "no scene";
    else
      reading = Reading::of_text(s->name());
  } else if (kind_ == "opened") {
    Result r;
    for (const auto& url : opened()) r.held = r.held || match_->matches_text(url);
    r.found = opened().empty() ? "nothing opened" : "opened: ";
    for (std::size_t i = 0; i < opened().size(); ++i)
      r.found += (i ? ", " : "") + in_quotes(opened()[i]);
    return r;
  } else if (kind_ == "opened-count") {
    reading = Reading::of_number(static_cast<double>(opened().size()));
  } else if (kind_ == "effect" || kind_ == "effect-started") {
    const TruckEffects* fx = e.find_object_of_type<TruckEffects>().get_if();
    int live = 0;
    std::int64_t started = 0;
    if (!fx)
      error = "no active truck";
    else if (fx->stats(subject_, live, started))
      reading = Reading::of_number(kind_ == "effect" ? static_cast<double>(live)
                                                     : static_cast<double>(started));
  } else if (kind_ == "vibrations") {
    using K = Haptics::Kind;
    const int n = subject_ == "all"          ? Haptics::asked_total()
                  : subject_ == "crash"      ? Haptics::asked(K::Crash)
                  : subject_ == "pedestrian" ? Haptics::asked(K::Pedestrian)
                  : subject_ == "stop"       ? Haptics::asked(K::Stop)
                                             : Haptics::asked(K::Finish);
    reading = Reading::of_number(n);
  }
  Result r;
  if (!error.empty() || !reading.error.empty()) {
    r.found = error.empty() ? reading.error : error;
    return r;
  }
  // A value that reads as a number holds a text match (`= 01:12`) or a numeric one.
  if (reading.number)
    r.held = (!match_->numeric() && match_->matches_text(reading.text)) ||
             match_->matches_number(*reading.number, reading.single);
  else
    r.held = match_->matches_text(reading.text);
  r.found = reading.number || reading.plain ? reading.text : in_quotes(reading.text);
  if (match_->numeric() && !reading.number && !ValueMatch::number_in(reading.text))
    r.found += " (not a number)";
  return r;
}

}  // namespace game
