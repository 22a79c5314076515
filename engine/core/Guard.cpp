/*
 * Keeps the nesting count of running handlers and turns the exception that ended one into a log
 * line, with a key that decides which repeats Log::once drops.
 */
#include "engine/core/Guard.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MissingReference.h"
#include "engine/core/Object.h"

namespace engine {

int& handler_depth() {
  static int depth = 0;
  return depth;
}

void report_handler_error(const Object* context, std::string_view handler, std::exception_ptr e) {
  const std::string where =
      (context ? context->class_name() : std::string("engine")) + "." + std::string(handler);
  try {
    // Rethrowing recovers the type. MissingReference is itself a std::exception, so its catch has
    // to come first.
    std::rethrow_exception(e);
  } catch (const MissingReference& m) {
    // The handler is not in the key, so a field missing in two handlers is logged for the first
    // one only.
    const std::string key = "missing:" + m.owner_class() + "." + m.field();
    Log::once(LogLevel::Error, key, std::string(m.what()) + " (in " + where + ")");
  } catch (const std::exception& x) {
    const std::string key = "error:" + where + ":" + x.what();
    Log::once(LogLevel::Error, key, "error in " + where + ": " + x.what());
  } catch (...) {
    Log::once(LogLevel::Error, "error:" + where, "unknown error in " + where);
  }
}

}  // namespace engine
