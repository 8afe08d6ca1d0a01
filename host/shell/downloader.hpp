#pragma once
// Fetching the update manifest and package over HTTPS with libsoup, blocking: call it from a
// worker thread. Redirects are followed by hand so every hop passes the address rule.
#include <cstdint>
#include <functional>
#include <string>

#include "result.hpp"

namespace shell {

struct Fetch {
  unsigned timeout_ms = 0;  // the whole exchange; 0 for none
  std::uint64_t limit = 0;  // the most bytes accepted
};

Result<std::string> fetch_text(const std::string& address, const Fetch& options);

// Streams the body into the open file fd, reporting bytes received and the announced length
// (0 when unknown) as they arrive.
Result<void> fetch_into(const std::string& address, int fd, const Fetch& options,
                        const std::function<void(std::uint64_t received, std::uint64_t total)>& progress);

}  // namespace shell
