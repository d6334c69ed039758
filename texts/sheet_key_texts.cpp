// The printable drawing on the third-angle display (f･7): the key hint in
// the bottom bar (from column 44, in the bar's colour), the first-angle
// label at the label place, and the messages of row 24 (the rest of the
// row is blanked behind them). The written file's name goes between
// SHEET_WRITTEN_BEFORE and SHEET_WRITTEN_AFTER.
#include "texts/texts.h"

namespace wv {
namespace {

// clang-format off
constexpr TextEntry TABLE[] = {
    {TextId::SHEET_KEY_HINT,
     "P:図面PDF  SHIFT+P:第一角法/第三角法",
     "P:drawing PDF  SHIFT+P:1st/3rd angle"},
    // The page makes its drawing with the button below the screen.
    {TextId::SHEET_KEY_HINT_PAGE,
     "図面:ﾎﾞﾀﾝ  SHIFT+P:第一角法/第三角法",
     "Drawing:button SHIFT+P:1st/3rd angle"},
    {TextId::LABEL_FIRST_ANGLE,
     "第一角法",
     "1stAngle"},
    {TextId::SHEET_WRITTEN_BEFORE,
     " 図面を ",
     " Saved: "},
    {TextId::SHEET_WRITTEN_AFTER,
     " に書きました。",
     " (the drawing)."},
    {TextId::SHEET_DISK_FULL,
     " ディスクがいっぱいで図面を書けません。",
     " The disk is full: no drawing written. "},
    {TextId::SHEET_WRITE_PROTECTED,
     " ディスクが書き込み禁止で図面を書けません。",
     " The disk is write-protected: no drawing.  "},
    {TextId::SHEET_NO_DISK,
     " ディスクが入っていないので図面を書けません。",
     " No disk in the drive: no drawing written.   "},
    {TextId::SHEET_NOT_WRITTEN,
     " 図面を書けませんでした。",
     " The drawing not written."},
    {TextId::SHEET_NOT_MADE,
     " 図面を作れませんでした。",
     " The drawing not made.   "},
    {TextId::SHEET_PAGE_USES_BUTTON,
     " 図面は「印刷用の図面」ボタンで作ります。",
     " Make drawings with \"Printable drawing\". "},
};
// clang-format on

}  // namespace

std::span<const TextEntry> sheet_key_texts() { return TABLE; }

}  // namespace wv
