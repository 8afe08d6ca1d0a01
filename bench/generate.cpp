/*
 * Fills a folder with a made-up journal. It splits the requested total among the kinds in
 * proportion to a year's use, then runs one loop per kind that composes fields and a body and
 * hands them to a shared writer, which turns them into a Markdown file with a front matter header.
 * Every random choice draws from that writer's one seeded generator, so adding, removing or
 * reordering a draw changes everything generated after it. Projects have to come before tasks,
 * because tasks refer to the ids collected there.
 */
#include "generate.hpp"

#include <array>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "uuid.hpp"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Fields = std::map<std::string, std::string>;  // ordered by key, as the writer orders them

// What one year of use leaves behind, by kind.
struct Share {
  // Doubles as the key of the counts map, so it must match the literals looked up in
  // generate_journal; a misspelt lookup would insert a zero and generate nothing.
  const char* kind;
  double per_year;
};
// These act as relative weights: they add up to 3039, so a journal of 3039 entries holds exactly
// these counts.
constexpr std::array<Share, 8> year_of_use = {{
    {"day", 365},
    {"task", 2500},
    {"note", 100},
    {"week", 52},
    {"season", 7},
    {"year", 1},
    {"goal", 6},
    {"project", 8},
}};

constexpr std::array<const char*, 16> sentences = {
    "Утром спокойно разобрал почту и составил план на день.",
    "Главное сегодня — закончить черновик отчёта и отправить его Анне.",
    "После обеда была длинная встреча, остальное пришлось перенести на завтра.",
    "Нужно не забыть позвонить в поликлинику и записаться на приём.",
    "Вечером прогулка в парке, голова наконец прояснилась.",
    "Прочитал две главы книги о привычках; записал мысли ниже.",
    "Сделать меньше, но лучше: три дела вместо десяти.",
    "Купить продукты: молоко, хлеб, яблоки, гречку.",
    "Finished the first draft of the quarterly review and shared it with the team.",
    "Call the bank about the card renewal before Friday.",
    "Spent the morning on deep work; no meetings until noon helped a lot.",
    "Ideas for the garden: move the roses, add a bench near the fence.",
    "Read an essay on keeping data in plain files that outlive their apps.",
    "Weekly groceries, laundry and a short run in the evening.",
    "The bug in the import turned out to be a missing newline at the end of the file.",
    "Plan the trip: tickets, the hotel near the station, a list of museums.",
};

constexpr std::array<const char*, 8> people = {"Анна", "Пётр", "Мария", "Sam", "Olga", "Иван", "Chris", "Лена"};

// Couples the target folder with the random generator, so that text, ids and dates all advance one
// sequence.
class Writer {
 public:
  Writer(const fs::path& root, unsigned seed) : root_(root), random_(seed) {}

  // Takes 16 draws and keeps the low byte of each, so ids follow the seed. The two masks then set
  // the version 4 and variant bits: 0xff becomes 0x4f in byte 6 and 0xbf in byte 8.
  std::string uid() {
    Uuid id;
    for (auto& byte : id) byte = static_cast<std::uint8_t>(random_() & 0xff);
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0f) | 0x40);
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3f) | 0x80);
    return uuid_upper(id);
  }

  // Both ends are inclusive and low must not exceed high, so callers picking from a list pass its
  // size minus one and must rule out an empty list first.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  // Sentences joined until the text reaches about `length` bytes.
  std::string prose(int length) {
    std::string out;
    // The length is a minimum: whole sentences are added until it is reached, so the result can
    // overshoot by most of a sentence. Zero gives an empty string.
    while (static_cast<int>(out.size()) < length) {
      if (!out.empty()) out += chance(0.25) ? "\n\n" : " ";
      out += sentences[static_cast<std::size_t>(pick(0, sentences.size() - 1))];
    }
    return out;
  }

  // A title of at most `length` bytes, cut at a character boundary.
  std::string title(std::size_t length) {
    std::string out = sentences[static_cast<std::size_t>(pick(0, sentences.size() - 1))];
    if (out.size() <= length) return out;
    while (length > 0 && (static_cast<unsigned char>(out[length]) & 0xc0) == 0x80) --length;
    // The byte at length is the first one dropped; while it is a UTF-8 continuation byte, the cut
    // would split a character and moves back. Cutting "Утром" at 5 lands inside the third letter,
    // so length drops to 4 and "Ут" remains. Half a character would make the JSON dump in put
    // throw.
    out.resize(length);
    return out;
  }

  std::string note_body(int length) {
    std::string out = "# " + std::string(sentences[static_cast<std::size_t>(pick(0, sentences.size() - 1))]) + "\n\n";
    while (static_cast<int>(out.size()) < length) {
      out += chance(0.3) ? "- " + prose(60) + "\n" : prose(300) + "\n\n";
    }
    return out;
  }

  // An empty value means the field is absent and its line is left out, which lets callers write
  // optional fields inline as a condition or "".
  void put(const std::string& folder, const std::string& name, Fields fields, const std::string& body) {
    std::string text = "---\nlumethday: 1\n";
    for (const auto& [key, value] : fields) {
      // Dumping the value as JSON quotes it and escapes line breaks, so prose with several
      // paragraphs still takes one header line.
      if (!value.empty()) text += key + ": " + nlohmann::ordered_json(value).dump() + "\n";
    }
    text += "---\n" + body;
    const fs::path dir = root_ / folder;
    fs::create_directories(dir);
    // Opening truncates an existing file, so names must be unique within a folder or the journal
    // ends up with fewer files than asked for.
    std::ofstream out(dir / (name + ".md"), std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + (dir / name).string());
  }

 private:
  fs::path root_;
  std::mt19937 random_;
};

std::string iso(std::chrono::sys_days day) {
  const std::chrono::year_month_day date{day};
  char out[16];
  std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return out;
}

// How many entries of each kind make up `entries` in total.
std::map<std::string, std::size_t> mix(std::size_t entries) {
  double per_year = 0;
  for (const auto& share : year_of_use) per_year += share.per_year;
  std::map<std::string, std::size_t> counts;
  std::size_t given = 0;
  for (const auto& share : year_of_use) {
    // Rounding down keeps the sum of the shares within entries, so the unsigned subtraction below
    // does not wrap.
    const auto count = static_cast<std::size_t>(static_cast<double>(entries) * share.per_year / per_year);
    counts[share.kind] = count;
    given += count;
  }
  // Tasks absorb what rounding lost, which makes the total exact. For 1000 entries the shares add
  // up to 996, so tasks go from 822 to 826.
  counts["task"] += entries - given;
  return counts;
}

}  // namespace

void generate_journal(const fs::path& root, std::size_t entries, unsigned seed) {
  Writer w(root, seed);
  auto counts = mix(entries);
  using std::chrono::days;
  // A fixed date instead of today's keeps the output independent of when it is run.
  const std::chrono::sys_days last_day = std::chrono::year{2026} / 3 / 1;
  const std::chrono::sys_days first_day = last_day - days(counts["day"]);
  // Can return last_day itself, one day past the last daily page; with no daily pages it is the
  // sole result.
  const auto any_day = [&] { return first_day + days(w.pick(0, static_cast<int>(counts["day"]))); };

  std::vector<std::string> projects;
  for (std::size_t i = 0; i < counts["project"]; ++i) {
    const std::string id = w.uid();
    projects.push_back(id);
    w.put("Проекты", id,
          {{"uid", id}, {"title", w.title(40)}, {"created", iso(any_day())}, {"archived", w.chance(0.6) ? "yes" : ""}},
          w.prose(w.pick(100, 600)));
  }
  for (std::size_t i = 0; i < counts["goal"]; ++i) {
    const std::string id = w.uid();
    // Drawn once and kept, because the title and the target field must agree.
    const std::string target = std::to_string(w.pick(5, 100));
    w.put("Цели", id,
          {{"uid", id},
           {"title", "Пробежать " + target + " км"},
           {"created", iso(any_day())},
           {"period", "Сезоны"},
           {"date", iso(any_day())},
           {"value", std::to_string(w.pick(0, 5))},
           {"target", target},
           {"unit", "км"}},
          w.chance(0.5) ? w.prose(w.pick(50, 300)) : "");
  }
  for (std::size_t i = 0; i < counts["task"]; ++i) {
    const std::string id = w.uid();
    const bool dated = w.chance(0.8);
    // Undated tasks are never done, and the later fields build on this: main needs a date and
    // archived needs done. About 56% of tasks end up done and 28% archived.
    const bool done = dated && w.chance(0.7);
    const auto created = any_day();
    // The check for an empty project list matters in small journals: below 380 entries the project
    // share rounds down to zero, and pick would get a high end of -1.
    w.put("Дела", id,
          {{"uid", id},
           {"title", w.title(static_cast<std::size_t>(w.pick(20, 90)))},
           {"created", iso(created)},
           {"date", dated ? iso(created + days(w.pick(0, 14))) : ""},
           {"done", done ? "yes" : ""},
           {"main", dated && w.chance(0.15) ? "yes" : ""},
           {"minutes", w.chance(0.4) ? std::to_string(w.pick(5, 240)) : ""},
           {"moves", w.chance(0.1) ? std::to_string(w.pick(1, 4)) : ""},
           {"person", w.chance(0.05) ? people[static_cast<std::size_t>(w.pick(0, people.size() - 1))] : ""},
           {"project", !projects.empty() && w.chance(0.3)
                           ? projects[static_cast<std::size_t>(w.pick(0, static_cast<int>(projects.size()) - 1))]
                           : ""},
           {"archived", done && w.chance(0.5) ? "yes" : ""}},
          w.chance(0.4) ? w.prose(w.pick(40, 400)) : "");
  }
  for (std::size_t i = 0; i < counts["day"]; ++i) {
    const std::string date = iso(first_day + days(i));
    // Drawn ahead of the fields because it caps mainDone, so a day cannot report more done than it
    // had.
    const int main_count = w.pick(0, 3);
    w.put("Дни", date,
          {{"uid", w.uid()},
           {"title", date},
           {"created", date},
           {"closed", w.chance(0.7) ? "yes" : ""},
           {"eveningOutcome", w.chance(0.3) ? "different" : "asPlanned"},
           {"mainCount", std::to_string(main_count)},
           {"mainDone", std::to_string(w.pick(0, main_count))},
           {"review", w.prose(w.pick(30, 160))},
           {"stop", std::to_string(w.pick(16, 20) * 60)},
           {"toSelf", w.chance(0.5) ? w.prose(60) : ""}},
          w.prose(w.pick(80, 500)));
  }
  for (std::size_t i = 0; i < counts["note"]; ++i) {
    const std::string id = w.uid();
    w.put("Заметки", id, {{"uid", id}, {"title", w.title(50)}, {"created", iso(any_day())}},
          w.note_body(w.pick(400, 4000)));
  }
  // Periods: weekly pages back from the last Monday, seasons every 49 days, one page per year.
  const std::chrono::sys_days monday = last_day - (std::chrono::weekday{last_day} - std::chrono::Monday);
  // Weekday subtraction wraps to 0 to 6 days. 1 March 2026 is a Sunday, so monday is six days
  // earlier, 23 February, and the next page back is 16 February.
  for (std::size_t i = 0; i < counts["week"]; ++i) {
    const std::string date = iso(monday - days(7 * i));
    w.put("Недели", date,
          {{"uid", w.uid()},
           {"title", date},
           {"created", date},
           {"bright", w.prose(80)},
           {"agreements", w.prose(60)},
           {"release", w.prose(50)},
           {"outcome", w.prose(70)},
           {"simplify", w.prose(50)},
           {"review", w.prose(200)}},
          w.prose(w.pick(60, 300)));
  }
  for (std::size_t i = 0; i < counts["season"]; ++i) {
    const std::string date = iso(monday - days(49 * i));
    // The newest season date goes into a file with a fixed name and a date field, in place of a
    // page named by its date. It counts towards the season share, so the total still holds.
    if (i == 0) {
      w.put("Сезоны", "Начало", {{"uid", w.uid()}, {"title", "Начало сезонов"}, {"created", date}, {"date", date}}, "");
      continue;
    }
    w.put("Сезоны", date, {{"uid", w.uid()}, {"title", date}, {"created", date}, {"review", w.prose(150)}},
          w.prose(w.pick(100, 500)));
  }
  for (std::size_t i = 0; i < counts["year"]; ++i) {
    // Counts back from the year of last_day, so the two must be changed together.
    const std::string year = std::to_string(2026 - static_cast<int>(i));
    w.put("Годы", year, {{"uid", w.uid()}, {"title", year}, {"created", year + "-01-01"}, {"review", w.prose(300)}},
          w.prose(w.pick(200, 800)));
  }
}

}  // namespace bench
