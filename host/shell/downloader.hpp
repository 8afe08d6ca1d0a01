#pragma once
// Fetching the update manifest and package over HTTPS with libsoup, blocking: call it from a
// worker thread. Redirects are followed by hand so every hop passes the address rule.
#include <cstdint>
#include <functional>
#include <string>

#include <gio/gio.h>

#include "result.hpp"

namespace shell {

struct Fetch {
  unsigned timeout_ms = 0;  // the whole exchange; 0 for none
  std::uint64_t limit = 0;  // the most bytes accepted
  // The whole exchange's time follows the announced length instead (update::download_deadline_ms),
  // and running out of it reads "the update download was too slow".
  bool sized = false;
  GCancellable* stop = nullptr;  // cancelled from elsewhere: "the update download was cancelled"
};

inline constexpr std::string_view too_slow = "the update download was too slow";
inline constexpr std::string_view cancelled = "the update download was cancelled";

Result<std::string> fetch_text(const std::string& address, const Fetch& options);

// Streams the body into the open file fd, reporting bytes received and the announced length
// (0 when unknown) as they arrive.
Result<void> fetch_into(const std::string& address, int fd, const Fetch& options,
                        const std::function<void(std::uint64_t received, std::uint64_t total)>& progress);

}  // namespace shell
