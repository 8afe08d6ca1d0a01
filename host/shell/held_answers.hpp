#pragma once
// Answers too large for the bridge's reply, held until the page fetches them from the ipc:
// scheme. WebKit copies a reply in one go on the main thread; a fetched body is read in small
// chunks, turn by turn, so the window keeps drawing while a whole journal is handed over.
// Main thread only, like everything that touches the web view.
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// Keeps the text and answers the address to fetch it from: "ipc://answer/" and a random id,
// which nothing but the reply names.
std::string hold_answer(std::string text);

// The held text at that address, given once; nothing for an address not held (any more).
std::optional<std::string> take_answer(std::string_view address);

// Forgets every held text, for a page that was replaced before it fetched them.
void drop_answers();

}  // namespace shell
