// DXF R12 files, written without any library: the drawing sheet as 2D
// entities on one layer per view and for the border, title block,
// dimensions and grid; the model itself as 3D LINEs, which dxf2wire reads
// back.
#pragma once

#include <string>
#include <vector>

#include "drawing/geometry.h"
#include "drawing/sheet.h"

namespace wv {

// LINEs, CIRCLEs, SOLIDs (the arrowheads) and TEXTs (Shift-JIS, code page
// ANSI_932) in mm on the paper.
std::string sheet_dxf(const Sheet& sheet);
// One 3D LINE per segment on the layer MODEL, coordinates in model mm
// written so that they read back exactly.
std::string model_dxf(const std::vector<Segment3d>& model);

}  // namespace wv
