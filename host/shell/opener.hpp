#pragma once
// Hands a folder or web address to the desktop: xdg-open first, then the other known
// openers in turn. Waits for the opener's answer.
#include <string>

#include "result.hpp"

namespace shell {

// Success, or the error text of the last opener that failed.
Result<void> open_target(const std::string& target);

}  // namespace shell
