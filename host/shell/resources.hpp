#pragma once
// The built UI, stored Brotli-compressed in the executable and decompressed when served.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

struct Resource {
  const char* path;  // relative to the UI root, e.g. "index.html"
  const char* mime;
  const unsigned char* packed;
  std::size_t packed_size;
  std::size_t size;
};

extern const Resource embedded_resources[];
extern const std::size_t embedded_resource_count;

struct Served {
  std::string mime;
  std::string bytes;
};

// The decompressed resource at a path ("" and "/" mean index.html), or nothing.
std::optional<Served> serve(std::string_view path);

}  // namespace shell
