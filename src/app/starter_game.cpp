/*
 * Writes a small game folder to start from: the stored texts and two sounds computed on the spot.
 * write_starter_game refuses a folder already in use before it writes anything, then stops at the
 * first file that fails, leaving the earlier ones in place.
 */
#include "app/starter_game.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace corv {

namespace {

namespace fs = std::filesystem;

// Lowest byte first, as WAV needs on any machine: 22050 (0x5622) in 2 bytes gives 0x22, 0x56.
void put_le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A decaying tone of `seconds` at `hz` (with a little of its octave), 22050 Hz 16-bit mono.
std::string tone_wav(double hz, double seconds, double decay) {
  constexpr std::uint32_t rate = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::string out = "RIFF";
  // Counts the bytes after this field: 36 of header and 2 per sample. The click's 0.08 seconds
  // make 1764 samples, so 3528 bytes of sound and 3564 here.
  put_le(out, 36 + samples * 2, 4);
  out += "WAVEfmt ";
  put_le(out, 16, 4);
  put_le(out, 1, 2);  // PCM
  put_le(out, 1, 2);  // mono
  put_le(out, rate, 4);
  put_le(out, rate * 2, 4);
  put_le(out, 2, 2);
  put_le(out, 16, 2);
  out += "data";
  put_le(out, samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double w = 2 * std::numbers::pi * hz * t;
    // The two weights add up to 1 and the decay only shrinks them, so with the halving below no
    // sample passes about 16384 and the 16-bit cast cannot overflow.
    const double v = std::exp(-t * decay) * (0.8 * std::sin(w) + 0.2 * std::sin(2 * w));
    put_le(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 0.5 * 32767))), 2);
  }
  return out;
}

bool write_file(const fs::path& path, const std::string& bytes, std::string& error) {
  std::error_code ec;
  // A failure here is not looked at, since the file then does not open and f.good() reports it.
  fs::create_directories(path.parent_path(), ec);
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (f.good()) return true;
  error = "cannot write " + path.string();
  return false;
}

}  // namespace

std::string starter_click_wav() { return tone_wav(880, 0.08, 40); }
std::string starter_door_wav() { return tone_wav(196, 0.45, 7); }

std::string starter_folder_refusal(const std::string& dir) {
  std::error_code ec;
  // symlink_status does not follow a link, so a link that leads nowhere counts as existing and is
  // refused below as no folder.
  if (!fs::exists(fs::symlink_status(dir, ec))) return {};
  if (!fs::is_directory(dir, ec)) return dir + " exists and is not a folder";
  if (!fs::is_empty(dir, ec) || ec) return dir + " is not empty: give a new or empty folder";
  return {};
}

bool write_starter_game(const std::string& dir, std::string& error) {
  const fs::path root(dir);
  // The assignment also clears an old error when the folder can be used.
  if (error = starter_folder_refusal(dir); !error.empty()) return false;
  for (const StarterFile& f : starter_text_files())
    if (!write_file(root / f.path, f.text, error)) return false;
  return write_file(root / "sounds" / "click.wav", starter_click_wav(), error) &&
         write_file(root / "sounds" / "door.wav", starter_door_wav(), error);
}

}  // namespace corv
