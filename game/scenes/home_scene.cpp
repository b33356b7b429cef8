#include "game/scenes/home_scene.h"

#include "engine/app/app.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "game/home/home_script.h"
#include "game/language/localization_script.h"
#include "game/language/ui_words.h"
#include "game/scenes/landscape_card.h"
#include "game/scenes/scene_base.h"
#include "game/shell/pref_keys.h"
#include "game/shell/theme.h"
#include "game/shell/ui_art.h"

namespace {

using engine::layout_rect;

constexpr auto from_top = &layout_rect::from_top;

struct metrics {
  float width, height, button_w, button_h, gap, text, level_w, level_h;
  int level_columns;
};
constexpr metrics kPhone{1080, 1920, 760, 130, 28, 50, 300, 150, 3};
constexpr metrics kTablet{1536, 2048, 860, 140, 28, 54, 320, 170, 4};

// Held sideways (phones and tablets alike, in the landscape reference resolution): the header is
// a column on the left, the menu two columns of buttons on the right, the levels four a row; all
// clear of the banner at the bottom.
namespace wide {
constexpr float header_w = 680, button_w = 560, button_h = 130, gap = 28, column_gap = 40;
constexpr float level_w = 270, level_h = 140, level_gap = 24;
constexpr int level_columns = 4;
constexpr float lower = -80;  // the menu sits this far below the middle, for the emblem above it
// The middle of the left and the right column of buttons, from the menu's middle.
constexpr float left_x = -(button_w + column_gap) / 2, right_x = -left_x;
// What the header leaves of the screen, above the banner.
constexpr layout_rect beside_header{{0, 0}, {1, 1}, {header_w, landscape_card::banner}, {0, 0}};
}  // namespace wide

}  // namespace

void home_scene::register_scenes(engine::world& w) {
  scene_base::register_variants(w, {"TAB_HOME", "IOS_HOME_IPAD", "ANDROID_HOME", "IOS_HOME_PHONE"},
                                build);
}

void home_scene::build(engine::scene& s, bool tablet) {
  const metrics& m = tablet ? kTablet : kPhone;
  scene_base::begin(s, {m.width, m.height});
  auto& res = s.world().app().resources();
  engine::ui_builder ui(s);

  auto& controller = ui.object("HomeController", nullptr, layout_rect::fill());
  auto& home = controller.add_component<home_script>();
  home.music_on = ui_art::get(res, "music_on");
  home.music_off = ui_art::get(res, "music_off");
  home.sprite = ui_art::get(res, "share");

  auto& canvas = ui.panel("Canvas", nullptr, layout_rect::fill(), theme::sky);

  // Header: the music switch and the coins along the top, the game's name under them (two lines
  // if a language or the large text needs them) and the subtitle.
  auto& header = ui.panel("Header", &canvas, {{0, 1}, {1, 1}, {0, -420}, {0, 0}}, theme::night);
  header.set_landscape_layout({{0, 0}, {0, 1}, {0, 0}, {wide::header_w, 0}});
  auto& title = ui.label("HEADING_TXT", &header, {{0, 0}, {1, 1}, {40, 130}, {-40, -164}},
                         "Southern Cross", 88, theme::gold);
  title.bold = true;
  title.object().set_landscape_layout({{0, 1}, {1, 1}, {30, -440}, {-30, -180}});
  title.object().add_component<localization_script>();
  auto& title_words = title.object().add_component<engine::accessible>();
  title_words.kind = engine::accessible::role::heading;
  title_words.heading_level = 1;
  auto& subtitle =
      ui.label("Subtitle", &header, {{0, 0}, {1, 0}, {40, 20}, {-40, 130}}, "", 50, theme::paper);
  subtitle.object().set_landscape_layout({{0, 1}, {1, 1}, {30, -550}, {-30, -440}});
  ui_words::localize(subtitle, "quiz");
  auto& music = ui.picture("MusicButton", &header, {{0, 1}, {0, 1}, {24, -158}, {152, -30}});
  music.object().add_component<engine::button>().on_click =
      engine::binding(home, "music_btn_event");
  home.music_btn = &music.object();
  ui_words::speak(music.object(), "music").pressed_of = [](const engine::game_object&) {
    return engine::prefs().get_int(pref_keys::music, 1) == 1 ? 1 : 0;
  };
  auto& coins = ui.rich_label("CoinText", &header, {{1, 1}, {1, 1}, {-260, -150}, {-30, -20}},
                              "<sprite=0>\n40", 46, theme::gold);
  coins.object().set_tag("coin_txt");
  coins.sprite_set = {ui_art::get(res, "coin"), ui_art::get(res, "clock")};
  scene_base::speak_coins(coins);
  // Beside the balance, the way to earn more.
  auto& coin_video =
      ui.text_button("coin_video_btn", &header, {{1, 1}, {1, 1}, {-660, -158}, {-280, -30}},
                     theme::gold, "", 38, engine::binding(home, "coin_video_event"), theme::ink);
  ui_words::localize(*coin_video.object().get_component_in_children<engine::text_label>(),
                     "coin_video");
  coin_video.object().set_landscape_layout({{0.5f, 0}, {0.5f, 0}, {-240, 170}, {240, 300}});

  // Main panel.
  auto& selection = ui.object("SelectionPanel", &canvas, {{0, 0}, {1, 1}, {0, 0}, {0, -420}});
  selection.set_landscape_layout(wide::beside_header);
  home.selection_panel = &selection;
  // The buttons stand in a block centred in the space under the header, whatever the screen's
  // height.
  auto& main = ui.object("MainBlock", &selection, layout_rect::fill());
  float y = 0;
  auto button = [&](const char* name, const char* key, engine::color c, engine::binding b,
                    float w) {
    auto& btn =
        ui.text_button(name, &main, from_top(0, y, w, m.button_h), c, "", m.text, std::move(b));
    if (key) ui_words::localize(*btn.object().get_component_in_children<engine::text_label>(), key);
    y += m.button_h + m.gap;
    return &btn;
  };
  button("PlayButton", "play", theme::ochre, engine::binding(home, "select_level", 0LL), m.button_w)
      ->object()
      .add_component<engine::accessible>()
      .focus_first = true;
  // The two extra levels, side by side, under their words (room for two lines).
  ui_words::localize(
      ui.label("ExtraText", &main, from_top(0, y, m.button_w + 100, 120), "", 40, theme::ink),
      "extra_levels");
  y += 130;
  const float half = (m.button_w - m.gap) / 2;
  ui.text_button("XLButton", &main, from_top(-(half + m.gap) / 2, y, half, m.button_h),
                 theme::night, "XL", m.text, engine::binding(home, "xl_event"));
  ui.text_button("XXLButton", &main, from_top((half + m.gap) / 2, y, half, m.button_h),
                 theme::night, "XXL", m.text, engine::binding(home, "xll_event"));
  y += m.button_h + m.gap;
  button("LeaderboardButton", "leaderboard", theme::eucalypt, engine::binding(home, "info_event"),
         m.button_w);
  button("ShareButton", "share", theme::eucalypt, engine::binding(home, "share_game"), m.button_w);
  auto& dd = ui.choice("LanguageDropdown", &main, from_top(0, y, m.button_w, m.button_h));
  dd.options = {"English", "Español", "Deutsch", "Français", "Português", "Türkçe"};
  dd.on_value_changed = engine::binding(home, "change_language");
  ui_words::speak(dd.object(), "language");
  home.dropdown = &dd;
  y += m.button_h + m.gap;
  // The text-size switch: its box at the left end of the row, its words on the rest, which take a
  // tap as well.
  const float row_h = m.button_h;
  auto& large = ui.switch_box("large_text_toggle", &main, from_top(0, y, m.button_w, row_h), false);
  large.on_change = engine::binding(home, "large_text_event");
  home.large_text_toggle = &large;
  ui_words::localize(
      ui.label("LargeTextLabel", &large.object(), {{0, 0}, {1, 1}, {row_h, 8}, {-24, -8}}, "",
               m.text * 0.8f, theme::ink, engine::text_align::left),
      "large_text");
  y += row_h + m.gap;
  // The music credit and the way out, side by side; their words may take two lines. A browser
  // page cannot close itself (leaving would only start the game afresh): there the credit has
  // the row to itself.
  const bool can_quit = s.world().app().platform().can_quit();
  const float half_w = (m.button_w - m.gap) / 2;
  auto small_button = [&](const char* name, const char* key, float x, float w, engine::binding b) {
    auto& btn = ui.text_button(name, &main, from_top(x, y, w, m.button_h), theme::muted, "",
                               m.text * 0.72f, std::move(b));
    btn.object().child(0)->layout() = {{0, 0}, {1, 1}, {12, 6}, {-12, -6}};
    ui_words::localize(*btn.object().get_component_in_children<engine::text_label>(), key);
  };
  small_button("MusicCreditButton", "music_credit", can_quit ? -(half_w + m.gap) / 2 : 0,
               can_quit ? half_w : m.button_w, engine::binding(home, "show_credits_info"));
  if (can_quit)
    small_button("ExitButton", "exit", (half_w + m.gap) / 2, half_w,
                 engine::binding(home, "exit_game"));
  y += m.button_h;
  main.layout() = layout_rect::centered(0, 0, m.width, y);
  // Held sideways: the play button, the extra levels and the leaderboard on the left; sharing, the
  // language, the text size and the credit (with the way out) on the right.
  float wide_h = 0;
  {
    const float half_button = (wide::button_w - wide::gap) / 2;
    struct place {
      const char* name;
      float x, top, w;
    };
    const float left_top[] = {0, wide::button_h + wide::gap, wide::button_h + wide::gap + 130,
                              2 * (wide::button_h + wide::gap) + 130};
    const float step = wide::button_h + wide::gap;
    const place places[] = {
        {"PlayButton", wide::left_x, left_top[0], wide::button_w},
        {"XLButton", wide::left_x - (half_button + wide::gap) / 2, left_top[2], half_button},
        {"XXLButton", wide::left_x + (half_button + wide::gap) / 2, left_top[2], half_button},
        {"LeaderboardButton", wide::left_x, left_top[3], wide::button_w},
        {"ShareButton", wide::right_x, 0, wide::button_w},
        {"LanguageDropdown", wide::right_x, step, wide::button_w},
        {"large_text_toggle", wide::right_x, 2 * step, wide::button_w},
        {"MusicCreditButton",
         can_quit ? wide::right_x - (half_button + wide::gap) / 2 : wide::right_x, 3 * step,
         can_quit ? half_button : wide::button_w},
        {"ExitButton", wide::right_x + (half_button + wide::gap) / 2, 3 * step, half_button},
    };
    for (const auto& p : places)
      for (auto* child : main.children())
        if (child->name() == p.name)
          child->set_landscape_layout(from_top(p.x, p.top, p.w, wide::button_h));
    for (auto* child : main.children())
      if (child->name() == "ExtraText")
        child->set_landscape_layout(from_top(wide::left_x, left_top[1], wide::button_w + 40, 120));
    wide_h = 3 * step + wide::button_h;
    main.set_landscape_layout(
        layout_rect::centered(0, wide::lower, 2 * wide::button_w + wide::column_gap, wide_h));
  }
  // The game's emblem fills the band between the header and the buttons, however tall the
  // screen makes it.
  auto& emblem =
      ui.picture("Emblem", &selection, {{0.5f, 0.5f}, {0.5f, 1}, {-180, y / 2 + 20}, {180, -20}});
  emblem.sprite = home.sprite;
  emblem.object().set_landscape_layout(
      {{0.5f, 0.5f}, {0.5f, 1}, {-180, wide_h / 2 + wide::lower + 20}, {180, -20}});

  // Level screen: twelve levels, each with its caption and its lock mark.
  auto& level_screen = ui.object("LevelPanel", &canvas, {{0, 0}, {1, 1}, {0, 0}, {0, -420}});
  level_screen.set_landscape_layout(wide::beside_header);
  home.level_panel = &level_screen;
  auto& levels = ui.object("LevelBlock", &level_screen, layout_rect::fill());
  auto& level_title =
      ui.label("LevelTitle", &levels, from_top(0, 50, m.width - 80, 100), "", 60, theme::night);
  ui_words::localize(level_title, "choose_level");
  level_title.object().set_landscape_layout(from_top(0, 10, 1160, 100));
  level_title.object().add_component<engine::accessible>().kind = engine::accessible::role::heading;
  const int cols = m.level_columns;
  const float grid_w = static_cast<float>(cols) * m.level_w + static_cast<float>(cols - 1) * m.gap;
  for (int j = 0; j < 12; ++j) {
    const float x =
        -grid_w / 2 + m.level_w / 2 + static_cast<float>(j % cols) * (m.level_w + m.gap);
    const float top = 190 + static_cast<float>(j / cols) * (m.level_h + m.gap);
    auto& lb = ui.text_button("LevelButton" + std::to_string(j + 1), &levels,
                              from_top(x, top, m.level_w, m.level_h), theme::option,
                              "Level " + std::to_string(j + 1), m.text * 0.85f,
                              engine::binding(home, "play_level", static_cast<long long>(j + 1)));
    // The lock mark greys the whole button and takes its taps, which say what opens it.
    auto& lock = ui.panel("Lock", &lb.object(), layout_rect::fill(), theme::locked_veil, 24);
    lock.add_component<engine::button>().on_click =
        engine::binding(home, "locked_level_event", static_cast<long long>(j + 1));
    ui.picture("LockIcon", &lock, {{1, 1}, {1, 1}, {-62, -62}, {14, 14}}).sprite =
        ui_art::get(res, "lock");
    lock.set_active(false);
    const float wide_x =
        -(wide::level_columns * wide::level_w + (wide::level_columns - 1) * wide::level_gap) / 2 +
        wide::level_w / 2 +
        static_cast<float>(j % wide::level_columns) * (wide::level_w + wide::level_gap);
    lb.object().set_landscape_layout(from_top(
        wide_x,
        130 + static_cast<float>(j / wide::level_columns) * (wide::level_h + wide::level_gap),
        wide::level_w, wide::level_h));
    lb.object().add_component<engine::accessible>().focus_first = true;
    home.level_btn.push_back(&lb);
  }
  const float below = 190 + static_cast<float>((12 + cols - 1) / cols) * (m.level_h + m.gap) + 20;
  auto& back =
      ui.text_button("BackButton", &levels, from_top(0, below, m.button_w * 0.6f, m.button_h),
                     theme::muted, "", m.text, engine::binding(home, "show_main_panel"));
  ui_words::localize(*back.object().get_component_in_children<engine::text_label>(), "back");
  levels.layout() = layout_rect::centered(0, 0, m.width, below + m.button_h + 40);
  const float wide_below = 130 + 3 * (wide::level_h + wide::level_gap) + 10;
  back.object().set_landscape_layout(from_top(0, wide_below, 420, wide::button_h));
  levels.set_landscape_layout(layout_rect::centered(0, 0, 1200, wide_below + wide::button_h + 20));
  level_screen.set_active(false);
}
