// SPDX-License-Identifier: MIT
// What the browser tests and bench/web share: a plain static server for the built page (Python's
// http.server, no extra headers, as any host would serve it), Debian's Chromium in headless mode
// drawing WebGL 2 through SwiftShader, and GamePage, one tab of the game that collects its log
// lines and fails every wait at once when the page throws or the game aborts.
//
// Settings come from the environment (tests/web/CMakeLists.txt sets them for ctest):
//   PLOVARN_WEB_OUT           the built page (scripts/build-web's OUT)
//   PLOVARN_WEB_NODE_MODULES  the folder `npm ci` installed playwright-core into
//   PLOVARN_CHROMIUM          the browser (else `chromium` on PATH)
//   PLOVARN_WEB_SHOTS         where screenshots go
import { before, after } from "node:test";
import { spawn, execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { inflateSync } from "node:zlib";
import path from "node:path";

export const out = process.env.PLOVARN_WEB_OUT || "build/web";
export const shots = process.env.PLOVARN_WEB_SHOTS || "build/web-screenshots";

// Generous, for a loaded two-core machine: SwiftShader draws every frame on the CPU.
export const START_TIMEOUT = 240_000;
export const STEP_TIMEOUT = 90_000;

function playwright() {
  const modules = process.env.PLOVARN_WEB_NODE_MODULES;
  if (!modules) throw new Error("PLOVARN_WEB_NODE_MODULES is not set (the folder npm ci installed into)");
  return createRequire(path.join(path.resolve(modules), "node_modules", "index.js"))("playwright-core");
}

function chromiumPath() {
  if (process.env.PLOVARN_CHROMIUM) return process.env.PLOVARN_CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
  } catch {
    throw new Error("Chromium not found: install Debian's chromium (scripts/setup) or set PLOVARN_CHROMIUM");
  }
}

// Serves DIR on 127.0.0.1 at a free port; resolves to { url, close }.
export function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "0", "--directory", dir],
                         { stdio: ["ignore", "pipe", "pipe"] });
    let said = "";
    const timer = setTimeout(() => reject(new Error("the static server did not start: " + said)), 30_000);
    server.on("error", reject);
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) {
        clearTimeout(timer);
        resolve({ url: `http://127.0.0.1:${port[1]}/`, close: () => server.kill() });
      }
    });
    server.stderr.on("data", () => {});  // one line per request
  });
}

// The page served and one browser for the tests of a file: registers the file's before and after
// hooks and returns { server, browser }, filled in once the before hook has run.
export function servedPageAndBrowser() {
  const fixture = { server: null, browser: null };
  before(async () => {
    fixture.server = await serve(out);
    fixture.browser = await launchBrowser();
  });
  after(async () => {
    await fixture.browser?.close();
    fixture.server?.close();
  });
  return fixture;
}

export async function launchBrowser() {
  return playwright().chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--ignore-gpu-blocklist",
      "--disable-background-networking",
      "--disable-background-timer-throttling",
      "--disable-backgrounding-occluded-windows",
      "--disable-renderer-backgrounding",
      "--disable-component-update",
      "--disable-default-apps",
      "--disable-sync",
      "--no-first-run",
      "--mute-audio",
      "--autoplay-policy=no-user-gesture-required",
    ],
  });
}

// A phone in the hand: 390 x 844 CSS pixels with touch, either way up.
export function phone(orientation) {
  const portrait = orientation === "portrait";
  return {
    viewport: portrait ? { width: 390, height: 844 } : { width: 844, height: 390 },
    hasTouch: true,
    isMobile: true,
    deviceScaleFactor: 1,
  };
}

// The lines that mean the game is gone, whatever the test is waiting for.
const ABORTED = /^(Aborted\(|RuntimeError|exception thrown|Uncaught )/;

export class GamePage {
  // Opens a new tab in CONTEXT; nothing is loaded yet.
  static async open(context) {
    const game = new GamePage(await context.newPage());
    game.cdp = await context.newCDPSession(game.page);
    return game;
  }

  constructor(page) {
    this.page = page;
    this.lines = [];
    this.failure = null;
    this.failureListeners = [];
    page.on("console", (message) => {
      const text = message.text();
      this.lines.push(text);
      if (process.env.PLOVARN_WEB_VERBOSE) console.log("  page: " + text);
      if (ABORTED.test(text)) this.fail(new Error("the game aborted: " + text));
    });
    page.on("pageerror", (error) => this.fail(new Error("page error: " + (error.stack || error.message))));
    page.on("crash", () => this.fail(new Error("the page crashed")));
  }

  fail(error) {
    if (this.failure) return;
    this.failure = error;
    for (const listener of this.failureListeners) listener(error);
  }

  // Runs WORK, a promise, but rejects as soon as the page fails.
  async guarded(work) {
    if (this.failure) throw this.failure;
    let stop;
    const failed = new Promise((_, reject) => {
      stop = reject;
      this.failureListeners.push(reject);
    });
    try {
      return await Promise.race([work, failed]);
    } finally {
      this.failureListeners = this.failureListeners.filter((l) => l !== stop);
      if (this.failure) throw this.failure;
    }
  }

  // Loads URL (the page itself or a reload) and waits until the game's main loop runs.
  async start(url) {
    this.lines = [];
    await this.guarded(this.page.goto(url, { waitUntil: "load", timeout: START_TIMEOUT }));
    await this.waitFor(() => window.Module && Module.gameReady === true && Module.frameCount > 0,
                       "the game's main loop", START_TIMEOUT);
  }

  async reload() {
    this.lines = [];
    await this.guarded(this.page.reload({ waitUntil: "load", timeout: START_TIMEOUT }));
    await this.waitFor(() => window.Module && Module.gameReady === true && Module.frameCount > 0,
                       "the game's main loop after the reload", START_TIMEOUT);
  }

  async waitFor(predicate, what, timeout = STEP_TIMEOUT, arg = undefined) {
    try {
      return await this.guarded(this.page.waitForFunction(predicate, arg, { timeout, polling: 100 }));
    } catch (error) {
      if (error === this.failure) throw error;
      throw new Error(`waiting for ${what}: ${error.message}\n  last log lines:\n    ` +
                      this.lines.slice(-15).join("\n    "));
    }
  }

  // As waitFor, for a PREDICATE that answers through a promise (one that asks the page's caches,
  // say), asked again every quarter of a second.
  async waitForAsync(predicate, what, timeout = STEP_TIMEOUT, arg = undefined) {
    const deadline = Date.now() + timeout;
    while (!(await this.guarded(this.page.evaluate(predicate, arg)))) {
      if (Date.now() > deadline) throw new Error(`waiting for ${what}: not within ${timeout / 1000} s`);
      await this.guarded(new Promise((r) => setTimeout(r, 250)));
    }
  }

  frames() {
    return this.guarded(this.page.evaluate(() => Module.frameCount));
  }

  // Waits until the game has run COUNT more frames.
  async waitFrames(count) {
    const now = await this.frames();
    await this.waitFor((until) => Module.frameCount >= until, `${count} frames`, STEP_TIMEOUT, now + count);
  }

  // The first log line from index FROM on that matches PATTERN, waited for; or null once the
  // game has run FRAMES more frames without one, if FRAMES is given.
  async waitForLine(pattern, from = 0, timeout = STEP_TIMEOUT, frames = undefined) {
    const deadline = Date.now() + timeout;
    const lastFrame = frames === undefined ? Infinity : (await this.frames()) + frames;
    for (;;) {
      if (this.failure) throw this.failure;
      for (let i = from; i < this.lines.length; ++i) {
        const match = pattern.exec(this.lines[i]);
        if (match) return { match, index: i };
      }
      if (Date.now() > deadline) {
        throw new Error(`no log line matched ${pattern}; the last ones:\n    ` + this.lines.slice(-15).join("\n    "));
      }
      if (lastFrame !== Infinity && (await this.frames()) >= lastFrame) return null;
      await this.guarded(new Promise((r) => setTimeout(r, 100)));
    }
  }

  // A finger down at (X, Y) in CSS pixels, held for two of the game's frames, then lifted, so the
  // game sees the press in one frame and the release in a later one.
  async tap(x, y) {
    const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await this.guarded(this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point }));
    await this.waitFrames(2);
    await this.guarded(this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }));
  }

  // What the page shows now, decoded: { width, height, at(x, y) -> [r, g, b] }; with CLIP
  // { x, y, width, height }, only that part, still read in the page's coordinates.
  async picture(file, clip) {
    const png = await this.guarded(this.page.screenshot({ ...(file ? { path: file } : {}), ...(clip ? { clip } : {}) }));
    const picture = decodePng(png);
    if (!clip) return picture;
    return { width: clip.x + picture.width, height: clip.y + picture.height, x0: clip.x, y0: clip.y,
             at: (x, y) => picture.at(x - clip.x, y - clip.y) };
  }

  // Milliseconds on the page's clock, which the game's time follows.
  now() {
    return this.guarded(this.page.evaluate(() => performance.now()));
  }

  // Waits until the page shows a picture for which TEST(picture) is true.
  async waitForPicture(test, what, timeout = STEP_TIMEOUT) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const picture = await this.picture();
      if (test(picture)) return picture;
      if (Date.now() > deadline) throw new Error("the page never showed " + what);
      await this.waitFrames(5);
    }
  }
}

// A PNG as Chromium writes its screenshots (8 bits a channel, RGB or RGBA, not interlaced).
export function decodePng(png) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) {
        throw new Error(`a PNG of a kind this reader does not take (depth ${depth}, colour ${colour})`);
      }
      channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = y * stride;
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[row + x - channels] : 0;
      const up = y > 0 ? pixels[row - stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[row - stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[row + x] = (line[x] + predicted) & 255;
    }
  }
  return {
    width,
    height,
    at(x, y) {
      const i = Math.round(y) * stride + Math.round(x) * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}
