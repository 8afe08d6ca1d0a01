import { describe, expect, it } from "vitest";
import { attachmentLine, encodeStoredName, hasAttachmentLinks } from "./attachments";

describe("stored attachment names in links", () => {
  it.each([
    ["plain ASCII stays", "0a1b2c3d4e-photo_1.png", "0a1b2c3d4e-photo_1.png"],
    ["the marks a URI component keeps", "a-b_c.d!e~f*g'h(i)j", "a-b_c.d!e~f*g'h(i)j"],
    ["spaces", "my file.pdf", "my%20file.pdf"],
    ["Cyrillic as upper-case UTF-8 bytes", "Фото.jpg", "%D0%A4%D0%BE%D1%82%D0%BE.jpg"],
    ["reserved marks", "a#b?c&d=e+f,g;h@i$j%k[l]", "a%23b%3Fc%26d%3De%2Bf%2Cg%3Bh%40i%24j%25k%5Bl%5D"],
    ["a character outside the basic plane", "😀.png", "%F0%9F%98%80.png"],
    ["the replacement character of an undecodable byte", "a\ufffd", "a%EF%BF%BD"],
  ])("%s", (_name, stored, encoded) => {
    expect(encodeStoredName(stored)).toBe(encoded);
  });

  it("links on a line of its own under the attachments folder", () => {
    expect(attachmentLine("Отпуск (1).jpg", "0a1b2c3d4e-Отпуск (1).jpg")).toBe(
      "\n[Отпуск (1).jpg](../Вложения/0a1b2c3d4e-%D0%9E%D1%82%D0%BF%D1%83%D1%81%D0%BA%20(1).jpg)\n",
    );
  });

  it.each([
    ["a link the editor added", "x\n[a](../Вложения/1-a.png)\n", true],
    ["a link typed by hand", "см. ../Вложения/план.pdf", true],
    ["no link", "../Заметки/x.md", false],
    ["no body", undefined, false],
  ])("%s offers the attachments folder: %s", (_name, body, offered) => {
    expect(hasAttachmentLinks(body)).toBe(offered);
  });
});
