#include "history.hpp"

#include <fcntl.h>

#include <algorithm>
#include <functional>

namespace vault {
Result<std::vector<File>> history(const Root& root, std::string_view id) {
  const auto uuid = parse_uuid(id);
  if (!uuid) return fail(uuid.error());
  const std::string folder = std::string(history_folder) + "/" + uuid_upper(*uuid);
  auto place = safe(root, folder);
  if (!place) return fail(place.error());
  if (!place->folder) return std::vector<File>{};
  // Only a missing folder, or a file in its place, means "no versions"; any other failure to
  // look is reported.
  auto dir = os::open_at(place->folder->get(), place->name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (!dir) {
    if (errno == ENOENT || errno == ENOTDIR) return std::vector<File>{};
    return fail(dir.error());
  }

  auto listing = os::Listing::of(dir->get());
  if (!listing) return fail(listing.error());
  std::vector<File> versions;
  for (;;) {
    auto entry = listing->next();
    if (!entry) return fail(entry.error());
    if (!*entry) break;
    // A name that is not UTF-8 keeps its place in the listing with U+FFFD in its bad bytes.
    std::string name = lossy_utf8((*entry)->d_name);
    if (!name.ends_with(".md")) continue;
    // The version is opened relative to the folder that was listed, and never through a link.
    if (!portable(name)) return fail("path");
    auto version = read(dir->get(), name.c_str(), name);
    if (!version) return fail(version.error());
    versions.push_back(std::move(*version));
  }
  std::ranges::stable_sort(versions, std::ranges::greater{}, &File::path);
  return versions;
}

}  // namespace vault
