#pragma once
// JSON text written as it goes, without a document in memory: a listing's records, and every
// other answer that carries files, are built on the worker thread and parsed by the page.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vault.hpp"

namespace host {

// Appends text as a JSON string literal, byte for byte as nlohmann's dump() writes it with
// UTF-8 kept and the replace error handler: bytes that are not UTF-8 become U+FFFD.
void append_json_string(std::string& out, std::string_view text);

// Appends one UTF-16 code unit as "\u" and four lower-case hex digits, as nlohmann writes it.
void append_unicode_escape(std::string& out, std::uint32_t unit);

// One record as a JSON object {"path", "text", "hash"}, hash null when empty; a skip record as
// {"path", "skip"}.
void append_file(std::string& out, const vault::File& file);
// The record as the split form of a listing writes it: {"path", "bytes", "hash"}, where
// "bytes" is the size of the text, which is written apart (split_listing.hpp); a skip record,
// which has no text, as append_file writes it.
void append_file_head(std::string& out, const vault::File& file);
// The records as a JSON array of such objects.
void append_files(std::string& out, const std::vector<vault::File>& files);
std::string files_text(const std::vector<vault::File>& files);

}  // namespace host
