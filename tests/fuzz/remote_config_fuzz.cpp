// The remote configuration document as the leaderboard reads it: mapped onto its record, the
// winners text split into the runs its label draws, and the secret it names kept out of the log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/json_mapper.h"
#include "engine/core/logger.h"
#include "engine/ui/rich_text_label.h"
#include "game/online/web_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  WebData config;
  std::string error;
  if (!engine::json_mapper::from_json(body, config, &error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::size_t plain = 0;
  for (const auto& run : engine::rich_text_label::runs(config.winners)) {
    if (run.sprite < -1) std::abort();
    plain += run.text.size();
  }
  if (plain > config.winners.size()) std::abort();
  // The body carries the scoreboard's secret: once marked, no line of the log may show it.
  engine::logger log;
  log.set_echo(false);
  log.mark_secret(config.secret);
  log.info(config.winners + config.secret + config.api + config.ld_name + config.leaderboard_code);
  log.error("refused by " + config.secret + ": " + body);
  // (Stars alone are no secret a mask can hide: the log takes none.)
  if (config.secret.find_first_not_of('*') != std::string::npos)
    for (const auto& line : log.lines())
      if (line.text.find(config.secret) != std::string::npos) std::abort();
  return 0;
}
