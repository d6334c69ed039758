// The error handler's message box (rows 13..16 from column 20; the texts
// from column 21).
#include "texts/texts.h"

namespace wv {
namespace {

// clang-format off
constexpr TextEntry TABLE[] = {
    {TextId::NO_DISK,
     "  フロッピーディスクが入っていません！　",
     "    There is no disk in the drive!      "},
    {TextId::INSERT_DISK,
     "    ディスクを入れて、何かキーを押す。  ",
     "    Insert a disk and press any key.    "},
};
// clang-format on

}  // namespace

std::span<const TextEntry> error_texts() { return TABLE; }

}  // namespace wv
