// The tune language and the sound records of the dumps.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/services/platform.h"

namespace wv {
namespace {

TEST(Tune, StartupTuneNotesAndLengths) {
  HeadlessBackend backend;
  Platform sys(backend, {});
  sys.play_tune("T140 o3 mb E8C8E8G8 F+8D8F+8A8 G4D4 ml <G4");
  const auto& t = sys.tones();
  ASSERT_EQ(t.size(), 11u);
  EXPECT_NEAR(t[0].frequency, 164.81, 0.01);  // E3
  EXPECT_NEAR(t[1].frequency, 130.81, 0.01);  // C3
  EXPECT_NEAR(t[4].frequency, 185.00, 0.01);  // F#3
  EXPECT_NEAR(t[7].frequency, 220.00, 0.01);  // A3
  EXPECT_NEAR(t[10].frequency, 98.00, 0.01);  // G2 after <
  const float eighth = 18.2f * 60 / 140 / 2;
  EXPECT_NEAR(t[0].ticks, eighth, 1e-3);
  EXPECT_NEAR(t[8].ticks, 2 * eighth, 1e-3);
  // MB came first: the tune plays in the background, no time passes.
  EXPECT_DOUBLE_EQ(backend.now_s(), 0);
}

TEST(Tune, LowerCaseBlanksAndForegroundWaiting) {
  HeadlessBackend backend;
  Platform sys(backend, {});
  sys.play_tune("t120 o4 a 4");
  ASSERT_EQ(sys.tones().size(), 1u);
  EXPECT_NEAR(sys.tones()[0].frequency, 440, 0.01);
  // Foreground mode: the call returns when the note is over (0.5 s).
  EXPECT_NEAR(backend.now_s(), 0.5, 1e-6);
}

TEST(Tune, ToneAndBeepRecords) {
  HeadlessBackend backend;
  Platform sys(backend, {});
  sys.play_tune("MB");
  sys.tone(1000, 1);
  sys.beep();
  ASSERT_EQ(sys.tones().size(), 2u);
  EXPECT_EQ(sys.tones()[0].frequency, 1000);
  EXPECT_EQ(sys.tones()[0].ticks, 1);
  EXPECT_EQ(sys.tones()[1].frequency, 0);
  EXPECT_EQ(sys.tones()[1].ticks, 0);
}

}  // namespace
}  // namespace wv
