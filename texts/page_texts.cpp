// The page's messages about the files brought into it (shown in the page's
// status line, not on the text plane, so their lengths are free). {file},
// {name}, {other} and {why} stand for the user's file name, the model name
// it gives, the name of a model already stored, and the reason.
#include "texts/texts.h"

namespace wv {
namespace {

// clang-format off
constexpr TextEntry TABLE[] = {
    {TextId::IMPORT_REFUSED,
     "「{file}」は読み込めません。{why}",
     "\"{file}\" cannot be loaded. {why}"},
    {TextId::IMPORT_DRAWING_REFUSED,
     "「{file}」は読み込めません（モデル名「{name}」）。{why}",
     "\"{file}\" cannot be loaded (model name \"{name}\"). {why}"},
    {TextId::IMPORT_SAME_NAME,
     "「{file}」は読み込めません。同じ名前のモデル「{other}」があります。"
     "先に削除してください。",
     "\"{file}\" cannot be loaded: there is a model of the same name, "
     "\"{other}\". Delete it first."},
    {TextId::IMPORT_NOT_CONVERTED,
     "「{file}」を変換できませんでした。",
     "\"{file}\" could not be converted."},
    {TextId::IMPORT_NOT_CONVERTED_BECAUSE,
     "「{file}」を変換できませんでした（{why}）。",
     "\"{file}\" could not be converted ({why})."},
    {TextId::IMPORT_NOT_STORED,
     "「{file}」を保存できませんでした。",
     "\"{file}\" could not be stored."},
    {TextId::IMPORT_CONVERTED,
     "「{file}」を変換して、モデル「{name}」にしました（{summary}）。",
     "\"{file}\" was converted into the model \"{name}\" ({summary})."},
    // The summary of a conversion: the segments, then what was left out.
    {TextId::IMPORT_SEGMENTS, "線分 {n} 本", "{n} segments"},
    {TextId::IMPORT_DUPLICATES,
     "、重なる線 {n} 本を除く",
     ", without {n} overlapping lines"},
    {TextId::IMPORT_PASSED_OVER,
     "、変換しない要素 {n} 個",
     ", {n} elements not converted"},
    {TextId::IMPORT_FIRST_SEGMENTS_SHOWN,
     "表示されるのは最初の 1000 本です。",
     " Only the first 1000 are shown."},
    {TextId::IMPORT_LOADED,
     "モデル「{name}」を読み込みました。",
     "The model \"{name}\" was loaded."},
    // Why a name cannot be a model's (page/model_names.h).
    {TextId::NAME_EMPTY, "名前がありません。", "The name is empty."},
    {TextId::NAME_PATH_CHARACTER,
     "ファイル名に使えない文字（/ や \\）があります。",
     "The name holds a character a file name cannot (/ or \\)."},
    {TextId::NAME_CONTROL_CHARACTER,
     "名前に制御文字があります。",
     "The name holds a control character."},
    {TextId::NAME_EXTENSION,
     "モデルのファイル名には拡張子（.）を付けられません。"
     "DXF の図面は .dxf の名前のまま読み込めます。",
     "A model's file name has no extension (.). "
     "DXF drawings load with their .dxf names."},
    {TextId::NAME_WILDCARD,
     "ファイル名に * や ? は使えません。",
     "A file name cannot hold * or ?."},
    {TextId::NAME_BLANK_MODEL,
     "「白紙」は白紙のモデルを表す名前なので使えません。",
     "\"白紙\" is the name of the blank model and cannot be used."},
    {TextId::NAME_NOT_SHOWN,
     "画面に出せない文字があります。",
     "The name holds a character the screen cannot show."},
};
// clang-format on

}  // namespace

std::span<const TextEntry> page_texts() { return TABLE; }

}  // namespace wv
