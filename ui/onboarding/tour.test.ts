import { describe, expect, it } from "vitest";
import { testApp } from "../testApp";
import { pageInfo } from "../foundation/pages";
import { translateFor } from "../foundation/translate";
import { translations } from "../foundation/translations";
import { lessons } from "./lessons";
import { advanceLabels, canAdvance, minuteQuestions } from "./minute";
import { lessonIndex, nextLesson } from "./tour.svelte";

// The pages are the features' own declarations, which an app declares.
testApp();

describe("the lesson table", () => {
  it("lists the seventeen sections in order, each with a page the sidebar knows", () => {
    expect(lessons.map((lesson) => `${lesson.id}:${lesson.page}`).join(" ")).toBe(
      "map:today intent:today tasks:today capture:inbox focus:today promise:week evening:today week:week " +
        "year:year season:season project:projects notes:notes review:review restart:restart archive:archive " +
        "files:folder settings:settings",
    );
    expect(lessons.filter((lesson) => !pageInfo(lesson.page))).toEqual([]);
  });

  it("has every text in English, with no Mac words left on Linux", () => {
    const texts = [
      ...lessons.flatMap((lesson) => [
        lesson.title,
        lesson.question,
        lesson.story,
        lesson.steps,
        lesson.tip,
        lesson.situation,
        ...lesson.choices,
        ...lesson.answers,
        lesson.sample,
      ]),
      ...minuteQuestions,
      ...advanceLabels,
    ];
    expect(texts.filter((text) => !text || !Object.hasOwn(translations, text))).toEqual([]);
    const shown = texts.flatMap((text) => [translateFor("ru", true, text), translateFor("en", true, text)]);
    expect(shown.filter((text) => /⌘|Finder|Mac\b/.test(text))).toEqual([]);
  });
});

describe("moving through the lessons", () => {
  it.each([
    [0, -1, 1],
    [0, 0, 4],
    [0, 1, 10],
    [3, 0, 4],
    [4, 1, 5],
    [15, -1, 16],
    [16, -1, 16],
  ])("from lesson %i with choice %i goes to %i", (index, answer, next) => {
    expect(nextLesson(index, answer)).toBe(next);
  });

  it.each([
    [5, 5],
    [16, 16],
    [17, 0],
    [-1, 0],
    [2.5, 0],
    ["3", 0],
    [undefined, 0],
  ])("a stored lesson %s opens lesson %i", (stored, shown) => {
    expect(lessonIndex(stored)).toBe(shown);
  });
});

describe("the one-minute example", () => {
  const example = (task: string, ticked: boolean, line: string) => ({ task, ticked, line });
  it.each([
    [0, example("Яблоки", false, ""), true],
    [0, example("  ", false, ""), false],
    [1, example("Яблоки", false, ""), false],
    [1, example("Яблоки", true, ""), true],
    [1, example(" ", true, ""), false],
    [2, example("Яблоки", true, " "), false],
    [2, example("Яблоки", true, "Солнце"), true],
  ])("on step %i with %o may go on: %s", (step, state, allowed) => {
    expect(canAdvance(step, state)).toBe(allowed);
  });
});
