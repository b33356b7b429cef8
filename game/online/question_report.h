#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/time_hold.h"

#include "engine/fwd.h"
namespace protocol {
struct problem_report;
}

// "Report a problem", on the persistent shell object: the credit panel's button opens a small
// panel with four reasons and an optional text about the question on screen; Send thanks the
// player at once and hands the report, signed, to the scoreboard. Every report is kept in the
// preference store until the server has answered it, so one made without the network goes out at
// the next launch (report_queue).
class question_report : public engine::component {
 public:
  SC_COMPONENT(question_report)
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  // The reasons a player can give, as the server names them, in the order of the panel's buttons.
  static constexpr std::array<const char*, 4> reasons = {"wrong_answer", "two_right", "typo",
                                                         "other"};
  // The longest text a report carries, in characters.
  static constexpr int max_text = 200;

  engine::game_object* report_btn = nullptr;
  engine::game_object* report_panel = nullptr;
  std::array<engine::button*, 4> reason_btn{};
  engine::input_field* report_text = nullptr;
  engine::button* send_btn = nullptr;
  // The question the credit panel shows: its bank's language and its image number; no image, no
  // report button.
  std::string language;
  std::string image;
  // The reason chosen in the open panel; empty until one is.
  std::string reason;

  void set_question(std::string bank_language, std::string image_number);
  void show_report_panel();
  void choose_reason(std::string name);
  void send_report();
  void hide_report_panel();
  // Sends again every report kept from an earlier launch.
  void send_kept();

  // The component on the shell singleton's object.
  static question_report* of_shell();

 protected:
  void start() override;
  void on_destroy() override;

 private:
  engine::routine send_kept_once_configured();
  // Sends one kept report; its answer lets it go or leaves it kept.
  void dispatch(std::int64_t id, const protocol::problem_report& report);
  void paint_reasons();
  // Writing a report takes a while: the play's clock stands still meanwhile, as it does behind
  // the leave panel, and goes on at its old pace when the panel closes.
  engine::time_hold writing_hold;
};
