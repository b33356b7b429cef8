#include "game/online/report_answer.h"

#include "engine/app/app.h"
#include "game/online/report_queue.h"

void report_answer::OnSuccess(const services::game_record&) {
  report_queue::release(id_);
  engine::app::current().log().info("Report sent");
}

void report_answer::OnException(const std::string& ex) {
  OnFailure(0, ex);
}

void report_answer::OnFailure(long status, const std::string& ex) {
  auto& log = engine::app::current().log();
  if (status >= 400 && status < 500) {
    report_queue::release(id_);
    log.info("Report refused by the scoreboard and dropped (" + std::to_string(status) +
             "): " + ex);
    return;
  }
  log.info("Report kept for the next launch: " + ex);
}
