#include <algorithm>
#include <cmath>

#include "tools/picture_maker/art_b_pieces.h"

namespace pictures::art_b {
namespace {

point lerp(point a, point b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

void limb(raster& c, const pen& p, point from, point joint, point to, float w0, float w1, float w2,
          rgb covered, float cover, rgb bare) {
  // The whole limb bare, then the sleeve or trouser leg over its first part.
  p.stroke(c, {from, joint}, w0, w1);
  p.stroke(c, {joint, to}, w1, w2);
  c.apply_colour(bare);
  if (cover <= 0) return;
  if (cover <= 0.5f) {
    p.stroke(c, {from, lerp(from, joint, cover * 2)}, w0 * 1.12f, w1 * 1.12f);
  } else {
    p.stroke(c, {from, joint, lerp(joint, to, (cover - 0.5f) * 2)}, w0 * 1.12f, w1 * 1.1f);
  }
  c.apply_colour(covered);
}

void leg(raster& c, const pen& p, point hip, point knee, point foot, const outfit& o, bool near) {
  const rgb shade = near ? white : hex(0x101018);
  const float k = near ? 0 : 0.22f;
  const rgb bare = o.shorts >= 1 ? o.legs : o.skin;
  limb(c, p, hip, knee, foot, 0.095f, 0.07f, 0.05f, mix(o.legs, shade, k), o.shorts,
       mix(bare, shade, k));
  if (o.socks_from < 1) {
    p.stroke(c, {lerp(knee, foot, o.socks_from), foot}, 0.058f, 0.052f);
    c.apply_colour(mix(o.socks, shade, k));
  }
  // The shoe points forward along +u.
  p.ellipse(c, foot.x + 0.03f, foot.y - 0.005f, 0.055f, 0.024f);
  c.apply_colour(mix(o.shoes, shade, k));
}

void arm(raster& c, const pen& p, point shoulder, point elbow, point hand, const outfit& o,
         bool near) {
  const rgb shade = near ? white : hex(0x101018);
  const float k = near ? 0 : 0.22f;
  limb(c, p, shoulder, elbow, hand, 0.06f, 0.05f, 0.042f, mix(o.shirt, shade, k), o.sleeves,
       mix(o.skin, shade, k));
  p.disc(c, hand.x, hand.y, 0.028f);
  c.apply_colour(mix(o.skin, shade, k));
}

}  // namespace

void figure(raster& c, const pen& p, const body& b, const outfit& o) {
  const point shoulder = lerp(b.neck, b.hip, 0.12f);
  if (!o.skirt) leg(c, p, b.hip, b.far_knee, b.far_foot, o, false);
  arm(c, p, shoulder, b.far_elbow, b.far_hand, o, false);
  // The body, then the neck and head over its top.
  p.stroke(c, {b.neck, lerp(b.neck, b.hip, 0.5f), b.hip}, 0.165f * b.build, 0.14f * b.build);
  c.apply_colour(o.shirt);
  if (o.v_neck) {
    const point a = lerp(b.neck, b.hip, 0.05f);
    const point m = lerp(b.neck, b.hip, 0.3f);
    p.stroke(c, {{a.x + 0.06f, a.y}, {m.x + 0.07f, m.y}}, 0.03f);
    c.apply_colour(o.trim);
  }
  p.stroke(c, {b.neck, lerp(b.neck, b.head, 0.6f)}, 0.05f);
  c.apply_colour(o.hood ? o.shirt : o.skin);
  p.disc(c, b.head.x, b.head.y, b.head_r);
  c.apply_colour(o.hood ? o.shirt : o.skin);
  if (o.hood) {
    p.ellipse(c, b.head.x + b.head_r * 0.45f, b.head.y - b.head_r * 0.1f, b.head_r * 0.5f,
              b.head_r * 0.62f);
    c.apply_colour(o.skin);
  } else {
    p.ellipse(c, b.head.x - b.head_r * 0.3f, b.head.y + b.head_r * 0.45f, b.head_r * 0.85f,
              b.head_r * 0.58f, -0.3f);
    c.apply_colour(o.hair);
  }
  if (o.skirt) {
    // A bell of a skirt from the waist to the ground, the shoes' toes showing under its hem.
    const float ground = std::min(b.near_foot.y, b.far_foot.y);
    const float front = std::max(b.near_foot.x, b.far_foot.x) + 0.06f;
    const float back = std::min(b.near_foot.x, b.far_foot.x) - 0.08f;
    p.ellipse(c, front - 0.02f, ground + 0.01f, 0.045f, 0.02f);
    c.apply_colour(o.shoes);
    p.poly(c, smooth_closed({{b.hip.x - 0.07f, b.hip.y + 0.03f},
                             {b.hip.x + 0.07f, b.hip.y + 0.03f},
                             {front - 0.01f, (b.hip.y + ground) / 2},
                             {front + 0.02f, ground + 0.02f},
                             {(front + back) / 2, ground + 0.01f},
                             {back, ground + 0.02f},
                             {b.hip.x - 0.1f, (b.hip.y + ground) / 2}},
                            5));
    c.apply_paint(
        p.down(b.hip.y, mix(o.legs, white, 0.1f), ground, mix(o.legs, hex(0x101018), 0.2f)));
  } else if (o.shorts > 0) {
    // The hip under the shorts.
    p.disc(c, b.hip.x, b.hip.y, 0.075f);
    c.apply_colour(o.legs);
  }
  if (!o.skirt) leg(c, p, b.hip, b.near_knee, b.near_foot, o, true);
  arm(c, p, shoulder, b.near_elbow, b.near_hand, o, true);
}

void horse(raster& c, const pen& p, rgb coat, rgb mane, gait g, const rgb* silks, bool saddle) {
  const bool run = g == gait::gallop;
  struct leg_line {
    point top, joint, fetlock, hoof;
  };
  // Far legs first, darker; the near ones over the body. Forelegs bend forward at the knee, hind
  // legs back at the hock.
  const leg_line far_legs[2] = {
      run ? leg_line{{0.24f, 0.46f}, {0.34f, 0.28f}, {0.24f, 0.2f}, {0.2f, 0.15f}}
          : leg_line{{0.24f, 0.46f}, {0.24f, 0.27f}, {0.24f, 0.07f}, {0.26f, 0.02f}},
      run ? leg_line{{-0.26f, 0.5f}, {-0.3f, 0.26f}, {-0.12f, 0.06f}, {-0.06f, 0.02f}}
          : leg_line{{-0.28f, 0.5f}, {-0.34f, 0.27f}, {-0.31f, 0.07f}, {-0.29f, 0.02f}}};
  const leg_line near_legs[2] = {
      run ? leg_line{{0.28f, 0.46f}, {0.44f, 0.32f}, {0.56f, 0.19f}, {0.62f, 0.15f}}
          : leg_line{{0.3f, 0.46f}, {0.31f, 0.27f}, {0.31f, 0.07f}, {0.33f, 0.02f}},
      run ? leg_line{{-0.32f, 0.5f}, {-0.44f, 0.3f}, {-0.58f, 0.15f}, {-0.63f, 0.12f}}
          : leg_line{{-0.33f, 0.5f}, {-0.4f, 0.27f}, {-0.37f, 0.07f}, {-0.35f, 0.02f}}};
  auto draw_leg = [&](const leg_line& l, rgb colour) {
    p.stroke(c, {l.top, l.joint}, 0.11f, 0.055f);
    p.stroke(c, {l.joint, l.fetlock}, 0.045f, 0.038f);
    p.stroke(c, {l.fetlock, l.hoof}, 0.042f, 0.04f);
    c.apply_colour(colour);
    p.stroke(c, {lerp(l.fetlock, l.hoof, 0.45f), l.hoof}, 0.044f, 0.048f);
    c.apply_colour(hex(0x2A2420));
  };
  const rgb dark = mix(coat, hex(0x120C0A), 0.3f);
  for (const auto& l : far_legs) draw_leg(l, dark);
  // The tail, streaming out behind at the gallop.
  if (run) {
    p.stroke(c, {{-0.42f, 0.64f}, {-0.58f, 0.62f}, {-0.7f, 0.54f}, {-0.8f, 0.46f}}, 0.06f, 0.02f);
  } else {
    p.stroke(c, {{-0.44f, 0.63f}, {-0.5f, 0.52f}, {-0.5f, 0.34f}, {-0.47f, 0.2f}}, 0.06f, 0.035f);
  }
  c.apply_colour(mane);
  // The outline of body, neck and head; at the gallop the neck and head reach out and down.
  std::vector<point> outline = {
      {-0.43f, 0.63f}, {-0.32f, 0.69f}, {-0.12f, 0.65f}, {0.06f, 0.67f}, {0.15f, 0.72f},
      {0.25f, 0.83f},  {0.35f, 0.93f},  {0.44f, 0.98f},  {0.5f, 0.96f},  {0.57f, 0.86f},
      {0.64f, 0.76f},  {0.65f, 0.71f},  {0.6f, 0.68f},   {0.53f, 0.71f}, {0.47f, 0.76f},
      {0.44f, 0.73f},  {0.41f, 0.62f},  {0.39f, 0.53f},  {0.33f, 0.45f}, {0.24f, 0.41f},
      {0.05f, 0.4f},   {-0.14f, 0.42f}, {-0.28f, 0.44f}, {-0.4f, 0.47f}, {-0.47f, 0.56f}};
  // At the gallop the neck swings forward and down from the withers while the head, turning at
  // the poll, stretches out nearly level.
  const std::size_t neck_from = 5, neck_to = 16, head_from = 7, head_to = 14;
  const point withers{0.26f, 0.6f}, joint{0.45f, 0.9f};
  auto turn = [](point q, point about, float a) {
    const float dx = q.x - about.x, dy = q.y - about.y;
    return point{about.x + dx * std::cos(a) - dy * std::sin(a),
                 about.y + dx * std::sin(a) + dy * std::cos(a)};
  };
  auto reach = [&](point q) { return run ? turn(q, withers, -0.38f) : q; };
  auto head = [&](point q) { return run ? reach(turn(q, joint, 0.75f)) : q; };
  for (std::size_t i = neck_from; i <= neck_to; ++i) {
    outline[i] = i >= head_from && i <= head_to ? head(outline[i]) : reach(outline[i]);
  }
  p.poly(c, smooth_closed(outline));
  c.apply_paint(p.down(1.0f, mix(coat, white, 0.12f), 0.4f, mix(coat, hex(0x120C0A), 0.15f)));
  const point poll = head({0.45f, 0.95f}), muzzle = head({0.62f, 0.72f});
  // A little light along the back and over the quarters; the ears, eye and nostril.
  p.ellipse(c, -0.08f, 0.62f, 0.3f, 0.035f);
  p.ellipse(c, -0.3f, 0.6f, 0.1f, 0.06f);
  c.apply_colour(white, 0.1f);
  const point ear = head({0.43f, 1.02f}), ear_l = head({0.41f, 0.95f}),
              ear_r = head({0.47f, 0.96f});
  p.poly(c, {ear_l, ear, ear_r});
  c.apply_colour(mix(coat, hex(0x120C0A), 0.2f));
  const point eye = head({0.5f, 0.88f});
  p.disc(c, eye.x, eye.y, 0.014f);
  const point nose = head({0.6f, 0.74f});
  p.disc(c, nose.x, nose.y, 0.011f);
  c.apply_colour(hex(0x160E0A));
  // The mane along the crest of the neck.
  std::vector<point> crest;
  for (int i = 0; i <= 6; ++i) {
    const float t = static_cast<float>(i) / 6.0f;
    crest.push_back(reach(lerp({0.12f, 0.7f}, {0.43f, 0.96f}, t)));
  }
  p.stroke(c, crest, 0.05f, 0.035f);
  c.apply_colour(mane);
  if (saddle) {
    // Saddle cloth, saddle, girth, stirrup.
    p.poly(c, smooth_closed({{-0.2f, 0.68f}, {0.08f, 0.7f}, {0.12f, 0.5f}, {-0.18f, 0.5f}}, 4));
    c.apply_colour(hex(0x2E4A6A));
    p.poly(
        c,
        smooth_closed(
            {{-0.16f, 0.7f}, {-0.02f, 0.66f}, {0.08f, 0.72f}, {0.04f, 0.62f}, {-0.12f, 0.62f}}, 4));
    p.stroke(c, {{0.02f, 0.64f}, {0.06f, 0.42f}}, 0.035f);
    c.apply_colour(hex(0x5A3620));
    p.stroke(c, {{-0.04f, 0.62f}, {-0.04f, 0.44f}}, 0.008f);
    c.apply_colour(hex(0x3A2418));
    p.stroke(c, {{-0.07f, 0.44f}, {-0.01f, 0.44f}}, 0.014f);
    c.apply_colour(hex(0xA8A8A8));
  }
  if (saddle || silks) {
    // The bridle and the reins back to the withers.
    const point cheek = lerp(poll, muzzle, 0.5f), bit = lerp(poll, muzzle, 0.85f);
    p.stroke(c, {{poll.x - 0.01f, poll.y - 0.01f}, cheek, bit}, 0.013f);
    p.stroke(c, {lerp(poll, muzzle, 0.3f), head({0.58f, 0.86f})}, 0.011f);
    p.stroke(c, {bit, reach({0.34f, 0.72f}), {0.14f, 0.71f}}, 0.009f);
    c.apply_colour(hex(0x2A1A12));
  }
  for (const auto& l : near_legs) draw_leg(l, coat);
  if (silks) {
    // The jockey crouched high over the withers, knees up, hands forward on the reins; drawn in
    // a person's own terms, a little over half the horse's height.
    body j;
    j.head = {0.46f, 0.62f};
    j.neck = {0.38f, 0.56f};
    j.hip = {-0.04f, 0.42f};
    j.far_elbow = {0.5f, 0.4f};
    j.far_hand = {0.68f, 0.3f};
    j.near_elbow = {0.46f, 0.38f};
    j.near_hand = {0.64f, 0.28f};
    j.far_knee = {0.24f, 0.28f};
    j.far_foot = {0.06f, 0.04f};
    j.near_knee = {0.27f, 0.26f};
    j.near_foot = {0.09f, 0.02f};
    j.head_r = 0.075f;
    outfit o;
    o.shirt = *silks;
    o.legs = hex(0xF2F0EA);
    o.shorts = 1;
    o.socks = hex(0x201A16);
    o.socks_from = 0.4f;
    o.sleeves = 1;
    o.hair = mix(*silks, white, 0.2f);
    figure(c, p.moved(-0.04f, 0.56f, 0.5f), j, o);
  }
}

}  // namespace pictures::art_b
