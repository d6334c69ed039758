// The sample models of samples/: solids for a first lesson and exercises,
// each inside the default work cube (0..100 mm on every axis), their
// corners on the default grid of 20 mm where the shape allows.
#pragma once

#include <string>
#include <vector>

#include "model/wire_model.h"

namespace wv {

struct SampleModel {
  std::string name;  // the file name: half-width katakana, at most 8
  WireModel model;
};

// Every sample, the blank sheet 白紙 last.
std::vector<SampleModel> sample_models();

}  // namespace wv
