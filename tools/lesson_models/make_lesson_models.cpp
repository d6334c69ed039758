// make_lesson_models DIR: writes every sample model into DIR with the program's
// own model writer, under the title line the program writes.
#include <cstdio>
#include <exception>

#include "model/model_file.h"
#include "platform/machine/types.h"
#include "platform/services/disk.h"
#include "sample_models.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_lesson_models DIR\n");
    return 2;
  }
  // The title line wireview writes into every saved model.
  const std::string title =
      "ワイヤーフレーム立体モデラー  wireview  Version 2.1A";
  try {
    wv::Disk disk(argv[1]);
    for (const wv::SampleModel& sample : wv::sample_models())
      wv::write_model_file(disk, sample.name, sample.model, title);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_lesson_models: %s\n", e.what());
    return 1;
  }
  return 0;
}
