// Finding and using the program's controls through WebDriver, for the tests that drive pages.
import { chord, CTRL } from "./keys.mjs";

// XPath text tests see the words of a button, its icons aside.
export const byText = (text) => `//button[normalize-space(.)=${JSON.stringify(text)}]`;

/** The control helpers bound to the session that `session()` answers at each call. */
export function controls(session) {
  async function element(xpath) {
    await session().waitFor(
      xpath,
      "return !!document.evaluate(arguments[0], document, null, 9, null).singleNodeValue",
      20000,
      xpath,
    );
    const found = await session().call("POST", "/element", { using: "xpath", value: xpath });
    return Object.values(found)[0];
  }

  async function click(xpath) {
    await session().call("POST", `/element/${await element(xpath)}/click`, {});
  }

  /** Empties a field and types into it; the typing raises the input events the page listens to. */
  async function type(xpath, text) {
    const field = await element(xpath);
    await session().call("POST", `/element/${field}/clear`, {});
    await session().call("POST", `/element/${field}/value`, { text });
  }

  const dialogClosed = () => session().waitFor("the dialog to close", "return !document.querySelector('dialog[open]')");

  /** Opens a page from the sidebar, unfolding its further pages when they are folded. */
  async function showPage(label, heading = label) {
    await dialogClosed();
    const entry = `//nav/button[normalize-space(.)=${JSON.stringify(label)}]`;
    const listed = await session().execute(
      "return !!document.evaluate(arguments[0], document, null, 9, null).singleNodeValue",
      entry,
    );
    if (!listed) await click("//nav/button[@aria-expanded]");
    await click(entry);
    await session().waitFor(
      `the page ${label}`,
      "return document.querySelector('main h1')?.textContent === arguments[0]",
      20000,
      heading,
    );
  }
  const dialogText = () => session().execute("return document.querySelector('dialog[open]')?.innerText ?? ''");
  const mainText = () => session().execute("return document.querySelector('main')?.innerText ?? ''");
  const railText = () => session().execute("return document.querySelector('aside.rail')?.innerText ?? ''");

  /** Waits until the page's main text passes the test. */
  const waitForMain = (what, test) => session().waitFor(what, async () => test(await mainText()));

  /**
   * Sets the theme in the settings, opened from the sidebar or, `byShortcut`, with Ctrl+, which
   * also opens them over the focus view.
   */
  async function setTheme(theme, { byShortcut = false } = {}) {
    if (byShortcut) await session().keys(chord(CTRL, ","));
    else await click("//aside//button[@aria-label='Настройки']");
    await click(`//dialog//option[@value='${theme}']`);
    await session().waitFor(
      theme,
      "return document.querySelector('.app').dataset.theme === arguments[0]",
      20000,
      theme,
    );
    await click("//dialog//button[@aria-label='Закрыть']");
    await dialogClosed();
  }

  return { element, click, type, dialogClosed, dialogText, showPage, mainText, railText, waitForMain, setTheme };
}
