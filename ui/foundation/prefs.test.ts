import { afterEach, describe, expect, it, vi } from "vitest";
import { App } from "./app.svelte";
import { defaultPrefs, readPrefs, setPref } from "./prefs.svelte";

describe("readPrefs", () => {
  const defaults = defaultPrefs("ru-RU");

  it("defaults follow the system language", () => {
    expect(defaults).toEqual({
      lang: "ru",
      size: 14,
      theme: "auto",
      guide: true,
      tips: true,
      motion: true,
      all: false,
      width: 228,
      autoArchive: false,
      updates: true,
      spelling: true,
      lesson: 0,
    });
    expect(defaultPrefs("en-US").lang).toBe("en");
  });

  it.each<[string, string | null, object]>([
    ["nothing stored", null, defaults],
    ["a record without updates gets the default", '{"size":16}', { ...defaults, size: 16 }],
    [
      "stored values are used as they are",
      '{"size":40,"width":9,"lang":"ru","theme":"sepia"}',
      { ...defaults, size: 40, width: 9, theme: "sepia" },
    ],
    ["unknown keys are kept", '{"future":[1]}', { ...defaults, future: [1] }],
    ["spelling turned off stays off", '{"spelling":false}', { ...defaults, spelling: false }],
    ["a stored language wins over the system's", '{"lang":"en"}', { ...defaults, lang: "en" }],
    ["text that is no JSON", "{size:", defaults],
    ["JSON that is no record", "[1,2]", defaults],
    ["JSON null", "null", defaults],
    ["a JSON number", "5", defaults],
  ])("%s", (_name, stored, expected) => {
    expect(readPrefs(stored, "ru-RU")).toEqual(expected);
  });
});

/** Just enough of local storage and the root element. */
function fakePage(stored: string | null) {
  const storage = new Map<string, string>(stored === null ? [] : [["prefs", stored]]);
  const attributes = new Map<string, string>();
  vi.stubGlobal("localStorage", {
    getItem: (key: string) => storage.get(key) ?? null,
    setItem: (key: string, value: string) => storage.set(key, value),
  });
  vi.stubGlobal("document", {
    documentElement: {
      setAttribute: (name: string, value: string) => attributes.set(name, value),
    },
  });
  return { storage, attributes };
}

describe("the preferences of this page", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("loads from local storage and applies to the root element at start", async () => {
    const page = fakePage('{"theme":"dark","size":17,"width":300,"motion":false,"lang":"ru"}');
    const { prefs } = new App([]);
    expect(prefs).toMatchObject({ theme: "dark", size: 17, updates: true });
    expect(Object.fromEntries(page.attributes)).toEqual({ lang: "ru" });
  });

  it("writes the whole record, unknown keys included, and applies each change at once", async () => {
    const page = fakePage('{"future":"kept","size":20}');
    const app = new App([]);
    const { prefs } = app;
    setPref(app, "motion", false);
    setPref(app, "width", 250);
    expect(prefs.width).toBe(250);
    expect(JSON.parse(page.storage.get("prefs")!)).toMatchObject({
      future: "kept",
      size: 20,
      motion: false,
      width: 250,
      updates: true,
    });
    setPref(app, "lang", "en");
    expect(page.attributes.get("lang")).toBe("en");
  });

  it("starts with the defaults when the stored text cannot be read", async () => {
    const page = fakePage("not json");
    const { prefs } = new App([]);
    expect(prefs.size).toBe(14);
    expect(page.storage.get("prefs")).toBe("not json");
  });
});
