#pragma once
// The form of a listing too large to cross as one JSON text. The page would hold that text, a
// copy of the whole journal, beside the texts it parses out of it, and WebKit's allocator keeps
// what such a copy freed: some 10 MB at 50,000 entries. In this form the page decodes each file's
// text straight from the bytes it fetched.
//
// The form is written once, in the README ("Large answers").
#include <cstddef>
#include <optional>
#include <string_view>

namespace host {

inline constexpr char split_mark = '\x1e';
// A listing whose texts add up to more than this is written in the split form; it is then
// larger than any answer the bridge's reply carries itself.
inline constexpr std::size_t split_bytes = std::size_t{1} << 20;

// Where the JSON text of a listing in the split form starts; nothing for a JSON text.
std::optional<std::size_t> split_json_start(std::string_view text);

}  // namespace host
