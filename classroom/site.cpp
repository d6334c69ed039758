/*
 * Serves static pages from memory. load_site reads a folder once into a map from URL path to bytes
 * and content type, and the route looks each request up first in the built-in pages, then in that
 * map. Files changed on disk later are not seen until load_site runs again.
 */
#include "classroom/site.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wv::cls {
namespace {

// The comparison is case-sensitive, so ".PNG" falls through to the general type. Browsers refuse
// module scripts without a JavaScript type and streaming WebAssembly without application/wasm.
std::string type_of(const std::filesystem::path& p) {
  const std::string ext = p.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js" || ext == ".mjs") return "text/javascript; charset=utf-8";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".json" || ext == ".webmanifest") return "application/json";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".png") return "image/png";
  return "application/octet-stream";
}

}  // namespace

Site load_site(const std::string& folder) {
  namespace fs = std::filesystem;
  Site site;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error), end;
  if (error) throw std::runtime_error("cannot read " + folder);
  for (; it != end; it.increment(error)) {
    if (error) throw std::runtime_error("cannot read " + folder);
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // generic_string puts forward slashes on every platform, as URLs need: "www/js/app.js" under
    // "www" is stored as "/js/app.js".
    const std::string rel = fs::relative(it->path(), folder).generic_string();
    site["/" + rel] = {bytes.str(), type_of(it->path())};
  }
  return site;
}

void install_site_routes(httplib::Server& server, ApiContext& c) {
  // This pattern matches every GET path and httplib tries handlers in the order they were added,
  // so more specific GET routes must be installed earlier. The handler keeps a reference to c,
  // which must outlive the server's use of it.
  server.Get(R"(/(.*))",
             [&c](const httplib::Request& req, httplib::Response& res) {
               std::string path = req.path;
               if (path == "/") {
                 res.set_redirect("/class/");
                 return;
               }
               if (path == "/teacher") path = "/teacher/";
               // A folder path means its index page: "/teacher" becomes "/teacher/" and then
               // "/teacher/index.html". Other folders need the closing slash in the request.
               if (!path.empty() && path.back() == '/') path += "index.html";
               const Site& pages = built_in_pages();
               auto it = pages.find(path);
               // A built-in page wins over a site file with the same path.
               if (it == pages.end()) {
                 it = c.site.find(path);
                 if (it == c.site.end()) {
                   send_error(res, 404, "not found");
                   return;
                 }
               }
               res.set_content(it->second.bytes, it->second.type);
             });
}

}  // namespace wv::cls
