#pragma once
// What a command hands back to the page: the JSON text of its result, or one error string. The
// text is built where the command runs, off the main thread for the blocking commands, and
// the page parses it: the bridge carries one string instead of rebuilding a large object.
#include <string>

#include "result.hpp"

using Answer = Result<std::string>;
