import { describe, expect, it } from "vitest";
import { hostErrorMessage } from "./hostErrors";
import type { Message } from "./message";

const conflict: Message = { source: "Файл изменён или перемещён вне Lumeth Day. Оригинал не перезаписан." };

describe("what the user reads of a host error", () => {
  it.each<[string, unknown, Message]>([
    ["a write conflict, by its prefix", "conflict Дела/a.md", conflict],
    ["the bare word", "conflict", conflict],
    ["a conflict thrown as an Error", new Error("conflict Дни/2026-03-02.md"), conflict],
    [
      "a system error, as it came",
      "No such file or directory (os error 2)",
      { text: "No such file or directory (os error 2)" },
    ],
    ["the word elsewhere than at the start", "write: conflict Дела/a.md", { text: "write: conflict Дела/a.md" }],
    ["another letter case", "Conflict Дела/a.md", { text: "Conflict Дела/a.md" }],
    ["a guard refusal", "changed", { text: "changed" }],
    [
      "an update download past its deadline",
      "the update download was too slow",
      { source: "Загрузка обновления прервана: слишком медленно" },
    ],
    ["a cut-off download, as it came", "the download from x ended early", { text: "the download from x ended early" }],
  ])("%s", (_name, error, message) => {
    expect(hostErrorMessage(error)).toEqual(message);
  });
});
