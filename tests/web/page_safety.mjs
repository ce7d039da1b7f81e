// page_safety.mjs: the page's own safety, in headless chromium. Which `?script=` names it plays
// (a file inside its folder, nothing else); how it reports a game that stops with an error, one
// that cannot start, and a script's errors; the offline copy with the site's server gone; and
// no dead end where the browser, not the game, is the way to leave.
// run.mjs calls pageSafety() with its helpers.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { serve } from "./harness.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const kRefused = "cannot be played: a script is a file in this page's folder";
const kStopped = "The game stopped with an error. Reload the page to start it again.";
// The messages of a WebAssembly trap.
const kTrap = /^alquerque: the game stopped with an error: (memory access out of bounds|unreachable|table index is out of bounds|null function or function signature mismatch|divide by zero|integer overflow)/;

// What the page shows and has written once it has stopped, ended or reached `until`.
async function pageState(page, until, timeout = 60000) {
  await page.waitForFunction(until, { timeout, polling: 100 }).catch(() => {});
  return page.evaluate(() => ({
    message: document.getElementById("message").classList.contains("hidden") ? null :
      document.getElementById("message-text").textContent,
    button: document.querySelector("#message-button:not(.hidden)")?.textContent ?? null,
    output: document.getElementById("script-output").textContent.split("\n").filter((l) => l),
    started: Boolean(window.alqTimes && window.alqTimes.main),
    exitCode: window.alqExitCode,
  }));
}
const stoppedOrDone = () => !document.getElementById("message").classList.contains("hidden") ||
  document.getElementById("script-output").textContent.includes("script done\n");

// A server on 127.0.0.2 that lets any origin read its script (CORS), counting the requests
// that reach it.
function otherOrigin(text) {
  const hits = [];
  const server = http.createServer((request, response) => {
    hits.push(request.url);
    response.writeHead(200, { "Content-Type": "text/plain", "Access-Control-Allow-Origin": "*" });
    response.end(text);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.2", () =>
    resolve({ server, hits, host: `127.0.0.2:${server.address().port}` })));
}

// Step 1. `?script=` names a file inside the page's folder, or the page refuses it with one
// plain message on the page and in #script-output, and the game does not start: no request
// leaves the folder or the origin. The page stands in a folder of its own (game/), with a file
// beside the folder (other.txt) and a server of another origin that would serve a script.
async function scriptNames(context, { site, out, ok, failed }) {
  const root = path.join(out, "page-safety");
  const game = path.join(root, "game");
  fs.rmSync(root, { recursive: true, force: true });
  fs.mkdirSync(path.join(game, "scripts"), { recursive: true });
  for (const name of fs.readdirSync(site)) {
    fs.symlinkSync(path.join(site, name), path.join(game, name));
  }
  const played = "scene Menu\nprint\n";
  fs.writeFileSync(path.join(root, "other.txt"), played);
  fs.writeFileSync(path.join(game, "good.txt"), played);
  fs.writeFileSync(path.join(game, "scripts", "a good one.txt"), played);
  fs.writeFileSync(path.join(game, "usr"), played);
  const { server, url } = await serve([root]);
  const outside = [];
  server.on("request", (request) => {
    if (!decodeURIComponent(request.url).startsWith("/game/")) outside.push(request.url);
  });
  const other = await otherOrigin(played);
  const cases = [
    ["good.txt", "plays"],
    ["scripts/a good one.txt", "plays"],
    ["....//other.txt", "refused"],
    ["..././other.txt", "refused"],
    [".", "refused"],
    ["", "refused"],
    ["../other.txt", "refused"],
    ["%2e%2e/other.txt", "refused"],
    ["..\\other.txt", "refused"],
    ["scripts\\..\\..\\other.txt", "refused"],
    ["/other.txt", "refused"],
    ["good.txt?x=1", "refused"],
    [`http://${other.host}/s.txt`, "refused"],
    [`//${other.host}/s.txt`, "refused"],
    [`\\\\${other.host}/s.txt`, "refused"],
    [`\\/${other.host}/s.txt`, "refused"],
    [`data:text/plain,${played}`, "refused"],
    ["usr", "taken"],
  ];
  const problems = [];
  try {
    for (const [name, expected] of cases) {
      const page = await context.newPage();
      await page.goto(`${url}game/index.html?script=${encodeURIComponent(name)}`);
      const state = await pageState(page, stoppedOrDone);
      await page.close();
      const text = state.message || "";
      let wrong = null;
      if (expected === "plays") {
        if (!state.output.includes("scene Menu") || state.output.at(-1) !== "script done") {
          wrong = `did not play: ${JSON.stringify(state.output.slice(-3))} ${text}`;
        }
      } else if (state.started || state.exitCode !== 2 ||
        !text.includes(expected === "taken" ? "is taken by the game's own files" : kRefused) ||
        JSON.stringify(state.output) !== JSON.stringify([text])) {
        wrong = `not refused as it should be: started ${state.started}, exit code ` +
          `${state.exitCode}, message "${text}", output ${JSON.stringify(state.output)}`;
      }
      if (wrong) problems.push(`${JSON.stringify(name)} ${wrong}`);
    }
    if (outside.length || other.hits.length) {
      problems.push(`requests left the folder: ${[...outside, ...other.hits].join(", ")}`);
    }
  } finally {
    server.close();
    other.server.close();
  }
  if (problems.length) {
    failed("script names", problems.join("; "));
  } else {
    ok("script names", `${cases.length} names: the good ones play, the others are refused ` +
      "with one message, and no request leaves the folder");
  }
}

// Step 2. A game that stops with an error, or cannot start, says so on the page with a Reload
// button that starts it again, and its reason goes to #script-output: a trap of the game's
// WebAssembly in its frame loop (its memory overwritten from outside), and each of the game's
// files missing or damaged.
async function gameErrors(browser, { url, ok, failed }) {
  const cases = [
    { name: "a trap in the frame loop", wanted: kTrap,
      breakGame: (page) => page.evaluate(() => {
        // All of the game's memory but the block that resumes its frame loop.
        const heap = window.Module.HEAPU8;
        const resume = window.Asyncify.currData;
        heap.fill(255, 0, resume);
        heap.fill(255, resume + 12 + window.Asyncify.StackSize);
      }) },
    { name: "no data file", file: "alquerque.data", wanted: /alquerque\.data/ },
    { name: "a damaged wasm file", file: "alquerque.wasm", damage: true,
      wanted: /wasm|WebAssembly/i },
    { name: "no game script", file: "alquerque.js", wanted: /alquerque\.js/ },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    if (c.file) {
      await page.setRequestInterception(true);
      page.on("request", (request) => {
        if (!request.url().endsWith(`/${c.file}`) || page.alqHealed) {
          request.continue();
        } else if (c.damage) {
          request.respond({ status: 200, contentType: "application/wasm", body: "\0asm damaged" });
        } else {
          request.respond({ status: 404, body: "not found" });
        }
      });
    }
    await page.goto(`${url}index.html`);
    if (c.breakGame) {
      await page.waitForFunction(() => window.alqTimes.main > 0, { timeout: 30000 });
      await sleep(1000);
      await c.breakGame(page);
    }
    const state = await pageState(page, stoppedOrDone, 30000);
    const reason = state.output.find((line) => line.startsWith("alquerque: the game stopped")) ??
      "";
    let again = false;
    if (state.button === "Reload") {
      page.alqHealed = true;
      await Promise.all([page.waitForNavigation(), page.click("#message-button")]);
      again = await page.waitForFunction(() => window.alqTimes.main > 0, { timeout: 30000 })
        .then(() => true, () => false);
    }
    await context.close();
    if (state.message !== kStopped || !c.wanted.test(reason) || !again) {
      failed(`game error: ${c.name}`, `message "${state.message}", button ${state.button}, ` +
        `reason "${reason}", started again ${again}`);
    } else {
      ok(`game error: ${c.name}`, `said so, "${reason}", and Reload started the game again`);
    }
  }
}

// Step 3. A script's output in #script-output holds the game's error lines too, in order, as
// the game writes them (the same lines as the headless run, for the same file); the browser's
// statistics leave out what it does not measure; and the browser offers no Quit on the main
// menu, while the pause page's Quit goes back to it.
async function scriptOutputs(context, { site, native, out, ok, failed }) {
  const folder = path.join(out, "page-safety-scripts");
  fs.mkdirSync(folder, { recursive: true });
  // The headless run's stdout, stderr and exit code for a script (or a missing one) in
  // `folder`.
  const headless = (name) => {
    try {
      const options = { cwd: folder, encoding: "utf8", stdio: "pipe" };
      return [execFileSync(native, ["script", name], options), "", 0];
    } catch (error) {
      return [error.stdout, error.stderr, error.status];
    }
  };
  const lines = (text) => text.split("\n").filter((line) => line && !line.startsWith("log: "));
  const stats = (output) => output.filter((line) => line.startsWith("stats "))
    .map((line) => line.split(" ")[1]);
  const cases = [
    { name: "a bad line after output",
      script: "scene _SCENE_Face_To_Face\nprint\nbogus line\nprint\n",
      check: (got, [stdout, stderr]) => same(got, [...lines(stdout), ...lines(stderr)]) },
    { name: "a scene that is not there", script: "scene Menu\nscene Nowhere\n",
      check: (got, [stdout, stderr]) => same(got, [...lines(stdout), ...lines(stderr)]) },
    { name: "a missing script", missing: true,
      check: (got, [, stderr]) => same(got, lines(stderr)) },
    { name: "the statistics", script: "scene Menu\nframes 30\n", query: "&stats=1",
      check: (got) => JSON.stringify(stats(got)) === JSON.stringify(["frames", "frame_p50_ms",
        "frame_p95_ms", "frame_max_ms", "first_frame_ms", "peak_heap_mb",
        "frame_max_after_first_ms", "presents_partial"]) &&
        Number(got.find((l) => l.startsWith("stats peak_heap_mb")).split(" ")[2]) >= 64 ? null :
        `stats ${JSON.stringify(got.filter((l) => l.startsWith("stats ")))}` },
    { name: "no Quit on the main menu", script: "scene Menu\nprint\n",
      check: (got) => got.includes("buttons Play Options Rules") ? null :
        `buttons ${got.find((l) => l.startsWith("buttons"))}` },
    { name: "the pause page's Quit goes to the main menu",
      script: "scene _SCENE_Face_To_Face\nclick PauseButton\nclick Quit\nprint\n",
      check: (got) => got.includes("scene Menu") && got.includes("buttons Play Options Rules") ?
        null : `ended in ${JSON.stringify(got.filter((l) => /^(scene|buttons) /.test(l)))}` },
  ];
  // null when the browser's lines are the headless run's, followed by "script done".
  function same(got, expected) {
    const wanted = [...expected, "script done"];
    return JSON.stringify(got) === JSON.stringify(wanted) ? null :
      `browser ${JSON.stringify(got.slice(-4))}, headless ${JSON.stringify(wanted.slice(-4))}`;
  }
  const { server, url } = await serve([site, folder]);
  try {
    for (const [k, c] of cases.entries()) {
      const name = `safety_${k}.txt`;
      const file = path.join(folder, name);
      fs.rmSync(file, { force: true });
      if (!c.missing) fs.writeFileSync(file, c.script);
      const expected = headless(name);
      const page = await context.newPage();
      await page.goto(`${url}index.html?script=${name}${c.query || ""}`);
      const state = await pageState(page, stoppedOrDone, 60000);
      await page.close();
      const got = state.output.filter((line) => !line.startsWith("log: "));
      const problem = state.output.at(-1) !== "script done" ?
        `no "script done": ${JSON.stringify(got.slice(-3))}` :
        state.exitCode !== expected[2] ?
          `exit code ${state.exitCode}, headless ${expected[2]}` : c.check(got, expected);
      if (problem) {
        failed(`script output: ${c.name}`, problem);
      } else {
        ok(`script output: ${c.name}`, got.slice(-2).join(" | "));
      }
    }
  } finally {
    server.close();
  }
}

// Step 4. Offline for real: after one visit the site's server is stopped, and the folder's
// address still starts the game, which plays a move. The offline copy holds exactly the
// site's files (the service worker itself aside) and the folder's address, so that a file
// added to the site and left off the worker's list fails here.
async function offline(browser, helpers) {
  const { site, wherePoints, waitForGame, share, isWood, out, ok, failed } = helpers;
  const name = "offline";
  const viewport = { width: 800, height: 600, deviceScaleFactor: 1 };
  const steps = [["Play", "scene Menu"], ["Game12", "click Play"], ["FaceToFace", "click Game12"],
    ["cell 3 3", "click FaceToFace"], ["cell 2 2", "cell 3 3"]];
  const points = wherePoints("offline-where", viewport.width, viewport.height, steps);
  const { server, url } = await serve([site]);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const log = [];
  page.on("console", (message) => log.push(message.text()));
  await page.emulate({ viewport: { ...viewport, hasTouch: true },
    userAgent: await browser.userAgent() });
  const problems = [];
  try {
    await page.goto(`${url}index.html?log=1`);
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.ready;
      return registration.active !== null && navigator.serviceWorker.controller !== null;
    }, { timeout: 30000, polling: 200 }).catch(() => problems.push("no service worker"));
    const cached = await page.evaluate(async () => {
      const names = (await caches.keys()).filter((n) => n.startsWith("alquerque-"));
      const base = new URL("./", location.href).href;
      const keys = names.length === 1 ? await (await caches.open(names[0])).keys() : [];
      return { names, files: keys.map((request) => request.url.slice(base.length)).sort() };
    });
    const files = ["", ...fs.readdirSync(site).filter((f) => f !== "sw.js")].sort();
    if (JSON.stringify(cached.files) !== JSON.stringify(files)) {
      problems.push(`the offline copy holds ${JSON.stringify(cached.files)} in ` +
        `${JSON.stringify(cached.names)}, the site ${JSON.stringify(files)}`);
    }
    server.close();
    server.closeAllConnections();
    log.length = 0;
    const loaded = await page.goto(`${url}?log=1`).then(() => true, (error) => {
      problems.push(`the folder's address did not load offline: ${error.message}`);
      return false;
    });
    if (loaded) {
      await waitForGame(page);
      for (const step of ["Play", "Game12", "FaceToFace"]) {
        await page.touchscreen.tap(points[step].x, points[step].y);
        await sleep(700);
      }
      await sleep(1000);
      await page.touchscreen.tap(points["cell 3 3"].x, points["cell 3 3"].y);
      await sleep(500);
      await page.touchscreen.tap(points["cell 2 2"].x, points["cell 2 2"].y);
      await sleep(1500);
      const file = path.join(out, "offline.png");
      await page.screenshot({ path: file });
      const wood = share(file, isWood);
      if (!log.some((line) => line.includes("MOVING STONE....."))) problems.push("no move played");
      if (wood < 0.04) problems.push(`too little wood (${wood.toFixed(3)})`);
    }
  } catch (error) {
    problems.push(error.message);
  } finally {
    fs.writeFileSync(path.join(out, "offline.console.txt"), log.join("\n") + "\n");
    server.close();
    await context.close();
  }
  if (problems.length) {
    failed(name, problems.join("; "));
  } else {
    ok(name, "the offline copy holds the site's files; with the server stopped, the folder's " +
      "address started the game and a move played");
  }
}

// Runs the steps above, each in browser contexts of its own (no service worker of another
// test in the way). `helpers` are run.mjs's: url (the shared server), site, native, out, ok,
// failed, wherePoints, waitForGame, share, isWood; `wanted(name)` picks the steps.
export async function pageSafety(browser, helpers, wanted) {
  for (const [name, step] of [["scriptnames", scriptNames], ["scriptoutput", scriptOutputs]]) {
    if (wanted(name)) {
      const context = await browser.createBrowserContext();
      try {
        await step(context, helpers);
      } finally {
        await context.close();
      }
    }
  }
  if (wanted("gameerrors")) {
    await gameErrors(browser, helpers);
  }
  if (wanted("offline")) {
    await offline(browser, helpers);
  }
}
