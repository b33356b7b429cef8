#include "tools/picture_maker/art_b_backgrounds.h"

#include <array>
#include <cmath>
#include <map>

#include "tools/picture_maker/picture_description.h"
#include "tools/picture_maker/scenery.h"

namespace pictures {
namespace {

constexpr float pic_w = picture_width;
constexpr float pic_h = picture_height;

// Rows of spectators in a stand between two heights: dots of many colours, thinning out where a
// row is empty.
void crowd(raster& c, dice& d, float x0, float x1, float y0, float y1, float step, float r) {
  const std::array<rgb, 7> shirts = {hex(0xE8C07A), hex(0xD9786A), hex(0x7FA7D6), hex(0xF1E6D0),
                                     hex(0x9CC58A), hex(0xC7A0D8), hex(0x5A6A8A)};
  for (std::size_t k = 0; k < shirts.size(); ++k) {
    for (float y = y0; y < y1; y += step * 1.05f) {
      for (float x = x0; x < x1; x += step) {
        if (d.roll() < 0.8f / static_cast<float>(shirts.size()))
          c.add_disc(x + d.roll(-0.3f, 0.3f) * step, y + d.roll(-0.15f, 0.15f) * step, r);
      }
    }
    c.apply_colour(shirts[k], 0.85f);
  }
}

void draw_racecourse(raster& c, dice& d) {
  constexpr float rail = 232;
  c.fill(vertical_ramp(0, 200, {{0, hex(0x7FB2E2)}, {1, hex(0xE4F0F6)}}));
  scenery::cloud(c, d.roll(470, 580), d.roll(30, 60), 18, 0.85f);
  scenery::cloud(c, d.roll(60, 160), d.roll(20, 40), 12, 0.7f);
  // Trees behind the course, then the grandstand under its sweeping roof.
  for (int i = 0; i < 40; ++i) c.add_disc(d.roll(0, pic_w), d.roll(176, 196), d.roll(10, 20));
  c.apply_colour(hex(0x5E8A5A));
  c.add_polygon({{30, 208}, {30, 150}, {410, 150}, {410, 208}});
  c.apply_paint(vertical(150, hex(0x8A8E9A), 208, hex(0x5E6270)));
  crowd(c, d, 36, 406, 156, 200, 6, 2.1f);
  c.add_polygon({{16, 150}, {424, 150}, {440, 128}, {30, 122}});
  c.apply_paint(vertical(122, hex(0xFAFAF6), 150, hex(0xD0D4DA)));
  for (float x = 60; x < 410; x += 70) c.add_rect(x - 2, 150, x + 2, 208);
  c.apply_colour(hex(0x4A4E5A));
  // The older members' stand with its green roof.
  c.add_rect(440, 160, 610, 208);
  c.apply_paint(vertical(160, hex(0xEDE2CC), 208, hex(0xC8B898)));
  c.add_polygon({{430, 162}, {620, 162}, {600, 142}, {450, 142}});
  c.apply_colour(hex(0x4E7A5A));
  for (float x = 452; x < 604; x += 16) c.add_rect(x, 172, x + 8, 204);
  c.apply_colour(hex(0x7A6A54), 0.55f);
  c.add_rect(0, 206, pic_w, rail - 12);
  c.apply_colour(hex(0x7FB06A));
  // Roses along the rail.
  for (int i = 0; i < 90; ++i)
    c.add_disc(d.roll(0, pic_w), d.roll(rail - 14, rail - 4), d.roll(5, 8));
  c.apply_colour(hex(0x3E6A3A));
  const std::array<rgb, 4> roses = {hex(0xD8283A), hex(0xF07A9A), hex(0xF2D04A), hex(0xFAF2EA)};
  for (const rgb& rose : roses) {
    for (int i = 0; i < 40; ++i)
      c.add_disc(d.roll(0, pic_w), d.roll(rail - 16, rail - 6), d.roll(1.6f, 2.6f));
    c.apply_colour(rose);
  }
  // The turf, mown in bands, and the white running rail.
  c.add_rect(0, rail, pic_w, pic_h);
  c.apply_paint([](float x, float y) {
    const float t = (y - rail) / (pic_h - rail);
    const float band = std::floor(std::sqrt(t) * 7 + x * 0.0f);
    const rgb base = std::fmod(band, 2.0f) < 1 ? hex(0x5EA850) : hex(0x6AB45A);
    return mix(base, hex(0x3E8A3E), (1 - t) * 0.3f);
  });
  for (int i = 0; i < 60; ++i) {
    const float y = d.roll(rail + 30, pic_h), x = d.roll(0, pic_w);
    c.add_ellipse(x, y, 3 + (y - rail) * 0.02f, 1 + (y - rail) * 0.006f);
  }
  c.apply_colour(hex(0x4A8A3E), 0.5f);
  for (float x = 6; x < pic_w; x += 34) c.add_rect(x, rail - 6, x + 2.5f, rail + 8);
  c.add_rect(0, rail - 7, pic_w, rail - 3);
  c.apply_colour(white);
}

// A court seen from behind one baseline: metres across and along it to the picture.
struct court_view {
  float horizon, a, b, scale;
  float y(float z) const { return horizon + a / (z + b); }
  float x(float across, float z) const { return 320 + across * scale / (z + b); }
  point at(float across, float z) const { return {x(across, z), y(z)}; }
};

void draw_grass_court(raster& c, dice& d) {
  const court_view v{100, 2287, 6.727f, 343.4f};
  constexpr float length = 23.77f, net_z = length / 2;
  // A strip of summer sky, the stands in the shade of their roof and the dark green wall behind
  // the far baseline.
  c.fill(vertical(0, hex(0x8EC2EA), 30, hex(0xD8ECF6)));
  c.add_polygon({{-4, 22}, {pic_w + 4, 14}, {pic_w + 4, 122}, {-4, 122}});
  c.apply_paint(vertical(14, hex(0x5A6472), 122, hex(0x8A94A0)));
  c.add_polygon({{-4, 14}, {pic_w + 4, 4}, {pic_w + 4, 14}, {-4, 24}});
  c.apply_colour(hex(0xEEF0F2));
  crowd(c, d, 4, pic_w, 30, 118, 7, 2.2f);
  c.add_rect(0, 122, pic_w, 160);
  c.apply_paint(vertical(122, hex(0x2E5A3E), 160, hex(0x1E4430)));
  c.add_rect(0, 122, pic_w, 125);
  c.apply_colour(hex(0xE8E0C8), 0.8f);
  // Grass mown in stripes across the court.
  c.add_rect(0, 160, pic_w, pic_h);
  c.apply_paint([&](float, float y) {
    const float z = v.a / std::max(1.0f, y - v.horizon) - v.b;
    const rgb base =
        std::fmod(std::floor((z + 40) / 2.0f), 2.0f) < 1 ? hex(0x5EA650) : hex(0x6EB45C);
    return mix(base, hex(0x3E8040), clamp01((200 - y) / 60) * 0.4f);
  });
  // Worn baselines, then the lines.
  for (const float z : {0.8f, length - 0.8f}) {
    c.add_ellipse(v.x(0, z), v.y(z), 4.0f * v.scale / (z + v.b),
                  0.6f * v.a / ((z + v.b) * (z + v.b)));
  }
  c.apply_colour(hex(0xB8A870), 0.45f);
  auto line = [&](float x0, float z0, float x1, float z1) {
    const float w0 = 0.05f * v.scale / (z0 + v.b), w1 = 0.05f * v.scale / (z1 + v.b);
    c.add_segment(v.at(x0, z0), v.at(x1, z1), std::max(1.0f, w0 * 1.6f), std::max(1.0f, w1 * 1.6f));
  };
  for (const float side : {-1.0f, 1.0f}) {
    line(side * 5.485f, -3, side * 5.485f, length);
    line(side * 4.115f, -3, side * 4.115f, length);
  }
  for (const float z : {0.0f, length}) line(-5.485f, z, 5.485f, z);
  for (const float z : {net_z - 6.4f, net_z + 6.4f}) line(-4.115f, z, 4.115f, z);
  line(0, net_z - 6.4f, 0, net_z + 6.4f);
  line(0, length, 0, length - 0.3f);
  c.apply_colour(hex(0xF8F8F2));
  // The net between its posts, with the white tape along the top.
  const float ny = v.y(net_z), k = v.scale / (net_z + v.b);
  const float post = 6.4f * k, h_post = 1.07f * k, h_mid = 0.914f * k;
  c.add_polygon({{320 - post, ny},
                 {320 + post, ny},
                 {320 + post, ny - h_post},
                 {320, ny - h_mid},
                 {320 - post, ny - h_post}});
  c.apply_colour(hex(0x1A2420), 0.55f);
  for (float x = 320 - post; x < 320 + post; x += 3) {
    c.add_rect(x, ny - h_post, x + 0.6f, ny);
  }
  c.apply_colour(hex(0x0A100C), 0.35f);
  c.add_stroke({{320 - post, ny - h_post}, {320, ny - h_mid}, {320 + post, ny - h_post}}, 2.2f);
  c.apply_colour(white);
  for (const float side : {-1.0f, 1.0f})
    c.add_rect(320 + side * post - 1.5f, ny - h_post - 2, 320 + side * post + 1.5f, ny + 1);
  c.apply_colour(hex(0x2E4A3A));
  // The umpire's tall chair beside the net.
  const float ux = 320 + 8.2f * k;
  c.add_rect(ux - 1.5f, ny - 40, ux + 1.5f, ny);
  c.add_rect(ux + 9, ny - 40, ux + 12, ny + 2);
  c.add_rect(ux - 3, ny - 44, ux + 14, ny - 38);
  c.apply_colour(hex(0x2E4A3A));
}

void draw_athletics_track(raster& c, dice& d) {
  // Looking across the finishing straight at the main stand: eight lanes of red track and the
  // white finish line crossing them.
  constexpr float wall = 182, track_top = 196;
  c.fill(vertical(0, hex(0x1E2A48), 40, hex(0x3A4A74)));
  c.add_polygon({{-4, 34}, {pic_w + 4, 20}, {pic_w + 4, 0}, {-4, 0}});
  c.apply_colour(hex(0xE8ECF2));
  c.add_rect(-4, 36, pic_w + 4, wall);
  c.apply_paint(vertical(36, hex(0x3A4260), wall, hex(0x2A3050)));
  crowd(c, d, 3, pic_w, 44, wall - 6, 7, 2.3f);
  for (float y = 70; y < wall; y += 34) c.add_rect(-4, y, pic_w + 4, y + 1.5f);
  c.apply_colour(hex(0x1E2236), 0.7f);
  c.add_rect(-4, wall - 4, pic_w + 4, track_top);
  c.apply_colour(hex(0x1E6A9A));
  c.add_rect(-4, track_top, pic_w + 4, pic_h);
  c.apply_paint(vertical(track_top, hex(0xB8503E), pic_h, hex(0xD06048)));
  // Lane lines, spaced wider toward the viewer.
  auto lane_y = [](float k) { return track_top + 204 * std::pow(k / 8.4f, 1.25f); };
  for (int k = 0; k <= 8; ++k) {
    const float y = lane_y(static_cast<float>(k) + 0.2f);
    c.add_rect(-4, y, pic_w + 4, y + 1.2f + 0.3f * static_cast<float>(k));
  }
  // The finish line runs across every lane toward the viewer.
  c.add_polygon({{462, track_top}, {468, track_top}, {508, pic_h}, {496, pic_h}});
  c.apply_colour(hex(0xF8F4EE));
  for (int i = 0; i < 200; ++i) c.add_disc(d.roll(0, pic_w), d.roll(track_top, pic_h), 0.8f);
  c.apply_colour(hex(0x8A3020), 0.25f);
}

void draw_school_hall(raster& c, dice& d) {
  // A school hall set up as a polling place: a stage with its curtains at the far end, honour
  // boards and high windows, and the polished boards of the floor.
  constexpr float floor_y = 262;
  c.fill(vertical(0, hex(0xEEE2C4), floor_y, hex(0xE0D0AE)));
  for (float x = 24; x < pic_w; x += 150) {
    c.add_rect(x, 34, x + 90, 96);
    c.apply_colour(hex(0xF8F4EA));
    c.add_rect(x + 5, 39, x + 85, 91);
    c.apply_paint(vertical(39, hex(0x9CC8EA), 91, hex(0xDDEEF6)));
    c.add_rect(x + 44, 39, x + 46, 91);
    c.add_rect(x + 5, 64, x + 85, 66);
    c.apply_colour(hex(0xF8F4EA));
  }
  // The stage at the far end.
  c.add_rect(170, 118, 470, floor_y - 36);
  c.apply_colour(hex(0x5A2A2E));
  // Curtains drawn back to either side and tied.
  for (const float side : {-1.0f, 1.0f}) {
    std::vector<point> curtain = {{320 + side * 152, 112}};
    for (int i = 0; i <= 10; ++i) {
      const float t = static_cast<float>(i) / 10.0f;
      curtain.push_back({320 + side * (62 + 66 * std::pow(t, 0.6f)), 112 + 86 * t});
    }
    curtain.push_back({320 + side * 118, floor_y - 36});
    curtain.push_back({320 + side * 152, floor_y - 36});
    c.add_polygon(curtain);
  }
  c.add_rect(164, 110, 476, 124);
  c.apply_paint(vertical(110, hex(0xA8343A), floor_y - 36, hex(0x6A1E24)));
  for (float x = 176; x < 466; x += 10) {
    if (x > 224 && x < 416) continue;
    c.add_rect(x, 124, x + 2, floor_y - 40);
  }
  c.apply_colour(hex(0x4A1418), 0.4f);
  for (const float side : {-1.0f, 1.0f}) c.add_ellipse(320 + side * 130, 198, 9, 4);
  c.apply_colour(hex(0xD8B45A));
  c.add_rect(160, floor_y - 36, 480, floor_y);
  c.apply_paint(vertical(floor_y - 36, hex(0x9A6A42), floor_y, hex(0x6E4A2E)));
  // Honour boards either side.
  for (const float x : {40.0f, 520.0f}) {
    c.add_rect(x, 118, x + 84, 206);
    c.apply_colour(hex(0x4A2E1E));
    for (float y = 134; y < 200; y += 9) c.add_rect(x + 10, y, x + 74, y + 2);
    c.add_rect(x + 20, 124, x + 64, 128);
    c.apply_colour(hex(0xD8B45A), 0.9f);
  }
  // The floor: boards running away toward the stage, and a painted court line.
  c.add_rect(0, floor_y, pic_w, pic_h);
  const std::uint32_t seed = static_cast<std::uint32_t>(d.state());
  c.apply_paint([&](float x, float y) {
    const float t = (y - floor_y) / (pic_h - floor_y);
    const float u = (x - 320) / (0.35f + 0.65f * t);
    const float board = std::floor(u / 22);
    const float grain = dice::hash(static_cast<int>(board), 3, seed);
    return mix(mix(hex(0xC8935A), hex(0xB27A44), grain), hex(0x8E5A30), (1 - t) * 0.25f);
  });
  for (float k = -8; k <= 8; ++k) {
    c.add_segment({320 + k * 22 * 0.35f, floor_y}, {320 + k * 22, pic_h}, 0.6f, 1.2f);
  }
  c.apply_colour(hex(0x6E4424), 0.35f);
  c.add_field(0, floor_y, pic_w, pic_h, [](float x, float y) {
    const float u = (x - 320) / 300, vv = (y - floor_y - 150) / 90;
    return 1.0f - std::abs(std::sqrt(u * u + vv * vv) - 1) * 90 / 2.2f;
  });
  c.apply_colour(hex(0xF2E6C8), 0.55f);
  c.add_rect(0, floor_y, pic_w, floor_y + 4);
  c.apply_colour(hex(0x000000), 0.15f);
}

void draw_concert_stage(raster& c, dice& d) {
  // A rock stage at night: the lighting truss, coloured beams through the haze, the speaker stacks
  // at the sides and the stage floor.
  c.fill(vertical(0, hex(0x0C0A18), pic_h, hex(0x241A34)));
  const std::array<rgb, 5> beams = {hex(0xE83A5A), hex(0x3A8AF0), hex(0xF2C23A), hex(0xA24AE8),
                                    hex(0x3AE8C8)};
  for (int i = 0; i < 7; ++i) {
    const float x = 50 + static_cast<float>(i) * 90, spread = d.roll(-120, 120);
    c.add_polygon({{x - 6, 40}, {x + 6, 40}, {x + spread + 70, 330}, {x + spread - 70, 330}});
    c.apply_colour(beams[static_cast<std::size_t>(i) % beams.size()], 0.16f);
  }
  c.glow(320, 260, 360, 120, hex(0x6A4A9A), 0.35f);
  c.add_rect(-4, 32, pic_w + 4, 42);
  for (float x = 0; x < pic_w; x += 16) c.add_segment({x, 32}, {x + 16, 42}, 1.2f, 1.2f);
  c.apply_colour(hex(0x5A5A6A));
  for (int i = 0; i < 7; ++i) {
    const float x = 50 + static_cast<float>(i) * 90;
    c.add_rect(x - 8, 42, x + 8, 54);
    c.apply_colour(hex(0x2A2A34));
    c.glow(x, 54, 26, beams[static_cast<std::size_t>(i) % beams.size()], 0.8f);
    c.add_disc(x, 52, 5);
    c.apply_colour(white);
  }
  // Speaker stacks either side.
  for (const float x : {14.0f, 540.0f}) {
    for (int k = 0; k < 4; ++k) {
      const float y = 150 + static_cast<float>(k) * 46;
      c.add_rect(x, y, x + 86, y + 44);
      c.apply_colour(hex(0x16161C));
      c.add_disc(x + 26, y + 22, 15);
      c.add_disc(x + 62, y + 22, 15);
      c.apply_colour(hex(0x2E2E38));
      c.add_disc(x + 26, y + 22, 5);
      c.add_disc(x + 62, y + 22, 5);
      c.apply_colour(hex(0x0A0A0E));
    }
  }
  c.add_rect(-4, 334, pic_w + 4, pic_h);
  c.apply_paint(vertical(334, hex(0x2A2430), pic_h, hex(0x121016)));
  c.add_rect(-4, 334, pic_w + 4, 337);
  c.apply_colour(hex(0x8A7AA8), 0.6f);
  for (int i = 0; i < 12; ++i) c.glow(d.roll(0, pic_w), 336, 40, 6, hex(0xC8A8FF), 0.2f);
}

void draw_cricket_ground(raster& c, dice& d) {
  // A Test ground on a summer day: the old members' pavilion and the stands round the far side
  // of the oval, the white sightscreen behind the bowler's arm, the boundary pickets.
  constexpr float boundary = 214;
  c.fill(vertical_ramp(0, boundary, {{0, hex(0x78B0E2)}, {1, hex(0xE2F0F8)}}));
  scenery::cloud(c, d.roll(90, 200), d.roll(30, 60), 16, 0.85f);
  scenery::cloud(c, d.roll(430, 560), d.roll(20, 50), 13, 0.75f);
  // Stands to either side, under their roofs.
  for (const float side : {-1.0f, 1.0f}) {
    const float x0 = side < 0 ? -4 : 396, x1 = side < 0 ? 244 : pic_w + 4;
    c.add_polygon({{x0, boundary}, {x0, 122}, {x1, 134}, {x1, boundary}});
    c.apply_paint(vertical(122, hex(0x8A909C), boundary, hex(0x5E6472)));
    crowd(c, d, x0 + 4, x1 - 4, 140, boundary - 8, 6, 2.0f);
    c.add_polygon({{x0 - 6, 124}, {x1 + 6, 136}, {x1 + 6, 128}, {x0 - 6, 112}});
    c.apply_colour(hex(0xF2F2EE));
  }
  // The pavilion between them: cream walls, a red roof and a flag.
  c.add_rect(244, 150, 396, boundary);
  c.apply_paint(vertical(150, hex(0xF2E6C8), boundary, hex(0xD2C29E)));
  c.add_polygon({{236, 152}, {404, 152}, {380, 130}, {260, 130}});
  c.apply_colour(hex(0xA8463A));
  c.add_polygon({{304, 132}, {336, 132}, {320, 112}});
  c.apply_colour(hex(0x8E3A30));
  for (float x = 256; x < 390; x += 18) c.add_rect(x, 162, x + 9, 180);
  for (float x = 256; x < 390; x += 18) c.add_rect(x, 188, x + 9, 206);
  c.apply_colour(hex(0x6A5A48), 0.6f);
  c.add_rect(319, 92, 321, 114);
  c.apply_colour(hex(0x5A5A5A));
  c.add_polygon({{321, 92}, {338, 95}, {321, 100}});
  c.apply_colour(hex(0x2E6A3A));
  // The sightscreen, then the pickets along the boundary.
  c.add_rect(282, 180, 358, boundary + 2);
  c.apply_colour(hex(0xFAFAF6));
  c.add_rect(-4, boundary - 8, pic_w + 4, boundary + 2);
  c.apply_colour(hex(0x2E5A8A));
  for (float x = 0; x < pic_w; x += 7) {
    if (x > 280 && x < 360) continue;
    c.add_rect(x, boundary - 10, x + 3, boundary + 2);
  }
  c.apply_colour(white, 0.9f);
  // The outfield, mown in bands that curve round the oval.
  c.add_rect(-4, boundary + 2, pic_w + 4, pic_h);
  c.apply_paint([](float x, float y) {
    const float u = (x - 320) / 520, v = (y - 560) / 346;
    const float band = std::floor(std::sqrt(u * u + v * v) * 14);
    const rgb base = std::fmod(band, 2.0f) < 1 ? hex(0x5EA650) : hex(0x6CB25A);
    return mix(base, hex(0x3E8440), clamp01((260 - y) / 50) * 0.35f);
  });
}

void draw_living_room(raster& c, dice& d) {
  // A living room of the 1980s: patterned wallpaper, a window with its curtains, a picture on the
  // wall, a sideboard along the wall and the carpet.
  constexpr float floor_y = 300;
  c.fill([](float x, float y) {
    const float stripe = std::fmod(x, 40.0f);
    const rgb base = stripe < 20 ? hex(0xE8D4A8) : hex(0xE2CC9C);
    const float diamond =
        std::abs(std::fmod(x + 20, 40.0f) - 20) + std::abs(std::fmod(y, 40.0f) - 20);
    return diamond < 5 ? hex(0xC8A06A) : mix(base, hex(0xF2E2BC), 1 - y / floor_y);
  });
  c.add_rect(40, 50, 200, 220);
  c.apply_colour(hex(0xF4EEE0));
  c.add_rect(50, 60, 190, 210);
  c.apply_paint(vertical(60, hex(0x8EC2EA), 210, hex(0xD8ECF6)));
  scenery::cloud(c, 110, 110, 12, 0.9f);
  c.add_rect(118, 60, 122, 210);
  c.add_rect(50, 133, 190, 137);
  c.apply_colour(hex(0xF4EEE0));
  for (const float x : {26.0f, 176.0f}) {
    c.add_polygon({{x, 40}, {x + 38, 40}, {x + 30, 240}, {x + 4, 240}});
  }
  c.add_rect(20, 34, 220, 44);
  c.apply_paint(vertical(34, hex(0xB85A3A), 240, hex(0x8A3E28)));
  // A framed picture of the bush.
  c.add_rect(460, 70, 590, 160);
  c.apply_colour(hex(0x6A4428));
  c.add_rect(468, 78, 582, 152);
  c.apply_paint(vertical(78, hex(0xF2D8A8), 152, hex(0xD89A5A)));
  c.add_polygon(scenery::ridge(
      152, [](float x) { return x < 468 || x > 582 ? 152.0f : 128 - 10 * std::sin(x * 0.05f); }));
  c.apply_colour(hex(0xA85A30));
  c.add_rect(0, floor_y, pic_w, pic_h);
  c.apply_paint([&](float x, float y) {
    const float n = dice::noise(x / 3, y / 3, static_cast<std::uint32_t>(d.state()));
    return mix(mix(hex(0x9A6A3A), hex(0x8A5A30), n), hex(0x6A4224),
               clamp01((y - floor_y) / 100) * 0.3f);
  });
  // The sideboard the set stands on.
  c.add_rect(150, floor_y - 60, 490, floor_y + 30);
  c.apply_paint(vertical(floor_y - 60, hex(0x7A4A2A), floor_y + 30, hex(0x4A2A18)));
  c.add_rect(146, floor_y - 64, 494, floor_y - 56);
  c.apply_colour(hex(0x8E5A34));
  for (const float x : {160.0f, 325.0f}) {
    c.add_rect(x, floor_y - 48, x + 155, floor_y + 20);
    c.apply_colour(hex(0x6A3E22));
    c.add_rect(x + 70, floor_y - 20, x + 86, floor_y - 14);
    c.apply_colour(hex(0xD8B050));
  }
}

using scene_painter = void (*)(raster&, dice&);

const std::map<std::string, scene_painter, std::less<>>& scenes() {
  static const std::map<std::string, scene_painter, std::less<>> table = {
      {"athletics_track", draw_athletics_track}, {"concert_stage", draw_concert_stage},
      {"cricket_ground", draw_cricket_ground},   {"grass_court", draw_grass_court},
      {"living_room", draw_living_room},         {"racecourse", draw_racecourse},
      {"school_hall", draw_school_hall},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& art_b_backgrounds::names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, paint] : scenes()) out.push_back(name);
    return out;
  }();
  return names;
}

bool art_b_backgrounds::contains(std::string_view name) {
  return scenes().contains(name);
}

bool art_b_backgrounds::paint(std::string_view name, raster& c, dice& d) {
  const auto found = scenes().find(name);
  if (found == scenes().end()) return false;
  found->second(c, d);
  return true;
}

}  // namespace pictures
