// Which views of a student's model differ from the task's: a table of
// models against a block of 80 x 40 x 60, each with the views a teacher
// would see differ when laying the two drawings side by side.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "exercise/view_compare.h"

namespace wv {
namespace {

struct Seg {
  float a[3], b[3];
};

WireModel model_of(const std::vector<Seg>& segs) {
  WireModel m;
  int i = 1;
  for (const Seg& s : segs) {
    for (const float* p : {s.a, s.b}) {
      m.model_x[i] = p[0];
      m.model_y[i] = p[1];
      m.model_z[i] = p[2];
      ++i;
    }
  }
  m.segment_count = static_cast<float>(segs.size());
  return m;
}

std::vector<Seg> box(float x0, float x1, float y0, float y1, float z0,
                     float z1) {
  std::vector<Seg> s;
  for (float y : {y0, y1})
    for (float z : {z0, z1}) s.push_back({{x0, y, z}, {x1, y, z}});
  for (float x : {x0, x1})
    for (float z : {z0, z1}) s.push_back({{x, y0, z}, {x, y1, z}});
  for (float x : {x0, x1})
    for (float y : {y0, y1}) s.push_back({{x, y, z0}, {x, y, z1}});
  return s;
}

std::vector<Seg> with(std::vector<Seg> s, const Seg& extra) {
  s.push_back(extra);
  return s;
}

TEST(DifferingViews, NamesTheViewsThatLookDifferent) {
  const WireModel task = model_of(box(0, 80, 0, 40, 0, 60));
  struct Case {
    const char* what;
    std::vector<Seg> student;
    std::array<bool, 3> differ;  // front, plan, right
  };
  std::vector<Seg> split = box(0, 80, 0, 40, 0, 60);
  split[0] = {{0, 0, 0}, {30, 0, 0}};
  split.push_back({{30, 0, 0}, {80, 0, 0}});
  std::vector<Seg> one_less = box(0, 80, 0, 40, 0, 60);
  one_less.erase(one_less.begin());
  const Case cases[] = {
      {"the block itself", box(0, 80, 0, 40, 0, 60), {false, false, false}},
      {"the block elsewhere",
       box(20, 100, 10, 50, 20, 80),
       {false, false, false}},
      {"an edge drawn in two pieces", split, {false, false, false}},
      {"half the depth", box(0, 80, 0, 40, 0, 30), {false, true, true}},
      {"half the height", box(0, 80, 0, 20, 0, 60), {true, false, true}},
      {"a diagonal on the front face",
       with(box(0, 80, 0, 40, 0, 60), {{0, 0, 0}, {80, 40, 0}}),
       {true, false, false}},
      // The bottom front edge is hidden behind the back one in the front
      // view and lies on the top front edge in the plan: no view differs.
      {"one edge that every view hides", one_less, {false, false, false}},
      {"nothing built", {}, {true, true, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(differing_views(task, model_of(c.student)), c.differ) << c.what;
}

}  // namespace
}  // namespace wv
