/*
 * Builds sounds by adding tones and noise, sample by sample, into one float buffer and then
 * reshaping that buffer in place. Notes and mixed-in synths all pass through put(), which wraps
 * positions round a looping buffer and drops those outside a one-shot. Filters, echo and reverb
 * are small stateful steps that run() feeds the samples in order. Effects act on what is in the
 * buffer at that moment, so the order of calls matters: a sound added after a filter is not
 * filtered, and a level set by normalise() holds only until the next change.
 */
#include "tools/sound_maker/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;

// `phase` counts cycles, not radians, so 0.25 is the top of the wave. Dividing by tanh(drive)
// brings the soft square's peaks back to exactly 1 whatever the drive, which must not be zero.
double oscillate(synth::wave shape, double phase, double drive) {
  const double s = std::sin(two_pi * phase);
  switch (shape) {
    case synth::wave::sine:
      return s;
    case synth::wave::triangle:
      // Made from the sine so it starts at zero going up, like the others.
      return std::asin(s) * (2.0 / std::numbers::pi);
    case synth::wave::soft_square:
      // A squashed sine: square-ish and hollow, but without the buzzy top end of a true square.
      return std::tanh(drive * s) / std::tanh(drive);
  }
  return s;
}

// The usual second-order filter (the audio EQ cookbook's), in transposed direct form.
struct biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;

  enum class kind { low, high, band };

  biquad(kind k, double hz, double q) {
    // Kept below half the sample rate, where sin(w) would reach zero and the filter would break
    // down; at 22050 Hz the ceiling is 9922.5.
    hz = std::clamp(hz, 1.0, 0.45 * synth::rate);
    const double w = two_pi * hz / synth::rate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    switch (k) {
      case kind::low:
        b0 = (1.0 - cw) / 2.0;
        b1 = 1.0 - cw;
        b2 = b0;
        break;
      case kind::high:
        b0 = (1.0 + cw) / 2.0;
        b1 = -(1.0 + cw);
        b2 = b0;
        break;
      case kind::band:
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2.0 * cw / a0;
    a2 = (1.0 - alpha) / a0;
  }

  double operator()(double x) {
    const double y = b0 * x + z1;
    // z1 needs the z2 left by the previous sample, so it has to be updated first.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// A delay line that reads what went in `length` samples ago.
struct delay_line {
  std::vector<double> buffer;
  std::size_t pos = 0;

  explicit delay_line(std::size_t length) : buffer(std::max<std::size_t>(length, 1), 0.0) {}
  // `pos` is the oldest sample and also the next to be overwritten, so read() must come before
  // write() in each step to get the full delay.
  double read() const { return buffer[pos]; }
  void write(double v) {
    buffer[pos] = v;
    pos = (pos + 1) % buffer.size();
  }
};

// The room is a handful of damped feedback combs into a couple of all-passes (the classic
// small-room design), with delay lengths picked for 22050 Hz and to share no factors.
struct room_reverb {
  static constexpr std::array<std::size_t, 6> comb_lengths = {557, 593, 641, 677, 709, 743};
  static constexpr std::array<std::size_t, 2> allpass_lengths = {277, 211};

  std::vector<delay_line> combs;
  std::vector<double> comb_store;
  std::vector<delay_line> allpasses;
  double feedback;
  double damping;

  room_reverb(double room, double damp)
      : comb_store(comb_lengths.size(), 0.0),
        feedback(0.7 + 0.28 * std::clamp(room, 0.0, 1.0)),
        damping(std::clamp(damp, 0.0, 1.0)) {
    for (auto n : comb_lengths) combs.emplace_back(n);
    for (auto n : allpass_lengths) allpasses.emplace_back(n);
  }

  double operator()(double x) {
    // With feedback at its ceiling of 0.98 a steady input builds up 50-fold in a comb, and 0.02
    // cancels that.
    const double in = x * 0.02;
    double out = 0.0;
    for (std::size_t i = 0; i < combs.size(); ++i) {
      const double y = combs[i].read();
      // A one-pole low-pass inside the loop: high notes lose more on each trip round, so the tail
      // grows duller as it fades.
      comb_store[i] = y * (1.0 - damping) + comb_store[i] * damping;
      combs[i].write(in + comb_store[i] * feedback);
      out += y;
    }
    for (auto& ap : allpasses) {
      const double held = ap.read();
      const double y = held - out;
      ap.write(out + held * 0.5);
      out = y;
    }
    return out;
  }
};

struct white_noise {
  std::uint32_t state;

  // A state of zero would stay zero through every shift and xor, so that seed is swapped for
  // another.
  explicit white_noise(std::uint32_t seed) : state(seed == 0 ? 0x9e3779b9u : seed) {}
  double operator()() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

}  // namespace

// The attack is a straight line, but `decay` is a time constant rather than a length: with attack
// 0.0015, decay 0.011 and sustain 0, the level at 0.0125 s is still about 0.37. The release starts
// from whatever level was reached at `held`, so a note let go during its attack does not jump.
double synth::adsr::level(double t, double held) const {
  auto while_held = [this](double at) {
    if (at < attack) return at / attack;
    if (decay <= 0.0) return sustain;
    return sustain + (1.0 - sustain) * std::exp(-(at - attack) / decay);
  };
  if (t < 0.0) return 0.0;
  if (t < held) return while_held(t);
  const double since = t - held;
  if (release <= 0.0 || since >= release) return 0.0;
  // A raised-cosine release ends at zero with no corner, so a note never stops with a tick.
  return while_held(held) * 0.5 * (1.0 + std::cos(std::numbers::pi * since / release));
}

synth::synth(std::size_t samples, bool looping) : data_(samples, 0.0f), looping_(looping) {}

synth::synth(double seconds, bool looping)
    : synth(static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * rate)), looping) {}

double synth::note_hz(int midi_note) {
  return 440.0 * std::pow(2.0, (midi_note - 69) / 12.0);
}

std::int64_t synth::index_of(double seconds) const {
  return std::llround(seconds * rate);
}

// Adds to what is there, so sounds overlap freely. In a loop of 100 samples index 103 lands on 3,
// and -3, whose remainder is still negative in C++, on 97.
void synth::put(std::int64_t index, double value) {
  const auto n = static_cast<std::int64_t>(data_.size());
  if (n == 0) return;
  if (looping_) {
    index %= n;
    if (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  data_[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

void synth::add(double at, const tone& t) {
  const auto start = index_of(at);
  const auto count = static_cast<std::int64_t>(std::ceil((t.held + t.env.release) * rate));
  const bool slides = t.end_hz > 0.0 && t.slide > 0.0;
  const double slide_ratio = slides ? t.end_hz / t.hz : 1.0;
  double phase = 0.0;
  for (std::int64_t i = 0; i < count; ++i) {
    const double time = static_cast<double>(i) / rate;
    double hz = t.hz;
    // The slide moves by equal ratios, as the ear hears pitch: from 1150 to 420 Hz the halfway
    // point is about 695, not 785.
    if (slides) hz *= std::pow(slide_ratio, std::min(time / t.slide, 1.0));
    if (t.vibrato_depth > 0.0) {
      const double ramp = t.vibrato_delay > 0.0 ? std::min(time / t.vibrato_delay, 1.0) : 1.0;
      hz *= 1.0 + t.vibrato_depth * ramp * std::sin(two_pi * t.vibrato_hz * time);
    }
    put(start + i, oscillate(t.shape, phase, t.drive) * t.env.level(time, t.held) * t.gain);
    // The phase is summed step by step instead of computed from the time, so a changing pitch
    // bends the wave without a jump.
    phase += hz / rate;
    phase -= std::floor(phase);
  }
}

void synth::add(double at, const noise& n) {
  const auto start = index_of(at);
  const auto count = static_cast<std::int64_t>(std::ceil((n.held + n.env.release) * rate));
  white_noise next(n.seed);
  for (std::int64_t i = 0; i < count; ++i) {
    const double time = static_cast<double>(i) / rate;
    put(start + i, next() * n.env.level(time, n.held) * n.gain);
  }
}

void synth::mix(const synth& other, double at, double gain) {
  const auto start = index_of(at);
  for (std::size_t i = 0; i < other.data_.size(); ++i) {
    put(start + static_cast<std::int64_t>(i), other.data_[i] * gain);
  }
}

// A loop is run through twice with the same `step`. The first pass throws its output away and only
// fills the filter or delay with the loop's ending, so the second starts as if the loop had
// already been playing and the seam does not click.
template <class step_fn>
void synth::run(step_fn&& step) {
  if (looping_) {
    for (const float s : data_) step(s);
  }
  for (float& s : data_) s = static_cast<float>(step(s));
}

void synth::low_pass(double hz, double q) {
  run(biquad(biquad::kind::low, hz, q));
}

void synth::high_pass(double hz, double q) {
  run(biquad(biquad::kind::high, hz, q));
}

void synth::band_pass(double hz, double q) {
  run(biquad(biquad::kind::band, hz, q));
}

// The echoes feed back into the line: with feedback 0.35 and wet 0.4 they come at 0.4, 0.14 and
// 0.049 of the original.
void synth::echo(double delay, double feedback, double wet) {
  delay_line line(static_cast<std::size_t>(std::max<std::int64_t>(index_of(delay), 1)));
  run([&line, feedback, wet](double x) {
    const double back = line.read();
    line.write(x + back * feedback);
    return x + back * wet;
  });
}

void synth::reverb(double room, double damping, double wet) {
  room_reverb r(room, damping);
  run([&r, wet](double x) { return x + wet * r(x); });
}

void synth::remove_dc() {
  if (looping_) {
    // Taking away the average keeps the loop a loop; a filter would do too, but this is exact.
    const auto m = static_cast<float>(mean());
    for (float& s : data_) s -= m;
  } else {
    // Subtracting the average from a one-shot would shift its silent parts away from zero, so a
    // very low high-pass is used instead.
    high_pass(20.0);
  }
}

// A fade longer than the sound covers all of it. Over four samples the factors are about 0.85,
// 0.5, 0.15 and 0.
void synth::fade_out(double seconds) {
  const auto n = std::min<std::size_t>(
      static_cast<std::size_t>(std::max<std::int64_t>(index_of(seconds), 1)), data_.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Reaches exactly zero on the last sample.
    const double x = static_cast<double>(i + 1) / static_cast<double>(n);
    data_[data_.size() - n + i] *= static_cast<float>(0.5 * (1.0 + std::cos(std::numbers::pi * x)));
  }
}

void synth::scale(double gain) {
  for (float& s : data_) s = static_cast<float>(s * gain);
}

void synth::normalise(double target) {
  const double p = peak();
  // Silence has no peak to divide by and is left as it is.
  if (p > 0.0) scale(target / p);
}

double synth::peak() const {
  double p = 0.0;
  for (const float s : data_) p = std::max(p, static_cast<double>(std::fabs(s)));
  return p;
}

double synth::rms() const {
  if (data_.empty()) return 0.0;
  // Summed in double, as a float total would lose small samples over a long track.
  double sum = 0.0;
  for (const float s : data_) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(data_.size()));
}

double synth::mean() const {
  if (data_.empty()) return 0.0;
  double sum = 0.0;
  for (const float s : data_) sum += s;
  return sum / static_cast<double>(data_.size());
}

}  // namespace sound
