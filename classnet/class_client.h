// wireview --class=URL: the desktop program as a student of a class server
// (wireview-class). Before the main screen it asks on the bottom row for
// the class code, the name and the PIN, joins, and starts exercise mode
// with the task the student picks (or the one of /Q name), read from the
// server and kept in memory only (it is in none of the student's files).
// Then every K is reported as a check and every H as a hand-in, through
// the outbox (classnet/outbox.h): a report the server does not answer is
// sent with the next report, by the retrier (classnet/retry.h) once the
// server answers again, or at the next start; the server stores it once.
#pragma once

#include <string>

#include "core/state.h"

namespace wv::net {

// Installs the task source and the exercise listener on the program.
// outbox_path: the outbox file ("" for the user's data folder).
void attach_class_client(App& app, const std::string& url,
                         const std::string& outbox_path = {});

}  // namespace wv::net
