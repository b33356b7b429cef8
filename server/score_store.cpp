#include "server/score_store.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>

#include "protocol/request_signature.h"
#include "server/postgres_store.h"
#include "server/sqlite_store.h"

std::unique_ptr<score_store> score_store::open(const std::string& url, std::string* error) {
  return open(url, error, open_options{});
}

std::unique_ptr<score_store> score_store::open(const std::string& url, std::string* error,
                                               const open_options& options) {
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
    return postgres_store::open(url, error, options);
  const std::string file = url.rfind("sqlite:", 0) == 0 ? url.substr(7) : url;
  if (file.empty()) {
    if (error) *error = "sqlite: needs the FILE of the database";
    return nullptr;
  }
  return sqlite_store::open(file, error);
}

std::optional<std::vector<score_store::report_group>> score_store::reports_of(
    const std::string& url, std::string* error) {
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    auto store = postgres_store::open(url, error, open_options{});
    if (!store) return std::nullopt;
    auto out = store->report_groups();
    if (!out && error) *error = "cannot read the reports from " + url;
    return out;
  }
  const std::string file = url.rfind("sqlite:", 0) == 0 ? url.substr(7) : url;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    if (error) *error = "no scoreboard database at " + file;
    return std::nullopt;
  }
  return sqlite_store::reports_in(file, error);
}

namespace {
// Waits for an asynchronous write's outcome.
template <typename Start>
score_store::outcome wait_for(Start start) {
  std::mutex m;
  std::condition_variable cv;
  bool finished = false;
  auto out = score_store::outcome::failed;
  start([&](score_store::outcome o) {
    std::lock_guard lock(m);
    out = o;
    finished = true;
    cv.notify_one();  // under the lock: this frame must outlive the call
  });
  std::unique_lock lock(m);
  cv.wait(lock, [&] { return finished; });
  return out;
}
std::optional<score_store::nonce> copy_of(const score_store::nonce* n) {
  return n ? std::optional<score_store::nonce>(*n) : std::nullopt;
}
}  // namespace

score_store::outcome score_store::add_user(const user& u, const nonce* n) {
  return wait_for([&](done_fn done) { add_user_async(u, copy_of(n), std::move(done)); });
}

score_store::outcome score_store::add_score(const score& s, const nonce* n) {
  return wait_for([&](done_fn done) { add_score_async(s, copy_of(n), std::move(done)); });
}

score_store::outcome score_store::add_report(const report& r, const nonce* n) {
  return wait_for([&](done_fn done) { add_report_async(r, copy_of(n), std::move(done)); });
}

std::vector<score_store::report_group> score_store::group_reports(
    const std::vector<std::array<std::string, 4>>& rows) {
  std::map<std::pair<std::string, std::string>, report_group> by_question;
  for (const auto& [language, image, reason, text] : rows) {
    auto& g = by_question[{language, image}];
    g.language = language;
    g.image = image;
    ++g.count;
    ++g.reasons[reason];
    if (!text.empty()) g.texts.push_back(text);
  }
  std::vector<report_group> out;
  out.reserve(by_question.size());
  for (auto& [key, g] : by_question) out.push_back(std::move(g));
  std::stable_sort(out.begin(), out.end(),
                   [](const report_group& a, const report_group& b) { return a.count > b.count; });
  return out;
}

std::optional<std::vector<score_store::ranked>> score_store::spend_and_top(const nonce& n,
                                                                           const std::string& board,
                                                                           int max,
                                                                           outcome* spent) {
  *spent = spend(n);
  if (*spent != outcome::done) return std::vector<ranked>{};
  return top(board, max);
}

score_store::standing score_store::without_opted_out(standing counted, double own_best,
                                                     long long own_reached, double marker_best,
                                                     long long marker_reached) {
  --counted.players;
  if (marker_best > own_best || (marker_best == own_best && marker_reached < own_reached))
    --counted.rank;
  return counted;
}

score_store::outcome score_store::vet(score& s, const std::optional<registration>& reg) {
  // Names that were never registered (or before tokens existed) stay open: the opted-out marker
  // and players who never registered send under them.
  if (!s.token_hash || !reg || reg->token_hash.empty()) return outcome::done;
  if (!protocol::request_signature::equal(*s.token_hash, reg->token_hash))
    return outcome::not_theirs;
  // The token vouches for the name's first score on a board: a player who has played long starts
  // a new board with the count they have made. From there the score rises by the usual rule.
  s.first_max = std::numeric_limits<double>::max();
  return outcome::done;
}

void score_store::rank_async(const std::string& board, const std::string& player, rank_fn done) {
  bool failed = false;
  auto place = rank(board, player, &failed);
  done(std::move(place), failed);
}
