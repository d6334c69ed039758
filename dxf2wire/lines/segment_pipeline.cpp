// Blocks of segments go round the helper ring: the main thread reads
// block b from the work file, a helper formats it, and the main thread
// writes the blocks' texts in block order, so formatting overlaps reading
// and writing.
#include "dxf2wire/lines/segment_pipeline.h"

#include <cerrno>
#include <memory>

#include "dxf2wire/lines/helper_ring.h"
#include "dxf2wire/lines/segment_text.h"

namespace wv {
namespace {

constexpr std::size_t RECORD_NUMBERS = 6;
constexpr std::size_t BLOCK = 2048;  // segments per slot
constexpr unsigned MAX_HELPERS = 6;

struct Slot {
  std::unique_ptr<float[]> values{new float[BLOCK * RECORD_NUMBERS]};
  // Pages are taken only as far as they are written.
  std::unique_ptr<char[]> records{new char[BLOCK * SEGMENT_TEXT_MAX]};
  std::unique_ptr<char[]> echo{new char[BLOCK * SEGMENT_TEXT_MAX]};
  std::size_t count = 0;
  std::size_t records_size = 0;
  std::size_t echo_size = 0;
};

}  // namespace

bool write_segments(std::FILE* segments, std::uint64_t count, std::FILE* model,
                    std::FILE* console) {
  bool ok = true;
  int error = 0;
  HelperRing<Slot> ring(
      MAX_HELPERS,
      [](Slot& slot) {
        format_segments(slot.values.get(), slot.count, slot.records.get(),
                        slot.records_size, slot.echo.get(), slot.echo_size);
      },
      [&](Slot& slot) {
        if (ok && (std::fwrite(slot.records.get(), 1, slot.records_size,
                               model) != slot.records_size ||
                   (console != nullptr &&
                    std::fwrite(slot.echo.get(), 1, slot.echo_size, console) !=
                        slot.echo_size))) {
          ok = false;
          error = errno;
        }
      });
  for (std::uint64_t left = count; left > 0 && ok;) {
    Slot& slot = ring.next_slot();
    if (!ok) break;
    const std::size_t n = left < BLOCK ? static_cast<std::size_t>(left) : BLOCK;
    if (std::fread(slot.values.get(), sizeof(float) * RECORD_NUMBERS, n,
                   segments) != n) {
      ok = false;
      error = std::ferror(segments) ? errno : EIO;
      break;
    }
    slot.count = n;
    ring.hand_out();
    left -= n;
  }
  ring.collect_all();
  if (!ok) errno = error;
  return ok;
}

}  // namespace wv
