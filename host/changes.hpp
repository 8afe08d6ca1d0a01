#pragma once
// Which entry files one folder notification concerns, as the page is told about them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "watching.hpp"

namespace host {

// Nothing: the page need not hear of it. An empty list: reload everything. Otherwise the
// journal-relative entry paths ("Дни/2025-03-14.md"), in the order reported, repeats kept.
std::optional<std::vector<std::string>> journal_change(const std::filesystem::path& root, const WatchEvent& event);

}  // namespace host
