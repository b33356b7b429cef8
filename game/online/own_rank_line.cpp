#include "game/online/own_rank_line.h"

#include <charconv>
#include <cmath>

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "game/language/ui_words.h"

namespace {
void put(std::string& text, const std::string& slot, const std::string& value) {
  if (auto at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), value);
}
}  // namespace

std::string own_rank_line::grouped(long long n, const std::string& separator) {
  const std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out = n < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string own_rank_line::text_of(long long rank, long long players, double best) {
  const std::string sep = ui_words::in_language("digit_group_separator");
  std::string score;
  if (std::isfinite(best) && best == std::trunc(best) && std::fabs(best) < 1e15) {
    score = grouped(static_cast<long long>(best), sep);
  } else {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, best);
    score = ec == std::errc() ? std::string(buf, end) : std::to_string(best);
  }
  std::string text = ui_words::in_language("your_rank");
  put(text, "{rank}", grouped(rank, sep));
  put(text, "{players}", grouped(players, sep));
  put(text, "{score}", score);
  return text;
}

void own_rank_line::OnSuccess(const services::game_record& response) {
  auto* label = label_.get();
  if (!label) return;
  // An answer without a place is no rank to show.
  if (response.rank < 1 || response.players < response.rank) {
    engine::app::current().log().info("the scoreboard's rank answer has no place; not shown");
    label->object().set_active(false);
    return;
  }
  label->text = text_of(response.rank, response.players, response.best);
  label->object().set_active(true);
}

void own_rank_line::OnException(const std::string&) {
  if (auto* label = label_.get()) label->object().set_active(false);
}
