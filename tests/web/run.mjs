// run.mjs: the browser build's tests, in Debian's headless chromium with its software WebGL2.
//   node run.mjs SITE_FOLDER NATIVE_ALQUERQUE OUTPUT_FOLDER
// The native binary plays the same scripts headless and says where a person would tap. Each
// test prints "web test: ok: ..." or "web test: FAILED: ..."; the exit code is 1 if any failed.
// Screenshots and the browser's output stay in OUTPUT_FOLDER.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch, scriptOutput } from "./harness.mjs";
import { pageSafety } from "./page_safety.mjs";
import { damagedClip } from "./clips.mjs";
import { phoneLife } from "./phone_life.mjs";
import { statusFrames } from "./status.mjs";
import { browserLanguages } from "./languages.mjs";
import { safeAreas } from "./safe_areas.mjs";
import { a11yGame } from "./a11y.mjs";
import { tablesInPage } from "./tables.mjs";

const [site, native, out] = process.argv.slice(2).map((p) => path.resolve(p));
if (!site || !native || !out) {
  console.error("usage: node run.mjs SITE_FOLDER NATIVE_ALQUERQUE OUTPUT_FOLDER");
  process.exit(2);
}
const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
fs.mkdirSync(out, { recursive: true });
const scratch = path.join(out, "files");
fs.mkdirSync(scratch, { recursive: true });

let failures = 0;
function ok(name, text) { console.log(`web test: ok: ${name}: ${text}`); }
function failed(name, text) { console.log(`web test: FAILED: ${name}: ${text}`); failures += 1; }
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The headless run's output of a script given as lines.
function headless(name, lines) {
  const file = path.join(scratch, `${name}.txt`);
  fs.writeFileSync(file, lines.join("\n") + "\n");
  return execFileSync(native, ["script", file], { encoding: "utf8" }).split("\n");
}

// The screen points that `where` gives, after the lines that lead to each, at a screen of W x H.
function wherePoints(name, width, height, steps) {
  const lines = [];
  for (const [first, ...rest] of steps) {
    lines.push(...rest);
    if (first) {
      lines.push(`where ${first}`);
    }
  }
  lines.splice(1, 0, `screen ${width} ${height}`);
  const points = {};
  for (const line of headless(name, lines)) {
    const found = /^where (.+) (-?[\d.]+) (-?[\d.]+)$/.exec(line);
    if (found) {
      points[found[1]] = { x: Number(found[2]), y: Number(found[3]) };
    }
  }
  return points;
}

// The share of a PNG's pixels for which test(r, g, b) holds (0..1 colours), read through
// ImageMagick as raw RGB at a quarter of the size.
function share(png, test) {
  const raw = execFileSync("convert", [png, "-sample", "25%", "-depth", "8", "rgb:-"],
    { maxBuffer: 64 * 1024 * 1024 });
  let count = 0;
  for (let k = 0; k + 2 < raw.length; k += 3) {
    if (test(raw[k] / 255, raw[k + 1] / 255, raw[k + 2] / 255)) {
      count += 1;
    }
  }
  return count / (raw.length / 3);
}
const isWood = (r, g, b) => r > 0.35 && r > g && g > b && r - b > 0.15;
// The least share of wood in a picture of the board.
const kLeastWood = 0.04;
// The wood's share of a screenshot that `shot(label)` takes, taken again every half second
// while it shows too little (for 15 s at most): the board's first frames draw it a part at a
// time, which in the software WebGL of a machine with two cores takes seconds.
async function woodShown(shot, label) {
  let wood = share(await shot(label), isWood);
  for (let k = 0; k < 30 && wood < kLeastWood; ++k) {
    await sleep(500);
    wood = share(await shot(label), isWood);
  }
  return wood;
}
// The marks are dark on the light wood: a step's dark green dot, the last move's dark blue.
const isHint = (r, g, b) => g > 0.18 && g > r + 0.12 && g > b + 0.08;
const isLastMove = (r, g, b) => b > 0.3 && b > r + 0.2 && b > g + 0.15;

// A page with the console kept, at a viewport.
async function open(browser, viewport, name) {
  const page = await browser.newPage();
  const log = [];
  page.on("console", (message) => log.push(message.text()));
  page.on("pageerror", (error) => log.push(`pageerror: ${error.message}`));
  await page.emulate({ viewport, userAgent: await browser.userAgent() });
  page.alqLog = log;
  page.alqSave = () => fs.writeFileSync(path.join(out, `${name}.console.txt`), log.join("\n") + "\n");
  return page;
}

// Waits until the game has drawn frames for a while (its main() has run).
async function waitForGame(page) {
  await page.waitForFunction(() => window.alqTimes && window.alqTimes.main > 0,
    { timeout: 30000, polling: 100 });
  await sleep(1500);
}

// Step 1. The same game: the browser's lines for board, value, result, status and hint equal the
// headless run's, for a whole face-to-face game, a seeded game against the computer and a game
// against the Expert with its hints.
async function sameGame(browser, url, script) {
  const name = `same game ${path.basename(script)}`;
  const pick = (lines) => lines.filter((line) => /^(board|value|result|status|hint) /.test(line));
  const expected = pick(execFileSync(native, ["script", path.join(repo, script)], { encoding: "utf8" })
    .split("\n"));
  const page = await open(browser, { width: 1280, height: 720, deviceScaleFactor: 1 }, name);
  await page.goto(`${url}index.html?script=${script}`);
  let lines = [];
  try {
    lines = await scriptOutput(page, 240000);
  } catch (error) {
    page.alqSave();
    failed(name, `no "script done": ${error.message}`);
    await page.close();
    return;
  }
  page.alqSave();
  fs.writeFileSync(path.join(out, `${path.basename(script)}.browser.txt`), lines.join("\n") + "\n");
  const got = pick(lines);
  if (expected.length < 3) {
    failed(name, "the headless run printed no board");
  } else if (JSON.stringify(got) !== JSON.stringify(expected)) {
    const at = got.findIndex((line, k) => line !== expected[k]);
    failed(name, `line ${at}: browser "${got[at]}", headless "${expected[at]}"`);
  } else {
    ok(name, `${got.length} lines alike`);
  }
  await page.close();
}

// Step 2. By touch (or the mouse) from the menu into a 12 game against the computer, at a
// viewport: taps at the points that `where` gives for the same screen. Screenshots of the
// board, the hints and the computer's answer, checked by colour; each tap counts once.
async function touchGame(browser, url, name, viewport, mouse = false) {
  const menu = [["Play", "scene Menu"], ["Game12", "click Play"], ["AgainstComputer", "click Game12"],
    ["Start", "click AgainstComputer"], ["cell 3 3", "click Start"], ["cell 2 2", "cell 3 3"]];
  const points = wherePoints(`${name}-where`, viewport.width, viewport.height, menu);
  const page = await open(browser, { ...viewport, hasTouch: !mouse, isMobile: !mouse }, name);
  await page.goto(`${url}index.html?log=1`);
  await waitForGame(page);
  const tap = (point) => mouse ? page.mouse.click(point.x, point.y) :
    page.touchscreen.tap(point.x, point.y);
  // Audio runs once the player has tapped (a phone's browser holds it until the first gesture;
  // headless chromium may let it start at once, so only the state after the taps is checked).
  const audioState = () => page.evaluate(() =>
    window.Module.SDL2 && window.Module.SDL2.audioContext ? window.Module.SDL2.audioContext.state : "none");
  const audioBefore = await audioState();
  const shot = async (label) => {
    const file = path.join(out, `${name}-${label}.png`);
    await page.screenshot({ path: file });
    return file;
  };
  for (const button of ["Play", "Game12", "AgainstComputer", "Start"]) {
    if (!points[button]) {
      failed(name, `no point for ${button}`);
      return;
    }
    await tap(points[button]);
    await sleep(700);
  }
  await sleep(1500);
  const audioAfter = await audioState();
  const wood = await woodShown(shot, "board");
  await tap(points["cell 3 3"]);
  await sleep(800);
  const hints = share(await shot("hints"), isHint);
  const selected = page.alqLog.filter((line) => line.includes("STONE SELECTEDD")).length;
  await tap(points["cell 2 2"]);
  // The computer's turn writes the draws of its random source to the debug log.
  const moveAt = () => page.alqLog.findIndex((line) => line.includes("MOVING STONE....."));
  let answered = false;
  for (let k = 0; k < 100 && !answered; ++k) {
    await sleep(100);
    answered = moveAt() >= 0 &&
      page.alqLog.slice(moveAt()).some((line) => /^0\.\d+$/.test(line));
  }
  await sleep(1500);
  const answer = await shot("answer");
  const marks = share(answer, isLastMove);
  // Turned a quarter: the canvas follows, in CSS pixels times the pixel ratio, and still shows
  // the board.
  const turned = { ...viewport, width: viewport.height, height: viewport.width, hasTouch: !mouse,
    isMobile: !mouse, isLandscape: viewport.height > viewport.width };
  await page.setViewport(turned);
  await sleep(1500);
  const canvasSize = await page.evaluate(() => [document.getElementById("canvas").width,
    document.getElementById("canvas").height]);
  const turnedWood = await woodShown(shot, "turned");
  const wantedSize = [turned.width * turned.deviceScaleFactor, turned.height * turned.deviceScaleFactor];
  page.alqSave();
  const moves = page.alqLog.filter((line) => line.includes("MOVING STONE.....")).length;
  const problems = [];
  if (wood < kLeastWood) problems.push(`too little wood on the board (${wood.toFixed(3)})`);
  if (hints < 0.0001) problems.push(`no move hints (${hints.toFixed(4)})`);
  if (selected !== 1) problems.push(`the tap on the stone picked it ${selected} times`);
  if (moves !== 1) problems.push(`the tap on the point moved ${moves} times`);
  if (!answered) problems.push("the computer did not answer");
  if (marks < 0.0002) problems.push(`no last-move marks (${marks.toFixed(4)})`);
  if (canvasSize[0] !== wantedSize[0] || canvasSize[1] !== wantedSize[1]) {
    problems.push(`turned, the canvas is ${canvasSize.join("x")} rather than ${wantedSize.join("x")}`);
  }
  if (turnedWood < kLeastWood) problems.push(`turned, too little wood (${turnedWood.toFixed(3)})`);
  if (audioAfter !== "running") {
    problems.push(`audio ${audioBefore} before the first tap and ${audioAfter} after it`);
  }
  if (problems.length) {
    failed(name, problems.join("; "));
  } else {
    ok(name, `board ${wood.toFixed(3)} wood, hints ${hints.toFixed(4)}, answer marked ` +
      `${marks.toFixed(4)}, one pick and one move, turned to ${canvasSize.join("x")} pixels, audio ${audioBefore} before the first tap, then ${audioAfter}`);
  }
  await page.close();
}

// Step 3. Without WebGL2 the page says so in plain words, and the game does not start.
async function noWebGl(url) {
  const name = "no WebGL2";
  const browser = await launch(["--disable-webgl", "--disable-webgl2"]);
  try {
    const page = await browser.newPage();
    await page.goto(`${url}index.html`);
    await sleep(500);
    const text = await page.$eval("#message-text", (node) => node.textContent);
    const shown = await page.$eval("#message", (node) => !node.classList.contains("hidden"));
    const started = await page.evaluate(() => Boolean(window.alqTimes && window.alqTimes.main));
    if (shown && text.includes("WebGL 2") && !started) {
      ok(name, `"${text.slice(0, 60)}..."`);
    } else {
      failed(name, `message shown ${shown}, "${text}", game started ${started}`);
    }
  } finally {
    await browser.close();
  }
}

// Step 4. No blocking: while the computer moves and stones glide, the frame times (the stats
// lines) stay under 16.7 ms at p95, and no frame after the first, from the menu into the game
// and through its captures, stalls: none takes more than 50 ms (a board's backdrop is drawn a
// quarter a frame behind the menu's picture, where its first whole frames took some 45 ms each
// of the software WebGL's work; a warm-up that the GPU process runs late once held a frame for
// 260 ms and more). On a machine shared with other work one run can be slowed
// from outside, so a second run is made when the first is over: the better one counts, and both
// are printed. When both are over and the machine is busier than its cores, or has fewer than
// four (the browser's software WebGL alone needs more), as the window's stall test judges, the
// test says it is skipped rather than failed. On fewer than four cores, where a run over the
// limit is skipped however often it is made, one run is made.
const kLongestFrameAfterFirstMs = 50;

async function frames(browser, url) {
  const attempts = os.availableParallelism() < 4 ? 1 : 2;
  for (let attempt = 1; attempt <= attempts; ++attempt) {
    if (await framesOnce(browser, url, attempt === attempts)) {
      return;
    }
  }
}

async function framesOnce(browser, url, last) {
  const name = "frames";
  const page = await open(browser, { width: 1280, height: 720, deviceScaleFactor: 1 }, name);
  await page.goto(`${url}index.html?script=tests/scripts/short_game.txt&stats=1`);
  let lines = [];
  try {
    lines = await scriptOutput(page, 240000);
  } catch (error) {
    page.alqSave();
    failed(name, `no "script done": ${error.message}`);
    return true;
  }
  page.alqSave();
  const times = await page.evaluate(() => window.alqTimes);
  const stats = {};
  for (const line of lines) {
    const found = /^stats (\S+) (\S+)$/.exec(line);
    if (found) stats[found[1]] = Number(found[2]);
  }
  fs.writeFileSync(path.join(out, "frames.txt"), lines.filter((l) => l.startsWith("stats")).join("\n") +
    `\nmain_after_navigation_ms ${times.main.toFixed(1)}\n`);
  const done = lines.indexOf("script done");
  const statsBeforeDone = lines.findIndex((line) => line.startsWith("stats ")) < done;
  const summary = `p50 ${stats.frame_p50_ms} ms, p95 ${stats.frame_p95_ms} ms over ${stats.frames} ` +
    `frames, first frame ${(times.main + stats.first_frame_ms).toFixed(0)} ms after navigation, ` +
    `longest after it ${stats.frame_max_after_first_ms} ms`;
  await page.close();
  if (!statsBeforeDone) {
    failed(name, summary + "; the stats lines are not before script done");
  } else if (stats.frame_p95_ms < 16.7 &&
    stats.frame_max_after_first_ms <= kLongestFrameAfterFirstMs) {
    ok(name, summary);
  } else if (last) {
    const load = Number(fs.readFileSync("/proc/loadavg", "utf8").split(" ")[0]);
    const cores = os.availableParallelism();
    if (load > cores || cores < 4) {
      console.log(`web test: skipped: ${name}: the machine is too busy or too small (load ` +
        `${load} on ${cores} cores); ${summary}`);
    } else {
      failed(name, summary);
    }
  } else {
    console.log(`web test: frames: over the limit in the first run (${summary}); once more`);
    return false;
  }
  return true;
}

// ALQ_WEB_ONLY=NAME,... runs only those tests (same, status, a11y, languages, phone, tablet,
// desktop, offline, nowebgl, frames, clip, safe, tables, page_safety.mjs's scriptnames,
// scriptoutput, gameerrors, and phone_life.mjs's size, idle, lost, hidden); ALQ_WEB_SKIP=NAME,...
// runs all but those, so that two runs side by side can share the tests between them.
const only = process.env.ALQ_WEB_ONLY ? process.env.ALQ_WEB_ONLY.split(",") : null;
const skipped = process.env.ALQ_WEB_SKIP ? process.env.ALQ_WEB_SKIP.split(",") : [];
const wanted = (name) => (only === null || only.includes(name)) && !skipped.includes(name);
const { server, url } = await serve([site, repo]);
const browser = await launch();
try {
  if (wanted("same")) {
    await sameGame(browser, url, "tests/scripts/keyboard_game_12.txt");
    await sameGame(browser, url, "tests/scripts/short_game.txt");
    await sameGame(browser, url, "tests/scripts/expert_game_15.txt");
  }
  if (wanted("status")) {
    await statusFrames({ browser, url, repo, native, out, open, ok, failed });
  }
  if (wanted("tables")) {
    await tablesInPage({ browser, url, repo, native, out, open, ok, failed });
  }
  if (wanted("a11y")) {
    await a11yGame({ browser, url, repo, native, out, open, ok, failed, sleep, waitForGame });
  }
  if (wanted("languages")) {
    await browserLanguages({ browser, url, repo, out, open, waitForGame, ok, failed });
  }
  if (wanted("phone")) {
    await touchGame(browser, url, "phone", { width: 390, height: 844, deviceScaleFactor: 3 });
  }
  if (wanted("tablet")) {
    await touchGame(browser, url, "tablet", { width: 1180, height: 820, deviceScaleFactor: 2 });
  }
  if (wanted("desktop")) {
    await touchGame(browser, url, "desktop", { width: 1280, height: 720, deviceScaleFactor: 1 }, true);
  }
  // The page's own safety, and offline with the server stopped (page_safety.mjs).
  await pageSafety(browser, { url, site, native, out, ok, failed, wherePoints, waitForGame, share,
    isWood }, wanted);
  if (wanted("nowebgl")) {
    await noWebGl(url);
  }
  if (wanted("frames")) {
    await frames(browser, url);
  }
  if (wanted("clip")) {
    await damagedClip(browser, url, { repo, native, out, ok, failed });
  }
  await phoneLife({ browser, url, site, out, ok, failed, sleep, open, waitForGame, wherePoints,
    share, isWood, isHint, woodShown, wanted });
  if (wanted("safe")) {
    await safeAreas(browser, url, out, { ok, failed });
  }
} catch (error) {
  failed("run", error.stack || String(error));
} finally {
  await browser.close();
  server.close();
}
if (failures > 0) {
  console.log(`web test: ${failures} failed; see ${out}`);
  process.exit(1);
}
console.log(`web test: all passed; screenshots in ${out}`);
