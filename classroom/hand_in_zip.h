// The zip of a class's hand-ins: each student's last hand-in per task as
// STUDENT/TASK (UTF-8 names, each made a safe path component).
#pragma once

#include <string>
#include <vector>

#include "classroom/store.h"

namespace wv::cls {

std::string hand_ins_zip(const std::vector<ReportRow>& last_hand_ins);

}  // namespace wv::cls
