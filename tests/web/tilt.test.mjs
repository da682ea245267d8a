// SPDX-License-Identifier: MIT
// The phone's tilt steers a returning ball: the page dispatches devicemotion events as a sensor
// would (gravity's reaction, 20 ms apart) for a phone held upright with its right or its left
// edge lowered, while taps in the middle fire shots. Past the holes the game lets the tilt push
// the ball sideways, so a ball seen there must curve towards the lowered edge. The ball is found
// in screenshots; its sideways place is measured in ball widths from the middle of the screen,
// which undoes the perspective, and its curve is the second-order term of a fit over time.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedPageAndBrowser, phone, GamePage, START_TIMEOUT } from "./harness.mjs";
import { findBalls, isOrange, isDark } from "./canvas.mjs";

// Standard gravity's share on the screen's x axis. The game adds tilt / 1.5 to the ball's
// sideways speed each physics step once it is past the holes: at 0.8 that outweighs the steepest
// slope of the green (4 degrees, 1/10 a step) about five times.
const TILT = 0.8;
const G = 9.80665;
const CLEAR_CURVE = 4;  // ball widths per second squared
const SHOT_ENDED = /Saved data: committed (totalPutts|totalReturningPutts|totalMissed) = \d+/;
// Portrait, 390 x 844: the middle of the screen, the first hole's depth on screen, the green
// below the score bar and above the pause button, the tee, where the rails begin, the game-over
// screen's PLAY AGAIN.
const MIDDLE_X = 195;
const HOLE_Y = 410;
const GREEN = { x0: 0, y0: 190, x1: 390, y1: 774 };
const GREEN_CLIP = { x: 0, y: 190, width: 390, height: 584 };
const TEE_Y = 732;
const RAILS = [80, 310];  // past the first hole the green's rails stand a little outside these
const PLAY_AGAIN = { at: [195, 643], orange: [[90, 643], [300, 643]], panel: [40, 300] };

const fixture = servedPageAndBrowser();

// Least squares X = a + b t + c t^2; returns 2c, the curve, in ball widths per millisecond
// squared.
function curve(samples) {
  const t0 = samples[0].time;
  const rows = samples.map((s) => [1, s.time - t0, (s.time - t0) ** 2, s.across]);
  const m = [[0, 0, 0, 0], [0, 0, 0, 0], [0, 0, 0, 0]];
  for (const [one, t, tt, x] of rows) {
    const v = [one, t, tt];
    for (let i = 0; i < 3; ++i) {
      for (let j = 0; j < 3; ++j) m[i][j] += v[i] * v[j];
      m[i][3] += v[i] * x;
    }
  }
  for (let i = 0; i < 3; ++i) {
    for (let k = i + 1; k < 3; ++k) {
      const f = m[k][i] / m[i][i];
      for (let j = i; j < 4; ++j) m[k][j] -= f * m[i][j];
    }
  }
  const c = m[2][3] / m[2][2];
  return 2 * c;
}

// Follows one shot in screenshots of the green until it ends, or until the ball is back on the
// tee (a tap that only turned a tutorial page), or 12 s; returns the ball's places past the
// first hole, each with the time on the page's clock it was seen at.
async function follow(game, from) {
  const start = await game.now();
  const past = [];
  for (;;) {
    const picture = await game.picture(undefined, GREEN_CLIP);
    const now = await game.now();
    const ball = findBalls(picture, GREEN)[0];
    if (ball && ball.y < HOLE_Y && ball.size >= 8) {
      // Near a rail the ball may bounce off it, which is no curve: such a place breaks the run.
      const nearRail = ball.x < RAILS[0] || ball.x > RAILS[1];
      past.push(nearRail ? { time: now, rail: true } : { time: now, across: (ball.x - MIDDLE_X) / ball.size, ball });
    }
    const onTee = ball && ball.size >= 40 && Math.abs(ball.x - MIDDLE_X) < 15 && Math.abs(ball.y - TEE_Y) < 20;
    if (game.lines.slice(from).some((l) => SHOT_ENDED.test(l)) || (onTee && now - start > 1500) || now - start > 12_000) {
      return past;
    }
  }
}

// The longest run of places seen without a gap of more than a quarter of a second or a place by
// a rail: one stretch of the ball's free way, not a ball seen again after it left the green.
function longestRun(places) {
  let best = [], run = [];
  for (const p of places) {
    if (p.rail || (run.length && p.time - run[run.length - 1].time > 250)) run = [];
    if (p.rail) continue;
    run.push(p);
    if (run.length > best.length) best = run;
  }
  return best;
}

test("a returning ball curves towards the lowered edge, either way", async () => {
  const context = await fixture.browser.newContext(phone("portrait"));
  try {
    const game = await GamePage.open(context);
    await game.start(fixture.server.url + "?args=" + encodeURIComponent("--play ten-shots --seed 3 --log-saves"));
    await game.waitForLine(/Saved data: 0 values read/, 0, START_TIMEOUT);
    // The sensor: gravity's reaction points up, so with the right edge lowered its x is negative.
    await game.page.evaluate((g) => {
      window.testTilt = 0;
      setInterval(() => window.dispatchEvent(new DeviceMotionEvent("devicemotion", {
        accelerationIncludingGravity: { x: -g * window.testTilt, y: 0, z: g * Math.sqrt(1 - window.testTilt ** 2) },
        interval: 20,
      })), 20);
    }, G);

    // Right edge lowered until a returning ball has shown its curve, then the left edge.
    const wanted = [1, -1];
    const seen = [];
    const tallies = { 1: { right: 0, wrong: [] }, [-1]: { right: 0, wrong: [] } };
    for (let shot = 0; wanted.length > 0; ++shot) {
      assert.ok(shot < 80, `no returning ball curved for tilt ${wanted[0] * TILT} in ${shot} taps; seen: ${seen.join("; ")}`);
      const picture = await game.picture();
      if (PLAY_AGAIN.orange.every(([x, y]) => isOrange(picture.at(x, y))) && isDark(picture.at(...PLAY_AGAIN.panel))) {
        await game.tap(...PLAY_AGAIN.at);
        await game.waitFrames(60);
        continue;
      }
      const side = wanted[0];
      await game.page.evaluate((t) => { window.testTilt = t; }, side * TILT);
      const from = game.lines.length;
      await game.tap(MIDDLE_X, 422);
      const past = longestRun(await follow(game, from));
      const track = past.map((p) => `${p.time.toFixed(0)}:${p.ball.x.toFixed(0)},${p.ball.y.toFixed(0)}/${p.ball.size}`).join(" ");
      if (process.env.PLOVARN_WEB_VERBOSE) console.error(`tap ${shot}, tilt ${side * TILT}: ${track}`);
      if (past.length < 4 || past[past.length - 1].time - past[0].time < 150) continue;
      const bend = curve(past);
      seen.push(`tilt ${side * TILT}: curve ${(bend * 1e6).toFixed(1)} widths/s^2 over ${past.length} places`);
      // A clear curve: 4 ball widths a second squared. The tilt pushes with tilt / 1.5 a
      // physics step, 32 a second squared at 0.8, of which the ball's white core measured this
      // way shows 6 to 17; the green's steepest slope pushes a fifth as hard as the tilt.
      if (Math.abs(bend) < CLEAR_CURVE / 1e6) continue;
      // One stray fit (a bounce off the obstacle, a place misread) is outvoted; a tilt that
      // steers the wrong way shows it every time.
      const tally = tallies[side];
      if (Math.sign(bend) === side) ++tally.right;
      else tally.wrong.push(`${(bend * 1e6).toFixed(1)} widths/s^2: ${track}`);
      assert.ok(tally.wrong.length < tally.right + 2,
                `with tilt ${side * TILT} the ball curved the other way ${tally.wrong.length} times ` +
                `(the right way ${tally.right}):\n  ${tally.wrong.join("\n  ")}`);
      if (tally.right > tally.wrong.length) wanted.shift();
    }
    console.log(seen.join("\n"));
  } finally {
    await context.close();
  }
});
