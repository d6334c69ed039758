/*
 * Turns the text plane into strings, one line for each row, and the graphics into images, then
 * writes them one after another into one folder. Each file is tried only if the one before it
 * succeeded, so a failure leaves the earlier files on disk. Errors come back as false plus a
 * message, and nothing is kept between calls.
 */
#include "platform/recording/dump.h"

#include <filesystem>
#include <fstream>

#include "platform/machine/compose.h"
#include "platform/recording/png_writer.h"

namespace wv {
namespace {

bool write_text_file(const std::filesystem::path& path,
                     const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing flushes the buffer before the test, so a full disk counts as failure; a failed open
  // ends as false too.
  out.close();
  return static_cast<bool>(out);
}

std::string screen_text(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= TEXT_ROWS; ++row) out += screen.row_text(row) + "\n";
  return out;
}

std::string attribute_text(const TextScreen& screen) {
  static const char HEX[] = "0123456789abcdef";
  std::string out;
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    // The mask keeps the index inside the 16 digits: colour 10 gives 'a', 18 would give '2'.
    for (int column = 1; column <= TEXT_COLUMNS; ++column)
      out += HEX[screen.cell(row, column).colour & 15];
    out += "\n";
  }
  return out;
}

bool cannot_write(const std::filesystem::path& path, std::string& error) {
  error = "cannot write the dump file " + path.string();
  return false;
}

}  // namespace

bool write_dump_files(const std::string& dir_name, const std::string& name,
                      const TextScreen& screen, const Graphics& gfx,
                      const std::string& state_json, std::string& error) {
  std::filesystem::path dir(dir_name);
  std::error_code made;
  // With an error_code this reports failure without throwing; an existing folder is no error.
  std::filesystem::create_directories(dir, made);
  if (made) {
    error =
        "cannot make the dump folder " + dir.string() + ": " + made.message();
    return false;
  }
  const auto file = [&](const char* suffix) { return dir / (name + suffix); };
  if (!write_text_file(file(".screen.txt"), screen_text(screen)))
    return cannot_write(file(".screen.txt"), error);
  if (!write_text_file(file(".attr.txt"), attribute_text(screen)))
    return cannot_write(file(".attr.txt"), error);
  RgbImage image;
  compose_screen(gfx, screen, image);
  if (!write_png(file(".png").string(), image))
    return cannot_write(file(".png"), error);
  // Reuses image, so the screen PNG has to be written before this.
  compose_page(gfx, image);
  if (!write_png(file(".page.png").string(), image))
    return cannot_write(file(".page.png"), error);
  if (!write_text_file(file(".state.json"), state_json))
    return cannot_write(file(".state.json"), error);
  return true;
}

}  // namespace wv
