// a11y.mjs: a screen reader's view of the game in the browser, read through the DevTools
// protocol's Accessibility domain as a reader reads it. The canvas is an application with a
// name, the page has a polite live region, and a whole 12 game face to face, played by keys from
// the main menu, is announced in the region move by move, in the order played, then its result.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

// Puppeteer's names of the script's keys.
const kKeys = { up: "ArrowUp", down: "ArrowDown", left: "ArrowLeft", right: "ArrowRight",
  enter: "Enter", space: "Space", tab: "Tab", escape: "Escape" };

// The keys from the main menu to a 12 game face to face: Play, the 12 game, a friend.
const kMenuKeys = ["tab", "enter", "tab", "enter", "tab", "tab", "enter"];

// The point between two points' names ("d4", "d2" -> "d3"): the point a jump passes over.
function between(from, to) {
  const column = String.fromCharCode((from.charCodeAt(0) + to.charCodeAt(0)) / 2);
  return column + String((Number(from.slice(1)) + Number(to.slice(1))) / 2);
}

// The announcements of the moves of a move list ("1. c2-c3 d4xd2 2. ..."), White's first.
export function moveAnnouncements(list) {
  const moves = list.split(" ").filter((word) => /^[a-e]\d[-x][a-e]\d$/.test(word));
  return moves.map((move, k) => {
    const side = k % 2 === 0 ? "White" : "Black";
    const [from, to] = [move.slice(0, 2), move.slice(3)];
    return move[2] === "x" ? `${side} jumps ${from} to ${to} and captures ${between(from, to)}` :
      `${side}: ${from} to ${to}`;
  });
}

// The lines of the page's live region as the accessibility tree holds them, each once, by the
// DOM node it comes from: `heard` keeps them in the order first seen. Returns the region's and
// the canvas's nodes.
async function listen(session, heard) {
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const region = nodes.find((node) => node.role && node.role.value === "log");
  const canvas = nodes.find((node) => node.role && node.role.value === "application");
  if (region) {
    for (const childId of region.childIds || []) {
      const line = byId.get(childId);
      if (!line || line.ignored || heard.has(line.backendDOMNodeId)) {
        continue;
      }
      // A paragraph's text is its name, or its static text's.
      let text = line.name && line.name.value;
      if (!text) {
        text = (line.childIds || []).map((id) => byId.get(id)).filter(Boolean)
          .map((node) => (node.name && node.name.value) || "").join("");
      }
      if (text) {
        heard.set(line.backendDOMNodeId, text);
      }
    }
  }
  return { region, canvas };
}

// The value of an accessibility node's property, by name.
function property(node, name) {
  const found = (node.properties || []).find((p) => p.name === name);
  return found ? found.value.value : undefined;
}

// Step 1. Without a window: the menu keys and the kept keyboard game, then the move list.
// Step 2. In the browser: the canvas and the region in the accessibility tree.
// Step 3. The same keys pressed on the page, the region read after every move.
// Step 4. Every move's announcement in order, the turns between them, and the result.
export async function a11yGame({ browser, url, repo, native, out, open, ok, failed, sleep,
  waitForGame }) {
  const name = "a11y";
  // Step 1.
  const kept = fs.readFileSync(path.join(repo, "tests/scripts/keyboard_game_12.txt"), "utf8")
    .split("\n").filter((line) => line.startsWith("key ") || line === "settle");
  const script = path.join(out, "a11y_game.txt");
  fs.writeFileSync(script, ["scene Menu", ...kMenuKeys.map((key) => `key ${key}`), ...kept, "print"]
    .join("\n") + "\n");
  const printed = execFileSync(native, ["script", script], { encoding: "utf8" }).split("\n");
  const list = printed.filter((line) => line.startsWith("moves ")).pop() || "";
  const result = printed.filter((line) => line.startsWith("result ")).pop() || "";
  const expected = moveAnnouncements(list.slice(6));
  if (expected.length < 10 || result === "result none") {
    failed(name, `without a window the kept game did not end (${result}, ${expected.length} moves)`);
    return;
  }
  // Step 2.
  const page = await open(browser, { width: 1280, height: 720, deviceScaleFactor: 1 }, name);
  await page.goto(`${url}index.html`);
  await waitForGame(page);
  const session = await page.target().createCDPSession();
  await session.send("Accessibility.enable");
  const heard = new Map();
  const { region, canvas } = await listen(session, heard);
  const problems = [];
  if (!canvas || !(canvas.name && canvas.name.value)) {
    problems.push("the canvas is no application with a name");
  }
  if (!region || property(region, "live") !== "polite") {
    problems.push(`no polite live region (${region ? property(region, "live") : "none"})`);
  }
  // Step 3.
  await page.focus("#canvas");
  for (const key of kMenuKeys) {
    await page.keyboard.press(kKeys[key]);
    await sleep(120);
  }
  await sleep(800);
  await listen(session, heard);
  for (const line of kept) {
    if (line === "settle") {
      // A move's glide, the turn's change and the region's update, with room for a busy page.
      await sleep(2000);
      await listen(session, heard);
    } else {
      await page.keyboard.press(kKeys[line.slice(4)]);
      await sleep(60);
    }
  }
  await sleep(1500);
  await listen(session, heard);
  page.alqSave();
  const said = [...heard.values()];
  fs.writeFileSync(path.join(out, "a11y_announcements.txt"), said.join("\n") + "\n");
  // Step 4.
  const moves = said.filter((text) => /^(White|Black)(:| jumps) /.test(text));
  if (JSON.stringify(moves) !== JSON.stringify(expected)) {
    const at = moves.findIndex((text, k) => text !== expected[k]);
    problems.push(`move ${at + 1}: heard "${moves[at]}", played "${expected[at]}" ` +
      `(${moves.length} heard, ${expected.length} played)`);
  }
  const lastMove = said.lastIndexOf(moves[moves.length - 1]);
  const winner = result === "result white" ? "White wins!" : "Black wins!";
  if (!said.slice(lastMove).includes(winner)) {
    problems.push(`no "${winner}" after the last move`);
  }
  for (const turn of ["White to move", "Black to move"]) {
    if (said.filter((text) => text === turn).length < expected.length / 2 - 1) {
      problems.push(`"${turn}" too seldom`);
    }
  }
  if (!said.some((text) => /^[a-e]\d, (empty|white stone|black stone)$/.test(text))) {
    problems.push("the cursor's points were not announced");
  }
  if (problems.length > 0) {
    failed(name, problems.join("; "));
  } else {
    ok(name, `${moves.length} moves announced in order among ${said.length} announcements, ` +
      `then "${winner}"`);
  }
  await page.close();
}
