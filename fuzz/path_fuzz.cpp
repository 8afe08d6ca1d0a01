// Any byte string as a path below the journal: the name rules, the checked walk and the
// conflict-copy rule never crash, and what they accept stays inside the journal.
#include <cstdint>
#include <string_view>

#include "conflict_copy.hpp"
#include "open_root.hpp"
#include "temp_folder.hpp"
#include "vault.hpp"

namespace {

// One small journal for the whole run: an entry, a folder and a link leading out of it.
const OpenRoot& journal() {
  static TempFolder folder;
  static const OpenRoot root = [] {
    folder.put("Дни/a.md", entry_text("9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d", "a\n"));
    folder.put("Заметки/b/c.md", "c\n");
    std::filesystem::create_directory_symlink("/", folder.root / "Дела");
    return OpenRoot(folder.root);
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const auto document = vault::document(journal(), path);
  if (document && !vault::is_entry_path(path)) __builtin_trap();
  const auto safe = vault::safe(journal(), path);
  if (document && !safe) __builtin_trap();
  if (safe && (path.starts_with('/') || path.find("..") != std::string_view::npos)) {
    for (std::size_t start = 0; start <= path.size();) {
      const std::size_t end = std::min(path.find('/', start), path.size());
      if (path.substr(start, end - start) == ".." || path.substr(start, end - start).empty()) __builtin_trap();
      start = end + 1;
    }
  }
  (void)vault::open_folder(journal(), path);
  // A conflict copy's name is the entry's name with one mark or more before ".md".
  if (vault::is_conflict_copy("a.md", path) && !(path.starts_with('a') && path.ends_with(".md") && path.size() > 4))
    __builtin_trap();
  return 0;
}
