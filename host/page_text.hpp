#pragma once
// The form in which a JSON answer reaches the page. A JavaScript string holds one byte a letter
// only while every letter is Latin-1; one letter beyond that anywhere, a dash or a Cyrillic
// folder name, makes the whole answer two bytes a letter, and with it every text parsed out of
// it: 40–60 MB more in the page for 50,000 entries written in English.
#include <string>

namespace host {

// Rewrites a JSON text with every letter outside ASCII as its \u escapes (lower-case digits,
// as nlohmann's dump() writes them in ASCII) when the page then holds it in at most two thirds
// of the memory: a text mostly in ASCII. A text written mostly in other letters is left as it
// is, since its escapes would take nearly as much room and parse more slowly; so is a text that
// is not UTF-8, and a listing in the split form (split_listing.hpp).
void narrow_for_page(std::string& text);

}  // namespace host
