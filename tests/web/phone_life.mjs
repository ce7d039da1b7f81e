// phone_life.mjs: the browser build's life on a phone: the site's download, the idle menu's cost
// to the page's main thread, the graphics context lost and restored during a game and on a menu
// page, and the page hidden behind another tab and shown again.
//   await phoneLife(helpers)   with run.mjs's helpers (browser, url, site, out, ok, failed, ...)
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

// The site a phone downloads, gzipped, at most this many bytes (1.6 MB: the catalogues of eight
// languages and FriBidi for Arabic came to about 60 KB gzipped, the announcer, the move list and
// the coordinates to about 20 KB more; the site measured 1.57 MB with all of them).
const kMostSiteBytes = 1.6e6;
// On the idle menu the page's tasks take at most this share of the wall time.
const kMostIdleTaskShare = 0.002;
const kIdleSeconds = 20;
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Every page of these tests counts the WebGL draws and clears it is asked for, and the timers
// it sets.
function countDrawsAndTimers() {
  window.alqDraws = 0;
  window.alqTimers = 0;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of ["drawArrays", "drawElements", "drawArraysInstanced",
    "drawElementsInstanced", "clear", "blitFramebuffer"]) {
    const original = proto[name];
    proto[name] = function (...args) {
      window.alqDraws += 1;
      return original.apply(this, args);
    };
  }
  const setTimer = window.setTimeout;
  window.setTimeout = function (...args) {
    window.alqTimers += 1;
    return setTimer.apply(this, args);
  };
}

// How far two screenshots differ: ImageMagick's mean absolute error, 0 (alike) to 1.
function difference(a, b) {
  const result = spawnSync("compare", ["-metric", "MAE", a, b, "null:"], { encoding: "utf8" });
  const found = /\(([\d.e+-]+)\)/.exec(result.stderr);
  return found ? Number(found[1]) : 1;
}

// Step 1. The site's files, each gzipped as a server would send it.
function siteSize(h) {
  const name = "site size";
  let total = 0;
  const parts = [];
  for (const file of fs.readdirSync(h.site).sort()) {
    const full = path.join(h.site, file);
    if (!fs.statSync(full).isFile()) continue;
    const bytes = zlib.gzipSync(fs.readFileSync(full), { level: 9 }).length;
    total += bytes;
    parts.push(`${file} ${(bytes / 1e6).toFixed(3)}`);
  }
  const figure = `${(total / 1e6).toFixed(2)} MB gzipped (${parts.join(", ")})`;
  if (total <= kMostSiteBytes) {
    h.ok(name, figure);
  } else {
    h.failed(name, `${figure}, more than ${kMostSiteBytes / 1e6} MB`);
  }
}

// A page at the phone's viewport that counts its draws and timers, with the game running.
async function phonePage(h, name) {
  const page = await h.open(h.browser, kPhone, name);
  await page.evaluateOnNewDocument(countDrawsAndTimers);
  await page.goto(`${h.url}index.html?log=1`);
  await h.waitForGame(page);
  return page;
}

const draws = (page) => page.evaluate(() => window.alqDraws);
const audioState = (page) => page.evaluate(() =>
  window.Module.SDL2 && window.Module.SDL2.audioContext ? window.Module.SDL2.audioContext.state : "none");

// Step 2. The idle menu: after a tap that hits nothing (the audio runs from then on), the
// page's main-thread task time over 20 s, as the DevTools protocol measures it. A run on a busy
// machine may be slowed from outside: the better of two runs counts. Where both are over and the
// machine has more work than cores, or fewer than four cores (the software WebGL and the browser
// then share the cores with everything else), the figure means nothing: the test is skipped,
// with its figures, as the frames test is.
async function idleMenu(h) {
  const name = "idle menu";
  let best = null;
  for (let attempt = 1; attempt <= 2 && (best === null || best.share > kMostIdleTaskShare); ++attempt) {
    const page = await phonePage(h, name);
    await page.touchscreen.tap(kPhone.width / 2, 8);
    await h.sleep(3000);
    const client = await page.target().createCDPSession();
    await client.send("Performance.enable");
    const taskSeconds = async () => (await client.send("Performance.getMetrics")).metrics
      .find((metric) => metric.name === "TaskDuration").value;
    const timersBefore = await page.evaluate(() => window.alqTimers);
    const before = await taskSeconds();
    const started = Date.now();
    await h.sleep(kIdleSeconds * 1000);
    const share = (await taskSeconds() - before) / ((Date.now() - started) / 1000);
    const timers = (await page.evaluate(() => window.alqTimers) - timersBefore) / kIdleSeconds;
    const audio = await audioState(page);
    page.alqSave();
    await page.close();
    if (best === null || share < best.share) {
      best = { share, timers, audio };
    }
  }
  const figure = `page tasks ${(100 * best.share).toFixed(3)} % of wall time over ${kIdleSeconds} s, ` +
    `${best.timers.toFixed(1)} timers a second, audio ${best.audio}`;
  const load = Number(fs.readFileSync("/proc/loadavg", "utf8").split(" ")[0]);
  const cores = os.availableParallelism();
  if (best.share <= kMostIdleTaskShare && best.audio === "running") {
    h.ok(name, figure);
  } else if (best.audio === "running" && (load > cores || cores < 4)) {
    console.log(`web test: skipped: ${name}: the machine is too busy or too small (load ` +
      `${load} on ${cores} cores); ${figure}`);
  } else {
    h.failed(name, `${figure}; at most ${100 * kMostIdleTaskShare} % with the audio running`);
  }
}

// The WebGL context of the page's canvas, lost now (false where it cannot be: a context that
// is lost already offers no extension) or given back.
const loseContext = (page) => page.evaluate(() => {
  const context = document.getElementById("canvas").getContext("webgl2");
  window.alqLoseContext = context && context.getExtension("WEBGL_lose_context");
  if (!window.alqLoseContext) return false;
  window.alqLoseContext.loseContext();
  return true;
});
// The browser refuses a restore that the page did not ask for by cancelling the loss: the
// refusal, or "".
const restoreContext = (page) => page.evaluate(() => {
  try {
    window.alqLoseContext.restoreContext();
    return "";
  } catch (error) {
    return String(error.message || error);
  }
});

// Taps its way through the menu to a face-to-face 12 game, with the points `where` gives.
function faceToFacePoints(h, name) {
  return h.wherePoints(name, kPhone.width, kPhone.height, [["Play", "scene Menu"],
    ["Game12", "click Play"], ["FaceToFace", "click Game12"], ["cell 3 3", "click FaceToFace"],
    ["cell 2 2", "cell 3 3"]]);
}

// Step 3. The context lost and restored, on the menu's variant page and then in a game with a
// stone picked: while it is lost nothing is drawn; once restored the same picture is drawn
// again (the page, or the board with its picked stone), and taps go on: the page leads on into
// the game, and the picked stone moves.
async function contextLoss(h) {
  const name = "context loss";
  const points = faceToFacePoints(h, `${name}-where`);
  const page = await phonePage(h, name);
  const shot = async (label) => {
    const file = path.join(h.out, `${name.replace(" ", "-")}-${label}.png`);
    await page.screenshot({ path: file });
    return file;
  };
  const problems = [];
  // Loses the context, then gives it back a second later; the pictures before, during and after.
  const loseAndRestore = async (where) => {
    const before = await shot(`${where}-before`);
    if (!(await loseContext(page))) {
      problems.push(`${where}: the context cannot be lost, it was never given back`);
      return { before, after: before, changedByRestore: 1 };
    }
    await h.sleep(300);
    const drawsLost = await draws(page);
    await h.sleep(700);
    const during = await shot(`${where}-lost`);
    const drawnWhileLost = await draws(page) - drawsLost;
    const refused = await restoreContext(page);
    if (refused) problems.push(`${where}: the restore was refused (${refused})`);
    await h.sleep(1500);
    const after = await shot(`${where}-restored`);
    const changedWhileLost = difference(before, during);
    const changedByRestore = difference(before, after);
    if (drawnWhileLost !== 0) problems.push(`${where}: ${drawnWhileLost} draws while lost`);
    if (changedWhileLost < 0.02) problems.push(`${where}: the lost canvas still shows the picture`);
    if (changedByRestore > 0.01) {
      problems.push(`${where}: restored, the picture differs by ${changedByRestore.toFixed(4)}`);
    }
    return { before, after, changedByRestore };
  };
  await page.touchscreen.tap(points.Play.x, points.Play.y);
  await h.sleep(1000);
  const onPage = await loseAndRestore("page");
  for (const step of ["Game12", "FaceToFace"]) {
    await page.touchscreen.tap(points[step].x, points[step].y);
    await h.sleep(1000);
  }
  await page.touchscreen.tap(points["cell 3 3"].x, points["cell 3 3"].y);
  await h.sleep(1500);
  // The picture to compare with is taken once the board's wood shows.
  await h.woodShown(shot, "game-drawn");
  const inGame = await loseAndRestore("game");
  const wood = h.share(inGame.after, h.isWood);
  const hints = h.share(inGame.after, h.isHint);
  await page.touchscreen.tap(points["cell 2 2"].x, points["cell 2 2"].y);
  await h.sleep(1500);
  page.alqSave();
  const moves = page.alqLog.filter((line) => line.includes("MOVING STONE.....")).length;
  const errors = page.alqLog.filter((line) => /pageerror|context restoration not allowed/.test(line));
  if (wood < 0.04) problems.push(`restored, too little wood on the board (${wood.toFixed(3)})`);
  if (hints < 0.0001) problems.push(`restored, the picked stone shows no move hints (${hints.toFixed(4)})`);
  if (moves !== 1) problems.push(`after the restore the tap on the point moved ${moves} times`);
  if (errors.length) problems.push(errors.join("; "));
  if (problems.length) {
    h.failed(name, problems.join("; "));
  } else {
    h.ok(name, `recovered: nothing drawn while lost, the page and the board drawn again alike ` +
      `(${onPage.changedByRestore.toFixed(4)}, ${inGame.changedByRestore.toFixed(4)}), ` +
      `the picked stone kept, then moved`);
  }
  await page.close();
}

// Step 4. The page hidden behind a second tab in the middle of a game: the audio pauses (its
// clock stops) and no frame is drawn; shown again, the audio runs on and the game goes on with
// its picked stone.
async function hiddenPage(h) {
  const name = "hidden page";
  const points = faceToFacePoints(h, `${name}-where`);
  const page = await phonePage(h, name);
  for (const step of ["Play", "Game12", "FaceToFace"]) {
    await page.touchscreen.tap(points[step].x, points[step].y);
    await h.sleep(1000);
  }
  await page.touchscreen.tap(points["cell 3 3"].x, points["cell 3 3"].y);
  await h.sleep(1000);
  const audioClock = () => page.evaluate(() => window.Module.SDL2.audioContext.currentTime);
  const problems = [];
  const other = await h.browser.newPage();
  await other.bringToFront();
  await h.sleep(500);
  const hidden = await page.evaluate(() => document.visibilityState);
  const drawsHidden = await draws(page);
  const clockHidden = await audioClock();
  await h.sleep(2000);
  const drawnWhileHidden = await draws(page) - drawsHidden;
  const clockRanHidden = await audioClock() - clockHidden;
  const stateHidden = await audioState(page);
  await page.bringToFront();
  await other.close();
  await h.sleep(1000);
  const clockShown = await audioClock();
  await h.sleep(1000);
  const clockRanShown = await audioClock() - clockShown;
  await page.touchscreen.tap(points["cell 2 2"].x, points["cell 2 2"].y);
  await h.sleep(1500);
  const wood = h.share(await (async () => {
    const file = path.join(h.out, "hidden-page-shown.png");
    await page.screenshot({ path: file });
    return file;
  })(), h.isWood);
  page.alqSave();
  const log = page.alqLog;
  const moves = log.filter((line) => line.includes("MOVING STONE.....")).length;
  if (hidden !== "hidden") problems.push(`behind the other tab the page is ${hidden}`);
  if (!log.includes("page hidden: audio paused")) problems.push("no \"page hidden: audio paused\"");
  if (!log.includes("page shown: audio resumed")) problems.push("no \"page shown: audio resumed\"");
  if (drawnWhileHidden !== 0) problems.push(`${drawnWhileHidden} draws while hidden`);
  if (clockRanHidden > 0.05) problems.push(`the audio ran ${clockRanHidden.toFixed(2)} s while hidden`);
  if (clockRanShown < 0.5) problems.push(`shown, the audio ran only ${clockRanShown.toFixed(2)} s in 1 s`);
  if (moves !== 1) problems.push(`shown, the tap on the point moved ${moves} times`);
  if (wood < 0.04) problems.push(`shown, too little wood on the board (${wood.toFixed(3)})`);
  if (problems.length) {
    h.failed(name, problems.join("; "));
  } else {
    h.ok(name, `hidden: audio ${stateHidden}, its clock ran ${clockRanHidden.toFixed(3)} s in 2 s, ` +
      `${drawnWhileHidden} draws; shown: audio ran ${clockRanShown.toFixed(2)} s in 1 s, the picked stone moved`);
  }
  await page.close();
}

// The tests of this module that `wanted` asks for: size, idle, lost, hidden.
export async function phoneLife(h) {
  if (h.wanted("size")) siteSize(h);
  if (h.wanted("idle")) await idleMenu(h);
  if (h.wanted("lost")) await contextLoss(h);
  if (h.wanted("hidden")) await hiddenPage(h);
}
