#pragma once
// Which of WebKit's renderers the web view uses.
#include <string>

namespace shell {

// Whether the folder (normally /dev/dri) holds a GPU render node (renderD128 and so on).
bool has_render_node(const std::string& dri_folder);

// WebKit rasterizes with the GPU through a render node. Without one (a virtual machine, a
// remote or virtual X display) it runs its GPU path on a software emulation of OpenGL, which
// spends seconds of processor time and stalls the page whenever a dialog and its wide shadow
// leave the screen; its own processor rasterizer does the same work in a few milliseconds, so
// the program then asks for that one. A choice already in the environment is left as it is.
// Must run before the first web view is made.
void choose_renderer(const std::string& dri_folder = "/dev/dri");

}  // namespace shell
