import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { File } from "../entries";
import { entryFile } from "../fakeHost";
import type { Feature } from "../features";
import { setHost } from "../host";
import { testApp } from "../../testApp";
import { editorSlice } from "./state.svelte";
import { answerConflict, conflictPiece } from "../conflict/conflict.svelte";
import { openJournal } from "../open";
import { restoreEntry } from "../search/rows";
import { attachFile } from "./attachments";
import { backToEditor, openHistory, restoreVersion } from "./history";
import { openEditor } from "./open";
import { saveEditor, toggleArchive } from "./save";

/**
 * A journal opened in front of the fake host, which also answers the editor's own commands
 * from `answers` (a thrown string is the host's error).
 */
async function opened(
  files: [string, string][],
  answers: Record<string, () => unknown> = {},
  features: readonly Feature[] = [],
) {
  const { app, fake } = testApp({ files, features });
  setHost({
    ...fake.host,
    invoke: (cmd: string, args: Record<string, unknown>) => {
      const answer = answers[cmd];
      if (!answer) return fake.host.invoke(cmd, args);
      fake.calls.push({ cmd, args });
      return new Promise((resolve) => resolve(answer()));
    },
  });
  await openJournal(app, "open");
  const find = (path: string) => app.session.records.find((record) => record.$path === path)!;
  const { session, view, shown } = app;
  return { app, fake, find, session, view, shown, editor: app.of(editorSlice) };
}

const [taskPath, taskText] = entryFile("task", "t", { date: "2026-03-02", main: "yes", moves: "1" });
const [notePath, noteText] = entryFile("note", "n", {}, "первая");

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 2, 2, 10));
});
afterEach(() => vi.useRealTimers());

describe("saving from the editor", () => {
  it("writes a moved task with its moves counted and its star gone, then asks to review it", async () => {
    const reviewed: string[] = [];
    const s = await opened([[taskPath, taskText]], {}, [
      { reviewMovedTwice: (_app, task) => reviewed.push(`${task.uid} ${task.moves} ${task.$hash}`) },
    ]);
    openEditor(s.app, s.find(taskPath));
    s.view.record!.date = "2026-03-05";
    await saveEditor(s.app);
    const text = s.fake.disk.get(taskPath)!.text;
    expect(text).toContain('date: "2026-03-05"\nmoves: "2"\ntitle: "t"');
    expect(text).not.toContain("main");
    expect(s.view.sheet).toBe("");
    expect(reviewed).toEqual([`${s.find(taskPath).uid} 2 ${s.fake.disk.get(taskPath)!.hash}`]);
  });

  it("keeps the sheet, the input and the file on disk when the file changed outside, then saves on", async () => {
    const s = await opened([[notePath, noteText]]);
    const conflict = s.app.of(conflictPiece);
    openEditor(s.app, s.find(notePath));
    s.view.record!.$body = "моя правка";
    const outside = noteText.replace("первая", "чужая правка");
    s.fake.edit(notePath, outside);
    const saving = saveEditor(s.app);
    await vi.waitFor(() => expect(conflict.open).toBe(true));
    expect([s.view.sheet, s.view.record!.$body, conflict.theirs!.$body]).toEqual([
      "edit",
      "моя правка",
      "чужая правка",
    ]);
    expect(s.fake.disk.get(notePath)!.text).toBe(outside);
    // Closed without a choice: back to the input; the next save asks again, and keeping mine stores it.
    answerConflict(s.app, "");
    await saving;
    const again = saveEditor(s.app);
    await vi.waitFor(() => expect(conflict.open).toBe(true));
    answerConflict(s.app, "mine");
    await again;
    expect([s.view.sheet, s.fake.disk.get(notePath)!.text]).toEqual(["", noteText.replace("первая", "моя правка")]);
  });

  it("saves nothing while the title is blank", async () => {
    const s = await opened([[notePath, noteText]]);
    openEditor(s.app, s.find(notePath));
    s.view.record!.title = "  ";
    await saveEditor(s.app);
    expect(s.fake.commands()).toEqual(["choose"]);
  });

  it("archives with the editor's values and can undo it", async () => {
    const s = await opened([[taskPath, taskText]]);
    openEditor(s.app, s.find(taskPath));
    s.view.record!.title = "новое";
    await toggleArchive(s.app);
    expect(s.find(taskPath)).toMatchObject({ title: "новое", archived: "yes" });
    expect(s.find(taskPath)).not.toHaveProperty("main");
    expect(s.view.undo).toMatchObject([{ title: "t", main: "yes" }]);
  });

  it("restores an archived entry from a list without its star", async () => {
    const [path, text] = entryFile("task", "a", { date: "2026-03-02", main: "yes", archived: "yes" });
    const s = await opened([[path, text]]);
    await restoreEntry(s.app, s.find(path));
    expect(s.fake.disk.get(path)!.text).not.toMatch(/archived|main/);
  });
});

describe("attachments", () => {
  it("links a picked file in the sheet only", async () => {
    const s = await opened([[notePath, noteText]], { pick: () => ["План (1).pdf", "0a1b2c3d4e-План (1).pdf"] });
    openEditor(s.app, s.find(notePath));
    await attachFile(s.app);
    expect(s.fake.calls.at(-1)).toEqual({ cmd: "pick", args: { token: "T1", note: false } });
    expect(s.view.record!.$body).toBe(
      "первая\n[План (1).pdf](../Вложения/0a1b2c3d4e-%D0%9F%D0%BB%D0%B0%D0%BD%20(1).pdf)\n",
    );
    expect(s.fake.disk.get(notePath)!.text).toBe(noteText);
  });

  it("leaves the body alone when the chooser is cancelled", async () => {
    const s = await opened([[notePath, noteText]], { pick: () => null });
    openEditor(s.app, s.find(notePath));
    await attachFile(s.app);
    expect([s.view.record!.$body, s.shown(s.view.error)]).toEqual(["первая", ""]);
  });
});

describe("version history", () => {
  const version = (stamp: string, text: string): File => ({ path: stamp, text, hash: `v-${stamp}` });

  it("lists the entry's readable versions and restores one over the current file", async () => {
    const uid = /uid: "([^"]+)"/.exec(noteText)![1];
    const older = noteText.replace("первая", "нулевая");
    // The copy of this entry made on another computer, with a uid of its own, kept here for it.
    const foreign = noteText.replace(uid, "11111111-2222-4333-8444-555555555555").replace("первая", "чужая");
    const s = await opened([[notePath, noteText]], {
      history: () => [
        version("1772442000000-b.md", older),
        version("1772441000000-a.md", "broken"),
        { path: "1772440500000-d.md", skip: "utf8" },
        version("1772440000000-c.md", foreign),
      ],
    });
    openEditor(s.app, s.find(notePath));
    s.view.record!.$body = "несохранённое";
    await openHistory(s.app);
    expect(s.fake.calls.at(-1)).toEqual({ cmd: "history", args: { token: "T1", id: uid } });
    expect(s.view.sheet).toBe("history");
    expect(s.editor.versions.map((v) => [v.stamp, v.record.$body, v.record.$path, v.record.uid])).toEqual([
      ["1772442000000-b.md", "нулевая", notePath, uid],
      ["1772440000000-c.md", "чужая", notePath, uid],
    ]);

    backToEditor(s.app);
    expect([s.view.sheet, s.view.record!.$body]).toEqual(["edit", "несохранённое"]);

    await openHistory(s.app);
    restoreVersion(s.app, s.editor.versions[0]);
    expect(s.view.record).toMatchObject({ $body: "нулевая", $hash: s.find(notePath).$hash });
    await saveEditor(s.app);
    expect(s.fake.disk.get(notePath)!.text).toBe(older);
  });

  it("shows the host's failure inside the editor", async () => {
    const s = await opened([[notePath, noteText]], {
      history: () => {
        throw "path";
      },
    });
    openEditor(s.app, s.find(notePath));
    await openHistory(s.app);
    expect([s.view.sheet, s.shown(s.view.error)]).toEqual(["edit", "path"]);
  });
});
