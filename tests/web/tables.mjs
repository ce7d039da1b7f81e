// tables.mjs: the endgame tables in the page. A face-to-face 12 game asks for a hint, which
// begins the Expert and with it the build of the tables, a slice a frame; the game is played on
// to an ending of three stones or fewer a side that the tables decide, and the hint there must
// be the tables' move, as `alquerque think` gives it. A 15 game builds its tables too. Each
// build must become whole within a bound, and no frame's slice of it (nor the frame's turn loop
// and slice together) may pass 4 ms unless other work held it up.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

// The longest that a frame's slice of the build may take, in milliseconds.
const kLongestSliceMs = 4;
// The longest that a build may take in the page, from the first hint to whole, in seconds: in
// Debian's headless chromium about 20 s were measured for the 12 game's, 100 s for the 15
// game's, on a machine loaded beyond its cores.
const kMostSecondsToReady = 300;

// The board of a position text ("BBBBB/BBBBB/BB.WW/WWWWW/WWWWW w") as rows of characters.
function parseBoard(text) {
  const [rows, side] = text.split(" ");
  return { rows: rows.split("/").map((row) => row.split("")), side };
}

function boardText(board) {
  return `${board.rows.map((row) => row.join("")).join("/")} ${board.side}`;
}

function stones(board, colour) {
  return board.rows.flat().filter((cell) => cell === colour).length;
}

// The board after a move "FX,FZ-TX,TZ": a jump of two removes the stone it passes.
function play(board, move) {
  const [fx, fz, tx, tz] = move.split(/[,-]/).map(Number);
  const rows = board.rows.map((row) => [...row]);
  rows[tx][tz] = rows[fx][fz];
  rows[fx][fz] = ".";
  const capture = Math.abs(tx - fx) === 2 || Math.abs(tz - fz) === 2;
  if (capture) {
    rows[(fx + tx) / 2][(fz + tz) / 2] = ".";
  }
  return { board: { rows, side: board.side === "w" ? "b" : "w" }, capture };
}

// The legal moves of a position, from the native `perft --divide`.
function legalMoves(native, board) {
  const out = execFileSync(native, ["perft", "--variant", "12", "--depth", "1", "--position",
    boardText(board), "--divide"], { encoding: "utf8" });
  return out.split("\n").filter((line) => /^\d,\d-\d,\d /.test(line)).map((line) => line.split(" ")[0]);
}

// Step 1. From the start, both sides capture whenever they can and otherwise step by a seeded
//         choice, until three stones or fewer a side remain.
// Step 2. The ending must be one that the tables call won for the side to move, in at least
//         three plies, by `think`; otherwise the next seed plays another game.
function findEnding(native, start) {
  for (let seed = 1; seed <= 40; ++seed) {
    let random = seed;
    const next = () => {
      random = (random * 1103515245 + 12345) % 2147483648;
      return random;
    };
    let board = parseBoard(start);
    const moves = [];
    let quiet = 0;
    // Step 1.
    while (moves.length < 240 && quiet < 60) {
      const white = stones(board, "W");
      const black = stones(board, "B");
      if (white <= 3 && black <= 3) {
        break;
      }
      const legal = legalMoves(native, board);
      if (legal.length === 0) {
        break;
      }
      const captures = legal.filter((move) => play(board, move).capture);
      const choices = captures.length > 0 ? captures : legal;
      const move = choices[next() % choices.length];
      const after = play(board, move);
      board = after.board;
      quiet = after.capture ? 0 : quiet + 1;
      moves.push(move);
    }
    const white = stones(board, "W");
    const black = stones(board, "B");
    if (white > 3 || black > 3 || white === 0 || black === 0 || legalMoves(native, board).length === 0) {
      continue;
    }
    // Step 2.
    const think = execFileSync(native, ["think", "--variant", "12", "--position", boardText(board),
      "--quiet", String(quiet)], { encoding: "utf8" }).split("\n");
    const verdict = think.find((line) => line.startsWith("table "));
    const best = think.find((line) => line.startsWith("bestmove "));
    const found = verdict && /^table win (\d+)$/.exec(verdict);
    if (found && Number(found[1]) >= 3 && best) {
      return { moves, board: boardText(board), verdict, best: best.slice(9), seed };
    }
  }
  return null;
}

// The figures of a build's "Endgame tables ready" line for a variant: bytes, slices, the longest
// slice, the slices over 4 ms and those of them held up, the parts of the slices over 0.5 ms and
// all of them, the longest frame with the turn loop where not held up, the seconds from the
// first.
function readyFigures(lines, variant) {
  const pattern = new RegExp(`Endgame tables ready: ${variant} game up to 3 v 3, (\\d+) bytes, ` +
    "(\\d+) slices, longest ([\\d.]+) ms, (\\d+) over 4 ms, (\\d+) held up, (\\d+) of (\\d+) " +
    "parts over 0\\.5 ms, with the turn loop ([\\d.]+) ms where not held up, ([\\d.]+) s from the first");
  const found = lines.map((line) => pattern.exec(line)).find((match) => match);
  if (!found) return null;
  const [bytes, slices, longest, overlong, heldUp, longParts, parts, withLoop, seconds] =
    found.slice(1).map(Number);
  return { bytes, slices, longest, overlong, heldUp, longParts, parts, withLoop, seconds };
}

// The share of a build's parts that may take over 0.5 ms: a part is a piece of a table's row
// (or a pair's beginning), a small fraction of a millisecond's work, and one that took longer
// was held up by other work on the processor, or is too large for the frame's margin.
const kMostLongParts = 0.01;

// The problems of a build's figures, on any machine: too slow to be whole, a slice over 4 ms
// that no other work held up, which is the build's own doing, or too many parts over 0.5 ms (at
// a load of 41 on 11 cores, 0.04 % of them took over 0.6 ms), or figures that do not hold
// together (more slices held up than long parts, no frame timed). A frame over 4 ms with the turn
// loop is `slow`, which a machine busier than its cores excuses: the time beside the slice,
// which no part covers, may have been held up too.
function checkFigures(variant, figures, problems, slow) {
  if (!figures) {
    problems.push(`no line of the ${variant} game's tables being ready`);
    return;
  }
  if (figures.withLoop <= 0) {
    problems.push(`${variant} game: no frame with the turn loop timed, as if every slice ` +
      "were held up");
  }
  if (figures.heldUp > figures.longParts) {
    problems.push(`${variant} game: ${figures.heldUp} slices held up by ${figures.longParts} ` +
      "long parts, though each held-up slice has one");
  }
  if (figures.overlong > figures.heldUp) {
    problems.push(`${variant} game: ${figures.overlong - figures.heldUp} of ${figures.slices} ` +
      "slices of the build took over 4 ms with no part held up");
  }
  if (figures.longParts > kMostLongParts * figures.parts) {
    problems.push(`${variant} game: ${figures.longParts} of ${figures.parts} parts of the build ` +
      `took over 0.5 ms (${figures.overlong} slices over 4 ms, the longest ${figures.longest} ms)`);
  }
  if (figures.withLoop > kLongestSliceMs) {
    slow.push(`${variant} game: a frame's turn loop and slice took ${figures.withLoop} ms`);
  }
  if (figures.seconds > kMostSecondsToReady) {
    problems.push(`the ${variant} game's tables ready after ${figures.seconds} s`);
  }
  if (figures.slices < 2) problems.push(`the ${variant} game's tables built in one slice`);
}

function figuresText(variant, figures) {
  return `${variant} game ready in ${figures.seconds} s over ${figures.slices} slices ` +
    `(${figures.bytes} bytes), the longest ${figures.longest} ms, ${figures.overlong} over 4 ms ` +
    `(${figures.heldUp} held up), ${figures.longParts} of ${figures.parts} parts over 0.5 ms, ` +
    `${figures.withLoop} ms with the turn loop`;
}

// Plays a script in the page; its output lines, or null when it did not finish. The page is
// looked at every second, since one wait as long as the build may take would outlast the
// browser connection's own timeout.
async function pageLines(page, url, served, failed, name) {
  await page.goto(`${url}index.html?script=${served}`);
  const deadline = Date.now() + (kMostSecondsToReady + 240) * 1000;
  try {
    while (Date.now() < deadline) {
      const text = await page.$eval("#script-output", (node) => node.textContent);
      if (text.includes("script done\n")) {
        return text.split("\n").filter((line) => line.length > 0);
      }
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
    failed(name, `no "script done" within ${kMostSecondsToReady + 240} s`);
    return null;
  } catch (error) {
    failed(name, `no "script done": ${error.message}`);
    return null;
  } finally {
    page.alqSave();
    await page.close();
  }
}

// A script that asks for a hint, plays the moves face to face, waits for the tables and asks
// for the hint again.
function endingScript(moves, withTables) {
  const lines = ["seed 1"];
  if (withTables) {
    lines.push("tables on");
  }
  lines.push("scene _SCENE_Face_To_Face", "hint");
  for (const move of moves) {
    const [fx, fz, tx, tz] = move.split(/[,-]/);
    lines.push(`cell ${fx} ${fz}`, `cell ${tx} ${tz}`, "settle");
  }
  if (withTables) {
    lines.push("tables wait");
  }
  lines.push("print", "hint");
  return lines;
}

// The test. A slow build on a machine no busier than its cores fails only in a second run: a
// burst of load between the two looks at the machine's load counts in the first.
export async function tablesInPage(h) {
  const loadBefore = Number(fs.readFileSync("/proc/loadavg", "utf8").split(" ")[0]);
  if (!(await tablesOnce(h, false, loadBefore))) {
    await tablesOnce(h, true, loadBefore);
  }
}

// One run of the test; false when its build was slow and it should run once more.
// Step 1. An ending that the tables decide, and the moves that lead to it, checked without a
//         window: the script reaches its board.
// Step 2. The page plays the script with the tables on.
// Step 3. And a 15 game's script that only asks for a hint and waits for the tables.
// Step 4. The logs' figures of each build give the time to whole and the longest slice, and
//         the 12 game's hint in its ending must be the tables' move.
async function tablesOnce({ browser, url, repo, native, out, open, ok, failed }, last, loadBefore) {
  const name = "tables";
  // Step 1.
  const startLines = execFileSync(native, ["script", "-"], {
    encoding: "utf8", input: "scene _SCENE_Face_To_Face\nprint\n" }).split("\n");
  const start = startLines.find((line) => line.startsWith("board "));
  if (!start) {
    failed(name, "no start board without a window");
    return true;
  }
  const ending = findEnding(native, start.slice(6));
  if (!ending) {
    failed(name, "no ending within the tables found in 40 games");
    return true;
  }
  const served = path.relative(repo, path.join(out, "tables_ending.txt"));
  if (served.startsWith("..")) {
    failed(name, `the output folder ${out} is outside the repo, which the test's server serves`);
    return true;
  }
  const plain = path.join(out, "tables_ending_plain.txt");
  fs.writeFileSync(plain, endingScript(ending.moves, false).join("\n") + "\n");
  const headless = execFileSync(native, ["script", plain], { encoding: "utf8" }).split("\n");
  if (!headless.includes(`board ${ending.board}`)) {
    failed(name, `without a window the moves do not reach ${ending.board}`);
    return true;
  }
  fs.writeFileSync(path.join(repo, served), endingScript(ending.moves, true).join("\n") + "\n");
  // Step 2.
  const lines = await pageLines(await open(browser, { width: 1280, height: 720,
    deviceScaleFactor: 1 }, name), url, served, failed, name);
  if (!lines) return true;
  fs.writeFileSync(path.join(out, "tables_ending.browser.txt"), lines.join("\n") + "\n");
  // Step 3.
  const served15 = path.relative(repo, path.join(out, "tables_15.txt"));
  fs.writeFileSync(path.join(repo, served15), ["seed 1", "tables on", "scene Bead_15_Face_To_Face",
    "hint", "tables wait", "print"].join("\n") + "\n");
  const lines15 = await pageLines(await open(browser, { width: 1280, height: 720,
    deviceScaleFactor: 1 }, `${name} 15`), url, served15, failed, name);
  if (!lines15) return true;
  fs.writeFileSync(path.join(out, "tables_15.browser.txt"), lines15.join("\n") + "\n");
  // Step 4.
  const problems = [];
  const slow = [];
  const figures12 = readyFigures(lines, 12);
  const figures15 = readyFigures(lines15, 15);
  checkFigures(12, figures12, problems, slow);
  checkFigures(15, figures15, problems, slow);
  // The slices are timed by the wall clock, as a page can time them: on a machine busier than
  // its cores, the time that other programs take counts too.
  const load = Math.max(loadBefore, Number(fs.readFileSync("/proc/loadavg", "utf8").split(" ")[0]));
  const busy = load > os.availableParallelism();
  if (slow.length > 0 && !busy && !last) {
    console.log(`web test: tables: the build's parts slow in the first run (${slow.join("; ")}); once more`);
    return false;
  }
  if (slow.length > 0 && !busy) {
    problems.push(...slow);
  }
  if (!lines.includes(`board ${ending.board}`)) {
    problems.push(`the page did not reach ${ending.board}`);
  }
  const hints = lines.filter((line) => line.startsWith("hint "));
  const hint = hints[hints.length - 1];
  if (hint !== `hint ${ending.best}`) {
    problems.push(`the hint at ${ending.board} is "${hint}", the tables' move ${ending.best} ` +
      `(${ending.verdict})`);
  }
  if (problems.length > 0) {
    failed(name, problems.join("; "));
    return true;
  }
  const text = `${figuresText(12, figures12)}; ${figuresText(15, figures15)}; at ` +
    `${ending.board} after ${ending.moves.length} moves the hint ${ending.best} is the tables' ` +
    `(${ending.verdict})`;
  if (slow.length > 0 && busy) {
    console.log(`web test: skipped: ${name}'s parts' times: the machine is too busy (load ${load} ` +
      `on ${os.availableParallelism()} cores): ${slow.join("; ")}`);
  }
  ok(name, text);
  return true;
}
