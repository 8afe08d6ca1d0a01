// Finding and using the program's controls through WebDriver, as the end-to-end tests do.
import { poll } from "./wait.mjs";

// XPath text tests see the words of a button, its icons aside.
export const byText = (text) => `//button[normalize-space(.)=${JSON.stringify(text)}]`;
export const sidebarButton = (label) => `//nav/button[normalize-space(.)=${JSON.stringify(label)}]`;
export const noteRow = (title) =>
  `//main//button[contains(@class,'wide') and .//span[starts-with(normalize-space(.), ${JSON.stringify(title)})]]`;

const present = "return !!document.evaluate(arguments[0], document, null, 9, null).singleNodeValue";

/** The WebDriver id of the element at `xpath`, once it is there. */
export async function element(session, xpath) {
  await poll(xpath, () => session.execute(present, xpath));
  const found = await session.call("POST", "/element", { using: "xpath", value: xpath });
  return Object.values(found)[0];
}

export function clickElement(session, id) {
  return session.call("POST", `/element/${id}/click`, {});
}

export async function click(session, xpath) {
  await clickElement(session, await element(session, xpath));
}

/** Empties a field and types into it, raising the input events the page listens to. */
export async function type(session, xpath, text) {
  const field = await element(session, xpath);
  await session.call("POST", `/element/${field}/clear`, {});
  await session.call("POST", `/element/${field}/value`, { text });
}

/** Lists the sidebar's further pages unless they are listed already. */
export async function listAllPages(session) {
  if (!(await session.execute(present, sidebarButton("Заметки")))) await click(session, "//nav/button[@aria-expanded]");
}

export const pageHeading = (label) => `document.querySelector("main h1")?.textContent === ${JSON.stringify(label)}`;

export async function showPage(session, label) {
  await click(session, sidebarButton(label));
  await poll(`the page ${label}`, () => session.execute(`return ${pageHeading(label)}`));
}
