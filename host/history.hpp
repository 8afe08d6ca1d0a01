#pragma once
// Earlier versions of one entry, kept under История/<UUID>/ by every save.
#include <filesystem>
#include <string_view>
#include <vector>

#include "result.hpp"
#include "vault.hpp"

namespace vault {

// Newest first; "path" of each record is the bare version file name. A version that cannot be
// read is its skip record (refused.hpp), in its place; a link, a folder or a FIFO is left out.
Result<std::vector<File>> history(const Root& root, std::string_view id);

}  // namespace vault
