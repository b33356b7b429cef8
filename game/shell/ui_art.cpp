#include "game/shell/ui_art.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/gfx/resources.h"
#include "engine/gfx/sprite.h"

namespace {

constexpr int kCell = 256;
const char* kNames[] = {"coin", "clock", "life", "lock", "music_on", "music_off", "share"};

// Signed distance from (x, y) to a rounded rectangle: negative all through the inside, so that its
// middle is as solid as its rim.
float rect_distance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
  const float qx = std::fabs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - radius),
              qy = std::fabs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - radius);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
         radius;
}

// A small anti-aliased painter over one cell of the atlas.
class cell_painter {
 public:
  cell_painter(engine::texture& t, int cell)
      : t_(t), ox_((cell % 4) * kCell), oy_((cell / 4) * kCell) {}

  void blend(int x, int y, engine::color c, float cover) {
    if (x < 0 || y < 0 || x >= kCell || y >= kCell || cover <= 0) return;
    auto& px = t_.row(oy_ + y)[ox_ + x];
    const float a = std::clamp(cover, 0.0f, 1.0f) * c.a;
    auto ch = [&](int shift, float v) {
      const float old = static_cast<float>((px >> shift) & 0xFF) / 255.0f;
      return old * (1 - a) + v * a;
    };
    const float old_a = static_cast<float>(px >> 24) / 255.0f;
    engine::color out{ch(0, c.r), ch(8, c.g), ch(16, c.b), a + old_a * (1 - a)};
    // Colour channels over a transparent pixel take the new colour outright.
    if (old_a == 0) out = {c.r, c.g, c.b, a};
    px = engine::texture::pack(out);
  }
  // Fills where `inside` (signed distance, negative inside) holds, with a one-pixel soft edge.
  template <class F>
  void shape(engine::color c, F distance) {
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) blend(x, y, c, 0.5f - distance(x + 0.5f, y + 0.5f));
  }
  void circle(float cx, float cy, float r, engine::color c) {
    shape(c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
  }
  void ring(float cx, float cy, float r, float w, engine::color c) {
    shape(c, [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - w / 2; });
  }
  void rect(float x0, float y0, float x1, float y1, float radius, engine::color c) {
    shape(c, [=](float x, float y) { return rect_distance(x, y, x0, y0, x1, y1, radius); });
  }
  void line(float x0, float y0, float x1, float y1, float w, engine::color c) {
    shape(c, [=](float x, float y) {
      const float dx = x1 - x0, dy = y1 - y0;
      const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
      return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - w / 2;
    });
  }
  void star(float cx, float cy, float r, engine::color c) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < 10; ++i) {
      const float a = static_cast<float>(i) * 3.14159265f / 5 - 3.14159265f / 2;
      const float rr = i % 2 == 0 ? r : r * 0.45f;
      pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    shape(c, [&](float x, float y) {
      bool in = false;
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        auto [xi, yi] = pts[i];
        auto [xj, yj] = pts[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
      }
      return in ? -1.0f : 1.0f;
    });
  }

 private:
  engine::texture& t_;
  int ox_, oy_;
};

std::shared_ptr<engine::texture> draw_atlas() {
  auto t = std::make_shared<engine::texture>(4 * kCell, 2 * kCell, "ui/atlas");
  const engine::color gold{0.98f, 0.78f, 0.18f, 1}, amber{0.85f, 0.55f, 0.08f, 1},
      white{1, 1, 1, 1}, navy{0.09f, 0.16f, 0.33f, 1}, red{0.86f, 0.16f, 0.22f, 1},
      grey{0.55f, 0.58f, 0.66f, 1}, teal{0.20f, 0.55f, 0.45f, 1};
  {  // coin
    cell_painter p(*t, 0);
    p.circle(128, 128, 118, amber);
    p.circle(128, 128, 100, gold);
    p.star(128, 130, 62, amber);
  }
  {  // clock
    cell_painter p(*t, 1);
    p.circle(128, 128, 118, white);
    p.ring(128, 128, 106, 18, navy);
    p.line(128, 128, 128, 58, 16, navy);
    p.line(128, 128, 178, 150, 14, red);
    p.circle(128, 128, 12, navy);
  }
  {  // life: a heart
    cell_painter p(*t, 2);
    p.circle(88, 98, 58, red);
    p.circle(168, 98, 58, red);
    p.shape(red, [](float x, float y) {
      // The lower point of the heart: a triangle under the two lobes.
      if (y < 110 || y > 228) return 1.0f;
      const float half = (228 - y) * 1.03f;
      return std::fabs(x - 128) - half;
    });
  }
  {  // lock
    cell_painter p(*t, 3);
    p.ring(128, 100, 56, 26, navy);
    p.rect(50, 110, 206, 236, 22, navy);
    p.circle(128, 162, 18, gold);
    p.rect(120, 165, 136, 206, 4, gold);
  }
  for (int on = 1; on >= 0; --on) {  // music switch: a note, struck through when off
    cell_painter p(*t, on ? 4 : 5);
    const engine::color face = on ? teal : grey;
    p.circle(128, 128, 120, face);
    p.circle(100, 170, 30, white);
    p.rect(118, 60, 136, 172, 4, white);
    p.line(128, 66, 180, 92, 18, white);
    if (!on) p.line(52, 52, 204, 204, 20, red);
  }
  {  // share picture: the Southern Cross over a night sky
    cell_painter p(*t, 6);
    p.rect(0, 0, 256, 256, 36, navy);
    p.star(128, 50, 24, white);
    p.star(128, 200, 28, white);
    p.star(66, 118, 22, white);
    p.star(182, 104, 20, white);
    p.star(156, 150, 10, white);
    // A gold band along the bottom, inside the card's rounded corners.
    p.shape(gold, [](float x, float y) {
      return std::max(rect_distance(x, y, 0, 0, 256, 256, 36), 228 - y);
    });
  }
  return t;
}

}  // namespace

std::shared_ptr<engine::sprite> ui_art::get(engine::resources& res, const std::string& name) {
  const std::string key = "ui/" + name;
  // A packaged picture replaces the drawn one; without it there is nothing to report.
  if (res.has_picture(key))
    if (auto s = res.load_sprite(key)) return s;
  auto atlas = draw_atlas();
  std::shared_ptr<engine::sprite> wanted;
  for (int i = 0; i < 7; ++i) {
    const engine::sprite::rect_f r{static_cast<float>((i % 4) * kCell),
                                   static_cast<float>((i / 4) * kCell), static_cast<float>(kCell),
                                   static_cast<float>(kCell)};
    auto s = std::make_shared<engine::sprite>(std::string("ui/") + kNames[i], atlas, r);
    res.add_sprite(s->name(), s);
    if (name == kNames[i]) wanted = s;
  }
  return wanted;
}
