// The page end to end in Debian's Chromium (run by scripts/web-full.sh --test):
// a lesson from the address draws the three histograms in the picture's
// colours, Copy Data gives the desktop's text of the same lesson, a bad value
// gets the command line's message in a box, and the page's figures (time to
// the first window, a 500 x 1000 normal run) are printed.
// Usage: node page_test.mjs URL LESSON_QUERY DESKTOP_DATA BAD_QUERY BAD_MESSAGE PALETTE_H SHOTS_DIR
// (DESKTOP_DATA: the command line's --export-data of the lesson; BAD_MESSAGE:
// its line on standard error for the bad query's options.)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [url, lessonQuery, desktopDataFile, badQuery, badMessageFile, paletteFile, shots] = process.argv.slice(2);
const failures = [];
let passed = 0;
function check(ok, what) {
  if (ok) passed++;
  else failures.push(what);
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
}

// The histograms' colours, as the picture names them.
function paletteColour(name) {
  const match = fs.readFileSync(paletteFile, "utf8").match(new RegExp(`${name} = 0x([0-9A-Fa-f]{6})`));
  if (!match) throw new Error(`${name} not in ${paletteFile}`);
  return parseInt(match[1], 16);
}
const bars = { yellow: paletteColour("ColorYellow"), green: paletteColour("ColorGreen"), blue: paletteColour("ColorBlue") };

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "samplora-chromium-"));
const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--disable-quic", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--window-size=1280,800"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, userDataDir: profile,
  args, defaultViewport: { width: 1280, height: 800 } });

// Opens the page at `query`; resolves once the program's start (main, with the
// run a lesson asks for) is over, with the page's timings.
async function open(query) {
  const page = await browser.newPage();
  const messages = [];
  page.on("console", (message) => messages.push(message.text()));
  await page.evaluateOnNewDocument(() => {
    // The long tasks: the program's start is the longest.
    window.samploraLongTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.samploraLongTasks.push([entry.startTime, entry.duration]);
    }).observe({ type: "longtask", buffered: true });
    // What the page puts on the clipboard, also where reading it back is refused.
    if (navigator.clipboard) {
      const write = navigator.clipboard.writeText.bind(navigator.clipboard);
      navigator.clipboard.writeText = (text) => { window.samploraCopied = text; return write(text); };
    }
  });
  const origin = new URL(url).origin;
  await browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-write",
    "clipboard-sanitized-write"]);
  await page.goto(`${url}?${query}`, { waitUntil: "load" });
  await page.waitForFunction(() => window.samploraShown !== undefined, { timeout: 120000 });
  // Started once no long task has come for a second.
  await page.waitForFunction(() => {
    const last = window.samploraLongTasks.at(-1);
    return last && performance.now() - (last[0] + last[1]) > 1000;
  }, { timeout: 120000, polling: 200 });
  const tasks = await page.evaluate(() => window.samploraLongTasks);
  const main = tasks.reduce((a, b) => (b[1] > a[1] ? b : a));
  return { page, messages, mainMs: main[1], firstWindowMs: main[0] + main[1] };
}

// How many pixels of each bar colour a screenshot holds.
async function countColours(page, png) {
  return page.evaluate(async (data, colours) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = Object.fromEntries(Object.keys(colours).map((name) => [name, 0]));
    for (let i = 0; i < pixels.length; i += 4) {
      const rgb = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
      for (const [name, colour] of Object.entries(colours)) if (rgb === colour) counts[name]++;
    }
    return counts;
  }, png.toString("base64"), bars);
}

try {
  // A lesson from the link: the picture and its data.
  const lesson = await open(lessonQuery);
  const shot = path.join(shots, "page-lesson.png");
  const png = await lesson.page.screenshot({ path: shot });
  const counts = await countColours(lesson.page, png);
  for (const [name, count] of Object.entries(counts))
    check(count > 500, `the picture has ${name} bars (${count} pixels of #${bars[name].toString(16).padStart(6, "0")})`);

  await lesson.page.mouse.click(900, 400);  // the picture: the window takes the keys
  await lesson.page.keyboard.down("Control");
  await lesson.page.keyboard.down("Shift");
  await lesson.page.keyboard.press("KeyD");
  await lesson.page.keyboard.up("Shift");
  await lesson.page.keyboard.up("Control");
  await lesson.page.waitForFunction(() => window.samploraCopied !== undefined, { timeout: 10000 }).catch(() => {});
  const copied = await lesson.page.evaluate(() => window.samploraCopied);
  const desktop = fs.readFileSync(desktopDataFile, "utf8");
  check(copied === desktop, `Copy Data is the desktop's text of the lesson (${(copied || "").length} of ${desktop.length} characters)`);
  const readBack = await lesson.page.evaluate(() => navigator.clipboard.readText().catch((e) => `refused: ${e}`));
  check(readBack === desktop, "the browser's clipboard holds that text");
  await lesson.page.close();

  // A bad value: the command line's message, in a box.
  const bad = await open(badQuery);
  await bad.page.screenshot({ path: path.join(shots, "page-bad-value.png") });
  const expected = fs.readFileSync(badMessageFile, "utf8").trim();
  check(bad.messages.some((m) => m.includes(`Message: ${expected}`)), `a bad value shows "${expected}"`);
  await bad.page.close();

  // The figures: the start alone, and the start with a 500 x 1000 normal run
  // to its last sample; the difference is the run.
  const run = "distribution=normal&observations=1000&samples=500&seed=1";
  const times = { start: [], run: [], first: [] };
  for (let i = 0; i < 3; i++) {
    const bare = await open(`${run}&iteration=1`);
    times.start.push(bare.mainMs);
    await bare.page.close();
    const full = await open(run);
    times.run.push(full.mainMs);
    times.first.push(full.firstWindowMs);
    if (i === 0) await full.page.screenshot({ path: path.join(shots, "page-normal-run.png") });
    await full.page.close();
  }
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  console.log(`figure: time to the first window ${median(times.first).toFixed(0)} ms (load, compile, start and run)`);
  console.log(`figure: program start ${median(times.start).toFixed(0)} ms; with the 500 x 1000 normal run ` +
    `${median(times.run).toFixed(0)} ms; the run ${(median(times.run) - median(times.start)).toFixed(0)} ms`);
} catch (error) {
  failures.push(String(error && error.stack || error));
  console.log(`FAIL ${error}`);
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`page: ${passed} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
