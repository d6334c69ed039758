// The class server's row: the bottom row of the text screen, where the
// class client asks before the main screen is built and says what became
// of a hand-in in exercise mode.
#pragma once

#include <string>

#include "core/state.h"

namespace wv::net {

enum class RowInput { text, digits, secret_digits };

// Asks on the row: " ESC ", the prompt, then what is typed (printable
// characters and kana; BS takes the last back; a PIN's digits show as
// "*"). RETURN takes it when it is not empty (a PIN when it has all
// `length` digits); ESC gives up (false). text comes in as the
// answer to start from and goes out in UTF-8.
bool ask_on_row(App& app, TextId prompt, RowInput input, std::size_t length,
                std::string& text);
// The message on the row, shown at once; the program goes on.
void show_on_row(App& app, const std::string& message);
// The message on the row until a key is pressed (the key does nothing
// else).
void tell_on_row(App& app, const std::string& message);
// The text cut to fit the row from column `column` on.
std::string fitted(const std::string& text, int column);

}  // namespace wv::net
