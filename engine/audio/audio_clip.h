#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A sound by name, with the file it plays from (none for clips that exist only in tests).
class audio_clip {
 public:
  explicit audio_clip(std::string name, std::filesystem::path file = {})
      : name_(std::move(name)), file_(std::move(file)) {}
  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::string name_;
  std::filesystem::path file_;
};

}  // namespace engine
