/*
 * Searches the embedded table for an exact path and unpacks that entry's Brotli data into a new
 * string, sized beforehand from the table.
 */
#include "shell/resources.hpp"

#include <brotli/decode.h>

namespace shell {

std::optional<Served> serve(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) path = "index.html";
  for (std::size_t i = 0; i < embedded_resource_count; ++i) {
    const Resource& item = embedded_resources[i];
    if (path != item.path) continue;
    Served out{item.mime, std::string(item.size, '\0')};
    size_t size = item.size;
    const auto status =
        BrotliDecoderDecompress(item.packed_size, item.packed, &size, reinterpret_cast<uint8_t*>(out.bytes.data()));
    // size went in as the room available and came back as the bytes written, so a short result is
    // refused too.
    if (status != BROTLI_DECODER_RESULT_SUCCESS || size != item.size) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

}  // namespace shell
