// Blocks of about a mebibyte, each cut before a code-0 group, go round the
// helper ring; each block is read with the group reader and the LINE
// grammar of the sequential pass, and a fault anywhere makes the pass give
// up.
#include "dxf2wire/lines/line_entities_pass.h"

#include <cstring>
#include <vector>

#include "dxf2wire/lines/helper_ring.h"
#include "dxf2wire/lines/line_grammar.h"
#include "dxf2wire/reading/block_lines.h"
#include "dxf2wire/reading/dxf_reader.h"
#include "dxf2wire/reading/line_feeds.h"

namespace wv {
namespace {

constexpr std::size_t BLOCK = 1 << 20;
// A block grows while no code-0 group ends it; one that would pass this
// size (a huge entity, or megabytes without a line end) is left to the
// sequential reader, whose memory stays the same whatever the file.
constexpr std::size_t LARGEST_BLOCK = 4 * BLOCK;
constexpr unsigned MAX_HELPERS = 6;

enum class BlockEnd { MORE, ENDSEC, GIVE_UP };

struct BlockResult {
  std::vector<float> records;  // six numbers per LINE
  SegmentRecords tally;
  BlockEnd end = BlockEnd::MORE;
};

struct RecordVector {
  std::vector<float>& records;
  void line(const float (&record)[6]) {
    records.insert(records.end(), record, record + 6);
  }
};

// The groups of one block, as the sequential pass reads them. A block
// other than the last ends before a code-0 group, which ends the LINE
// entity open there.
void read_block(const char* begin, const char* end, bool last, bool any_version,
                BlockResult& result) {
  result.records.clear();
  result.end = BlockEnd::GIVE_UP;
  BlockLines lines(begin, end);
  GroupReader<BlockLines> reader(lines, any_version);
  reader.enter_entities();
  RecordVector sink{result.records};
  LineGrammar<RecordVector> grammar(sink);
  try {
    while (reader.read_group()) {
      if (grammar.take(reader)) {
        result.tally = grammar.records;
        result.end = BlockEnd::ENDSEC;
        return;
      }
    }
  } catch (const DxfError&) {
    return;  // the sequential reader says what is wrong
  }
  // The end of the file inside the section, a group cut by the block's
  // end, or a line too long.
  if (last || reader.ended_inside_group() || lines.too_long()) return;
  grammar.finish_entity();
  result.tally = grammar.records;
  result.end = BlockEnd::MORE;
}

bool is_code_zero(const char* begin, const char* end) {
  if (end != begin && end[-1] == '\r') --end;
  while (begin != end && *begin == ' ') ++begin;
  return end - begin == 1 && *begin == '0';
}

// The start of the line that ends at line_end (the first byte behind the
// line feed before it, or data). A plain loop: the memrchr of a sanitizer
// build checks the whole range before it on every call.
const char* line_start_of(const char* data, const char* line_end) {
  while (line_end != data && line_end[-1] != '\n') --line_end;
  return line_end;
}

// Where the block data[0, size) can end: the start of its last code-0
// line ("  0", an even line from the block's start) after the first
// line, 0 when there is none. Only whole lines count (those before the
// last line feed).
std::size_t cut_point(const char* data, std::size_t size) {
  const char* line_end = line_start_of(data, data + size);
  if (line_end == data) return 0;
  --line_end;  // the last line feed
  std::size_t lines =
      count_line_feeds(data, line_end + 1);  // lines before line_end + 1
  while (line_end != data) {
    const char* line_start = line_start_of(data, line_end);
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
  SegmentRecords& result;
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
    result.add(block.tally);
    if (block.end == BlockEnd::ENDSEC) ended = true;
  }
  bool stopped() const { return ended || gave_up; }
};

struct Slot {
  std::vector<char> data;
  bool last = false;
  BlockResult result;
};

}  // namespace

bool read_line_entities(std::string_view buffered, std::FILE* file,
                        bool any_version, OutputBuffer& out,
                        SegmentRecords& result) {
  BlockCutter cutter(buffered, file);
  Collector collector{out, result};
  HelperRing<Slot> ring(
      MAX_HELPERS,
      [any_version](Slot& slot) {
        read_block(slot.data.data(), slot.data.data() + slot.data.size(),
                   slot.last, any_version, slot.result);
      },
      [&collector](Slot& slot) { collector.take(slot.result); });
  for (;;) {
    Slot& slot = ring.next_slot();
    if (collector.stopped() || !cutter.next(slot.data, slot.last)) break;
    ring.hand_out();
  }
  ring.collect_all();
  return collector.ended;
}

}  // namespace wv
