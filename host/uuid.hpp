#pragma once
// UUIDs: parsing every standard text form, formatting, and random version-4 values.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "result.hpp"

using Uuid = std::array<std::uint8_t, 16>;

// Accepts 36-character hyphenated, 32 hex digits, {braced} and urn:uuid: forms, either case.
Result<Uuid> parse_uuid(std::string_view text);
std::string uuid_lower(const Uuid& id);
std::string uuid_upper(const Uuid& id);
Uuid random_uuid();
