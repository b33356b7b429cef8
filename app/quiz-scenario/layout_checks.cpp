/*
 * Judges whether the controls on screen can be pressed with a finger, from a single layout of the
 * scene. The draw list from that layout is used twice: the controls in reach are measured for
 * size, screen edges and overlap, and then the pressable controls of the topmost raised object, or
 * of the scene, are probed at their middles. Faults are gathered instead of ending the check at
 * the first, so one failure names them all by path.
 */
#include "app/quiz-scenario/layout_checks.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario/step_kit.h"
#include "app/scenario/step_table.h"
#include "engine/app/app.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_layout.h"

namespace {

using scenario::step_result;
using words = const std::vector<scenario::word>&;

std::string path_of(const engine::game_object& o) {
  std::string out = o.name();
  for (auto* p = o.parent(); p; p = p->parent()) out = p->name() + "/" + out;
  return out;
}

// An object counts as below itself, so a tap that lands on the control itself passes the reach
// test.
bool below(const engine::game_object& o, const engine::game_object& top) {
  for (const auto* p = &o; p; p = p->parent())
    if (p == &top) return true;
  return false;
}

// The raised object the control lies on (its nearest raised ancestor), or null for the scene.
const engine::game_object* raised_of(const engine::game_object& o) {
  for (const auto* p = &o; p; p = p->parent())
    if (p->layer() != engine::game_object::stacking::normal) return p;
  return nullptr;
}

// A button that cannot be clicked now is left out, while a control with no button component counts
// as pressable.
bool pressable(const engine::game_object& o) {
  if (!engine::ui_layout::is_control(o)) return false;
  auto* b = o.get_component<engine::button>();
  return !b || b->can_click();
}

step_result controls_fit(scenario::step_kit& kit, words w) {
  // The words include `expect` and the check's name, so the two numbers are the third and fourth.
  const auto least = w.size() == 4 ? scenario::number_of(w[2]) : std::nullopt;
  const auto ratio = w.size() == 4 ? scenario::number_of(w[3]) : std::nullopt;
  if (!least || !ratio || *ratio <= 0)
    return step_result::fail("expected: expect controls-fit PX RATIO (CSS pixels, pixel ratio)");
  auto& a = kit.app();
  const auto view = a.view_size();
  const auto root = engine::ui_layout::root_size(a.world(), view.x, view.y);
  // Rectangles are in layout units. With a view 2400 pixels high, a root of 800 units and a ratio
  // of 2, a unit is 3 pixels or 1.5 CSS pixels, so a 30-unit button measures 45.
  const float css = view.y / root.y / static_cast<float>(*ratio);  // CSS pixels a unit
  const auto list = engine::ui_layout::draw_list(a.world(), root);
  const auto reach = engine::ui_layout::controls_in_reach(list);
  std::vector<std::string> faults;
  auto size_of = [css](const engine::ui_rect& r) {
    std::ostringstream s;
    s << r.w() * css << " x " << r.h() * css << " CSS px";
    return s.str();
  };
  for (std::size_t i = 0; i < reach.size(); ++i) {
    const auto& r = reach[i].rect;
    const std::string name = path_of(*reach[i].object);
    if (std::min(r.w(), r.h()) * css < static_cast<float>(*least))
      faults.push_back(name + " is " + size_of(r));
    // Half a unit of slack lets an edge at -0.3 pass.
    if (r.x0 < -0.5f || r.y0 < -0.5f || r.x1 > root.x + 0.5f || r.y1 > root.y + 0.5f)
      faults.push_back(name + " lies partly off the screen");
    // Starting after i compares each pair once and no control with itself.
    for (std::size_t j = i + 1; j < reach.size(); ++j) {
      const auto& o = reach[j].rect;
      // The shared width, negative when the two stand apart: spans 0 to 10 and 10 to 20 give 0, so
      // controls that merely touch are no overlap. Both axes must share more than the slack.
      const float x = std::min(r.x1, o.x1) - std::max(r.x0, o.x0);
      const float y = std::min(r.y1, o.y1) - std::max(r.y0, o.y0);
      if (x > 0.5f && y > 0.5f) faults.push_back(name + " overlaps " + path_of(*reach[j].object));
    }
  }
  // What lies on top: the raised object shown last that holds a pressable control.
  const engine::game_object* top = nullptr;
  for (auto& p : list)
    if (const auto* raised = raised_of(*p.object); raised && pressable(*p.object)) top = raised;
  for (auto& p : list) {
    // With a panel on top, the controls beneath it are skipped, since it may cover them; with top
    // null, only the scene's own controls are probed.
    if (!pressable(*p.object) || raised_of(*p.object) != top) continue;
    const float cx = (p.rect.x0 + p.rect.x1) / 2, cy = (p.rect.y0 + p.rect.y1) / 2;
    // A control covered by one of its own (a locked level by its lock) is reached through it.
    if (auto* got = engine::ui_layout::control_at(list, cx, cy); got && below(*got, *p.object))
      continue;
    faults.push_back(path_of(*p.object) + " cannot be reached at its middle");
  }
  if (faults.empty()) return step_result::pass();
  std::ostringstream s;
  s << "scene " << a.world().active_scene_name() << " on " << view.x << " x " << view.y << " pixels"
    << (top ? " under " + top->name() : std::string()) << ":";
  for (auto& f : faults) s << "\n  " << f;
  return step_result::fail(s.str());
}

}  // namespace

void layout_checks::add(scenario::step_table& table, scenario::step_kit& kit) {
  table.add_check("controls-fit", [&kit](words w) { return controls_fit(kit, w); });
}
