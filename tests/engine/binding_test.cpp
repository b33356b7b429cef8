#include "engine/ui/binding.h"

#include <gtest/gtest.h>

#include "engine/core/check.h"
#include "tests/engine/test_app.h"

namespace {

class target : public engine::component {
 public:
  SC_COMPONENT(target)
  void hit() { ++hits; }
  void pick(int) { ++hits; }
  int hits = 0;
};

class unregistered : public engine::component {
 public:
  SC_COMPONENT(unregistered)
};

// Another class that claims the name "target".
namespace elsewhere {
class target : public engine::component {
  SC_COMPONENT(target)
};
}  // namespace elsewhere

class binding_test : public ::testing::Test {
 protected:
  void SetUp() override {
    t.app()
        .classes()
        .add_component<target>()
        .method("hit", &target::hit)
        .method("pick", &target::pick);
    t.app().world().register_scene("S", [this](engine::scene& s) {
      tgt = &s.create_object("T").add_component<target>();
      stranger = &s.create_object("U").add_component<unregistered>();
    });
    t.app().world().load_scene("S");
  }
  bool logged_containing(const std::string& part) {
    for (auto& l : t.app().log().lines())
      if (l.error && l.text.find(part) != std::string::npos) return true;
    return false;
  }
  testing_support::test_app t;
  target* tgt = nullptr;
  unregistered* stranger = nullptr;
};

TEST_F(binding_test, a_mistaken_binding_is_reported_when_made_and_does_nothing_when_clicked) {
  struct mistake {
    const char* handler;
    bool with_argument;
    const char* reported;
  };
  for (const auto& m : {mistake{"hitt", false, "target.hitt, which target does not register"},
                        mistake{"hit", true, "with 1 argument(s), but it takes 0"},
                        mistake{"pick", false, "with 0 argument(s), but it takes 1"}}) {
    const auto before = t.app().classes().problems().size();
    const auto b = m.with_argument ? engine::binding(*tgt, m.handler, engine::value{1LL})
                                   : engine::binding(*tgt, m.handler);
    ASSERT_EQ(t.app().classes().problems().size(), before + 1) << m.handler;
    EXPECT_NE(t.app().classes().problems().back().find(m.reported), std::string::npos)
        << t.app().classes().problems().back();
    b.invoke();  // in every build: logged, no crash, nothing called
    EXPECT_EQ(tgt->hits, 0) << m.handler;
  }
  EXPECT_TRUE(logged_containing("target.hitt, which is not registered; nothing happens"));
  engine::binding(*stranger, "anything").invoke();
  EXPECT_NE(t.app().classes().problems().back().find("unregistered is not registered"),
            std::string::npos);
  engine::binding good(*tgt, "hit");
  EXPECT_TRUE(good.resolves());
  good.invoke();
  EXPECT_EQ(tgt->hits, 1);
}

TEST_F(binding_test, a_second_class_of_the_same_name_is_refused_and_the_first_keeps_it) {
  t.app().classes().add_component<elsewhere::target>();
  ASSERT_FALSE(t.app().classes().problems().empty());
  EXPECT_NE(t.app().classes().problems().back().find("target is registered twice"),
            std::string::npos);
  const auto* info = t.app().classes().find("target");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(*info->type, typeid(target));
  EXPECT_TRUE(info->methods.count("pick"));
}

int guarded(int* seen) {
  SC_FAIL_IF_V(seen == nullptr, -1, "pass somewhere to count into");
  return ++*seen;
}

TEST_F(binding_test, the_checking_macro_logs_where_and_what_then_gives_up_in_every_build) {
  EXPECT_EQ(guarded(nullptr), -1);
  EXPECT_TRUE(logged_containing("tests/engine/binding_test.cpp:"));
  EXPECT_TRUE(logged_containing("check `seen == nullptr` failed: pass somewhere to count into"));
  int n = 0;
  EXPECT_EQ(guarded(&n), 1);
}

}  // namespace
