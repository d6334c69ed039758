// The server's check of a student's model against a task, with the
// program's own comparison, and what the student is told of it at the
// task's check level.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "exercise/edge_compare.h"
#include "model/wire_model.h"

namespace wv::cls {

constexpr int MIN_LEVEL = 0, MAX_LEVEL = 3;

struct CheckResult {
  int matched = 0, missing = 0, extra = 0;
  bool correct = false;
};

CheckResult result_of(const EdgeComparison& comparison);
CheckResult check_model(const WireModel& task, const WireModel& student);

// The three views of the drawing, in the order they are named.
constexpr std::array<const char*, 3> VIEW_NAMES = {"front", "plan", "right"};

// The views in which the student's drawing differs from the task's (the
// projected lines, each drawn once, are not the same).
std::vector<std::string> differing_views(const EdgeComparison& comparison);

// What the student's answer carries: level 0 only that it was stored, 1
// the counts, 2 the counts and the views that differ, 3 the counts and
// whether the model is correct.
nlohmann::json answer_at_level(int level, const CheckResult& result,
                               const std::vector<std::string>& views);

}  // namespace wv::cls
