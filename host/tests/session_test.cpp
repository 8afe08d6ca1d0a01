// Opening, resuming and closing journals, and the guard every journal command passes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <thread>

#include "commands.hpp"
#include "in_child.hpp"
#include "quiet_host.hpp"
#include "scripted_chooser.hpp"
#include "shell/watcher.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using host::json;

// Each test gets its own folder, chooser and host. Members are built in declaration order, so
// `place`, `chooser` and `events` exist before `app` takes hold of them. They are destroyed in
// reverse, so the host is gone before `TempFolder` removes the files under it. Keep `app` last.
struct JournalSession : ::testing::Test {
  TempFolder place;  // holds journals/ and data/
  ScriptedChooser chooser;
  std::vector<json> events;
  // The callbacks stand in for the page and the desktop: events are collected in `events`, opening
  // a target answers success and does nothing, and the third callback ignores its arguments. The
  // watcher is the one the shell supplies, so an opening in these tests works with
  // `shell::start_watch` and not with a stub.
  host::Host app{{},
                 chooser,
                 place.root / "data",
                 [this](const std::string&, const json& e) { events.push_back(e); },
                 [](const std::string&) -> Result<void> { return {}; },
                 [](bool, const std::vector<std::string>&) {},
                 shell::start_watch};

  fs::path journals() const { return place.root / "journals"; }

  // Queues the folder first, because `select_folder` asks the chooser during the call. It is meant
  // for openings that should succeed: a failure is recorded without stopping the test and gives a
  // null value. Tests that expect a refusal queue the answer themselves and read the error. The
  // text after `<<` is evaluated only when the check fails, so `error()` is not called on a good
  // result.
  json open(const fs::path& folder, std::string_view mode = "open") {
    chooser.answers.push_back(folder);
    auto session = parsed(host::select_folder(app, mode));
    EXPECT_TRUE(session) << session.error();
    return session ? *session : json();
  }
  // Turns a result into text, so one comparison covers both outcomes: "" means success, anything
  // else is the exact refusal.
  template <class T>
  std::string error(const Result<T>& result) {
    return result ? "" : result.error();
  }
};

// The uid written into the test entries. It also names the folder below История that holds an
// entry's earlier versions, so the history paths in these tests are built from it.
constexpr const char* id = "67E55044-10B1-426F-9247-BB680E5FE0C8";

TEST_F(JournalSession, NewPicksTheFirstFreeNameAndOpensAnEmptyJournal) {
  fs::create_directories(journals() / "Lumeth Day");
  fs::create_directories(journals() / "Lumeth Day 2");
  json session = open(journals(), "new");
  // The folder chosen is the parent, and the journal is made inside it. The plain name and number
  // 2 are taken, so the search stops at 3.
  EXPECT_EQ(session["path"], (journals() / "Lumeth Day 3").string());
  EXPECT_EQ(session["files"], json::array());
  EXPECT_TRUE(fs::is_directory(journals() / "Lumeth Day 3"));
  std::ifstream state(place.root / "data/journal.json");
  // The state file is one JSON string, the path itself, so the whole parsed document is compared.
  EXPECT_EQ(json::parse(state), session["path"]);
}

TEST_F(JournalSession, NewWithEveryNumberTakenFailsOnTheLastName) {
  fs::create_directories(journals() / "Lumeth Day");
  // The plain name and the numbers 2 to 999 make 999 taken folders. The search does not go on to
  // 1000: it answers the system's error for a folder that already exists.
  for (int n = 2; n <= 999; ++n) fs::create_directories(journals() / ("Lumeth Day " + std::to_string(n)));
  chooser.answers.push_back(journals());
  EXPECT_EQ(error(parsed(host::select_folder(app, "new"))), "File exists (os error 17)");
}

TEST_F(JournalSession, ChoosingRefusals) {
  // No answer is queued here. The modes "open" and "new" would then answer null, as for a
  // cancelled chooser, while an unknown mode is an error.
  EXPECT_EQ(error(parsed(host::select_folder(app, "later"))), "mode");
  chooser.answers.push_back(fs::path("/"));
  EXPECT_EQ(error(parsed(host::select_folder(app, "open"))), "path");
  place.put("journals/plain.txt", "x");
  chooser.answers.push_back(journals() / "plain.txt");
  EXPECT_EQ(error(parsed(host::select_folder(app, "open"))), "path");
  // The chosen folder is a real directory, so it passes the check that gave "path" above. The
  // opening fails later, when it reaches Дни and finds a regular file, and so the system's own
  // error comes back.
  place.put("journals/bad/Дни", "a file where a folder of entries belongs");
  chooser.answers.push_back(journals() / "bad");
  EXPECT_EQ(error(parsed(host::select_folder(app, "open"))), "Not a directory (os error 20)");
  EXPECT_FALSE(fs::exists(place.root / "data/journal.json")) << "a failed opening remembers nothing";
}

TEST_F(JournalSession, CancelledChooserAnswersNullAndKeepsTheOpenJournal) {
  fs::create_directories(journals() / "a");
  const json first = open(journals() / "a");
  // The one queued answer was used up by the opening above. An empty queue plays the part of a
  // user who cancels, in both modes that ask for a folder.
  for (const char* mode : {"open", "new"}) {
    auto answer = parsed(host::select_folder(app, mode));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->is_null());
  }
  // The token from before still passes the guard, so cancelling neither closed the journal nor
  // gave it a new token.
  EXPECT_TRUE(parsed(host::load(app, first["token"])));
}

TEST_F(JournalSession, ResumeOpensTheRememberedJournalWithANewToken) {
  auto nothing = parsed(host::select_folder(app, "resume"));
  ASSERT_TRUE(nothing);
  EXPECT_TRUE(nothing->is_null()) << "first start: no state file";

  place.put("journals/a/Дни/2026-03-02.md", entry_text(id, "Утро"));
  const json first = open(journals() / "a");
  // Nothing is queued for the chooser, so the path can come only from the state file that the
  // opening above wrote.
  auto again = parsed(host::select_folder(app, "resume"));
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ((*again)["path"], first["path"]);
  EXPECT_NE((*again)["token"], first["token"]);
  EXPECT_EQ((*again)["files"].size(), 1u);
  // A token belongs to one opening, not to a folder: the path is the same, yet the earlier token
  // is refused once the journal has been opened again.
  EXPECT_EQ(error(parsed(host::load(app, first["token"]))), "changed");
}

TEST_F(JournalSession, ResumeOpensAFolderAskedForOnceInPlaceOfTheRememberedOne) {
  place.put("journals/a/Дни/2026-03-02.md", entry_text(id, "Утро"));
  fs::create_directories(journals() / "b");
  open(journals() / "a");
  // The state file names a at this point, so an answer of b shows that the request goes first. The
  // request is used up by one resume: the second one below finds none, reads the state file and
  // gets b again, because the first resume wrote it there.
  app.requested.set(journals() / "b");
  auto asked = parsed(host::select_folder(app, "resume"));
  ASSERT_TRUE(asked) << asked.error();
  EXPECT_EQ((*asked)["path"], (journals() / "b").string());
  EXPECT_EQ((*asked)["files"], json::array());
  auto later = parsed(host::select_folder(app, "resume"));
  ASSERT_TRUE(later) << later.error();
  EXPECT_EQ((*later)["path"], (journals() / "b").string()) << "the folder asked for is remembered, as an opening is";

  // The chooser's checks hold for it too, and a refused folder leaves the remembered one.
  place.put("journals/plain.txt", "x");
  for (const fs::path& refused : {fs::path("/"), journals() / "plain.txt"}) {
    // Set anew on each pass, since a request serves a single resume even when its folder is
    // refused.
    app.requested.set(refused);
    EXPECT_EQ(error(parsed(host::select_folder(app, "resume"))), "path") << refused;
  }
  std::ifstream state(place.root / "data/journal.json");
  EXPECT_EQ(json::parse(state), (journals() / "b").string());
}

TEST_F(JournalSession, ResumeOfADeletedFolderFailsAndKeepsTheStateFile) {
  fs::create_directories(journals() / "a");
  open(journals() / "a");
  fs::remove_all(journals() / "a");
  // The error carries the full path of the folder that is gone. The state file stays as it was, so
  // the journal is still the remembered one.
  EXPECT_EQ(error(parsed(host::select_folder(app, "resume"))), "missing " + (journals() / "a").string());
  EXPECT_TRUE(fs::exists(place.root / "data/journal.json"));
  place.put("data/journal.json", "not json");
  // Only a fragment of the JSON library's message is matched, as the rest tells the position and
  // the details of the fault.
  EXPECT_NE(error(parsed(host::select_folder(app, "resume"))).find("parse error"), std::string::npos);
}

TEST_F(JournalSession, OpenTakesTheJournalCreatedInsideAFolderWithoutEntries) {
  // Each case lists the files to create and which folder should end up open, with "" for the
  // chosen folder itself. The inner journal is taken only when it holds an entry and the chosen
  // folder has none: an entry in Заметки beside it keeps the outer folder, and so does an inner
  // folder with nothing but a readme.
  struct Case {
    const char* name;
    std::vector<std::string> files;  // below journals()/x
    std::string opened;              // below journals()/x
  };
  const std::vector<Case> cases = {
      {"the journal made inside", {"Lumeth Day/Дни/2026-03-02.md"}, "Lumeth Day"},
      {"entries of its own", {"Заметки/a.md", "Lumeth Day/Дни/2026-03-02.md"}, ""},
      {"an empty journal inside", {"Lumeth Day/readme.txt"}, ""},
      {"no journal inside", {"notes.txt"}, ""},
  };
  // Numbers the folders x1 to x4, so the files of one case cannot change the outcome of the next.
  int n = 0;
  for (const auto& c : cases) {
    const std::string folder = "journals/x" + std::to_string(++n);
    for (const auto& file : c.files) place.put(folder + "/" + file, entry_text(id, "Утро"));
    const json session = open(place.root / folder);
    // Joining a path with "" leaves a slash at its end. `canonical` drops it, so the cases that
    // open the chosen folder itself compare equal to the session's path.
    EXPECT_EQ(session["path"], fs::canonical(place.root / folder / c.opened).string()) << c.name;
  }
}

TEST_F(JournalSession, BackReopensTheJournalOpenBeforeTheLastOpening) {
  fs::create_directories(journals() / "a");
  fs::create_directories(journals() / "b");
  auto none = parsed(host::select_folder(app, "back"));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->is_null()) << "nothing was open before";
  const json first = open(journals() / "a");
  open(journals() / "b");
  // The order is a, then b, then back, which gives a again. It counts as a new opening: the token
  // is a new one and the state file is rewritten.
  auto back = parsed(host::select_folder(app, "back"));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ((*back)["path"], first["path"]);
  EXPECT_NE((*back)["token"], first["token"]);
  std::ifstream state(place.root / "data/journal.json");
  EXPECT_EQ(json::parse(state), first["path"]) << "the journal given back is remembered again";
  // At this point a is open and b was open before it. Closing drops both, so the next "back" has
  // neither to return and answers null.
  ASSERT_TRUE(parsed(host::select_folder(app, "close")));
  auto closed = parsed(host::select_folder(app, "back"));
  ASSERT_TRUE(closed);
  EXPECT_TRUE(closed->is_null()) << "a closed journal is not given back";
}

TEST_F(JournalSession, CloseForgetsTheJournalAndIsSafeTwice) {
  fs::create_directories(journals() / "a");
  const json session = open(journals() / "a");
  // The second pass closes when nothing is open, which gets the same null answer and no error.
  for (int i = 0; i < 2; ++i) {
    auto closed = parsed(host::select_folder(app, "close"));
    ASSERT_TRUE(closed) << closed.error();
    EXPECT_TRUE(closed->is_null());
  }
  EXPECT_FALSE(fs::exists(place.root / "data/journal.json"));
  // With no journal open the guard answers "closed" even to a token that was once good. "changed"
  // is kept for a token that does not fit the journal now open.
  EXPECT_EQ(error(parsed(host::load(app, session["token"]))), "closed");
}

// Walks the guard through its answers in order: nothing open, the right token, a token that
// differs, a folder gone from its path, and another folder in its place. Each step relies on the
// state left by the one before.
TEST_F(JournalSession, GuardStates) {
  EXPECT_EQ(error(parsed(host::load(app, "anything"))), "closed");
  fs::create_directories(journals() / "a");
  const json session = open(journals() / "a");
  const std::string token = session["token"];
  EXPECT_EQ(error(parsed(host::load(app, token))), "");
  std::string upper = token;
  for (auto& c : upper) c = static_cast<char>(std::toupper(c));
  EXPECT_EQ(error(parsed(host::load(app, upper))), "changed") << "tokens compare exactly";

  // The directory still exists under its new name, but the guard goes by the path it was opened
  // at, and nothing is there now.
  fs::rename(journals() / "a", journals() / "moved");
  EXPECT_EQ(error(parsed(host::load(app, token))), "No such file or directory (os error 2)");
  // The path exists again and the token is the right one, yet the answer is "changed". The guard
  // therefore tells the directory that was opened from another one of the same name.
  fs::create_directories(journals() / "a");
  EXPECT_EQ(error(parsed(host::load(app, token))), "changed") << "another folder now has the path";
}

// An opening's listing is the base the next difference is taken from; a later opening of the
// same folder starts from its own.
TEST_F(JournalSession, ADifferenceStartsFromTheOpeningsListing) {
  place.put("journals/a/Дни/2026-03-02.md", entry_text(id, "один"));
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // settled before it is listed
  const json first = open(journals() / "a");
  // Asks for the difference from the listing numbered `base`. Each answer carries its own listing
  // number, which can serve as the base of a later call.
  const auto since = [&](const json& session, std::uint64_t base) {
    auto answer = parsed(host::load(app, session["token"], base));
    EXPECT_TRUE(answer) << answer.error();
    return answer ? *answer : json();
  };
  const json unchanged = since(first, first["listing"]);
  // The one file has not changed since the base, so `entries` holds a pair of numbers in place of
  // the file's own record.
  EXPECT_EQ(unchanged["entries"], json::parse("[[0,1]]"));
  const json second = open(journals() / "a");
  // The base comes from the earlier opening. The new session does not take it up, though nothing
  // on disk has changed, and sends the full records, equal to the files the first opening listed.
  EXPECT_EQ(since(second, unchanged["listing"])["entries"], first["files"]) << "read afresh";
}

TEST_F(JournalSession, ChangedAnswersExistingFilesInTheOrderAsked) {
  place.put("journals/a/Дни/2026-03-02.md", entry_text(id, "один"));
  place.put("journals/a/Заметки/n.md", entry_text("0F8D5C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6", "два"));
  const std::string token = open(journals() / "a")["token"];
  // Four paths are asked for and three come back: the missing file is left out without an error,
  // and the one named twice is answered twice.
  auto asked = parsed(host::changed(app, token, {"Заметки/n.md", "Дни/gone.md", "Дни/2026-03-02.md", "Заметки/n.md"}));
  ASSERT_TRUE(asked) << asked.error();
  std::vector<std::string> paths;
  for (const auto& file : *asked) paths.push_back(file["path"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"Заметки/n.md", "Дни/2026-03-02.md", "Заметки/n.md"}));
  // One path outside the entry folders refuses the whole call, even next to a good one. A missing
  // entry is merely skipped, and when none is left the answer is an empty array and not null.
  EXPECT_EQ(error(parsed(host::changed(app, token, {"Дни/2026-03-02.md", "Вложения/x.png"}))), "path");
  auto none = parsed(host::changed(app, token, {"Дни/gone.md"}));
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, json::array());
}

// Both answer null, and only for the journal the page holds open.
TEST_F(JournalSession, KeepAndSettleAnswerNull) {
  const std::string day = "Дни/2026-03-02.md";
  const std::string copy = "Дни/2026-03-02.sync-conflict-20260302-101010-ABC.md";
  place.put("journals/a/" + day, entry_text(id, "на диске"));
  place.put("journals/a/" + copy, entry_text(id, "с другого компьютера"));
  const std::string token = open(journals() / "a")["token"];
  // The stale calls come first, while both files are still in place, so the refusal can be due
  // only to the token.
  EXPECT_EQ(error(parsed(host::keep(app, "stale", day, entry_text(id, "набрано")))), "changed");
  EXPECT_EQ(error(parsed(host::settle(app, "stale", day, copy, true))), "changed");
  // The elements of a braced list are evaluated from left to right, so `keep` has finished before
  // `settle` starts, and both are done before the first check in the loop.
  for (const auto& answer : {parsed(host::keep(app, token, day, entry_text(id, "набрано"))),
                             parsed(host::settle(app, token, day, copy, true))}) {
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_TRUE(answer->is_null());
  }
  EXPECT_FALSE(fs::exists(journals() / "a" / copy));
  // Counts the versions under this uid after both calls. A version left by one of the refused
  // calls would be counted too.
  EXPECT_EQ(std::distance(fs::directory_iterator(journals() / "a/История" / id), fs::directory_iterator()), 2);
}

TEST_F(JournalSession, WorkThatThrowsPoisonsTheLock) {
  fs::create_directories(journals() / "a");
  const std::string token = open(journals() / "a")["token"];
  // The exception does not reach the caller: `db` catches it and answers a failed result. From
  // then on every command tried here is refused, "close" included, because the work may have
  // stopped halfway.
  auto thrown =
      app.journal.db<json>(token, [](const vault::Root&) -> Result<json> { throw std::runtime_error("boom"); });
  EXPECT_FALSE(thrown);
  EXPECT_EQ(error(parsed(host::load(app, token))), "poisoned lock: another task failed inside");
  EXPECT_EQ(error(parsed(host::select_folder(app, "close"))), "poisoned lock: another task failed inside");
}

// Running out of memory is about what one command asked for: it fails alone and the session
// goes on.
TEST_F(JournalSession, OutOfMemoryFailsOneCommandOnly) {
  fs::create_directories(journals() / "a/Дни");
  place.put("journals/a/Дни/one.md", entry_text(id, "one\n"));
  const std::string token = open(journals() / "a")["token"];
  // Thrown at the same place as the `runtime_error` in the test above, but `bad_alloc` is handled
  // apart: it becomes the system's error 12 and leaves the lock usable, so the load that follows
  // passes.
  auto starved = app.journal.db<json>(token, [](const vault::Root&) -> Result<json> { throw std::bad_alloc(); });
  EXPECT_EQ(error(starved), "Cannot allocate memory (os error 12)");
  EXPECT_EQ(error(parsed(host::load(app, token))), "");
}

// The state file is replaced whole or not at all: an opening that cannot write the new one
// leaves the old one for the next start, and no temporary file behind.
TEST_F(JournalSession, AFailedStateWriteKeepsTheRememberedJournal) {
  fs::create_directories(journals() / "a");
  fs::create_directories(journals() / "b");
  const json first = open(journals() / "a");
  const std::string remembered = place.get("data/journal.json");
  chooser.answers.push_back(journals() / "b");
  // The limit and the ignored signal belong to the whole process and would spoil later tests, so
  // they are set in a child. The chooser's answer is queued before that, so the child starts out
  // with it.
  const std::string answer = in_child([&] {
    // Going over the file size limit raises this signal, which ends the process by default. When
    // it is ignored, the write fails with an error that the host can report.
    signal(SIGXFSZ, SIG_IGN);
    // Four bytes are less than any state file written here, which holds an absolute path in
    // quotes.
    const rlimit limit{4, 4};
    setrlimit(RLIMIT_FSIZE, &limit);
    auto opened = parsed(host::select_folder(app, "open"));
    return opened ? std::string("opened") : opened.error();
  });
  EXPECT_EQ(answer, "File too large (os error 27)");
  EXPECT_EQ(place.get("data/journal.json"), remembered);
  // The one file left in data/ is journal.json, so the broken write left no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(place.root / "data"), fs::directory_iterator()), 1);
}

// Opening a journal removes what killed saves left: files of exactly the temporary-name form,
// in the entry folders and the history, last changed over a day ago. Nothing else.
TEST_F(JournalSession, OpeningSweepsStaleTemporaryFiles) {
  const fs::path j = journals() / "a";
  const std::string history = "История/" + std::string(id) + "/";
  struct Case {
    std::string rel;
    bool stale;
    bool removed;
  };
  // A name is swept when `.tmp` is followed by exactly six letters or digits: Ab3xY9 fits, Ab3xY
  // has five, Ab3xY99 has seven, and -b3xY9 has a dash. The second form takes six such characters
  // between `~syncthing~lumeth-` and `.tmp`. A fitting name in Вложения or in the journal's own
  // folder stays.
  const Case cases[] = {
      {"Дни/.tmpAb3xY9", true, true},
      {"Дела/.tmp000000", true, true},
      {history + ".tmpQwErTy", true, true},
      {"Дни/.tmpFresh1", false, false},
      {"Дни/.tmpAb3xY", true, false},
      {"Дни/.tmpAb3xY99", true, false},
      {"Дни/.tmp-b3xY9", true, false},
      {"Дни/keep.md.tmp", true, false},
      {"Вложения/.tmpAb3xY9", true, false},
      {".tmpAb3xY9", true, false},
      {"Дни/~syncthing~lumeth-Ab3xY9.tmp", true, true},
      {history + "~syncthing~lumeth-QwErTy.tmp", true, true},
      {"Дни/~syncthing~lumeth-Fresh1.tmp", false, false},
      {"Дни/~syncthing~lumeth-Ab3xY.tmp", true, false},
      {"Дни/~syncthing~lumeth-Ab3xY9.md", true, false},
      {"Дни/.syncthing.2027-01-03.md.tmp", true, false},
  };
  // An hour past the one-day limit, so the time the test takes to run cannot matter.
  const auto day_ago = fs::file_time_type::clock::now() - std::chrono::hours(25);
  for (const auto& c : cases) {
    place.put("journals/a/" + c.rel, "a private copy of someone's text");
    // Has to come after the write, which sets the time to now.
    if (c.stale) fs::last_write_time(j / c.rel, day_ago);
  }
  // The folder and the link below have fitting names and are old enough, so only their kind keeps
  // them from being swept.
  fs::create_directories(j / "Дни/.tmpFolder");
  fs::last_write_time(j / "Дни/.tmpFolder", day_ago);
  fs::create_symlink(j / "Дни/.tmpFresh1", j / "Дни/.tmpLink00");
  // The first element leaves the access time alone. The second sets the change time 90,000 seconds
  // back, which is 25 hours.
  const timespec old_link[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 90'000, 0}};
  // Changes the time of the link itself. `fs::last_write_time` would follow the link and age
  // .tmpFresh1, which has to stay fresh for its own case.
  utimensat(AT_FDCWD, (j / "Дни/.tmpLink00").c_str(), old_link, AT_SYMLINK_NOFOLLOW);

  open(j);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(j / c.rel), !c.removed) << c.rel;
  EXPECT_TRUE(fs::is_directory(j / "Дни/.tmpFolder"));
  EXPECT_TRUE(fs::is_symlink(j / "Дни/.tmpLink00"));
}

TEST_F(JournalSession, LinkIndicesAboveFourAreRefused) {
  std::vector<std::string> opened;
  // Replaces the fixture's opener so that the targets are recorded. Indices 0 to 4 give five
  // targets. Index 5 is refused before the opener is called, so the count stays at five.
  app.open = [&](const std::string& target) -> Result<void> {
    opened.push_back(target);
    return {};
  };
  for (std::uint64_t i = 0; i <= 4; ++i) EXPECT_EQ(error(parsed(host::link(app, i))), "");
  EXPECT_EQ(error(parsed(host::link(app, 5))), "link");
  EXPECT_EQ(opened.size(), 5u);
}

}  // namespace
