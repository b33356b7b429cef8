#pragma once

#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

// Where each player stands on each board, for the SQLite engine. Every player's key (their best
// and the order number of when they reached it) sits in the board's order, best first and, among
// equal bests, who got there first, in chunks of at most `chunk_limit` keys. A rank is a binary
// search for the chunk, a sum of the sizes of the chunks before it and a search inside it: a few
// microseconds at a million players, whatever the ties, where counting the ties on the database's
// index cost a tenth of a millisecond. A change moves at most one chunk's keys.
//
// The rows in the database stay the record: the index is made from them when the file is opened
// and changed by the writer after each commit, before the writes are acknowledged. One server
// process holds a SQLite file, so no other changes the rows behind its back.
class rank_index {
 public:
  struct key {
    double best = 0;
    long long reached = 0;
  };
  // One player's move on a board: from their old key (none: their first score there) to a new.
  struct change {
    std::string board;
    std::optional<key> from;
    key to;
  };
  struct place {
    long long rank = 0;     // 1 + the players with a better best or the same one reached earlier
    long long players = 0;  // on the board
  };
  static constexpr std::size_t chunk_limit = 1024;

  void apply(const std::vector<change>& changes);
  // Null for a board without players. A key that is not in the index gets the place it would take.
  std::optional<place> find(const std::string& board, key k) const;
  void clear();

 private:
  struct board_keys {
    std::vector<std::vector<key>> chunks;
    long long players = 0;
  };
  static void insert(board_keys& b, key k);
  static void erase(board_keys& b, key k);

  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, board_keys> boards_;
};
