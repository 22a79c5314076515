#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown when a handler uses a reference that was never set or whose target was destroyed.
// The engine catches it at the boundary of the handler it is running, logs it once per
// class and field, and goes on with the next handler.
class MissingReference : public std::runtime_error {
 public:
  MissingReference(std::string owner_class, std::string field, bool was_set);

  const std::string& owner_class() const { return owner_class_; }
  const std::string& field() const { return field_; }
  // True when the reference had been set and its target has since been destroyed.
  bool was_set() const { return was_set_; }

 private:
  std::string owner_class_;
  std::string field_;
  bool was_set_;
};

}  // namespace engine
