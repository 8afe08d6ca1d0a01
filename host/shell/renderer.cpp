/*
 * Looks for a render node and, without one, sets two environment variables.
 */
#include "shell/renderer.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace shell {

bool has_render_node(const std::string& dri_folder) {
  std::error_code error;
  // A missing or unreadable folder sets error, which ends the loop and counts as no render node.
  for (std::filesystem::directory_iterator it(dri_folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

void choose_renderer(const std::string& dri_folder) {
  if (has_render_node(dri_folder)) return;
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  setenv("GDK_GL", "disable", 0);
}

}  // namespace shell
