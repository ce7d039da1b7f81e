// harness.mjs: what the browser tests share: a loopback HTTP server for the site (and the
// tests' own files beside it), Debian's chromium headless through puppeteer-core, and helpers
// to wait for the game's output.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const kTypes = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".txt": "text/plain",
};

// Serves `roots` in order on 127.0.0.1 at a free port; resolves to { server, url }.
export function serve(roots) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const relative = path.normalize(name === "/" ? "/index.html" : name).replace(/^(\.\.[/\\])+/, "");
    for (const root of roots) {
      const file = path.join(root, relative);
      if (file.startsWith(root) && fs.existsSync(file) && fs.statSync(file).isFile()) {
        response.writeHead(200, {
          "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
          "Cache-Control": "no-cache",
        });
        fs.createReadStream(file).pipe(response);
        return;
      }
    }
    response.writeHead(404);
    response.end("not found");
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

// Debian's chromium, headless, with its software WebGL2 and `extra` switches; no browser is
// downloaded.
export function launch(extra = []) {
  return puppeteer.launch({
    executablePath: process.env.ALQ_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--ignore-gpu-blocklist",
      "--disable-background-timer-throttling",
      "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows", ...extra],
  });
}

// The lines of #script-output once it ends with "script done" (or `timeout` ms pass).
export async function scriptOutput(page, timeout) {
  await page.waitForFunction(
    () => document.getElementById("script-output").textContent.includes("script done\n"),
    { timeout, polling: 200 });
  return (await page.$eval("#script-output", (node) => node.textContent)).split("\n")
    .filter((line) => line.length > 0);
}
