// SPDX-License-Identifier: MIT
// A phone's browser, 390 x 844 CSS pixels with touch, held either way up: the page fills the
// screen with the game's canvas, the game reaches its main menu, a tap on PLAY opens the mode
// screen and a tap on 10 SHOTS starts a game; turned over, the same screen takes the other
// shape's layout at once. What the game shows is read from screenshots, which are kept.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { out, shots, serve, launchBrowser, phone, GamePage, START_TIMEOUT } from "./harness.mjs";
import { screens, showsMenu, showsModes, showsGame } from "./places.mjs";

let server, browser;
before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await serve(out);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

for (const [orientation, turned] of [["portrait", "landscape"], ["landscape", "portrait"]]) {
  test(`held ${orientation}: the menu, PLAY, the modes, a game; turned ${turned}, the other layout`, async () => {
    const context = await browser.newContext(phone(orientation));
    try {
      const game = await GamePage.open(context);
      const shape = screens[orientation];
      const shot = (name) => path.join(shots, `${orientation}-${name}.png`);
      await game.start(server.url);

      // The canvas is the whole viewport, in device pixels, and nothing scrolls.
      const fit = await game.page.evaluate(() => {
        const c = document.getElementById("canvas");
        const r = c.getBoundingClientRect();
        return { css: [r.left, r.top, r.width, r.height], pixels: [c.width, c.height],
                 view: [innerWidth, innerHeight], scroll: [document.documentElement.scrollWidth,
                                                          document.documentElement.scrollHeight] };
      });
      assert.deepEqual(fit.css, [0, 0, ...fit.view], "the canvas's box");
      assert.deepEqual(fit.pixels, fit.view, "the canvas's pixels at a device pixel ratio of 1");
      assert.deepEqual(fit.scroll, fit.view, "the page's scrolling size");

      await game.waitForPicture(showsMenu(shape), "the main menu's PLAY button", START_TIMEOUT);
      await game.waitFrames(30);  // the menu settles
      await game.picture(shot("main-menu"));

      await game.tap(...shape.play.at);
      await game.waitForPicture(showsModes(shape), "the mode screen after the tap on PLAY");
      await game.waitFrames(20);
      await game.picture(shot("mode-select"));

      // Turned over: the canvas takes the new size and the screen its other layout.
      await game.page.setViewportSize(phone(turned).viewport);
      const other = screens[turned];
      await game.waitForPicture(showsModes(other), `the mode screen in the ${turned} layout`);
      await game.waitFrames(20);
      await game.picture(shot(`mode-select-turned-${turned}`));

      await game.tap(...other.modes.tenShots);
      await game.waitForPicture(showsGame(other), "the score bar and the ball on the tee after the tap on 10 SHOTS");
      await game.waitFrames(20);
      await game.picture(shot(`in-game-turned-${turned}`));
    } finally {
      await context.close();
    }
  });
}
