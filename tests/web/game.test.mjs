// SPDX-License-Identifier: MIT
// A game played with taps on a phone, and the saved data after it: with
// `?args=--play ten-shots --seed 3 --log-saves` the game starts at once and logs each value it
// saves; taps in the middle of the screen take the tutorial's pages and fire shots until three
// shots have ended (each ends as a putt or a miss, and saves its count). A reload right after the
// last save, without arguments, then reads back every key the game saved.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedPageAndBrowser, phone, GamePage, START_TIMEOUT } from "./harness.mjs";
import { screens, ballOnTee } from "./places.mjs";

const SHOT_ENDED = /Saved data: committed (totalPutts|totalReturningPutts|totalMissed) = \d+/;
const SAVED = /Saved data: committed (\S+) = /;

const onTee = ballOnTee(screens.portrait);

const fixture = servedPageAndBrowser();

test("taps play shots, and a reload right after them reads back what they saved", async () => {
  const context = await fixture.browser.newContext(phone("portrait"));
  try {
    const game = await GamePage.open(context);
    await game.start(fixture.server.url + "?args=" + encodeURIComponent("--play ten-shots --seed 3 --log-saves"));
    await game.waitForLine(/Saved data: 0 values read/, 0, START_TIMEOUT);
    const [w, h] = [390, 844];

    // A tap either fires (the ball leaves the tee, and the shot ends within 600 frames, 10 s of
    // the game's time) or turns a tutorial page (the ball stays on the tee).
    const shotsEnded = () => game.lines.filter((l) => SHOT_ENDED.test(l)).length;
    for (let taps = 0; shotsEnded() < 3; ++taps) {
      assert.ok(taps < 24, `only ${shotsEnded()} shots ended after ${taps} taps`);
      const from = game.lines.length;
      await game.tap(w / 2, h / 2);
      await game.waitFrames(45);
      if (onTee(await game.picture())) continue;
      await game.waitForLine(SHOT_ENDED, from, START_TIMEOUT, 600);
    }
    const saved = new Set(game.lines.map((l) => SAVED.exec(l)?.[1]).filter(Boolean));
    assert.ok(saved.has("tutorialShown"), "the tutorial's end was saved: " + [...saved]);

    // Reloaded three frames after the last save.
    await game.waitFrames(3);
    await game.reload();
    const { match } = await game.waitForLine(/Saved data: (\d+) values read/, 0, START_TIMEOUT);
    const read = Number(match[1]);
    assert.ok(read >= 3, `${read} values read after the reload`);
    assert.ok(read >= saved.size, `${read} values read, ${saved.size} keys saved (${[...saved]})`);
  } finally {
    await context.close();
  }
});
