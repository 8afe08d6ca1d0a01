#pragma once
// The page's half of the bridge: the script the window injects into the top frame of the app's
// own document before its first script. Its source is ui/foundation/bridge/; the build bundles it
// and compiles the bundle in (host/tools/embed_text.cmake).
#include <string_view>

namespace shell {

extern const std::string_view page_bridge;

// What stands for the bridge's key in the script (ui/foundation/bridge/key.ts); the window puts a
// random one in its place at start (window.cpp says why).
inline constexpr std::string_view bridge_key_slot = "@BRIDGE_KEY@";

}  // namespace shell
