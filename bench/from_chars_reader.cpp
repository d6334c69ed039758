// The yardstick of dxf2wire's speed: a bare reader of a DXF file that does
// the least any converter must do. It reads the file through a 1 MiB
// buffer, splits it into lines, and runs std::from_chars on every
// coordinate line (codes 10, 20, 30, 11, 21, 31) of a LINE entity, summing
// the values. No checks, no output but the sum and the time.
//
//     from_chars_reader FILE.dxf
//
// bench/dxf2wire_bench.py runs it beside dxf2wire on the same file.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr std::size_t BUFFER_SIZE = 1 << 20;

struct Reader {
  bool code_line = true;  // lines alternate: code, value
  bool in_line = false;   // inside a LINE entity
  int code = 0;
  double sum = 0;
  long numbers = 0;

  void line(std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (code_line) {
      std::size_t i = 0;
      while (i < text.size() && text[i] == ' ') ++i;
      code = 0;
      std::from_chars(text.data() + i, text.data() + text.size(), code);
    } else if (code == 0) {
      in_line = text == "LINE";
    } else if (in_line && (code == 10 || code == 20 || code == 30 ||
                           code == 11 || code == 21 || code == 31)) {
      float value = 0;
      std::from_chars(text.data(), text.data() + text.size(), value);
      sum += value;
      ++numbers;
    }
    code_line = !code_line;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: from_chars_reader FILE.dxf\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::unique_ptr<char[]> buffer(new char[BUFFER_SIZE]);
  std::size_t kept = 0;  // the start of a line cut by the buffer's end
  Reader reader;
  for (;;) {
    const std::size_t got =
        std::fread(buffer.get() + kept, 1, BUFFER_SIZE - kept, file);
    const std::size_t size = kept + got;
    const char* p = buffer.get();
    const char* const end = p + size;
    for (;;) {
      const void* found =
          std::memchr(p, '\n', static_cast<std::size_t>(end - p));
      if (found == nullptr) break;
      const char* newline = static_cast<const char*>(found);
      reader.line({p, static_cast<std::size_t>(newline - p)});
      p = newline + 1;
    }
    kept = static_cast<std::size_t>(end - p);
    if (kept == BUFFER_SIZE) {  // a line longer than the buffer
      reader.line({p, kept});
      kept = 0;
      continue;
    }
    if (got == 0) {
      if (kept > 0) reader.line({p, kept});
      break;
    }
    std::memmove(buffer.get(), p, kept);
  }
  std::fclose(file);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  std::printf("numbers %ld sum %.6g seconds %.3f\n", reader.numbers, reader.sum,
              seconds);
  return 0;
}
