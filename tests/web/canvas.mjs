// SPDX-License-Identifier: MIT
// Reading the game's screen from a screenshot, as a player's eye would: the colour at a point and
// where the ball is. The ball is the one round white blob on grass: text is thin and outlined in
// dark, the flag's pole thin and tall, the cups' liners flat, the rails long, the mushroom's
// spots sit on red.

export function isOrange([r, g, b]) {
  return r > 200 && g > 90 && g < 180 && b < 100;
}

export function isDark([r, g, b]) {
  return Math.max(r, g, b) < 100;
}

export function isGrass([r, g, b]) {
  return g > 110 && g > r + 15 && g > b + 30;
}

function isWhite([r, g, b]) {
  return Math.min(r, g, b) >= 215 && Math.max(r, g, b) - Math.min(r, g, b) <= 30;
}

function isShading([r, g, b]) {
  return Math.min(r, g, b) >= 140 && Math.max(r, g, b) - Math.min(r, g, b) <= 40;
}

function isRed([r, g, b]) {
  return r > 170 && g < 90 && b < 90;
}

// Whether anything red (the mushroom's cap, a flag) lies within REACH of the box.
function redNear(picture, x0, y0, x1, y1, reach) {
  for (let y = Math.max(picture.y0 || 0, y0 - reach); y <= Math.min(picture.height - 1, y1 + reach); y += 2) {
    for (let x = Math.max(picture.x0 || 0, x0 - reach); x <= Math.min(picture.width - 1, x1 + reach); x += 2) {
      if (isRed(picture.at(x, y))) return true;
    }
  }
  return false;
}

// Round white blobs on grass inside BOX { x0, y0, x1, y1 } (pixels, within the part of the
// screen PICTURE holds), largest first, each { x, y, size } with its centre and its width.
export function findBalls(picture, box) {
  const x0 = Math.max(picture.x0 || 0, Math.floor(box.x0)), y0 = Math.max(picture.y0 || 0, Math.floor(box.y0));
  const x1 = Math.min(picture.width, Math.ceil(box.x1)), y1 = Math.min(picture.height, Math.ceil(box.y1));
  const w = x1 - x0, h = y1 - y0;
  const seen = new Uint8Array(w * h);
  const balls = [];
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y - y0) * w + (x - x0);
      if (seen[i] || !isWhite(picture.at(x, y))) continue;
      // Flood the blob.
      const stack = [i];
      seen[i] = 1;
      let count = 0, sx = 0, sy = 0, bx0 = x, bx1 = x, by0 = y, by1 = y;
      while (stack.length) {
        const j = stack.pop();
        const px = (j % w) + x0, py = Math.floor(j / w) + y0;
        ++count;
        sx += px;
        sy += py;
        bx0 = Math.min(bx0, px); bx1 = Math.max(bx1, px);
        by0 = Math.min(by0, py); by1 = Math.max(by1, py);
        for (const [nx, ny] of [[px + 1, py], [px - 1, py], [px, py + 1], [px, py - 1]]) {
          if (nx < x0 || ny < y0 || nx >= x1 || ny >= y1) continue;
          const k = (ny - y0) * w + (nx - x0);
          if (!seen[k] && isWhite(picture.at(nx, ny))) {
            seen[k] = 1;
            stack.push(k);
          }
        }
      }
      const bw = bx1 - bx0 + 1, bh = by1 - by0 + 1;
      const round = bw >= 4 && bh >= 4 && bw / bh < 1.6 && bh / bw < 1.6 && count / (bw * bh) > 0.5;
      if (!round) continue;
      // Around it: grass or the ball's own grey shading, never a dark outline, and no red near.
      let fitting = 0, ring = 0;
      const pad = 2;
      for (let k = -pad; k <= Math.max(bw, bh) + pad; k += 1) {
        for (const [qx, qy] of [[bx0 + k, by0 - pad], [bx0 + k, by1 + pad], [bx0 - pad, by0 + k], [bx1 + pad, by0 + k]]) {
          if (qx < (picture.x0 || 0) || qy < (picture.y0 || 0) || qx >= picture.width || qy >= picture.height) continue;
          ++ring;
          const p = picture.at(qx, qy);
          if (isGrass(p) || isShading(p)) ++fitting;
        }
      }
      if (ring === 0 || fitting / ring < 0.8 || redNear(picture, bx0, by0, bx1, by1, Math.max(6, Math.max(bw, bh) / 2))) continue;
      balls.push({ x: sx / count, y: sy / count, size: bw });
    }
  }
  return balls.sort((a, b) => b.size - a.size);
}
