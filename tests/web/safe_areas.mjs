// safe_areas.mjs: the page tells the game its safe insets. On a phone whose notch and home
// indicator chromium fakes (Emulation.setSafeAreaInsetsOverride: 47 CSS pixels at the top, 34 at
// the bottom), every bar and button that tests/web/safe_areas.txt measures with `rect` lies
// inside the safe area, and the pause page's backdrop still covers the whole window; a
// screenshot shows the game view.
import path from "node:path";
import { scriptOutput } from "./harness.mjs";

const kInsets = { top: 47, bottom: 34 };

// Runs the check in `browser` on the site at `url`; the screenshot goes to `out`, the result to
// report.ok(name, text) or report.failed(name, text).
export async function safeAreas(browser, url, out, report) {
  const name = "safe areas";
  const viewport = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: await browser.userAgent() });
  const devtools = await page.createCDPSession();
  await devtools.send("Emulation.setSafeAreaInsetsOverride", { insets: kInsets });
  await page.goto(`${url}index.html?script=tests/web/safe_areas.txt`);
  let lines;
  try {
    // The game view, once its bars are measured and while it waits out its frames.
    await page.waitForFunction(
      () => document.getElementById("script-output").textContent.includes("rect TitleTiles2"),
      { timeout: 60000, polling: 100 });
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await page.screenshot({ path: path.join(out, "safe-areas.png") });
    lines = await scriptOutput(page, 60000);
  } catch (error) {
    report.failed(name, `the script did not run through: ${error.message}`);
    await page.close();
    return;
  }
  await page.close();
  // The rects are in the game's screen units; the backdrop over the whole window gives how many
  // there are to a CSS pixel.
  const rects = lines.filter((line) => line.startsWith("rect ")).map((line) => {
    const [, widget, x, y, width, height] = line.split(" ");
    return { widget, x: Number(x), y: Number(y), width: Number(width), height: Number(height), line };
  });
  const backdrop = rects.find((rect) => rect.widget === "ResumeTiles");
  if (!backdrop || backdrop.x !== 0 || backdrop.y !== 0 || backdrop.width <= 0) {
    report.failed(name, `the pause page's backdrop does not cover the window: ${lines.join(" | ")}`);
    return;
  }
  const scale = backdrop.width / viewport.width;
  const top = kInsets.top * scale;
  const bottom = (viewport.height - kInsets.bottom) * scale;
  const measured = rects.filter((rect) => rect !== backdrop);
  const outside = measured.filter((rect) => rect.y < top - 1 || rect.y + rect.height > bottom + 1 ||
    rect.x < 0 || rect.x + rect.width > backdrop.width).map((rect) => rect.line);
  if (Math.abs(backdrop.height - viewport.height * scale) > 1) {
    report.failed(name, `the backdrop is ${backdrop.height} high rather than the window's ` +
      `${viewport.height * scale}`);
  } else if (measured.length < 11) {
    report.failed(name, `only ${measured.length} rects measured: ${lines.join(" | ")}`);
  } else if (outside.length) {
    report.failed(name, `outside the safe area (${top} to ${bottom}): ${outside.join("; ")}`);
  } else {
    report.ok(name, `${measured.length} widgets inside the safe area from ${top} to ${bottom}`);
  }
}
