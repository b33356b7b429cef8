// The translation lookup as a routine, the form the browser's build uses: its page cannot wait
// for an answer.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "app/scenario/stub_http_server.h"
#include "engine/app/app.h"
#include "game/home/google_translate.h"
#include "tests/engine/test_app.h"
#include "tests/fixtures/silent_server.h"

namespace {

// Owns the lookups' routines, as a scene component would.
class asker : public engine::component {
 public:
  SC_COMPONENT(asker)
};

class translate_routine_test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    t = std::make_unique<testing_support::test_app>(std::filesystem::path(),
                                                    std::vector<std::filesystem::path>{},
                                                    settings_for(server.base_url()));
    t->app().classes().add_component<asker>();
    t->app().world().register_scene(
        "S", [this](engine::scene& s) { owner = &s.create_object("o").add_component<asker>(); });
    t->app().world().load_scene("S");
  }
  static engine::settings settings_for(const std::string& url) {
    engine::settings s;
    s.set("translate_base_url", url);
    return s;
  }
  // Frames until `answer` is set or the request has surely failed.
  void run_until(const std::optional<std::string>& answer) {
    for (int i = 0; i < 2000 && !answer && t->app().routines().count() > 0; ++i) {
      t->app().run_frame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  scenario::stub_http_server server;
  std::unique_ptr<testing_support::test_app> t;
  asker* owner = nullptr;
};

TEST_F(translate_routine_test, the_first_segment_arrives_in_a_later_frame) {
  server.answer("/translate_a/single", 200,
                R"([[["Hallo Welt","hello world",null,null,1],[" Wie geht's?","How are you?"]]])",
                false);
  std::optional<std::string> answer;
  owner->start_routine(GoogleTranslate::TranslateRoutine(
      "hello world", "en", "de", [&](const std::string& text) { answer = text; }));
  EXPECT_FALSE(answer);  // nothing waits: the caller goes on at once
  run_until(answer);
  EXPECT_EQ(answer, "Hallo Welt");
  EXPECT_EQ(server.last_target(), "/translate_a/single?client=gtx&dt=t&sl=en&tl=de&q=hello+world");
  EXPECT_TRUE(t->logged("Translation function is called."));
  EXPECT_TRUE(t->logged("Get request completed!"));
}

TEST_F(translate_routine_test, failures_are_logged_and_hand_nothing_over) {
  const struct {
    int status;
    const char* body;
  } cases[] = {{200, R"([["too shallow"]])"}, {500, "oops"}, {404, R"([[["Nicht gefunden"]]])"}};
  for (const auto& c : cases) {
    server.answer("/translate_a/single", c.status, c.body, false);
    std::optional<std::string> answer;
    owner->start_routine(GoogleTranslate::TranslateRoutine(
        "x", "en", "de", [&](const std::string& text) { answer = text; }));
    run_until(answer);
    EXPECT_FALSE(answer) << c.status << " " << c.body;
  }
  std::optional<std::string> page;
  owner->start_routine(GoogleTranslate::GetRoutine("ftp://example.org/x",
                                                   [&](const std::string& text) { page = text; }));
  run_until(page);
  EXPECT_FALSE(page);
  server.answer("/packed", 200, "a compressed page", true);
  owner->start_routine(GoogleTranslate::GetRoutine(server.base_url() + "/packed",
                                                   [&](const std::string& text) { page = text; }));
  run_until(page);
  EXPECT_EQ(page, "a compressed page");
}

// A translation service that takes the request and never answers fails the lookup at the
// deadline, in both forms, and the failure names the real cause.
TEST(translate_deadline_test, a_silent_service_fails_at_the_deadline_with_its_cause) {
  fixtures::silent_server silent;
  engine::settings s;
  s.set("translate_base_url", silent.base_url());
  s.set("web_deadline_seconds", "1");
  testing_support::test_app t(std::filesystem::path(), {}, s);
  t.app().classes().add_component<asker>();
  asker* owner = nullptr;
  t.app().world().register_scene(
      "S", [&](engine::scene& sc) { owner = &sc.create_object("o").add_component<asker>(); });
  t.app().world().load_scene("S");
  std::optional<std::string> answer;
  owner->start_routine(GoogleTranslate::TranslateRoutine(
      "x", "en", "de", [&](const std::string& text) { answer = text; }));
  for (int i = 0; i < 3000 && t.app().routines().count() > 0; ++i) {
    t.app().run_frame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(answer);
  EXPECT_EQ(t.app().routines().count(), 0u) << "the lookup still waits";
  EXPECT_TRUE(t.logged("translation of \"x\" failed: no whole answer within 1 s"));
  try {
    GoogleTranslate().Translate("x", "en", "de");
    ADD_FAILURE() << "a silent service translated";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no whole answer within 1 s"), std::string::npos)
        << e.what();
  }
}

}  // namespace
