#include "app/quiz-scenario/text_checks.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario/step_kit.h"
#include "app/scenario/step_table.h"
#include "engine/app/app.h"
#include "engine/backends/sdl/frame_renderer.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text_label.h"
#include "game/shell/pref_keys.h"

namespace {

using scenario::step_result;
using words = const std::vector<scenario::word>&;
using fit = engine::frame_renderer::text_fit;

// An object by the names from its root down, e.g. HintPanel/HintPanelCard/HintText.
std::string path_of(const engine::game_object& o) {
  std::string out = o.name();
  for (auto* p = o.parent(); p; p = p->parent()) out = p->name() + "/" + out;
  return out;
}

// The raised panel an object lies on (its nearest raised ancestor), or null for the scene itself.
const engine::game_object* panel_of(const engine::game_object& o) {
  for (const auto* p = &o; p; p = p->parent())
    if (p->layer() != engine::game_object::stacking::normal) return p;
  return nullptr;
}

std::string shown_text(const engine::game_object& o) {
  auto* l = o.get_component<engine::text_label>();
  std::string t = l ? l->text : "";
  std::replace(t.begin(), t.end(), '\n', ' ');
  return t.size() > 40 ? t.substr(0, 40) + "..." : t;
}

// Where the screen stands: the scene, the panels open on it, the language and the text size.
std::string where(engine::app& a, const std::vector<fit>& fits) {
  std::vector<std::string> panels;
  for (auto& f : fits)
    if (auto* p = panel_of(*f.object);
        p && std::find(panels.begin(), panels.end(), p->name()) == panels.end())
      panels.push_back(p->name());
  std::ostringstream s;
  s << "scene " << a.world().active_scene_name();
  if (!panels.empty()) {
    s << " with";
    for (auto& p : panels) s << ' ' << p;
  }
  s << ", language " << a.prefs().get_int(pref_keys::language_index, 0) << ", text scale "
    << a.world().text_scale();
  return s.str();
}

std::string describe(const fit& f) {
  std::ostringstream s;
  s << path_of(*f.object) << " \"" << shown_text(*f.object) << "\" (" << f.drawn_px << " of "
    << f.wanted_px << " px)";
  return s.str();
}

bool overlap(const fit& a, const fit& b) {
  // A pixel of anti-aliasing either way is not an overlap.
  const float x = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float y = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return x > 2 && y > 2;
}

step_result text_fits(scenario::step_kit& kit, words w) {
  const auto least = w.size() == 3 ? scenario::number_of(w[2]) : std::nullopt;
  if (!least || *least <= 0 || *least > 1)
    return step_result::fail("expected: expect text-fits MIN, MIN a share of the size (0.85)");
  auto& a = kit.app();
  engine::frame_renderer renderer(a);
  const auto& dev = a.platform().device();
  renderer.draw_offscreen(dev.width, dev.height);
  const auto& fits = renderer.text_fits();
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < fits.size(); ++i) {
    const auto& f = fits[i];
    if (!f.sized_by_box && f.drawn_px < static_cast<float>(*least) * f.wanted_px)
      faults.push_back(describe(f) + " shrank below " + std::to_string(*least).substr(0, 4) +
                       " of its size");
    if (f.w > f.box_w + 1 || f.h > f.box_h + 1)
      faults.push_back(describe(f) + " runs out of its box");
    if (f.box_x < -1 || f.box_y < -1 || f.box_x + f.box_w > static_cast<float>(dev.width) + 1 ||
        f.box_y + f.box_h > static_cast<float>(dev.height) + 1)
      faults.push_back(describe(f) + " lies partly off the screen");
    for (std::size_t j = i + 1; j < fits.size(); ++j)
      if (fits[j].object != f.object && panel_of(*fits[j].object) == panel_of(*f.object) &&
          overlap(f, fits[j]))
        faults.push_back(describe(f) + " overlaps " + describe(fits[j]));
  }
  if (faults.empty()) return step_result::pass();
  std::string reason = where(a, fits) + ":";
  for (auto& f : faults) reason += "\n  " + f;
  return step_result::fail(reason);
}

step_result text_size(scenario::step_kit& kit, words w) {
  const auto want = w.size() == 4 ? scenario::number_of(w[3]) : std::nullopt;
  if (!want) return step_result::fail("expected: expect text-size REF N");
  step_result r;
  auto* o = kit.ref(w[2], r);
  if (!o) return r;
  auto* l = scenario::scene_query::label_of(o);
  if (!l) return step_result::fail(w[2].text + " has no label");
  const double drawn = static_cast<double>(l->font_size * kit.app().world().text_scale());
  if (std::abs(drawn - *want) > 0.0001) {
    std::ostringstream s;
    s << "expected a text size of " << *want << ", found " << drawn << " (font size "
      << l->font_size << " times " << kit.app().world().text_scale() << ")";
    return step_result::fail(s.str());
  }
  return step_result::pass();
}

}  // namespace

void text_checks::add(scenario::step_table& table, scenario::step_kit& kit) {
  table.add_check("text-fits", [&kit](words w) { return text_fits(kit, w); });
  table.add_check("text-size", [&kit](words w) { return text_size(kit, w); });
}
