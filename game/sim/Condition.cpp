#include "game/sim/Condition.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/sim/FieldReader.h"
#include "game/sim/RunStateStatics.h"
#include "game/sim/ScriptTokens.h"

namespace game {

namespace {

std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

const std::vector<std::string>& opened() {
  static const std::vector<std::string> none;
  auto* p = dynamic_cast<engine::HeadlessPlatform*>(engine::Platform::current());
  return p ? p->opened() : none;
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
    error =
        "expected a condition: text, active, playing, pref, static, scene, opened or opened-count";
    return std::nullopt;
  }
  // Each kind with the words it takes after its name.
  struct Form {
    std::string_view kind;
    std::size_t words;
    std::string_view usage;
  };
  static constexpr Form kForms[] = {
      {"text", 2, "Class.field \"TEXT\""},
      {"active", 2, "Class.field true|false"},
      {"playing", 2, "Class.field true|false"},
      {"pref", 2, "KEY VALUE"},
      {"static", 2, "Class.member VALUE"},
      {"scene", 1, "NAME"},
      {"opened", 1, "\"TEXT\""},
      {"opened-count", 1, "N"},
  };
  const Form* form = nullptr;
  for (const Form& f : kForms)
    if (f.kind == words[at]) form = &f;
  if (!form) {
    error = "unknown condition '" + words[at] +
            "': expected text, active, playing, pref, static, scene, opened or opened-count";
    return std::nullopt;
  }
  if (words.size() < at + 1 + form->words) {
    error = "'" + words[at] + "' needs " + std::string(form->usage);
    return std::nullopt;
  }
  Condition c;
  c.kind_ = words[at];
  if (form->words == 2) c.subject_ = words[at + 1];
  c.value_ = words[at + form->words];
  const std::size_t need = form->words;
  if ((c.kind_ == "active" || c.kind_ == "playing") && c.value_ != "true" && c.value_ != "false") {
    error = "'" + c.kind_ + "' takes true or false, not '" + c.value_ + "'";
    return std::nullopt;
  }
  if (c.kind_ == "opened-count" &&
      (c.value_.empty() || c.value_.size() > 9 ||
       c.value_.find_first_not_of("0123456789") != std::string::npos)) {
    error = "'opened-count' takes a whole number, not '" + c.value_ + "'";
    return std::nullopt;
  }
  at += 1 + need;
  return c;
}

Condition::Result Condition::check() const {
  Result r;
  if (kind_ == "text" || kind_ == "active") {
    const FieldReader::Value v = FieldReader::read(subject_);
    if (!v.ok()) {
      r.found = v.error;
    } else if (kind_ == "active") {
      const bool shown = v.active();
      r.held = shown == (value_ == "true");
      r.found = !v.object ? "its target is absent" : shown ? "true" : "false";
    } else if (!v.text) {
      r.found = v.object ? "'" + v.object->name() + "' has no Text" : "its target is absent";
    } else if (!v.active()) {
      r.found = "the text is not shown (it reads " + quoted(v.text->text()) + ")";
    } else {
      r.held = v.text->text() == value_;
      r.found = quoted(v.text->text());
    }
  } else if (kind_ == "playing") {
    const FieldReader::Value v = FieldReader::read(subject_);
    const engine::AudioSource* source =
        v.object ? v.object->get_component<engine::AudioSource>() : nullptr;
    if (!v.ok()) {
      r.found = v.error;
    } else if (!source) {
      r.found = v.object ? "'" + v.object->name() + "' has no AudioSource" : "its target is absent";
    } else {
      r.held = source->is_playing() == (value_ == "true");
      r.found = source->is_playing() ? "true" : "false";
    }
  } else if (kind_ == "pref") {
    const engine::Prefs* prefs = engine::Prefs::current();
    if (!prefs) {
      r.found = "no preference store";
    } else if (!prefs->has_key(subject_)) {
      r.held = value_ == "0" || value_.empty();
      r.found = "absent";
    } else {
      // A key holds an int or a text; a text reads back its default from get_int, so try both.
      constexpr std::string_view kNotText = "\x01";
      const std::string text = prefs->get_string(subject_, kNotText);
      r.found = text == kNotText ? std::to_string(prefs->get_int(subject_)) : quoted(text);
      r.held = (text == kNotText ? std::to_string(prefs->get_int(subject_)) : text) == value_;
    }
  } else if (kind_ == "static") {
    if (auto v = RunStateStatics::value(subject_)) {
      r.held = RunStateStatics::matches(*v, value_);
      r.found = v->dump();
    } else {
      r.found = "no static named " + subject_;
    }
  } else if (kind_ == "scene") {
    const engine::Scene* s = engine::Engine::current().active_scene();
    r.found = s ? s->name() : "no scene";
    r.held = s && s->name() == value_;
  } else if (kind_ == "opened") {
    for (const auto& url : opened())
      if (url.find(value_) != std::string::npos) r.held = true;
    r.found = opened().empty() ? "nothing opened" : "opened: ";
    for (std::size_t i = 0; i < opened().size(); ++i)
      r.found += (i ? ", " : "") + quoted(opened()[i]);
  } else if (kind_ == "opened-count") {
    r.held = std::to_string(opened().size()) == std::to_string(std::stoull(value_));
    r.found = std::to_string(opened().size());
  }
  return r;
}

}  // namespace game
