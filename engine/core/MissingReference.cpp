/*
 * Builds the message for an absent reference and keeps its parts for whoever catches it.
 */
#include "engine/core/MissingReference.h"

namespace engine {
namespace {
// Class "Door" and field "target" give "Door.target"; without a class the field stands alone, and
// with neither it is "a reference".
std::string describe(const std::string& cls, const std::string& field, bool was_set) {
  std::string who = cls.empty() ? std::string("a reference") : cls + "." + field;
  if (cls.empty() && !field.empty()) who = field;
  return "MissingReference: " + who +
         (was_set ? " points at an object that has been destroyed" : " is not set");
}
}  // namespace

// The base is initialised first, so describe reads both strings before they are moved from.
MissingReference::MissingReference(std::string owner_class, std::string field, bool was_set)
    : std::runtime_error(describe(owner_class, field, was_set)),
      owner_class_(std::move(owner_class)),
      field_(std::move(field)),
      was_set_(was_set) {}

}  // namespace engine
