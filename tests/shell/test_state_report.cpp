// The state dump names every global scalar and flag of the program, the
// file screens' loop flags included.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/state_report.h"

namespace wv {
namespace {

TEST(StateReport, EveryGlobalScalarAndFlagIsDumped) {
  auto st = std::make_unique<State>();
  st->files.list_done = 1;
  st->files.list_cancel = 1;
  st->files.list_again = 1;
  st->files.save_cancelled = 1;
  st->view.instant_turn = 1;
  JsonWriter json;
  report_state(*st, json);
  const std::string text = json.text();
  for (const char* item :
       {"\"list_done\": 1", "\"list_cancel\": 1", "\"list_again\": 1",
        "\"save_cancelled\": 1", "\"instant_turn\": 1", "\"spin_step\": 5",
        "\"target_yaw\": 0", "\"model_name\": \"\""})
    EXPECT_NE(text.find(item), std::string::npos) << item;
}

}  // namespace
}  // namespace wv
