// languages.mjs: the game in the browser starts in the first of navigator.languages that it
// speaks, else English, the page's own messages follow the same choice, and a page in Arabic
// draws (its picture is kept for a person to look at); the script's output stays English
// whatever the language.
import fs from "node:fs";
import path from "node:path";
import { scriptOutput } from "./harness.mjs";

// Step 1. A script that prints the menu, written where the test's server serves it.
// Step 2. For each list of browser languages, the language that print names, and the status
//         line's words still English in a game.
// Step 3. The page's own message (here: no WebGL 2) in the browser's language.
// Step 4. The menu in Arabic on a phone's screen, kept as a picture.
export async function browserLanguages({ browser, url, repo, out, open, waitForGame, ok, failed }) {
  const name = "languages";
  // Step 1.
  const script = path.join(out, "languages.txt");
  const served = path.relative(repo, script);
  fs.writeFileSync(script, "scene Menu\nprint\nscene _SCENE_\nprint\n");
  // Step 2.
  const cases = [
    { wanted: ["pt-BR", "en-US"], language: "pt" },
    { wanted: ["zh-CN", "ar-EG", "fr"], language: "ar" },
    { wanted: ["zh-CN", "ja"], language: "en" },
  ];
  const seen = [];
  for (const c of cases) {
    const page = await open(browser, { width: 1280, height: 720, deviceScaleFactor: 1 }, name);
    await page.evaluateOnNewDocument((list) => {
      Object.defineProperty(navigator, "languages", { get: () => list });
    }, c.wanted);
    await page.goto(`${url}index.html?script=${served}`);
    let lines;
    try {
      lines = await scriptOutput(page, 120000);
    } catch (error) {
      failed(name, `${c.wanted.join(",")}: no "script done": ${error.message}`);
      await page.close();
      return;
    }
    await page.close();
    const named = lines.filter((line) => line.startsWith("language "));
    if (named.length !== 2 || named.some((line) => line !== `language ${c.language}`) ||
        !lines.includes("status Your move")) {
      failed(name, `${c.wanted.join(",")}: ${named.join(" / ")}, ${lines.filter((l) =>
        l.startsWith("status ")).join(" / ")}; wanted language ${c.language}, status in English`);
      return;
    }
    seen.push(`${c.wanted.join(",")} -> ${c.language}`);
  }
  // Step 3.
  const plain = await open(browser, { width: 1280, height: 720, deviceScaleFactor: 1 }, name);
  await plain.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, "languages", { get: () => ["es-ES", "en"] });
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : original.call(this, kind, ...rest);
    };
  });
  await plain.goto(`${url}index.html`);
  await plain.waitForFunction(() => !document.getElementById("message").classList.contains("hidden"),
    { timeout: 30000, polling: 100 });
  const said = await plain.$eval("#message-text", (node) => node.textContent);
  await plain.close();
  if (!said.startsWith("Este juego dibuja su tablero con WebGL 2")) {
    failed(name, `the page's own message in Spanish: "${said.slice(0, 80)}"`);
    return;
  }
  seen.push("the page's own message in Spanish");
  // Step 4.
  const page = await open(browser, { width: 390, height: 844, deviceScaleFactor: 3,
    hasTouch: true, isMobile: true }, name);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, "languages", { get: () => ["ar"] });
  });
  await page.goto(`${url}index.html`);
  await waitForGame(page);
  await page.screenshot({ path: path.join(out, "web_phone_ar.png") });
  page.alqSave();
  await page.close();
  ok(name, `${seen.join("; ")}; the status line's words English in each`);
}
