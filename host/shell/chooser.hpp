#pragma once
// The desktop's file and folder chooser: the portal over D-Bus, or GTK's native chooser
// when no portal answers.
#include "choosing.hpp"

namespace shell {

using Chooser = host::Chooser;

// The real chooser; safe to call from a worker thread (the fallback runs on the main loop).
Chooser& desktop_chooser();

}  // namespace shell
