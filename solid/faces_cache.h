// The faces of the last wireframe asked for, found again only when the
// wireframe changes (the screen asks at every frame).
#pragma once

#include <algorithm>
#include <vector>

#include "solid/faces.h"

namespace wv {

class FacesCache {
 public:
  const SolidFaces& of(const std::vector<Seg3>& segments) {
    auto same = [](const Seg3& p, const Seg3& q) {
      return p.a.x == q.a.x && p.a.y == q.a.y && p.a.z == q.a.z &&
             p.b.x == q.b.x && p.b.y == q.b.y && p.b.z == q.b.z;
    };
    if (!valid_ || segments.size() != key_.size() ||
        !std::equal(segments.begin(), segments.end(), key_.begin(), same)) {
      key_ = segments;
      faces_ = find_faces(segments);
      valid_ = true;
    }
    return faces_;
  }

 private:
  std::vector<Seg3> key_;
  SolidFaces faces_;
  bool valid_ = false;
};

}  // namespace wv
