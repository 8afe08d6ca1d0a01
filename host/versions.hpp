#pragma once
// An entry's earlier texts, kept as version files in its history folder История/<UID>/: their
// names, and keeping one.
#include <string>
#include <string_view>

#include "result.hpp"
#include "uuid.hpp"
#include "vault.hpp"

namespace vault {

// "История/<UID in upper case>".
std::string history_of(const Uuid& id);
// Keeps bytes as a new version of the entry id. The version is written under a hidden name and
// then moved, so it is complete or absent, never torn; it is as private as the entry it came
// from.
Result<void> keep_version(const Root& root, const Uuid& id, std::string_view bytes);
// The same, unless a version of the entry already holds exactly these bytes: a text kept twice
// over would only crowd the history.
Result<void> keep_version_once(const Root& root, const Uuid& id, std::string_view bytes);

}  // namespace vault
