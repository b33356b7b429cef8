#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sound_maker/sound_effects.h"
#include "tools/sound_maker/southern_breeze.h"
#include "tools/sound_maker/synth.h"
#include "tools/sound_maker/wav_writer.h"

namespace {

namespace fs = std::filesystem;
using sound::synth;

// What a WAV file on disk says about itself, read field by field rather than trusted.
struct wav_file {
  std::size_t file_bytes = 0;
  std::string riff, wave, fmt, data;
  std::uint32_t riff_bytes = 0, fmt_bytes = 0, rate = 0, byte_rate = 0, data_bytes = 0;
  std::uint16_t format = 0, channels = 0, block = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

wav_file read_wav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
  wav_file w;
  w.file_bytes = b.size();
  if (b.size() < 44) return w;
  auto text = [&](std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); };
  auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); };
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16);
  };
  w.riff = text(0);
  w.riff_bytes = u32(4);
  w.wave = text(8);
  w.fmt = text(12);
  w.fmt_bytes = u32(16);
  w.format = u16(20);
  w.channels = u16(22);
  w.rate = u32(24);
  w.byte_rate = u32(28);
  w.block = u16(32);
  w.bits = u16(34);
  w.data = text(36);
  w.data_bytes = u32(40);
  for (std::size_t at = 44; at + 1 < b.size(); at += 2) {
    w.samples.push_back(static_cast<std::int16_t>(u16(at)));
  }
  return w;
}

fs::path scratch_dir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::temp_directory_path() / ("sound_maker_" + std::string(info->name()) +
                                                    "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Zero crossings per second, halved: the pitch of whatever note dominates the stretch.
double pitch_between(const synth& s, double from, double to) {
  const auto& d = s.samples();
  const auto first = static_cast<std::size_t>(from * synth::rate);
  const auto last = std::min(d.size(), static_cast<std::size_t>(to * synth::rate));
  int crossings = 0;
  for (std::size_t i = first + 1; i < last; ++i) crossings += (d[i - 1] < 0) != (d[i] < 0);
  return crossings / (2.0 * (to - from));
}

// How much the wave moves from sample to sample for its size: higher for brighter sounds.
double brightness(const synth& s) {
  const auto& d = s.samples();
  double level = 0.0, change = 0.0;
  for (std::size_t i = 1; i < d.size(); ++i) {
    level += d[i] * d[i];
    change += (d[i] - d[i - 1]) * (d[i] - d[i - 1]);
  }
  return std::sqrt(change / level);
}

TEST(sound_maker, wav_file_has_the_declared_format_and_every_sample) {
  const fs::path dir = scratch_dir();
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -2.0f, 0.25f, 0.0f};
  std::string error;
  ASSERT_TRUE(sound::wav_writer::write(dir / "x.wav", samples, synth::rate, error)) << error;

  const wav_file w = read_wav(dir / "x.wav");
  EXPECT_EQ(w.riff, "RIFF");
  EXPECT_EQ(w.wave, "WAVE");
  EXPECT_EQ(w.fmt, "fmt ");
  EXPECT_EQ(w.data, "data");
  EXPECT_EQ(w.riff_bytes, w.file_bytes - 8);
  EXPECT_EQ(w.fmt_bytes, 16u);
  EXPECT_EQ(w.format, 1u);
  EXPECT_EQ(w.channels, 1u);
  EXPECT_EQ(w.rate, 22050u);
  EXPECT_EQ(w.byte_rate, 44100u);
  EXPECT_EQ(w.block, 2u);
  EXPECT_EQ(w.bits, 16u);
  EXPECT_EQ(w.data_bytes, samples.size() * 2);
  EXPECT_EQ(w.file_bytes, 44 + samples.size() * 2);
  // Past full scale is held at full scale, never wrapped round into a loud crack.
  const std::vector<std::int16_t> expected = {0,     16384,  -16384, 32767, -32767,
                                              32767, -32767, 8192,   0};
  EXPECT_EQ(w.samples, expected);
  EXPECT_FALSE(fs::exists(dir / "x.wav.part"));
  fs::remove_all(dir);
}

TEST(sound_maker, a_file_that_cannot_be_written_fails_and_leaves_nothing) {
  const fs::path dir = scratch_dir();
  const fs::path target = dir / "no_such_folder" / "tap.wav";
  std::string error;
  EXPECT_FALSE(sound::wav_writer::write(target, std::vector<float>(10, 0.1f), synth::rate, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(target));
  fs::remove_all(dir);
}

TEST(sound_maker, a_looping_sound_brings_what_rings_past_its_end_back_in_at_its_start) {
  // A 25 ms note started 100 samples before the end of a 1000-sample sound.
  synth::tone note;
  note.held = 0.02;
  note.env = {0.001, 0.0, 1.0, 0.005};
  const double near_end = 900.0 / synth::rate;

  synth loop(std::size_t{1000}, true);
  loop.add(near_end, note);
  synth once(std::size_t{1000}, false);
  once.add(near_end, note);

  auto loudest_of_first = [](const synth& s, std::size_t count) {
    float p = 0.0f;
    for (std::size_t i = 0; i < count; ++i) p = std::max(p, std::fabs(s.samples()[i]));
    return p;
  };
  EXPECT_GT(loudest_of_first(loop, 300), 0.9f);
  EXPECT_EQ(loudest_of_first(once, 900), 0.0f);
  EXPECT_EQ(loop.samples()[950], once.samples()[950]);
}

TEST(sound_maker, effects_are_short_soft_edged_unclipped_and_not_silent) {
  const fs::path dir = scratch_dir();
  struct effect {
    const char* name;
    synth sound;
    double longest;
  };
  const effect effects[] = {{"tap", sound::sound_effects::tap(), 0.08},
                            {"right", sound::sound_effects::right(), 0.5},
                            {"wrong", sound::sound_effects::wrong(), 0.45},
                            {"hint", sound::sound_effects::hint(), 0.6}};
  for (const auto& e : effects) {
    SCOPED_TRACE(e.name);
    const synth& s = e.sound;
    EXPECT_FALSE(s.looping());
    EXPECT_GT(s.seconds(), 0.04);
    EXPECT_LE(s.seconds(), e.longest);
    EXPECT_GT(s.rms(), 0.05);
    EXPECT_LT(s.peak(), 0.8);
    EXPECT_LT(std::fabs(s.mean()), 0.005);
    // Starting and ending on silence is what keeps them from clicking.
    EXPECT_LT(std::fabs(s.samples().front()), 1e-3f);
    EXPECT_LT(std::fabs(s.samples().back()), 1e-3f);

    const fs::path file = dir / (std::string(e.name) + ".wav");
    std::string error;
    ASSERT_TRUE(sound::wav_writer::write(file, s.samples(), synth::rate, error)) << error;
    const wav_file w = read_wav(file);
    ASSERT_EQ(w.samples.size(), s.size());
    EXPECT_EQ(w.data_bytes, s.size() * 2);
    const auto loudest = std::max_element(w.samples.begin(), w.samples.end(),
                                          [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    EXPECT_LT(std::abs(*loudest), 32000);
  }
  fs::remove_all(dir);
}

TEST(sound_maker, each_effect_sounds_like_what_it_means) {
  const synth tap = sound::sound_effects::tap();
  const synth right = sound::sound_effects::right();
  const synth wrong = sound::sound_effects::wrong();
  const synth hint = sound::sound_effects::hint();

  // Right climbs from a high note to a higher one; wrong is low and sinks.
  EXPECT_GT(pitch_between(right, 0.01, 0.07), 700.0);
  EXPECT_GT(pitch_between(right, 0.16, 0.35), 1.3 * pitch_between(right, 0.01, 0.07));
  EXPECT_LT(pitch_between(wrong, 0.03, 0.13), 350.0);
  EXPECT_LT(pitch_between(wrong, 0.2, 0.33), 0.85 * pitch_between(wrong, 0.03, 0.13));
  // The sparkle of the hint is the brightest; the bonk of wrong the dullest.
  EXPECT_GT(brightness(hint), brightness(right));
  EXPECT_GT(brightness(tap), 2.0 * brightness(wrong));
  // The tap is the shortest and the softest, heard most often.
  for (const synth* other : {&right, &wrong, &hint}) {
    EXPECT_LT(tap.seconds(), other->seconds());
    EXPECT_LT(tap.rms(), other->rms());
  }
}

TEST(sound_maker, music_is_a_seamless_loop_kept_under_the_effects) {
  const synth music = sound::southern_breeze::make();
  const auto& d = music.samples();
  ASSERT_EQ(d.size(), sound::southern_breeze::samples);
  EXPECT_TRUE(music.looping());
  EXPECT_GE(music.seconds(), 40.0);
  EXPECT_LE(music.seconds(), 60.0);

  EXPECT_GT(music.rms(), 0.03);
  EXPECT_LE(music.peak(), 0.5);
  EXPECT_LT(music.peak(), sound::sound_effects::right().peak());
  EXPECT_LT(std::fabs(music.mean()), 1e-4);

  // Played round, the last sample leads into the first as smoothly as any two samples inside:
  // no step, and no kink (the second difference) beyond what the music makes anyway.
  std::vector<double> kinks;
  for (std::size_t i = 1; i + 1 < d.size(); ++i)
    kinks.push_back(std::fabs(d[i + 1] - 2 * d[i] + d[i - 1]));
  std::nth_element(kinks.begin(), kinks.begin() + kinks.size() * 9 / 10, kinks.end());
  const double usual_kink = kinks[kinks.size() * 9 / 10];
  const std::size_t n = d.size();
  EXPECT_LT(std::fabs(d[n - 1] - d[0]), 0.005);
  EXPECT_LT(std::fabs(d[0] - 2 * d[n - 1] + d[n - 2]), usual_kink);
  EXPECT_LT(std::fabs(d[1] - 2 * d[0] + d[n - 1]), usual_kink);
}

}  // namespace
