// SPDX-License-Identifier: MIT
// The phone's keyboard: a tap on a text field of the game gives the page's hidden text field the
// focus (a phone shows its keyboard only for a focus given during a tap), and what is typed there,
// a deletion and the Return key reach the game. Played on the developer console, opened from the
// about screen by eight taps on the version line: "pprefsdeleteallx", one deletion and Return
// empty the saved data, which the game logs once it is done (--log-saves).
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedPageAndBrowser, phone, GamePage, START_TIMEOUT } from "./harness.mjs";
import { screens, showsMenu } from "./places.mjs";

// Portrait, 390 x 844: the main menu's about button, the about screen's version line, the
// console's command line.
const ABOUT = [100, 752];
const VERSION = [194, 410];
const COMMAND_LINE = [160, 516];

const fixture = servedPageAndBrowser();

test("a tap on a text field brings the keyboard, and typing, a deletion and Return reach the game", async () => {
  const context = await fixture.browser.newContext(phone("portrait"));
  try {
    const game = await GamePage.open(context);
    await game.start(fixture.server.url + "?args=" + encodeURIComponent("--log-saves"));
    await game.waitForPicture(showsMenu(screens.portrait), "the main menu", START_TIMEOUT);
    await game.waitFrames(60);  // the menu's buttons slide in before they take a tap

    await game.tap(...ABOUT);
    await game.waitFrames(60);
    const from = game.lines.length;
    for (let i = 0; i < 8; ++i) {
      await game.tap(...VERSION);
      await game.waitFrames(4);
    }
    await game.waitForLine(/Saved data: committed consoleActivated = 1/, from);
    await game.waitFrames(30);

    const focused = () => game.page.evaluate(() => document.activeElement === Module.plovarnPage.field);
    assert.equal(await focused(), false, "the hidden field has the focus before a text field is tapped");
    await game.tap(...COMMAND_LINE);
    await game.waitFrames(5);
    assert.equal(await focused(), true, "a tap on the command line gave the hidden field the focus");

    const typed = game.lines.length;
    await game.page.keyboard.type("pprefsdeleteallx");
    await game.waitFrames(5);
    await game.page.keyboard.press("Backspace");
    await game.waitFrames(5);
    await game.page.keyboard.press("Enter");
    await game.waitForLine(/Saved data: committed the deletion of all keys/, typed);
  } finally {
    await context.close();
  }
});
