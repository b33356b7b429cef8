#include "engine/app/ui_focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/control_input.h"
#include "engine/app/ui_reader.h"
#include "engine/platform/input_state.h"
#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_builder.h"
#include "tests/engine/test_app.h"

namespace {

// Counts the presses of each button by its name.
class counter : public engine::component {
 public:
  SC_COMPONENT(counter)
  void hit(std::string name) { pressed.push_back(std::move(name)); }
  std::vector<std::string> pressed;
};

// A screen of 100 x 200: a title, a 2 x 2 grid of answers (the first marked to take the focus), a
// button under it; a form panel with two fields, Go (which cannot be pressed until `go_ready`) and
// Close; a list of three entries.
class ui_focus_test : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& a = t.app();
    a.classes().add_component<counter>().method("hit", &counter::hit);
    a.world().register_scene("S", [this](engine::scene& s) {
      s.set_reference_resolution({100, 200});
      engine::ui_builder ui(s);
      auto& root = ui.panel("Root", nullptr, engine::layout_rect::fill(), engine::color::white());
      hits = &root.add_component<counter>();
      auto button = [&](const std::string& called, engine::game_object* parent, float x, float y) {
        auto& b = ui.text_button(called, parent, engine::layout_rect::centered(x, y, 30, 16),
                                 engine::color::red(), called, 10,
                                 engine::binding(*hits, "hit", engine::value(called)));
        return &b.object();
      };
      ui.label("Title", &root, engine::layout_rect::centered(0, 85, 90, 20), "Pick one", 10);
      a1 = button("A1", &root, -20, 40);
      a2 = button("A2", &root, 20, 40);
      a3 = button("A3", &root, -20, 10);
      a4 = button("A4", &root, 20, 10);
      a1->add_component<engine::accessible>().focus_first = true;
      below = button("Below", &root, 0, -30);
      list = &ui.choice("List", &root, engine::layout_rect::centered(0, -60, 60, 16));
      list->options = {"one", "two", "three"};
      form = &ui.overlay("Form", &root, {0, 0, 0, 0.5f});
      name = &ui.input("Name", form, engine::layout_rect::centered(0, 40, 60, 16), "Name");
      mail = &ui.input("Mail", form, engine::layout_rect::centered(0, 20, 60, 16), "Mail");
      go = button("Go", form, 0, -10);
      close = button("Close", form, 0, -40);
      form->set_active(false);
    });
    a.world().load_scene("S");
    frame();
  }
  void frame() { t.app().run_frame(1.0 / 60); }
  bool key(const std::string& k) { return engine::control_input::key(t.app(), k); }
  engine::game_object* focused() { return t.app().focus().focused(); }

  testing_support::test_app t;
  counter* hits = nullptr;
  engine::game_object *a1 = nullptr, *a2 = nullptr, *a3 = nullptr, *a4 = nullptr, *below = nullptr,
                      *form = nullptr, *go = nullptr, *close = nullptr;
  engine::dropdown* list = nullptr;
  engine::input_field *name = nullptr, *mail = nullptr;
};

TEST_F(ui_focus_test, tab_steps_through_the_controls_in_reading_order_and_round) {
  // A screen starts on its marked control.
  EXPECT_EQ(focused(), a1);
  EXPECT_FALSE(t.app().focus().ring_shown());
  const std::vector<engine::game_object*> order = {a2, a3, a4, below, &list->object(), a1};
  for (auto* want : order) {
    key("Tab");
    EXPECT_EQ(focused(), want) << (focused() ? focused()->name() : "nothing");
  }
  key("Shift+Tab");
  EXPECT_EQ(focused(), &list->object());
  EXPECT_TRUE(t.app().focus().ring_shown());
  // A tap moves the focus too, and hides the ring.
  engine::control_input::tap(t.app(), a3);
  EXPECT_EQ(focused(), a3);
  EXPECT_FALSE(t.app().focus().ring_shown());
}

TEST_F(ui_focus_test, arrows_move_in_the_grid_and_past_a_rows_end) {
  const struct {
    const char* key;
    engine::game_object* ends_on;
  } moves[] = {
      {"Right", a2},   {"Down", a4},      {"Left", a3},      {"Up", a1}, {"Down", a3},
      {"Down", below}, {"Down", nullptr}, {"Down", nullptr},  // the list: no further
      {"Up", below},   {"Up", a3},        // of two as near, the first in reading order
      {"Right", a4},   {"Right", below},  // past the row's end, on in reading order
      {"Up", a3},      {"Up", a1},        {"Left", nullptr},  // before the first: round to the last
  };
  for (const auto& m : moves) {
    key(m.key);
    auto* want = m.ends_on ? m.ends_on : &list->object();
    EXPECT_EQ(focused(), want) << m.key << " ended on " << (focused() ? focused()->name() : "");
  }
}

TEST_F(ui_focus_test, enter_and_space_press_what_a_tap_presses_and_no_more) {
  key("Return");
  key("Right");
  key("Space");
  EXPECT_EQ(hits->pressed, (std::vector<std::string>{"A1", "A2"}));
  // A key the focus has no use for goes on to the game.
  key("P");
  EXPECT_TRUE(t.app().input().key_down("P"));
  // A control that cannot be pressed is not in reach: the focus is not there, and the next key
  // shows it on the screen's first control before Enter presses anything.
  a2->get_component<engine::button>()->interactable = false;
  frame();
  EXPECT_EQ(focused(), nullptr);
  key("Return");
  EXPECT_EQ(focused(), a1);
  EXPECT_EQ(hits->pressed.size(), 2u);
}

TEST_F(ui_focus_test, a_panel_takes_the_focus_and_gives_it_back) {
  key("Down");
  ASSERT_EQ(focused(), a3);
  form->set_active(true);
  frame();
  // The form's first control, which takes typing; the game beneath is out of reach.
  EXPECT_EQ(focused(), &name->object());
  EXPECT_TRUE(name->focused);
  key("Tab");
  EXPECT_EQ(focused(), &mail->object());
  EXPECT_FALSE(name->focused);
  EXPECT_TRUE(mail->focused);
  key("Shift+Tab");
  EXPECT_EQ(focused(), &name->object());
  engine::control_input::type(t.app(), "Rosa");
  EXPECT_EQ(name->text, "Rosa");
  // Typing keys belong to the field; Escape stops the typing and reaches the game.
  key("A");
  EXPECT_FALSE(t.app().input().key_down("A"));
  key("Backspace");
  EXPECT_EQ(name->text, "Ros");
  key("Escape");
  EXPECT_FALSE(name->focused);
  EXPECT_TRUE(t.app().input().key_down("Escape"));
  form->set_active(false);
  frame();
  EXPECT_EQ(focused(), a3);
}

TEST_F(ui_focus_test, enter_in_a_field_presses_the_forms_button_when_it_can_be) {
  form->set_active(true);
  go->get_component<engine::button>()->interactable = false;
  frame();
  ASSERT_TRUE(name->focused);
  // Go cannot be pressed yet: Enter does nothing, not even Close, which comes after it.
  key("Return");
  EXPECT_TRUE(hits->pressed.empty());
  go->get_component<engine::button>()->interactable = true;
  key("Tab");
  ASSERT_TRUE(mail->focused);
  key("Return");
  EXPECT_EQ(hits->pressed, (std::vector<std::string>{"Go"}));
}

TEST_F(ui_focus_test, a_list_opens_on_its_choice_and_takes_another) {
  for (int i = 0; i < 5; ++i) key("Tab");
  ASSERT_EQ(focused(), &list->object());
  list->set_value_without_notify(1);
  key("Return");
  EXPECT_TRUE(list->expanded);
  EXPECT_EQ(t.app().focus().focused_entry(), 1);
  key("Down");
  key("Down");  // no further than the last
  EXPECT_EQ(t.app().focus().focused_entry(), 2);
  key("Return");
  EXPECT_FALSE(list->expanded);
  EXPECT_EQ(list->value(), 2);
  EXPECT_EQ(focused(), &list->object());
  // Escape closes an open list and goes no further.
  key("Space");
  key("Up");
  key("Escape");
  EXPECT_FALSE(list->expanded);
  EXPECT_EQ(list->value(), 2);
  EXPECT_FALSE(t.app().input().key_down("Escape"));
}

std::vector<std::string> said(const engine::reader_view& view) {
  std::vector<std::string> out;
  for (auto& n : view.nodes)
    out.push_back(n.name + (n.disabled ? " (disabled)" : "") + (n.dimmed ? " (dimmed)" : "") +
                  (n.focused ? " (focused)" : "") + (n.value.empty() ? "" : " = " + n.value));
  return out;
}

TEST_F(ui_focus_test, a_reader_finds_the_controls_their_words_and_the_focus) {
  a1->get_component<engine::accessible>()->label = "First answer";
  a2->add_component<engine::accessible>().unavailable_of = [](const engine::game_object&) {
    return true;
  };
  a4->get_component<engine::button>()->interactable = false;
  // A lock without words over a button that cannot be pressed stands for it.
  engine::ui_builder ui(*t.app().world().active_scene());
  below->get_component<engine::button>()->interactable = false;
  auto& lock = ui.panel("Lock", below, engine::layout_rect::fill(), {0.5f, 0.5f, 0.5f, 0.3f});
  lock.add_component<engine::button>().on_click = engine::binding(*hits, "hit", engine::value("L"));
  frame();
  auto view = engine::ui_reader::read(t.app());
  EXPECT_FALSE(view.modal);
  EXPECT_EQ(said(view),
            (std::vector<std::string>{"Pick one", "First answer (focused)", "A2 (dimmed)", "A3",
                                      "A4 (disabled)", "Below (dimmed)", " = one"}))
      << ::testing::PrintToString(said(view));
  // A panel over the screen: only it is read, under its words.
  form->set_active(true);
  frame();
  view = engine::ui_reader::read(t.app());
  EXPECT_TRUE(view.modal);
  EXPECT_EQ(said(view), (std::vector<std::string>{"Name (focused)", "Mail", "Go", "Close"}))
      << ::testing::PrintToString(said(view));
  EXPECT_TRUE(view.nodes[0].typing);
}

}  // namespace
