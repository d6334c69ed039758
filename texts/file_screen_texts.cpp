// The file screens: the delete screen's hint and question, the save
// screen's prompt and refusals and the two command keys of its keyboard.
// (The names in the lists are the disk's own and are shown as they are.)
#include "texts/texts.h"

namespace wv {
namespace {

// clang-format off
constexpr TextEntry TABLE[] = {
    // Below the delete grid, between two rules of 53 "-".
    {TextId::DELETE_HINT,
     "  削除したいデータの名前の上でリターンキーをおそう!",
     "  Press RETURN on the name of the model to delete! "},
    // Row 15, behind the name (from column 29 for a name of up to 8 cells).
    {TextId::DELETE_QUESTION, "を削除しますか？<Y/N>", ": delete it? <Y/N>   "},
    // Row 23: 100 model files on the disk.
    {TextId::SAVE_CAPACITY,
     "              これ以上、プログラムを保存できません！",
     "              No more models can be saved!          "},
    // Row 6, column 47.
    {TextId::SAVE_PROMPT,
     "保存名を８文字以内で入力しよう。",
     "Name the model: 8 characters max"},
    // Row 11, column 49; wiped with 28 blanks.
    {TextId::SAVE_DUPLICATE,
     "同じ名前では保存できません！",
     "A model of that name exists!"},
    // Keys 59 and 60 of the on-screen keyboard (column 38, rows 9 and 11).
    {TextId::KEY_TAKE_BACK_CAPTION, "戻る", "Back"},
    {TextId::KEY_ACCEPT_CAPTION,    "ＯＫ", " OK "},
};
// clang-format on

}  // namespace

std::span<const TextEntry> file_screen_texts() { return TABLE; }

}  // namespace wv
