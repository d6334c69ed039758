// The outbox of the class reports the server has not answered yet: a small
// file in the user's wireview data folder, one line per report under its
// id, rewritten whole (a fresh file renamed over the old one) and locked
// while it changes, so a report stays until the server has answered it and
// is sent once.
#pragma once

#include <string>
#include <vector>

namespace wv::net {

struct QueuedReport {
  std::string id;      // chosen here, 32 hex digits; the server's key
  std::string server;  // the address of --class
  std::string token;   // the student's
  std::string task;
  std::string kind;   // "check" or "hand-in"
  std::string model;  // the model file, base64
};

class Outbox {
 public:
  explicit Outbox(std::string path);
  // False when the file cannot be written (the report is then not kept).
  bool add(const QueuedReport& report);
  // Oldest first.
  std::vector<QueuedReport> all() const;
  bool remove(const std::string& id);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// $XDG_DATA_HOME/wireview/class-outbox, else ~/.local/share/wireview/...;
// "" without a home.
std::string default_outbox_path();

// Bytes in base64 (the model of a report).
std::string base64_of(const std::string& bytes);

// A fresh report id.
std::string new_report_id();

}  // namespace wv::net
