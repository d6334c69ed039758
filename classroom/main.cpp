// wireview-class: the class server's program entry.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "classroom/api.h"
#include "classroom/growing_pool.h"
#include "classroom/lan_addresses.h"
#include "classroom/options.h"
#include "classroom/purge.h"
#include "classroom/secrets.h"
#include "classroom/site.h"

namespace {

using namespace wv::cls;

constexpr std::size_t MIN_PASSWORD_CHARS = 8;
// Threads of the server: every connection holds one while it lasts, an
// open event stream (a teacher's grid) the whole lesson; more are started
// when none is idle, up to the limit (classroom/growing_pool.h).
constexpr std::size_t SERVER_THREADS = 128;
constexpr std::size_t MAX_SERVER_THREADS = 2048;

// Prompts on stderr, which keeps stdout for the start messages, and reads one line with the
// terminal's echo off. When tcgetattr fails, standard input is no terminal and its settings are
// left alone.
std::string read_line_quietly(const char* prompt) {
  std::fprintf(stderr, "%s", prompt);
  std::fflush(stderr);
  termios old{};
  const bool tty = tcgetattr(STDIN_FILENO, &old) == 0;
  if (tty) {
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also throws away input typed before the echo went off, so stray keys do not end up
    // in the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  std::getline(std::cin, line);
  if (tty) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    std::fprintf(stderr, "\n");
  }
  return line;
}

// From the terminal twice, or once from standard input.
bool ask_password(Store& store) {
  std::string password;
  if (isatty(STDIN_FILENO)) {
    password = read_line_quietly("Teacher password: ");
    if (read_line_quietly("Once more: ") != password) {
      std::fprintf(stderr, "wireview-class: the two passwords differ\n");
      return false;
    }
  } else {
    std::getline(std::cin, password);
    // A password piped from a file with CRLF line ends keeps its carriage return after getline;
    // left in, it would go into the hash and the password as typed would not match.
    if (!password.empty() && password.back() == '\r') password.pop_back();
  }
  if (password.size() < MIN_PASSWORD_CHARS) {
    std::fprintf(stderr,
                 "wireview-class: a password has at least 8 characters\n");
    return false;
  }
  store.set_password_hash(hash_password(password));
  return true;
}

// Wall-clock milliseconds since the Unix epoch; the API and the purger both get this function, so
// they go by one clock.
std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Picks the store, makes sure a password exists, then binds, prints the addresses and serves until
// stopped. The result is the exit status.
int run(const Options& o) {
  init_secrets();
  // Declared before the server and the purger, so destroyed after them: both may use it to their
  // end.
  std::unique_ptr<Store> store = o.database.empty()
                                     ? open_sqlite_store(o.data)
                                     : open_postgres_store(o.database);
  if (o.set_password) return ask_password(*store) ? 0 : 1;
  if (store->password_hash().empty()) {
    if (!isatty(STDIN_FILENO)) {
      std::fprintf(stderr,
                   "wireview-class: no teacher password yet; set one with "
                   "wireview-class --set-password\n");
      return 1;
    }
    std::fprintf(stderr,
                 "wireview-class: the first start: choose the "
                 "teacher's password.\n");
    if (!ask_password(*store)) return 1;
  }

  ApiContext context{*store, {}, !o.tls_cert.empty(), {}, now_ms, {}};
  std::string site = o.site;
  if (site.empty() && std::filesystem::is_directory(WIREVIEW_SITE_DIR))
    site = WIREVIEW_SITE_DIR;
  if (!site.empty()) context.site = load_site(site);
  std::unique_ptr<httplib::Server> server;
  if (context.tls) {
    server = std::make_unique<httplib::SSLServer>(o.tls_cert.c_str(),
                                                  o.tls_key.c_str());
    if (!server->is_valid()) {
      std::fprintf(stderr, "wireview-class: cannot use the TLS files\n");
      return 1;
    }
  } else {
    server = std::make_unique<httplib::Server>();
  }
  server->new_task_queue = [] {
    return new GrowingPool(SERVER_THREADS, MAX_SERVER_THREADS);
  };
  install_api(*server, context);
  // Expired sessions and old failures go now and every few minutes.
  Purger purger(*store, now_ms);

  // Binding apart from listening gives the real port in time for the start messages: with port 0
  // the system picks one and bind_to_any_port returns it. A negative port stands for a failure.
  const int port = o.port == 0
                       ? server->bind_to_any_port(o.host)
                       : (server->bind_to_port(o.host, o.port) ? o.port : -1);
  if (port < 0) {
    std::fprintf(stderr, "wireview-class: cannot listen on %s:%d\n",
                 o.host.c_str(), o.port);
    return 1;
  }
  const std::string scheme = context.tls ? "https" : "http";
  std::vector<std::string> hosts;
  // A wildcard address is nothing to type into a browser, so the machine's own addresses are
  // printed in its place.
  if (o.host == "0.0.0.0" || o.host == "::") hosts = lan_addresses();
  if (hosts.empty())
    hosts.push_back(o.host == "0.0.0.0" ? "127.0.0.1" : o.host);
  std::printf(
      "wireview-class: listening on %s:%d (%s)\n", o.host.c_str(), port,
      o.database.empty() ? ("SQLite in " + o.data).c_str() : "PostgreSQL");
  for (const std::string& h : hosts)
    std::printf("students open: %s://%s:%d/\n", scheme.c_str(), h.c_str(),
                port);
  std::printf("teacher: %s://%s:%d/teacher/\n", scheme.c_str(),
              hosts[0].c_str(), port);
  // stdout is block-buffered when it goes to a pipe or file, and listen_after_bind does not return
  // while serving, so without the flush the addresses could stay unseen.
  std::fflush(stdout);

  // SIGINT and SIGTERM end the server in order: the streams close, the
  // database is closed after the last request.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  std::thread stopper([&] {
    int sig = 0;
    // Takes a blocked signal as a plain return value, so stop() runs on an ordinary thread and not
    // in a signal handler, where few calls are allowed.
    sigwait(&stop_signals, &sig);
    context.stopping = true;
    server->stop();
  });
  server->listen_after_bind();
  context.stopping = true;
  // Wake the stopper when the server ended by itself.
  kill(getpid(), SIGTERM);
  // The thread refers to locals of run, so it has to end before they go. After a stop by signal
  // the extra SIGTERM just stays pending, as it is blocked.
  stopper.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts, so that every thread leaves them to sigwait.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // Writing to a connection the client has closed then fails with EPIPE instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  std::string error;
  const auto options = parse_options(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "wireview-class: %s\n(wireview-class --help)\n",
                 error.c_str());
    // Status 2 marks a wrong command line, 1 a failure inside run.
    return 2;
  }
  if (options->help) {
    std::fputs(help_text(), stdout);
    return 0;
  }
  if (options->version) {
    std::puts("wireview-class 2.1");
    return 0;
  }
  try {
    return run(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wireview-class: %s\n", e.what());
    return 1;
  }
}
