#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

namespace engine {

// What files were parsed into, kept while each file stays as it was (the same size and the same
// time of its last change): a scene that opens again finds its data files (a level's question
// bank) already read, where a phone's parse of them took longer than a frame. A file whose size or
// time cannot be had is parsed each time it is asked for. Safe to share between threads.
template <class T>
class parsed_files {
 public:
  // What `parse(file)` made of the file, made again only when the file changed.
  template <class Parse>
  std::shared_ptr<const T> get(const std::filesystem::path& file, Parse&& parse) {
    std::error_code size_error, time_error;
    const std::uintmax_t size = std::filesystem::file_size(file, size_error);
    const auto time = std::filesystem::last_write_time(file, time_error);
    if (size_error || time_error) return std::make_shared<const T>(parse(file));
    const std::string key = file.string();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (auto it = kept_.find(key);
          it != kept_.end() && it->second.size == size && it->second.time == time)
        return it->second.value;
    }
    auto made = std::make_shared<const T>(parse(file));
    std::lock_guard<std::mutex> lock(mutex_);
    kept_[key] = {size, time, made};
    return made;
  }

 private:
  struct kept {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    std::shared_ptr<const T> value;
  };
  std::mutex mutex_;
  std::map<std::string, kept> kept_;
};

}  // namespace engine
