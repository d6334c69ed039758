// The outbox sent again while the program runs: a server that refuses
// (503) and then answers gets every waiting report once; another server's
// reports stay in the outbox.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "classnet/outbox.h"
#include "classnet/retry.h"

namespace wv::net {
namespace {

namespace fs = std::filesystem;

// The report's id in the body the client sends.
std::string id_of(const std::string& body) {
  // In {"id":"a1"} the key starts at 1 and is 6 long, so the value runs from 7 to the quote at 9:
  // two characters. An id holding an escaped quote would be cut there.
  const std::string key = "\"id\":\"";
  const std::size_t at = body.find(key);
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size();
  return body.substr(from, body.find('"', from) - from);
}

TEST(Retrier, WaitingReportsGoOnceTheServerAnswersAgain) {
  const fs::path dir = fs::temp_directory_path() /
                       ("wv-retry-" + std::to_string(std::random_device{}()));
  const std::string path = (dir / "class-outbox").string();

  httplib::Server server;
  std::mutex mutex;
  std::map<std::string, int> stored;
  // The first two posts see 2 and 1 and are refused; the third sees 0 and is stored. Atomic,
  // because handlers run on the server's threads.
  std::atomic<int> refusals{2};
  server.Post("/api/reports",
              [&](const httplib::Request& req, httplib::Response& res) {
                if (refusals-- > 0) {
                  res.status = 503;  // a full disk: later
                  return;
                }
                std::lock_guard lock(mutex);
                ++stored[id_of(req.body)];
                res.set_content("{\"stored\":true}", "application/json");
              });
  // Bound before the thread starts, so the port is known for the url the reports are queued under.
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread listening([&server] { server.listen_after_bind(); });
  const std::string url = "http://127.0.0.1:" + std::to_string(port);

  Outbox box(path);
  ASSERT_TRUE(box.add({"a1", url, "t", "cube", "check", "AA=="}));
  ASSERT_TRUE(box.add({"b2", url, "t", "cube", "hand-in", "AA=="}));
  ASSERT_TRUE(
      box.add({"c3", "http://127.0.0.1:9", "t", "cube", "check", "AA=="}));
  {
    // The block ends the retrier while the server still listens; only then is the server stopped.
    Retrier retrier(url, path, std::chrono::milliseconds(20));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // One report left is the goal, not none: c3 belongs to another url. The deadline keeps a
    // failure from hanging the test.
    while (box.all().size() > 1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  server.stop();
  listening.join();
  fs::remove_all(dir);

  // Read without the lock, since the listening thread has been joined. A report sent twice would
  // count 2, and c3 sent here would add a third key.
  EXPECT_EQ(stored, (std::map<std::string, int>{{"a1", 1}, {"b2", 1}}));
  EXPECT_LE(refusals.load(), 0);
}

}  // namespace
}  // namespace wv::net
