#include "app/scenario/setup_steps.h"

#include "app/scenario/disk_faults.h"
#include "app/scenario/scenario_context.h"
#include "app/scenario/step_kit.h"
#include "app/scenario/step_table.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/preference_store.h"

namespace scenario {

void add_setup_steps(step_table& table, step_kit& kit) {
  using words = const std::vector<word>&;
  table.add_step("device", [&kit](words w) {
    auto& dev = kit.app().platform().device();
    if (w.size() == 2) {
      auto p = engine::platform_info::profile(w[1].text);
      if (!p) return step_result::fail("unknown device profile " + w[1].text);
      dev = *p;
      return step_result::pass();
    }
    if (w.size() == 3 && w[1].text == "platform") {
      auto p = engine::platform_info::parse_platform(w[2].text);
      if (!p) return step_result::fail("platform is android, ios or desktop, found " + w[2].text);
      dev.platform = *p;
      return step_result::pass();
    }
    if (w.size() == 3 && w[1].text == "reduced-motion" &&
        (w[2].text == "on" || w[2].text == "off")) {
      dev.reduced_motion = w[2].text == "on";
      return step_result::pass();
    }
    if (w.size() == 3 && w[1].text == "model") {
      dev.model = w[2].text;
      return step_result::pass();
    }
    if (w.size() == 5 && w[1].text == "screen") {
      auto width = int_of(w[2]), height = int_of(w[3]);
      auto dpi = number_of(w[4]);
      if (!width || !height || !dpi) return step_result::fail("expected: device screen W H DPI");
      dev.width = *width;
      dev.height = *height;
      dev.dpi = static_cast<float>(*dpi);
      return step_result::pass();
    }
    return step_result::fail(
        "expected: device PROFILE | device platform P | device screen W H DPI | device model "
        "\"TEXT\" | device reduced-motion on|off");
  });
  // A machine without a web browser (every address stays unopened), or one with it again.
  table.add_step("browser", [&kit](words w) {
    if (w.size() != 2 || (w[1].text != "none" && w[1].text != "present"))
      return step_result::fail("expected: browser none|present");
    kit.ctx().platform().has_browser = w[1].text == "present";
    return step_result::pass();
  });
  table.add_step("seed", [&kit](words w) {
    auto n = w.size() == 2 ? int_of(w[1]) : std::nullopt;
    if (!n) return step_result::fail("expected: seed N");
    kit.app().random().seed(static_cast<std::uint64_t>(*n));
    return step_result::pass();
  });
  table.add_step("pref", [&kit](words w) {
    auto& prefs = kit.app().prefs();
    if (w.size() == 4 && w[1].text == "set") {
      auto n = int_of(w[3]);
      if (!n) return step_result::fail("pref set needs a whole number, found " + w[3].text);
      prefs.set_int(w[2].text, *n);
      return step_result::pass();
    }
    if (w.size() == 4 && w[1].text == "set-text") {
      prefs.set_string(w[2].text, w[3].text);
      return step_result::pass();
    }
    if (w.size() == 3 && w[1].text == "delete") {
      prefs.delete_key(w[2].text);
      return step_result::pass();
    }
    return step_result::fail(
        "expected: pref set KEY N | pref set-text KEY \"TEXT\" | pref delete KEY");
  });
  // The preference store's file under faults: its disk full or failing (writes refused) or fine
  // again, another program holding it locked or letting go, and the store read again from its
  // file as the game's next start would read it.
  table.add_step("store", [&kit](words w) {
    using fault = disk_faults::fault;
    if (w.size() == 3 && w[1].text == "disk") {
      const auto& f = w[2].text;
      if (f != "full" && f != "failing" && f != "ok")
        return step_result::fail("store disk takes full, failing or ok, found " + f);
      disk_faults::set(kit.app().paths().data_dir, f == "full"      ? fault::full
                                                   : f == "failing" ? fault::failing
                                                                    : fault::none);
      return step_result::pass();
    }
    if (w.size() == 2 && w[1].text == "lock") {
      std::string error;
      return kit.ctx().lock_store(&error) ? step_result::pass() : step_result::fail(error);
    }
    if (w.size() == 2 && w[1].text == "unlock") {
      kit.ctx().unlock_store();
      return step_result::pass();
    }
    if (w.size() == 2 && w[1].text == "reopen") {
      kit.app().prefs().reopen();
      return step_result::pass();
    }
    return step_result::fail(
        "expected: store disk full|failing|ok | store lock | store unlock | store reopen");
  });
  table.add_step("config", [&kit](words w) {
    if (auto r = need_words(w, 3, "config KEY \"VALUE\""); !r.ok) return r;
    kit.app().settings().set(w[1].text, w[2].text);
    return step_result::pass();
  });
  table.add_step("http", [&kit](words w) {
    const bool gzip = w.size() == 6 && w[3].text == "gzip" && !w[3].quoted;
    if ((w.size() != 5 && !gzip) || w[1].text != "GET")
      return step_result::fail("expected: http GET PATH [gzip] STATUS \"BODY\"");
    auto status = int_of(w[gzip ? 4 : 3]);
    if (!status) return step_result::fail("the status must be a number");
    kit.ctx().http().answer(w[2].text, *status, w[gzip ? 5 : 4].text, gzip);
    return step_result::pass();
  });
}

}  // namespace scenario
