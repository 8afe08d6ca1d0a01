#pragma once
// Which of WebKit's renderers the web view uses.
#include <string>

namespace shell {

// Whether the folder (normally /dev/dri) holds a GPU render node (renderD128 and so on).
bool has_render_node(const std::string& dri_folder);

// WebKit's DMA-BUF renderer shares its frames through a GPU render node. Without one (a
// virtual machine, a remote or virtual X display) it falls back to emulating OpenGL in
// software, which spends seconds of processor time and holds the page's frames back for a few
// hundred milliseconds whenever a dialog and its wide shadow leave the screen, so the program
// then asks for the shared-memory renderer, which draws the same in a few milliseconds. The
// window then draws the page's frames without OpenGL, so GTK's own OpenGL is turned off too:
// its probe at start-up loads the software OpenGL driver only to pick the window's visual,
// about 70 ms before the page can be asked for. A choice already in the environment is left
// as it is. Must run before GTK starts and before the first web view is made.
void choose_renderer(const std::string& dri_folder = "/dev/dri");

}  // namespace shell
