#pragma once
// Every fallible step in the host answers a value or one error string: the string is
// exactly what the page receives.
#include <expected>
#include <string>

template <class T>
using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> fail(std::string text) { return std::unexpected(std::move(text)); }
