// sound_maker: makes the game's sound effects and background music from code and writes them as
// DIR/sfx/{tap,right,wrong,hint}.wav and DIR/music/southern_breeze.wav. Files newer than this
// tool are left alone, so an ordinary rebuild only remakes them when the recipes changed.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "tools/sound_maker/sound_effects.h"
#include "tools/sound_maker/southern_breeze.h"
#include "tools/sound_maker/synth.h"
#include "tools/sound_maker/wav_writer.h"

namespace {

namespace fs = std::filesystem;

// `out` has no usable default: parse_arguments refuses to return options while it is empty.
struct options {
  fs::path out;
  bool force = false;
  bool stats = false;
};

constexpr const char* usage =
    "usage: sound_maker --out DIR [--force] [--stats]\n"
    "  --force  remake every file, even those newer than this tool\n"
    "  --stats  print the length, peak, loudness and offset of each file made\n";

struct sound_file {
  const char* path;
  sound::synth (*make)();
};

// main makes the sfx and music folders from a list of its own, so a path under another folder
// should be matched there.
constexpr sound_file sound_files[] = {
    {"sfx/tap.wav", &sound::sound_effects::tap},
    {"sfx/right.wav", &sound::sound_effects::right},
    {"sfx/wrong.wav", &sound::sound_effects::wrong},
    {"sfx/hint.wav", &sound::sound_effects::hint},
    {"music/southern_breeze.wav", &sound::southern_breeze::make},
};

// An empty result has two meanings, told apart by `why`. If `why` is empty the user asked for
// help, and main prints the usage to stdout and exits with 0; otherwise it holds the complaint,
// which goes to stderr with exit code 2.
std::optional<options> parse_arguments(int argc, char** argv, std::string& why) {
  options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--force") {
      o.force = true;
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--help" || arg == "-h") {
      why.clear();
      return std::nullopt;
    } else if (arg == "--out") {
      if (i + 1 >= argc) {
        why = "--out needs a folder";
        return std::nullopt;
      }
      // Stepping `i` here skips the folder's name, which the loop would otherwise read as an
      // argument of its own.
      o.out = argv[++i];
    } else {
      why = (arg.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + arg;
      return std::nullopt;
    }
  }
  if (o.out.empty()) {
    why = "--out is required";
    return std::nullopt;
  }
  return o;
}

// A file that does not exist yet gives an empty result like any other failure, and main then makes
// it.
std::optional<fs::file_time_type> modified(const fs::path& p) {
  std::error_code ec;
  const auto t = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  return t;
}

// On Linux this link leads to the running program wherever it was started from. Elsewhere argv[0]
// stands in; if that names no file as seen from the current folder, modified() finds no time and
// main remakes everything.
fs::path own_binary(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = argv0;
  return self;
}

// Levels are amplitudes, hence the factor of 20: 0.5 gives about -6.0. Silence would give minus
// infinity, so it is shown as -120.
double decibels(double level) {
  return level > 0.0 ? 20.0 * std::log10(level) : -120.0;
}

void print_stats(const char* name, const sound::synth& s) {
  std::printf("  %-26s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS  dc %+.5f%s\n", name, s.seconds(),
              decibels(s.peak()), decibels(s.rms()), s.mean(), s.looping() ? "  (loop)" : "");
}

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  const auto parsed = parse_arguments(argc, argv, why);
  if (!parsed) {
    if (why.empty()) {
      std::cout << usage;
      return 0;
    }
    std::cerr << "sound_maker: " << why << "\n" << usage;
    return 2;
  }
  const options& o = *parsed;

  for (const char* folder : {"sfx", "music"}) {
    std::error_code ec;
    fs::create_directories(o.out / folder, ec);
    if (ec) {
      std::cerr << "sound_maker: " << (o.out / folder).string()
                << ": cannot create the folder: " << ec.message() << "\n";
      return 1;
    }
  }

  const auto tool_time = modified(own_binary(argv[0]));
  int made = 0, fresh = 0, failed = 0;
  for (const auto& file : sound_files) {
    const fs::path path = o.out / file.path;
    if (!o.force && tool_time) {
      const auto t = modified(path);
      // The file must be strictly newer: on equal times there is no telling which came first, so
      // it is made again.
      if (t && *t > *tool_time) {
        ++fresh;
        continue;
      }
    }
    const sound::synth s = file.make();
    std::string error;
    if (!sound::wav_writer::write(path, s.samples(), sound::synth::rate, error)) {
      std::cerr << "sound_maker: " << path.string() << ": " << error << "\n";
      // One failure does not stop the remaining sounds; the count turns the exit code into 1 at
      // the end.
      ++failed;
      continue;
    }
    ++made;
    if (o.stats) print_stats(file.path, s);
  }

  std::cout << "sound_maker: " << std::size(sound_files) << " sounds in " << o.out.string() << ": "
            << made << " made, " << fresh << " up to date";
  if (failed > 0) std::cout << ", " << failed << " failed";
  std::cout << "\n";
  return failed > 0 ? 1 : 0;
}
