// The linetypes of centre and chain lines (long dash and dots): axes,
// symmetry lines and pitch circles, which are not edges of a part. Dashed
// (hidden) lines are edges and are not among them.
#pragma once

#include <string_view>

namespace wv {

// True for CENTER, CENTER2, CENTERX2, DASHDOT, DIVIDE, PHANTOM and their
// variants, CHAIN, the ISO 128 chain types (ACAD_ISO04W100 to 06, 08 to
// 15) and the JIS ones (JIS_08_*, JIS_09_*); the case does not matter.
bool is_centre_linetype(std::string_view name);

}  // namespace wv
