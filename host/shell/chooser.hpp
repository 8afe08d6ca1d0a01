#pragma once
// The desktop's file and folder chooser: the portal over D-Bus, or GTK's native chooser
// when no portal answers. Nothing chosen is an empty optional.
#include <filesystem>
#include <optional>

#include "result.hpp"

namespace shell {

class Chooser {
 public:
  virtual ~Chooser() = default;
  // One folder; no title, no filter, no start folder.
  virtual Result<std::optional<std::filesystem::path>> folder() = 0;
  // One existing file; with markdown true a single filter "Markdown" (md, txt).
  virtual Result<std::optional<std::filesystem::path>> file(bool markdown) = 0;
};

// The real chooser; safe to call from a worker thread (the fallback runs on the main loop).
Chooser& desktop_chooser();

}  // namespace shell
