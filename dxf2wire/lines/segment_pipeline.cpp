// A ring of slots, one per helper thread. The main thread reads block b
// into slot b % n, a helper formats it, and the main thread writes the
// slots' texts in block order, waiting for a slot before it fills it
// again. Memory stays at n blocks whatever the number of segments.
// Built with WV_NO_THREADS (the page), the blocks are formatted in turn on
// the calling thread, with the same output.
#include "dxf2wire/lines/segment_pipeline.h"

#include <cerrno>
#include <memory>

#include "dxf2wire/lines/segment_text.h"

namespace wv {
namespace {

constexpr std::size_t RECORD_NUMBERS = 6;
constexpr std::size_t BLOCK = 2048;  // segments per slot

}  // namespace
}  // namespace wv

#ifdef WV_NO_THREADS

namespace wv {

bool write_segments(std::FILE* segments, std::uint64_t count, std::FILE* model,
                    std::FILE* console) {
  std::unique_ptr<float[]> values(new float[BLOCK * RECORD_NUMBERS]);
  std::unique_ptr<char[]> records(new char[BLOCK * SEGMENT_TEXT_MAX]);
  std::unique_ptr<char[]> echo(new char[BLOCK * SEGMENT_TEXT_MAX]);
  for (std::uint64_t left = count; left > 0;) {
    const std::size_t n = left < BLOCK ? static_cast<std::size_t>(left) : BLOCK;
    if (std::fread(values.get(), sizeof(float) * RECORD_NUMBERS, n, segments) !=
        n) {
      if (!std::ferror(segments)) errno = EIO;
      return false;
    }
    std::size_t records_size = 0, echo_size = 0;
    format_segments(values.get(), n, records.get(), records_size, echo.get(),
                    echo_size);
    if (std::fwrite(records.get(), 1, records_size, model) != records_size ||
        (console != nullptr &&
         std::fwrite(echo.get(), 1, echo_size, console) != echo_size))
      return false;
    left -= n;
  }
  return true;
}

}  // namespace wv

#else

#include <thread>
#include <vector>

#include "dxf2wire/lines/helper_count.h"
#include "dxf2wire/lines/slot_handshake.h"

namespace wv {
namespace {
constexpr unsigned MAX_HELPERS = 6;

struct Slot : SlotHandshake {
  std::unique_ptr<float[]> values{new float[BLOCK * RECORD_NUMBERS]};
  // Pages are taken only as far as they are written.
  std::unique_ptr<char[]> records{new char[BLOCK * SEGMENT_TEXT_MAX]};
  std::unique_ptr<char[]> echo{new char[BLOCK * SEGMENT_TEXT_MAX]};
  std::size_t count = 0;
  std::size_t records_size = 0;
  std::size_t echo_size = 0;
};

void helper(Slot& slot) {
  while (slot.wait_for(Slot::State::FILLED, Slot::State::STOP) ==
         Slot::State::FILLED) {
    format_segments(slot.values.get(), slot.count, slot.records.get(),
                    slot.records_size, slot.echo.get(), slot.echo_size);
    slot.set(Slot::State::DONE);
  }
}

}  // namespace

bool write_segments(std::FILE* segments, std::uint64_t count, std::FILE* model,
                    std::FILE* console) {
  const unsigned helpers = helper_count(MAX_HELPERS);
  std::vector<std::unique_ptr<Slot> > slots;
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < helpers; ++i) {
    slots.push_back(std::make_unique<Slot>());
    threads.emplace_back(helper, std::ref(*slots.back()));
  }
  bool ok = true;
  int error = 0;
  auto write_out = [&](Slot& slot) {
    slot.wait_for(Slot::State::DONE, Slot::State::DONE);
    if (ok &&
        (std::fwrite(slot.records.get(), 1, slot.records_size, model) !=
             slot.records_size ||
         (console != nullptr && std::fwrite(slot.echo.get(), 1, slot.echo_size,
                                            console) != slot.echo_size))) {
      ok = false;
      error = errno;
    }
    slot.set(Slot::State::FREE);
  };
  std::uint64_t left = count;
  std::uint64_t block = 0;
  std::uint64_t written = 0;  // blocks written so far
  while (left > 0 && ok) {
    Slot& slot = *slots[block % helpers];
    if (block >= helpers) {
      write_out(slot);
      ++written;
    }
    const std::size_t n = left < BLOCK ? static_cast<std::size_t>(left) : BLOCK;
    if (std::fread(slot.values.get(), sizeof(float) * RECORD_NUMBERS, n,
                   segments) != n) {
      ok = false;
      error = std::ferror(segments) ? errno : EIO;
      break;
    }
    slot.count = n;
    slot.set(Slot::State::FILLED);
    left -= n;
    ++block;
  }
  for (; written < block; ++written) write_out(*slots[written % helpers]);
  for (auto& slot : slots) slot->set(Slot::State::STOP);
  for (auto& thread : threads) thread.join();
  if (!ok) errno = error;
  return ok;
}

}  // namespace wv

#endif  // WV_NO_THREADS
