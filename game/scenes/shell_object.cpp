#include "game/scenes/shell_object.h"

#include "engine/app/app.h"
#include "engine/audio/audio_source.h"
#include "engine/gfx/resources.h"
#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/table_label.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_builder.h"
#include "game/language/save_notice.h"
#include "game/language/stand_in_text.h"
#include "game/language/ui_words.h"
#include "game/language/unopened_notice.h"
#include "game/online/leaderboard_class.h"
#include "game/online/question_report.h"
#include "game/scenes/keyboard_shortcuts.h"
#include "game/scenes/landscape_card.h"
#include "game/shell/notice_toast.h"
#include "game/shell/sound_manager.h"
#include "game/shell/theme.h"

namespace {
using engine::layout_rect;

// A panel's heading, as a screen reader finds it: the first of the screen, since only the panel
// is read while it is open.
void as_heading(engine::text_label& l) {
  auto& a = l.object().add_component<engine::accessible>();
  a.kind = engine::accessible::role::heading;
  a.heading_level = 1;
}

// A dimmed full-screen panel holding a centred card; returns the card.
engine::game_object& modal(engine::ui_builder& ui, const char* name, engine::game_object* parent,
                           engine::game_object*& panel_out, float height) {
  auto& panel = ui.overlay(name, parent, theme::shade);
  panel_out = &panel;
  return ui.panel(std::string(name) + "Card", &panel,
                  {{0.06f, 0.5f}, {0.94f, 0.5f}, {0, -height / 2}, {0, height / 2}}, theme::paper,
                  36);
}
}  // namespace

sound_manager& shell_object::build(engine::scene& s) {
  auto& a = s.world().app();
  auto& res = a.resources();
  auto& cfg = a.settings();
  engine::ui_builder ui(s);

  auto& root = ui.object("SoundManager", nullptr, layout_rect::fill());
  auto& sm = root.add_component<sound_manager>();
  // In the order of sound_effect.
  for (const char* clip : {"sfx/tap", "sfx/right", "sfx/wrong", "sfx/hint"})
    sm.sound_clip.push_back(res.load_clip(clip));
  sm.back_clip.push_back(res.load_clip("music/southern_breeze"));
  auto& music = root.add_component<engine::audio_source>();
  music.clip = sm.back_clip[0];
  music.loop = true;
  music.volume = 0.6f;
  root.add_component<engine::audio_source>();
  auto& keys = root.add_component<keyboard_shortcuts>();
  sm.game_name = cfg.get("game_name", "Southern Cross");
  for (int i = 0; i < 6; ++i)
    sm.game_name_translations.push_back(cfg.get("game_name_" + std::to_string(i), sm.game_name));
  sm.music_credit = cfg.get("music_credit");
  for (int i = 0; i < 6; ++i)
    sm.music_credit_translations.push_back(cfg.get("music_credit_" + std::to_string(i), ""));
  sm.picture_credit = cfg.get("picture_credit", "");
  for (int i = 0; i < 6; ++i)
    sm.picture_credit_translations.push_back(cfg.get("picture_credit_" + std::to_string(i), ""));

  // Message panel: heading, text, OK.
  // The credits (music, then pictures) are the longest message; they get a taller card.
  sm.message_card_height = 900;
  sm.credits_card_height = 1400;
  auto& msg = modal(ui, "MessagePanel", &root, sm.warning_panel, sm.message_card_height);
  sm.heading = &ui.label("MessageHeading", &msg, {{0, 1}, {1, 1}, {40, -230}, {-40, -40}}, "", 64,
                         theme::night);
  sm.heading->bold = true;
  as_heading(*sm.heading);
  sm.txt =
      &ui.label("MessageText", &msg, {{0, 0}, {1, 1}, {50, 190}, {-50, -240}}, "", 46, theme::ink);
  auto words_of = [](engine::button& b, const char* key) {
    ui_words::localize(*b.object().get_component_in_children<engine::text_label>(), key);
  };
  auto& ok = ui.text_button("MessageOk", &msg, {{0.5f, 0}, {0.5f, 0}, {-200, 36}, {200, 162}},
                            theme::ochre, "", 52, engine::binding(sm, "hide_warning"));
  words_of(ok, "ok");
  // Held sideways the card keeps one height, the credits' too, and the text takes its width.
  landscape_card::arrange(msg, landscape_card::max_height, &sm.heading->object(), {}, {});
  sm.txt->object().set_landscape_layout({{0, 0}, {1, 1}, {50, 190}, {-50, -210}});
  ok.object().set_landscape_layout({{0.5f, 0}, {0.5f, 0}, {-310, 40}, {310, 170}});
  sm.warning_panel->set_active(false);

  // Credit panel: the picture's attribution, its source page, a report of the question, close.
  auto& qr = root.add_component<question_report>();
  auto& credit = modal(ui, "CreditPanel", &root, sm.credit_panel, 990);
  auto& credit_heading = ui.label("CreditHeading", &credit,
                                  {{0, 1}, {1, 1}, {40, -230}, {-40, -40}}, "", 58, theme::night);
  credit_heading.bold = true;
  as_heading(credit_heading);
  ui_words::localize(credit_heading, "picture_credit");
  sm.credit_txt = &ui.label("CreditText", &credit, {{0, 0}, {1, 1}, {50, 456}, {-50, -240}}, "", 44,
                            theme::ink);
  auto& link =
      ui.text_button("CreditLink", &credit, {{0.5f, 0}, {0.5f, 0}, {-330, 316}, {330, 442}},
                     theme::eucalypt, "", 44, engine::binding(sm, "open_credit_url"));
  words_of(link, "open_source_page");
  sm.credit_url_btn = &link.object();
  auto& report =
      ui.text_button("report_btn", &credit, {{0.5f, 0}, {0.5f, 0}, {-420, 176}, {420, 302}},
                     theme::muted, "", 44, engine::binding(qr, "show_report_panel"));
  words_of(report, "report_problem");
  qr.report_btn = &report.object();
  qr.report_btn->set_active(false);
  auto& credit_close =
      ui.text_button("CreditClose", &credit, {{0.5f, 0}, {0.5f, 0}, {-200, 36}, {200, 162}},
                     theme::ochre, "", 48, engine::binding(sm, "hide_credit_panel"));
  words_of(credit_close, "close");
  // Held sideways the attribution takes the card's width, the source and the report share a row
  // under it, above Close.
  landscape_card::arrange(credit, 820, &credit_heading.object(), {}, {});
  sm.credit_txt->object().set_landscape_layout({{0, 0}, {1, 1}, {50, 348}, {-50, -210}});
  link.object().set_landscape_layout({{0, 0}, {0.5f, 0}, {50, 188}, {-10, 318}});
  qr.report_btn->set_landscape_layout({{0.5f, 0}, {1, 0}, {10, 188}, {-50, 318}});
  credit_close.object().set_landscape_layout({{0.5f, 0}, {0.5f, 0}, {-310, 40}, {310, 170}});
  sm.credit_panel->set_active(false);

  // Report panel: over the credit panel, four reasons, the player's words (room for a few lines of
  // them), send or close.
  auto& rep = modal(ui, "report_panel", &root, qr.report_panel, 1240);
  auto& rep_heading = ui.label("report_heading", &rep, {{0, 1}, {1, 1}, {40, -230}, {-40, -40}}, "",
                               58, theme::night);
  rep_heading.bold = true;
  as_heading(rep_heading);
  ui_words::localize(rep_heading, "report_problem");
  for (std::size_t i = 0; i < question_report::reasons.size(); ++i) {
    const std::string why = question_report::reasons[i];
    const float top = 1000 - 136 * static_cast<float>(i);
    auto& b = ui.text_button("report_reason_" + why, &rep,
                             {{0.5f, 0}, {0.5f, 0}, {-430, top - 126}, {430, top}}, theme::muted,
                             "", 40, engine::binding(qr, "choose_reason", engine::value(why)));
    words_of(b, ("reason_" + why).c_str());
    qr.reason_btn[i] = &b;
    // Held sideways, two by two across the card, above the player's words.
    const float half = static_cast<float>(i % 2) * 0.5f, row = static_cast<float>(i / 2);
    b.object().set_landscape_layout({{half, 1},
                                     {half + 0.5f, 1},
                                     {i % 2 ? 10.0f : 50.0f, -210 - 148 * row - 130},
                                     {i % 2 ? -50.0f : -10.0f, -210 - 148 * row}});
  }
  qr.report_text =
      &ui.input("report_text", &rep, {{0.5f, 0}, {0.5f, 0}, {-400, 184}, {400, 452}}, "");
  qr.report_text->character_limit = question_report::max_text;
  auto& send =
      ui.text_button("report_send_btn", &rep, {{0.5f, 0}, {0.5f, 0}, {-420, 36}, {-10, 162}},
                     theme::ochre, "", 46, engine::binding(qr, "send_report"));
  words_of(send, "send");
  qr.send_btn = &send;
  auto& report_close =
      ui.text_button("report_close_btn", &rep, {{0.5f, 0}, {0.5f, 0}, {10, 36}, {420, 162}},
                     theme::muted, "", 46, engine::binding(qr, "hide_report_panel"));
  words_of(report_close, "close");
  landscape_card::arrange(rep, landscape_card::max_height, &rep_heading.object(), {},
                          {&report_close.object(), &send.object()});
  qr.report_text->object().set_landscape_layout(
      landscape_card::left(506, landscape_card::max_height - 506 - 40));
  qr.report_panel->set_active(false);

  // Hint panel: how a play works, shown at the start of some levels while the clock is held.
  auto& hint = modal(ui, "HintPanel", &root, sm.hint_panel, 1160);
  auto& hint_heading = ui.label("HintHeading", &hint, {{0, 1}, {1, 1}, {40, -240}, {-40, -40}}, "",
                                62, theme::night);
  hint_heading.bold = true;
  as_heading(hint_heading);
  ui_words::localize(hint_heading, "how_to_play");
  auto& hint_text =
      ui.label("HintText", &hint, {{0, 0}, {1, 1}, {60, 200}, {-60, -250}}, "", 44, theme::ink);
  ui_words::localize(hint_text, "hint_text");
  auto& hint_close =
      ui.text_button("HintClose", &hint, {{0.5f, 0}, {0.5f, 0}, {-220, 46}, {220, 172}},
                     theme::ochre, "", 52, engine::binding(sm, "hide_hint"));
  words_of(hint_close, "lets_go");
  landscape_card::arrange(hint, landscape_card::max_height, &hint_heading.object(),
                          {&hint_text.object()}, {&hint_close.object()});
  sm.hint_panel->set_active(false);

  // The leaderboard: its credentials until the remote configuration arrives, and its panels.
  auto& lb = root.add_component<leaderboard_class>();
  lb.api_key = cfg.get("scoreboard_api_key");
  lb.secret_key = cfg.get("scoreboard_secret_key");
  lb.leader_game_name = cfg.get("scoreboard_name");
  a.log().mark_secret(lb.secret_key);
  auto heading = [&](const char* name, engine::game_object* card, const char* key, float top) {
    auto& l = ui.label(name, card, {{0, 1}, {1, 1}, {40, -top}, {-40, -40}}, "", 58, theme::night);
    l.bold = true;
    as_heading(l);
    ui_words::localize(l, key);
    return &l.object();
  };
  auto button = [&](const char* name, engine::game_object* card, engine::layout_rect r,
                    engine::color c, const char* key, engine::binding b, float size = 46) {
    auto& made = ui.text_button(name, card, r, c, "", size, std::move(b));
    words_of(made, key);
    return &made.object();
  };
  const engine::layout_rect upper{{0.5f, 0}, {0.5f, 0}, {-300, 186}, {300, 312}};
  const engine::layout_rect lower{{0.5f, 0}, {0.5f, 0}, {-300, 40}, {300, 166}};

  auto& agree = modal(ui, "AgreementPanel", &root, lb.input_panel_1, 1040);
  auto* agree_heading = heading("AgreementHeading", &agree, "join_leaderboard", 230);
  auto& agree_text = ui.label("AgreementText", &agree, {{0, 0}, {1, 1}, {50, 330}, {-50, -240}}, "",
                              42, theme::ink);
  ui_words::localize(agree_text, "agreement_text");
  auto* agree_btn = button("AgreeButton", &agree, upper, theme::ochre, "agree",
                           engine::binding(lb, "agree_event"));
  auto* decline_btn = button("DeclineButton", &agree, lower, theme::muted, "not_now",
                             engine::binding(lb, "Orv_set_default"));
  landscape_card::arrange(agree, 820, agree_heading, {&agree_text.object()},
                          {decline_btn, agree_btn});
  lb.input_panel_1->set_active(false);

  auto& reg = modal(ui, "RegistrationPanel", &root, lb.input_panel, 1000);
  auto* reg_heading = heading("RegistrationHeading", &reg, "name_and_email", 230);
  auto& name_field =
      ui.input("NameField", &reg, {{0.5f, 1}, {0.5f, 1}, {-380, -406}, {380, -280}}, "Name");
  name_field.character_limit = 20;
  lb.email_field =
      &ui.input("EmailField", &reg, {{0.5f, 1}, {0.5f, 1}, {-380, -566}, {380, -440}}, "E-mail");
  auto* confirm_btn = button("ConfirmButton", &reg, upper, theme::ochre, "go",
                             engine::binding(lb, "go_event", &name_field.object()));
  auto* skip_btn = button("SkipButton", &reg, lower, theme::muted, "not_now",
                          engine::binding(lb, "Orv_set_default"));
  // Held sideways, the two fields on the left, the buttons beside them.
  landscape_card::arrange(reg, 640, reg_heading, {}, {skip_btn, confirm_btn});
  name_field.object().set_landscape_layout(landscape_card::left(220, 130));
  lb.email_field->object().set_landscape_layout(landscape_card::left(378, 130));
  lb.input_panel->set_active(false);

  auto& board = modal(ui, "LeaderboardPanel", &root, lb.leaderboard_panel, 1610);
  auto* board_heading = heading("LeaderboardHeading", &board, "leaderboard", 230);
  // The label says what the list is doing ("Getting Data", "No Response."); the rows themselves
  // are drawn by the table on the same object, in columns: the rank and the score right-aligned,
  // the name taking the rest, in two blocks side by side where that draws them larger.
  lb.display_txt =
      &ui.rich_label("LeaderboardText", &board, {{0, 0}, {1, 1}, {60, 440}, {-60, -240}}, "", 52,
                     theme::ink, engine::text_align::top);
  lb.display_txt->highlight_color = theme::own_row;
  auto& rows = lb.display_txt->object().add_component<engine::table_label>();
  rows.columns = {{engine::text_align::right, false},
                  {engine::text_align::left, true},
                  {engine::text_align::right, false}};
  rows.font_size = 60;
  rows.color = theme::ink;
  rows.highlight_color = theme::own_row;
  // Asks again after "No Response.", under it.
  auto& retry =
      ui.text_button("RetryButton", &board, {{0.5f, 1}, {0.5f, 1}, {-270, -480}, {270, -350}},
                     theme::ochre, "", 46, engine::binding(lb, "retry_event"));
  ui_words::localize(*retry.object().get_component_in_children<engine::text_label>(), "retry");
  lb.retry_btn = &retry.object();
  lb.retry_btn->set_active(false);
  // The player's own place, under the top 40: two lines' room for the longer languages.
  lb.rank_txt =
      &ui.label("rank_txt", &board, {{0, 0}, {1, 0}, {60, 320}, {-60, 430}}, "", 40, theme::night);
  lb.rank_txt->bold = true;
  lb.rank_txt->object().set_active(false);
  // In the rank's place, for a player who is not on the board by name: the registration card.
  auto& join =
      ui.text_button("RegisterButton", &board, {{0.5f, 0}, {0.5f, 0}, {-300, 310}, {300, 440}},
                     theme::ochre, "", 44, engine::binding(lb, "register_event"));
  ui_words::localize(*join.object().get_component_in_children<engine::text_label>(), "register");
  lb.register_btn = &join.object();
  lb.register_btn->set_active(false);
  // Two buttons side by side, as wide as the card allows, for the longer words.
  auto* winners_btn =
      button("WinnersButton", &board, {{0.5f, 0}, {0.5f, 0}, {-420, 186}, {-10, 312}},
             theme::eucalypt, "winners", engine::binding(lb, "show_winners"), 42);
  auto* website_btn = button("WebsiteButton", &board, {{0.5f, 0}, {0.5f, 0}, {10, 186}, {420, 312}},
                             theme::eucalypt, "website", engine::binding(lb, "openWebsite"), 42);
  auto* board_close = button("LeaderboardClose", &board, lower, theme::ochre, "close",
                             engine::binding(lb, "hide_leaderboard"));
  // Held sideways, the rows take the left of the card and the buttons stand in a column beside
  // them, the registration (or the player's place) at its top.
  landscape_card::arrange(board, landscape_card::max_height, board_heading,
                          {&lb.display_txt->object()},
                          {board_close, website_btn, winners_btn, lb.register_btn});
  lb.rank_txt->object().set_landscape_layout(
      {{1, 0}, {1, 0}, {-670, 484}, {-50, landscape_card::max_height - 220}});
  lb.retry_btn->set_landscape_layout({{0, 1}, {0, 1}, {205, -420}, {745, -290}});
  lb.leaderboard_panel->set_active(false);

  auto& winners = modal(ui, "WinnersPanel", &root, lb.specialLeaderboard_panel, 1060);
  auto* winners_heading = heading("WinnersHeading", &winners, "winners", 230);
  lb.winner_txt = &ui.rich_label("WinnersText", &winners, {{0, 0}, {1, 1}, {60, 200}, {-60, -240}},
                                 "", 42, theme::ink);
  stand_in_text::attach(*lb.winner_txt, "winners_placeholder");
  auto* winners_close = button("WinnersClose", &winners, lower, theme::ochre, "close",
                               engine::binding(lb, "hide_winners"));
  landscape_card::arrange(winners, 820, winners_heading, {&lb.winner_txt->object()},
                          {winners_close});
  lb.specialLeaderboard_panel->set_active(false);

  // The keyboard's keys (F1 or ?), over whatever shows.
  auto& keys_card = modal(ui, "KeysPanel", &root, keys.keys_panel, 1300);
  auto& keys_heading = ui.label("KeysHeading", &keys_card, {{0, 1}, {1, 1}, {40, -230}, {-40, -40}},
                                "", 62, theme::night);
  keys_heading.bold = true;
  as_heading(keys_heading);
  ui_words::localize(keys_heading, "keys");
  auto& keys_text = ui.label("KeysText", &keys_card, {{0, 0}, {1, 1}, {50, 190}, {-50, -240}}, "",
                             42, theme::ink, engine::text_align::left);
  ui_words::localize(keys_text, "keys_text");
  auto& keys_close =
      ui.text_button("KeysClose", &keys_card, {{0.5f, 0}, {0.5f, 0}, {-200, 40}, {200, 150}},
                     theme::ochre, "", 48, engine::binding(keys, "hide_keys"));
  words_of(keys_close, "close");
  landscape_card::arrange(keys_card, landscape_card::max_height, &keys_heading.object(),
                          {&keys_text.object()}, {&keys_close.object()});
  keys.keys_panel->set_active(false);

  notice_toast::build(ui, &root);
  root.add_component<save_notice>();
  root.add_component<unopened_notice>();
  return sm;
}
