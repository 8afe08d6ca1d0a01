#pragma once
// Answers too large for the bridge's reply, held until the page fetches them from the ipc:
// scheme in parts (README, "Large answers"). WebKit copies a reply in one go on the main thread,
// and gathers a fetched body in a buffer that costs more than linear time in its size; a part of
// a few megabytes is neither, so a whole journal is handed over in time linear in its bytes while
// the window keeps drawing. Main thread only, like everything that touches the web view.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The largest part the page is given in one fetch.
inline constexpr std::size_t part_bytes = std::size_t{4} << 20;

// The type a held listing in the split form (split_listing.hpp) is served as.
inline constexpr const char* split_mime = "application/vnd.lumeth.split";

// Keeps the text and answers the address the page fetches it from: "ipc://answer/", a random id
// that nothing but the reply names, "/" and the text's size in bytes.
std::string hold_answer(std::string text);

struct Part {
  std::shared_ptr<const std::string> text;  // the whole held text, kept while a part is served
  std::size_t offset = 0;
  std::size_t size = 0;
  const char* mime = nullptr;  // application/json, or split_mime
};

// The part at "<address>/<index>", given once; the answer is let go with its last part. Nothing
// for an address not held (any more) or a part out of range or taken already.
std::optional<Part> take_part(std::string_view uri);

// Forgets every held text, for a page that was replaced before it fetched them.
void drop_answers();

}  // namespace shell
