// The places of the text screen that more than one screen writes to: the
// header row, the bottom bar and its hints, the view label.
#pragma once

namespace wv {

constexpr int HEADER_ROW = 1;
constexpr int BOTTOM_ROW = 25;
// Where the header and the bottom bar start and the ESC hint stands.
constexpr int FIRST_COLUMN = 1;
// The hint of the bottom bar (what the keys do, the counts of a check).
constexpr int BAR_HINT_COLUMN = 30;
// The hint of the spin, after the ESC hint.
constexpr int SPIN_HINT_COLUMN = 6;
// The view label: the name of a standard view, the spin's arrow, the
// label of a running handler.
constexpr int LABEL_ROW = 23;
constexpr int LABEL_COLUMN = 59;

}  // namespace wv
