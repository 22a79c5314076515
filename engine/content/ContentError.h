#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A problem in a content file, named by the file, the path inside it ("missions[2].time") and
// what is wrong, so whoever edits the file can find the place at once.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string path, std::string problem);

  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_;
  std::string path_;
  std::string problem_;
};

}  // namespace engine
