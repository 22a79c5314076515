#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/Math.h"

namespace engine {

// A read-only view of one value in a JSON content file that knows where it is, so every typed
// read either gives a value or throws a ContentError naming the file and the path.
class ContentNode {
 public:
  // Parses `text`; a syntax error becomes a ContentError with the byte position.
  static ContentNode parse(std::string file, std::string_view text);
  // Reads and parses a file; a missing or unreadable file is a ContentError too.
  static ContentNode load(const std::string& path);

  const std::string& file() const { return doc_->file; }
  const std::string& path() const { return path_; }

  bool is_object() const { return json().is_object(); }
  bool is_array() const { return json().is_array(); }
  bool has(std::string_view key) const;

  // Member and element access; absent members and out-of-range indices are errors.
  ContentNode operator[](std::string_view key) const;
  ContentNode at(std::size_t index) const;
  std::optional<ContentNode> find(std::string_view key) const;
  std::size_t size() const;  // elements of an array (an error for anything else)
  std::vector<ContentNode> items() const;
  std::vector<std::string> keys() const;

  std::string as_string() const;
  std::int32_t as_int() const;
  // Integers within [lo, hi].
  std::int32_t as_int(std::int32_t lo, std::int32_t hi) const;
  double as_number() const;
  double as_number(double lo, double hi) const;
  bool as_bool() const;
  // [x, y, z] in metres (or whatever unit the field names).
  Vec3 as_vec3() const;
  // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  Color as_color() const;

  // Optional members with a default.
  std::string get_string(std::string_view key, std::string def) const;
  double get_number(std::string_view key, double def) const;
  std::int32_t get_int(std::string_view key, std::int32_t def) const;
  bool get_bool(std::string_view key, bool def) const;

  // Fails at this node with `problem`.
  [[noreturn]] void fail(const std::string& problem) const;

 private:
  struct Doc {
    std::string file;
    nlohmann::json root;
  };
  ContentNode(std::shared_ptr<const Doc> doc, const nlohmann::json* value, std::string path)
      : doc_(std::move(doc)), value_(value), path_(std::move(path)) {}
  const nlohmann::json& json() const { return *value_; }
  std::string type_name() const;

  std::shared_ptr<const Doc> doc_;
  const nlohmann::json* value_;
  std::string path_;
};

}  // namespace engine
