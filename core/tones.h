// The tones that mark the program's actions, in one table: the pitch in Hz
// and the length in clock ticks of 1/18.2 s.
#pragma once

#include <array>

#include "platform/services/platform.h"

namespace wv {

struct Tone {
  float frequency;
  float ticks;
};

// A screen, a list or a file screen opens or closes; a new name is taken.
constexpr Tone SCREEN_TONE{4000, 1};
// The highlight moves; a character is taken back; a name is refused; the
// spin stops; BS takes back a segment.
constexpr Tone HIGHLIGHT_TONE{100, 1};
// A screen or the save is cancelled with ESC.
constexpr Tone CANCEL_TONE{500, 1};
// A key of the name entry's keyboard.
constexpr Tone LETTER_TONE{400, 1};
// SPACE changes the spin's direction.
constexpr Tone SPACE_TONE{1000, 1};
// The cursor goes back to the origin.
constexpr Tone ORIGIN_TONE{1000, 5};
// RETURN enters a point of the drawing editor.
constexpr Tone POINT_TONE{2000, 1};
// A segment, an arc leg or an arc the editor refuses.
constexpr Tone REFUSAL_TONE{500, 3};
// Arc mode switched off.
constexpr Tone ARC_OFF_TONE{3000, 5};
// The answer to the question of the delete screen.
constexpr Tone DELETE_TONE{5000, 5};
// Drawing mode switched on.
constexpr std::array<Tone, 4> DRAWING_ON_TONES{
    {{1000, 2}, {4000, 2}, {2000, 2}, {5000, 5}}};
// Arc mode switched on: a falling run.
constexpr std::array<Tone, 5> ARC_ON_TONES{
    {{4000, 2}, {3500, 2}, {3000, 2}, {2500, 2}, {2000, 2}}};
// The third-angle display has laid its views out; it sounds twice when it
// ends.
constexpr std::array<Tone, 2> VIEWS_READY_TONES{{{3000, 1}, {4000, 1}}};
// The click of a frame: the pitch falls with the zoom (this pitch divided
// by the scale, to the nearest Hz).
constexpr float FRAME_CLICK_PITCH = 1200;
constexpr float FRAME_CLICK_TICKS = 0.2f;

inline void sound(Platform& sys, Tone t) { sys.tone(t.frequency, t.ticks); }

template <std::size_t N>
void sound(Platform& sys, const std::array<Tone, N>& tones) {
  for (const Tone& t : tones) sound(sys, t);
}

}  // namespace wv
