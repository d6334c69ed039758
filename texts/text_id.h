// The names of the program's texts, grouped by the table (screen) that
// holds them.
#pragma once

namespace wv {

enum class TextId {
  // Main screen: header, function-key menu, bottom bar, start-up messages
  // (main_screen_texts.cpp).
  TITLE,
  MENU_ZOOM_IN,
  MENU_ZOOM_OUT,
  MENU_FRONT,
  MENU_PLAN,
  MENU_RIGHT,
  MENU_ISO,
  MENU_THIRD_ANGLE,
  MENU_DRAWING,
  MENU_LOAD,
  MENU_SAVE,
  IDLE_HINT,
  SPIN_HINT,
  IDLE_HINT_AFTER_ESC,
  NO_SUCH_FILE,
  SHOWING_DEFAULT_SOLID,

  // The label place under the picture (view_texts.cpp).
  LABEL_ISO,
  LABEL_FRONT,
  LABEL_PLAN,
  LABEL_RIGHT,
  LABEL_TURNING,
  LABEL_ZOOMING_IN,
  LABEL_ZOOMING_OUT,
  LABEL_THIRD_ANGLE,
  ARROW_RIGHT,
  ARROW_LEFT,
  ARROW_UP,
  ARROW_DOWN,

  // Drawing editor: key legend and its messages (legend_texts.cpp).
  LEGEND_X_PLUS,
  LEGEND_X_MINUS,
  LEGEND_Y_PLUS,
  LEGEND_Y_MINUS,
  LEGEND_Z_PLUS,
  LEGEND_Z_MINUS,
  LEGEND_ORIGIN,
  LEGEND_ARC,
  LEGEND_CUT_LAST,
  LEGEND_RETURN,
  LEGEND_START_POINT,
  LEGEND_END_POINT,
  LEGEND_SHIFT_ERASE,
  LEGEND_ARC_MODE,
  ARC_NOT_IN_A_PLANE,

  // File screens: load, save, delete (file_screen_texts.cpp).
  DELETE_HINT,
  DELETE_QUESTION,
  SAVE_CAPACITY,
  SAVE_PROMPT,
  SAVE_DUPLICATE,
  KEY_TAKE_BACK_CAPTION,
  KEY_ACCEPT_CAPTION,

  // The error handler's messages (error_texts.cpp).
  NO_DISK,
  INSERT_DISK,

  // The drawing key P of the third-angle display (sheet_key_texts.cpp).
  SHEET_KEY_HINT,
  LABEL_FIRST_ANGLE,
  SHEET_WRITTEN_BEFORE,
  SHEET_WRITTEN_AFTER,
  SHEET_DISK_FULL,
  SHEET_WRITE_PROTECTED,
  SHEET_NO_DISK,
  SHEET_NOT_WRITTEN,
  SHEET_NOT_MADE,
  SHEET_PAGE_USES_BUTTON,

  // The printable drawing's sheet (drawing_texts.cpp).
  DRAWING_FRONT_VIEW,
  DRAWING_PLAN_VIEW,
  DRAWING_RIGHT_VIEW,
  DRAWING_ISO_VIEW,
  DRAWING_TITLE_LABEL,
  DRAWING_SCALE_LABEL,
  DRAWING_PROJECTION_LABEL,
  DRAWING_THIRD_ANGLE,
  DRAWING_FIRST_ANGLE,
  DRAWING_NAME_LABEL,
  DRAWING_CLASS_LABEL,
  DRAWING_DATE_LABEL,
  DRAWING_UNTITLED,

  // The page's messages about imported files (page_texts.cpp).
  IMPORT_REFUSED,
  IMPORT_DRAWING_REFUSED,
  IMPORT_SAME_NAME,
  IMPORT_NOT_CONVERTED,
  IMPORT_NOT_CONVERTED_BECAUSE,
  IMPORT_NOT_STORED,
  IMPORT_CONVERTED,
  IMPORT_LOADED,
  NAME_EMPTY,
  NAME_PATH_CHARACTER,
  NAME_CONTROL_CHARACTER,
  NAME_EXTENSION,
  NAME_WILDCARD,
  NAME_BLANK_MODEL,
  NAME_NOT_SHOWN,

  COUNT  // not a text: the number of ids
};

}  // namespace wv
