#include "game/quiz/game_controller.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/app/app.h"
#include "engine/core/check.h"
#include "engine/core/text_util.h"
#include "engine/gfx/resources.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/fade_loader.h"
#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pulse_animation.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_label.h"
#include "game/ads/admob_ads_manager.h"
#include "game/content/bank_file.h"
#include "game/content/picture_subjects.h"
#include "game/language/ui_language.h"
#include "game/language/ui_words.h"
#include "game/online/leaderboard_class.h"
#include "game/online/question_report.h"
#include "game/quiz/question_database.h"
#include "game/quiz/result_texts.h"
#include "game/shell/coin_label.h"
#include "game/shell/device_class.h"
#include "game/shell/play_outlets.h"
#include "game/shell/pref_keys.h"
#include "game/shell/sound_manager.h"
#include "game/shell/stored_count.h"
#include "game/shell/theme.h"

namespace {

// The level notice by stored language index; a number that is no language gets the Portuguese one.
const char* level_notice(int language) {
  switch (language) {
    case 0:
      return "You need 8 correct answers to go to the next level";
    case 1:
      return "Necesitas 8 respuestas correctas para pasar al siguiente nivel";
    case 2:
      return "Sie benötigen 8 richtige Antworten, um zum nächsten Level zu gelangen";
    case 3:
      return "Vous avez besoin de 8 bonnes réponses pour passer au niveau suivant";
    case 5:
      return "Bir sonraki seviyeye geçmek için 8 doğru cevaba ihtiyacın var";
    default:
      return "Você precisa de 8 respostas corretas para ir para o próximo nível";
  }
}

engine::image* image_of(engine::button* b) {
  return b ? b->object().get_component<engine::image>() : nullptr;
}
engine::text_label* label_under(engine::button* b) {
  return b ? b->object().get_component_in_children<engine::text_label>() : nullptr;
}

// The object's reader words (made when missing).
engine::accessible& reader_words(engine::game_object& o) {
  auto* a = o.get_component<engine::accessible>();
  return a ? *a : o.add_component<engine::accessible>();
}

// A text on screen as one line to be read out.
std::string one_line(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? ' ' : c;
  return out;
}

}  // namespace

void game_controller::describe(engine::field_list& f) {
  f.add("total_questions", total_questions);
  f.add("question_count", question_count);
  f.add("question_txt", question_txt);
  f.add("opt_btn", opt_btn);
  f.add("questions", questions);
  f.add("question_count_txt", question_count_txt);
  f.add("game_over_panel", game_over_panel);
  f.add("heading_txt", heading_txt);
  f.add("reload_txt", reload_txt);
  f.add("desc_txt", desc_txt);
  f.add("default_color", default_color);
  f.add("lock_btn", lock_btn);
  f.add("hint_flag", hint_flag);
  f.add("level_index", level_index);
  f.add("seconds", seconds);
  f.add("time_txt", time_txt);
  f.add("quizImg", quiz_img);
  f.add("correct_ans", correct_ans);
  f.add("get_more_panel", get_more_panel);
  f.add("lives_panel", lives_panel);
  f.add("lives", lives);
  f.add("revive_panel", revive_panel);
  f.add("home_btn_txt", home_btn_txt);
  f.add("opt_mark", opt_mark);
  f.add("hint_btn", hint_btn);
  f.add("quit_panel", quit_panel);
}

void game_controller::register_class(engine::app& a) {
  a.classes()
      .add_component<game_controller>()
      .method("setup", &game_controller::setup)
      .method("select_event", &game_controller::select_event)
      .method("pause_game", &game_controller::pause_game)
      .method("hint_event", &game_controller::hint_event)
      .method("revive_event", &game_controller::revive_event)
      .method("late_event", &game_controller::late_event)
      .method("revive_ad_event", &game_controller::revive_ad_event)
      .method("reload_event", &game_controller::reload_event)
      .method("goto_home", &game_controller::goto_home)
      .method("show_more_games", &game_controller::show_more_games)
      .method("show_app_store_link", &game_controller::show_app_store_link)
      .method("showWebsite", &game_controller::show_website)
      .method("hide_get_more_panel", &game_controller::hide_get_more_panel)
      .method("hide_app_store_link", &game_controller::hide_app_store_link)
      .method("show_credits", &game_controller::show_credits)
      .method("coin_video_event", &game_controller::coin_video_event)
      .method("quit_level_event", &game_controller::quit_level_event)
      .method("quit_home_event", &game_controller::quit_home_event)
      .method("quit_stay_event", &game_controller::quit_stay_event)
      .method("refresh_hint_button", &game_controller::refresh_hint_button)
      .method("end_scene", &game_controller::end_scene)
      .static_method("display_leader_name", &game_controller::display_leader_name)
      .static_method("IsTablet", &game_controller::IsTablet);
}

bool game_controller::IsTablet() {
  return device_class::IsTablet();
}

void game_controller::start() {
  auto& prefs = engine::prefs();
  auto& log = app().log();
  // Whatever covers the question holds the play: the clock, a pending answer result, the setup.
  engine::handle<game_controller> self(this);
  cover_hold = app().clock().hold_while([self] { return self && self->covered(); });
  if (auto* ads = admob_ads_manager::current()) ads->reset_ad_count();
  coin_label::show(app().world(), prefs.get_int(pref_keys::coins, 40));
  refresh_hint_button();
  scene_heading = heading_txt->text;
  scene_desc = desc_txt->text;
  scene_reload = reload_txt->text;
  scene_home = home_btn_txt->text;
  level_index = prefs.get_int(pref_keys::playing_level, 1);
  log.info("this is level " + std::to_string(level_index));
  seconds = 60;
  total_questions = 10;
  auto* ads = admob_ads_manager::current();
  if (!ads) return;
  if (ads->xll_level) {
    seconds = 420;
    total_questions = 50;
  } else if (ads->xl_level) {
    seconds = 300;
    total_questions = 25;
  } else {
    const int unlocked = prefs.get_int(pref_keys::unlocked_level, 1);
    // Odd as it reads, this line's words are fixed: readers of the log count on them. Keep it.
    log.info("  NPPP  " + std::to_string(level_index) + "  --  " + std::to_string(unlocked));
    if (level_index == unlocked)
      sound_manager::warn("Level " + std::to_string(level_index),
                          level_notice(prefs.get_int(pref_keys::language_index, 0)));
  }
  play_ = quiz_play(total_questions, level_index, ads->xll_level || ads->xl_level);
  total_right = prefs.get_int(pref_keys::total_right, 0);
  // The rewards of a video reach the play on screen, and only while it lasts.
  auto& outlets = play_outlets::of(app().world());
  outlets.extra_time.connect(*this, &game_controller::revive_event);
  outlets.coins_changed.connect(*this, &game_controller::refresh_hint_button);
  start_routine(countdown());
  if (auto* img = image_of(opt_btn[0])) default_color = img->color;
  if (auto* l = label_under(opt_btn[0])) caption_color = l->color;
  invoke("setup", 0.15);
  ads->ShowBanner();
  if (level_index == 1 || level_index == 3 || level_index == 8 || level_index == 11) {
    if (auto* s = sound_manager::shell()) s->show_hint_panel();
    app().clock().set_time_scale(0);
  }
  log.info("system");
  if (level_index >= 2) ads->ShowInterstitial(true);
}

void game_controller::on_destroy() {
  // The next scene must not inherit a clock that this play's panels stopped.
  app().clock().end_hold(cover_hold);
}

void game_controller::setup() {
  app().log().info("in setup");
  questions.clear();
  auto* db = object().get_component<question_database>();
  if (db && !db->bank_ready()) {
    bank_on_its_way = true;
    start_routine(setup_when_bank_here());
    return;
  }
  if (level_index < 10) {
    // A stored level far below the first starts before the bank, where every position is drawn
    // at random; the product is taken wide so that it cannot overflow.
    const long long start = 10LL * level_index - 10;
    questions = db->get_question_data(static_cast<int>(std::max<long long>(start, INT_MIN)),
                                      total_questions, true);
  } else {
    questions = db->get_random_questions();
  }
  // A bank shorter than the play (or none at all, when its file is damaged) makes a shorter play
  // rather than one that reads past its questions.
  if (static_cast<int>(questions.size()) < total_questions) {
    app().log().error("only " + std::to_string(questions.size()) + " questions for a play of " +
                      std::to_string(total_questions));
    total_questions = static_cast<int>(questions.size());
  }
  if (total_questions == 0) {
    stop_all_routines();
    lock_btn = true;
    // Every language plays a bank, so none left means its file broke; the log says where.
    sound_manager::warn(ui_words::in_language("bank_damaged_heading"),
                        ui_words::in_language("bank_damaged"));
    start_routine(home_after_message());
    return;
  }
  show_question();
}

engine::routine game_controller::setup_when_bank_here() {
  engine::handle<question_database> db(object().get_component<question_database>());
  co_await engine::wait_until{[db] { return !db || db->bank_ready(); }};
  bank_on_its_way = false;
  setup();
}

Question* game_controller::question_on_screen() const {
  if (question_count < 1 || question_count > static_cast<int>(questions.size())) return nullptr;
  return questions[static_cast<std::size_t>(question_count - 1)].get();
}

void game_controller::show_question() {
  hint_flag = false;
  auto& q = *questions[static_cast<std::size_t>(question_count)];
  question_txt->text = q.question;
  for (int j = 0; j < 4; ++j) {
    const int a = engine::rand_range(0, 4);
    std::swap(q.opt[static_cast<std::size_t>(j)], q.opt[static_cast<std::size_t>(a)]);
  }
  clear_marks();
  for (std::size_t i = 0; i < 4; ++i) {
    if (auto* l = label_under(opt_btn[i])) l->text = q.opt[i];
    if (auto* img = image_of(opt_btn[i])) img->color = default_color;
    opt_btn[i]->object().set_active(true);
  }
  std::erase(q.img_name, ' ');
  quiz_img->sprite = app().resources().load_sprite("img/" + q.img_name);
  next_picture.reset();
  quiz_img->upcoming.reset();
  // Where pictures come over the network, the next question's is asked for now.
  if (question_count + 1 < static_cast<int>(questions.size())) {
    auto next = questions[static_cast<std::size_t>(question_count + 1)]->img_name;
    std::erase(next, ' ');
    app().resources().will_draw("img/" + next);
  }
  play_.show_question();
  question_count_txt->text = std::to_string(question_count) + "/" + std::to_string(total_questions);
  // For a screen reader: what the picture shows, the question and its options in the bank's own
  // language (English for Turkish), and all of it said as it shows.
  auto& picture = reader_words(quiz_img->object());
  picture.kind = engine::accessible::role::picture;
  picture.label = picture_subjects::of(app(), q.img_name);
  picture.lang = picture_subjects::language;
  const std::string bank = bank_file::code_played(ui_language::stored());
  reader_words(question_txt->object()).lang = bank;
  std::string said = ui_words::fill(ui_words::fill(ui_words::in_language("question_n"), "{n}",
                                                   std::to_string(question_count)),
                                    "{total}", std::to_string(total_questions)) +
                     ". " + q.question;
  for (std::size_t i = 0; i < 4; ++i) {
    reader_words(opt_btn[i]->object()).lang = bank;
    said += (i == 0 ? " " : ", ") + q.opt[i];
  }
  app().platform().announce(said);
  if (auto* ads = admob_ads_manager::current()) ads->ShowInterstitial(false);
}

void game_controller::select_event(engine::button* btn1) {
  if (lock_btn || !btn1) return;
  const auto at = std::find(opt_btn.begin(), opt_btn.end(), btn1);
  if (at == opt_btn.end()) return;  // not one of the options
  const int option = static_cast<int>(at - opt_btn.begin());
  if (play_.tried(option)) return;  // a wrong option picked before costs nothing again
  auto* q = question_on_screen();
  if (!q) return;  // no question on screen yet
  auto& log = app().log();
  log.info(std::to_string(question_count));
  // Odd as it reads, this line's words are fixed: readers of the log count on them. Keep it.
  log.info("WE click");
  auto* label = label_under(btn1);
  switch (play_.pick(option, label ? label->text : "", q->right_opt)) {
    case quiz_play::pick_result::ignored:
      return;
    case quiz_play::pick_result::right:
      lock_btn = true;
      mark_option(btn1, true);
      answer_due = app().clock().game_time() + answer_delay;
      start_routine(show_end_result(false, false, false));
      sound_manager::effect(sound_effect::right_answer);
      total_right = stored_count::add(pref_keys::total_right, 1);
      app().platform().announce(ui_words::in_language("answer_right"));
      return;
    case quiz_play::pick_result::wrong:
    case quiz_play::pick_result::out_of_lives:
      mark_option(btn1, false);
      if (auto* icon = lives_panel->child(static_cast<std::size_t>(lives)))
        if (auto* icon_img = icon->get_component<engine::image>())
          icon_img->color = engine::color::black();
      sound_manager::effect(sound_effect::wrong_answer);
      app().platform().announce(lives <= 0   ? ui_words::in_language("answer_wrong_none")
                                : lives == 1 ? ui_words::in_language("answer_wrong_one")
                                             : ui_words::fill(ui_words::in_language("answer_wrong"),
                                                              "{n}", std::to_string(lives)));
      if (lives <= 0) {
        lock_btn = true;
        end_early(false);
      }
      return;
  }
}

void game_controller::end_early(bool time_out) {
  // The play decides how it ends: with eight right answers, a win.
  const auto ending = time_out ? play_.time_out() : play_.current_ending();
  if (ending == quiz_play::ending::won)
    start_routine(show_end_result(false, false, true));
  else
    start_routine(show_end_result(true, time_out, false));
}

void game_controller::read_next_picture() {
  if (question_count < 1 || question_count >= total_questions ||
      question_count >= static_cast<int>(questions.size()))
    return;
  auto name = questions[static_cast<std::size_t>(question_count)]->img_name;
  std::erase(name, ' ');
  next_picture = app().resources().load_sprite("img/" + name);
  // Scaled for its place while the answer is marked, not in the frame that shows it.
  if (quiz_img) quiz_img->upcoming = next_picture;
}

engine::routine game_controller::show_end_result(bool lose, bool time_out, bool instant_win,
                                                 double delay) {
  if (!lose && !instant_win) read_next_picture();
  co_await engine::wait_seconds{delay};
  if (!lose && !instant_win) answer_due = -1;
  lock_btn = false;
  if (lose) {
    lost_ending(time_out);
    co_return;
  }
  if (instant_win || play_.advance() == quiz_play::after_answer::won)
    won_ending();
  else
    show_question();
  play_outlets::of(app().world()).scores.publish(total_right);
}

void game_controller::lost_ending(bool time_out) {
  stop_all_routines();
  answer_due = -1;
  (time_out ? revive_panel : game_over_panel)->set_active(true);
  const int language = engine::prefs().get_int(pref_keys::language_index, 0);
  if (const auto* t = result_texts::lost(language)) {
    desc_txt->text = t->prefix + std::to_string(question_count - 1) + t->suffix;
    reload_txt->text = t->replay;
    heading_txt->text = time_out ? t->time_out : t->game_over;
  }
  // The home button speaks the player's language after a loss too.
  if (const auto* w = result_texts::won(language)) home_btn_txt->text = w->home;
  lock_btn = false;
  desc_txt->text = heading_txt->text + "\n" + desc_txt->text;
  // The revive offer says its own words; the result its heading and how the play went.
  if (time_out)
    app().platform().announce(ui_words::in_language("times_up") + " " +
                              one_line(ui_words::in_language("revive_offer")));
  else
    app().platform().announce(one_line(desc_txt->text));
}

void game_controller::won_ending() {
  stop_all_routines();
  answer_due = -1;
  // A time-out before a revive wrote its own words on the panel; a win starts from the scene's.
  heading_txt->text = scene_heading;
  desc_txt->text = scene_desc;
  reload_txt->text = scene_reload;
  home_btn_txt->text = scene_home;
  game_over_panel->set_active(true);
  if (level_index == 1 || level_index == 3 || level_index == 6) show_more_games();
  auto& prefs = engine::prefs();
  const int language = prefs.get_int(pref_keys::language_index, 0);
  const auto* t = result_texts::won(language);
  if (t) {
    heading_txt->text = t->clear;
    home_btn_txt->text = t->home;
  }
  const float p = play_.percent_right();
  if (t) {
    // The nearest whole number, a half going to the even neighbour.
    const long r = std::lrint(p);
    desc_txt->text = t->opening + std::to_string(r) + t->middle + result_texts::rating(language, p);
  }
  app().platform().announce(heading_txt->text + ". " + one_line(desc_txt->text));
  auto* ads = admob_ads_manager::current();
  if (ads && (ads->xll_level || ads->xl_level)) {
    // An extra level unlocks nothing and has no next level.
    reload_txt->object().parent()->set_active(false);
    return;
  }
  if (play_.next_level_unlocked(prefs.get_int(pref_keys::unlocked_level, 1)))
    stored_count::add(pref_keys::unlocked_level, 1, 1);
  if (level_index >= 12) {
    reload_txt->object().parent()->set_active(false);
    invoke("end_scene", 1);
  }
}

void game_controller::reload_event() {
  sound_manager::effect(sound_effect::tap);
  auto& prefs = engine::prefs();
  if (play_.goes_to_next_level()) {
    // After the last level there is no next one: home instead (also for a level past the last).
    if (prefs.get_int(pref_keys::playing_level, 1) >= 12) {
      device_class::change_scene(device_class::home_scene());
      return;
    }
    prefs.set_int(pref_keys::playing_level, prefs.get_int(pref_keys::playing_level, 1) + 1);
  }
  device_class::change_scene(app().world().active_scene_name());
}

void game_controller::goto_home() {
  sound_manager::effect(sound_effect::tap);
  device_class::change_scene(device_class::home_scene());
}

std::string game_controller::display_leader_name(const std::string& name) {
  return name.substr(0, name.find('|'));
}

void game_controller::end_scene() {
  std::string name = display_leader_name(engine::prefs().get_string(pref_keys::name, ""));
  // A player who opted out (or never registered) is greeted without a name.
  const std::string heading = name.empty() || name == pref_keys::opted_out
                                  ? "Amazing job !!!"
                                  : "Amazing job " + name + " !!!";
  sound_manager::warn(heading, "Do you think now you can handle the extra difficult XL and XXL??");
}

void game_controller::show_more_games() {
  get_more_panel->set_active(true);
  const bool first = level_index < 2 || level_index == 6;
  if (auto* c = get_more_panel->child(0)) c->set_active(first);
  if (auto* c = get_more_panel->child(1)) c->set_active(!first);
}

void game_controller::show_app_store_link() {
  sound_manager::effect(sound_effect::tap);
  app().platform().open_url(app().settings().get("android_store_url"));
  hide_get_more_panel();
}

void game_controller::show_website() {
  sound_manager::effect(sound_effect::tap);
  app().platform().open_url(app().settings().get("website_url"));
  hide_get_more_panel();
}

void game_controller::hide_get_more_panel() {
  sound_manager::effect(sound_effect::tap);
  get_more_panel->set_active(false);
}

void game_controller::hide_app_store_link() {
  hide_get_more_panel();
}

void game_controller::show_credits() {
  // Before the first question there is nothing to credit.
  auto* q = question_on_screen();
  if (!q) return;
  // The report button beside the credit names this question in its bank.
  if (auto* report = question_report::of_shell())
    report->set_question(
        bank_file::code_played(engine::prefs().get_int(pref_keys::language_index, 0)), q->img_name);
  // The picture's own credit tells the player who drew it and under which licence; the bank's
  // licence text stays with the entry.
  auto* db = object().get_component<question_database>();
  SC_FAIL_IF(db == nullptr, "the game controller's object needs its question_database");
  if (auto* s = sound_manager::shell())
    s->show_credit_panel(db->picture_credit(q->img_name), q->link);
}

std::string game_controller::clock_text(int s) {
  const int minutes = s / 60, secs = s % 60;
  return std::string(s < 600 ? "0" : "") + std::to_string(minutes) + ":" + (secs <= 9 ? "0" : "") +
         std::to_string(secs);
}

engine::routine game_controller::countdown() {
  if (seconds > 0) {
    co_await engine::wait_seconds{1};
    for (;;) {
      --seconds;
      time_txt->text = "<sprite=1>\n" + clock_text(seconds);
      if (seconds == 30 || seconds == 10 || seconds == 5)
        app().platform().announce(
            ui_words::fill(ui_words::in_language("seconds_left"), "{n}", std::to_string(seconds)));
      if (seconds <= 0) break;
      co_await engine::wait_seconds{1};
    }
  }
  end_early(true);
  time_txt->color = engine::color::red();
}

void game_controller::pause_game(engine::button* btn) {
  if (leave_panel_up()) return;
  sound_manager::effect(sound_effect::tap);
  // With the last life gone the play is over and its result on the way: a pause would stop that
  // result, and the resume would go on with no lives left.
  if (!btn || lives <= 0) return;
  auto* img = image_of(btn);
  auto* pulse = btn->object().get_component<engine::pulse_animation>();
  auto* caption = label_under(btn);
  if (img && img->color.near(engine::color::red(), 0.0001f)) {
    img->color = default_color;
    if (caption) caption->color = engine::color::white();
    if (pulse) pulse->set_enabled(false);
    start_routine(countdown());
    if (answer_left >= 0) {
      // The right answer the pause caught goes on to its result; its option stays locked.
      answer_due = app().clock().game_time() + answer_left;
      start_routine(show_end_result(false, false, false, answer_left));
      answer_left = -1;
    } else {
      lock_btn = false;
    }
    btn->object().scale() = {1, 1, 1};
  } else {
    if (img) img->color = engine::color::red();
    // Black stands out from the pure red; white would not.
    if (caption) caption->color = engine::color::black();
    if (pulse) pulse->set_enabled(true);
    if (answer_due >= 0) answer_left = std::max(0.0, answer_due - app().clock().game_time());
    stop_all_routines();
    lock_btn = true;
  }
}

void game_controller::hint_event() {
  if (hint_flag || leave_panel_up()) return;
  auto& prefs = engine::prefs();
  // Compared as it stands: taking the price off first would overflow for the deepest debt a
  // store can hold.
  if (prefs.get_int(pref_keys::coins, 0) < 20) return;
  auto* q = question_on_screen();
  if (!q) return;  // nothing to hint at before the first question
  stored_count::add(pref_keys::coins, -20);
  coin_label::show(app().world(), prefs.get_int(pref_keys::coins, 40));
  refresh_hint_button();
  hint_flag = true;
  sound_manager::effect(sound_effect::hint_bought);
  auto hideable = [&](int a) {
    auto* l = label_under(opt_btn[static_cast<std::size_t>(a)]);
    return (!l || l->text != q->right_opt) &&
           opt_btn[static_cast<std::size_t>(a)]->object().active_self();
  };
  for (int n = 0; n < 2; ++n) {
    // Draw until a visible wrong option comes up, as long as one is left to find.
    bool any = false;
    for (int a = 0; a < 4; ++a) any = any || hideable(a);
    if (!any) break;
    int a;
    do a = engine::rand_range(0, 4);
    while (!hideable(a));
    opt_btn[static_cast<std::size_t>(a)]->object().set_active(false);
  }
}

void game_controller::revive_event() {
  play_.revive();
  time_txt->color = engine::color::white();
  revive_panel->set_active(false);
  seconds = 30;
  start_routine(countdown());
}

void game_controller::revive_ad_event() {
  auto* ads = admob_ads_manager::current();
  if (!ads) return;
  if (!ads->is_reward()) {
    sound_manager::warn("No Ad", "No Ad Available. Try Again");
    return;
  }
  ads->extra_time_flag = true;
  ads->xll_flag = false;
  ads->xl_flag = false;
  ads->ShowRewardBasedVideo();
}

void game_controller::late_event() {
  revive_panel->set_active(false);
  game_over_panel->set_active(true);
  app().platform().announce(one_line(desc_txt->text));
}

void game_controller::refresh_hint_button() {
  if (auto* img = image_of(hint_btn))
    img->color = engine::prefs().get_int(pref_keys::coins, 0) < 20 ? theme::muted : theme::eucalypt;
}

void game_controller::mark_option(engine::button* btn, bool right) {
  if (auto* img = image_of(btn)) img->color = right ? engine::color::green() : engine::color::red();
  for (std::size_t i = 0; i < 4; ++i) {
    if (opt_btn[i] != btn) continue;
    // White is hard to read on the bright green and on the pure red: dark ink on green, black on
    // red (5.3:1, where white has 4:1).
    const engine::color ink = right ? theme::ink : engine::color::black();
    if (auto* l = label_under(btn)) l->color = ink;
    if (auto* m = opt_mark[i]) {
      m->text = right ? "✓" : "✗";
      m->color = ink;
      m->object().set_active(true);
    }
  }
}

void game_controller::clear_marks() {
  for (std::size_t i = 0; i < 4; ++i) {
    if (auto* l = label_under(opt_btn[i])) l->color = caption_color;
    if (auto* m = opt_mark[i]) m->object().set_active(false);
  }
}

void game_controller::coin_video_event() {
  if (leave_panel_up()) return;
  // This button always means coins: a flag left over from a video that was never watched
  // (a revive, an extra level) must not turn this reward into something else.
  auto* ads = admob_ads_manager::current();
  if (!ads) return;
  ads->extra_time_flag = false;
  ads->xll_flag = false;
  ads->xl_flag = false;
  ads->ShowRewardBasedVideo();
}

bool game_controller::leave_panel_up() const {
  return quit_panel && quit_panel->active_self();
}

bool game_controller::covered() const {
  // An abandoned play has nothing left to hold: its routines are stopped.
  if (leaving) return false;
  if (leave_panel_up() || bank_on_its_way) return true;
  if (const auto* shell = sound_manager::Instance) {
    for (const auto* panel : {shell->warning_panel, shell->credit_panel})
      if (panel && panel->active_in_hierarchy()) return true;
  }
  if (const auto* report = question_report::of_shell())
    if (report->report_panel && report->report_panel->active_in_hierarchy()) return true;
  if (const auto* ads = admob_ads_manager::Instance) return ads->full_screen_showing();
  return false;
}

void game_controller::quit_level_event() {
  if (!quit_panel || leave_panel_up() || leaving) return;
  // Once the play has ended its own panels lead on.
  if (game_over_panel->active_self() || revive_panel->active_self()) return;
  sound_manager::effect(sound_effect::tap);
  // The whole play stands still behind the panel (covered).
  lock_before_leave = lock_btn;
  lock_btn = true;
  quit_panel->set_active(true);
}

void game_controller::quit_stay_event() {
  if (!leave_panel_up() || leaving) return;
  sound_manager::effect(sound_effect::tap);
  quit_panel->set_active(false);
  lock_btn = lock_before_leave;
}

void game_controller::quit_home_event() {
  if (!leave_panel_up() || leaving) return;
  leaving = true;
  sound_manager::effect(sound_effect::tap);
  // Nothing of the abandoned play may finish during the fade: no result, no score, no unlock.
  stop_all_routines();
  app().clock().set_time_scale(1);
  start_routine(home_when_fade_done());
}

engine::routine game_controller::home_when_fade_done() {
  auto& fader = app().fader();
  co_await engine::wait_until{[&fader] { return !fader.running(); }};
  device_class::change_scene(device_class::home_scene());
}

engine::routine game_controller::home_after_message() {
  engine::handle<sound_manager> shell(sound_manager::Instance);
  co_await engine::wait_until{
      [shell] { return !shell || !shell->warning_panel->active_in_hierarchy(); }};
  auto& fader = app().fader();
  co_await engine::wait_until{[&fader] { return !fader.running(); }};
  device_class::change_scene(device_class::home_scene());
}
