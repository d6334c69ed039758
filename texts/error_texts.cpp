// The error handler's message box (rows 13..16 from column 20; the texts
// from column 21, top line colour 7, bottom line colour 6), one pair of
// lines per class of disk error (storage/disk_messages.h). "{}" stands for
// the error number; each line is filled up with blanks to 40 cells.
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
    {TextId::DISK_FULL_TOP,
     "        ディスクがいっぱいです！",
     "        The disk is full!       "},
    {TextId::DISK_FULL_BOTTOM,
     "     空きを作って、何かキーを押す。",
     "     Make room, then press any key."},
    {TextId::DISK_PROTECTED_TOP,
     "  ディスクかファイルが保護されています！",
     "  The disk or the file is protected!    "},
    {TextId::DISK_PROTECTED_BOTTOM,
     "     保護を外して、何かキーを押す。",
     "     Unprotect it and press a key. "},
    {TextId::DISK_NOT_FOUND_TOP,
     "  ファイルかフォルダが見つかりません！",
     "  A file or the folder is missing!    "},
    {TextId::DISK_OTHER_TOP,
     "    ディスクのエラーです！（番号 {}）",
     "    Disk error! (number {})          "},
    {TextId::DISK_PRESS_ANY_KEY,
     "            何かキーを押す。",
     "            Press any key.  "},
    // The page: another window (tab) of wireview holds the browser's
    // storage; this one writes nothing until it gets it back.
    {TextId::STORAGE_TAKEN_TOP,
     "別のウィンドウの wireview が使用中です！",
     " Another wireview window uses the files!"},
    {TextId::STORAGE_TAKEN_BOTTOM,
     "   そちらを閉じて、何かキーを押す。",
     "   Close it, then press any key.   "},
};
// clang-format on

}  // namespace

std::span<const TextEntry> error_texts() { return TABLE; }

}  // namespace wv
