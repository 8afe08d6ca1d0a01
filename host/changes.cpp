#include "changes.hpp"

#include <glib.h>

#include <algorithm>

#include "vault.hpp"

namespace host {

namespace {

namespace fs = std::filesystem;

// The part of path below root, joined with "/", compared component by component so that
// "/a/bc" is not taken for something inside "/a/b". Nothing when path is not under root.
std::optional<std::string> below(const fs::path& root, const fs::path& path) {
  auto p = path.begin();
  for (const auto& component : root) {
    if (component.empty()) continue;  // a trailing separator
    while (p != path.end() && p->empty()) ++p;
    if (p == path.end() || *p != component) return std::nullopt;
    ++p;
  }
  std::string rest;
  for (; p != path.end(); ++p) {
    if (p->empty()) continue;
    if (!rest.empty()) rest += '/';
    rest += p->native();
  }
  return rest;
}

}  // namespace

std::optional<std::vector<std::string>> journal_change(const fs::path& root, const WatchEvent& event) {
  const std::vector<std::string> reload;  // the empty list: the page reloads everything
  if (event.error) return reload;
  std::vector<std::string> paths;
  for (const auto& path : event.paths) {
    auto rest = below(root, path);
    if (!rest) return reload;
    if (!g_utf8_validate(rest->data(), static_cast<gssize>(rest->size()), nullptr)) continue;
    std::ranges::replace(*rest, '\\', '/');
    if (vault::is_entry_folder(*rest)) return reload;
    if (vault::is_entry_path(*rest)) paths.push_back(std::move(*rest));
  }
  if (paths.empty()) return std::nullopt;
  return paths;
}

}  // namespace host
