// A fresh host directory for each disk test, removed afterwards, with the
// helpers the disk tests share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine/types.h"

namespace wv {

// Gives each test its own directory under the host's temporary folder: SetUp makes it before the
// test body runs and TearDown deletes it with whatever the test left inside. Tests fill it with
// put, work on dir_, and check the outcome with content and host_names, which go to the host file
// system directly. error_of stands apart from the fixture and turns a thrown RunError into a
// number to compare.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string test_name =
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterized tests have names such as MatchLikeMsDos/0; the slash would split the directory
    // name into two path levels.
    std::replace(test_name.begin(), test_name.end(), '/', '_');
    dir_ =
        std::filesystem::temp_directory_path() /
        ("wv-disk-" + std::to_string(std::random_device{}()) + "-" + test_name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void put(const std::string& name, const std::string& content = "x") {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::string content(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> host_names() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

// The error number an operation fails with, or 0 when it succeeds.
inline int error_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RunError& e) {
    return e.code;
  }
  return 0;
}

}  // namespace wv
