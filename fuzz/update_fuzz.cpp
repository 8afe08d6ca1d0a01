// Any bytes as what an update server or a signature file holds: the manifest, version, key and
// minisign parsers answer an error for what they cannot read and never crash; no forged
// signature verifies.
#include <cstdint>
#include <string_view>

#include "update.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)update::parse_manifest(text, update::platform());
  if (const auto version = update::parse_version(text)) {
    if (update::compare(*version, *version) != std::strong_ordering::equal) __builtin_trap();
  }
  (void)update::parse_public_key(text);
  (void)update::allowed_address(text);
  // A key no one holds the secret of: whatever the input, it cannot carry a valid signature.
  static const update::PublicKey key{};
  if (update::verify(key, text, "bytes")) __builtin_trap();
  return 0;
}
