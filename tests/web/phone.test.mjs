// SPDX-License-Identifier: MIT
// A phone's browser, 390 x 844 CSS pixels with touch, held either way up: the page fills the
// screen with the game's canvas, the game reaches its main menu, a tap on PLAY opens the mode
// screen and a tap on 10 SHOTS starts a game; turned over, the same screen takes the other
// shape's layout at once. What the game shows is read from screenshots, which are kept. Held
// either way, a sensor's reading with the screen's right edge lowered is read as that tilt.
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

// What a phone's sensor reports with the screen's right edge lowered by a fifth of gravity, for
// each way the screen is turned: the reaction to gravity, towards the screen's left, in the
// device's own axes (x to the right of its upright screen, y to its top). Turned a quarter
// counter-clockwise for landscape (angle 90), the device's top is the screen's left.
const G = 9.80665;
const RIGHT_EDGE_LOWERED = {
  0: { x: -0.2 * G, y: 0 },
  90: { x: 0, y: 0.2 * G },
};
const ANGLE = { portrait: 0, landscape: 90 };

async function checkTilt(game, orientation) {
  const angle = await game.page.evaluate(() => screen.orientation.angle);
  assert.equal(angle, ANGLE[orientation], `the screen's angle held ${orientation}`);
  const tilt = await game.page.evaluate(({ x, y, g }) => {
    window.dispatchEvent(new DeviceMotionEvent("devicemotion", {
      accelerationIncludingGravity: { x, y, z: Math.sqrt(g * g - x * x - y * y) }, interval: 20 }));
    return Module.plovarnPage.tilt;
  }, { ...RIGHT_EDGE_LOWERED[angle], g: G });
  assert.ok(Math.abs(tilt - 0.2) < 1e-6, `held ${orientation}, the right edge lowered read as tilt ${tilt}, not 0.2`);
}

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
      await checkTilt(game, orientation);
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
      await checkTilt(game, turned);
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
