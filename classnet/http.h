// HTTP to the class server through libcurl: one request at a time, with
// the student's token, short time limits (a class server is on the
// school's network).
#pragma once

#include <string>

namespace wv::net {

struct HttpAnswer {
  long status = 0;  // 0: no answer (no connection, a time limit)
  std::string body;
};

class HttpClient {
 public:
  // base: "http://host:port" (a trailing "/" is dropped).
  explicit HttpClient(std::string base);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpAnswer get(const std::string& path, const std::string& token = {});
  HttpAnswer post_json(const std::string& path, const std::string& json,
                       const std::string& token = {});
  const std::string& base() const { return base_; }

 private:
  HttpAnswer send(const std::string& path, const std::string* json,
                  const std::string& token);
  std::string base_;
  void* curl_;
};

// One path segment percent-encoded (a name with "/" or blanks).
std::string path_segment(const std::string& text);

}  // namespace wv::net
