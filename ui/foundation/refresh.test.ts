import fc from "fast-check";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { parseEntry, type EntryRecord } from "./entries";
import { entryFile } from "./fakeHost";
import { testApp } from "../testApp";
import { openJournal } from "./open";
import { listenJournal, onWindowBlur, onWindowFocus, refreshJournal } from "./refresh";
import { Caches } from "./caches";
import { runShortcut } from "./shell/actions";

const caches = new Caches();

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

async function opened(files: Iterable<[string, string]>) {
  const { app, fake } = testApp({ files });
  listenJournal(app);
  await openJournal(app, "open");
  return { app, fake, session: app.session };
}

/** What a full reload of the fake disk gives, by path. */
function reloaded(disk: Map<string, { text: string; hash: string }>) {
  const records = [...disk].map(([path, { text, hash }]) => parseEntry(caches, { path, text, hash }));
  return { records: byPath(records.filter((record) => record !== null)), skipped: records.filter((r) => !r).length };
}

function byPath(records: readonly EntryRecord[]) {
  return Object.fromEntries(records.map((record) => [record.$path, record]));
}

const names = ["a", "b", "c", "d"];
const change = fc.oneof(
  fc.record({ op: fc.constant("edit" as const), name: fc.constantFrom(...names), body: fc.string({ maxLength: 5 }) }),
  fc.record({ op: fc.constant("remove" as const), name: fc.constantFrom(...names) }),
  fc.record({ op: fc.constant("rename" as const), name: fc.constantFrom(...names), to: fc.constantFrom(...names) }),
  fc.record({ op: fc.constant("garble" as const), name: fc.constantFrom(...names) }),
);
// How the program hears of the changes: their paths, an overflow, or the window's focus.
const news = fc.constantFrom("paths" as const, "overflow" as const, "focus" as const);

describe("refreshing by difference", () => {
  it("ends where a full reload of the disk ends, whatever changed and however it was heard of", async () => {
    await fc.assert(
      fc.asyncProperty(
        fc.array(fc.tuple(fc.array(change, { minLength: 1, maxLength: 4 }), news), { maxLength: 6 }),
        async (steps) => {
          const s = await opened(names.map((name) => entryFile("note", name)));
          for (const [changes, heard] of steps) {
            const touched: string[] = [];
            for (const c of changes) {
              const path = `Заметки/${c.name}.md`;
              touched.push(path);
              if (c.op === "edit") s.fake.edit(path, entryFile("note", c.name, {}, c.body)[1]);
              if (c.op === "garble") s.fake.edit(path, "not an entry");
              if (c.op === "remove") s.fake.remove(path);
              if (c.op === "rename" && s.fake.disk.has(path)) {
                const to = `Заметки/${c.to}.md`;
                const text = s.fake.disk.get(path)!.text;
                s.fake.remove(path);
                s.fake.edit(to, text);
                touched.push(to);
              }
            }
            if (heard === "overflow") s.fake.forget();
            if (heard === "focus") await refreshJournal(s.app);
            else s.fake.emit("T1", heard === "paths" ? touched : []);
            await vi.advanceTimersByTimeAsync(300);
          }
          // A partial refresh that met an unreadable file ends in a full one; so does any doubt.
          const disk = reloaded(s.fake.disk);
          expect(byPath(s.session.records)).toEqual(disk.records);
          // A last full reload also counts what it could not read.
          if (steps.at(-1)?.[1] !== "paths") expect(s.session.skipped.length).toBe(disk.skipped);
        },
      ),
      { numRuns: 60 },
    );
    // Sixty journals opened afresh: a few seconds alone, many more beside the rest of the suite.
  }, 120_000);

  it("reads everything afresh when a difference names files it cannot place", async () => {
    const s = await opened([entryFile("note", "a"), entryFile("note", "b")]);
    const invoke = s.fake.host.invoke;
    let tampered = false;
    s.fake.host.invoke = async (cmd, args) => {
      const answer = await invoke(cmd, args);
      if (cmd !== "load" || tampered) return answer;
      tampered = true;
      return { ...(answer as object), entries: [[0, 9]] };
    };
    s.fake.edit("Заметки/b.md", entryFile("note", "b", {}, "changed")[1]);
    await refreshJournal(s.app);
    expect(s.fake.calls.filter((call) => call.cmd === "load").map((call) => call.args.since)).toEqual([1, 0]);
    expect(byPath(s.session.records)).toEqual(reloaded(s.fake.disk).records);
  });

  it("keeps the records of unchanged files as they are, and an unchanged list untouched", async () => {
    const s = await opened([entryFile("note", "a"), entryFile("note", "b")]);
    const before = s.session.records;
    await refreshJournal(s.app);
    expect(s.session.records).toBe(before);

    s.fake.edit("Заметки/b.md", entryFile("note", "b", {}, "changed")[1]);
    await refreshJournal(s.app);
    expect(s.session.records).not.toBe(before);
    expect(s.session.records[0]).toBe(before[0]);
    expect(s.session.records[1].$body).toBe("changed");
  });

  it("reads every file again on Ctrl+R, keeping the records and the list of what did not change", async () => {
    const s = await opened([entryFile("note", "a"), entryFile("note", "b")]);
    const before = s.session.records;
    const sinces = () => s.fake.calls.filter((call) => call.cmd === "load").map((call) => call.args.since);
    const asked = sinces().length;
    runShortcut(s.app, "refresh");
    await vi.advanceTimersByTimeAsync(0);
    expect(sinces().slice(asked)).toEqual([0]);
    expect(s.session.records).toBe(before);

    s.fake.edit("Заметки/b.md", entryFile("note", "b", {}, "changed")[1]);
    runShortcut(s.app, "refresh");
    await vi.advanceTimersByTimeAsync(0);
    expect(sinces().slice(asked)).toEqual([0, 0]);
    expect([s.session.records[0], s.session.records[1].$body]).toEqual([before[0], "changed"]);

    // Asked for while a focus refresh is under way, it is the refresh that follows that one.
    onWindowBlur(s.app);
    onWindowFocus(s.app);
    runShortcut(s.app, "refresh");
    await vi.advanceTimersByTimeAsync(0);
    const [focused, reloaded, ...more] = sinces().slice(asked + 2);
    expect([Number(focused) > 0, reloaded, more]).toEqual([true, 0, []]);
  });
});

describe("refreshing on the window's focus", () => {
  it("loads once for the two focus events of one focus-in, and again after the window lost the focus", async () => {
    const s = await opened([entryFile("note", "a")]);
    const loads = () => s.fake.commands().filter((cmd) => cmd === "load").length;
    const before = loads();
    onWindowBlur(s.app);
    s.fake.edit("Заметки/a.md", entryFile("note", "a", {}, "changed")[1]);
    onWindowFocus(s.app);
    onWindowFocus(s.app);
    await vi.advanceTimersByTimeAsync(300);
    expect(loads() - before).toBe(1);
    expect(s.session.records[0].$body).toBe("changed");

    onWindowFocus(s.app);
    await vi.advanceTimersByTimeAsync(300);
    expect(loads() - before).toBe(1);

    onWindowBlur(s.app);
    onWindowFocus(s.app);
    await vi.advanceTimersByTimeAsync(300);
    expect(loads() - before).toBe(2);
  });
});
