// The sample models shipped with the program, and their copy into a
// directory (the host option --samples).
#pragma once

#include <string>

namespace wv {

// The folder of the sample models: share/wireview/samples beside the
// executable's folder when installed (exe_dir/../share/wireview/samples),
// else the source checkout's samples/ compiled in; "" when neither exists.
std::string find_samples_dir(const std::string& exe_dir);
// The folder of the running executable ("" when unknown).
std::string executable_dir();

struct SampleCopyResult {
  int copied = 0;
  int kept = 0;         // a file of that name (any case) was there already
  int failed = 0;       // could not be copied (no room, no right to write)
  std::string failure;  // the system's reason of the first failure
  std::string report;   // one line per sample, for the user
};

// Copies every regular file of from_dir into to_dir, never replacing a
// file: a sample whose name exists in to_dir in any case of the letters is
// left out and reported so. A sample that cannot be copied leaves no
// partial file and is counted as failed with the reason.
SampleCopyResult copy_samples(const std::string& from_dir,
                              const std::string& to_dir);

}  // namespace wv
