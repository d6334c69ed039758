// The shipped samples: where their faces are found, every piece of every
// edge in each of the four views agrees with rays cast toward the viewer
// against those faces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "solid/hidden_lines.h"
#include "tests/solid/brute_force.h"

namespace wv {
namespace {

// The segments of a model file: a first line of the centre and the count,
// then one segment a line.
std::vector<Seg3> read_segments(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::getline(in, line);
  std::istringstream head(line);
  double cx, cy, cz, count = 0;
  head >> cx >> cy >> cz >> count;
  std::vector<Seg3> out;
  for (int k = 0; k < static_cast<int>(count) && std::getline(in, line); ++k) {
    std::istringstream row(line);
    Seg3 s;
    if (row >> s.a.x >> s.a.y >> s.a.z >> s.b.x >> s.b.y >> s.b.z)
      out.push_back(s);
  }
  return out;
}

test::GivenSolid as_given(const SolidFaces& found) {
  test::GivenSolid s;
  for (const SolidFace& f : found.faces) {
    test::Face face;
    for (const auto& loop : f.loops) {
      test::Loop l;
      for (int v : loop) l.push_back(found.graph.vertices[v]);
      face.push_back(l);
    }
    s.faces.push_back(face);
  }
  return s;
}

std::vector<ViewFrame> views() {
  const double yaw = 45 * M_PI / 180, pitch = 35 * M_PI / 180;
  const double ct = std::cos(yaw), st = std::sin(yaw);
  const double cp = std::cos(pitch), sp = std::sin(pitch);
  return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
          {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
          {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
          {{ct, 0, -st}, {-st * sp, cp, -ct * sp}, {st * cp, sp, ct * cp}}};
}

TEST(SampleHiddenLines, AgreeWithRaysAgainstTheirFaces) {
  const char* other = std::getenv("WV_SAMPLES");
  const std::filesystem::path dir = other ? other : WV_SOURCE_SAMPLES_FOR_TESTS;
  int with_faces = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const auto name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const SolidFaces found = find_faces(read_segments(entry.path()));
    if (found.faces.empty()) continue;
    ++with_faces;
    const test::GivenSolid given = as_given(found);
    for (const ViewFrame& view : views())
      for (const ViewPiece& p : view_pieces(found, view))
        for (int k = 0; k < 5; ++k) {
          const Vec3 q = p.a + ((k + 0.5) / 5) * (p.b - p.a);
          const auto expected = test::hidden_by_ray(given, q, view);
          if (expected) {
            EXPECT_EQ(p.hidden, *expected) << q.x << " " << q.y << " " << q.z;
          }
        }
  }
  EXPECT_GT(with_faces, 0);
}

}  // namespace
}  // namespace wv
