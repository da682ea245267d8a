// SPDX-License-Identifier: MIT
// The phone's back gesture and the Escape key are the game's back key: from the mode screen each
// brings the main menu back, and the back gesture never leaves the page (the game keeps a history
// entry of its own and puts it back each time).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { mkdirSync } from "node:fs";
import { out, shots, serve, launchBrowser, phone, GamePage, START_TIMEOUT } from "./harness.mjs";
import { isOrange, isDark } from "./canvas.mjs";

// Portrait places (CSS pixels), as in phone.test.mjs.
const play = [195, 650];
const showsMenu = (p) => [[110, 650], [290, 650]].every(([x, y]) => isOrange(p.at(x, y)));
const showsModes = (p) =>
  [[40, 600], [350, 330]].every(([x, y]) => isDark(p.at(x, y))) &&
  [[85, 512], [305, 512]].every(([x, y]) => isOrange(p.at(x, y)));

let server, browser;
before(async () => {
  server = await serve(out);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

test("the back gesture and Escape go back a screen and stay in the game", async () => {
  const context = await browser.newContext(phone("portrait"));
  try {
    const game = await GamePage.open(context);
    await game.start(server.url);
    const address = game.page.url();
    await game.waitForPicture(showsMenu, "the main menu", START_TIMEOUT);
    await game.waitFrames(30);

    for (const [how, goBack] of [
      ["the back gesture", () => game.page.evaluate(() => history.back())],
      ["Escape", () => game.page.keyboard.press("Escape")],
    ]) {
      await game.tap(...play);
      await game.waitForPicture(showsModes, `the mode screen, before ${how}`).catch(async (e) => {
        mkdirSync(shots, { recursive: true });
        await game.picture(path.join(shots, "back-mode-screen-missing.png"));
        throw e;
      });
      await game.waitFrames(20);
      await game.guarded(goBack());
      await game.waitForPicture(showsMenu, `the main menu after ${how}`);
      await game.waitFrames(60);  // the menu's buttons slide in before they take a tap
      assert.equal(game.page.url(), address, `${how} left the page`);
      assert.equal(await game.page.evaluate(() => Module.gameReady), true, `the game still runs after ${how}`);
    }
  } finally {
    await context.close();
  }
});
