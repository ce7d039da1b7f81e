// clips.mjs: the browser build with a damaged clip. The page's packed win.ogg is replaced, before
// main() runs, by a damaged copy that once took the game down; the short game must then play as
// it does headless, with one line in the log for the silent clip and no error in the page.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { scriptOutput } from "./harness.mjs";

// Writes `bytes` over `file` in the game's files once they are loaded, before main() runs.
function replaceFileBeforeMain(file, bytes) {
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get() { return module; },
    set(value) {
      module = value;
      const initialised = value.onRuntimeInitialized;
      value.onRuntimeInitialized = function () {
        module.FS.writeFile(file, new Uint8Array(bytes));
        if (initialised) initialised();
      };
    },
  });
}

// { site, repo, native, out, ok, failed }: the folders, the native binary and the report calls
// of run.mjs.
export async function damagedClip(browser, url, { repo, native, out, ok, failed }) {
  const name = "damaged clip";
  const script = "tests/scripts/short_game.txt";
  const fixture = path.join(repo, "tests/engine/clip_fixtures/win_invalid_free.ogg");
  const pick = (lines) => lines.filter((line) => /^(board|value|result|status) /.test(line));
  const expected = pick(execFileSync(native, ["script", path.join(repo, script)],
    { encoding: "utf8" }).split("\n"));

  const page = await browser.newPage();
  const log = [];
  page.on("console", (message) => log.push(message.text()));
  page.on("pageerror", (error) => log.push(`pageerror: ${error.message}`));
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(replaceFileBeforeMain, "/data/sounds/win.ogg",
    [...fs.readFileSync(fixture)]);
  await page.goto(`${url}index.html?script=${script}`);
  let lines = [];
  try {
    lines = await scriptOutput(page, 240000);
  } catch (error) {
    failed(name, `no "script done": ${error.message}`);
  }
  fs.writeFileSync(path.join(out, "damaged_clip.console.txt"), log.join("\n") + "\n");
  await page.close();
  if (lines.length === 0) {
    return;
  }
  const silent = lines.filter((line) => line.startsWith('log: Sound "win" is silent: '));
  const errors = log.filter((line) => line.startsWith("pageerror") || /abort/i.test(line));
  const got = pick(lines);
  if (silent.length !== 1) {
    failed(name, `the log says ${silent.length} times that "win" is silent, not once`);
  } else if (errors.length > 0) {
    failed(name, errors[0]);
  } else if (expected.length < 3 || JSON.stringify(got) !== JSON.stringify(expected)) {
    failed(name, "the game with a damaged win.ogg does not play as the headless one");
  } else {
    ok(name, `${silent[0].replace(/: \/data.*$/, "")}; ${got.length} lines as headless`);
  }
}
