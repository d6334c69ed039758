// The shipped samples against their faces written here by hand, from the
// shape each one is described as (README's first lesson, the tasks of
// tools/make-samples): the faces found in each sample's wireframe are
// exactly these, and in each of the four views the pieces of the edges, and
// the sheet's lines in sight and hidden, agree with rays cast toward the
// viewer against these faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "drawing/views.h"
#include "tests/solid/brute_force.h"

namespace wv {
namespace {

using test::Along;
using test::Face;
using test::Loop;
using test::Profile;

// Closer than this (mm) is the same point, or a point on a line.
constexpr double SAME_POINT = 1e-3;
constexpr int SAMPLES_PER_LINE = 9;
// Products of the sides (mm^4) this close to zero: a facet seen edge-on.
constexpr double EDGE_ON = 1e-9;
// Lines on the paper whose directions differ by less (radians) run along
// one another.
constexpr double PARALLEL = 1e-6;
// Chords of a quarter circle, as the editor draws an arc.
constexpr int QUARTER_CHORDS = 5;

Loop loop_at(const Profile& profile, double w, Along along) {
  Loop l;
  for (test::P2 p : profile) l.push_back(test::place(p, w, along));
  return l;
}

// The faces of the prism of the profile (outer loop, then holes) from depth
// w0 to w1 along the axis: [0] the cap at w0, [1] the cap at w1, then a
// side quad for every side of every loop (of arc chords: the facets).
std::vector<Face> prism(const std::vector<Profile>& profile, double w0,
                        double w1, Along along) {
  std::vector<Face> faces(2);
  for (const Profile& loop : profile) {
    faces[0].push_back(loop_at(loop, w0, along));
    faces[1].push_back(loop_at(loop, w1, along));
  }
  for (const Profile& loop : profile)
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const test::P2 a = loop[i], b = loop[(i + 1) % loop.size()];
      faces.push_back({{test::place(a, w0, along), test::place(b, w0, along),
                        test::place(b, w1, along), test::place(a, w1, along)}});
    }
  return faces;
}

Profile rect(double u0, double v0, double u1, double v1) {
  return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

// The points of an arc of quarters about the centre, from from_deg on.
Profile arc(test::P2 centre, double r, double from_deg, int quarters) {
  return test::arc_points(centre, r, from_deg, from_deg + 90.0 * quarters,
                          QUARTER_CHORDS * quarters);
}

Profile joined(Profile a, const Profile& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Sample {
  const char* file;
  // Empty: the wireframe does not determine the faces (or has none).
  std::vector<Face> faces;
};

std::vector<Sample> samples() {
  std::vector<Sample> out;
  auto front = [&](const char* file, const Profile& p, double depth) {
    out.push_back({file, prism({p}, 0, depth, Along::z)});
  };
  // The lesson models: prisms standing in the front view, profile (x, y),
  // depth along z.
  front("ﾊｺ", rect(0, 0, 80, 40), 60);
  front("ｴﾙｶﾞﾀ", {{0, 0}, {80, 0}, {80, 20}, {20, 20}, {20, 60}, {0, 60}}, 40);
  front("ｶｲﾀﾞﾝ",
        {{0, 0},
         {60, 0},
         {60, 20},
         {40, 20},
         {40, 40},
         {20, 40},
         {20, 60},
         {0, 60}},
        60);
  front("ｸｻﾋﾞ", {{0, 0}, {80, 0}, {0, 40}}, 60);
  front("ﾐｿﾞ",
        {{0, 0},
         {80, 0},
         {80, 40},
         {60, 40},
         {60, 20},
         {20, 20},
         {20, 40},
         {0, 40}},
        40);
  front("ｺﾉｼﾞ",
        {{0, 0},
         {80, 0},
         {80, 60},
         {60, 60},
         {60, 20},
         {20, 20},
         {20, 60},
         {0, 60}},
        40);
  front("ﾅﾅﾒ", {{0, 0}, {80, 0}, {80, 20}, {40, 60}, {0, 60}}, 40);
  front("ﾀﾞｲｹｲ", {{0, 0}, {80, 0}, {60, 40}, {20, 40}}, 60);
  front("ｲｴ", {{0, 0}, {80, 0}, {80, 40}, {40, 80}, {0, 40}}, 60);
  // The cross 20 high: its plan (x, z) is the profile, standing on y = 0.
  out.push_back({"ｼﾞｭｳｼﾞ", prism({{{20, 0},
                                   {40, 0},
                                   {40, 20},
                                   {60, 20},
                                   {60, 40},
                                   {40, 40},
                                   {40, 60},
                                   {20, 60},
                                   {20, 40},
                                   {0, 40},
                                   {0, 20},
                                   {20, 20}}},
                                 0, 20, Along::y)});
  {
    // The base 80 x 80 on y = 0, the apex 60 above its middle.
    const Vec3 a{0, 0, 0}, b{80, 0, 0}, c{80, 0, 80}, d{0, 0, 80},
        apex{40, 60, 40};
    out.push_back({"ﾋﾟﾗﾐｯﾄﾞ",
                   {{{a, b, c, d}},
                    {{a, b, apex}},
                    {{b, c, apex}},
                    {{c, d, apex}},
                    {{d, a, apex}}}});
  }
  // The plate 80 x 80, 20 thick, lying flat, the hole 40 x 40 through it:
  // both sides with the hole, the four outer sides, the four walls.
  out.push_back({"ｱﾅｱｷ", prism({rect(0, 0, 80, 80), rect(20, 20, 60, 60)}, 0,
                               20, Along::y)});
  // The half cylinder: radius 40 about (40, 0), two quarters over the top
  // from (80, 0) to (0, 0), the diameter closing it; 60 deep. Its facets run
  // between the two half circles.
  front("ﾊﾝｴﾝﾁｭｳ", arc({40, 0}, 40, 0, 2), 60);
  {
    // The standing cylinder: radius 40 about x = z = 40, 60 high, four
    // quarters; the last point is the first.
    Profile circle = arc({40, 40}, 40, 0, 4);
    circle.pop_back();
    out.push_back({"ｴﾝﾁｭｳ", prism({circle}, 0, 60, Along::y)});
  }
  out.push_back({"白紙", {}});  // nothing drawn: no faces

  // The tasks, in cursor steps of 20 mm.
  front("ｶﾀﾞｲ1", rect(0, 0, 80, 40), 60);
  front("ｶﾀﾞｲ2", {{0, 0}, {80, 0}, {80, 20}, {20, 20}, {20, 60}, {0, 60}}, 40);
  front("ｶﾀﾞｲ3",
        {{0, 0},
         {80, 0},
         {80, 20},
         {60, 20},
         {60, 40},
         {20, 40},
         {20, 60},
         {0, 60}},
        60);
  {
    // The block 80 x 60 x 60 with the corner x 40..80, y 20..60, z 40..60
    // (upper right front) taken out: three faces of the block become L
    // shapes, three faces line the notch.
    auto p = [](double x, double y, double z) { return Vec3{x, y, z}; };
    out.push_back(
        {"ｶﾀﾞｲ4",
         {{{p(0, 0, 0), p(80, 0, 0), p(80, 0, 60), p(0, 0, 60)}},  // bottom
          {{p(0, 0, 0), p(80, 0, 0), p(80, 60, 0), p(0, 60, 0)}},  // back
          {{p(0, 0, 0), p(0, 60, 0), p(0, 60, 60), p(0, 0, 60)}},  // left
          {{p(0, 60, 0), p(80, 60, 0), p(80, 60, 40), p(40, 60, 40),
            p(40, 60, 60), p(0, 60, 60)}},  // top
          {{p(0, 0, 60), p(80, 0, 60), p(80, 20, 60), p(40, 20, 60),
            p(40, 60, 60), p(0, 60, 60)}},  // front
          {{p(80, 0, 0), p(80, 0, 60), p(80, 20, 60), p(80, 20, 40),
            p(80, 60, 40), p(80, 60, 0)}},  // right
          {{p(40, 20, 40), p(80, 20, 40), p(80, 20, 60), p(40, 20, 60)}},
          {{p(40, 20, 40), p(80, 20, 40), p(80, 60, 40), p(40, 60, 40)}},
          {{p(40, 20, 40), p(40, 20, 60), p(40, 60, 60), p(40, 60, 40)}}}});
  }
  front("ｶﾀﾞｲ5", {{0, 0}, {80, 0}, {0, 60}}, 60);
  // The side profile (z, y) extruded along x.
  out.push_back(
      {"ｶﾀﾞｲ6", prism({{{0, 0}, {60, 0}, {60, 20}, {20, 60}, {0, 60}}}, 0, 80,
                      Along::x)});
  // The block 80 x 40, 40 deep, its upper right edge rounded with radius
  // 20 about (60, 20): a quarter from (80, 20) to (60, 40).
  front("ｶﾀﾞｲ7",
        joined({{0, 0}, {80, 0}}, joined(arc({60, 20}, 20, 0, 1), {{0, 40}})),
        40);
  {
    // The block 80 x 40 x 80 with the pocket x, z 20..60 from y = 20 up
    // through its top: the top has the pocket's rim as its hole; the pocket
    // is a box open at the top.
    std::vector<Face> faces = prism({rect(0, 0, 80, 80)}, 0, 40, Along::y);
    faces[1].push_back(loop_at(rect(20, 20, 60, 60), 40, Along::y));
    std::vector<Face> pocket = prism({rect(20, 20, 60, 60)}, 20, 40, Along::y);
    pocket.erase(pocket.begin() + 1);
    faces.insert(faces.end(), pocket.begin(), pocket.end());
    out.push_back({"ｶﾀﾞｲ8", faces});
  }
  return out;
}

std::filesystem::path samples_dir() {
  const char* other = std::getenv("WV_SAMPLES");
  return other ? other : WV_SOURCE_SAMPLES_FOR_TESTS;
}

// The segments of a model file: a first line of the centre and the count,
// then one segment a line.
std::vector<Segment3d> read_model(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::getline(in, line);
  std::istringstream head(line);
  double cx = 0, cy = 0, cz = 0, count = 0;
  head >> cx >> cy >> cz >> count;
  std::vector<Segment3d> out;
  for (int k = 0; k < static_cast<int>(count) && std::getline(in, line); ++k) {
    std::istringstream row(line);
    Segment3d s;
    if (row >> s.a.x >> s.a.y >> s.a.z >> s.b.x >> s.b.y >> s.b.z)
      out.push_back(s);
  }
  return out;
}

Vec3 v3(Point3d p) { return {p.x, p.y, p.z}; }

// The given solid's corners, each once; a loop as indices of them.
class Corners {
 public:
  explicit Corners(const std::vector<Face>& faces) {
    for (const Face& f : faces)
      for (const Loop& l : f)
        for (Vec3 p : l)
          if (index_of(p) < 0) points_.push_back(p);
  }
  int index_of(Vec3 p) const {
    for (std::size_t i = 0; i < points_.size(); ++i)
      if (length(points_[i] - p) < SAME_POINT) return static_cast<int>(i);
    return -1;
  }

 private:
  std::vector<Vec3> points_;
};

using LoopKey = std::vector<int>;
using FaceKey = std::pair<LoopKey, std::vector<LoopKey>>;

// A loop told without where it starts, which way it runs, and the points
// on its sides that are no corners of it. A point that is no corner of the
// given solid counts as a different one each time.
LoopKey key_of(const Loop& loop, const Corners& corners) {
  std::vector<Vec3> kept;
  const std::size_t n = loop.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 prev = loop[(i + n - 1) % n], next = loop[(i + 1) % n];
    if (length(cross(loop[i] - prev, next - loop[i])) >
        SAME_POINT * length(next - prev))
      kept.push_back(loop[i]);
  }
  LoopKey key;
  static int unknown = -1;
  for (Vec3 p : kept) {
    const int i = corners.index_of(p);
    key.push_back(i >= 0 ? i : unknown--);
  }
  if (key.empty()) return key;
  std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
  LoopKey back(key.rbegin(), key.rend());
  std::rotate(back.begin(), std::min_element(back.begin(), back.end()),
              back.end());
  return std::min(key, back);
}

FaceKey key_of(const Face& face, const Corners& corners) {
  FaceKey key{key_of(face[0], corners), {}};
  for (std::size_t i = 1; i < face.size(); ++i)
    key.second.push_back(key_of(face[i], corners));
  std::sort(key.second.begin(), key.second.end());
  return key;
}

std::vector<Face> found_loops(const SolidFaces& found) {
  std::vector<Face> out;
  for (const SolidFace& f : found.faces) {
    Face face;
    for (const auto& loop : f.loops) {
      Loop l;
      for (int v : loop) l.push_back(found.graph.vertices[v]);
      face.push_back(l);
    }
    out.push_back(face);
  }
  return out;
}

std::set<FaceKey> keys_of(const std::vector<Face>& faces,
                          const Corners& corners) {
  std::set<FaceKey> out;
  for (const Face& f : faces) out.insert(key_of(f, corners));
  return out;
}

// The views of the sheet, written out: front looks along -z, the plan down
// y, the right side along -x, the isometric view turned 45 degrees and
// tipped 35; the paper's x and y are along right and up.
struct View {
  const char* name;
  ViewKind kind;
  ViewFrame frame;
};

std::vector<View> views() {
  const double yaw = 45 * M_PI / 180, pitch = 35 * M_PI / 180;
  const double ct = std::cos(yaw), st = std::sin(yaw);
  const double cp = std::cos(pitch), sp = std::sin(pitch);
  return {{"front", ViewKind::front, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
          {"plan", ViewKind::plan, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
          {"right", ViewKind::right, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
          {"iso",
           ViewKind::iso,
           {{ct, 0, -st}, {-st * sp, cp, -ct * sp}, {st * cp, sp, ct * cp}}}};
}

Vec2 on_paper(const ViewFrame& f, Vec3 p) {
  return {dot(p, f.right), dot(p, f.up)};
}

// The parameter along a-b of the point of it that p lies on, if any.
std::optional<double> along(Vec2 p, Vec2 a, Vec2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  if (len2 < SAME_POINT * SAME_POINT) return std::nullopt;
  const double t =
      std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
  if (std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) > SAME_POINT)
    return std::nullopt;
  return t;
}

bool on_some(Vec2 p, const std::vector<Line2>& lines) {
  return std::any_of(lines.begin(), lines.end(), [&](const Line2& l) {
    return along(p, l.a, l.b).has_value();
  });
}

// The edges the sheet may draw in sight in a view: the wireframe's, and
// the sides between facets of a curved surface that the wireframe leaves
// out where the surface turns away (both facets on one side of it on the
// paper).
std::vector<Seg3> drawable_edges(const std::vector<Segment3d>& model,
                                 const std::vector<Face>& faces,
                                 const ViewFrame& frame) {
  std::vector<Seg3> out;
  for (const Segment3d& s : model) out.push_back({v3(s.a), v3(s.b)});
  const std::vector<Seg3> wire = out;
  auto in_wire = [&](Vec3 p) {
    return std::any_of(wire.begin(), wire.end(), [&](const Seg3& s) {
      const Vec3 d = s.b - s.a;
      const double t = std::clamp(dot(p - s.a, d) / dot(d, d), 0.0, 1.0);
      return length(s.a + t * d - p) < SAME_POINT;
    });
  };
  auto middle_of = [](const Loop& l) {
    Vec3 m{};
    for (Vec3 p : l) m = m + (1.0 / l.size()) * p;
    return m;
  };
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const Loop& l = faces[i][0];
    for (std::size_t k = 0; k < l.size(); ++k) {
      const Seg3 side{l[k], l[(k + 1) % l.size()]};
      if (in_wire(0.5 * (side.a + side.b))) continue;
      // The other facet on this side.
      for (std::size_t j = i + 1; j < faces.size(); ++j) {
        const Loop& m = faces[j][0];
        for (std::size_t q = 0; q < m.size(); ++q)
          if (test::same_segment(side, {m[q], m[(q + 1) % m.size()]})) {
            const Vec2 a = on_paper(frame, side.a), b = on_paper(frame, side.b);
            auto side_of = [&](Vec3 p) {
              const Vec2 c = on_paper(frame, p);
              return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            };
            // A facet seen edge-on (on the side's line) ends the surface too.
            if (side_of(middle_of(l)) * side_of(middle_of(m)) > -EDGE_ON)
              out.push_back(side);
          }
      }
    }
  }
  return out;
}

// What the rays say of the edges under a point of the paper: some in
// sight, some hidden, or none told (every one grazing, or no edge there).
struct Under {
  bool seen = false, hidden = false, any_edge = false;
};

// The edges counted are those along the line, not those crossing it.
Under edges_under(const Line2& line, Vec2 p, const std::vector<Seg3>& edges,
                  const test::GivenSolid& given, const ViewFrame& frame) {
  Under u;
  const double lx = line.b.x - line.a.x, ly = line.b.y - line.a.y;
  for (const Seg3& e : edges) {
    const Vec2 a = on_paper(frame, e.a), b = on_paper(frame, e.b);
    const double ex = b.x - a.x, ey = b.y - a.y;
    if (std::abs(lx * ey - ly * ex) >
        PARALLEL * std::hypot(lx, ly) * std::hypot(ex, ey))
      continue;
    const auto t = along(p, a, b);
    // An end of an edge is a point on the paper: it says nothing of a line
    // through it.
    const double len = std::hypot(ex, ey);
    if (!t || *t * len < SAME_POINT || (1 - *t) * len < SAME_POINT) continue;
    u.any_edge = true;
    const auto hidden =
        test::hidden_by_ray(given, e.a + *t * (e.b - e.a), frame);
    if (hidden) (*hidden ? u.hidden : u.seen) = true;
  }
  return u;
}

// The sheet's view against the rays: each edge's points in sight are on a
// line in sight, its hidden points on a line (hidden, or in sight where
// another edge is seen there); each line in sight has an edge in sight
// under it, each hidden line hidden edges only.
void check_sheet_view(const std::vector<Segment3d>& model,
                      const SolidFaces& found, const test::GivenSolid& given,
                      const View& view) {
  const ProjectedView sheet = project_solid_view(view.kind, model, found);
  for (const Segment3d& s : model)
    for (int k = 0; k < SAMPLES_PER_LINE; ++k) {
      const Vec3 q =
          v3(s.a) + ((k + 0.5) / SAMPLES_PER_LINE) * (v3(s.b) - v3(s.a));
      const auto hidden = test::hidden_by_ray(given, q, view.frame);
      if (!hidden) continue;
      const Vec2 p = on_paper(view.frame, q);
      if (*hidden) {
        EXPECT_TRUE(on_some(p, sheet.lines) || on_some(p, sheet.hidden))
            << "hidden, not drawn: " << q.x << " " << q.y << " " << q.z;
      } else {
        EXPECT_TRUE(on_some(p, sheet.lines))
            << "in sight, not drawn so: " << q.x << " " << q.y << " " << q.z;
      }
    }
  const std::vector<Seg3> edges =
      drawable_edges(model, given.faces, view.frame);
  auto each_point = [](const Line2& l, auto check) {
    for (int k = 0; k < SAMPLES_PER_LINE; ++k) {
      const double t = (k + 0.5) / SAMPLES_PER_LINE;
      check(Vec2{l.a.x + t * (l.b.x - l.a.x), l.a.y + t * (l.b.y - l.a.y)});
    }
  };
  for (const Line2& l : sheet.lines)
    each_point(l, [&](Vec2 p) {
      const Under u = edges_under(l, p, edges, given, view.frame);
      EXPECT_TRUE(u.any_edge)
          << "a line in sight without an edge at " << p.x << " " << p.y;
      if (u.hidden) {
        EXPECT_TRUE(u.seen)
            << "in sight over hidden edges only: " << p.x << " " << p.y;
      }
    });
  int dashed_points = 0;
  for (const Line2& l : sheet.hidden)
    each_point(l, [&](Vec2 p) {
      const Under u = edges_under(l, p, edges, given, view.frame);
      EXPECT_FALSE(u.seen) << "dashed over an edge in sight: " << p.x << " "
                           << p.y;
      EXPECT_TRUE(u.any_edge)
          << "dashed without an edge: " << p.x << " " << p.y;
      dashed_points += u.hidden;
    });
  // Hidden edges appear dashed unless an edge in sight covers every one.
  if (dashed_points == 0) {
    EXPECT_TRUE(sheet.hidden.empty());
  }
}

TEST(SampleSheets, EverySampleHasAnEntry) {
  std::set<std::string> listed;
  for (const Sample& s : samples()) listed.insert(s.file);
  for (const auto& entry : std::filesystem::directory_iterator(samples_dir()))
    EXPECT_TRUE(listed.count(entry.path().filename().string()))
        << entry.path().filename();
  EXPECT_EQ(listed.size(), 23u);  // 14 lesson models, 白紙, 8 tasks
}

TEST(SampleSheets, FacesFoundAreTheGivenOnes) {
  for (const Sample& s : samples()) {
    SCOPED_TRACE(s.file);
    const std::vector<Segment3d> model = read_model(samples_dir() / s.file);
    const SolidFaces found = find_faces(solid_segments(model));
    if (s.faces.empty()) {
      EXPECT_TRUE(found.faces.empty());
      continue;
    }
    EXPECT_TRUE(found.closed);
    EXPECT_TRUE(found.undecided.empty());
    const Corners corners(s.faces);
    EXPECT_EQ(found.faces.size(), s.faces.size());
    EXPECT_EQ(keys_of(found_loops(found), corners), keys_of(s.faces, corners));
  }
}

TEST(SampleSheets, HiddenPiecesAgreeWithRaysAgainstTheGivenFaces) {
  for (const Sample& s : samples()) {
    if (s.faces.empty()) continue;
    const std::vector<Segment3d> model = read_model(samples_dir() / s.file);
    const SolidFaces found = find_faces(solid_segments(model));
    const test::GivenSolid given{s.file, s.faces, {}};
    for (const View& view : views()) {
      SCOPED_TRACE(std::string(s.file) + " " + view.name);
      int checked = 0;
      for (const ViewPiece& p : view_pieces(found, view.frame))
        for (int k = 0; k < SAMPLES_PER_LINE; ++k) {
          const Vec3 q = p.a + ((k + 0.5) / SAMPLES_PER_LINE) * (p.b - p.a);
          const auto hidden = test::hidden_by_ray(given, q, view.frame);
          if (!hidden) continue;
          ++checked;
          EXPECT_EQ(p.hidden, *hidden) << q.x << " " << q.y << " " << q.z;
        }
      EXPECT_GT(checked, 0);
      check_sheet_view(model, found, given, view);
    }
  }
}

}  // namespace
}  // namespace wv
