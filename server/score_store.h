#pragma once

#include <array>
#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where the scoreboard keeps its users, each player's best score per board and the nonces that
// signed requests have spent. Two engines stand behind it: SQLite for one machine and PostgreSQL
// for many instances sharing one database. A write returns only once it is durable, and the
// engines commit many writes together (group commit), so a caller blocks for one disk sync at most.
class score_store {
 public:
  virtual ~score_store() = default;

  struct open_options {
    // How long any one call to a database server may take; past it the call fails (and the
    // request is answered 503) and the connection is opened afresh for the next.
    std::chrono::milliseconds deadline{5000};
    // A database server that cannot be reached yet is waited for, tried again and again, rather
    // than taken for an error (a service started before its database).
    bool wait_for_database = false;
    // How long a board's top list read from a shared database is answered from the instance's
    // memory (0: never); the instance's own writes to the board end it at once.
    std::chrono::milliseconds top_cache{500};
  };
  // "sqlite:FILE", a plain FILE (SQLite) or "postgresql://..." (also "postgres://..."); null with a
  // reason when it cannot be opened.
  static std::unique_ptr<score_store> open(const std::string& url, std::string* error,
                                           const open_options& options);
  static std::unique_ptr<score_store> open(const std::string& url, std::string* error);

  enum class outcome {
    done,
    refused,     // a user that exists, a score the rules do not allow
    replayed,    // the nonce was spent before
    not_theirs,  // a registered name, and the request did not carry its player's token
    failed,      // the database could not do it
  };

  // A signed request's nonce, refused the second time it is seen until it expires.
  struct nonce {
    std::string api_key;
    std::string value;
    std::int64_t expires_ms = 0;
  };

  struct user {
    std::string name;
    std::string password_hash;
    std::string email;
    std::string token_hash;  // empty: a player registered before tokens existed
    std::int64_t registered_ms = 0;
  };

  // What the store knows of a name before a score for it is accepted.
  struct registration {
    std::string token_hash;
    std::int64_t registered_ms = 0;
  };
  // Two names with one key (submission_rules::name_key) are one player's: a registration
  // refuses a name whose key is taken, and a checked score for a look-alike of a registered name
  // goes to that name, under its owner check.

  // One submission and the rule it must keep: the score may rise above the player's last accepted
  // one by at most 1 + the time since then × `per_ms`; a player's first score on a board may be at
  // most `first_max`. `checked` false (tests, the bulk path) takes any score.
  struct score {
    std::string board;
    std::string user;
    double value = 0;
    std::int64_t now_ms = 0;
    bool checked = false;
    double per_ms = 0;
    double first_max = 0;
    // The hash of the token the request carried ("" for none), when the name's owner is to be
    // checked: a name registered with a token takes the score only with that token, and its
    // first score counts from the registration. The engine looks the name up inside the write,
    // where its pages are already at hand, rather than in a read of its own beforehand.
    std::optional<std::string> token_hash;
  };

  struct ranked {
    std::string user;
    double value = 0;
  };

  // A player's place on a board: 1 is the best; `players` have a score on the board.
  struct standing {
    long long rank = 0;
    long long players = 0;
    double value = 0;
  };

  // A player's report of a question that is wrong, for the question authors.
  struct report {
    std::string language;  // the bank's
    std::string image;     // the question's image number, which names it in every bank
    std::string reason;    // wrong_answer, two_right, typo or other
    std::string text;      // the player's words, maybe none
    std::string version;   // the game's
    std::string user;      // "" when the player has no name
    std::string address;   // where it came from
    std::int64_t received_ms = 0;
  };
  // The reports on one question of one bank.
  struct report_group {
    std::string language;
    std::string image;
    long long count = 0;
    std::map<std::string, long long> reasons;
    std::vector<std::string> texts;  // the newest first
  };
  // One player (by name, when given) or address sends at most this many reports a day.
  static constexpr long long max_reports_a_day = 10;

  // Each of these spends `n` (when given) in the same transaction as its write; a spent nonce
  // refuses the write. `done` hears the outcome once the write is durable (or has failed), on the
  // store's writer thread, so no thread waits meanwhile.
  using done_fn = std::function<void(outcome)>;
  virtual void add_user_async(user u, std::optional<nonce> n, done_fn done) = 0;
  virtual void add_score_async(score s, std::optional<nonce> n, done_fn done) = 0;
  // The same, waiting for the outcome.
  outcome add_user(const user& u, const nonce* n);
  outcome add_score(const score& s, const nonce* n);
  // A request's nonce: spent at once, without waiting for the disk (the server spends it before
  // the request's write, which sent again would change nothing, so a crash forgetting the last
  // few costs nothing; a score's nonce goes with its write instead, spent in the write's own
  // transaction). PostgreSQL keeps it in the database, for every instance; SQLite, one process a
  // file, in that process's memory.
  virtual outcome spend(const nonce& n) = 0;
  // Whether a spent nonce is still known after the process restarts (PostgreSQL's are).
  virtual bool nonces_outlive_the_process() const { return false; }

  // Each player's best on the board, the best first; among equal scores, who reached it first.
  virtual std::optional<std::vector<ranked>> top(const std::string& board, int max) = 0;
  // A read's nonce, then the list: `spent` says whether the nonce was new; the list is empty when
  // it was not. (One statement for both on PostgreSQL, a data-modifying WITH, was slower than
  // two: 9,200 reads/s against 11,700.)
  virtual std::optional<std::vector<ranked>> spend_and_top(const nonce& n, const std::string& board,
                                                           int max, outcome* spent);
  virtual std::optional<double> best(const std::string& board, const std::string& player) = 0;
  // Null when the name was never registered.
  virtual std::optional<registration> registered(const std::string& name) = 0;
  virtual long long user_count() = 0;

  // What a load balancer needs to know: whether the store answers reads, and takes writes, now.
  struct health {
    bool reads = false;
    bool writes = false;
    std::string why;  // what is wrong, when something is
  };
  // Answers within `deadline`, whatever the database does.
  virtual health check_health(std::chrono::milliseconds deadline) = 0;

  // What the owner check makes of a score for a name with `reg` (null: never registered):
  // `not_theirs`, or `done`, a token holder's first score on a board then unbounded.
  static outcome vet(score& s, const std::optional<registration>& reg);

 protected:
  // A place counted with the opt-out marker's row among the players, with it left out: one player
  // fewer, and one place up when the marker's best is higher, or the same reached earlier.
  static standing without_opted_out(standing counted, double own_best, long long own_reached,
                                    double marker_best, long long marker_reached);
  // Folds rows (language, image, reason, text), the newest first, into groups.
  static std::vector<report_group> group_reports(
      const std::vector<std::array<std::string, 4>>& rows);

 public:
  // Where the player stands on the board: null when they have no score there (`*failed` false)
  // or the database could not answer (`*failed` true). The opt-out marker's row is nobody's: it
  // has no rank and counts for no one's (see without_opted_out). Never a walk over the players:
  // each server keeps every player's place on each board in memory (see rank_index).
  virtual std::optional<standing> rank(const std::string& board, const std::string& player,
                                       bool* failed) = 0;
  // The same, answered to `done` (on another thread, perhaps), so that the caller's thread need
  // not wait for a database's round trip.
  using rank_fn = std::function<void(std::optional<standing> place, bool failed)>;
  virtual void rank_async(const std::string& board, const std::string& player, rank_fn done);

  // `refused` when the report's player or address has sent `max_reports_a_day` in the last day;
  // the count and the report are one transaction.
  virtual void add_report_async(report r, std::optional<nonce> n, done_fn done) = 0;
  outcome add_report(const report& r, const nonce* n);
  // Every report, grouped by bank and question, the most reported first; null when the database
  // could not answer.
  virtual std::optional<std::vector<report_group>> report_groups() = 0;
  // The same for `url` while a server may be using it (a SQLite file's lock aside); null with
  // the reason when they cannot be read.
  static std::optional<std::vector<report_group>> reports_of(const std::string& url,
                                                             std::string* error);

  // Transactions committed so far (each one disk sync, for as many writes as it held).
  virtual long long commits() const = 0;

  // The benchmark's preload: users and their best scores in large transactions, unchecked.
  virtual bool bulk_load(const std::vector<user>& users, const std::vector<score>& scores) = 0;
  // After the last bulk load: what an engine does once for all of them.
  virtual bool bulk_loaded() { return true; }
};
