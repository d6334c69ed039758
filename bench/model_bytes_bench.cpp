// A report's model on the class server: read with the program's model
// reader and written back as wireview writes it, from memory (what the
// server does) against through two scratch files in a fresh folder (what
// it did: the bytes written to a file, read, written out, read back), for
// the 12 edges of a cube and for 1000 segments.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/model_file.h"
#include "platform/machine/types.h"

namespace {

std::string model_text(int segments) {
  std::string text = "0 0 0 " + std::to_string(segments) + "\r\n";
  for (int i = 0; i < segments; ++i)
    text += std::to_string(i) + " 0 0 " + std::to_string(i) + " 100.5 " +
            std::to_string(i % 7) + "\r\n";
  return text + "test\r\n";
}

const char* const TITLE = "wireview";

void in_memory(benchmark::State& state) {
  const std::string bytes = model_text(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto model = std::make_unique<wv::WireModel>();
    wv::read_model_bytes(bytes, *model);
    benchmark::DoNotOptimize(wv::model_file_bytes(*model, TITLE));
  }
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void through_scratch_files(benchmark::State& state) {
  const std::string bytes = model_text(static_cast<int>(state.range(0)));
  const std::string parent = access("/dev/shm", W_OK) == 0
                                 ? "/dev/shm"
                                 : std::filesystem::temp_directory_path();
  for (auto _ : state) {
    std::string folder = parent + "/wv-bench.XXXXXX";
    if (!mkdtemp(folder.data())) state.SkipWithError("no scratch folder");
    {
      std::ofstream(folder + "/model", std::ios::binary) << bytes;
      wv::Disk disk(folder);
      auto model = std::make_unique<wv::WireModel>();
      wv::read_model_file(disk, "model", *model);
      wv::write_model_file(disk, "out", *model, TITLE);
      benchmark::DoNotOptimize(read_file(folder + "/out"));
    }
    std::filesystem::remove_all(folder);
  }
}

BENCHMARK(in_memory)->Arg(12)->Arg(wv::MAX_SEGMENTS);
BENCHMARK(through_scratch_files)->Arg(12)->Arg(wv::MAX_SEGMENTS);

}  // namespace

BENCHMARK_MAIN();
