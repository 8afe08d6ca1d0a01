import { describe, expect, it } from "vitest";
import { kindFolders, type EntryRecord, type Kind } from "./entries";
import { checkLimits } from "./limits";
import { Caches } from "./caches";

const caches = new Caches();

const entry = (kind: Kind, id: string, fields: Record<string, string> = {}): EntryRecord =>
  ({ uid: id, $path: `${kindFolders[kind]}/${id}.md`, $kind: kind, $body: "", $hash: "h", ...fields }) as EntryRecord;

const priority = (id: string, date = "2026-03-02", fields: Record<string, string> = {}) =>
  entry("task", id, { date, main: "yes", ...fields });
const seasonGoal = (id: string, fields: Record<string, string> = {}) =>
  entry("goal", id, { period: "Сезоны", date: "2026-01-05", ...fields });
const projects = (count: number) => Array.from({ length: count }, (_, i) => entry("project", `p${i}`));

describe("checkLimits", () => {
  it.each<[string, EntryRecord[], EntryRecord[], string | undefined]>([
    ["a third priority passes", [priority("a"), priority("b")], [priority("c")], undefined],
    [
      "a fourth priority is refused",
      [priority("a"), priority("b"), priority("c")],
      [priority("d")],
      "Выберите до трёх главных дел",
    ],
    [
      "the same task archived passes",
      [priority("a"), priority("b"), priority("c")],
      [priority("d", undefined, { archived: "yes" })],
      undefined,
    ],
    [
      "re-saving one of three passes",
      [priority("a"), priority("b"), priority("c")],
      [{ ...priority("a"), title: "x" }],
      undefined,
    ],
    [
      "archived priorities do not count",
      [priority("a", undefined, { archived: "yes" }), priority("b"), priority("c")],
      [priority("d")],
      undefined,
    ],
    [
      "another date has its own three",
      [priority("a"), priority("b"), priority("c")],
      [priority("d", "2026-03-03")],
      undefined,
    ],
    [
      "an undated star is no priority",
      [priority("a"), priority("b"), priority("c")],
      [entry("task", "d", { main: "yes" })],
      undefined,
    ],
    [
      "a batch bringing two new priorities to four",
      [priority("a"), priority("b")],
      [priority("c"), priority("d")],
      "Выберите до трёх главных дел",
    ],
    ["a fifth active project passes", projects(4), [entry("project", "new")], undefined],
    ["a sixth active project is refused", projects(5), [entry("project", "new")], "Уже пять активных проектов"],
    [
      "with six on disk any active project save is refused",
      projects(6),
      [{ ...projects(6)[0], title: "x" }],
      "Уже пять активных проектов",
    ],
    ["with six on disk archiving one passes", projects(6), [{ ...projects(6)[0], archived: "yes" }], undefined],
    [
      "archiving one while adding one passes",
      projects(5),
      [{ ...projects(5)[0], archived: "yes" }, entry("project", "new")],
      undefined,
    ],
    ["a third season goal passes", [seasonGoal("a"), seasonGoal("b")], [seasonGoal("c")], undefined],
    [
      "a fourth season goal is refused",
      [seasonGoal("a"), seasonGoal("b"), seasonGoal("c")],
      [seasonGoal("d")],
      "На сезон можно выбрать до трёх целей.",
    ],
    [
      "another season has its own three",
      [seasonGoal("a"), seasonGoal("b"), seasonGoal("c")],
      [seasonGoal("d", { date: "2026-02-23" })],
      undefined,
    ],
    [
      "week goals are unlimited",
      ["a", "b", "c", "d"].map((id) => entry("goal", id, { period: "Недели", date: "2026-03-02" })),
      [entry("goal", "e", { period: "Недели", date: "2026-03-02" })],
      undefined,
    ],
    [
      "the first refusal in batch order wins",
      [priority("a"), priority("b"), priority("c"), ...projects(5)],
      [entry("project", "new"), priority("d")],
      "Уже пять активных проектов",
    ],
  ])("%s", (_name, records, batch, message) => {
    expect(checkLimits(caches, records, batch)).toBe(message);
  });
});
