// The addresses students type: the machine's IPv4 addresses on its
// networks (not the loopback).
#pragma once

#include <string>
#include <vector>

namespace wv::cls {

std::vector<std::string> lan_addresses();

}  // namespace wv::cls
