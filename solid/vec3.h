// Points and directions in model millimetres (model/vec3.h), and the
// few operations the solid's geometry adds.
#pragma once

#include "model/vec3.h"

namespace wv {

inline Vec3 unit(Vec3 a) {
  const double l = length(a);
  return l > 0 ? (1 / l) * a : Vec3{};
}

struct Seg3 {
  Vec3 a, b;
};

}  // namespace wv
