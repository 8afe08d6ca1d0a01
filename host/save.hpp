#pragma once
// Storing a batch of entry texts: conflict checks, version files, atomic replacement.
#include <filesystem>
#include <vector>

#include "result.hpp"
#include "vault.hpp"

namespace vault {

// The whole batch is checked before anything is written; answers the stored files with
// their new hashes, in input order.
Result<std::vector<File>> write(const Root& root, const std::vector<File>& files);

}  // namespace vault
