/*
 * Takes an update from manifest text to an installed program and stops at the first check that
 * fails. parse_manifest yields the version, URL and signature; install lets the caller's download
 * callback fill a temporary file, passes its bytes to verify, and hands the trusted comment that
 * verify returns to check_signed_release. The manifest itself carries no signature, so its version
 * counts only once the signed comment names the same one. Nothing is kept between calls except the
 * result of starting libsodium.
 */
#include "update.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "os.hpp"
#include "uuid.hpp"

namespace update {

namespace {

using json = nlohmann::json;

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Refuses leading zeros, so "0" passes and "01" fails. The 19-digit cap prevents overflow:
// 9999999999999999999 is still below 2^64. The error is empty because parse_version substitutes
// its own text.
Result<std::uint64_t> number(std::string_view text) {
  if (!all_digits(text) || (text.size() > 1 && text[0] == '0') || text.size() > 19) return fail("");
  std::uint64_t value = 0;
  for (char c : text) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  return value;
}

// Keeps empty parts: "1..2" gives "1", "" and "2", and empty text gives one empty part, so callers
// can refuse stray separators. The parts are views into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Numeric identifiers rank below those with letters or hyphens. Two numeric ones compare by
// length, then as text, so "9" precedes "10" at any size; this relies on parse_version refusing
// leading zeros.
std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
  const bool na = all_digits(a), nb = all_digits(b);
  if (na && nb) return a.size() != b.size() ? a.size() <=> b.size() : a <=> b;
  if (na != nb) return na ? std::strong_ordering::less : std::strong_ordering::greater;
  return a <=> b;
}

// Given an end pointer, sodium_base642bin stops at a foreign character without failing, so
// comparing end with the text's end is what refuses trailing junk. Decoded bytes never outnumber
// the input characters, so the buffer suffices.
Result<std::string> decode(std::string_view text) {
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return fail("not valid base64");
  out.resize(length);
  return out;
}

std::string_view trim_line(std::string_view line) {
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

}  // namespace

Result<Version> parse_version(std::string_view text) {
  const std::string bad = "not a version: " + std::string(text);
  // Build metadata is cut off first because it may hold hyphens: the '-' in "1.2.3+a-b" must not
  // start a pre-release. It is checked but not stored, so compare ignores it.
  std::string_view core = text.substr(0, text.find('+'));
  if (core.size() != text.size()) {
    for (auto part : split(text.substr(core.size() + 1), '.'))
      if (part.empty() || !std::all_of(part.begin(), part.end(), identifier_char)) return fail(bad);
  }
  Version version;
  // Only the first '-' starts the pre-release: "1.0.0-rc-1.2" yields "rc-1" and "2". A dash with
  // nothing after it gives an empty part and is refused.
  const std::size_t dash = core.find('-');
  if (dash != std::string_view::npos) {
    for (auto part : split(core.substr(dash + 1), '.')) {
      if (part.empty() || !std::all_of(part.begin(), part.end(), identifier_char)) return fail(bad);
      if (all_digits(part) && part.size() > 1 && part[0] == '0') return fail(bad);
      version.pre.emplace_back(part);
    }
    core = core.substr(0, dash);
  }
  const auto numbers = split(core, '.');
  if (numbers.size() != 3) return fail(bad);
  auto major = number(numbers[0]), minor = number(numbers[1]), patch = number(numbers[2]);
  if (!major || !minor || !patch) return fail(bad);
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::strong_ordering compare(const Version& a, const Version& b) {
  if (auto order = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); order != 0)
    return order;
  // A release ranks above its own pre-releases.
  if (a.pre.empty() != b.pre.empty()) return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  // The first differing identifier decides; when one list begins the other, the longer ranks
  // higher: rc < rc.1 < rc.2 < rc.10.
  for (std::size_t i = 0; i < std::min(a.pre.size(), b.pre.size()); ++i)
    if (auto order = compare_identifier(a.pre[i], b.pre[i]); order != 0) return order;
  return a.pre.size() <=> b.pre.size();
}

std::string_view platform() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-other";
#endif
}

Result<Release> parse_manifest(std::string_view text, std::string_view platform) {
  const json manifest = json::parse(text, nullptr, false);
  if (!manifest.is_object()) return fail("the update manifest is not a JSON object");
  auto text_field = [](const json& object, const char* key, bool required) -> Result<std::string> {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
      if (required) return fail(std::string("the update manifest has no `") + key + "`");
      return std::string();
    }
    if (!it->is_string()) return fail(std::string("the update manifest's `") + key + "` is not text");
    return it->get<std::string>();
  };
  auto version = text_field(manifest, "version", true);
  if (!version) return fail(version.error());
  // Parsed only as a check. The release keeps the text as written, since check_signed_release
  // compares it with the signed version character by character.
  if (auto parsed = parse_version(*version); !parsed) return fail("the update manifest's " + parsed.error());
  auto notes = text_field(manifest, "notes", false);
  if (!notes) return fail(notes.error());
  auto date = text_field(manifest, "date", false);
  if (!date) return fail(date.error());
  auto platforms = manifest.find("platforms");
  if (platforms == manifest.end() || !platforms->is_object())
    return fail("the update manifest has no `platforms` object");
  auto entry = platforms->find(std::string(platform));
  if (entry == platforms->end() || !entry->is_object())
    return fail("the update manifest has no package for " + std::string(platform));
  auto url = text_field(*entry, "url", true);
  if (!url) return fail(url.error());
  auto signature = text_field(*entry, "signature", true);
  if (!signature) return fail(signature.error());
  if (auto allowed = allowed_address(*url); !allowed) return fail(allowed.error());
  return Release{std::move(*version), std::move(*notes), std::move(*date), std::move(*url), std::move(*signature)};
}

Result<PublicKey> parse_public_key(std::string_view setting) {
  if (!ready()) return fail("the signature library cannot start");
  // Base64 is nested: the setting decodes to a file whose second line is base64 again. That line
  // holds 42 bytes: 2 of algorithm, 8 of key id and 32 of key, hence the offsets 2 and 10 below.
  auto file = decode(setting);
  if (!file) return fail("the update key is not base64");
  const auto lines = split(*file, '\n');
  if (lines.size() < 2 || !trim_line(lines[0]).starts_with("untrusted comment:"))
    return fail("the update key is not a minisign public key");
  auto raw = decode(trim_line(lines[1]));
  if (!raw || raw->size() != 42 || raw->compare(0, 2, "Ed") != 0)
    return fail("the update key is not a minisign public key");
  PublicKey key;
  std::memcpy(key.id.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, 32);
  return key;
}

Result<std::string> verify(const PublicKey& key, std::string_view signature, std::string_view bytes) {
  if (!ready()) return fail("the signature library cannot start");
  const auto lines = split(signature, '\n');
  const std::string malformed = "the update signature is malformed";
  // The lines are untrusted comment, signature, trusted comment and global signature; a final line
  // feed adds an empty fifth, so more than four pass. The signature line decodes to 2 bytes of
  // algorithm, 8 of key id and 64 of signature, 74 in all.
  if (lines.size() < 4 || !trim_line(lines[0]).starts_with("untrusted comment:")) return fail(malformed);
  auto raw = decode(trim_line(lines[1]));
  if (!raw || raw->size() != 74) return fail(malformed);
  constexpr std::string_view trusted_prefix = "trusted comment: ";
  const std::string_view trusted_line = trim_line(lines[2]);
  if (!trusted_line.starts_with(trusted_prefix)) return fail(malformed);
  auto global = decode(trim_line(lines[3]));
  if (!global || global->size() != crypto_sign_BYTES) return fail(malformed);

  const std::string algorithm = raw->substr(0, 2);
  if (algorithm != "Ed" && algorithm != "ED") return fail("the update signature uses an unknown algorithm");
  if (std::memcmp(raw->data() + 2, key.id.data(), 8) != 0)
    return fail("the update is signed with another key than this program trusts");
  const auto* sig = reinterpret_cast<const unsigned char*>(raw->data() + 10);

  // The pre-hashed form signs the BLAKE2b-512 digest of the file, the legacy form the file itself.
  unsigned char hash[crypto_generichash_BYTES_MAX];
  std::string_view message = bytes;
  if (algorithm == "ED") {
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr,
                       0);
    message = std::string_view(reinterpret_cast<const char*>(hash), sizeof hash);
  }
  if (crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                  key.key.data()) != 0)
    return fail("the update's signature does not match the package");

  const std::string_view comment = trusted_line.substr(trusted_prefix.size());
  // The global signature covers the 64 raw signature bytes followed by the comment without its
  // prefix. That ties the comment to this package signature: a comment copied from another one
  // fails here.
  std::string signed_comment(reinterpret_cast<const char*>(sig), crypto_sign_BYTES);
  signed_comment += comment;
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                  reinterpret_cast<const unsigned char*>(signed_comment.data()), signed_comment.size(),
                                  key.key.data()) != 0)
    return fail("the update signature's trusted comment was altered");
  return std::string(comment);
}

Result<void> check_signed_release(std::string_view trusted_comment, const Expected& expected) {
  std::optional<std::string_view> version, platform;
  // Words end at a space or tab. After the last word min turns npos into the text's end, and end +
  // 1 then stops the loop. Doubled separators give empty words, which match no prefix.
  for (std::size_t at = 0; at < trusted_comment.size();) {
    const std::size_t end = std::min(trusted_comment.find_first_of(" \t", at), trusted_comment.size());
    const std::string_view word = trusted_comment.substr(at, end - at);
    const std::pair<std::string_view, std::optional<std::string_view>*> names[] = {{"version:", &version},
                                                                                   {"platform:", &platform}};
    for (auto [prefix, slot] : names) {
      if (!word.starts_with(prefix)) continue;
      // Two different names in one comment leave no single release it is for.
      if (*slot && **slot != word.substr(prefix.size()))
        return fail("the signature names more than one " + std::string(prefix.substr(0, prefix.size() - 1)));
      *slot = word.substr(prefix.size());
    }
    at = end + 1;
  }
  if (!version) return fail("the signature names no version");
  if (*version != expected.version)
    return fail("the signature is for version " + std::string(*version) + ", not " + std::string(expected.version));
  if (!platform) return fail("the signature names no platform");
  if (*platform != expected.platform) return fail("the signature is for platform " + std::string(*platform));
  auto signed_version = parse_version(*version);
  auto running = parse_version(expected.running);
  if (!signed_version) return fail("the signature names " + signed_version.error());
  // Equal versions are refused too, and build metadata does not count: with 1.2.0 running, 1.2.0+5
  // compares equal. An unparsable running version also ends here, as nothing can be shown to be
  // newer.
  if (!running || compare(*signed_version, *running) <= 0)
    return fail("version " + std::string(*version) + " is not newer than " + std::string(expected.running));
  return {};
}

Result<void> install(const std::filesystem::path& target, const PublicKey& key, std::string_view signature,
                     const Expected& expected, const std::function<Result<void>(int fd)>& download) {
  const std::string folder_name = target.parent_path().string();
  auto folder = os::open_at(AT_FDCWD, folder_name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (!folder) return fail("cannot open the program's folder " + folder_name + ": " + folder.error());
  if (!os::may_change(folder->get()))
    return fail("Lumeth Day is installed in " + folder_name +
                ", which this user cannot change: update it with the system's package manager");

  os::Fd file;
  std::string name;
  // O_EXCL makes an existing name fail instead of being reused; EEXIST then draws a new name, up
  // to 100 attempts, while other errors end the loop at once. errno must be read before another
  // call can change it. Mode 0600 leaves the file without execute permission while it is
  // unchecked.
  for (int attempt = 1; !file; ++attempt) {
    const Uuid noise = random_uuid();
    name = "." + target.filename().string() + ".update-";
    // Bytes 0 to 5 are fully random, whereas random_uuid fixes bits in bytes 6 and 8. A byte of
    // 200 gives 200 % 36 = 20, the letter 'u'.
    for (int i = 0; i < 6; ++i) name += "abcdefghijklmnopqrstuvwxyz0123456789"[noise[i] % 36];
    auto opened = os::open_at(folder->get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (opened) {
      file = std::move(*opened);
    } else if (errno == EACCES || errno == EROFS || errno == EPERM) {
      return fail("Lumeth Day is installed in " + folder_name +
                  ", which this user cannot change: update it with the system's package manager");
    } else if (errno != EEXIST || attempt == 100) {
      return fail("cannot save the update: " + opened.error());
    }
  }
  // A lambda, so that each early return still reaches the cleanup after it. Until the rename, name
  // is non-empty and marks a temporary file to remove.
  auto installed = [&]() -> Result<void> {
    if (auto downloaded = download(file.get()); !downloaded) return downloaded;
    // The bytes checked are read back from the file that will run, not kept from the network.
    const auto info = os::stat_of(file.get());
    if (!info) return fail("cannot read the update back: " + os::err(errno));
    std::string bytes(static_cast<std::size_t>(info->st_size), '\0');
    // A read may bring fewer bytes than asked, so the next one continues at the new offset. Zero
    // bytes here means the file became shorter, which sets no errno and is reported as EIO.
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t n = os::read_some_at(file.get(), bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
      if (n <= 0) return fail("cannot read the update back: " + os::err(n < 0 ? errno : EIO));
      at += static_cast<std::size_t>(n);
    }
    auto verified = verify(key, signature, bytes);
    if (!verified) return fail(verified.error());
    if (auto named = check_signed_release(*verified, expected); !named) return named;
    if (!os::make_executable(file.get())) return fail("cannot make the update executable: " + os::err(errno));
    // Flushed before the rename: otherwise a crash could leave target's name on a file whose
    // contents never reached the disk.
    if (auto synced = os::sync(file.get()); !synced) return fail("cannot save the update: " + synced.error());
    if (!os::rename_at(folder->get(), name.c_str(), target.filename().c_str()))
      return fail("cannot replace the program: " + os::err(errno));
    // The temporary name no longer exists, so clearing it skips the removal below. Syncing the
    // folder then makes the rename itself durable; its result does not change the answer, as
    // target is already replaced.
    name.clear();
    os::sync(folder->get());
    return {};
  }();
  if (!name.empty()) os::remove_at(folder->get(), name.c_str());
  return installed;
}

unsigned download_deadline_ms(std::uint64_t announced_bytes) {
  constexpr std::uint64_t floor_ms = 30'000, ceiling_ms = 600'000, bytes_per_second = std::uint64_t{64} * 1024;
  // The ceiling applies above 600,000 * 65,536 / 1000 = 39,321,600 bytes. Testing this first also
  // keeps the multiplication below from overflowing.
  if (announced_bytes == 0 || announced_bytes > ceiling_ms * bytes_per_second / 1000) return ceiling_ms;
  // Rounds up to whole milliseconds, then applies the floor: 10 MiB gives 160,000 ms, while 1 MiB
  // would give 16,000 and gets 30,000.
  return static_cast<unsigned>(std::max(floor_ms, (announced_bytes * 1000 + bytes_per_second - 1) / bytes_per_second));
}

Result<void> allowed_address(std::string_view address) {
  g_autoptr(GUri) uri = g_uri_parse(std::string(address).c_str(), G_URI_FLAGS_NONE, nullptr);
  const std::string refused = "refused update address: " + std::string(address);
  if (!uri || !g_uri_get_host(uri)) return fail(refused);
  const std::string scheme = g_uri_get_scheme(uri);
  if (scheme == "https") return {};
  const std::string host = g_uri_get_host(uri);
  if (scheme == "http" && (host == "127.0.0.1" || host == "::1" || host == "localhost")) return {};
  return fail(refused);
}

}  // namespace update
