#include "tools/picture_maker/art_a_animals.h"

#include <array>
#include <cmath>
#include <vector>

namespace pictures {
namespace {

// A soft shadow on the ground under an animal.
void shadow(raster& c, const frame& f, float u, float half_width, float opacity = 0.28f) {
  f.ellipse(c, u, 0, half_width, 0.03f);
  c.apply_colour(hex(0x2A1E1A), opacity);
}

void dingo(raster& c, const frame& f, dice& d) {
  // Standing alert, side on: the lean ginger body, pricked ears, the bushy tail with its pale
  // tip, and the white feet and chest that the wild dog shows.
  shadow(c, f, -0.02f, 0.5f);
  const rgb coat = hex(0xCC8444), dark = hex(0x9A5A2C), cream = hex(0xF0DDB8);
  // The far legs first, in shade.
  f.stroke(c, {{-0.33f, 0.46f}, {-0.44f, 0.26f}, {-0.4f, 0.03f}}, 0.075f, 0.045f);
  f.stroke(c, {{0.25f, 0.46f}, {0.26f, 0.22f}, {0.24f, 0.03f}}, 0.07f, 0.045f);
  c.apply_colour(dark);
  f.ellipse(c, -0.38f, 0.025f, 0.05f, 0.025f);
  f.ellipse(c, 0.27f, 0.025f, 0.05f, 0.025f);
  c.apply_colour(mix(cream, dark, 0.3f));
  // The tail, carried low and curving.
  f.stroke(c, {{-0.42f, 0.58f}, {-0.6f, 0.5f}, {-0.7f, 0.36f}, {-0.72f, 0.24f}}, 0.09f, 0.07f);
  c.apply_colour(coat);
  f.ellipse(c, -0.72f, 0.24f, 0.045f, 0.06f);
  c.apply_colour(cream);
  // Body, chest, neck and head as one shape.
  f.ellipse(c, -0.06f, 0.54f, 0.42f, 0.15f, 0.03f);
  f.ellipse(c, 0.28f, 0.55f, 0.15f, 0.16f);
  f.stroke(c, {{0.3f, 0.6f}, {0.4f, 0.72f}, {0.46f, 0.8f}}, 0.2f, 0.15f);
  f.ellipse(c, 0.5f, 0.81f, 0.12f, 0.09f);
  c.add_polygon(f.pts({{0.52f, 0.86f}, {0.76f, 0.77f}, {0.77f, 0.74f}, {0.54f, 0.72f}}));
  c.add_polygon(f.pts({{0.42f, 0.86f}, {0.44f, 1.0f}, {0.51f, 0.87f}}));
  c.add_polygon(f.pts({{0.49f, 0.87f}, {0.55f, 0.99f}, {0.58f, 0.85f}}));
  c.apply_paint(vertical(f.sy(1), mix(coat, white, 0.08f), f.sy(0.38f), dark));
  // The pale underside, throat and muzzle.
  f.ellipse(c, -0.02f, 0.43f, 0.3f, 0.05f);
  f.ellipse(c, 0.33f, 0.5f, 0.08f, 0.12f);
  c.add_polygon(f.pts({{0.55f, 0.74f}, {0.76f, 0.75f}, {0.7f, 0.71f}, {0.52f, 0.7f}}));
  c.apply_colour(cream);
  f.ellipse(c, 0.48f, 0.93f, 0.018f, 0.05f, -0.15f);
  f.ellipse(c, 0.54f, 0.92f, 0.016f, 0.045f, -0.3f);
  c.apply_colour(hex(0x7A4A2A), 0.8f);
  // The near legs, lit.
  f.stroke(c, {{-0.27f, 0.48f}, {-0.36f, 0.26f}, {-0.3f, 0.03f}}, 0.09f, 0.05f);
  f.stroke(c, {{0.32f, 0.46f}, {0.35f, 0.22f}, {0.37f, 0.03f}}, 0.075f, 0.05f);
  c.apply_colour(coat);
  f.ellipse(c, -0.28f, 0.025f, 0.055f, 0.027f);
  f.ellipse(c, 0.39f, 0.025f, 0.055f, 0.027f);
  f.stroke(c, {{-0.31f, 0.1f}, {-0.3f, 0.03f}}, 0.05f);
  f.stroke(c, {{0.37f, 0.1f}, {0.38f, 0.03f}}, 0.05f);
  c.apply_colour(white);
  // Eye and nose.
  f.ellipse(c, 0.77f, 0.755f, 0.02f, 0.016f);
  f.disc(c, 0.56f, 0.83f, 0.013f);
  c.apply_colour(hex(0x1A120C));
  for (int i = 0; i < 30; ++i) {
    const float u = d.roll(-0.4f, 0.3f), v = d.roll(0.5f, 0.65f);
    f.stroke(c, {{u, v}, {u - 0.03f, v - 0.02f}}, 0.005f, 0.002f);
  }
  c.apply_colour(hex(0xD89858), 0.35f);
}

void kangaroo(raster& c, const frame& f, dice& d) {
  // Sitting up on its long hind feet with the thick tail on the ground behind, forearms held in,
  // head raised and the long ears turned to listen.
  shadow(c, f, -0.1f, 0.5f);
  const rgb fur = hex(0x7A5840), pale = hex(0xC8AE8E);
  f.stroke(c, {{-0.1f, 0.28f}, {-0.28f, 0.12f}, {-0.46f, 0.045f}, {-0.6f, 0.04f}, {-0.66f, 0.06f}},
           0.17f, 0.05f);
  f.ellipse(c, -0.02f, 0.27f, 0.19f, 0.22f, 0.2f);
  f.stroke(c, {{0.02f, 0.08f}, {0.34f, 0.025f}}, 0.09f, 0.05f);
  f.ellipse(c, 0.06f, 0.5f, 0.14f, 0.27f, -0.18f);
  f.stroke(c, {{0.11f, 0.68f}, {0.15f, 0.8f}, {0.18f, 0.86f}}, 0.14f, 0.1f);
  f.ellipse(c, 0.2f, 0.86f, 0.09f, 0.065f, 0.1f);
  c.add_polygon(f.pts({{0.22f, 0.9f}, {0.37f, 0.84f}, {0.37f, 0.81f}, {0.24f, 0.8f}}));
  f.ellipse(c, 0.13f, 0.96f, 0.025f, 0.07f, 0.3f);
  f.ellipse(c, 0.19f, 0.96f, 0.025f, 0.065f, -0.05f);
  c.apply_paint(vertical(f.sy(1), mix(fur, white, 0.12f), f.sy(0), mix(fur, hex(0x2A1C14), 0.35f)));
  // The pale belly and the soft shade where the haunch meets the body.
  f.ellipse(c, 0.12f, 0.45f, 0.07f, 0.2f, -0.15f);
  c.apply_colour(pale);
  f.ellipse(c, -0.04f, 0.24f, 0.15f, 0.16f, 0.2f);
  c.apply_colour(hex(0x3A2818), 0.2f);
  f.stroke(c, {{0.16f, 0.68f}, {0.24f, 0.58f}, {0.27f, 0.53f}}, 0.04f, 0.03f);
  c.apply_colour(mix(fur, hex(0x2A1C14), 0.2f));
  f.ellipse(c, 0.13f, 0.955f, 0.012f, 0.045f, 0.3f);
  c.apply_colour(hex(0x4A2E22), 0.8f);
  f.disc(c, 0.26f, 0.875f, 0.013f);
  f.disc(c, 0.365f, 0.83f, 0.012f);
  c.apply_colour(hex(0x120C08));
  for (int i = 0; i < 24; ++i) {
    const float u = d.roll(-0.15f, 0.15f), v = d.roll(0.15f, 0.7f);
    f.stroke(c, {{u, v}, {u - 0.02f, v - 0.03f}}, 0.006f, 0.002f);
  }
  c.apply_colour(hex(0x9A7658), 0.5f);
}

void saltwater_crocodile(raster& c, const frame& f, dice& d) {
  // Lying on the bank: the long armoured body low to the ground, the rows of raised scutes down
  // the back and the tail, splayed legs, and the long snout with its ragged teeth.
  shadow(c, f, 0, 2.9f, 0.3f);
  const rgb hide = hex(0x50563A), belly = hex(0xB0AC82);
  std::vector<point> top, under;
  // The outline as a height along its length, from the tail's tip to the snout.
  auto back = [](float u) {
    if (u < -0.6f) return 0.1f + 0.7f * std::pow((u + 3.0f) / 2.4f, 1.4f);
    if (u < 1.4f) return 0.8f + 0.08f * std::sin((u + 0.6f) / 2.0f * pi);
    if (u < 1.9f) return 0.8f - 0.22f * (u - 1.4f) / 0.5f;
    return 0.58f - 0.26f * (u - 1.9f) / 1.1f;
  };
  auto low = [](float u) {
    if (u < -0.6f) return 0.06f + 0.08f * (u + 3.0f) / 2.4f;
    if (u < 1.6f) return 0.1f;
    return 0.1f + 0.1f * (u - 1.6f) / 1.4f;
  };
  for (int i = 0; i <= 60; ++i) {
    const float u = -3.0f + 6.0f * static_cast<float>(i) / 60.0f;
    top.push_back({u, back(u)});
    under.push_back({u, low(u)});
  }
  // Far legs.
  f.stroke(c, {{-0.35f, 0.3f}, {-0.55f, 0.14f}, {-0.62f, 0.02f}}, 0.16f, 0.1f);
  f.stroke(c, {{1.2f, 0.3f}, {1.05f, 0.12f}, {1.1f, 0.02f}}, 0.13f, 0.08f);
  c.apply_colour(mix(hide, hex(0x1A1C10), 0.4f));
  std::vector<point> body = top;
  body.insert(body.end(), under.rbegin(), under.rend());
  c.add_polygon(f.map(body));
  c.apply_paint(vertical(f.sy(0.8f), mix(hide, hex(0x8A8E5A), 0.4f), f.sy(0.05f), hide));
  std::vector<point> pale;
  for (int i = 0; i <= 40; ++i) {
    const float u = -2.2f + 4.6f * static_cast<float>(i) / 40.0f;
    pale.push_back({u, low(u) + 0.07f});
  }
  for (int i = 40; i >= 0; --i) {
    const float u = -2.2f + 4.6f * static_cast<float>(i) / 40.0f;
    pale.push_back({u, low(u) - 0.005f});
  }
  c.add_polygon(f.map(pale));
  c.apply_colour(belly, 0.8f);
  // The scutes: a crest of points down the tail, knobs along the back, bands across the flank.
  std::vector<point> crest;
  for (float u = -2.85f; u < 1.3f; u += 0.14f) {
    const float h = u < -0.6f ? 0.1f : 0.05f;
    crest.push_back({u, back(u) - 0.01f});
    crest.push_back({u + 0.07f, back(u + 0.07f) + h});
  }
  crest.push_back({1.35f, back(1.35f) - 0.01f});
  crest.push_back({1.35f, back(1.35f) - 0.06f});
  crest.push_back({-2.85f, back(-2.85f) - 0.05f});
  c.add_polygon(f.map(crest));
  c.apply_colour(mix(hide, hex(0x1A1C10), 0.35f));
  for (float u = -2.4f; u < 1.3f; u += 0.16f)
    f.stroke(c, {{u, back(u) - 0.04f}, {u + 0.03f, low(u) + 0.1f}}, 0.012f);
  c.apply_colour(hex(0x2E3020), 0.35f);
  for (int i = 0; i < 40; ++i) {
    const float u = d.roll(-1.5f, 1.3f);
    f.disc(c, u, d.roll(low(u) + 0.15f, back(u) - 0.06f), d.roll(0.015f, 0.03f));
  }
  c.apply_colour(hex(0x8A8E5A), 0.5f);
  // Near legs with their claws.
  f.stroke(c, {{-0.2f, 0.3f}, {-0.42f, 0.16f}, {-0.5f, 0.02f}}, 0.18f, 0.11f);
  f.stroke(c, {{1.3f, 0.28f}, {1.18f, 0.12f}, {1.26f, 0.02f}}, 0.14f, 0.09f);
  c.apply_colour(hide);
  for (const float u : {-0.58f, -0.5f, -0.42f, 1.18f, 1.26f, 1.34f})
    f.stroke(c, {{u, 0.03f}, {u + 0.05f, 0.0f}}, 0.02f, 0.008f);
  c.apply_colour(hex(0x2A2A1E));
  // The jaw line, the teeth along it, the eye on its raised bump and the nostril.
  f.stroke(c, {{1.95f, 0.22f}, {2.5f, 0.22f}, {2.95f, 0.25f}}, 0.016f);
  c.apply_colour(hex(0x2A2C1C));
  for (float u = 2.0f; u < 2.9f; u += 0.09f)
    c.add_polygon(f.pts({{u, 0.225f}, {u + 0.035f, 0.225f}, {u + 0.018f, 0.17f}}));
  c.apply_colour(hex(0xF2EEDC));
  f.ellipse(c, 1.84f, 0.71f, 0.08f, 0.055f);
  c.apply_colour(mix(hide, hex(0x8A8E5A), 0.3f));
  f.ellipse(c, 1.86f, 0.71f, 0.04f, 0.025f);
  c.apply_colour(hex(0xC8A82E));
  f.ellipse(c, 1.865f, 0.71f, 0.009f, 0.022f);
  f.disc(c, 2.88f, 0.34f, 0.02f);
  c.apply_colour(hex(0x14140C));
}

void reef_fish(raster& c, const frame& f, dice&) {
  // A few fish of the reef at different depths: anemonefish in orange and white bands, a blue
  // surgeonfish with its yellow tail, and a yellow butterflyfish.
  struct fish {
    float u, v, size;
    int kind;
  };
  const std::array<fish, 6> school = {{{-0.7f, 0.75f, 0.22f, 1},
                                       {0.0f, 0.35f, 0.3f, 0},
                                       {0.55f, 0.55f, 0.25f, 2},
                                       {-0.45f, 0.2f, 0.2f, 0},
                                       {0.85f, 0.9f, 0.16f, 1},
                                       {-1.0f, 0.45f, 0.17f, 2}}};
  for (const fish& s : school) {
    const float l = s.size;
    const std::array<rgb, 3> body = {hex(0xF07A24), hex(0x2A5EC8), hex(0xF4D23A)};
    const rgb colour = body[static_cast<std::size_t>(s.kind)];
    const float tall = s.kind == 2 ? 0.42f : 0.3f;
    // Tail fin, then the body, the fin along the back.
    c.add_polygon(f.pts({{s.u - l * 0.45f, s.v},
                         {s.u - l * 0.8f, s.v + l * 0.28f},
                         {s.u - l * 0.72f, s.v},
                         {s.u - l * 0.8f, s.v - l * 0.28f}}));
    c.apply_colour(s.kind == 1 ? hex(0xF4D23A) : mix(colour, hex(0x000000), 0.15f));
    f.ellipse(c, s.u, s.v, l * 0.55f, l * tall);
    c.add_polygon(f.pts({{s.u - l * 0.35f, s.v + l * tall * 0.7f},
                         {s.u, s.v + l * tall * 1.25f},
                         {s.u + l * 0.25f, s.v + l * tall * 0.8f}}));
    c.apply_paint(vertical(f.sy(s.v + l * tall), mix(colour, white, 0.2f), f.sy(s.v - l * tall),
                           mix(colour, hex(0x000000), 0.2f)));
    if (s.kind == 0) {
      for (const float k : {-0.2f, 0.18f}) {
        f.ellipse(c, s.u + l * k, s.v, l * 0.06f, l * tall * 0.95f);
      }
      c.apply_colour(white);
    } else if (s.kind == 2) {
      f.ellipse(c, s.u + l * 0.22f, s.v + l * 0.04f, l * 0.08f, l * 0.3f, 0.2f);
      c.apply_colour(hex(0x2A2A30), 0.8f);
    }
    f.disc(c, s.u + l * 0.33f, s.v + l * 0.06f, l * 0.06f);
    c.apply_colour(white);
    f.disc(c, s.u + l * 0.34f, s.v + l * 0.06f, l * 0.035f);
    c.apply_colour(hex(0x101018));
  }
}

void sea_turtle(raster& c, const frame& f, dice& d) {
  // A green turtle gliding, seen from above and a little to the side: the domed shell with its
  // plates, the long front flippers, the small hind ones and the blunt head.
  const rgb skin = hex(0x7A7A52), shell = hex(0x6E5A34);
  f.ellipse(c, -0.48f, 0.38f, 0.16f, 0.06f, 0.5f);
  f.ellipse(c, -0.45f, 0.66f, 0.14f, 0.055f, -0.5f);
  c.add_polygon(f.pts({{0.2f, 0.62f}, {0.4f, 0.95f}, {0.55f, 1.0f}, {0.35f, 0.62f}}));
  c.add_polygon(f.pts({{0.2f, 0.4f}, {0.45f, 0.08f}, {0.58f, 0.02f}, {0.36f, 0.4f}}));
  f.ellipse(c, 0.56f, 0.52f, 0.14f, 0.1f);
  c.apply_paint(
      vertical(f.sy(1), mix(skin, white, 0.15f), f.sy(0), mix(skin, hex(0x000000), 0.2f)));
  for (int i = 0; i < 14; ++i)
    f.disc(c, d.roll(0.45f, 0.66f), d.roll(0.45f, 0.6f), d.roll(0.012f, 0.02f));
  c.apply_colour(hex(0xD8D2A8), 0.6f);
  f.ellipse(c, -0.02f, 0.52f, 0.46f, 0.3f);
  c.apply_paint(vertical(f.sy(0.82f), mix(shell, hex(0xC8A060), 0.4f), f.sy(0.22f),
                         mix(shell, hex(0x000000), 0.25f)));
  // The plates of the shell: a row down the middle and the rows either side.
  for (int k = 0; k < 4; ++k) {
    const float u = -0.3f + 0.2f * static_cast<float>(k);
    f.ellipse(c, u, 0.53f, 0.085f, 0.08f);
    f.ellipse(c, u + 0.02f, 0.7f, 0.08f, 0.05f);
    f.ellipse(c, u + 0.02f, 0.36f, 0.08f, 0.05f);
  }
  c.apply_colour(hex(0xB08A4E), 0.55f);
  f.disc(c, 0.62f, 0.56f, 0.018f);
  c.apply_colour(hex(0x101010));
}

void cassowary(raster& c, const frame& f, dice& d) {
  // The great flightless bird of the northern rainforest: a mass of coarse black plumage, thick
  // grey legs, the bare blue neck with its red wattles, and the tall horny casque on its head.
  shadow(c, f, 0, 0.38f);
  // Thick scaly legs on three-toed feet, the far one in shade.
  const rgb leg = hex(0x7A7A62);
  for (const float side : {0.0f, 1.0f}) {
    const float u = side > 0 ? 0.08f : -0.1f;
    f.stroke(c, {{u, 0.46f}, {u - 0.05f + 0.09f * side, 0.24f}, {u - 0.02f + 0.12f * side, 0.03f}},
             0.1f, 0.065f);
    const float toe = u - 0.02f + 0.12f * side;
    for (const float spread : {-0.07f, 0.0f, 0.08f})
      f.stroke(c, {{toe, 0.03f}, {toe + spread + 0.04f, 0.0f}}, 0.026f, 0.014f);
    c.apply_colour(side > 0 ? leg : mix(leg, hex(0x2A2A22), 0.35f));
  }
  // The plumage hangs like coarse hair.
  f.ellipse(c, -0.06f, 0.6f, 0.32f, 0.22f, 0.2f);
  for (int i = 0; i < 40; ++i) {
    const float u = d.roll(-0.36f, 0.2f);
    const float v = 0.5f - 0.12f * (1 - std::abs(u + 0.08f) / 0.3f) + d.roll(-0.03f, 0.03f);
    f.stroke(c, {{u, v + 0.1f}, {u - 0.03f, v - 0.1f}}, 0.03f, 0.006f);
  }
  c.apply_colour(hex(0x16161A));
  for (int i = 0; i < 40; ++i) {
    const float u = d.roll(-0.3f, 0.18f), v = d.roll(0.5f, 0.76f);
    f.stroke(c, {{u, v}, {u - 0.04f, v - 0.06f}}, 0.007f, 0.002f);
  }
  c.apply_colour(hex(0x4A4A56), 0.6f);
  // Neck, wattles, head and casque.
  f.stroke(c, {{0.16f, 0.68f}, {0.22f, 0.8f}, {0.24f, 0.9f}}, 0.09f, 0.06f);
  c.apply_colour(hex(0x2E6AB8));
  f.stroke(c, {{0.2f, 0.76f}, {0.22f, 0.82f}}, 0.05f, 0.035f);
  c.apply_colour(hex(0x7A4AA8));
  f.ellipse(c, 0.27f, 0.7f, 0.03f, 0.07f, -0.1f);
  f.ellipse(c, 0.3f, 0.72f, 0.025f, 0.06f, 0.1f);
  c.apply_colour(hex(0xD8282E));
  f.ellipse(c, 0.27f, 0.91f, 0.06f, 0.042f, 0.1f);
  c.add_polygon(f.pts({{0.3f, 0.93f}, {0.4f, 0.895f}, {0.3f, 0.88f}}));
  c.apply_colour(hex(0x2A4A88));
  // The casque: a tall, rounded blade of horn over the crown, narrowing to its top.
  c.add_polygon(f.pts({{0.2f, 0.925f},
                       {0.205f, 0.99f},
                       {0.225f, 1.03f},
                       {0.255f, 1.045f},
                       {0.285f, 1.025f},
                       {0.31f, 0.98f},
                       {0.335f, 0.925f}}));
  c.apply_paint(vertical(f.sy(1.045f), hex(0xB89A62), f.sy(0.925f), hex(0x4A3C28)));
  f.stroke(c, {{0.225f, 0.95f}, {0.24f, 1.01f}}, 0.008f);
  c.apply_colour(hex(0xE0C890), 0.5f);
  f.disc(c, 0.29f, 0.915f, 0.011f);
  c.apply_colour(hex(0xC89A2A));
}

}  // namespace

const std::vector<named_drawing>& art_a_animals::pieces() {
  static const std::vector<named_drawing> all = {{"cassowary", cassowary},
                                                 {"dingo", dingo},
                                                 {"kangaroo", kangaroo},
                                                 {"reef_fish", reef_fish},
                                                 {"saltwater_crocodile", saltwater_crocodile},
                                                 {"sea_turtle", sea_turtle}};
  return all;
}

}  // namespace pictures
