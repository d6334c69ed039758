// The page's tools (wireview-tools: the DXF converter and the printable
// drawing) are a program of their own, which the page fetches the first
// time one of them is wanted; the service worker keeps it for offline use.
#pragma once

#include <string>

#include "page/tool_requests.h"

namespace wv {

// The answer of the tools to the request's bytes for job (the program
// waits, as at any other yielding point, while they load); empty when the
// tools cannot be loaded or give no answer.
std::string run_tool(ToolJob job, const std::string& request);

}  // namespace wv
