#pragma once
// Which of WebKit's renderers the web view uses.
#include <string>

namespace shell {

// Whether the folder (normally /dev/dri) holds a GPU render node (renderD128 and so on).
bool has_render_node(const std::string& dri_folder);

// WebKit's DMA-BUF renderer shares frames with the GPU through a render node. Without one (a
// virtual machine, a remote or virtual X display) it draws through a software fallback that
// spends seconds of processor time whenever a dialog and its wide shadow leave the screen, so
// the program then asks for the shared-memory renderer. A choice already in the environment
// is left as it is. Must run before the first web view is made.
void choose_renderer(const std::string& dri_folder = "/dev/dri");

}  // namespace shell
