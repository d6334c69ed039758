// The main screen: the header's title, the function-key menu, the hints of
// the bottom bar and the messages of the start-up. The names of keys (ESC,
// SPACE, SHIFT, RETURN, BS) are the keyboard's own in both languages; the
// " ESC " hint alone is printed by the screens themselves.
#include "texts/texts.h"

namespace wv {
namespace {

// clang-format off
constexpr TextEntry TABLE[] = {
    {TextId::TITLE,
     "ワイヤーフレーム立体モデラー  wireview  Version 2.1A",
     "3-D Wireframe Solid Modeller  wireview  Version 2.1A"},
    // Ten cells each, rows 3..13 at columns 1 and 71.
    {TextId::MENU_ZOOM_IN,     "f･1 拡大  ", "f･1 Zoom+ "},
    {TextId::MENU_ZOOM_OUT,    "f･2 縮小  ", "f･2 Zoom- "},
    {TextId::MENU_FRONT,       "f･3 正面  ", "f･3 Front "},
    {TextId::MENU_PLAN,        "f･4 平面  ", "f･4 Plan  "},
    {TextId::MENU_RIGHT,       "f･5 右側面", "f･5 Right "},
    {TextId::MENU_ISO,         "f･6 等角図", "f･6 Iso   "},
    {TextId::MENU_THIRD_ANGLE, "f･7 三角法", "f･7 3-View"},
    {TextId::MENU_DRAWING,     "f･8 作図  ", "f･8 Draw  "},
    {TextId::MENU_LOAD,        "f･9 呼出  ", "f･9 Load  "},
    {TextId::MENU_SAVE,        "f10 保存  ", "f10 Save  "},
    // Row 25: from column 30 while idle, from column 6 while spinning.
    {TextId::IDLE_HINT,
     "      SPACE  回転      ",
     "      SPACE  Spin      "},
    {TextId::SPIN_HINT,
     "                            SPACE  回転方向変更                            ",
     "                          SPACE  Change direction                          "},
    {TextId::IDLE_HINT_AFTER_ESC,
     "     SPACE  回転     ",
     "     SPACE  Spin     "},
    // After the name of a command-line word that names no file.
    {TextId::NO_SUCH_FILE,
     " というファイルはありません。",
     " : there is no such file.    "},
    // The window's title while kana mode is on: "wireview - NAME [カナ]".
    {TextId::WINDOW_KANA_NOTE, " [カナ]", " [Kana]"},
    // F12 in the window, for a few seconds on row 25: "{}" the file's name;
    // a full or write-protected disk gets the error handler's top line.
    {TextId::WINDOW_SCREENSHOT_WRITTEN,
     " 画面を {} に書きました。",
     " Screen saved as {}.     "},
    {TextId::WINDOW_SCREENSHOT_FAILED,
     " 画面を保存できませんでした。  ",
     " The screen could not be saved."},
    {TextId::SHOWING_DEFAULT_SOLID,
     " デフォルトの立体データを表示します。",
     " Showing the built-in default solid. "},
};
// clang-format on

}  // namespace

std::span<const TextEntry> main_screen_texts() { return TABLE; }

}  // namespace wv
