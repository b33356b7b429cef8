#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace engine {

// Which of the mixer's channels each sound source plays on. Sources take the channels in turn,
// in the order they first play; past the last channel they share, so a busy scene cuts its own
// oldest sounds short rather than silencing new ones.
class sound_channels {
 public:
  static constexpr int count = 8;

  // The source's channel, given it the first time it is asked for.
  int of(std::uint64_t source);
  // The source's channel, if it has played.
  std::optional<int> find(std::uint64_t source) const;
  // Every source given `channel`.
  std::vector<std::uint64_t> sources_on(int channel) const;

 private:
  std::map<std::uint64_t, int> channels_;
};

}  // namespace engine
