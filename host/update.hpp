#pragma once
// Signed updates: the manifest, version order, minisign signatures and the address rule. Pure
// logic over bytes and text, so the tests can exercise every check without a network.
#include <array>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result.hpp"

namespace update {

// A semantic version: numbers compared as numbers, a pre-release below its release.
struct Version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre;  // dot-separated identifiers after '-'
};
Result<Version> parse_version(std::string_view text);
std::strong_ordering compare(const Version& a, const Version& b);

// What the manifest says about the newest release for this platform.
struct Release {
  std::string version;
  std::string notes;
  std::string date;
  std::string url;
  std::string signature;  // the text of the package's .minisig file
};

// The manifest's key for the platform this program was built for, e.g. "linux-x86_64".
std::string_view platform();
Result<Release> parse_manifest(std::string_view text, std::string_view platform);

// A minisign public key: its id and Ed25519 key.
struct PublicKey {
  std::array<unsigned char, 8> id{};
  std::array<unsigned char, 32> key{};
};
// Reads the key as the build setting holds it: base64 of the whole public key file.
Result<PublicKey> parse_public_key(std::string_view setting);
// Checks a .minisig text over the exact bytes, both the legacy and the pre-hashed form, and
// the trusted comment's global signature. Answers the trusted comment.
Result<std::string> verify(const PublicKey& key, std::string_view signature, std::string_view bytes);

// What a package's signature must name: the manifest's version and this platform, and the
// version running now, which the signed one must be newer than.
struct Expected {
  std::string_view version;
  std::string_view platform;
  std::string_view running;
};
// The trusted comment must hold `version:<v>` and `platform:<p>` as words of their own: the
// global signature covers it, so a signed older build cannot be offered as a newer one.
Result<void> check_signed_release(std::string_view trusted_comment, const Expected& expected);

// Downloads through `download` into a new private file beside target, checks the signature
// over exactly those bytes and that it names the expected release, and only then makes the
// file executable and moves it over target. On any failure target is untouched and the new
// file is gone.
Result<void> install(const std::filesystem::path& target, const PublicKey& key, std::string_view signature,
                     const Expected& expected, const std::function<Result<void>(int fd)>& download);

// How long downloading a package of this many announced bytes may take in all: at least
// 64 KiB a second, never under half a minute nor over ten minutes; 0 bytes (no length
// announced) gets the ten minutes.
unsigned download_deadline_ms(std::uint64_t announced_bytes);

// Only https, except plain http to a loopback host so a local server can stand in.
Result<void> allowed_address(std::string_view address);

}  // namespace update
