#pragma once
// Files a listing names but cannot hand over with their text. Each is answered in its place as a
// skip record, {"path", "skip"}, so that one odd file among thousands never costs the page the
// whole journal, and nothing is done to the file itself. The reasons: "name" (the name breaks the
// name rules), "utf8" (the name or the text is not UTF-8), "access" (the system refused the read),
// "size" (above the cap), or else the system's error text.
#include <optional>
#include <string>
#include <string_view>

#include "result.hpp"
#include "vault.hpp"

namespace vault {

// Why a listed name is refused before anything is read, or nothing when it passes.
std::optional<std::string> name_refusal(std::string_view name);
// The reason for a file whose reading failed with the error text `error`.
std::string read_refusal(std::string_view error);
// Whether a read failed because the file is gone or is not a regular file (any more): a listing
// leaves such a file out, as it would have had it looked a moment later.
bool left_out(std::string_view error);
// The skip record of rel, whose bytes may not be UTF-8: U+FFFD stands for each bad byte.
File skipped(std::string_view rel, std::string reason);
// What `changed` answers for one path: the entry, its skip record, or nothing when there is no
// regular file at it. A path that is not an entry path is "path"; a folder on the way that cannot
// be opened fails as it fails a listing.
Result<std::optional<File>> listed_entry(const Root& root, std::string_view rel);

}  // namespace vault
