// SPDX-License-Identifier: MIT
// The phone's back gesture and the Escape key are the game's back key: from the mode screen each
// brings the main menu back, and the back gesture never leaves the page (the game keeps a history
// entry of its own and puts it back each time).
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { mkdirSync } from "node:fs";
import { shots, servedPageAndBrowser, phone, GamePage, START_TIMEOUT } from "./harness.mjs";
import { screens, showsMenu, showsModes } from "./places.mjs";

const portrait = screens.portrait;
const play = portrait.play.at;
const menuUp = showsMenu(portrait);
const modesUp = showsModes(portrait);

const fixture = servedPageAndBrowser();

test("the back gesture and Escape go back a screen and stay in the game", async () => {
  const context = await fixture.browser.newContext(phone("portrait"));
  try {
    const game = await GamePage.open(context);
    await game.start(fixture.server.url);
    const address = game.page.url();
    await game.waitForPicture(menuUp, "the main menu", START_TIMEOUT);
    await game.waitFrames(30);

    for (const [how, goBack] of [
      ["the back gesture", () => game.page.evaluate(() => history.back())],
      ["Escape", () => game.page.keyboard.press("Escape")],
    ]) {
      await game.tap(...play);
      await game.waitForPicture(modesUp, `the mode screen, before ${how}`).catch(async (e) => {
        mkdirSync(shots, { recursive: true });
        await game.picture(path.join(shots, "back-mode-screen-missing.png"));
        throw e;
      });
      await game.waitFrames(20);
      await game.guarded(goBack());
      await game.waitForPicture(menuUp, `the main menu after ${how}`);
      await game.waitFrames(60);  // the menu's buttons slide in before they take a tap
      assert.equal(game.page.url(), address, `${how} left the page`);
      assert.equal(await game.page.evaluate(() => Module.gameReady), true, `the game still runs after ${how}`);
    }
  } finally {
    await context.close();
  }
});
