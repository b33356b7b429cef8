#include "engine/ui/rich_text_label.h"

#include <charconv>

namespace engine {

void rich_text_label::describe(field_list& f) {
  text_label::describe(f);
  f.add("sprite_set", sprite_set);
  f.add("highlight_line", highlight_line);
}

std::vector<rich_text_label::run> rich_text_label::runs(const std::string& text) {
  std::vector<run> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto tag = text.find("<sprite=", pos);
    auto close = tag == std::string::npos ? std::string::npos : text.find('>', tag);
    int index = -1;
    if (close != std::string::npos) {
      auto first = text.data() + tag + 8, last = text.data() + close;
      auto [p, ec] = std::from_chars(first, last, index);
      if (ec != std::errc() || p != last) index = -1;
    }
    if (index < 0) {
      // Not a well-formed tag: the rest is plain text up to the next candidate.
      auto next = tag == std::string::npos ? text.size()
                                           : (close == std::string::npos ? text.size() : close + 1);
      out.push_back({text.substr(pos, next - pos)});
      pos = next;
      continue;
    }
    if (tag > pos) out.push_back({text.substr(pos, tag - pos)});
    out.push_back({"", index});
    pos = close + 1;
  }
  return out;
}

}  // namespace engine
