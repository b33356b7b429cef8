#include "tools/sound_maker/southern_breeze.h"

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace sound {

namespace {

// One bar of the score: its chord and the tune over it, as NOTE:SIXTEENTHS words ("-" rests).
struct bar {
  std::string_view chord;
  std::string_view tune;
};

// A: a question and answer phrase; B: climbs higher over IV-I-ii-V; then A once more, ending on
// A7 so that the loop falls back onto D where it began.
constexpr std::array<bar, southern_breeze::bars> score = {{
    {"D", "A4:2 D5:2 F#5:4 E5:2 D5:2 F#5:4"},
    {"A", "E5:6 C#5:2 A4:8"},
    {"Bm", "B4:2 D5:2 F#5:4 A5:2 F#5:2 D5:4"},
    {"G", "E5:6 D5:2 B4:4 -:4"},
    {"D", "A4:2 D5:2 F#5:4 E5:2 D5:2 A5:4"},
    {"A", "G5:2 F#5:2 E5:4 C#5:4 A4:4"},
    {"G", "B4:2 D5:2 G5:4 F#5:2 E5:2 D5:4"},
    {"A", "C#5:2 D5:2 E5:8 -:4"},
    {"G", "B5:6 A5:2 G5:4 D5:4"},
    {"D", "F#5:6 E5:2 D5:8"},
    {"Em", "E5:2 F#5:2 G5:4 B5:4 G5:4"},
    {"A", "A5:8 E5:4 C#5:4"},
    {"G", "B5:6 A5:2 G5:4 B5:4"},
    {"D", "A5:6 F#5:2 D5:8"},
    {"Em", "G5:4 F#5:4 E5:4 D5:4"},
    {"A", "C#5:4 E5:4 A5:8"},
    {"D", "A4:2 D5:2 F#5:4 E5:2 D5:2 F#5:4"},
    {"A", "E5:6 C#5:2 A4:8"},
    {"G", "B4:2 D5:2 G5:4 F#5:2 E5:2 D5:4"},
    {"A7", "E5:6 C#5:2 A4:4 -:4"},
}};

// Bars 9 to 16 are the B part, where the glockenspiel doubles the tune.
constexpr std::size_t b_part_first = 8;
constexpr std::size_t b_part_end = 16;

constexpr double step_seconds =
    static_cast<double>(southern_breeze::samples_per_step) / synth::rate;
constexpr double bar_seconds = step_seconds * southern_breeze::steps_per_bar;

int pitch_class(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    default:
      return 11;
  }
}

struct note_event {
  int midi = -1;  // -1 rests
  int start = 0;  // sixteenths from the start of the bar
  int length = 0;
};

// The score is written by hand in this file, so its words are trusted to be well formed.
std::vector<note_event> read_tune(std::string_view tune) {
  std::vector<note_event> notes;
  std::istringstream words{std::string(tune)};
  std::string word;
  int at = 0;
  while (words >> word) {
    const auto colon = word.find(':');
    note_event n;
    n.start = at;
    n.length = std::stoi(word.substr(colon + 1));
    if (word[0] != '-') {
      int semitone = pitch_class(word[0]);
      std::size_t i = 1;
      if (word[i] == '#') ++semitone, ++i;
      if (word[i] == 'b') --semitone, ++i;
      n.midi = 12 * (word[i] - '0' + 1) + semitone;
    }
    at += n.length;
    notes.push_back(n);
  }
  return notes;
}

struct chord {
  int root = 0;  // pitch class
  int third = 4;
  bool seventh = false;

  // The chord's notes as MIDI numbers, each pitch class put in [low, low + 12).
  int place(int interval, int low) const { return low + ((root + interval - low) % 12 + 12) % 12; }
};

chord read_chord(std::string_view name) {
  chord c;
  c.root = pitch_class(name[0]);
  std::size_t i = 1;
  if (i < name.size() && name[i] == '#') c.root = (c.root + 1) % 12, ++i;
  if (i < name.size() && name[i] == 'm') c.third = 3, ++i;
  if (i < name.size() && name[i] == '7') c.seventh = true;
  return c;
}

// Small, repeatable variations in loudness, so the plucked chords sound played, not stamped.
struct humaniser {
  std::uint32_t state = 2024u;

  double next(double spread) {
    state = state * 1664525u + 1013904223u;
    const double unit = static_cast<double>(state >> 8) / 16777216.0;
    return 1.0 + spread * (2.0 * unit - 1.0);
  }
};

double at(std::size_t bar_index, double step) {
  return static_cast<double>(bar_index) * bar_seconds + step * step_seconds;
}

void play_tune(synth& lead, synth& glock, std::size_t b, const std::vector<note_event>& tune) {
  const bool doubled = b >= b_part_first && b < b_part_end;
  for (const auto& n : tune) {
    if (n.midi < 0) continue;
    const double hz = synth::note_hz(n.midi);
    const double start = at(b, n.start);
    // A soft, breathy lead like an ocarina: a sine, a little triangle for body, a touch of the
    // octave, and a vibrato that only comes in on the longer notes.
    synth::tone t;
    t.hz = hz;
    t.held = n.length * step_seconds - 0.03;
    t.env = {0.025, 0.35, 0.7, 0.12};
    t.gain = 0.24;
    t.vibrato_hz = 5.2;
    t.vibrato_depth = 0.0035;
    t.vibrato_delay = 0.3;
    lead.add(start, t);
    synth::tone body = t;
    body.shape = synth::wave::triangle;
    body.gain = 0.06;
    lead.add(start, body);
    synth::tone octave = t;
    octave.hz = hz * 2.0;
    octave.gain = 0.025;
    lead.add(start, octave);

    if (doubled) {
      synth::tone bell;
      bell.hz = hz * 2.0;
      bell.held = 0.25;
      bell.env = {0.002, 0.25, 0.0, 0.1};
      bell.gain = 0.05;
      glock.add(start, bell);
      bell.hz = hz * 4.0;
      bell.env.decay = 0.06;
      bell.gain = 0.012;
      glock.add(start, bell);
    }
  }
}

void play_pad(synth& pad, std::size_t b, const chord& c) {
  std::vector<int> intervals = {0, c.third, 7};
  if (c.seventh) intervals.push_back(10);
  for (const int interval : intervals) {
    const double hz = synth::note_hz(c.place(interval, 57));
    // Two triangles a few cents apart make the slow beating of a warm string pad.
    for (const double detune : {0.997, 1.003}) {
      synth::tone t;
      t.shape = synth::wave::triangle;
      t.hz = hz * detune;
      t.held = bar_seconds - 0.1;
      t.env = {0.35, 0.8, 0.75, 0.6};
      t.gain = 0.032;
      pad.add(at(b, 0), t);
    }
  }
}

void play_arpeggio(synth& arp, std::size_t b, const chord& c, humaniser& feel) {
  const int root = c.place(0, 55);
  const std::array<int, 4> tones = {root, root + 7, c.seventh ? root + 10 : root + 12,
                                    root + 12 + c.third};
  constexpr std::array<int, 8> pattern = {0, 1, 2, 1, 3, 1, 2, 1};
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const double hz = synth::note_hz(tones[static_cast<std::size_t>(pattern[i])]);
    const double accent = i % 2 == 0 ? 1.0 : 0.75;
    // A mallet on wood: a quick round note and a faint knock four times higher.
    synth::tone t;
    t.hz = hz;
    t.held = 0.28;
    t.env = {0.002, 0.22, 0.0, 0.08};
    t.gain = 0.09 * accent * feel.next(0.12);
    arp.add(at(b, 2.0 * static_cast<double>(i)), t);
    t.hz = hz * 4.0;
    t.env.decay = 0.025;
    t.gain *= 0.15;
    arp.add(at(b, 2.0 * static_cast<double>(i)), t);
  }
}

void play_bass(synth& bass, std::size_t b, const chord& c) {
  const int root = c.place(0, 38);
  struct hit {
    int step, interval, length;
  };
  constexpr std::array<hit, 4> groove = {{{0, 0, 6}, {6, 0, 2}, {8, 7, 6}, {14, 12, 2}}};
  for (const auto& h : groove) {
    const double hz = synth::note_hz(root + h.interval);
    synth::tone t;
    t.hz = hz;
    t.held = h.length * step_seconds - 0.04;
    t.env = {0.008, 0.35, 0.55, 0.08};
    t.gain = 0.24;
    bass.add(at(b, h.step), t);
    t.shape = synth::wave::triangle;
    t.gain = 0.06;
    bass.add(at(b, h.step), t);
  }
}

void play_drums(synth& kick, synth& shaker, synth& snap, std::size_t b, humaniser& feel) {
  for (const int step : {0, 8}) {
    // A soft kick: a sine thump whose pitch falls away, with no click on top.
    synth::tone t;
    t.hz = 110.0;
    t.end_hz = 46.0;
    t.slide = 0.07;
    t.held = 0.06;
    t.env = {0.001, 0.08, 0.0, 0.06};
    t.gain = 0.36;
    kick.add(at(b, step), t);
  }
  for (int step = 0; step < southern_breeze::steps_per_bar; step += 2) {
    synth::noise n;
    n.held = 0.015;
    n.env = {0.004, 0.018, 0.0, 0.02};
    n.gain = (step % 4 == 2 ? 1.0 : 0.55) * feel.next(0.15);
    n.seed = static_cast<std::uint32_t>(b * 100 + static_cast<std::size_t>(step) + 1);
    shaker.add(at(b, step), n);
  }
  if (b >= b_part_first) {
    for (const int step : {4, 12}) {
      synth::noise n;
      n.held = 0.01;
      n.env = {0.001, 0.025, 0.0, 0.03};
      n.seed = static_cast<std::uint32_t>(b * 100 + static_cast<std::size_t>(step) + 51);
      snap.add(at(b, step), n);
    }
  }
}

}  // namespace

synth southern_breeze::make() {
  synth lead(samples, true), glock(samples, true), pad(samples, true), arp(samples, true);
  synth bass(samples, true), kick(samples, true), shaker(samples, true), snap(samples, true);
  humaniser feel;
  for (std::size_t b = 0; b < score.size(); ++b) {
    const chord c = read_chord(score[b].chord);
    play_tune(lead, glock, b, read_tune(score[b].tune));
    play_pad(pad, b, c);
    play_arpeggio(arp, b, c, feel);
    play_bass(bass, b, c);
    play_drums(kick, shaker, snap, b, feel);
  }
  pad.low_pass(1400.0);
  bass.low_pass(500.0);
  shaker.high_pass(5500.0);
  snap.band_pass(1900.0, 1.1);

  // Everything with a pitch, and the snap, shares one small room; the low end and the shaker
  // stay dry so they keep the beat tidy.
  synth mix(samples, true);
  mix.mix(pad);
  mix.mix(arp);
  mix.mix(lead);
  mix.mix(glock);
  mix.mix(snap, 0.0, 0.35);
  mix.reverb(0.6, 0.4, 0.35);
  mix.mix(bass);
  mix.mix(kick);
  mix.mix(shaker, 0.0, 0.16);
  mix.remove_dc();
  mix.normalise(peak);
  return mix;
}

}  // namespace sound
