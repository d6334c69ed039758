// The receiver of the straight edges a converter finds, and a pen that
// draws connected edges through a map to world coordinates.
#pragma once

#include "dxf2wire/entities/affine.h"

namespace wv {

class EdgeOut {
 public:
  virtual ~EdgeOut() = default;
  // One edge in world coordinates (of the drawing, before --z-up and
  // --fit).
  virtual void edge(Vec3 a, Vec3 b) = 0;
  // True once the receiver takes no more edges (the run's budget is
  // spent): the drawing of a curve or polyline stops there.
  virtual bool full() const { return false; }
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
  bool stopped() const { return out_.full(); }
  long count = 0;  // edges drawn

 private:
  const Affine& to_world_;
  EdgeOut& out_;
  Vec3 last_;
};

}  // namespace wv
