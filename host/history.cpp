#include "history.hpp"

#include <fcntl.h>

#include <algorithm>
#include <functional>

#include "refused.hpp"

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
    const std::string_view name = (*entry)->d_name;
    if (!name.ends_with(".md")) continue;
    // A version that cannot be handed over is its skip record, as an entry is in a listing.
    if (auto refusal = name_refusal(name)) {
      versions.push_back(skipped(name, std::move(*refusal)));
      continue;
    }
    // The version is opened relative to the folder that was listed, and never through a link.
    auto version = read(dir->get(), (*entry)->d_name, std::string(name));
    if (version) {
      versions.push_back(std::move(*version));
    } else if (!left_out(version.error())) {
      versions.push_back(skipped(name, read_refusal(version.error())));
    }
  }
  std::ranges::stable_sort(versions, std::ranges::greater{}, &File::path);
  return versions;
}

}  // namespace vault
