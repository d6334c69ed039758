// The receiver of the straight edges a converter finds, and a pen that
// draws connected edges through a map to world coordinates.
#pragma once

#include "dxf2wire/affine.h"

namespace wv {

class EdgeOut {
 public:
  virtual ~EdgeOut() = default;
  // One edge in world coordinates (of the drawing, before --z-up and
  // --fit).
  virtual void edge(Vec3 a, Vec3 b) = 0;
};

class EdgePath {
 public:
  EdgePath(const Affine& to_world, EdgeOut& out)
      : to_world_(to_world), out_(out) {}
  // Points in the entity's own coordinates.
  void move_to(Vec3 p) { last_ = to_world_.apply(p); }
  void line_to(Vec3 p) {
    const Vec3 next = to_world_.apply(p);
    out_.edge(last_, next);
    last_ = next;
    ++count;
  }
  void edge(Vec3 a, Vec3 b) {
    move_to(a);
    line_to(b);
  }
  long count = 0;  // edges drawn

 private:
  const Affine& to_world_;
  EdgeOut& out_;
  Vec3 last_;
};

}  // namespace wv
