/*
 * Parses JSON text into one shared document and hands out light views of its values, each carrying
 * the path by which it was reached. Control starts at load() or parse(), walks down through
 * find(), operator[] and at(), and ends in a typed read that checks the value's type before
 * converting it. Errors after parsing go through fail(), which adds the file and the path. Views
 * share ownership of the document, so one stays valid after the node it came from is gone.
 */
#include "engine/content/ContentNode.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

ContentNode ContentNode::parse(std::string file, std::string_view text) {
  auto doc = std::make_shared<Doc>();
  doc->file = std::move(file);
  try {
    doc->root = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(doc->file, "", "not valid JSON (byte " + std::to_string(e.byte) + ")");
  } catch (const nlohmann::json::exception&) {
    // A number beyond any double ("1e999") is out_of_range, not a parse error.
    throw ContentError(doc->file, "", "holds a number JSON cannot represent");
  }
  // Taken before the call below, because moving doc into the constructor empties it and the order
  // of argument evaluation is not fixed.
  const nlohmann::json* root = &doc->root;
  return ContentNode(std::move(doc), root, "");
}

ContentNode ContentNode::load(const std::string& path) {
  // Binary mode keeps line endings untranslated, so the byte position in a syntax error matches
  // the file on disk.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path, "", "cannot be read");
  std::ostringstream ss;
  ss << in.rdbuf();
  return parse(path, ss.str());
}

std::string ContentNode::type_name() const {
  switch (json().type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::boolean:
      return "true/false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "something else";
  }
}

void ContentNode::fail(const std::string& problem) const {
  throw ContentError(file(), path_, problem);
}

// Gives false on a value that is not an object, where find() throws.
bool ContentNode::has(std::string_view key) const {
  return json().is_object() && json().contains(key);
}

std::optional<ContentNode> ContentNode::find(std::string_view key) const {
  if (!json().is_object()) fail("should be an object, but is " + type_name());
  auto it = json().find(key);
  if (it == json().end()) return std::nullopt;
  // The dot goes only between parts: "time" under "missions[2]" gives "missions[2].time", but at
  // the top it is just "time".
  const std::string sub = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  return ContentNode(doc_, &*it, sub);
}

ContentNode ContentNode::operator[](std::string_view key) const {
  auto n = find(key);
  // Reported at the parent's path, since the absent member has no node of its own.
  if (!n) fail("is missing the member \"" + std::string(key) + "\"");
  return *n;
}

ContentNode ContentNode::at(std::size_t index) const {
  if (!json().is_array()) fail("should be a list, but is " + type_name());
  if (index >= json().size())
    fail("has " + std::to_string(json().size()) + " entries; entry " + std::to_string(index) +
         " is needed");
  return ContentNode(doc_, &json()[index], path_ + "[" + std::to_string(index) + "]");
}

std::size_t ContentNode::size() const {
  if (!json().is_array()) fail("should be a list, but is " + type_name());
  return json().size();
}

// On anything but a list, size() throws before the first element is read; an empty list gives an
// empty vector.
std::vector<ContentNode> ContentNode::items() const {
  std::vector<ContentNode> out;
  for (std::size_t i = 0; i < size(); ++i) out.push_back(at(i));
  return out;
}

// The names come in sorted order, not in the order of the file, because nlohmann::json keeps its
// members in a std::map.
std::vector<std::string> ContentNode::keys() const {
  if (!json().is_object()) fail("should be an object, but is " + type_name());
  std::vector<std::string> out;
  for (auto it = json().begin(); it != json().end(); ++it) out.push_back(it.key());
  return out;
}

std::string ContentNode::as_string() const {
  if (!json().is_string()) fail("should be a text, but is " + type_name());
  return json().get<std::string>();
}

std::int32_t ContentNode::as_int() const {
  return as_int(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

std::int32_t ContentNode::as_int(std::int32_t lo, std::int32_t hi) const {
  if (!json().is_number_integer()) fail("should be an integer, but is " + type_name());
  // Widened before the range check, so 4294967296 is refused instead of wrapping to 0 in the cast
  // to 32 bits. A value written as 3.0 is stored as a float and has already failed above.
  const auto v = json().is_number_unsigned() ? static_cast<long double>(json().get<std::uint64_t>())
                                             : static_cast<long double>(json().get<std::int64_t>());
  if (v < lo || v > hi)
    fail("should be between " + std::to_string(lo) + " and " + std::to_string(hi) + ", but is " +
         json().dump());
  return static_cast<std::int32_t>(v);
}

double ContentNode::as_number() const {
  if (!json().is_number()) fail("should be a number, but is " + type_name());
  const double v = json().get<double>();
  if (!std::isfinite(v)) fail("should be a finite number");
  return v;
}

double ContentNode::as_number(double lo, double hi) const {
  // The plain overload has already refused NaN, which would slip through both comparisons below.
  // Both bounds are inclusive.
  const double v = as_number();
  if (v < lo || v > hi) {
    std::ostringstream ss;
    ss << "should be between " << lo << " and " << hi << ", but is " << v;
    fail(ss.str());
  }
  return v;
}

bool ContentNode::as_bool() const {
  if (!json().is_boolean()) fail("should be true or false, but is " + type_name());
  return json().get<bool>();
}

Vec3 ContentNode::as_vec3() const {
  if (!json().is_array() || json().size() != 3) fail("should be a list of three numbers [x, y, z]");
  // Reading through at() makes a bad element fail under its own path, such as "position[1]", not
  // the list's.
  return {static_cast<float>(at(0).as_number()), static_cast<float>(at(1).as_number()),
          static_cast<float>(at(2).as_number())};
}

Color ContentNode::as_color() const {
  if (json().is_string()) {
    const std::string s = json().get<std::string>();
    // Reads the two digits at offset i: "80" is 128, giving 128 / 255, about 0.502. A stray letter
    // as in "1g" stops strtol early, so end is not at the terminator and the read fails.
    auto hex = [&](std::size_t i) {
      const std::string byte = s.substr(i, 2);
      char* end = nullptr;
      const long v = std::strtol(byte.c_str(), &end, 16);
      if (byte.size() != 2 || *end != '\0') fail("should be a colour \"#rrggbb\" or \"#rrggbbaa\"");
      return static_cast<float>(v) / 255.0f;
    };
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      fail("should be a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
  }
  if (!json().is_array() || (json().size() != 3 && json().size() != 4))
    fail("should be a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
  Color c;
  c.r = static_cast<float>(at(0).as_number(0, 1));
  c.g = static_cast<float>(at(1).as_number(0, 1));
  c.b = static_cast<float>(at(2).as_number(0, 1));
  c.a = json().size() == 4 ? static_cast<float>(at(3).as_number(0, 1)) : 1.0f;
  return c;
}

// The default stands in only for an absent member. One that is present with the wrong type, null
// included, still throws, and so does calling this on a node that is not an object.
std::string ContentNode::get_string(std::string_view key, std::string def) const {
  auto n = find(key);
  return n ? n->as_string() : def;
}
double ContentNode::get_number(std::string_view key, double def) const {
  auto n = find(key);
  return n ? n->as_number() : def;
}
std::int32_t ContentNode::get_int(std::string_view key, std::int32_t def) const {
  auto n = find(key);
  return n ? n->as_int() : def;
}
bool ContentNode::get_bool(std::string_view key, bool def) const {
  auto n = find(key);
  return n ? n->as_bool() : def;
}

}  // namespace engine
