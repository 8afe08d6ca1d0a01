# Build step: writes the built page half of the bridge (INPUT) as the bytes of
# shell::page_bridge (host/shell/page_bridge.hpp) into a C++ source (OUTPUT).
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from the page half's bundle by host/tools/embed_text.cmake; do not edit.
#include \"shell/page_bridge.hpp\"

namespace shell {
namespace {
const char bytes[] = {${bytes}};
}  // namespace
const std::string_view page_bridge{bytes, ${size}};
}  // namespace shell
")
