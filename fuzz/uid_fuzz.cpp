// Any text as an entry: reading its uid never crashes, and a uid that is read is a valid UUID
// whose written forms read back as the same one.
#include <cstdint>
#include <string_view>

#include "uuid.hpp"
#include "vault.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto id = vault::uid(text)) {
    const auto lower = parse_uuid(uuid_lower(*id));
    const auto upper = parse_uuid(uuid_upper(*id));
    if (!lower || !upper || *lower != *id || *upper != *id) __builtin_trap();
  }
  if (const auto id = parse_uuid(text)) {
    if (uuid_lower(*id).size() != 36) __builtin_trap();
  }
  (void)vault::valid_utf8(text);
  (void)vault::lossy_utf8(text);
  return 0;
}
