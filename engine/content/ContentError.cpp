/*
 * Joins file, path and problem into the exception's message first, then moves the three strings
 * into the members.
 */
#include "engine/content/ContentError.h"

namespace engine {

ContentError::ContentError(std::string file, std::string path, std::string problem)
    : std::runtime_error(file + ": " + (path.empty() ? std::string("(top)") : path) + ": " +
                         problem),
      file_(std::move(file)),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

}  // namespace engine
