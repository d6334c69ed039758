// What the page's main program and its tools (wireview-tools.wasm: the
// DXF converter and the printable drawing, loaded when first used) say to
// each other: requests and answers as bytes, so that the two programs
// share nothing but these bytes. Both are built from the same sources, so
// numbers travel as their bytes and come back exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/geometry.h"
#include "drawing/sheet.h"

namespace wv {

// Which tool a request is for.
enum class ToolJob : std::uint8_t { convert = 1, drawing = 2 };

// A drawing to convert as dxf2wire --all-entities: the bytes of the
// uploaded file (not there: it could not be read), where it lay and where
// the model file goes (the converter's messages name them), and the
// page's --z-up and --fit[=SIZE].
struct ConvertRequest {
  std::string source_path;
  std::string dest_path;
  bool source_read = true;
  std::string source_bytes;
  bool z_up = false;
  bool fit = false;
  double fit_size = 0;
};

enum class ConvertOutcome : std::uint8_t {
  converted = 0,   // model_bytes hold the model file
  failed = 1,      // the converter's one-line reason
  not_started = 2  // the converter could not be started
};

struct ConvertAnswer {
  ConvertOutcome outcome = ConvertOutcome::not_started;
  std::string reason;
  std::string model_bytes;
  // Of the converter's report: segments written, duplicates dropped,
  // entities passed over.
  std::uint64_t segments = 0;
  std::uint64_t duplicates = 0;
  std::uint64_t passed_over = 0;
};

// The printable drawing of the model's segments with these options. Its
// answer is the SVG document (empty: the sheet could not be made).
struct DrawingRequest {
  SheetOptions options;
  std::vector<Segment3d> segments;
};

std::string encode_request(const ConvertRequest& request);
std::string encode_answer(const ConvertAnswer& answer);
std::string encode_request(const DrawingRequest& request);
// False when the bytes are not such a message (then out is unspecified).
bool decode_request(std::string_view bytes, ConvertRequest& out);
bool decode_answer(std::string_view bytes, ConvertAnswer& out);
bool decode_request(std::string_view bytes, DrawingRequest& out);

}  // namespace wv
