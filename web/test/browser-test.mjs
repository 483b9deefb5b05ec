// The web build played in headless Chromium, in real time, as a player would:
// open the page, answer the privacy prompt, go into level 1 of mode 0, drive,
// leave the level, reload and close the tab, and find the saves kept. It
// takes a screenshot at each step, fails on any console error or failed
// request, and checks the budgets (download, first menu frame, frame rate).
//
// Usage: node web/test/browser-test.mjs [--out DIR] [--build DIR] [--only STEP,STEP]
// (scripts/build-web first; web/test/run installs what this needs and runs it).
import { mkdir, readFile, stat } from "node:fs/promises";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

import { serve } from "../serve.mjs";

const BUDGET = {
  downloadBytes: 10 * 1024 * 1024, // wasm + data
  firstMenuMs: 3000,               // after the page opens
  drivingFps: 30,
};

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
};
const buildDir = resolve(arg("--build", "build/web"));
const outDir = resolve(arg("--out", "build/web-test"));
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
// The recordings the desktop tests replay, with the final hash each gives there.
const replaysDir = resolve(dirname(fileURLToPath(import.meta.url)), "../../tests/replays");

const problems = [];   // console errors, page errors, failed requests
const results = {};    // measurements, for the summary
let stepNumber = 0;

function log(text) {
  console.log(`[browser-test] ${text}`);
}
function fail(text) {
  throw new Error(text);
}
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

/** Waits until `probe()` (run in the page) gives something truthy. */
async function waitFor(page, what, probe, arg, timeoutMs = 20000) {
  const start = Date.now();
  for (;;) {
    const value = await page.evaluate(probe, arg).catch(() => null);
    if (value) return value;
    if (Date.now() - start > timeoutMs) fail(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(50);
  }
}
const scene = (page) => page.evaluate(() => (pageReady() ? UTF8ToString(Module._stunt_scene_name()) : null));
const widget = (page, name) => page.evaluate((n) => (pageReady() ? Module.stuntPage.widgetCenter(n) : null), name);
const storeInt = (page, key, fallback = 0) => page.evaluate((k, f) => Module.stuntPage.storeInt(k, f), key, fallback);
const storeFloat = (page, key, fallback = 0) => page.evaluate((k, f) => Module.stuntPage.storeFloat(k, f), key, fallback);
/** Where the level's ghost is drawn, or null when it is not. */
const ghost = (page) => page.evaluate(() => Module.stuntPage.ghost());
const frames = (page) => page.evaluate(() => Module.stuntPage.frames);

async function waitForScene(page, name, timeoutMs) {
  await waitFor(page, `the ${name} scene`, (n) => pageReady() && UTF8ToString(Module._stunt_scene_name()) === n, name, timeoutMs);
}
/** Waits until a press on the widget `name` would land on it; its centre. */
async function waitForWidget(page, name, timeoutMs) {
  return waitFor(page, `the widget ${name} to take a press`, (n) => pageReady() && Module.stuntPage.widgetCenter(n, true),
                 name, timeoutMs);
}
async function waitForWidgetGone(page, name, timeoutMs) {
  await waitFor(page, `the widget ${name} to close`, (n) => pageReady() && !Module.stuntPage.widgetCenter(n), name, timeoutMs);
}

/** A real click (mouse down, up) on a widget's centre. */
async function click(page, name, timeoutMs = 10000) {
  const at = await waitForWidget(page, name, timeoutMs);
  await page.mouse.click(at.x, at.y, { delay: 60 });
  log(`clicked ${name} at (${at.x.toFixed(0)}, ${at.y.toFixed(0)})`);
}

/** A real tap (a touch that starts and ends) on a widget's centre. */
async function tap(page, name, timeoutMs = 10000) {
  const at = await waitForWidget(page, name, timeoutMs);
  await page.touchscreen.tap(at.x, at.y);
  log(`tapped ${name} at (${at.x.toFixed(0)}, ${at.y.toFixed(0)})`);
}

async function screenshot(page, name) {
  const file = join(outDir, `${String(++stepNumber).padStart(2, "0")}-${name}.png`);
  await page.screenshot({ path: file });
  log(`screenshot ${file}`);
}

/** Frames a second over `ms` of real time, and the game's own mean time in a frame. */
async function measureFps(page, ms) {
  const before = await page.evaluate(() => [Module.stuntPage.frames, performance.now()]);
  const work = [];
  for (const end = Date.now() + ms; Date.now() < end;) {
    await sleep(100);
    work.push(await page.evaluate(() => Module.stuntPage.workMs));
  }
  const after = await page.evaluate(() => [Module.stuntPage.frames, performance.now()]);
  return { fps: ((after[0] - before[0]) * 1000) / (after[1] - before[1]),
           workMs: work.reduce((a, b) => a + b, 0) / work.length };
}

function watch(page, label) {
  page.on("console", (m) => {
    const text = m.text();
    if (m.type() === "error") problems.push(`${label}: console error: ${text}`);
    if (process.env.STUNT_TEST_VERBOSE || m.type() === "error") console.log(`  [${label} ${m.type()}] ${text}`);
  });
  page.on("pageerror", (e) => problems.push(`${label}: page error: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`${label}: request failed: ${r.url()} (${r.failure()?.errorText})`));
  page.on("response", (r) => {
    if (r.status() >= 400) problems.push(`${label}: ${r.status()} for ${r.url()}`);
  });
}

let currentPage = null;  // for a screenshot when a step fails

async function newPage(browser, label) {
  const page = await browser.newPage();
  currentPage = page;
  await page.setViewport({ width: 1280, height: 720, hasTouch: true });
  watch(page, label);
  // In the page: true once the game has drawn a frame.
  await page.evaluateOnNewDocument(() => {
    window.pageReady = () => typeof Module !== "undefined" && !!Module.stuntPage && Module.stuntPage.frames > 0;
  });
  return page;
}

/**
 * A start the game refuses (here a page parameter whose value is another
 * option) shows the game's own one-line reason on the page, as the desktop
 * prints it, instead of a page stuck on its loading bar.
 */
async function refusedStart(browser, url) {
  const page = await browser.newPage();
  currentPage = page;
  const uncaught = [];
  page.on("pageerror", (e) => uncaught.push(e.message));
  await page.goto(`${url}?mode=--data-dir=/tmp&level=1`);
  const text = await waitFor(page, "the message that the game could not start",
                             () => /could not start: /.test(document.getElementById("message").textContent) &&
                                   document.getElementById("message").textContent, null, 30000);
  await screenshot(page, "refused-start");
  if (uncaught.length) fail(`a refused start left uncaught errors: ${uncaught.join("; ")}`);
  if (!/--mode/.test(text)) fail(`the message does not name the option: "${text}"`);
  log(`a bad page parameter: "${text}"`);
  await page.close();
}

/** A browser without WebGL 2 gets a message and downloads nothing. */
async function withoutWebGl2(url) {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--disable-webgl", "--disable-3d-apis", ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [])],
  });
  try {
    const page = await browser.newPage();
    const fetched = [];
    page.on("request", (r) => fetched.push(r.url()));
    page.on("pageerror", (e) => problems.push(`no WebGL 2: page error: ${e.message}`));
    await page.goto(url);
    const text = await waitFor(page, "the message about WebGL 2",
                               () => document.getElementById("message").textContent.includes("WebGL 2") &&
                                     document.getElementById("message").textContent, null, 5000);
    await sleep(500);
    await screenshot(page, "no-webgl2");
    if (fetched.some((u) => /\.(wasm|data|js)$/.test(u))) fail(`without WebGL 2 the page still downloaded ${fetched.join(", ")}`);
    log(`without WebGL 2: "${text}"`);
  } finally {
    await browser.close();
  }
}

async function main() {
  await mkdir(outDir, { recursive: true });
  for (const f of ["stunt-drive.html", "stunt-drive.js", "stunt-drive.wasm", "stunt-drive.data"]) {
    await stat(join(buildDir, f)).catch(() => fail(`${join(buildDir, f)} is missing: run scripts/build-web first`));
  }
  const { server, url } = await serve(buildDir, 0);
  log(`serving ${buildDir} at ${url}`);
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // Software WebGL 2 (SwiftShader) on a machine with no GPU; no sandbox when run as root (CI).
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=user-gesture-required",
           ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [])],
  });
  try {
    // --only name,name runs just those steps (while working on one).
    const only = arg("--only", "").split(",").filter(Boolean);
    const steps = { refusedStart: () => refusedStart(browser, url), play: () => play(browser, url),
                    committedReplays: () => committedReplays(browser, url), buildByTouch: () => buildByTouch(browser, url),
                    shareLevelFiles: () => shareLevelFiles(browser, url), withoutWebGl2: () => withoutWebGl2(url) };
    for (const name of only) if (!steps[name]) fail(`no step ${name} (${Object.keys(steps).join(", ")})`);
    for (const [name, step] of Object.entries(steps)) if (!only.length || only.includes(name)) await step();
  } catch (error) {
    if (currentPage && !currentPage.isClosed()) await screenshot(currentPage, "failed").catch(() => {});
    throw error;
  } finally {
    await browser.close();
    server.close();
  }
}

/**
 * The desktop's committed recordings replayed in the page, each twice,
 * headless (as fast as it runs). Each must give the same hashes both times.
 * Against the desktop's, the game's own check (the recording holds the
 * desktop's hash every 50 steps) names the first step that differs. The
 * page's maths library is not the desktop's (musl's sin, cos, atan2, pow
 * round some last bits otherwise than glibc's), so a long run drifts apart
 * in time and that is reported, not failed; a replay that differs within
 * its first few seconds has not drifted but started from something else,
 * and fails.
 */
async function committedReplays(browser, url) {
  const expected = (await readFile(join(replaysDir, "expected.txt"), "utf8")).trim().split("\n")
    .map((line) => line.trim().split(/\s+/)).filter((parts) => parts.length === 2);
  if (!expected.length) fail(`no recordings listed in ${join(replaysDir, "expected.txt")}`);
  const page = await newPage(browser, "replays");
  await page.goto(url);
  await waitForScene(page, "Menu", 15000);
  for (const [name] of expected) {
    const bytes = [...(await readFile(join(replaysDir, name)))];
    await page.evaluate((n, b) => {
      FS.mkdirTree("/data/replays");
      FS.writeFile("/data/replays/" + n, new Uint8Array(b));
    }, name, bytes);
  }
  await sleep(200);
  await savesWritten(page);
  let lines = [];
  page.on("console", (m) => lines.push(m.text()));
  results.replays = {};
  for (const [name, desktopHash] of expected) {
    const runs = [];
    for (let i = 0; i < 2; ++i) {
      lines = [];
      const started = Date.now();
      await page.goto(`${url}?replay=${name}&headless`);
      await waitFor(page, `the replay of ${name} to end`, () => /^Replay (matches|differs)/.test(document.getElementById("message").textContent), null, 120000);
      const final = lines.map((l) => /^Final state hash: ([0-9a-f]{16})/.exec(l)).find(Boolean);
      const verdict = lines.find((l) => /^Replay (matches|differs)/.test(l));
      if (!final) fail(`the replay of ${name} printed no final hash: ${lines.slice(-5).join(" | ")}`);
      runs.push({ hash: final[1], verdict, ms: Date.now() - started });
    }
    const [a, b] = runs;
    log(`${name}: desktop ${desktopHash}, page ${a.hash} then ${b.hash} (${a.ms} and ${b.ms} ms); ${a.verdict}`);
    results.replays[name] = a.hash === desktopHash ? "matches the desktop" : a.verdict;
    if (a.hash !== b.hash || a.verdict !== b.verdict) {
      fail(`${name} replayed to ${a.hash}, then to ${b.hash}: the page's replay is not deterministic`);
    }
    const firstDiffering = Number(/first at step (\d+)/.exec(a.verdict)?.[1] ?? Infinity);
    if (firstDiffering <= kEarliestDrift) fail(`${name} differs from the desktop's run already at step ${firstDiffering}`);
  }
  await screenshot(page, "replay-checked");
  await page.close();
}
/** Steps (50 a second) within which the page's replay must not differ from the desktop's. */
const kEarliestDrift = 200;

/** Closes an interstitial ad if one shows within `ms`. */
async function closeInterstitial(page, ms = 3000) {
  const at = await waitFor(page, "an interstitial", () => Module.stuntPage.widgetCenter("Close", true), null, ms).catch(() => null);
  if (!at) return;
  await page.mouse.click(at.x, at.y, { delay: 60 });
  log("closed an interstitial");
  await waitForWidgetGone(page, "Close", 5000);
}

const mphOf = (text) => Number(/(\d+)\s*MPH/.exec(text)?.[1] ?? NaN);
const mph = async (page) => mphOf(await page.evaluate(() => Module.stuntPage.text("SpeedText")));
const savesWritten = (page) => waitFor(page, "the saves to reach IndexedDB", () => !Module.stuntPage.savesBusy(), null, 5000);

/** From the main menu to the racing levels' list. */
async function toRacingLevels(page) {
  await click(page, "PlayButton", 10000);
  await closeInterstitial(page);
  await click(page, "RacingModeButton", 10000);
  await waitForWidget(page, "LevelButton_0_1", 10000);
  await sleep(300);
}

async function play(browser, url) {
  // --- 1. The page opens on the menu, with the privacy prompt -----------------
  // The driving bot is asked for by a page parameter; it drives once in a level.
  let page = await newPage(browser, "page");
  const downloads = { wasm: 0, data: 0 };
  page.on("response", async (r) => {
    const kind = r.url().endsWith(".wasm") ? "wasm" : r.url().endsWith(".data") ? "data" : null;
    if (kind) downloads[kind] = Number(r.headers()["content-length"] || 0);
  });
  const botLines = [];
  page.on("console", (m) => { if (m.text().includes("Autopilot result:")) botLines.push(m.text()); });
  await page.goto(`${url}?autopilot`);
  await waitForScene(page, "Menu", 15000);
  await waitForWidget(page, "ConsentYesButton", 5000);
  const firstMenu = await page.evaluate(() => Module.stuntPage.scenes.find((s) => s.name === "Menu").at);
  results.firstMenuMs = Math.round(firstMenu);
  results.downloadBytes = downloads.wasm + downloads.data;
  log(`first menu frame ${results.firstMenuMs} ms after the page opened; download ${(results.downloadBytes / 1048576).toFixed(2)} MB`);
  await screenshot(page, "menu-privacy-prompt");

  // --- 2. Answer the privacy prompt (a real click) ------------------------------
  await click(page, "ConsentYesButton");
  await waitForWidgetGone(page, "ConsentDialog", 5000);
  if ((await storeInt(page, "ConsentAccepted")) !== 1) fail("the privacy answer was not saved");
  await screenshot(page, "menu");
  // A reload straight after a write, before IndexedDB has it, keeps it too.
  const inFlight = await page.evaluate(() => Module.stuntPage.savesBusy());
  await page.reload();
  await waitForScene(page, "Menu", 15000);
  await sleep(500);
  if (await widget(page, "ConsentYesButton")) fail("the privacy answer was lost to a reload straight after it");
  log(`the privacy answer survived a reload straight after it (IndexedDB write ${inFlight ? "still running" : "done"} at the reload)`);

  // The canvas follows the window's size and pixel ratio.
  await page.setViewport({ width: 900, height: 600, deviceScaleFactor: 2, hasTouch: true });
  await waitFor(page, "the canvas to follow the window", () => {
    const c = document.getElementById("canvas");
    return c.width === Math.floor(innerWidth * devicePixelRatio) && c.height === Math.floor(innerHeight * devicePixelRatio);
  }, null, 5000);
  await sleep(300);
  await screenshot(page, "menu-resized-pixel-ratio-2");
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true });
  await sleep(300);

  // --- 3. Through the menu into level 1 of mode 0 --------------------------------
  const coinsBefore = await storeInt(page, "totalCoins_Earned");
  await toRacingLevels(page);
  if (await widget(page, "LevelButton_0_2_Lock")) log("level 2 is locked before the run, as on a fresh install");
  else fail("level 2 is open before level 1 was played");
  await screenshot(page, "racing-levels");
  await click(page, "LevelButton_0_1");
  await closeInterstitial(page);
  await screenshot(page, "showroom");
  await click(page, "DriveButton", 10000);
  await waitForScene(page, "GamePlay", 20000);
  await screenshot(page, "level-opening");

  // --- 4. The bot drives it; the frame rate is measured while it does ------------
  await waitFor(page, "the bot to get the car moving", () => /([2-9]\d|\d{3}) MPH/.test(Module.stuntPage.text("SpeedText")), null, 60000);
  const driving = await measureFps(page, 5000);
  results.drivingFps = Math.round(driving.fps);
  results.drivingWorkMs = Number(driving.workMs.toFixed(2));
  log(`the bot drives at ${await mph(page)} MPH; ${results.drivingFps} frames a second, ${results.drivingWorkMs} ms of the game's own work a frame`);
  await screenshot(page, "driving-bot");

  // --- 5. The results screen --------------------------------------------------------
  await waitForWidget(page, "NextButton", 240000);  // the bot drives the level in about 75 s of game time
  // From here this page's writes never reach IndexedDB, as when a tab is
  // closed before IndexedDB has the latest: what survives is the journal's.
  await page.evaluate(() => { FS.syncfs = () => {}; });
  await sleep(1500); // the stars and the coins count up
  await screenshot(page, "results");
  for (let waited = 0; !botLines.length && waited < 15000; waited += 100) await sleep(100);
  if (!botLines.length) fail("the bot printed no result line");
  log(botLines[0]);
  if (!/completed/.test(botLines[0])) fail(`the bot did not complete level 1: ${botLines[0]}`);
  const coinsAfter = await storeInt(page, "totalCoins_Earned");
  const level2Open = await storeInt(page, "LEVEL_STATUS_0_1");
  log(`coins ${coinsBefore} -> ${coinsAfter}; level 2 ${level2Open === 1 ? "open" : "locked"}`);
  if (!(coinsAfter > coinsBefore)) fail("completing level 1 paid no coins");
  if (level2Open !== 1) fail("completing level 1 did not open level 2");
  results.saveBytes = await page.evaluate(() => FS.readdir("/data").filter((n) => !n.startsWith("."))
    .filter((n) => FS.isFile(FS.stat("/data/" + n).mode)).reduce((sum, n) => sum + FS.stat("/data/" + n).size, 0));

  // The run is the level's first best: its recording (the ghost of later
  // runs) is written when the results have settled. A page left the moment
  // it is written, before IndexedDB has it, keeps it all the same.
  const bestFile = "/data/replays/best_0_1.bin";
  const bestBytes = await waitFor(page, "the best run's recording", (f) => FS.analyzePath(f).exists && FS.stat(f).size, bestFile, 10000);
  const bestTime = await storeFloat(page, "BestTime_0_1", -1);
  const writing = await page.evaluate(() => Module.stuntPage.savesBusy());
  const journalled = await page.evaluate(() => (localStorage.getItem("stunt-drive-saves-journal") || "").includes('"replays/best_0_1.bin"'));
  if (!(bestTime > 0)) fail(`the completed run left no best time (${bestTime})`);
  if (!writing) fail("IndexedDB was to be held back from this page");
  if (!journalled) fail("the best run's recording is not in the journal the frame it is written");
  await page.goto(url);
  await waitForScene(page, "Menu", 15000);
  const keptBytes = await page.evaluate((f) => FS.analyzePath(f).exists && FS.stat(f).size, bestFile);
  const keptTime = await storeFloat(page, "BestTime_0_1", -1);
  log(`best time ${bestTime.toFixed(2)} s and its recording (${bestBytes} bytes) written, IndexedDB held back, ` +
      `the page left at once: kept ${keptBytes || "no"} bytes, best time ${keptTime.toFixed(2)} s`);
  if (keptBytes !== bestBytes) fail(`the best run's recording did not survive leaving the page (${keptBytes} of ${bestBytes} bytes)`);
  if (keptTime !== bestTime) fail(`the best time did not survive leaving the page (${keptTime}, was ${bestTime})`);
  await savesWritten(page);

  // --- 6. Reload: level 2 is open and the coins are kept ------------------------------
  await page.goto(url); // the same page, now without the bot
  await page.reload();
  await waitForScene(page, "Menu", 15000);
  await sleep(500);
  if (await widget(page, "ConsentYesButton")) fail("the privacy prompt came back after a reload");
  const coinBar = await page.evaluate(() => Module.stuntPage.text("CoinBarText"));
  if (!coinBar.replace(/\D/g, "").includes(String(coinsAfter))) fail(`the coin bar shows "${coinBar}", not ${coinsAfter}`);
  await toRacingLevels(page);
  if (await widget(page, "LevelButton_0_2_Lock")) fail("level 2 is locked again after a reload");
  await waitForWidget(page, "LevelButton_0_2", 5000);
  log(`after the reload: coin bar "${coinBar}", level 2 open`);
  await screenshot(page, "racing-levels-after-reload");

  // --- 7. A player's own hands: touch (several fingers) and the keyboard ------------
  await page.goto(`${url}?mode=0&level=1`);
  await waitForScene(page, "GamePlay", 20000);
  await tap(page, "SkipButton", 15000);
  await click(page, "WatchVideoDialogue_NosSkip", 15000);
  const shown = (name) => waitFor(page, `the control ${name}`, (n) => Module.stuntPage.widgetCenter(n), name, 10000);
  const steer = await shown("SteerRight");
  const brake = await shown("Brake");
  await waitFor(page, "the countdown to end", () => !Module.stuntPage.widgetCenter("WatchVideoDialogue_NosSkip"), null, 5000);
  await sleep(4500); // the countdown

  // The keyboard, as on the desktop, down the straight; the driving tutorial
  // that pauses the first drive is closed on the way.
  await page.keyboard.down("ArrowUp");
  const tutorial = await waitFor(page, "the driving tutorial", () => Module.stuntPage.widgetCenter("TutorialOk", true), null, 8000)
    .catch(() => null);
  if (tutorial) await click(page, "TutorialOk");
  await sleep(500);
  const keyStart = await mph(page);
  const ghostFrom = await ghost(page);
  await sleep(3000);
  const keySpeed = await mph(page);
  const ghostTo = await ghost(page);
  log(`holding Up: ${keyStart} -> ${keySpeed} MPH`);
  await screenshot(page, "driving-keyboard-ghost");
  // The bot's run is the level's best: its ghost drives along, from its poses.
  if (!ghostFrom || !ghostTo) fail("the best run's ghost is not drawn in the next run of the level");
  const ghostMoved = Math.hypot(ghostTo.x - ghostFrom.x, ghostTo.y - ghostFrom.y, ghostTo.z - ghostFrom.z);
  log(`the ghost of the best run drove ${ghostMoved.toFixed(1)} m in 3 s`);
  if (!(ghostMoved > 10)) fail(`the ghost moved only ${ghostMoved.toFixed(1)} m in 3 s`);
  await page.keyboard.up("ArrowUp");
  if (!(keySpeed > keyStart && keySpeed >= 20)) fail(`holding Up did not speed the car up (${keyStart} -> ${keySpeed} MPH)`);

  // Several fingers at once: one on the right arrow, then one on the brake
  // pedal while the first is still down; the arrow is let go, the pedal held.
  const touch = await page.createCDPSession();
  const finger = (id, at) => ({ x: at.x, y: at.y, id, radiusX: 8, radiusY: 8, force: 1 });
  await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger(1, steer)] });
  await sleep(150);
  await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger(1, steer), finger(2, brake)] });
  await sleep(300);
  // (A point left out of the list is a finger lifted.)
  await touch.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [finger(2, brake)] });
  await sleep(1200);
  const braked = await mph(page);
  await screenshot(page, "braking-by-touch");
  await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  log(`two fingers (arrow, then brake pedal): ${keySpeed} -> ${braked} MPH`);
  if (!(braked <= keySpeed / 2)) fail(`holding the brake pedal by touch left the car at ${braked} MPH (from ${keySpeed})`);
  await page.close();

  // --- 8. A closed tab: a new one finds the same saves ----------------------------------
  page = await newPage(browser, "new tab");
  await page.goto(url);
  await waitForScene(page, "Menu", 15000);
  await sleep(500);
  if (await widget(page, "ConsentYesButton")) fail("the privacy prompt came back in a new tab");
  const kept = [await storeInt(page, "totalCoins_Earned"), await storeInt(page, "LEVEL_STATUS_0_1")];
  if (kept[0] !== coinsAfter || kept[1] !== 1) fail(`a new tab found ${kept[0]} coins and level 2 ${kept[1] ? "open" : "locked"}`);
  await screenshot(page, "menu-new-tab");

  // Quitting from the menu leaves a page that says so.
  // (The leaving ad comes with the platform's own "Exit?" question.)
  await click(page, "ExitButton", 5000);
  await click(page, "Yes", 5000);
  await waitFor(page, "the closed message", () => document.getElementById("message").textContent.includes("has closed"), null, 5000);
  await sleep(400);
  await screenshot(page, "quit");
  await page.close();
}

/** Run on its own (--only), a step opens a fresh install's page: the privacy question comes first. */
async function answerPrivacyIfAsked(page, press) {
  if (!(await widget(page, "ConsentYesButton"))) return;
  await press(page, "ConsentYesButton");
  await sleep(4500);  // the welcome gift
}

/**
 * The track builder on a phone, by touch alone: a level of pieces with a jump
 * and a checkpoint tapped together, the view dragged and pinched, saved, and
 * found under My levels.
 */
async function buildByTouch(browser, url) {
  const page = await newPage(browser, "phone");
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(url);
  await waitForScene(page, "Menu", 15000);
  await sleep(500);
  await answerPrivacyIfAsked(page, tap);
  await tap(page, "BuildButton", 10000);
  await waitForScene(page, "Builder", 15000);
  for (const name of ["Piece_kicker", "PlaceButton", "Piece_gap", "PlaceButton", "Piece_landingRamp", "PlaceButton",
                      "Piece_straight", "PlaceButton", "Item_Checkpoint", "PlaceButton"]) {
    await tap(page, name);
    await sleep(150);
  }
  const pieces = await page.evaluate(() => Module.stuntPage.text("BuilderLevelText"));
  if (!/\b6 pieces\b/.test(pieces)) fail(`after five pieces placed on the first, the builder says "${pieces}"`);
  // One finger drags the level; two pinch it.
  const cdp = await page.createCDPSession();
  const point = (id, x, y) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(1, 420, 200)] });
  for (let i = 1; i <= 5; ++i) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point(1, 420 + i * 12, 200 - i * 6)] });
    await sleep(30);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(1, 400, 200), point(2, 460, 200)] });
  for (let i = 1; i <= 5; ++i) {
    await cdp.send("Input.dispatchTouchEvent",
                   { type: "touchMove", touchPoints: [point(1, 400 - i * 10, 200), point(2, 460 + i * 10, 200)] });
    await sleep(30);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await screenshot(page, "builder-phone");
  await tap(page, "SaveButton");
  await waitFor(page, "the level to be saved", () => Module.stuntPage.text("BuilderStatus").startsWith("Saved"), null, 5000);
  const files = await page.evaluate(() => FS.readdir("/data/levels").filter((n) => n.endsWith(".json")));
  if (!files.includes("level_0.json")) fail(`the saved level is not in the data folder: ${JSON.stringify(files)}`);
  await savesWritten(page);
  await tap(page, "BuilderBackButton");
  await waitForScene(page, "Menu", 15000);
  await tap(page, "PlayButton", 10000);
  await closeInterstitial(page);
  await tap(page, "RacingModeButton", 10000);
  await tap(page, "MyLevelsButton_0", 10000);
  await waitForWidget(page, "MyLevelButton_0_0", 5000);
  log(`built by touch and found under My levels: ${await page.evaluate(() => Module.stuntPage.text("MyLevelButton_0_0_Name"))}`);
  await screenshot(page, "my-levels-phone");
  await page.close();
}

/**
 * The builder's EXPORT and IMPORT in the page: a built level downloads as a
 * .json file of the game's naming that parses with its pieces; IMPORT, asked
 * first over unsaved changes, takes it back through the browser's file
 * picker as a new level; a file the loader refuses is refused with its reason.
 */
async function shareLevelFiles(browser, url) {
  const page = await newPage(browser, "files");
  const downloadDir = join(outDir, "downloads");
  await mkdir(downloadDir, { recursive: true });
  const cdp = await browser.target().createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allowAndName", downloadPath: downloadDir, eventsEnabled: true });
  const downloads = [];
  cdp.on("Browser.downloadWillBegin", (e) => downloads.push({ guid: e.guid, name: e.suggestedFilename, done: false }));
  cdp.on("Browser.downloadProgress", (e) => {
    const d = downloads.find((x) => x.guid === e.guid);
    if (d && e.state === "completed") d.done = true;
  });
  await page.goto(url);
  await waitForScene(page, "Menu", 15000);
  await sleep(500);
  await answerPrivacyIfAsked(page, click);
  await click(page, "BuildButton", 10000);
  await waitForScene(page, "Builder", 15000);
  for (const name of ["Piece_curve", "PlaceButton", "Piece_kicker", "PlaceButton", "Piece_straight", "PlaceButton"]) {
    await click(page, name);
    await sleep(100);
  }
  const status = () => page.evaluate(() => Module.stuntPage.text("BuilderStatus"));
  const levelFiles = () => page.evaluate(() => (FS.analyzePath("/data/levels").exists ? FS.readdir("/data/levels") : [])
    .filter((n) => n.endsWith(".json")).sort());

  await click(page, "ExportButton");
  for (let waited = 0; !(downloads[0] && downloads[0].done) && waited < 10000; waited += 100) await sleep(100);
  if (!downloads.length || !downloads[0].done) fail(`EXPORT downloaded nothing (the builder says "${await status()}")`);
  const exported = downloads[0];
  if (!/^stunt-drive-level-\d+\.json$/.test(exported.name)) fail(`the download is named "${exported.name}"`);
  const text = await readFile(join(downloadDir, exported.guid), "utf8");
  const level = JSON.parse(text);
  const pieces = level.tracks?.[0]?.pieces?.length ?? 0;
  if (pieces !== 5) fail(`the downloaded level has ${pieces} road pieces, not the 4 placed and the finish`);
  log(`EXPORT downloaded ${exported.name}: ${text.length} bytes, ${pieces} road pieces; the builder says "${await status()}"`);
  await screenshot(page, "builder-exported");

  // Back in: the level on the table is not saved, so IMPORT asks first.
  const before = await levelFiles();  // the phone's level, when that step ran first
  const exportedFile = join(downloadDir, exported.name);
  await import("node:fs/promises").then((fs) => fs.copyFile(join(downloadDir, exported.guid), exportedFile));
  await click(page, "ImportButton");
  await waitForWidget(page, "FileOkButton", 5000);
  const asked = await page.evaluate(() => Module.stuntPage.text("FileDialogMessage"));
  if (!/not saved/.test(asked)) fail(`IMPORT over unsaved changes says "${asked}"`);
  await screenshot(page, "builder-import-asks");
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), click(page, "FileOkButton")]);
  const accept = await page.evaluate(() => document.getElementById("file-picker").accept);
  if (!/\.json/.test(accept)) fail(`the file picker asks for "${accept}", not .json files`);
  await chooser.accept([exportedFile]);
  await waitFor(page, "the import", () => /^Imported/.test(Module.stuntPage.text("BuilderStatus")), null, 5000)
    .catch(async () => fail(`the import did not happen: "${await status()}"`));
  const afterImport = await levelFiles();
  const added = afterImport.filter((n) => !before.includes(n));
  if (added.length !== 1 || afterImport.length !== before.length + 1) {
    fail(`the import did not add one level: ${JSON.stringify(before)} -> ${JSON.stringify(afterImport)}`);
  }
  log(`IMPORT (asked first) took ${exported.name} back as a new level, ${added[0]}: "${await status()}"`);
  await screenshot(page, "builder-imported");

  // A file the loader refuses: its reason shows, and no level is made.
  const refusedFile = join(downloadDir, "refused.json");
  level.totalTime = 5;  // under the clock's least
  await import("node:fs/promises").then((fs) => fs.writeFile(refusedFile, JSON.stringify(level)));
  const [again] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), click(page, "ImportButton")]);
  await again.accept([refusedFile]);
  const refused = await waitFor(page, "the refusal", () => {
    const t = Module.stuntPage.text("BuilderStatus");
    return /^Not imported: /.test(t) && t;
  }, null, 5000).catch(async () => fail(`the refused file was not refused: "${await status()}"`));
  if (!/refused\.json/.test(refused) || !/totalTime/.test(refused)) fail(`the refusal does not name the file and the field: "${refused}"`);
  if ((await levelFiles()).length !== afterImport.length) fail(`a refused import made a level: ${JSON.stringify(await levelFiles())}`);
  log(`a refused file: "${refused}"`);
  await screenshot(page, "builder-import-refused");
  await savesWritten(page);
  await page.close();
}

let failure = null;
try {
  await main();
} catch (error) {
  failure = error;
}
if (results.downloadBytes > BUDGET.downloadBytes) problems.push(`download ${results.downloadBytes} bytes is over ${BUDGET.downloadBytes}`);
if (results.firstMenuMs > BUDGET.firstMenuMs) problems.push(`first menu frame at ${results.firstMenuMs} ms is over ${BUDGET.firstMenuMs} ms`);
if (results.drivingFps !== undefined && results.drivingFps < BUDGET.drivingFps) {
  problems.push(`driving at ${results.drivingFps} fps is under ${BUDGET.drivingFps}`);
}
log(`measured: ${JSON.stringify(results)}`);
if (failure) problems.unshift(`step failed: ${failure.message}`);
if (problems.length) {
  for (const p of problems) console.error(`[browser-test] FAIL ${p}`);
  process.exit(1);
}
log("passed");
