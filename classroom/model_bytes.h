// A model file received over the network, read with the program's own
// model reader from memory (a DXF drawing is converted in a private folder
// of the server's making; the request names nothing on the disk), and
// written back as wireview writes it.
#pragma once

#include <optional>
#include <string>

#include "model/wire_model.h"

namespace wv::cls {

enum class ModelProblem { none, too_many_segments, unreadable };

struct ReadModel {
  ModelProblem problem = ModelProblem::none;
  WireModel model;
  std::string bytes;  // the model as wireview writes it
};

// At most MAX_SEGMENTS segments (by the count of the header record).
ReadModel read_model_bytes(const std::string& bytes);
// A DXF drawing converted as dxf2wire --all-entities does; nothing when
// the converter refuses it (why in reason).
std::optional<ReadModel> convert_dxf_bytes(const std::string& dxf,
                                           std::string& reason);

}  // namespace wv::cls
