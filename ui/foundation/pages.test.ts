// The sidebar, the header and the shortcuts come from the pages the features declare: every
// declared page is listed in its group and order, however many there are, and no two pages
// claim one key.
import { describe, expect, it, vi } from "vitest";

async function freshPages() {
  vi.resetModules();
  return import("./pages");
}

describe("declared pages", () => {
  it("lists every page of a group in its order, a tenth as well as the first", async () => {
    const pages = await freshPages();
    const many = Object.fromEntries(
      Array.from({ length: 12 }, (_, n) => [
        `p${n}`,
        { label: `P${n}`, sidebar: { group: "more" as const, order: 12 - n } },
      ]),
    );
    pages.declarePages(many);
    pages.declarePages({
      first: { label: "First", sidebar: { group: "main", order: 1 } },
      hidden: { label: "Hidden" },
    });
    expect(pages.sidebarPages("more").map((page) => page.id)).toEqual(
      Array.from({ length: 12 }, (_, n) => `p${11 - n}`),
    );
    expect(pages.sidebarPages("main").map((page) => page.id)).toEqual(["first"]);
    expect(pages.pageInfo("hidden" as never)?.label).toBe("Hidden");
  });

  it("gives the features' sidebar and shortcuts as the program draws them", async () => {
    const pages = await freshPages();
    (await import("../testApp")).testApp();
    const ids = (group: "main" | "more" | "lower" | "foot") => pages.sidebarPages(group).map((page) => page.id);
    expect([ids("main"), ids("more"), ids("lower"), ids("foot")]).toEqual([
      ["today", "inbox", "week"],
      ["notes", "projects", "season", "year", "review", "archive"],
      ["restart"],
      ["folder"],
    ]);
    const keys = pages.pageShortcuts().map(({ shortcut }) => shortcut.key);
    expect(new Set(keys).size).toBe(keys.length);
    expect(keys.map((key) => pages.shortcutPage(key))).toEqual(["today", "inbox", "week"]);
    expect(
      pages
        .sidebarPages("more")
        .concat(pages.sidebarPages("main"))
        .filter((page) => !page.icon),
    ).toEqual([]);
  });
});
