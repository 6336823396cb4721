// The page end to end in Debian's Chromium (run by scripts/web-full.sh --test):
// a lesson from the address draws the three histograms and the theory curve in the picture's
// colours, Copy Data gives the desktop's text of the same lesson, a bad value
// gets the command line's message in a box, and the page's figures (time to
// the first window, a 500 x 1000 normal run) are printed.
// Usage: node page_test.mjs URL LESSON_QUERY BAD_QUERY DESKTOP PALETTE_H SHOTS_DIR
// DESKTOP holds the command line's answers: lesson.tsv (--export-data of the
// lesson query's options), bad.txt (its line on standard error for the bad
// query's), other.samplora and other.tsv (a lesson file and its data).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [url, lessonQuery, badQuery, desktopDir, paletteFile, shots] = process.argv.slice(2);
const desktopFile = (name) => path.join(desktopDir, name);
const failures = [];
let passed = 0;
function check(ok, what) {
  if (ok) passed++;
  else failures.push(what);
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
}

// The histograms' colours and the theory curve's, as the picture names them.
function paletteColour(name) {
  const match = fs.readFileSync(paletteFile, "utf8").match(new RegExp(`${name} = 0x([0-9A-Fa-f]{6})`));
  if (!match) throw new Error(`${name} not in ${paletteFile}`);
  return parseInt(match[1], 16);
}
const bars = { yellow: paletteColour("ColorYellow"), green: paletteColour("ColorGreen"),
  blue: paletteColour("ColorBlue"), crimson: paletteColour("ColorCrimson") };

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "samplora-chromium-"));
const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--disable-quic", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--window-size=1280,800"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, userDataDir: profile,
  args, defaultViewport: { width: 1280, height: 800 } });

// The main thread's busy time so far, in milliseconds.
async function busyMs(session) {
  const { metrics } = await session.send("Performance.getMetrics");
  return 1000 * metrics.find((m) => m.name === "TaskDuration").value;
}

// Waits until the page has been idle for a second: its work (the start, a
// long step in slices) is over.
async function settle(session) {
  for (let before = await busyMs(session); ;) {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const now = await busyMs(session);
    if (now - before < 30) return;
    before = now;
  }
}

// Opens the page at `query` and waits for the program's start (main, which
// starts the run a lesson asks for) to end. firstWindowMs: from navigation to
// that end, when the window is first drawn.
async function open(query, beforeStart = () => {}) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(beforeStart);
  const messages = [];
  page.on("console", (message) => messages.push(message.text()));
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  await page.evaluateOnNewDocument(() => {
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
  // main is the one task of over half a second.
  await page.waitForFunction(() => window.samploraLongTasks.some(([, duration]) => duration > 100),
    { timeout: 120000, polling: 100 });
  const main = await page.evaluate(() => window.samploraLongTasks.reduce((a, b) => (b[1] > a[1] ? b : a)));
  return { page, session, messages, mainEnd: main[0] + main[1], firstWindowMs: main[0] + main[1] };
}

// The longest task after `since` (ms on the page's clock), in milliseconds.
async function longestTaskSince(page, since) {
  return page.evaluate((t) => Math.max(0, ...window.samploraLongTasks.filter(([start]) => start > t)
    .map(([, duration]) => duration)), since);
}

// Presses `key` with `modifiers` held.
async function keys(page, modifiers, key) {
  for (const modifier of modifiers) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
}

// Edit > Copy Data by its shortcut; what the page put on the clipboard.
async function copyData(page) {
  await page.evaluate(() => { window.samploraCopied = undefined; });
  await keys(page, ["Control", "Shift"], "KeyD");
  await page.waitForFunction(() => window.samploraCopied !== undefined, { timeout: 10000 }).catch(() => {});
  return page.evaluate(() => window.samploraCopied);
}

// The file `name` once downloaded into `folder` (as text, or bytes with
// encoding null); undefined after ten seconds without it.
async function downloaded(folder, name, encoding = "utf8") {
  const file = path.join(folder, name);
  for (let i = 0; i < 100; i++) {
    if (fs.existsSync(file)) return fs.readFileSync(file, encoding);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return undefined;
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
  console.log(`figure: time to the first window, first load ${lesson.firstWindowMs.toFixed(0)} ms`);
  await settle(lesson.session);
  const shot = path.join(shots, "page-lesson.png");
  const png = await lesson.page.screenshot({ path: shot });
  const counts = await countColours(lesson.page, png);
  for (const [name, count] of Object.entries(counts)) {
    // The curve is a line, partly smoothed into its neighbours' colours.
    const curve = name === "crimson";
    check(count > (curve ? 50 : 500), `the picture has ${curve ? "the theory curve" : `${name} bars`} ` +
      `(${count} pixels of #${bars[name].toString(16).padStart(6, "0")})`);
  }

  await lesson.page.mouse.click(900, 400);  // the picture: the window takes the keys
  const desktop = fs.readFileSync(desktopFile("lesson.tsv"), "utf8");
  const copied = await copyData(lesson.page);
  check(copied === desktop,
    `Copy Data is the desktop's text of the lesson (${(copied || "").length} of ${desktop.length} characters)`);
  const readBack = await lesson.page.evaluate(() => navigator.clipboard.readText().catch((e) => `refused: ${e}`));
  check(readBack === desktop, "the browser's clipboard holds that text");

  // Saves go to the user's downloads.
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "samplora-downloads-"));
  const browserSession = await browser.target().createCDPSession();
  await browserSession.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await keys(lesson.page, ["Control", "Shift"], "KeyS");
  const saved = await downloaded(downloads, "samplora-data.tsv");
  check(saved === desktop, `Save Data downloads the same text (${(saved || "").length} characters)`);
  await keys(lesson.page, ["Control"], "KeyS");
  const picture = await downloaded(downloads, "samplora.png", null);
  check(picture && picture.length > 10000 && picture.subarray(1, 4).toString() === "PNG",
    `Save Picture downloads a PNG (${picture ? picture.length : 0} bytes)`);

  // A lesson from the user's files.
  const [chooser] = await Promise.all([lesson.page.waitForFileChooser({ timeout: 10000 }),
    keys(lesson.page, ["Control"], "KeyO")]);
  await chooser.accept([desktopFile("other.samplora")]);
  await settle(lesson.session);
  await lesson.page.screenshot({ path: path.join(shots, "page-opened-lesson.png") });
  const other = fs.readFileSync(desktopFile("other.tsv"), "utf8");
  const otherCopied = await copyData(lesson.page);
  check(otherCopied === other,
    `Open Lesson reads the user's file: its Copy Data is the desktop's (${(otherCopied || "").length} characters)`);
  fs.rmSync(downloads, { recursive: true, force: true });

  // Paste Population reads the browser's clipboard: a column from a spreadsheet.
  await lesson.page.evaluate(() => navigator.clipboard.writeText("height\n172.5\n168\n181.25\n"));
  await lesson.page.mouse.click(54, 8);  // Edit
  await new Promise((resolve) => setTimeout(resolve, 300));
  await lesson.page.mouse.click(133, 87);  // Paste Population
  await settle(lesson.session);
  const fromData = (await copyData(lesson.page)) || "";
  const lines = fromData.split("\n");
  const values = new Set(lines.slice(lines.findIndex((l) => l.startsWith("iteration")) + 1)
    .filter((line) => line).flatMap((line) => line.split("\t").slice(2)));
  check(fromData.startsWith("distribution\tFrom Data\n") && [...values].sort().join(" ") === "168 172.5 181.25",
    `Paste Population takes the clipboard's column (drawn: ${[...values].sort().join(" ")})`);
  await lesson.page.screenshot({ path: path.join(shots, "page-pasted-population.png") });

  // Copy Picture: Chromium takes a PNG.
  await keys(lesson.page, ["Control", "Shift"], "KeyC");
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const types = await lesson.page.evaluate(() => navigator.clipboard.read()
    .then((items) => items.flatMap((item) => item.types)).catch((e) => [`refused: ${e}`]));
  check(types.includes("image/png"), `Copy Picture puts a PNG on the clipboard (${types.join(", ")})`);
  await lesson.page.close();

  // A browser that refuses pictures on the clipboard: the message says so,
  // and so does the menu entry from then on.
  const refusing = await open(lessonQuery, () => {
    navigator.clipboard.write = () => Promise.reject(new DOMException("Write permission denied.", "NotAllowedError"));
  });
  await settle(refusing.session);
  await refusing.page.mouse.click(900, 400);
  await keys(refusing.page, ["Control", "Shift"], "KeyC");
  await new Promise((resolve) => setTimeout(resolve, 1000));
  check(refusing.messages.some((m) => m.includes("Message: The browser did not copy the picture (NotAllowedError")),
    "a refused Copy Picture says why");
  await refusing.page.keyboard.press("Enter");  // closes the box
  await refusing.page.mouse.click(54, 8);  // the Edit menu
  await new Promise((resolve) => setTimeout(resolve, 500));
  await refusing.page.screenshot({ path: path.join(shots, "page-copy-picture-refused.png") });
  await refusing.page.close();

  // A bad value: the command line's message, in a box.
  const bad = await open(badQuery);
  await settle(bad.session);
  await bad.page.screenshot({ path: path.join(shots, "page-bad-value.png") });
  const expected = fs.readFileSync(desktopFile("bad.txt"), "utf8").trim();
  check(bad.messages.some((m) => m.includes(`Message: ${expected}`)), `a bad value shows "${expected}"`);
  await bad.page.close();

  // A long step runs in slices: the page answers meanwhile, shows its
  // progress, and Escape (Cancel) stops it.
  const long = await open("distribution=normal&observations=1000&samples=5000&seed=1");
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await long.page.screenshot({ path: path.join(shots, "page-long-step.png") });
  const longest = await longestTaskSince(long.page, long.mainEnd);
  // A slice is 35 ms, a repaint in software WebGL adds some; unsliced, the
  // drawing would hold the page for seconds.
  check(longest < 250, `the page answers while samples are drawn (its longest task ${longest.toFixed(0)} ms)`);
  const beforeCancel = await busyMs(long.session);
  await long.page.keyboard.press("Escape");
  await settle(long.session);
  const afterCancel = (await busyMs(long.session)) - beforeCancel;
  check(afterCancel < 1500, `Escape stops the drawing (${afterCancel.toFixed(0)} ms of work after it, of some 10 s)`);
  await long.page.screenshot({ path: path.join(shots, "page-cancelled.png") });
  await long.page.close();

  // The loading screen counts the download (here slowed to 4 MB/s).
  const slow = await browser.newPage();
  await slow.setCacheEnabled(false);  // the program was downloaded before
  const network = await slow.createCDPSession();
  await network.send("Network.enable");
  await network.send("Network.emulateNetworkConditions", { offline: false, latency: 20,
    downloadThroughput: 4 * 1048576, uploadThroughput: 1048576 });
  await slow.goto(url, { waitUntil: "load" });
  await slow.waitForFunction(() => document.getElementById("bar").value > 0.2, { timeout: 20000 }).catch(() => {});
  const loading = await slow.evaluate(() => [document.getElementById("status").textContent,
    document.getElementById("bar").value]);
  await slow.screenshot({ path: path.join(shots, "page-loading.png") });
  check(/Downloading the program: [0-9.]+ of [0-9.]+ MB/.test(loading[0]) && loading[1] > 0 && loading[1] < 1,
    `the loading screen counts the download ("${loading[0]}", bar at ${Number(loading[1]).toFixed(2)})`);
  await slow.close();

  // The figures: the start alone, and with a 500 x 1000 normal run to its
  // last sample; the difference in the main thread's work is the run.
  const run = "distribution=normal&observations=1000&samples=500&seed=1";
  const times = { start: [], run: [], first: [] };
  for (let i = 0; i < 3; i++) {
    const bare = await open(`${run}&iteration=1`);
    await settle(bare.session);
    times.start.push(await busyMs(bare.session));
    times.first.push(bare.firstWindowMs);
    await bare.page.close();
    const full = await open(run);
    await settle(full.session);
    times.run.push(await busyMs(full.session));
    if (i === 0) await full.page.screenshot({ path: path.join(shots, "page-normal-run.png") });
    await full.page.close();
  }
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  console.log(`figure: time to the first window, loaded again ${median(times.first).toFixed(0)} ms ` +
    "(download from this machine, compile, start)");
  console.log(`figure: a 500 x 1000 normal run ${(median(times.run) - median(times.start)).toFixed(0)} ms of work`);

  // A browser without WebGL gets a plain message, and no download.
  const plainProfile = fs.mkdtempSync(path.join(os.tmpdir(), "samplora-chromium-"));
  const plain = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
    userDataDir: plainProfile, args: [...args, "--disable-3d-apis", "--disable-webgl"],
    defaultViewport: { width: 1280, height: 800 } });
  try {
    const page = await plain.newPage();
    await page.goto(url, { waitUntil: "load" });
    await new Promise((resolve) => setTimeout(resolve, 500));
    const text = await page.evaluate(() => document.getElementById("status").textContent);
    await page.screenshot({ path: path.join(shots, "page-no-webgl.png") });
    check(text.includes("cannot run the program: it has no WebGL"), `without WebGL the page says "${text}"`);
  } finally {
    await plain.close();
    fs.rmSync(plainProfile, { recursive: true, force: true });
  }
} catch (error) {
  failures.push(String(error && error.stack || error));
  console.log(`FAIL ${error}`);
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`page: ${passed} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
