#include "tools/sound_maker/sound_effects.h"

#include <array>

namespace sound {

namespace {

// Effects peak a little under full scale: loud enough over the music, with room to spare.
constexpr double effect_peak = 0.7;

// A struck note that dies away: the building block of the chimes.
synth::tone struck(double hz, double held, double decay, double gain) {
  synth::tone t;
  t.hz = hz;
  t.held = held;
  t.env = {0.002, decay, 0.0, 0.04};
  t.gain = gain;
  return t;
}

// The end of a one-shot sound: rid of any offset, and brought to exactly zero so the mixer
// never cuts it off mid-wave.
void finish(synth& s, double peak, double fade) {
  s.remove_dc();
  s.normalise(peak);
  s.fade_out(fade);
}

}  // namespace

synth sound_effects::tap() {
  synth s(0.06);
  // A quick downward blip reads as a soft "pop" rather than a beep.
  synth::tone pop;
  pop.hz = 1150.0;
  pop.end_hz = 420.0;
  pop.slide = 0.025;
  pop.held = 0.04;
  pop.env = {0.0015, 0.011, 0.0, 0.015};
  s.add(0.0, pop);

  synth::tone body = pop;
  body.hz = 520.0;
  body.end_hz = 260.0;
  body.slide = 0.04;
  body.env.decay = 0.018;
  body.gain = 0.45;
  s.add(0.0, body);

  // A breath of noise for the contact of the finger.
  synth click(0.01);
  synth::noise n;
  n.held = 0.002;
  n.env = {0.0004, 0.0015, 0.0, 0.002};
  n.seed = 7;
  click.add(0.0, n);
  click.band_pass(3200.0, 1.0);
  s.mix(click, 0.0, 0.6);

  s.low_pass(6500.0);
  finish(s, 0.5, 0.006);
  return s;
}

synth sound_effects::right() {
  synth s(0.4);
  // A, C sharp, E going up: the major chord of the music's dominant, so it sits well over it.
  constexpr std::array<int, 3> notes = {81, 85, 88};
  constexpr std::array<double, 3> starts = {0.0, 0.075, 0.15};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    const double hz = synth::note_hz(notes[i]);
    const double held = last ? 0.18 : 0.12;
    const double decay = last ? 0.16 : 0.09;
    s.add(starts[i], struck(hz, held, decay, last ? 1.0 : 0.85));
    // An octave and a twelfth above, fading faster, give the glassy ring of a bell.
    s.add(starts[i], struck(hz * 2.0, held, decay * 0.5, 0.22));
    s.add(starts[i], struck(hz * 3.0, held, decay * 0.3, 0.08));
  }
  // The top note shimmers a little, like a glockenspiel let ring.
  synth::tone shimmer = struck(synth::note_hz(88), 0.2, 0.14, 0.15);
  shimmer.vibrato_hz = 7.0;
  shimmer.vibrato_depth = 0.003;
  s.add(0.15, shimmer);

  s.low_pass(7000.0);
  finish(s, effect_peak, 0.02);
  return s;
}

synth sound_effects::wrong() {
  synth s(0.35);
  // Two notes going down, the second sagging: a gentle "uh-oh" that is disappointed, not angry.
  struct step {
    double at, hz, end_hz, slide, held;
  };
  constexpr std::array<step, 2> steps = {
      {{0.0, 233.1, 220.0, 0.1, 0.11}, {0.145, 174.6, 146.8, 0.17, 0.13}}};
  synth buzz(0.35);
  for (const auto& st : steps) {
    synth::tone t;
    t.shape = synth::wave::soft_square;
    t.drive = 2.2;
    t.hz = st.hz;
    t.end_hz = st.end_hz;
    t.slide = st.slide;
    t.held = st.held;
    t.env = {0.006, 0.09, 0.45, 0.05};
    buzz.add(st.at, t);

    // The "bonk": a round sine under the buzz that starts a little sharp and drops onto the note.
    synth::tone bonk;
    bonk.hz = st.hz * 1.5;
    bonk.end_hz = st.hz;
    bonk.slide = 0.02;
    bonk.held = st.held;
    bonk.env = {0.003, 0.06, 0.3, 0.05};
    bonk.gain = 0.9;
    s.add(st.at, bonk);
  }
  // The buzz is kept dark so that it hums rather than rasps.
  buzz.low_pass(900.0, 0.9);
  s.mix(buzz, 0.0, 0.55);
  finish(s, 0.65, 0.02);
  return s;
}

synth sound_effects::hint() {
  synth s(0.5);
  // The coin: two quick notes a fourth apart, B then E, in a mellow square.
  synth coin(0.5);
  synth::tone first;
  first.shape = synth::wave::soft_square;
  first.drive = 1.6;
  first.hz = synth::note_hz(83);
  first.held = 0.06;
  first.env = {0.002, 0.2, 0.7, 0.015};
  coin.add(0.0, first);
  synth::tone second = first;
  second.hz = synth::note_hz(88);
  second.held = 0.16;
  second.env = {0.002, 0.12, 0.25, 0.2};
  coin.add(0.07, second);
  coin.low_pass(5000.0);
  s.mix(coin, 0.0, 0.75);

  // The magic: little bells running up a pentatonic scale, each answered by a soft echo.
  synth sparkle(0.5);
  constexpr std::array<int, 8> notes = {93, 95, 98, 100, 102, 105, 107, 110};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const double at = 0.08 + 0.035 * static_cast<double>(i);
    const double gain = 0.42 - 0.03 * static_cast<double>(i);
    sparkle.add(at, struck(synth::note_hz(notes[i]), 0.05, 0.035, gain));
  }
  sparkle.echo(0.06, 0.35, 0.4);
  s.mix(sparkle);

  // A faint hiss of glitter under the bells, swelling in and out.
  synth glitter(0.5);
  synth::noise n;
  n.held = 0.22;
  n.env = {0.12, 0.2, 0.5, 0.12};
  n.seed = 11;
  glitter.add(0.08, n);
  glitter.high_pass(6500.0);
  s.mix(glitter, 0.0, 0.05);

  finish(s, effect_peak, 0.04);
  return s;
}

}  // namespace sound
