// Blocks of about a mebibyte, each cut before a code-0 group, go round a
// ring of slots, one per helper thread (as the second pass's pipeline).
// Built with WV_NO_THREADS (the page), each block is read on the calling
// thread as soon as it is cut, with the same records.
#include "dxf2wire/lines/line_entities_pass.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "dxf2wire/reading/decimal_parse.h"
#include "dxf2wire/reading/dxf_reader.h"
#include "dxf2wire/reading/line_source.h"

#ifndef WV_NO_THREADS
#include <thread>

#include "dxf2wire/lines/helper_count.h"
#include "dxf2wire/lines/slot_handshake.h"
#endif

namespace wv {
namespace {

constexpr std::size_t BLOCK = 1 << 20;
// A block grows while no code-0 group ends it; one that would pass this
// size (a huge entity, or megabytes without a line end) is left to the
// sequential reader, whose memory stays the same whatever the file.
constexpr std::size_t LARGEST_BLOCK = 4 * BLOCK;
// The sequential reader cuts lines that do not fit its buffer; the files
// that have such lines are left to it.
constexpr std::size_t LONGEST_LINE = LineSource::BUFFER_SIZE - 2;

enum class BlockEnd { MORE, ENDSEC, GIVE_UP };

struct BlockResult {
  std::vector<float> records;  // six numbers per LINE
  float max_coord = 0;
  BlockEnd end = BlockEnd::MORE;
};

// The lines of a block, as LineSource gives them: without the line feed
// and one carriage return before it.
class BlockLines {
 public:
  BlockLines(const char* begin, const char* end) : p_(begin), end_(end) {}
  // False at the block's end, and for a line too long to vouch for (then
  // too_long is set).
  bool next(std::string_view& line) {
    if (p_ == end_) return false;
    const void* found =
        std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_));
    const char* const stop = found ? static_cast<const char*>(found) : end_;
    std::size_t length = static_cast<std::size_t>(stop - p_);
    if (length > LONGEST_LINE) {
      too_long = true;
      return false;
    }
    if (length > 0 && p_[length - 1] == '\r') --length;
    line = std::string_view(p_, length);
    p_ = found ? stop + 1 : end_;
    return true;
  }
  bool too_long = false;

 private:
  const char* p_;
  const char* end_;
};

bool coordinate(std::string_view line, float& value) {
  return parse_float(line, value);  // a tiny value is refused in ENTITIES
}

// The groups of one block, as FirstPass reads them: LINE records from the
// points 10 and 11 of each LINE entity, every other point checked. A
// block other than the last ends before a code-0 group, which ends the
// LINE entity open there.
void read_block(const char* begin, const char* end, bool last, bool any_version,
                BlockResult& result) {
  result.records.clear();
  result.max_coord = 0;
  result.end = BlockEnd::GIVE_UP;
  BlockLines lines(begin, end);
  bool in_line = false;
  float record[6] = {0, 0, 0, 0, 0, 0};
  auto finish_line = [&] {
    if (in_line)
      result.records.insert(result.records.end(), record, record + 6);
    in_line = false;
  };
  std::string_view line;
  int code = 0;
  bool code_read = false;  // the code read ahead after a point without Z
  for (;;) {
    if (!code_read) {
      if (!lines.next(line)) break;
      if (!parse_code_line(line, code)) return;
    }
    code_read = false;
    if (is_point_code(code)) {
      float point[3] = {0, 0, 0};
      int next = 0;
      if (!lines.next(line) || !coordinate(line, point[0])) return;
      if (!lines.next(line) || !parse_code_line(line, next) ||
          next != code + 10) {
        return;
      }
      if (!lines.next(line) || !coordinate(line, point[1])) return;
      if (lines.next(line)) {
        if (!parse_code_line(line, next)) return;
        if (next == code + 20) {
          if (!lines.next(line) || !coordinate(line, point[2])) return;
        } else {
          code_read = true;  // the next group's code
        }
      } else if (last || lines.too_long) {
        return;
      }
      if (in_line && (code == 10 || code == 11)) {
        std::memcpy(record + (code == 10 ? 0 : 3), point, sizeof point);
        for (const float v : point) {
          if (v > result.max_coord) result.max_coord = v;
        }
      }
      if (code_read) code = next;
      continue;
    }
    if (!any_version && !is_text_code(code) && !is_number_code(code)) return;
    if (!lines.next(line)) return;  // a code without its value
    if (code == 0) {
      finish_line();
      if (line == "ENDSEC") {
        result.end = BlockEnd::ENDSEC;
        return;
      }
      if (line == "LINE") {
        in_line = true;
        std::fill(record, record + 6, 0.0f);
      }
    }
  }
  // The end of the file inside the section, or a line too long.
  if (last || lines.too_long) return;
  finish_line();
  result.end = BlockEnd::MORE;
}

bool is_code_zero(const char* begin, const char* end) {
  if (end != begin && end[-1] == '\r') --end;
  while (begin != end && *begin == ' ') ++begin;
  return end - begin == 1 && *begin == '0';
}

// Where the block data[0, size) can end: the start of its last code-0
// line ("  0", an even line from the block's start) after the first
// line, 0 when there is none. Only whole lines count (those before the
// last line feed).
std::size_t cut_point(const char* data, std::size_t size) {
  const void* last = memrchr(data, '\n', size);
  if (last == nullptr) return 0;
  const char* line_end = static_cast<const char*>(last);
  std::size_t lines = static_cast<std::size_t>(
      std::count(data, line_end + 1, '\n'));  // lines before line_end + 1
  while (line_end != data) {
    const void* previous =
        memrchr(data, '\n', static_cast<std::size_t>(line_end - data));
    const char* line_start =
        previous ? static_cast<const char*>(previous) + 1 : data;
    --lines;  // the index of the line [line_start, line_end)
    if (line_start == data) return 0;
    if (lines % 2 == 0 && is_code_zero(line_start, line_end)) {
      return static_cast<std::size_t>(line_start - data);
    }
    line_end = line_start - 1;
  }
  return 0;
}

// The main thread's side: the file cut into blocks.
class BlockCutter {
 public:
  BlockCutter(std::string_view buffered, std::FILE* file)
      : file_(file), carry_(buffered.begin(), buffered.end()) {}

  // The next block into data; false when the file is done (or failed:
  // then failed() is set).
  bool next(std::vector<char>& data, bool& last) {
    if (done_) return false;
    data.swap(carry_);
    carry_.clear();
    std::size_t want = BLOCK;
    for (;;) {
      if (data.size() < want && !at_eof_) {
        const std::size_t have = data.size();
        data.resize(want);
        const std::size_t got =
            std::fread(data.data() + have, 1, want - have, file_);
        data.resize(have + got);
        if (got < want - have) {
          at_eof_ = true;
          if (std::ferror(file_)) failed_ = true;
        }
      }
      if (failed_) return false;
      if (at_eof_) {
        last = true;
        done_ = true;
        return true;
      }
      const std::size_t cut = cut_point(data.data(), data.size());
      if (cut > 0) {
        carry_.assign(data.begin() + static_cast<long>(cut), data.end());
        data.resize(cut);
        last = false;
        return true;
      }
      // One entity fills the block: take more, up to a bound.
      want = data.size() * 2;
      if (want > LARGEST_BLOCK) {
        too_large_ = true;
        return false;
      }
    }
  }
  bool failed() const { return failed_; }
  // True when an entity did not fit in the largest block.
  bool too_large() const { return too_large_; }

 private:
  std::FILE* file_;
  std::vector<char> carry_;  // the start of the next block
  bool at_eof_ = false;
  bool done_ = false;
  bool failed_ = false;
  bool too_large_ = false;
};

struct Collector {
  OutputBuffer& out;
  LineRecords& result;
  bool ended = false;  // ENDSEC reached
  bool gave_up = false;

  void take(const BlockResult& block) {
    if (ended || gave_up) return;
    if (block.end == BlockEnd::GIVE_UP) {
      gave_up = true;
      return;
    }
    out.append({reinterpret_cast<const char*>(block.records.data()),
                block.records.size() * sizeof(float)});
    result.count += block.records.size() / 6;
    if (block.max_coord > result.max_coord) result.max_coord = block.max_coord;
    if (block.end == BlockEnd::ENDSEC) ended = true;
  }
  bool stopped() const { return ended || gave_up; }
};

}  // namespace

#ifdef WV_NO_THREADS

bool read_line_entities(std::string_view buffered, std::FILE* file,
                        bool any_version, OutputBuffer& out,
                        LineRecords& result) {
  BlockCutter cutter(buffered, file);
  Collector collector{out, result};
  std::vector<char> data;
  BlockResult block;
  bool last = false;
  while (!collector.stopped() && cutter.next(data, last)) {
    read_block(data.data(), data.data() + data.size(), last, any_version,
               block);
    collector.take(block);
  }
  return collector.ended;
}

#else

namespace {

constexpr unsigned MAX_HELPERS = 6;

struct Slot : SlotHandshake {
  std::vector<char> data;
  bool last = false;
  bool any_version = false;
  BlockResult result;
  bool busy = false;  // the main thread's own: a block is out
};

void helper(Slot& slot) {
  while (slot.wait_for(Slot::State::FILLED, Slot::State::STOP) ==
         Slot::State::FILLED) {
    read_block(slot.data.data(), slot.data.data() + slot.data.size(), slot.last,
               slot.any_version, slot.result);
    slot.set(Slot::State::DONE);
  }
}

}  // namespace

bool read_line_entities(std::string_view buffered, std::FILE* file,
                        bool any_version, OutputBuffer& out,
                        LineRecords& result) {
  const unsigned helpers = helper_count(MAX_HELPERS);
  std::vector<std::unique_ptr<Slot> > slots;
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < helpers; ++i) {
    slots.push_back(std::make_unique<Slot>());
    slots.back()->any_version = any_version;
    threads.emplace_back(helper, std::ref(*slots.back()));
  }
  BlockCutter cutter(buffered, file);
  Collector collector{out, result};
  std::size_t b = 0;
  for (;; ++b) {
    Slot& slot = *slots[b % helpers];
    if (slot.busy) {
      slot.wait_for(Slot::State::DONE, Slot::State::DONE);
      collector.take(slot.result);
      slot.busy = false;
    }
    if (collector.stopped() || !cutter.next(slot.data, slot.last)) break;
    slot.busy = true;
    slot.set(Slot::State::FILLED);
  }
  // The blocks still out, in order.
  for (std::size_t i = 1; i < helpers; ++i) {
    Slot& slot = *slots[(b + i) % helpers];
    if (!slot.busy) continue;
    slot.wait_for(Slot::State::DONE, Slot::State::DONE);
    collector.take(slot.result);
  }
  for (auto& slot : slots) slot->set(Slot::State::STOP);
  for (auto& thread : threads) thread.join();
  return collector.ended;
}

#endif

}  // namespace wv
