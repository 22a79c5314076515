#pragma once

#include <memory>
#include <string>

namespace engine {

// Shared by an object and every handle to it, so a handle can tell whether its target still
// exists after the object itself is gone.
struct LifeToken {
  bool alive = true;
};

// Base of everything a handle can point at: scene objects and their components.
class Object {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  bool alive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& life_token() const { return token_; }

  // The dynamic class name without namespaces, e.g. "LevelComplete"; used in log lines.
  std::string class_name() const;

 protected:
  friend class Engine;
  void mark_dead() { token_->alive = false; }

 private:
  std::string name_;
  std::shared_ptr<LifeToken> token_;
};

// Demangled type name without namespace qualifiers.
std::string readable_type_name(const char* mangled);

}  // namespace engine
