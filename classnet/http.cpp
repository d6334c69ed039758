/*
 * Sends blocking requests over one curl handle that lives as long as its HttpClient. get and
 * post_json both end in send, which sets every option afresh and returns status 0 with an empty
 * body when no full answer came. The handle is changed by each request, so a client serves one
 * thread at a time; the retrier's thread makes its own.
 */
#include "classnet/http.h"

#include <curl/curl.h>

#include <mutex>

namespace wv::net {
namespace {

// A server that is there answers at once; one that is not must not hold the
// student's screen for long.
constexpr long CONNECT_SECONDS = 3;
constexpr long REQUEST_SECONDS = 15;
// A task is at most 1000 segments of a few dozen bytes.
constexpr std::size_t MAX_ANSWER_BYTES = 1 << 20;

// Clients are made on more than one thread, and curl's global set-up must run once before any
// handle is used.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t take_bytes(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  const size_t n = size * count;
  // curl takes a count other than n as a write error, so an oversized answer reaches the caller as
  // status 0, not as a shortened body.
  if (body->size() + n > MAX_ANSWER_BYTES) return 0;  // ends the transfer
  body->append(data, n);
  return n;
}

}  // namespace

HttpClient::HttpClient(std::string base) : base_(std::move(base)) {
  global_init();
  while (!base_.empty() && base_.back() == '/') base_.pop_back();
  curl_ = curl_easy_init();
}

HttpClient::~HttpClient() {
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

HttpAnswer HttpClient::get(const std::string& path, const std::string& token) {
  return send(path, nullptr, token);
}

HttpAnswer HttpClient::post_json(const std::string& path,
                                 const std::string& json,
                                 const std::string& token) {
  return send(path, &json, token);
}

HttpAnswer HttpClient::send(const std::string& path, const std::string* json,
                            const std::string& token) {
  HttpAnswer answer;
  CURL* curl = static_cast<CURL*>(curl_);
  if (!curl) return answer;
  // Drops the last request's options but keeps its open connection. Without it a GET after a POST
  // would still carry the old body.
  curl_easy_reset(curl);
  const std::string url = base_ + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Time limits must work without signals, since another thread may be sending too.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, CONNECT_SECONDS);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, REQUEST_SECONDS);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_bytes);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  curl_slist* headers = nullptr;
  const std::string bearer = "Authorization: Bearer " + token;
  if (!token.empty()) headers = curl_slist_append(headers, bearer.c_str());
  if (json) {
    headers = curl_slist_append(headers, "Content-Type: application/json");
    // curl keeps only the pointer, so json must live until the transfer ends. The size is given
    // apart, so no NUL is searched for.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, json->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(json->size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  const CURLcode result = curl_easy_perform(curl);
  // CURLE_OK means only that an answer arrived; a 404 or 503 comes this way too.
  if (result == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  } else {
    answer.status = 0;
    answer.body.clear();
  }
  curl_slist_free_all(headers);
  return answer;
}

// "a/b c" becomes "a%2Fb%20c", so a slash in a name does not split the path.
std::string path_segment(const std::string& text) {
  global_init();
  char* escaped =
      curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  if (!escaped) return {};
  std::string out(escaped);
  curl_free(escaped);
  return out;
}

}  // namespace wv::net
