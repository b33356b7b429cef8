#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound {

// A mono sound being put together: samples at the game's rate plus the oscillators, envelopes,
// filters and effects the recipes are made of. A looping synth is a circle: whatever rings past
// its end comes back in at its start, and filters and effects run as if the sound had already
// been playing round and round, so a music track joins up with itself without a seam.
class synth {
 public:
  static constexpr int rate = 22050;

  enum class wave { sine, triangle, soft_square };

  // Attack, decay and release in seconds, sustain as a share of the peak. The decay is a time
  // constant (the level falls to about a third of the way to sustain in that time), so plucked
  // notes with no sustain fade the way real ones do.
  struct adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.0;
    double release = 0.05;

    // Level t seconds after note on, for a note let go `held` seconds after note on.
    double level(double t, double held) const;
  };

  struct tone {
    wave shape = wave::sine;
    double hz = 440.0;
    double end_hz = 0.0;  // pitch the note slides to; 0 keeps it steady
    double slide = 0.0;   // seconds the slide takes
    double held = 0.1;    // seconds from note on to note off; the release comes after
    adsr env;
    double gain = 1.0;
    double drive = 2.5;  // how square a soft square is: 1 is nearly a sine, 5 nearly square
    double vibrato_hz = 0.0;
    double vibrato_depth = 0.0;  // share of the pitch
    double vibrato_delay = 0.0;  // seconds before the vibrato has faded in
  };

  // White noise under an envelope; the seed keeps every build of a sound the same.
  struct noise {
    double held = 0.02;
    adsr env;
    double gain = 1.0;
    std::uint32_t seed = 1;
  };

  synth(std::size_t samples, bool looping);
  explicit synth(double seconds, bool looping = false);

  static double note_hz(int midi_note);

  // Mixes a note or a noise burst in, starting `at` seconds from the start.
  void add(double at, const tone& t);
  void add(double at, const noise& n);
  // Mixes another sound in, e.g. a layer that had its own filter.
  void mix(const synth& other, double at = 0.0, double gain = 1.0);

  // Resonant filters; q 0.707 is the plain, unpeaked slope.
  void low_pass(double hz, double q = 0.7071);
  void high_pass(double hz, double q = 0.7071);
  void band_pass(double hz, double q);
  // A single repeating echo, and a small room.
  void echo(double delay, double feedback, double wet);
  void reverb(double room, double damping, double wet);

  void remove_dc();
  void fade_out(double seconds);
  void scale(double gain);
  void normalise(double peak);

  std::size_t size() const { return data_.size(); }
  double seconds() const { return static_cast<double>(data_.size()) / rate; }
  bool looping() const { return looping_; }
  const std::vector<float>& samples() const { return data_; }

  double peak() const;
  double rms() const;
  double mean() const;

 private:
  // Runs a filter over the samples in place. A looping sound goes round twice and keeps the
  // second lap, so the filter's memory at the start holds the end, as it does when it loops.
  template <class step_fn>
  void run(step_fn&& step);
  void put(std::int64_t index, double value);
  std::int64_t index_of(double seconds) const;

  std::vector<float> data_;
  bool looping_;
};

}  // namespace sound
