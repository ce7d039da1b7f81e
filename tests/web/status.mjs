// status.mjs: the status line in the browser, frame by frame, from a person's move until the
// Expert's stone arrives: the same run of words as a run without a window gives ("Your move",
// "The computer is thinking" while the Expert thinks, "The computer is moving", "Your move"),
// however many frames each lasts there.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { scriptOutput } from "./harness.mjs";

// The words of a run's status lines, a run of equal ones as one.
function statusRuns(lines) {
  const runs = [];
  for (const line of lines) {
    if (line.startsWith("status ") && runs[runs.length - 1] !== line.slice(7)) {
      runs.push(line.slice(7));
    }
  }
  return runs;
}

// Step 1. A script that prints after every frame of the Expert's first reply, written where the
//         test's server serves it (the output folder, inside the repo). The reply takes some 105
//         frames without a window and some 40 in a page on a busy machine of two cores (whose
//         frames are longer, and the glide timed); 400 frames leave room for a slower one.
// Step 2. Its status runs without a window, which must include the Expert's thinking.
// Step 3. The browser's runs must be the same.
export async function statusFrames({ browser, url, repo, native, out, open, ok, failed }) {
  const name = "status frames";
  // Step 1.
  const lines = ["seed 4", "scene Bead_15 face_to_face=0 expert=1", "print", "cell 3 3", "print",
    "cell 3 2", "print"];
  for (let frame = 0; frame < 400; ++frame) {
    lines.push("frames 1", "print");
  }
  const script = path.join(out, "status_frames.txt");
  const served = path.relative(repo, script);
  if (served.startsWith("..")) {
    failed(name, `the output folder ${out} is outside the repo, which the test's server serves`);
    return;
  }
  fs.writeFileSync(script, lines.join("\n") + "\n");
  // Step 2.
  const expected = statusRuns(execFileSync(native, ["script", script], { encoding: "utf8" })
    .split("\n"));
  if (!expected.includes("The computer is thinking")) {
    failed(name, `without a window: ${expected.join(" / ")}`);
    return;
  }
  // Step 3.
  const page = await open(browser, { width: 1280, height: 720, deviceScaleFactor: 1 }, name);
  await page.goto(`${url}index.html?script=${served}`);
  try {
    const got = statusRuns(await scriptOutput(page, 240000));
    if (JSON.stringify(got) === JSON.stringify(expected)) {
      ok(name, got.join(" / "));
    } else {
      failed(name, `browser: ${got.join(" / ")}; without a window: ${expected.join(" / ")}`);
    }
  } catch (error) {
    failed(name, `no "script done": ${error.message}`);
  }
  page.alqSave();
  await page.close();
}
