// The command table: which names are ours, argument checks before any work, and which
// commands go to the worker pool.
#include "dispatch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "quiet_host.hpp"
#include "scripted_chooser.hpp"
#include "temp_folder.hpp"

namespace {

using host::json;

// Drives host::dispatch the way the page does, with a command name and JSON arguments, and checks
// the reply. The helper call() supplies a runner that counts the work handed to it and runs it on
// the spot, so a reply is there as soon as dispatch returns and the count tells pooled commands
// from direct ones. Tests replace hooks on the host, such as spell or stop_download, with lambdas
// that record what reached them. Googletest builds a new fixture for every test, so counts and
// recordings start empty.
struct Dispatch : ::testing::Test {
  TempFolder place;
  ScriptedChooser chooser;
  // Declared after place and chooser because its initializer uses both; members are built in order
  // of declaration and destroyed in reverse.
  host::Host app = quiet_host(chooser, place.root / "data");
  int blocking = 0;
  // What spell handed to the web view each time: on or off, and the dictionaries.
  std::vector<std::pair<bool, std::vector<std::string>>> spelling;

  void SetUp() override {
    app.spell = [this](bool on, const std::vector<std::string>& languages) { spelling.emplace_back(on, languages); };
  }

  // Runs the call; worker commands are counted and run inline.
  std::optional<Answer> call(const std::string& name, const json& args) {
    // Stays empty when dispatch sends no reply. The lambda below fills it by reference, which
    // works because the runner finishes before this function returns; a runner that kept the reply
    // for later would write to a dead local.
    std::optional<Answer> answer;
    const host::Runner runner = [this](std::function<Answer()> work, host::Reply reply) {
      ++blocking;
      reply(work());
    };
    const bool handled = host::dispatch(
        app, name, args, [&](Answer a) { answer = std::move(a); }, runner);
    // A claimed name must have replied by now and an unclaimed one must not have: "loads" gives
    // false and an empty answer, "load" gives true and a filled one.
    EXPECT_EQ(handled, answer.has_value());
    return answer;
  }
};

// Near misses of real names: a letter too many or too few, another case, an empty name, and an
// unlisted command under the updater prefix. Matching by prefix or without regard to case would
// claim some of them.
TEST_F(Dispatch, NamesThatAreNotOursAreLeftToTheShell) {
  for (const char* name : {"save", "loads", "", "plugin:updater|install", "LOAD", "historyx", "spel", "spelling"})
    EXPECT_FALSE(call(name, json::object())) << name;
}

TEST_F(Dispatch, BadArgumentsAreRefusedBeforeTheCommandRuns) {
  struct Case {
    const char* name;
    json args;
    const char* key;
  };
  // Each row breaks the one argument named by its key, through a missing value, a wrong type or a
  // number out of range. The empty array for link stands for arguments that are not an object at
  // all, which must read as a missing index.
  const std::vector<Case> cases = {
      {"choose", json::object(), "mode"},
      {"choose", {{"mode", 1}}, "mode"},
      {"load", {{"token", nullptr}}, "token"},
      {"load", {{"token", "t"}, {"since", "3"}}, "since"},
      {"load", {{"token", "t"}, {"since", -3}}, "since"},
      {"changed", {{"token", "t"}, {"paths", "Дни/a.md"}}, "paths"},
      {"changed", {{"token", "t"}, {"paths", {1}}}, "paths"},
      {"write", {{"token", "t"}, {"files", {{{"path", "Дни/a.md"}}}}}, "files"},
      {"write", {{"token", "t"}, {"files", {{{"path", "Дни/a.md"}, {"text", "x"}, {"hash", 3}}}}}, "files"},
      {"keep", {{"token", "t"}, {"text", "x"}}, "path"},
      {"keep", {{"token", "t"}, {"path", "Дни/a.md"}, {"text", nullptr}}, "text"},
      {"keep", {{"token", 7}, {"path", "Дни/a.md"}, {"text", "x"}}, "token"},
      {"settle", {{"token", "t"}, {"path", "Дни/a.md"}, {"copy", 1}, {"remove", true}}, "copy"},
      {"settle", {{"token", "t"}, {"path", "Дни/a.md"}, {"copy", "Дни/b.md"}, {"remove", "yes"}}, "remove"},
      {"settle", {{"token", "t"}, {"path", "Дни/a.md"}, {"copy", "Дни/b.md"}}, "remove"},
      {"settle", {{"token", "t"}, {"path", {"Дни/a.md"}}, {"copy", "Дни/b.md"}, {"remove", false}}, "path"},
      {"pick", {{"token", "t"}, {"note", "yes"}}, "note"},
      {"history", {{"token", "t"}}, "id"},
      {"show", {{"token", "t"}, {"attachments", 0}}, "attachments"},
      {"link", {{"index", -1}}, "index"},
      {"link", {{"index", 1.5}}, "index"},
      {"link", json::array(), "index"},
      {"cancel", json::object(), "rid"},
      {"cancel", {{"rid", "7"}}, "rid"},
      {"cancel", {{"rid", -7}}, "rid"},
      {"cancel", {{"rid", 7.5}}, "rid"},
      {"spell", {{"on", true}}, "lang"},
      {"spell", {{"lang", {"ru"}}, {"on", true}}, "lang"},
      {"spell", {{"lang", "ru"}}, "on"},
      {"spell", {{"lang", "ru"}, {"on", 1}}, "on"},
  };
  for (const auto& c : cases) {
    auto answer = call(c.name, c.args);
    ASSERT_TRUE(answer) << c.name;
    // The outer optional says whether a reply came, the Answer inside whether it is a result or an
    // error. The check above comes first because an empty optional must not be dereferenced.
    ASSERT_FALSE(*answer) << c.name << " " << c.args.dump();
    const std::string prefix = std::string("invalid args `") + c.key + "` for command `" + c.name + "`";
    // With a start position of 0, rfind can match only at the very beginning, so the wording after
    // the prefix is left free. For the first row the prefix is "invalid args `mode` for command
    // `choose`".
    EXPECT_EQ(answer->error().rfind(prefix, 0), 0u) << answer->error();
  }
  EXPECT_EQ(chooser.folders + chooser.files, 0) << "no command ran";
  EXPECT_TRUE(spelling.empty()) << "spell ran";
}

TEST_F(Dispatch, DiskAndDialogCommandsRunOnWorkers) {
  // The arguments are well formed, so each call gets past the checks to the runner. What it
  // answers there is not looked at, and may be an error.
  const std::vector<std::pair<const char*, json>> worker = {
      {"choose", {{"mode", "close"}}},
      {"load", {{"token", "t"}, {"paths", json::array()}}},
      {"changed", {{"token", "t"}, {"paths", json::array()}}},
      {"write", {{"token", "t"}, {"files", json::array()}}},
      {"keep", {{"token", "t"}, {"path", "Дни/a.md"}, {"text", "x"}}},
      {"settle", {{"token", "t"}, {"path", "Дни/a.md"}, {"copy", "Дни/b.md"}, {"remove", true}}},
      {"pick", {{"token", "t"}, {"note", true}}},
  };
  const std::vector<std::pair<const char*, json>> main_thread = {
      {"history", {{"token", "t"}, {"id", "x"}}},
      {"show", {{"token", "t"}, {"attachments", false}}},
      {"link", {{"index", 9}}},
      {"cancel", {{"rid", 9}}},
      {"spell", {{"lang", "en"}, {"on", true}}},
      {"capture", json::object()},
  };
  for (const auto& [name, args] : worker) ASSERT_TRUE(call(name, args)) << name;
  // Seven rows, one run each. The count must still be 7 after the second list, which shows that
  // none of those commands went through the runner.
  EXPECT_EQ(blocking, 7);
  for (const auto& [name, args] : main_thread) ASSERT_TRUE(call(name, args)) << name;
  EXPECT_EQ(blocking, 7);
  EXPECT_EQ(call("keep", {{"token", "t"}, {"path", "Дни/a.md"}, {"text", "x"}})->error(), "closed");
  EXPECT_EQ(call("settle", {{"token", "t"}, {"path", "Дни/a.md"}, {"copy", "Дни/b.md"}, {"remove", false}})->error(),
            "closed");
  // Index 9 has a valid form, so the error comes from the command itself and is the bare word, not
  // the "invalid args" text that -1 gets.
  EXPECT_EQ(call("link", {{"index", 9}})->error(), "link");
  EXPECT_EQ(call("load", {{"token", "t"}})->error(), "closed") << "load ignores a missing paths";
  EXPECT_EQ(call("load", {{"token", "t"}, {"since", nullptr}})->error(), "closed") << "since may be left out";
}

TEST_F(Dispatch, CancelStopsTheDownloadItNamesAndSaysWhetherOneWasUnderWay) {
  std::vector<std::uint64_t> asked;
  app.stop_download = [&](std::uint64_t rid) {
    asked.push_back(rid);
    return rid == 3;
  };
  // The first star opens the optional, the second the Answer, leaving the JSON text sent to the
  // page. The hook knows download 3 alone, so 4 gives "false" yet still reaches the hook.
  EXPECT_EQ(**call("cancel", {{"rid", 3}}), "true");
  EXPECT_EQ(**call("cancel", {{"rid", 4}}), "false");
  EXPECT_EQ(asked, (std::vector<std::uint64_t>{3, 4}));
  EXPECT_EQ(blocking, 0) << "answered at once, never queued behind a worker";
}

TEST_F(Dispatch, SpellingIsCheckedInTheInterfaceLanguageAndInEnglish) {
  struct Case {
    const char* lang;
    bool on;
    std::vector<std::string> dictionaries;
  };
  // English gives en_US once, not twice, and switching off still passes the dictionaries along.
  const std::vector<Case> cases = {
      {"ru", true, {"ru_RU", "en_US"}},
      {"en", true, {"en_US"}},
      {"ru", false, {"ru_RU", "en_US"}},
  };
  for (const auto& c : cases) {
    // Dropped for each row so that the size check below counts this call alone.
    spelling.clear();
    auto answer = call("spell", {{"lang", c.lang}, {"on", c.on}});
    ASSERT_TRUE(answer && *answer) << c.lang;
    EXPECT_EQ(**answer, "null");
    ASSERT_EQ(spelling.size(), 1u) << c.lang;
    EXPECT_EQ(spelling[0].first, c.on) << c.lang;
    EXPECT_EQ(spelling[0].second, c.dictionaries) << c.lang;
  }
  spelling.clear();
  // Language codes match exactly: neither capitals nor a dictionary name such as ru_RU will do.
  // These are proper strings, so the error is the bare "lang".
  for (const char* lang : {"de", "", "RU", "ru_RU"})
    EXPECT_EQ(call("spell", {{"lang", lang}, {"on", true}})->error(), "lang") << lang;
  EXPECT_TRUE(spelling.empty()) << "a language the interface has not changes nothing";
}

TEST_F(Dispatch, WorkerAnswersReachThePageInAsciiWhenMostlyAscii) {
  // The dash in the title and the Cyrillic folder name are the non-ASCII parts; the 3000 letters
  // keep the answer mostly ASCII.
  const std::string text = "---\nlumethday: 1\ntitle: \"Plan — today\"\n---\n" + std::string(3000, 'x') + "\n";
  place.put("journal/Дни/2026-01-02.md", text);
  chooser.answers.push_back(place.root / "journal");
  auto answer = call("choose", {{"mode", "open"}});
  ASSERT_TRUE(answer && *answer) << (answer && !*answer ? answer->error() : "no answer");
  // Without the cast, a signed char would hold a byte such as 0xE2 as -30, which is below 0x80,
  // and the check would pass for any text.
  EXPECT_TRUE(std::ranges::all_of(**answer, [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  // Parsing the answer back shows that the escapes restore the path and text exactly.
  const json opened = json::parse(**answer);
  ASSERT_EQ(opened["files"].size(), 1u);
  EXPECT_EQ(opened["files"][0]["path"], "Дни/2026-01-02.md");
  EXPECT_EQ(opened["files"][0]["text"], text);
}

// Numbers as the page's JSON arrives: a whole number of zero or more is unsigned.
TEST_F(Dispatch, TheUpdateCommandsRefuseBadArgumentsInTheUpdatePluginsWords) {
  std::vector<unsigned> checked;
  app.check_update = [&](unsigned timeout) -> Answer {
    checked.push_back(timeout);
    return std::string("null");
  };
  // Whole messages are compared here, and they name the command without its plugin prefix. The
  // first timeout is one above the limit.
  const std::vector<std::tuple<const char*, json, const char*>> cases = {
      {"plugin:updater|check",
       {{"timeout", 600001u}},
       "invalid args `timeout` for command `check`: expected milliseconds up to 600000"},
      {"plugin:updater|check",
       {{"timeout", "5"}},
       "invalid args `timeout` for command `check`: expected milliseconds up to 600000"},
      {"plugin:updater|download_and_install",
       {{"onEvent", "p"}},
       "invalid args `rid` for command `download_and_install`: expected an update handle"},
      {"plugin:updater|download_and_install",
       {{"rid", -1}, {"onEvent", "p"}},
       "invalid args `rid` for command `download_and_install`: expected an update handle"},
      {"plugin:updater|download_and_install",
       {{"rid", 1u}},
       "invalid args `onEvent` for command `download_and_install`: expected a channel name"},
  };
  for (const auto& [name, args, error] : cases) EXPECT_EQ(call(name, args)->error(), error) << args.dump();
  EXPECT_TRUE(checked.empty()) << "no check ran";
  // A missing timeout, a null one and arguments that are not an object all fall back to 12000
  // milliseconds, while 600000 is the largest value let through.
  for (const json& args : {json::object(), json{{"timeout", nullptr}}, json::array(), json{{"timeout", 600000u}}})
    EXPECT_EQ(**call("plugin:updater|check", args), "null") << args.dump();
  EXPECT_EQ(checked, (std::vector<unsigned>{12000, 12000, 12000, 600000}));
}

TEST_F(Dispatch, AnUpdateIsClaimedBeforeItsDownloadIsQueued) {
  std::vector<std::string> done;
  app.claim_update = [&](std::uint64_t rid) -> std::optional<std::string> {
    done.push_back("claim " + std::to_string(rid));
    if (rid == 2) return "no such update: check for updates again";
    return std::nullopt;
  };
  app.install_update = [&](std::uint64_t rid, const std::string& channel) -> Answer {
    done.push_back("install " + std::to_string(rid) + " " + channel);
    return std::string("null");
  };
  std::vector<std::function<void()>> queued;
  // Unlike the runner in call(), this one only stores the work, which holds the test at the moment
  // between claim and download. Work and reply are captured by value because the parameters are
  // gone once the runner returns.
  const host::Runner later = [&](std::function<Answer()> work, host::Reply reply) {
    queued.emplace_back([work, reply] { reply(work()); });
  };
  std::optional<Answer> first;
  std::optional<Answer> second;
  host::dispatch(
      app, "plugin:updater|download_and_install", {{"rid", 1u}, {"onEvent", "p"}}, [&](Answer a) { first = a; }, later);
  host::dispatch(
      app, "plugin:updater|download_and_install", {{"rid", 2u}, {"onEvent", "p"}}, [&](Answer a) { second = a; },
      later);
  EXPECT_EQ(done, (std::vector<std::string>{"claim 1", "claim 2"})) << "both claimed before any download";
  ASSERT_TRUE(second);
  EXPECT_EQ(second->error(), "no such update: check for updates again");
  // Download 1 is still waiting in the queue, so its reply comes only after the stored function is
  // run below.
  EXPECT_FALSE(first);
  ASSERT_EQ(queued.size(), 1u) << "a refused claim queues nothing";
  queued.front()();
  EXPECT_EQ(**first, "null");
  EXPECT_EQ(done.back(), "install 1 p");
}

}  // namespace
