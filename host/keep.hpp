#pragma once
// Keeping a text beside an entry, as one of its versions, without touching the entry: the text
// the page held when a save met a newer one on disk, and a sync tool's conflict copy.
#include <string_view>

#include "result.hpp"
#include "vault.hpp"

namespace vault {

// Keeps text as a version of the existing entry at rel, whose uid it must carry. Nothing is
// written when the entry or one of its versions holds exactly this text.
Result<void> keep(const Root& root, std::string_view rel, std::string_view text);
// Keeps the conflict copy at copy_rel, in the entry's folder, as a version of the entry at rel,
// as keep does, then removes the copy when remove is set. A file that is no conflict copy of the
// entry, by its name (conflict_copy.hpp) or by its uid, is refused with "path".
Result<void> settle(const Root& root, std::string_view rel, std::string_view copy_rel, bool remove);

}  // namespace vault
