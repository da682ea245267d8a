// SPDX-License-Identifier: MIT
// Where the game's screens put their parts on a phone of 390 x 844 CSS pixels held either way,
// and the tests of a screenshot that tell which screen is up; shared by the browser tests.
import { isOrange, isDark, findBalls } from "./canvas.mjs";

// Where each screen's parts are in each shape (CSS pixels; the game's layout for the shape).
export const screens = {
  portrait: {
    play: { at: [195, 650], orange: [[110, 650], [290, 650]] },
    modes: { panel: [[40, 600], [350, 330]], orange: [[85, 512], [305, 512]], tenShots: [195, 647] },
    game: { bar: [[15, 60], [375, 60]], tee: { x0: 150, y0: 690, x1: 240, y1: 780 } },
  },
  landscape: {
    play: { at: [422, 240], orange: [[335, 240], [510, 240]] },
    modes: { panel: [[170, 300], [675, 290]], orange: [[640, 223], [640, 340]], tenShots: [551, 340] },
    game: { bar: [[20, 30], [250, 30]], tee: { x0: 380, y0: 280, x1: 470, y1: 350 } },
  },
};

export const showsMenu = (shape) => (p) => shape.play.orange.every(([x, y]) => isOrange(p.at(x, y)));
export const showsModes = (shape) => (p) =>
  shape.modes.panel.every(([x, y]) => isDark(p.at(x, y))) && shape.modes.orange.every(([x, y]) => isOrange(p.at(x, y)));
export const showsGame = (shape) => (p) =>
  shape.game.bar.every(([x, y]) => isDark(p.at(x, y))) && ballOnTee(shape)(p);
// A ball at rest on the tee: before a shot, or after a tap that only turned a tutorial page.
export const ballOnTee = (shape) => (p) => findBalls(p, shape.game.tee).some((b) => b.size >= 15);
