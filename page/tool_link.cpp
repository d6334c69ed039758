/*
 * Hands a tool request to the page's script and brings its answer back: run_tool waits in
 * page_run_tool, which awaits Module.wvPage.runTool on a copy of the request's bytes and puts the
 * answer in a block from _malloc.
 */
#include "page/tool_link.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

// clang-format off
EM_ASYNC_JS(unsigned char*, page_run_tool,
            (int job, const unsigned char* request, int size, int* answer_size), {
  const answer = await Module.wvPage.runTool(job, HEAPU8.slice(request, request + size));
  HEAP32[answer_size >> 2] = 0;
  if (!answer || answer.length === 0) return 0;
  const heap = _malloc(answer.length);
  if (!heap) return 0;
  HEAPU8.set(answer, heap);
  HEAP32[answer_size >> 2] = answer.length;
  return heap;
});
// clang-format on

namespace wv {

std::string run_tool(ToolJob job, const std::string& request) {
  int size = 0;
  // The block belongs to this side once the call returns, so free releases it on every way out.
  std::unique_ptr<unsigned char, decltype(&std::free)> answer(
      page_run_tool(static_cast<int>(job),
                    reinterpret_cast<const unsigned char*>(request.data()),
                    static_cast<int>(request.size()), &size),
      &std::free);
  // Null stands for an empty answer as well as a failed allocation.
  if (!answer || size <= 0) return {};
  return std::string(reinterpret_cast<const char*>(answer.get()),
                     static_cast<std::size_t>(size));
}

}  // namespace wv
