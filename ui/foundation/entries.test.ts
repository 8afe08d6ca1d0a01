import fc from "fast-check";
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  entryName,
  isInboxItem,
  isOldInboxItem,
  kindFolders,
  kindOfPath,
  namedEntry,
  newEntry,
  newUid,
  parseEntry,
  seasonAnchor,
  serializeEntry,
  type EntryRecord,
  type Kind,
} from "./entries";
import { Caches } from "./caches";

const caches = new Caches();

const uid = "0f8d2c4e-1a2b-4c3d-8e9f-0a1b2c3d4e5f";
const head = `---\nlumethday: 1\nuid: "${uid}"\n`;
const parse = (text: string, path = "Дела/x.md") => parseEntry(caches, { path, text, hash: "h" });

describe("parseEntry", () => {
  it.each<[string, string, Record<string, string> | null]>([
    ["LF only", `${head}title: "A"\n---\nbody`, { title: "A", $body: "body" }],
    ["CR LF everywhere, body included", `---\r\nlumethday: 1\r\nuid: "${uid}"\r\n---\r\na\r\nb`, { $body: "a\nb" }],
    ["a lone CR is kept", `${head}---\na\rb`, { $body: "a\rb" }],
    ["empty body", `${head}---\n`, { $body: "" }],
    ["marker with another value", `---\nlumethday: 2\nuid: "${uid}"\n---\n`, null],
    ["marker without the space", `---\nlumethday:1\nuid: "${uid}"\n---\n`, null],
    ["marker quoted", `---\nlumethday: "1"\nuid: "${uid}"\n---\n`, null],
    ["marker with trailing space", `---\nlumethday: 1 \nuid: "${uid}"\n---\n`, null],
    ["byte-order mark", `\uFEFF${head}---\n`, null],
    ["empty line", `${head}\ntitle: "A"\n---\n`, null],
    ["line without colon", `${head}title\n---\n`, null],
    ["colon first", `${head}: "A"\n---\n`, null],
    ["key beginning with $", `${head}$path: "x"\n---\n`, null],
    ["repeated key", `${head}title: "A"\ntitle: "B"\n---\n`, null],
    ["repeated marker key", `${head}lumethday: 1\n---\n`, null],
    ["__proto__", `${head}__proto__: "x"\n---\n`, null],
    ["an inherited name is an ordinary key", `${head}constructor: "x"\n---\n`, { constructor: "x" }],
    ["quoted value followed by text", `${head}title: "A" B\n---\n`, null],
    ["broken escape", `${head}title: "\\x"\n---\n`, null],
    ["escapes decoded", `${head}title: "\\u0041\\n\\"\\\\"\n---\n`, { title: 'A\n"\\' }],
    ["unquoted value trimmed", `${head}done:   yes  \n---\n`, { done: "yes" }],
    ["nothing after the colon", `${head}title:\n---\n`, { title: "" }],
    ["space before the colon stays in the key", `${head}done : yes\n---\n`, { "done ": "yes" }],
    ["body with --- lines kept whole", `${head}---\na\n---\nb\n---\n`, { $body: "a\n---\nb\n---\n" }],
    ["closing line without final LF", `${head}title: "A"\n---`, null],
    ["no closing line", `${head}title: "A"\n`, null],
    ["upper-case uid", `---\nlumethday: 1\nuid: ${uid.toUpperCase()}\n---\n`, { uid: uid.toUpperCase() }],
    ["uid missing", `---\nlumethday: 1\ntitle: "A"\n---\n`, null],
    ["uid with text around it", `---\nlumethday: 1\nuid: "x${uid}"\n---\n`, null],
    ["uid with a trailing line break", `---\nlumethday: 1\nuid: "${uid}\\n"\n---\n`, null],
  ])("%s", (_name, text, expected) => {
    const record = parse(text);
    if (expected === null) expect(record).toBeNull();
    else expect(record).toMatchObject(expected);
  });

  it.each<[string, Kind | null]>([
    ["Дела/x.md", "task"],
    ["Дни/2026-03-02.md", "day"],
    ["Цели/sub/x.md", "goal"],
    ["Вложения/x.md", null],
    ["x.md", null],
  ])("the kind of %s is %s", (path, kind) => {
    expect(parse(`${head}---\n`, path)?.$kind ?? null).toBe(kind);
  });

  it("keeps path, hash and the marker key", () => {
    expect(parse(`${head}---\n`)).toEqual({
      lumethday: "1",
      uid,
      $path: "Дела/x.md",
      $kind: "task",
      $body: "",
      $hash: "h",
    });
  });
});

const record = (fields: Record<string, string | null>): EntryRecord =>
  ({ $path: "Дни/2026-03-02.md", $kind: "day", $body: "", $hash: null, ...fields }) as EntryRecord;

describe("serializeEntry", () => {
  it("writes sorted, quoted, JSON-escaped fields, skips empty and internal ones", () => {
    const file = serializeEntry(
      record({
        uid,
        mainDone: "1",
        main: "",
        mainCount: "3",
        title: 'Отчёт "Q1"\n\ttab\u0001\u001f\\ \b\f\r',
        lumethday: "1",
        $body: "Намерение",
        $hash: "abc",
      }),
    );
    expect(file).toEqual({
      path: "Дни/2026-03-02.md",
      hash: "abc",
      text:
        "---\nlumethday: 1\n" +
        'mainCount: "3"\nmainDone: "1"\n' +
        'title: "Отчёт \\"Q1\\"\\n\\ttab\\u0001\\u001f\\\\ \\b\\f\\r"\n' +
        `uid: "${uid}"\n---\nНамерение`,
    });
  });

  it("writes numbers from number controls as decimal text", () => {
    const day = { ...record({ uid }), stop: 1080 } as unknown as EntryRecord;
    expect(serializeEntry(day).text).toContain('stop: "1080"\n');
  });

  it("leaves out keys that would not read back as themselves", () => {
    const text = serializeEntry(record({ uid, "": "x", "a:b": "x", "a\nb": "x" })).text;
    expect(parse(text)).toMatchObject({ uid });
    expect(text.split("\n")).toHaveLength(5);
  });

  it.each<[string, string, string]>([
    ["CR LF file is written with LF only", `---\r\nlumethday: 1\r\nuid: "${uid}"\r\n---\r\na\r\nb`, `${head}---\na\nb`],
    [
      "an unquoted value comes back quoted",
      `${head}done: yes\n---\n`,
      `---\nlumethday: 1\ndone: "yes"\nuid: "${uid}"\n---\n`,
    ],
    [
      "a key with a space before the colon keeps it",
      `${head}done : yes\ntitle:\n---\n`,
      `---\nlumethday: 1\ndone : "yes"\nuid: "${uid}"\n---\n`,
    ],
  ])("round trip: %s", (_name, text, written) => {
    expect(serializeEntry(parse(text)!).text).toBe(written);
  });
});

describe("reading what was written", () => {
  const hex = fc.constantFrom(..."0123456789abcdefABCDEF".split(""));
  const group = (length: number) =>
    fc.array(hex, { minLength: length, maxLength: length }).map((chars) => chars.join(""));
  const uids = fc.tuple(group(8), group(4), group(4), group(4), group(12)).map((groups) => groups.join("-"));
  const text = fc.oneof(
    fc.string({ unit: "binary" }),
    fc.constantFrom("\n", '"', "\\", "---", "\n---\n", "Привет", "\u0000", "\u2028", " x ", "\r", "\ud800", "😀"),
  );
  const value = fc
    .array(text, { minLength: 1, maxLength: 4 })
    .map((parts) => parts.join(""))
    .filter(Boolean);
  const reserved = new Set(["uid", "lumethday", "__proto__"]);
  const key = fc
    .string({ unit: "binary", minLength: 1, maxLength: 12 })
    .filter((k) => !/[:\n]/.test(k) && !k.startsWith("$") && !reserved.has(k));
  const body = fc
    .array(fc.oneof(fc.constant("---"), fc.string({ unit: "binary" })), { maxLength: 5 })
    .map((lines) => lines.join("\n").replaceAll("\r\n", "\n"));
  const kinds = fc.constantFrom(...(Object.keys(kindFolders) as Kind[]));
  const records = fc
    .record({
      kind: kinds,
      uid: uids,
      fields: fc.dictionary(key, value, { maxKeys: 6 }),
      body,
      hash: fc.option(fc.string()),
    })
    .map(({ kind, uid, fields, body, hash }): EntryRecord => ({
      ...fields,
      uid,
      $path: `${kindFolders[kind]}/${uid}.md`,
      $kind: kind,
      $body: body,
      $hash: hash,
    }));

  it("gives back the record written, with the marker key", () => {
    fc.assert(
      fc.property(records, (written) => {
        expect(parseEntry(caches, serializeEntry(written))).toEqual({ ...written, lumethday: "1" });
      }),
    );
  });

  it("writes every value as its JSON string literal, keys in code-unit order", () => {
    fc.assert(
      fc.property(records, (written) => {
        const keys = Object.keys(written)
          .filter((k) => !k.startsWith("$"))
          .sort();
        const lines = keys.map((k) => `${k}: ${JSON.stringify(written[k])}\n`).join("");
        expect(serializeEntry(written).text).toBe(`---\nlumethday: 1\n${lines}---\n${written.$body}`);
      }),
    );
  });
});

describe("kindOfPath", () => {
  it.each<[string, Kind | undefined]>([
    ["Дела/x.md", "task"],
    ["Дни/2026-03-02.md", "day"],
    ["Заметки/a/b.md", "note"],
    ["Цели/.md", "goal"],
    ["Дела", undefined],
    ["Делаx/y.md", undefined],
    ["Дел/y.md", undefined],
    ["x/Дела/y.md", undefined],
    ["/Дела/y.md", undefined],
    ["", undefined],
  ])("%s", (path, kind) => {
    expect(kindOfPath(path)).toBe(kind);
  });
});

describe("reading any text", () => {
  /** The format read the plain way, line by line: the reader must agree with it on every text. */
  function readPlainly(file: { path: string; text: string; hash: string | null }): Record<string, unknown> | null {
    const slash = file.path.indexOf("/");
    const folder = file.path.slice(0, slash);
    const kind = slash < 0 ? undefined : (Object.keys(kindFolders) as Kind[]).find((k) => kindFolders[k] === folder);
    const text = file.text.replaceAll("\r\n", "\n");
    const end = text.indexOf("\n---\n");
    if (!kind || !text.startsWith("---\nlumethday: 1\n") || end < 0) return null;
    const record: Record<string, unknown> = {};
    for (const line of text.slice(4, end).split("\n")) {
      const colon = line.indexOf(":");
      const key = line.slice(0, colon);
      if (colon <= 0 || key.startsWith("$") || key === "__proto__" || Object.hasOwn(record, key)) return null;
      const value = line.slice(colon + 1).trim();
      try {
        record[key] = value.startsWith('"') ? JSON.parse(value) : value;
      } catch {
        return null;
      }
    }
    if (typeof record.uid !== "string" || !/^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$/i.test(record.uid)) return null;
    return { ...record, $path: file.path, $kind: kind, $body: text.slice(end + 5), $hash: file.hash };
  }

  const space = fc.oneof(
    { arbitrary: fc.constantFrom("", " "), weight: 4 },
    fc.constantFrom("  ", "\t", "\u00a0", "\u3000", "\ufeff", "\r", "\u2028", "\u0001"),
  );
  const key = fc.oneof(
    { arbitrary: fc.constantFrom("title", "done", "a b", " x", "constructor", "-", "---", "ё"), weight: 4 },
    fc.constantFrom("uid", "$x", "__proto__", "lumethday", ""),
  );
  const value = fc.oneof(
    { arbitrary: fc.string({ unit: "binary", maxLength: 6 }).map((text) => JSON.stringify(text)), weight: 3 },
    fc.string({ unit: "binary", maxLength: 6 }).filter((text) => !/[\n\r]/.test(text)),
    fc.constantFrom(`"${uid}"`, uid, `"${uid}\\n"`, '"\\u0041\\""', '"a" b', '"', '""', '"\\x"', "yes"),
  );
  const line = fc.oneof(
    {
      arbitrary: fc.tuple(key, space, value, space).map(([k, before, v, after]) => `${k}:${before}${v}${after}`),
      weight: 9,
    },
    fc.constantFrom("", "no colon", "---x: y", "lumethday: 1"),
  );
  const texts = fc
    .record({
      lines: fc.uniqueArray(line, { maxLength: 5, selector: (text) => text.slice(0, text.indexOf(":")) }),
      uidAt: fc.nat(5),
      // a line written twice: the second one repeats its key
      twice: fc.option(fc.nat(5), { nil: undefined }),
      closing: fc.oneof({ arbitrary: fc.constant("---\n"), weight: 5 }, fc.constantFrom("---", "--- \n", "")),
      body: fc.array(fc.constantFrom("", "---", "a", "key: value"), { maxLength: 3 }).map((lines) => lines.join("\n")),
      crlf: fc.boolean(),
    })
    .map(({ lines, uidAt, twice, closing, body, crlf }) => {
      const withUid = [...lines.slice(0, uidAt), `uid: "${uid}"`, ...lines.slice(uidAt)];
      if (twice !== undefined) withUid.push(withUid[twice % withUid.length]);
      const text = `---\nlumethday: 1\n${withUid.join("\n")}\n${closing}${body}`;
      return crlf ? text.replaceAll("\n", "\r\n") : text;
    });
  const paths = fc.oneof(
    { arbitrary: fc.constantFrom("Дела/x.md", "Дни/2026-03-02.md"), weight: 5 },
    fc.constant("x.md"),
  );

  it("agrees with the plain reading", () => {
    fc.assert(
      fc.property(texts, paths, (text, path) => {
        expect(parseEntry(caches, { path, text, hash: "h" })).toEqual(readPlainly({ path, text, hash: "h" }));
      }),
      { numRuns: 2000 },
    );
  });
});

describe("many different keys", () => {
  // More keys than the reader keeps at hand, so some are read the slow way; each case starts
  // from a fresh module, whose reader has met no key yet.
  const keys = Array.from({ length: 40 }, (_, i) => `key${i}`);
  const text = (extra: string[]) =>
    `${head}${[...keys, ...extra].map((key, i) => `${key}: "${i}"\n`).join("")}---\nbody`;
  const all = { ...Object.fromEntries(keys.map((key, i) => [key, String(i)])), uid, lumethday: "1", $body: "body" };

  it.each<[string, string[], boolean]>([
    ["all read", [], true],
    ["an early key repeated", ["key0"], false],
    ["a late key repeated", ["key39"], false],
    ["the marker key repeated", ["lumethday"], false],
  ])("%s, in the first file and the next", async (_name, extra, reads) => {
    const fresh = new Caches();
    for (let file = 0; file < 2; file++) {
      const record = parseEntry(fresh, { path: "Дела/x.md", text: text(extra), hash: "h" });
      if (reads) expect(record).toEqual({ ...all, $path: "Дела/x.md", $kind: "task", $hash: "h" });
      else expect(record).toBeNull();
    }
  });
});

describe("new entries", () => {
  afterEach(() => vi.unstubAllGlobals());

  const uuid = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

  it("makes version-4 uids with and without the platform generator", () => {
    expect(newUid()).toMatch(uuid);
    vi.stubGlobal("crypto", { getRandomValues: (bytes: Uint8Array) => bytes.fill(0xff) });
    expect(newUid()).toBe("ffffffff-ffff-4fff-bfff-ffffffffffff");
    vi.stubGlobal("crypto", { getRandomValues: (bytes: Uint8Array) => bytes.fill(0) });
    expect(newUid()).toBe("00000000-0000-4000-8000-000000000000");
  });

  it("names a new entry by its uid unless it is given a name", () => {
    const task = newEntry("task", "Позвонить");
    expect(task).toMatchObject({
      title: "Позвонить",
      $kind: "task",
      $path: `Дела/${task.uid}.md`,
      $hash: null,
      $body: "",
    });
    expect(task.uid).toBe(task.uid!.toUpperCase());
    expect(task.created).toMatch(/^\d{4}-\d{2}-\d{2}$/);
    expect(newEntry("year", "2026", "2026").$path).toBe("Годы/2026.md");
  });

  it("finds named entries by path, archived or not, and makes the missing ones", () => {
    const held = record({ uid, archived: "yes" });
    expect(namedEntry(caches, [held], "day", "2026-03-02")).toBe(held);
    const made = namedEntry(caches, [held], "day", "2026-03-03");
    expect(made).toMatchObject({ title: "2026-03-03", $path: "Дни/2026-03-03.md", $hash: null });
    expect(entryName(made)).toBe("2026-03-03");
    expect(entryName({ ...made, $path: "Сезоны/Начало.md" })).toBe("Начало");
  });
});

describe("predicates and the anchor", () => {
  const task = (fields: Record<string, string>) => ({ ...record(fields), $kind: "task" }) as EntryRecord;
  it.each<[string, Record<string, string>, boolean, boolean]>([
    ["undated, no project", { created: "2026-02-01" }, true, true],
    ["created 21 days before", { created: "2026-02-09" }, true, false],
    ["promised to someone", { created: "2026-02-01", person: "Аня" }, true, false],
    ["without created", {}, true, false],
    ["dated", { created: "2026-02-01", date: "2026-03-02" }, false, false],
    ["in a project", { created: "2026-02-01", project: uid }, false, false],
    ["done", { created: "2026-02-01", done: "yes" }, false, false],
    ["archived", { created: "2026-02-01", archived: "yes" }, false, false],
  ])("%s: inbox %s, old %s", (_name, fields, inbox, old) => {
    expect([isInboxItem(task(fields)), isOldInboxItem(task(fields), "2026-03-02")]).toEqual([inbox, old]);
  });

  it.each<[string, EntryRecord[], string]>([
    [
      "the anchor's date, archived or not",
      [{ ...record({ date: "2026-01-05", archived: "yes" }), $path: "Сезоны/Начало.md" }],
      "2026-01-05",
    ],
    ["without an anchor: this week's Monday", [], "2026-03-02"],
    ["an anchor without a date", [{ ...record({}), $path: "Сезоны/Начало.md" }], "2026-03-02"],
    ["an anchor date that is no date", [{ ...record({ date: "soon" }), $path: "Сезоны/Начало.md" }], "2026-03-02"],
  ])("season anchor: %s", (_name, records, anchor) => {
    expect(seasonAnchor(caches, records, "2026-03-04")).toBe(anchor);
  });
});
