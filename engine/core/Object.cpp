#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {

Object::Object(std::string name) : name_(std::move(name)), token_(std::make_shared<LifeToken>()) {}

Object::~Object() {
  token_->alive = false;
}

std::string Object::class_name() const {
  // Demangling allocates and takes microseconds; tools compare class names in every frame.
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::string> names;
  const std::type_index type(typeid(*this));
  const std::lock_guard lock(mutex);
  auto it = names.find(type);
  if (it == names.end()) it = names.emplace(type, readable_type_name(type.name())).first;
  return it->second;
}

std::string readable_type_name(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string full = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  // Drop namespaces but keep template arguments intact: cut at the last "::" outside <>.
  int depth = 0;
  std::size_t cut = 0;
  for (std::size_t i = 0; i + 1 < full.size(); ++i) {
    if (full[i] == '<') ++depth;
    if (full[i] == '>') --depth;
    if (depth == 0 && full[i] == ':' && full[i + 1] == ':') cut = i + 2;
  }
  return full.substr(cut);
}

}  // namespace engine
