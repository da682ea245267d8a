// SPDX-License-Identifier: MIT
// A game played with taps on a phone, and the saved data after it: with
// `?args=--play ten-shots --seed 3 --log-saves` the game starts at once and logs each value it
// saves; taps in the middle of the screen take the tutorial's pages and fire shots until three
// shots have ended (each ends as a putt or a miss, and saves its count). A reload right after the
// last save, without arguments, then reads back every key the game saved.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedPageAndBrowser, phone, GamePage, START_TIMEOUT } from "./harness.mjs";

const SHOT_ENDED = /Saved data: committed (totalPutts|totalReturningPutts|totalMissed) = \d+/;
const SAVED = /Saved data: committed (\S+) = /;

const fixture = servedPageAndBrowser();

test("taps play shots, and a reload right after them reads back what they saved", async () => {
  const context = await fixture.browser.newContext(phone("portrait"));
  try {
    const game = await GamePage.open(context);
    await game.start(fixture.server.url + "?args=" + encodeURIComponent("--play ten-shots --seed 3 --log-saves"));
    await game.waitForLine(/Saved data: 0 values read/, 0, START_TIMEOUT);
    const [w, h] = [390, 844];

    // A tap that fires is followed by the shot's end within a few seconds of the game's time
    // (600 frames, 10 s at 60 frames a second); a tap on a tutorial page is not, and the next
    // tap follows after that wait.
    let ended = 0;
    for (let taps = 0; ended < 3; ++taps) {
      assert.ok(taps < 24, `only ${ended} shots ended after ${taps} taps`);
      const from = game.lines.length;
      await game.tap(w / 2, h / 2);
      if (await game.waitForLine(SHOT_ENDED, from, START_TIMEOUT, 600)) ++ended;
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
