#include "engine/platform/sound_channels.h"

namespace engine {

int sound_channels::of(std::uint64_t source) {
  if (auto it = channels_.find(source); it != channels_.end()) return it->second;
  const int ch = static_cast<int>(channels_.size()) % count;
  channels_[source] = ch;
  return ch;
}

std::optional<int> sound_channels::find(std::uint64_t source) const {
  if (auto it = channels_.find(source); it != channels_.end()) return it->second;
  return std::nullopt;
}

std::vector<std::uint64_t> sound_channels::sources_on(int channel) const {
  std::vector<std::uint64_t> out;
  for (const auto& [source, ch] : channels_)
    if (ch == channel) out.push_back(source);
  return out;
}

}  // namespace engine
