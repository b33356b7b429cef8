#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace sound {

// Turns samples into the files the game plays: RIFF/WAVE, 16-bit PCM, mono. Samples run from -1
// to 1; anything past full scale is held at full scale rather than wrapped round.
class wav_writer {
 public:
  static constexpr int bits = 16;
  static constexpr int header_bytes = 44;

  static std::vector<std::uint8_t> encode(std::span<const float> samples, int rate);

  // Writes beside the target and renames it into place, so a run that fails half way never
  // leaves a cut-off file that looks up to date. On failure `error` says what went wrong.
  static bool write(const std::filesystem::path& path, std::span<const float> samples, int rate,
                    std::string& error);
};

}  // namespace sound
