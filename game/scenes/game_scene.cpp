#include "game/scenes/game_scene.h"

#include "engine/app/app.h"
#include "engine/app/ui_reader.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pulse_animation.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_builder.h"
#include "game/language/ui_words.h"
#include "game/quiz/game_controller.h"
#include "game/quiz/question_database.h"
#include "game/scenes/landscape_card.h"
#include "game/scenes/scene_base.h"
#include "game/shell/pref_keys.h"
#include "game/shell/text_size.h"
#include "game/shell/theme.h"
#include "game/shell/ui_art.h"

namespace {

using engine::layout_rect;

constexpr auto from_top = &layout_rect::from_top;

// Measurements of one layout (phone or tablet), in reference pixels.
struct metrics {
  float width, height;
  float bar, picture_w, picture_h, question_h, option_w, option_h, option_gap, text, option_text;
  bool grid;  // options in two columns
};

// The bottom 130 pixels stay free for the banner.
constexpr metrics kPhone{1080, 1920, 160, 900, 460, 280, 960, 126, 22, 46, 42, false};
constexpr metrics kTablet{1536, 2048, 180, 1200, 720, 300, 660, 170, 36, 50, 44, true};
// With large text the picture gives up height to the question (five lines of the longest) and to
// the options (two lines on a phone, four in a tablet's columns). The text size is only changed
// on the home menu, so a play is always built for the size it is drawn at.
constexpr metrics kPhoneLarge{1080, 1920, 160, 900, 340, 340, 960, 140, 18, 46, 42, false};
constexpr metrics kTabletLarge{1536, 2048, 180, 1200, 520, 300, 660, 280, 36, 50, 44, true};

// Held sideways (phones and tablets alike, in the landscape reference resolution): the bar along
// the top, the lives and the picture in the left column with the hint under them, the question
// and its options two by two in the right column, all clear of the banner at the bottom.
namespace wide {
constexpr float bar = 150, split = 0.47f;        // the columns part at this fraction of the width
constexpr float row_top = bar + 22, row_h = 64;  // the lives and the question counter
constexpr float body_top = row_top + row_h + 20;
constexpr float picture_w = 830, picture_h = 500;
constexpr float question_h = 300, option_h = 150, option_gap = 18;
constexpr float hint_top = body_top + picture_h + 24, hint_h = 130;
// From the top of the root: a rectangle between two fractions of its width, with margins.
constexpr layout_rect band(float from, float to, float left, float right, float top, float h) {
  return {{from, 1}, {to, 1}, {left, -top - h}, {right, -top}};
}
}  // namespace wide

}  // namespace

void game_scene::register_scenes(engine::world& w) {
  scene_base::register_variants(w, {"ANDROID_TABLET", "IOS_IPAD", "ANDROID_PHONE", "IOS_IPHONE"},
                                build);
}

void game_scene::build(engine::scene& s, bool tablet) {
  const bool large = text_size::stored_large();
  const metrics& m = tablet ? (large ? kTabletLarge : kTablet) : (large ? kPhoneLarge : kPhone);
  scene_base::begin(s, {m.width, m.height});
  auto& res = s.world().app().resources();
  engine::ui_builder ui(s);
  auto localized_button = [&](const char* name, engine::game_object* parent, layout_rect r,
                              engine::color c, const char* key, float size, engine::binding b) {
    auto& btn = ui.text_button(name, parent, r, c, "", size, std::move(b));
    ui_words::localize(*btn.object().get_component_in_children<engine::text_label>(), key);
    return &btn;
  };

  auto& controller = ui.object("GameController", nullptr, layout_rect::fill());
  auto& gc = controller.add_component<game_controller>();
  controller.add_component<question_database>();

  auto& canvas = ui.panel("Canvas", nullptr, layout_rect::fill(), theme::sky);

  // Top bar: pause and leave, clock, coins.
  auto& bar = ui.panel("TopBar", &canvas, {{0, 1}, {1, 1}, {0, -m.bar}, {0, 0}}, theme::night);
  bar.set_landscape_layout(wide::band(0, 1, 0, 0, 0, wide::bar));
  const layout_rect pause_place{{0, 0.5f}, {0, 0.5f}, {24, -64}, {152, 64}};
  // The ring a paused game sends out of its pause button, behind it.
  auto& pause_glow = ui.panel("PauseGlow", &bar, pause_place, theme::paused_glow, 24);
  pause_glow.set_active(false);
  auto& pause = ui.text_button("PauseButton", &bar, pause_place, theme::ochre, "II", 48, {});
  pause.on_click = engine::binding(gc, "pause_game", &pause.object());
  auto& pulse = pause.object().add_component<engine::pulse_animation>();
  pulse.glow = &pause_glow;
  pulse.set_enabled(false);
  // Paused, the button turns red.
  ui_words::speak(pause.object(), "pause").pressed_of = [](const engine::game_object& o) {
    auto* img = o.get_component<engine::image>();
    return img && img->color.near(engine::color::red(), 0.0001f) ? 1 : 0;
  };
  ui_words::speak(
      ui.text_button("quit_level_btn", &bar, {{0, 0.5f}, {0, 0.5f}, {168, -64}, {296, 64}},
                     theme::ochre, "✕", 48, engine::binding(gc, "quit_level_event"))
          .object(),
      "leave_level");
  // The clock stands on a darker ground, where its red at the time-out still reads.
  auto& clock = ui.panel("ClockBackdrop", &bar, layout_rect::centered(0, 0, 300, m.bar - 20),
                         theme::midnight, 24);
  clock.set_landscape_layout(layout_rect::centered(0, 0, 300, wide::bar - 20));
  gc.time_txt = &ui.rich_label("TimeText", &clock, layout_rect::fill(), "<sprite=1>\n01:00", 44,
                               theme::paper);
  gc.time_txt->sprite_set = {ui_art::get(res, "coin"), ui_art::get(res, "clock")};
  // Read by what a reader says and what it shows, the clock's sign left out.
  auto words_with = [](engine::game_object& o, const char* key, const char* mark) {
    o.add_component<engine::accessible>().name_of = [key, mark](const engine::game_object& on) {
      auto* l = on.get_component<engine::text_label>();
      return ui_words::fill(ui_words::in_language(key), mark,
                            l ? engine::ui_reader::spoken(l->text) : "");
    };
  };
  words_with(gc.time_txt->object(), "time_left", "{t}");
  auto& coins = ui.rich_label("CoinText", &bar, {{1, 0.5f}, {1, 0.5f}, {-260, -70}, {-24, 70}},
                              "<sprite=0>\n40", 44, theme::gold);
  coins.object().set_tag("coin_txt");
  coins.sprite_set = {ui_art::get(res, "coin"), ui_art::get(res, "clock")};
  scene_base::speak_coins(coins);

  // Lives and the question counter.
  float y = m.bar + 24;
  auto& lives =
      ui.object("LivesPanel", &canvas, from_top(-m.width / 2 + 40 + 7 * 36, y, 7 * 72, 64));
  for (int i = 0; i < 7; ++i) {
    auto& icon =
        ui.picture("Life" + std::to_string(i), &lives,
                   {{0, 0.5f}, {0, 0.5f}, {i * 72.0f, -30}, {i * 72.0f + 60, 30}}, theme::paper);
    icon.sprite = ui_art::get(res, "life");
    icon.preserve_aspect = true;
  }
  lives.set_landscape_layout(wide::band(0, 0, 40, 40 + 7 * 72, wide::row_top, wide::row_h));
  gc.lives_panel = &lives;
  // The lives left are the icons not yet turned black.
  lives.add_component<engine::accessible>().name_of = [](const engine::game_object& o) {
    int left = 0;
    for (auto* icon : o.children())
      if (auto* img = icon->get_component<engine::image>();
          img && !img->color.near(engine::color::black(), 0.0001f))
        ++left;
    return ui_words::fill(ui_words::in_language("lives_n"), "{n}", std::to_string(left));
  };
  gc.question_count_txt =
      &ui.rich_label("QuestionCount", &canvas, from_top(m.width / 2 - 150, y, 240, 64), "0/10", 44,
                     theme::night, engine::text_align::right);
  gc.question_count_txt->object().set_landscape_layout(
      wide::band(1, 1, -280, -40, wide::row_top, wide::row_h));
  gc.question_count_txt->object().add_component<engine::accessible>().name_of =
      [](const engine::game_object& o) {
        auto* l = o.get_component<engine::text_label>();
        const std::string shown = l ? l->text : "";
        const auto slash = shown.find('/');
        if (slash == std::string::npos) return shown;
        return ui_words::fill(
            ui_words::fill(ui_words::in_language("question_n"), "{n}", shown.substr(0, slash)),
            "{total}", shown.substr(slash + 1));
      };
  y += 64 + 20;

  // The picture and its credit.
  auto& frame =
      ui.panel("PictureFrame", &canvas, from_top(0, y, m.picture_w, m.picture_h), theme::paper, 28);
  // Held sideways, the frame keeps the pictures' own shape (8:5) in the middle of the left column.
  frame.set_landscape_layout(wide::band(wide::split / 2, wide::split / 2, -wide::picture_w / 2,
                                        wide::picture_w / 2, wide::body_top, wide::picture_h));
  gc.quiz_img = &ui.picture("QuizImage", &frame, layout_rect::fill(10));
  // Read by its subject, which each question sets.
  gc.quiz_img->object().add_component<engine::accessible>().kind =
      engine::accessible::role::picture;
  ui_words::speak(ui.text_button("CreditButton", &frame, {{1, 0}, {1, 0}, {-144, 16}, {-16, 144}},
                                 theme::night, "©", 48, engine::binding(gc, "show_credits"))
                      .object(),
                  "picture_credit");
  y += m.picture_h + 16;

  // The question and its four options.
  gc.question_txt = &ui.label("QuestionText", &canvas, from_top(0, y, m.width - 80, m.question_h),
                              "", m.text, theme::ink);
  gc.question_txt->bold = true;
  // The question is the heading of its screen: a reader's first stop, and one key away.
  auto& question_words = gc.question_txt->object().add_component<engine::accessible>();
  question_words.kind = engine::accessible::role::heading;
  question_words.heading_level = 1;
  gc.question_txt->object().set_landscape_layout(
      wide::band(wide::split, 1, 20, -20, wide::body_top, wide::question_h));
  y += m.question_h + 12;
  for (int i = 0; i < 4; ++i) {
    const float col = m.grid ? (i % 2 == 0 ? -1.0f : 1.0f) : 0.0f;
    const int row = m.grid ? i / 2 : i;
    const float x = col * (m.option_w / 2 + m.option_gap / 2);
    auto& opt =
        ui.text_button("Option" + std::to_string(i), &canvas,
                       from_top(x, y + static_cast<float>(row) * (m.option_h + m.option_gap),
                                m.option_w, m.option_h),
                       theme::option, "", m.option_text, {});
    opt.on_click = engine::binding(gc, "select_event", &opt.object());
    // Held sideways, two by two under the question, the right column split in half.
    const float half = wide::split + (1 - wide::split) / 2;
    const float top = wide::body_top + wide::question_h + wide::option_gap +
                      static_cast<float>(i / 2) * (wide::option_h + wide::option_gap);
    opt.object().set_landscape_layout(
        i % 2 == 0 ? wide::band(wide::split, half, 20, -9, top, wide::option_h)
                   : wide::band(half, 1, 9, -20, top, wide::option_h));
    opt.object().add_component<engine::accessible>().focus_first = true;
    gc.opt_btn[static_cast<std::size_t>(i)] = &opt;
    // The caption leaves room on both sides, so that it stays centred beside the ✓ or ✗ mark.
    opt.object().child(0)->layout() = {{0, 0}, {1, 1}, {76, 8}, {-76, -8}};
    auto& mark = ui.label("Option" + std::to_string(i) + "Mark", &opt.object(),
                          {{1, 0}, {1, 1}, {-76, 8}, {-12, -8}}, "", m.option_text * 1.2f,
                          engine::color::white());
    mark.bold = true;
    mark.object().add_component<engine::accessible>().name_of = [](const engine::game_object& o) {
      auto* l = o.get_component<engine::text_label>();
      return ui_words::in_language(l && l->text == "✓" ? "mark_right" : "mark_wrong");
    };
    mark.object().set_active(false);
    gc.opt_mark[static_cast<std::size_t>(i)] = &mark;
  }
  const float below_options = y + (m.grid ? 2 : 4) * (m.option_h + m.option_gap);

  // The hint button, and beside it a rewarded video that pays for the next hints.
  gc.hint_btn =
      localized_button("HintButton", &canvas, from_top(-250, below_options + 4, 490, 144),
                       theme::eucalypt, "hint_button", 40, engine::binding(gc, "hint_event"));
  // Greyed while the coins cannot pay for it, and said to be so.
  gc.hint_btn->object().set_landscape_layout(wide::band(
      wide::split / 2, wide::split / 2, -wide::picture_w / 2, -10, wide::hint_top, wide::hint_h));
  gc.hint_btn->object().add_component<engine::accessible>().unavailable_of =
      [](const engine::game_object&) { return engine::prefs().get_int(pref_keys::coins, 0) < 20; };
  auto* coin_video =
      localized_button("coin_video_btn", &canvas, from_top(250, below_options + 4, 490, 144),
                       theme::gold, "coin_video", 40, engine::binding(gc, "coin_video_event"));
  coin_video->object().get_component_in_children<engine::text_label>()->color = theme::ink;
  coin_video->object().set_landscape_layout(wide::band(
      wide::split / 2, wide::split / 2, 10, wide::picture_w / 2, wide::hint_top, wide::hint_h));

  // The result panel.
  auto& result = ui.overlay("GameOverPanel", &canvas, theme::shade);
  auto& card = ui.panel("ResultCard", &result, {{0.06f, 0.5f}, {0.94f, 0.5f}, {0, -560}, {0, 560}},
                        theme::paper, 36);
  gc.heading_txt = &ui.label("HeadingText", &card, {{0, 1}, {1, 1}, {40, -240}, {-40, -40}},
                             "Level Clear", 68, theme::night);
  gc.heading_txt->bold = true;
  auto as_heading = [](engine::text_label& l) {
    auto& a = l.object().add_component<engine::accessible>();
    a.kind = engine::accessible::role::heading;
    a.heading_level = 1;  // only the panel is read while it is open
  };
  as_heading(*gc.heading_txt);
  gc.desc_txt =
      &ui.label("DescText", &card, {{0, 0}, {1, 1}, {50, 360}, {-50, -250}}, "", 46, theme::ink);
  // The replay-or-next button: after a win it opens the next level, whatever its label says.
  auto& replay =
      ui.text_button("ReloadButton", &card, {{0.5f, 0}, {0.5f, 0}, {-300, 186}, {300, 312}},
                     theme::ochre, "Next Level", 50, engine::binding(gc, "reload_event"));
  gc.reload_txt = replay.object().get_component_in_children<engine::text_label>();
  auto& home = ui.text_button("HomeButton", &card, {{0.5f, 0}, {0.5f, 0}, {-300, 40}, {300, 166}},
                              theme::eucalypt, "Home", 50, engine::binding(gc, "goto_home"));
  gc.home_btn_txt = home.object().get_component_in_children<engine::text_label>();
  landscape_card::arrange(card, 760, &gc.heading_txt->object(), {&gc.desc_txt->object()},
                          {&home.object(), &replay.object()});
  result.set_active(false);
  gc.game_over_panel = &result;

  // The revive offer after a time-out.
  auto& revive = ui.overlay("RevivePanel", &canvas, theme::shade);
  auto& rcard = ui.panel("ReviveCard", &revive, {{0.06f, 0.5f}, {0.94f, 0.5f}, {0, -490}, {0, 490}},
                         theme::paper, 36);
  auto& rhead = ui.label("ReviveHeading", &rcard, {{0, 1}, {1, 1}, {40, -240}, {-40, -40}}, "", 66,
                         theme::night);
  rhead.bold = true;
  ui_words::localize(rhead, "times_up");
  as_heading(rhead);
  auto& rtext =
      ui.label("ReviveText", &rcard, {{0, 0}, {1, 1}, {50, 340}, {-50, -250}}, "", 46, theme::ink);
  ui_words::localize(rtext, "revive_offer");
  auto* rvideo =
      localized_button("ReviveVideoButton", &rcard, {{0.5f, 0}, {0.5f, 0}, {-300, 186}, {300, 312}},
                       theme::ochre, "watch_video", 48, engine::binding(gc, "revive_ad_event"));
  auto* rdecline = localized_button("ReviveDeclineButton", &rcard,
                                    {{0.5f, 0}, {0.5f, 0}, {-300, 40}, {300, 166}}, theme::muted,
                                    "no_thanks", 48, engine::binding(gc, "late_event"));
  landscape_card::arrange(rcard, 760, &rhead.object(), {&rtext.object()},
                          {&rdecline->object(), &rvideo->object()});
  revive.set_active(false);
  gc.revive_panel = &revive;

  // The more-games panel with its two offers.
  auto& more = ui.overlay("GetMorePanel", &canvas, theme::shade);
  for (int i = 0; i < 2; ++i) {
    auto& offer = ui.panel(i == 0 ? "MoreGamesStore" : "MoreGamesWebsite", &more,
                           {{0.06f, 0.5f}, {0.94f, 0.5f}, {0, -360}, {0, 360}}, theme::paper, 36);
    auto& offer_text =
        ui.label("OfferText", &offer, {{0, 0}, {1, 1}, {50, 340}, {-50, -60}}, "", 46, theme::ink);
    ui_words::localize(offer_text, i == 0 ? "more_games_store" : "more_games_web");
    auto* go =
        localized_button("OfferButton", &offer, {{0.5f, 0}, {0.5f, 0}, {-300, 186}, {300, 312}},
                         theme::ochre, i == 0 ? "open_store" : "visit_website", 46,
                         engine::binding(gc, i == 0 ? "show_app_store_link" : "showWebsite"));
    auto* close = localized_button(
        "OfferClose", &offer, {{0.5f, 0}, {0.5f, 0}, {-300, 40}, {300, 166}}, theme::muted, "close",
        46, engine::binding(gc, i == 0 ? "hide_get_more_panel" : "hide_app_store_link"));
    landscape_card::arrange(offer, 520, nullptr, {&offer_text.object()},
                            {&close->object(), &go->object()});
  }
  more.set_active(false);
  gc.get_more_panel = &more;

  // The way out of a level: a question first, over everything else of the scene.
  auto& quit = ui.overlay("quit_panel", &canvas, theme::shade);
  auto& qcard = ui.panel("QuitCard", &quit, {{0.06f, 0.5f}, {0.94f, 0.5f}, {0, -450}, {0, 450}},
                         theme::paper, 36);
  auto& qhead = ui.label("QuitHeading", &qcard, {{0, 1}, {1, 1}, {40, -240}, {-40, -40}}, "", 66,
                         theme::night);
  qhead.bold = true;
  ui_words::localize(qhead, "quit_title");
  as_heading(qhead);
  auto& qtext =
      ui.label("QuitText", &qcard, {{0, 0}, {1, 1}, {50, 340}, {-50, -250}}, "", 46, theme::ink);
  ui_words::localize(qtext, "quit_text");
  auto* stay =
      localized_button("quit_stay_btn", &qcard, {{0.5f, 0}, {0.5f, 0}, {-300, 186}, {300, 312}},
                       theme::ochre, "quit_stay", 48, engine::binding(gc, "quit_stay_event"));
  auto* leave =
      localized_button("quit_home_btn", &qcard, {{0.5f, 0}, {0.5f, 0}, {-300, 40}, {300, 166}},
                       theme::eucalypt, "quit_home", 48, engine::binding(gc, "quit_home_event"));
  landscape_card::arrange(qcard, 700, &qhead.object(), {&qtext.object()},
                          {&leave->object(), &stay->object()});
  quit.set_active(false);
  gc.quit_panel = &quit;
}
