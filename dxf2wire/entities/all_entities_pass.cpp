#include "dxf2wire/entities/all_entities_pass.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "dxf2wire/entities/drawing_walker.h"
#include "dxf2wire/entities/edge_set.h"
#include "dxf2wire/entities/placement.h"
#include "dxf2wire/lines/output_buffer.h"
#include "dxf2wire/lines/work_file.h"
#include "dxf2wire/reading/file_message.h"

namespace wv {
namespace {

// The most segments one model takes: the set that keeps each edge once
// grows with it. wireview shows the first 1000.
constexpr std::uint64_t MAX_MODEL_SEGMENTS = 500000;
static_assert(MAX_MODEL_SEGMENTS <= EdgeSet::CAPACITY);

float to_float(double value) {
  if (!(value >= -std::numeric_limits<float>::max() &&
        value <= std::numeric_limits<float>::max())) {
    throw std::runtime_error(
        "a coordinate of the drawing is too large for the model file "
        "(--fit=SIZE brings it into range)");
  }
  return static_cast<float>(value);
}

// Edges in double to segments in float, each edge once.
class SegmentWriter : public EdgeOut {
 public:
  SegmentWriter(std::FILE* file, ConversionReport& report)
      : out_(file), report_(report) {}

  void edge(Vec3 a, Vec3 b) override {
    const float e[6] = {to_float(a.x), to_float(a.y), to_float(a.z),
                        to_float(b.x), to_float(b.y), to_float(b.z)};
    if (e[0] == e[3] && e[1] == e[4] && e[2] == e[5]) {
      ++report_.zero_length;
      return;
    }
    if (result.count >= MAX_MODEL_SEGMENTS) {
      ++report_.model_full;
      return;
    }
    if (!seen_.insert(e)) {
      ++report_.duplicates;
      return;
    }
    for (const float v : e) result.take_coordinate(v);
    out_.append({reinterpret_cast<const char*>(e), sizeof e});
    ++result.count;
  }
  bool flush() { return out_.flush(); }

  SegmentRecords result;

 private:
  OutputBuffer out_;
  ConversionReport& report_;
  EdgeSet seen_;
};

// Edges in double kept in a work file while the extent grows.
class ExtentWriter : public EdgeOut {
 public:
  explicit ExtentWriter(std::FILE* file) : out_(file) {}
  void edge(Vec3 a, Vec3 b) override {
    extent.add(a);
    extent.add(b);
    const double e[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    out_.append({reinterpret_cast<const char*>(e), sizeof e});
    ++count;
  }
  bool flush() { return out_.flush(); }

  Extent extent;
  std::uint64_t count = 0;

 private:
  OutputBuffer out_;
};

}  // namespace

SegmentRecords all_entities_pass(GroupSource& groups,
                                 const PlacementOptions& options,
                                 const std::string& directory,
                                 std::FILE* segments_out,
                                 ConversionReport& report,
                                 const std::function<void()>& on_entities) {
  report.model_limit = MAX_MODEL_SEGMENTS;
  WalkOptions walk;
  walk.arc_segments = options.arc_segments;
  walk.keep_centre_lines = options.keep_centre_lines;
  if (options.z_up) walk.root = z_up_turn();
  SegmentWriter segments(segments_out, report);
  if (!options.fit) {
    DrawingWalker(groups, walk, segments, report).run(on_entities);
    if (!segments.flush()) throw_cannot("write", THE_WORK_FILE);
    report.segments_written = segments.result.count;
    return segments.result;
  }
  WorkFile placed(directory);
  std::uint64_t count = 0;
  Extent extent;
  {
    ExtentWriter extent_writer(placed.file());
    DrawingWalker(groups, walk, extent_writer, report).run(on_entities);
    if (!extent_writer.flush() || !placed.close())
      throw_cannot("write", THE_WORK_FILE);
    count = extent_writer.count;
    extent = extent_writer.extent;
  }
  if (!placed.reopen_for_reading()) {
    throw_cannot("read", THE_WORK_FILE);
  }
  const Affine fit = fit_map(extent, options.fit_size);
  for (std::uint64_t i = 0; i < count; ++i) {
    double e[6];
    if (std::fread(e, sizeof e, 1, placed.file()) != 1) {
      if (!std::ferror(placed.file())) errno = EIO;
      throw_cannot("read", THE_WORK_FILE);
    }
    segments.edge(fit.apply({e[0], e[1], e[2]}), fit.apply({e[3], e[4], e[5]}));
  }
  if (!segments.flush()) throw_cannot("write", THE_WORK_FILE);
  report.segments_written = segments.result.count;
  return segments.result;
}

}  // namespace wv
