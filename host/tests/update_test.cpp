/*
 * Follows an update from the manifest to the replaced program: reading a platform's entry, judging
 * its address, setting a deadline, comparing versions, verifying the signature and installing.
 * `Signer` makes a fresh key pair and writes keys and signatures in minisign's text form, which
 * `parse_public_key` and `verify` read back. The install tests put an old program in a
 * `ProgramFolder`, pass `install` a callback that writes the package to the descriptor it is
 * given, and then check the error text and what the folder holds. Packages come from memory, not
 * from the network. Tests that limit file size or give up rights do so in a child process.
 */
#include "update.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "in_child.hpp"
#include "os.hpp"
#include "temp_folder.hpp"

namespace {

// Plain base64 with padding, the alphabet minisign files use. The length sodium gives counts a
// terminating zero: three bytes need 5, of which 4 are text, so the last one is dropped.
std::string b64(std::string_view bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating zero
  return out;
}

// The release the install tests offer, as its signature names it.
constexpr std::string_view good_comment = "timestamp:1\tversion:2.0.0 platform:linux-test";
// In order: the version offered, this platform, and the version now running. `good_comment` names
// the first two and 1.9.0 is older than 2.0.0, so a good signature with the default comment passes
// the release check.
const update::Expected offered{"2.0.0", "linux-test", "1.9.0"};

// A minisign key pair made in the test, signing the way the minisign tool does.
struct Signer {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  // Eight raw bytes that go into both the key and its signatures. The id only says which key is
  // meant and proves nothing, so tests change it apart from the keys to get a good key under a
  // wrong id, or a strange key under ours.
  std::string id = std::string("\x11\x22\x33\x44\x55\x66\x77\x88", 8);

  Signer() {
    // `sodium_init` answers 1 when it has already run, as it has for every `Signer` after the
    // first, so only a negative value is a failure.
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(pk, sk);
  }
  // Signs the bytes as they are, with no header. The length output is not asked for, since a
  // detached signature has a fixed size of 64 bytes.
  std::string sign_raw(std::string_view message) const {
    std::string sig(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(), sk);
    return sig;
  }
  // The key as the build setting holds it.
  std::string setting() const {
    // The key is encoded twice. The record is 2 bytes of algorithm, 8 of id and 32 of key, 42 in
    // all. Its base64 is the second line of a key file, and the whole file is then encoded again.
    const std::string file =
        "untrusted comment: minisign public key\n" + b64("Ed" + id + std::string((char*)pk, 32)) + "\n";
    return b64(file);
  }
  // Builds the four lines of a minisign file. "ED" marks a signature over the 64-byte BLAKE2b hash
  // of the package, and "Ed" the legacy form, over the package itself. The encoded record is 2
  // bytes of algorithm, 8 of id and 64 of signature.
  std::string signature(std::string_view bytes, bool prehashed, std::string_view comment = good_comment) const {
    std::string message(bytes);
    if (prehashed) {
      unsigned char hash[crypto_generichash_BYTES_MAX];
      crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr,
                         0);
      message.assign(reinterpret_cast<char*>(hash), sizeof hash);
    }
    const std::string sig = sign_raw(message);
    // The second signature covers the first one followed by the comment. A comment therefore
    // cannot be edited, nor moved over from another signature of the same key.
    const std::string global = sign_raw(sig + std::string(comment));
    return "untrusted comment: signature from minisign secret key\n" + b64((prehashed ? "ED" : "Ed") + id + sig) +
           "\ntrusted comment: " + std::string(comment) + "\n" + b64(global) + "\n";
  }
};

// The length is given because the text has a zero byte inside, where a plain C string would end: 1
// + 19 + 1 + 17 = 38. The literal is split after `\x7f` because the E that follows would otherwise
// be read as another hex digit.
const std::string package = std::string(
    "\x7f"
    "ELF the new program\0 with a zero byte",
    38);

TEST(UpdateSignature, BothFormsVerifyOverTheExactBytesAndAnswerTheTrustedComment) {
  Signer signer;
  auto key = update::parse_public_key(signer.setting());
  ASSERT_TRUE(key) << key.error();
  for (bool prehashed : {false, true}) {
    // The comment comes back without its "trusted comment: " label, ready for
    // `check_signed_release`.
    auto comment = update::verify(*key, signer.signature(package, prehashed, "timestamp:5\tfile:day"), package);
    ASSERT_TRUE(comment) << comment.error();
    EXPECT_EQ(*comment, "timestamp:5\tfile:day");
    std::string crlf = signer.signature(package, prehashed);
    // Inserting the return pushes the line feed to `at + 1`, so the search goes on from `at + 2`.
    // A step of one would find the same line feed for ever.
    for (std::size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.insert(at, "\r");
    EXPECT_TRUE(update::verify(*key, crlf, package)) << "a signature saved with CRLF line ends";
  }
}

TEST(UpdateSignature, RefusesEveryAlteration) {
  Signer signer, stranger;
  auto key = update::parse_public_key(signer.setting());
  ASSERT_TRUE(key);
  std::string tampered = package;
  // Flips a single bit and keeps the length, so the size alone cannot give the change away.
  tampered[5] ^= 1;
  const std::string good = signer.signature(package, true);
  std::string forged_comment = good;
  // The new text is as long as the old one and the file stays well formed. Only the second
  // signature can show that the comment was changed.
  forged_comment.replace(forged_comment.find("timestamp:1"), 11, "timestamp:2");
  std::string other_id = good;
  {
    Signer same_key = signer;
    // The secret key is still the right one and only the id differs, so the signature itself would
    // match. The id has to be compared for this case to be refused.
    same_key.id = std::string("\x99\x22\x33\x44\x55\x66\x77\x88", 8);
    other_id = same_key.signature(package, true);
  }
  std::string other_algorithm = signer.signature(package, false);
  // Three base64 characters carry 18 bits: the two algorithm bytes and the top two bits of the id.
  // The id is the same in both records, so swapping these three turns "Ed" into "Ex" and leaves
  // the rest of the record alone.
  other_algorithm.replace(other_algorithm.find("\n") + 1, 3, b64("Ex" + signer.id).substr(0, 3));
  // Each case names a part of the message it expects, so the test also shows that the refusal
  // comes from the intended check and not from another one.
  struct Case {
    const char* what;
    std::string signature;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"one byte of the package changed", good, tampered, "does not match"},
      {"a truncated package", good, package.substr(0, package.size() - 1), "does not match"},
      {"the legacy form over changed bytes", signer.signature(package, false), tampered, "does not match"},
      {"the trusted comment changed", forged_comment, package, "trusted comment"},
      {"another key id", other_id, package, "another key"},
      {"signed by another key with our id",
       [&] {
         Signer forger = stranger;
         forger.id = signer.id;
         return forger.signature(package, true);
       }(),
       package, "does not match"},
      {"an unknown algorithm", other_algorithm, package, "unknown algorithm"},
      {"malformed base64", "untrusted comment: x\n!!!!\ntrusted comment: t\nAAAA\n", package, "malformed"},
      {"no trusted comment", good.substr(0, good.find("trusted comment:")), package, "malformed"},
      {"empty", "", package, "malformed"},
  };
  for (const auto& c : cases) {
    auto result = update::verify(*key, c.signature, c.bytes);
    ASSERT_FALSE(result) << c.what;
    EXPECT_NE(result.error().find(c.error), std::string::npos) << c.what << ": " << result.error();
  }
}

TEST(UpdateSignature, PublicKeySettingMustBeAMinisignKeyFile) {
  Signer signer;
  // Unlike the file `setting` builds, this one has no line end after the key, and it is accepted
  // as well.
  const std::string file =
      "untrusted comment: minisign public key\n" + b64("Ed" + signer.id + std::string((char*)signer.pk, 32));
  EXPECT_TRUE(update::parse_public_key(b64(file)));
  // In turn: nothing at all, text that is not base64, a file without its second line, a record
  // that stops after the id, and a record of the full 42 bytes with an unknown algorithm.
  for (const std::string& bad : {std::string(""), std::string("not base64!"), b64("just one line"),
                                 b64("untrusted comment: k\n" + b64("Ed" + signer.id)),
                                 b64("untrusted comment: k\n" + b64("XX" + signer.id + std::string(32, 'k')))})
    EXPECT_FALSE(update::parse_public_key(bad)) << bad;
}

TEST(UpdateSignature, TheTrustedCommentMustNameANewerReleaseForThisPlatform) {
  struct Case {
    const char* what;
    const char* comment;
    const char* running;
    const char* error;  // empty: accepted
  } cases[] = {
      {"minisign's default comment", "timestamp:1800000000\tfile:lumeth-day", "1.9.0",
       "the signature names no version"},
      {"an empty comment", "", "1.9.0", "the signature names no version"},
      {"a version only inside another word", "file:version:2.0.0 platform:linux-test", "1.9.0",
       "the signature names no version"},
      {"another version", "version:1.8.0 platform:linux-test", "1.9.0",
       "the signature is for version 1.8.0, not 2.0.0"},
      {"a longer version", "version:2.0.0-rc.1 platform:linux-test", "1.9.0",
       "the signature is for version 2.0.0-rc.1, not 2.0.0"},
      {"two versions", "version:2.0.0 version:1.8.0 platform:linux-test", "1.9.0",
       "the signature names more than one version"},
      {"no platform", "version:2.0.0", "1.9.0", "the signature names no platform"},
      {"another platform", "version:2.0.0 platform:linux-aarch64", "1.9.0",
       "the signature is for platform linux-aarch64"},
      {"not newer than the running one", "version:2.0.0 platform:linux-test", "2.0.0",
       "version 2.0.0 is not newer than 2.0.0"},
      {"older than the running one", "version:2.0.0 platform:linux-test", "2.1.0",
       "version 2.0.0 is not newer than 2.1.0"},
      {"good, words split by tabs", "timestamp:1\tversion:2.0.0\tplatform:linux-test", "1.9.0", ""},
      {"good, in another order", "platform:linux-test version:2.0.0 file:lumeth-day", "2.0.0-rc.2", ""},
  };
  for (const auto& c : cases) {
    auto checked = update::check_signed_release(c.comment, {"2.0.0", "linux-test", c.running});
    if (*c.error == '\0') {
      EXPECT_TRUE(checked) << c.what << ": " << checked.error();
    } else {
      ASSERT_FALSE(checked) << c.what;
      // The whole message is compared here, not a part of it, because it quotes the versions or
      // the platform at fault.
      EXPECT_EQ(checked.error(), c.error) << c.what;
    }
  }
}

// The running program's folder: the old executable, nothing else.
struct ProgramFolder : TempFolder {
  // The base class is built first, so `root` is already set when this path is made from it.
  std::filesystem::path program = root / "lumeth-day";
  ProgramFolder() { put("lumeth-day", "old program"); }
  // Lists every name, hidden ones too, so a temporary file that was left behind shows up. The
  // order of the listing is not fixed, which does not matter to tests that expect a single name.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(root)) out.push_back(entry.path().filename());
    return out;
  }
};

TEST(UpdateInstall, AVerifiedPackageReplacesTheProgramAsAnExecutable) {
  Signer signer;
  ProgramFolder folder;
  auto key = update::parse_public_key(signer.setting());
  ASSERT_TRUE(key);
  // Filled inside the callback, the only moment at which the file can be seen half made. Its mode
  // is 0600 then, and 0755 once the package has been verified and put in place.
  struct stat during {};
  auto installed = update::install(folder.program, *key, signer.signature(package, true), offered, [&](int fd) {
    fstat(fd, &during);
    return os::write_all(fd, package);
  });
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(during.st_mode & 0777, 0600u) << "the download is private and not executable";
  EXPECT_EQ(folder.get("lumeth-day"), package);
  EXPECT_EQ(std::filesystem::status(folder.program).permissions(), std::filesystem::perms(0755));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"lumeth-day"});
}

// Each case breaks one thing, the bytes, the key, the release or the transfer, and all must end
// the same way: the old program untouched and alone in its folder.
TEST(UpdateInstall, AnyFailureLeavesTheProgramAsItWasAndNoFileBehind) {
  Signer signer, stranger;
  auto key = update::parse_public_key(signer.setting());
  ASSERT_TRUE(key);
  std::string tampered = package;
  tampered.back() ^= 1;
  struct Case {
    const char* what;
    std::string signature;
    // The callbacks hold references to `package` and `tampered`, so both have to outlive the
    // table. They are called only within this test.
    std::function<Result<void>(int)> download;
    const char* error;
  } cases[] = {
      {"a tampered package", signer.signature(package, false), [&](int fd) { return os::write_all(fd, tampered); },
       "does not match"},
      {"a truncated download", signer.signature(package, true),
       [&](int fd) { return os::write_all(fd, package.substr(0, 10)); }, "does not match"},
      {"another key's signature",
       [&] {
         Signer other = stranger;
         // Eight characters, the length an id must have. With an id of its own the signature is
         // refused as another key's, whereas in the verify test above a strange key under our id
         // fails as a mismatch.
         other.id = "ABCDEFGH";
         return other.signature(package, true);
       }(),
       [&](int fd) { return os::write_all(fd, package); }, "another key"},
      {"an older build's signature offered as 2.0.0", signer.signature(package, true, "timestamp:1\tversion:1.8.0"),
       [&](int fd) { return os::write_all(fd, package); }, "the signature is for version 1.8.0, not 2.0.0"},
      {"a download that breaks off (a full disk, a lost connection)", signer.signature(package, true),
       [&](int fd) -> Result<void> {
         (void)os::write_all(fd, package.substr(0, 7));
         // Seven bytes are already in the file when the callback fails. The error expected is the
         // callback's own, so the part that was written is not put to the signature check.
         return fail("cannot save the update: No space left on device (os error 28)");
       },
       "No space left"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so a file left by one cannot be blamed on the next.
    ProgramFolder folder;
    auto installed = update::install(folder.program, *key, c.signature, offered, c.download);
    ASSERT_FALSE(installed) << c.what;
    EXPECT_NE(installed.error().find(c.error), std::string::npos) << c.what << ": " << installed.error();
    EXPECT_EQ(folder.get("lumeth-day"), "old program") << c.what;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"lumeth-day"}) << c.what;
  }
}

// A program folder this user cannot write to, as under /usr: a clear word and nothing made.
// Permission bits do not stop root, so a root test run installs as an unprivileged user.
TEST(UpdateInstall, AFolderTheUserCannotWriteToAsksForThePackageManager) {
  Signer signer;
  ProgramFolder folder;
  auto key = update::parse_public_key(signer.setting());
  ASSERT_TRUE(key);
  constexpr uid_t nobody = 65534;
  const bool root = geteuid() == 0;
  // The child will run as nobody, so nobody is made the owner. What stops the install is then the
  // missing write bit, which even an owner without special rights has to obey.
  if (root) chown(folder.root.c_str(), nobody, nobody);
  std::filesystem::permissions(folder.root, std::filesystem::perms(0555));
  // Set inside the child, which has its own copy of the memory: here in the parent it stays false.
  // That is why the child puts the word "downloaded" into the text it answers.
  bool downloaded = false;
  const std::string error = in_child([&] {
    // The order matters. Once the user id has been given up, the process may no longer change its
    // groups, so `setuid` comes last.
    if (root && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
      return std::string("setuid failed");
    auto installed = update::install(folder.program, *key, signer.signature(package, true), offered, [&](int fd) {
      downloaded = true;
      return os::write_all(fd, package);
    });
    return installed ? std::string("installed") : installed.error() + (downloaded ? " (downloaded)" : "");
  });
  // The write right is given back once the child is done, because without it an ordinary user
  // could not delete the program when the folder is removed at the end.
  std::filesystem::permissions(folder.root, std::filesystem::perms(0755));
  EXPECT_NE(error.find("update it with the system's package manager"), std::string::npos) << error;
  EXPECT_EQ(error.find("downloaded"), std::string::npos) << "nothing is fetched that cannot be installed";
  EXPECT_EQ(folder.get("lumeth-day"), "old program");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"lumeth-day"});
}

// The disk fills up halfway through the download: the file size limit stands in for it.
TEST(UpdateInstall, AFullDiskLeavesTheProgramAsItWas) {
  Signer signer;
  ProgramFolder folder;
  auto key = update::parse_public_key(signer.setting());
  ASSERT_TRUE(key);
  // Sixteen times the limit of 4096 bytes set below, so the write breaks off partway and not at
  // the very end.
  const std::string large(64 * 1024, 'x');
  const std::string error = in_child([&] {
    // Without this the signal would kill the child at the limit, and there would be no error from
    // `install` to look at.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) return std::string("setrlimit failed");
    auto installed = update::install(folder.program, *key, signer.signature(large, true), offered,
                                     [&](int fd) { return os::write_all(fd, large); });
    return installed ? std::string("installed") : installed.error();
  });
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_EQ(folder.get("lumeth-day"), "old program");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"lumeth-day"});
}

TEST(UpdateVersion, OrdersAsSemanticVersions) {
  // Each version is compared with its neighbour, in both directions. The list covers the rules
  // that plain text order gets wrong: beta.2 comes before beta.11 and 1.2.0 before 1.10.0, because
  // numbers compare as numbers. A numeric part ranks below a word, so alpha.1 precedes alpha.beta,
  // and a pre-release ranks below its release.
  const char* ascending[] = {"0.9.9",        "1.0.0-alpha",   "1.0.0-alpha.1", "1.0.0-alpha.beta",
                             "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",    "1.0.0",
                             "1.2.0",        "1.10.0",        "2.0.0"};
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    auto a = update::parse_version(ascending[i]), b = update::parse_version(ascending[i + 1]);
    ASSERT_TRUE(a && b) << ascending[i] << " " << ascending[i + 1];
    EXPECT_TRUE(update::compare(*a, *b) < 0) << ascending[i] << " < " << ascending[i + 1];
    EXPECT_TRUE(update::compare(*b, *a) > 0) << ascending[i + 1] << " > " << ascending[i];
  }
  // Whatever follows the plus sign is read but does not count in the order.
  EXPECT_TRUE(update::compare(*update::parse_version("1.9.0+build.7"), *update::parse_version("1.9.0")) == 0);
  // Versions are read strictly: exactly three numbers, no leading zero, no prefix, and no empty
  // part after a dash or a plus. The last one has 20 digits, more than 64 bits can hold, and must
  // be refused and not wrapped round to a small number.
  for (const char* bad : {"", "1", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-01", "1..3",
                          "1.2.3+", "99999999999999999999.0.0"})
    EXPECT_FALSE(update::parse_version(bad)) << bad;
}

TEST(UpdateManifest, ReadsThisPlatformsEntry) {
  // In a raw string the `\n` stays as two characters. It is the JSON parser that turns it into a
  // line end, which is what the check on the notes expects.
  const std::string text = R"({"version":"2.0.0","notes":"Faster.\nSafer.","date":"2026-12-01",
    "platforms":{"linux-x86_64":{"url":"https://example.org/a","signature":"sig"},
                 "linux-aarch64":{"url":"http://127.0.0.1:9/b","signature":"sig2"}}})";
  // Asks for the second entry, so taking the first platform listed would fail. Its address is
  // plain http on the loopback, which is allowed.
  auto release = update::parse_manifest(text, "linux-aarch64");
  ASSERT_TRUE(release) << release.error();
  EXPECT_EQ(release->version, "2.0.0");
  EXPECT_EQ(release->notes, "Faster.\nSafer.");
  EXPECT_EQ(release->date, "2026-12-01");
  EXPECT_EQ(release->url, "http://127.0.0.1:9/b");
  EXPECT_EQ(release->signature, "sig2");
  auto bare =
      update::parse_manifest(R"({"version":"2.0.0","platforms":{"p":{"url":"https://e/a","signature":"s"}}})", "p");
  ASSERT_TRUE(bare) << bare.error();
  // Notes and date may both be absent from a manifest, and missing notes read as empty text.
  EXPECT_EQ(bare->notes, "");
}

TEST(UpdateManifest, RefusesWhatItCannotTrustOrUse) {
  // The platform asked for is p throughout. The cases with a bad version or bad notes have empty
  // `platforms`, which would be an error of its own, so they also show that the version and the
  // notes are checked before the platform is looked up.
  struct Case {
    const char* what;
    const char* text;
    const char* error;
  } cases[] = {
      {"not JSON", "<html>", "not a JSON object"},
      {"an array", "[]", "not a JSON object"},
      {"no version", R"({"platforms":{"p":{"url":"https://e/a","signature":"s"}}})", "no `version`"},
      {"a numeric version", R"({"version":2,"platforms":{}})", "`version` is not text"},
      {"a bad version", R"({"version":"next","platforms":{}})", "not a version"},
      {"notes not text", R"({"version":"2.0.0","notes":["x"],"platforms":{}})", "`notes` is not text"},
      {"no platforms", R"({"version":"2.0.0"})", "no `platforms`"},
      {"no entry for this platform", R"({"version":"2.0.0","platforms":{"q":{"url":"https://e/a","signature":"s"}}})",
       "no package for p"},
      {"no url", R"({"version":"2.0.0","platforms":{"p":{"signature":"s"}}})", "no `url`"},
      {"no signature", R"({"version":"2.0.0","platforms":{"p":{"url":"https://e/a"}}})", "no `signature`"},
      {"a plain http package", R"({"version":"2.0.0","platforms":{"p":{"url":"http://e.org/a","signature":"s"}}})",
       "refused update address"},
  };
  for (const auto& c : cases) {
    auto result = update::parse_manifest(c.text, "p");
    ASSERT_FALSE(result) << c.what;
    EXPECT_NE(result.error().find(c.error), std::string::npos) << c.what << ": " << result.error();
  }
}

TEST(UpdateDownload, TheDeadlineGrowsWithTheAnnouncedSizeBetweenAFloorAndTenMinutes) {
  constexpr std::uint64_t KiB = 1024, MiB = 1024 * KiB;
  // At 64 KiB a second the time is bytes × 1000 / 65,536 ms, rounded up and kept between 30,000
  // and 600,000. So 30 × 64 KiB is 1,966,080 bytes and gives 30,000, and one byte more gives
  // 30,000.015, which becomes 30,001. The largest 64-bit size would wrap round in that
  // multiplication if it were not capped first. With no length to go by, the download gets the
  // full ten minutes.
  const std::pair<std::uint64_t, unsigned> cases[] = {
      {1, 30'000},                    // a tiny file still gets the floor
      {64 * KiB, 30'000},             // a second at 64 KiB/s
      {30 * 64 * KiB, 30'000},        // exactly the floor
      {30 * 64 * KiB + 1, 30'001},    // one byte more: the rate takes over, rounded up
      {40 * MiB, 600'000},            // would take 640 s at the rate: the ceiling
      {20 * MiB, 320'000},            // a typical package: 20 MiB at 64 KiB/s
      {600 * 64 * KiB, 600'000},      // exactly the ceiling
      {600 * 64 * KiB + 1, 600'000},  // past it
      {512 * MiB, 600'000},           // the largest package accepted
      {~std::uint64_t{0}, 600'000},   // no overflow
      {0, 600'000},                   // no length announced
  };
  for (const auto& [bytes, ms] : cases) EXPECT_EQ(update::download_deadline_ms(bytes), ms) << bytes << " bytes";
}

TEST(UpdateAddress, HttpsOrLoopbackOnly) {
  // Any host will do over https. Plain http passes only for this machine, by name or by address,
  // with or without a port, and with brackets for IPv6.
  for (const char* good : {"https://updates.example.org/updates/desktop.json", "http://127.0.0.1:8080/p",
                           "http://localhost/p", "http://[::1]:9/p"})
    EXPECT_TRUE(update::allowed_address(good)) << good;
  // The host is compared as a whole: 127.0.0.1.example.org begins like the loopback address but is
  // an ordinary name. Another scheme is refused even on the loopback, and https without a host
  // after it is no address.
  for (const char* bad : {"http://updates.example.org/p", "http://127.0.0.1.example.org/p", "file:///usr/bin/x",
                          "ftp://127.0.0.1/p", "", "https:relative"})
    EXPECT_FALSE(update::allowed_address(bad)) << bad;
}

}  // namespace
