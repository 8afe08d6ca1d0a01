#pragma once
// The journal folder on disk: layout, path safety, scanning, reading, hashing.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "result.hpp"
#include "uuid.hpp"

namespace vault {

namespace fs = std::filesystem;

// The eight entry folders, in the order a scan visits them.
inline constexpr std::array<std::string_view, 8> entry_folders = {
    "Дни", "Дела", "Проекты", "Заметки", "Недели", "Сезоны", "Годы", "Цели"};
inline constexpr std::string_view attachments_folder = "Вложения";
inline constexpr std::string_view history_folder = "История";

// One entry file as it crosses the bridge; hash is empty for a file the page believes new.
struct File {
  std::string path;
  std::string text;
  std::optional<std::string> hash;
};

nlohmann::ordered_json to_json(const File& file);
nlohmann::ordered_json to_json(const std::vector<File>& files);
// Reads "path" and "text" (required strings) and "hash" (string, null or missing).
Result<File> file_from_json(const nlohmann::ordered_json& value);

// "No such file or directory (os error 2)"
std::string err(const std::error_code& code);
std::string err(int errno_value);

Result<fs::path> safe(const fs::path& root, std::string_view rel);
Result<fs::path> document(const fs::path& root, std::string_view rel);
Result<std::vector<File>> scan(const fs::path& root);
Result<File> read(const fs::path& abs, std::string_view rel);
std::string hash(std::string_view bytes);
// Strict UTF-8: no overlong forms, surrogates or values above U+10FFFF; NUL is allowed.
bool valid_utf8(std::string_view bytes);
Result<Uuid> uid(std::string_view text);
// The file's bytes, or nothing when it does not exist.
Result<std::optional<std::string>> previous(const fs::path& abs);

}  // namespace vault
