// The dumps of the key-script contract: the text plane as UTF-8 text and
// colour digits, the composed screen and the shown page as PNG, and the
// state as JSON.
#include <filesystem>
#include <fstream>

#include "platform/compose.h"
#include "platform/platform.h"

namespace wv {
namespace {

void write_text_file(const std::filesystem::path& path,
                     const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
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
    for (int column = 1; column <= TEXT_COLUMNS; ++column)
      out += HEX[screen.cell(row, column).colour & 15];
    out += "\n";
  }
  return out;
}

}  // namespace

void Platform::write_dump(const std::string& name) {
  if (options_.dump_dir.empty()) return;
  std::filesystem::path dir(options_.dump_dir);
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  write_text_file(dir / (name + ".screen.txt"), screen_text(screen));
  write_text_file(dir / (name + ".attr.txt"), attribute_text(screen));
  RgbImage image;
  compose_screen(gfx, screen, image);
  write_png((dir / (name + ".png")).string(), image);
  compose_page(gfx, image);
  write_png((dir / (name + ".page.png")).string(), image);

  JsonWriter json;
  if (reporter_) reporter_(json);
  json.number("frames", static_cast<double>(frames_));
  std::string tones = "[";
  for (std::size_t i = 0; i < tones_.size(); ++i) {
    if (i) tones += ", ";
    tones += '[';
    tones += JsonWriter::format(tones_[i].frequency);
    tones += ", ";
    tones += JsonWriter::format(tones_[i].ticks);
    tones += ']';
  }
  tones += ']';
  json.raw("tones", tones);
  json.number("clock", backend_.now_s());
  write_text_file(dir / (name + ".state.json"), json.text());
}

}  // namespace wv
