#include "server/rank_index.h"

#include <algorithm>
#include <mutex>

namespace {

// The board's order: the better best first; among equal bests, the earlier one.
bool ahead(const rank_index::key& a, const rank_index::key& b) {
  return a.best > b.best || (a.best == b.best && a.reached < b.reached);
}

// The first chunk whose last key is not ahead of `k`: where `k` is or would go (the last chunk
// when `k` comes after every key).
template <typename chunks>
auto chunk_for(chunks& cs, const rank_index::key& k) {
  auto it =
      std::partition_point(cs.begin(), cs.end(), [&](const auto& c) { return ahead(c.back(), k); });
  return it == cs.end() ? std::prev(it) : it;
}

}  // namespace

void rank_index::insert(board_keys& b, key k) {
  ++b.players;
  if (b.chunks.empty()) {
    b.chunks.emplace_back().push_back(k);
    return;
  }
  auto c = chunk_for(b.chunks, k);
  // The usual newcomer goes after every key with its best: keys that arrive in order (the index
  // made at open, the preload) fill whole chunks instead of half ones.
  if (c->size() >= chunk_limit && std::next(c) == b.chunks.end() && !ahead(k, c->back())) {
    b.chunks.emplace_back().push_back(k);
    return;
  }
  c->insert(std::lower_bound(c->begin(), c->end(), k, ahead), k);
  if (c->size() > chunk_limit) {
    std::vector<key> second(c->begin() + static_cast<std::ptrdiff_t>(c->size() / 2), c->end());
    c->resize(c->size() / 2);
    b.chunks.insert(std::next(c), std::move(second));
  }
}

void rank_index::erase(board_keys& b, key k) {
  if (b.chunks.empty()) return;
  auto c = chunk_for(b.chunks, k);
  auto at = std::lower_bound(c->begin(), c->end(), k, ahead);
  if (at == c->end() || at->best != k.best || at->reached != k.reached) return;
  c->erase(at);
  --b.players;
  if (c->empty()) b.chunks.erase(c);
}

void rank_index::apply(const std::vector<change>& changes) {
  if (changes.empty()) return;
  std::unique_lock lock(mutex_);
  for (const auto& ch : changes) {
    auto& b = boards_[ch.board];
    if (ch.from) erase(b, *ch.from);
    insert(b, ch.to);
  }
}

std::optional<rank_index::place> rank_index::find(const std::string& board, key k) const {
  std::shared_lock lock(mutex_);
  const auto found = boards_.find(board);
  if (found == boards_.end() || found->second.players == 0) return std::nullopt;
  const auto& cs = found->second.chunks;
  const auto c = chunk_for(cs, k);
  long long before = 0;
  for (auto it = cs.begin(); it != c; ++it) before += static_cast<long long>(it->size());
  before += std::lower_bound(c->begin(), c->end(), k, ahead) - c->begin();
  return place{before + 1, found->second.players};
}

void rank_index::clear() {
  std::unique_lock lock(mutex_);
  boards_.clear();
}
