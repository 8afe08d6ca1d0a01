#pragma once
// What the host asks of a file and folder chooser; the shell hands in the desktop's
// (shell/chooser.hpp), the tests a scripted one. Nothing chosen is an empty optional.
#include <filesystem>
#include <optional>

#include "result.hpp"

namespace host {

class Chooser {
 public:
  virtual ~Chooser() = default;
  // One folder; no title, no filter, no start folder.
  virtual Result<std::optional<std::filesystem::path>> folder() = 0;
  // One existing file; with markdown true a single filter "Markdown" (md, txt).
  virtual Result<std::optional<std::filesystem::path>> file(bool markdown) = 0;
};

}  // namespace host
