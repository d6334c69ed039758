// The window backend: the composed screen in an SDL window, host keys as
// key events, the beeper through SDL audio, real time.
//
// Keys of the host that the program does not see: Alt+Enter switches
// between window and full screen; F12 saves the screen as
// wireview-0001.png, wireview-0002.png, ... in the current directory.
// STOP is Pause/Break or End; Scroll Lock or Insert switch kana mode.
// The picture is drawn at a whole scale (nearest neighbour) or, fitted, at
// any scale with sharp pixels (see platform/picture_layout.h).
#pragma once

#include <memory>
#include <string>

#include "platform/services/backend.h"

namespace wv {

// The window-only host options (--scale=N, --scale=fit, --fullscreen,
// --mute).
struct SdlOptions {
  int scale = 2;             // the window shows each pixel as scale x scale
  bool scale_given = false;  // --scale=N was asked for (not the default)
  // --scale=fit: the picture as large as the window allows, whole scale or
  // not; the window opens as large as the screen allows. Full screen fits
  // the picture unless --scale=N was given.
  bool fit = false;
  bool fullscreen = false;  // start in full screen
  bool mute = false;        // no sound (no audio device is opened)
  // Behind the window's title while kana mode is on, in the language of
  // the screens.
  std::string kana_note = " [カナ]";
  // What F12 says on row 25 for a few seconds, in the language of the
  // screens: "{}" stands for the file's name; a full disk and a
  // write-protected one get a message of their own.
  std::string screenshot_written = " 画面を {} に書きました。";
  std::string screenshot_disk_full = "        ディスクがいっぱいです！";
  std::string screenshot_protected = "  ディスクかファイルが保護されています！";
  std::string screenshot_failed = " 画面を保存できませんでした。  ";
};

// Open the window (and the audio device unless muted). nullptr when no
// window can be opened, with the reason in one line in error; a missing
// audio device only silences the beeper.
std::unique_ptr<Backend> make_sdl_backend(const SdlOptions& options,
                                          std::string& error);

}  // namespace wv
