// The class server's row (--class): the questions on the bottom row before
// the main screen is built (class code, name, PIN, the task's number),
// what the join gives, and the answer to a hand-in on the bottom row in
// exercise mode. A reason the server gives is put behind the texts that
// end in a colon.
#include "texts/texts.h"

namespace wv {
namespace {

// clang-format off
constexpr TextEntry TABLE[] = {
    {TextId::CLASS_ROW_ESC,         " ESC ",                              " ESC "},
    {TextId::CLASS_ASK_CODE,        " クラスコード ",                     " Class code   "},
    {TextId::CLASS_ASK_NAME,        " 名前 ",                             " Name "},
    {TextId::CLASS_ASK_PIN,         " 暗証番号(数字4桁) ",                " PIN (4 digits)    "},
    {TextId::CLASS_ASK_TASK,        " 課題の番号  ",                      " Task number "},
    {TextId::CLASS_JOINING,         " 接続中 ",                           " Joining"},
    {TextId::CLASS_UNREACHABLE,     " サーバーにつながりません ",         " No answer from the server"},
    {TextId::CLASS_WRONG_PIN,       " 暗証番号が違います ",               " The PIN is wrong   "},
    {TextId::CLASS_UNKNOWN_CLASS,   " そのクラスはありません ",           " There is no such class "},
    {TextId::CLASS_JOIN_REFUSED,    " 参加できませんでした：",            " Not joined:           "},
    {TextId::CLASS_NO_OPEN_TASK,    " 開いている課題がありません ",       " The class has no open task "},
    {TextId::CLASS_NO_SUCH_TASK,    " その課題はありません ",             " No such open task    "},
    {TextId::CLASS_HANDED_IN,       " 提出しました ",                     " Handed in    "},
    {TextId::CLASS_HAND_IN_REFUSED, " 提出できませんでした：",            " Not handed in:        "},
    {TextId::CLASS_HAND_IN_QUEUED,  " 送れませんでした　あとで送ります ", " Not sent yet: kept, sent later   "},
};
// clang-format on

}  // namespace

std::span<const TextEntry> class_texts() { return TABLE; }

}  // namespace wv
