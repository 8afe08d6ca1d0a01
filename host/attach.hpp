#pragma once
// Copies of outside files in the journal's attachments folder.
#include <filesystem>
#include <string>

#include "result.hpp"
#include "vault.hpp"

namespace vault {

// The last component of a path, with bytes that are not UTF-8 replaced by U+FFFD.
std::string display_name(const fs::path& path);

// The name with the nine forbidden characters and control characters replaced by "_".
std::string clean_name(std::string_view name);

// Copies source to Вложения/<10 random hex digits>-<clean name>; answers the stored name.
Result<std::string> attach(const Root& root, const fs::path& source, std::string_view name);

}  // namespace vault
