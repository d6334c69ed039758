// The pieces that keep --all-entities finite: chords of a curve within one
// turn, directions and extents of far points without overflow, and the
// table of centre and chain linetypes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dxf2wire/entities/affine.h"
#include "dxf2wire/entities/curve_chords.h"
#include "dxf2wire/entities/linetypes.h"
#include "dxf2wire/entities/placement.h"

namespace wv {
namespace {

TEST(ChordCount, AtMostOneTurnWhateverTheSpan) {
  struct Case {
    double radians;
    int per_quarter;
    int chords;  // per_quarter chords per quarter turn, 4 x for a turn
  };
  const Case cases[] = {
      {PI / 2, 5, 5}, {PI, 5, 10},       {2 * PI, 5, 20}, {-2 * PI, 5, 20},
      {1e10, 5, 20},  {1e300, 5, 20},    {-1e300, 3, 12}, {2 * PI, 1000, 4000},
      {0, 5, 1},      {INFINITY, 5, 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chord_count(c.radians, c.per_quarter), c.chords) << c.radians;
  }
}

TEST(Normalized, HugeAndTinyVectorsKeepTheirDirection) {
  const double third = 1 / std::sqrt(3.0);
  for (const double size : {1e300, 1.0, 1e-300}) {
    const Vec3 n = normalized({size, size, size});
    EXPECT_NEAR(n.x, third, 1e-15) << size;
    EXPECT_NEAR(n.y, third, 1e-15) << size;
    EXPECT_NEAR(n.z, third, 1e-15) << size;
  }
  const Vec3 zero = normalized({0, 0, 0});
  EXPECT_EQ(zero.x + zero.y + zero.z, 0);
}

TEST(FitMap, AnExtentBeyondTheRangeOfDoublesIsPlaced) {
  Extent extent;
  extent.add({-1e308, 0, 0});
  extent.add({1e308, 0, 0});
  const Affine fit = fit_map(extent, 100);
  const Vec3 low = fit.apply({-1e308, 0, 0});
  const Vec3 high = fit.apply({1e308, 0, 0});
  const Vec3 middle = fit.apply({0, 0, 0});
  EXPECT_NEAR(low.x, 0, 1e-12);
  EXPECT_NEAR(high.x, 100, 1e-12);
  EXPECT_NEAR(middle.x, 50, 1e-12);
  EXPECT_EQ(middle.y, 0);
}

TEST(CentreLinetypes, ChainLinesAreAndDashedLinesAreNot) {
  for (const char* name :
       {"CENTER", "center", "CENTER2", "CENTERX2", "DASHDOT", "DASHDOTX2",
        "PHANTOM", "Phantom2", "PHANTOMX2", "DIVIDE", "CHAIN", "ACAD_ISO04W100",
        "acad_iso10w100", "ACAD_ISO15W100", "JIS_08_11", "JIS_08_50",
        "JIS_09_29"}) {
    EXPECT_TRUE(is_centre_linetype(name)) << name;
  }
  for (const char* name :
       {"CONTINUOUS", "HIDDEN", "HIDDEN2", "HIDDENX2", "DASHED", "DOT",
        "BORDER", "ACAD_ISO02W100", "ACAD_ISO03W100", "ACAD_ISO07W100",
        "JIS_02_1.0", "JIS_08_", "CENTERED", "", "BYLAYER", "BYBLOCK"}) {
    EXPECT_FALSE(is_centre_linetype(name)) << name;
  }
}

}  // namespace
}  // namespace wv
