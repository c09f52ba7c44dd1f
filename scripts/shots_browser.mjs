// The browser half of scripts/shots: the page built by scripts/web, served by web_serve.py and
// played in headless Chromium (Debian's, driven by playwright-core from tests/browser) at
// 390x844 CSS pixels, pixel ratio 1. Buttons are tapped with touch events where the game says
// they are (_beatskate_button), runs are steered by the game's autopilot (_beatskate_autopilot)
// and the frames of a run are copied from the canvas in the frame they were drawn
// (Module.onFrame); screens without a run are screenshots of the whole page (its own parts,
// such as the song picker, included).
//
//   node shots_browser.mjs --root build/web --out DIR --moments FILE --song FILE.wav
//       the gallery: DIR/*.png, one line per picture (FILE: "NAME LEVEL SECONDS" lines, as
//       scripts/shots_plan.py writes them; the song is imported under its file's name)
//   node shots_browser.mjs --root build/web --first-frames N
//       loads the page N times in fresh profiles and prints the milliseconds from the start of
//       the page to its first frame (window.beatskate.startMs) with their median
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync, readFileSync, existsSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = fileURLToPath(new URL(".", import.meta.url));
const repo = resolve(here, "..");
const { chromium } = createRequire(join(repo, "tests", "browser", "package.json"))("playwright-core");

const options = { root: join(repo, "build", "web"), out: "", moments: "", song: "", "first-frames": "" };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, "");
  if (!(key in options) || i + 1 >= process.argv.length) {
    console.error("usage: shots_browser.mjs --root DIR (--out DIR --moments FILE --song FILE | --first-frames N)");
    process.exit(2);
  }
  options[key] = process.argv[i + 1];
}
const kViewport = { width: 390, height: 844 };
const kDamagedRoad = "index,time,type,length,color,speedup,lasttime\n0,0,straight,4.32,0,False,4800\n1,4800,loop,1,0,False,4800\n";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function which(program) {
  try {
    return execFileSync("sh", ["-c", `command -v ${program}`], { encoding: "utf8" }).trim();
  } catch {
    return "";
  }
}

async function serve(root) {
  const server = spawn("python3", [join(repo, "scripts", "web_serve.py"), "--root", root, "--port", "0", "--quiet"],
                       { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolveUrl, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (found) resolveUrl(found[0]);
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
  return { server, url };
}

async function openBrowser(profile) {
  return chromium.launchPersistentContext(profile, {
    executablePath: which("chromium"),
    headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run"],
    viewport: kViewport,
    deviceScaleFactor: 1,
    hasTouch: true,
  });
}

// The page's first frame, N fresh loads.
async function firstFrames(url, count) {
  const times = [];
  for (let i = 0; i < count; ++i) {
    const profile = mkdtempSync(join(tmpdir(), "beatskate-shots-"));
    const context = await openBrowser(profile);
    try {
      const page = context.pages()[0] || (await context.newPage());
      await page.goto(url);
      await page.waitForFunction(() => window.beatskate && window.beatskate.ready, null, { timeout: 90000 });
      times.push(await page.evaluate(() => window.beatskate.startMs));
    } finally {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
  const sorted = [...times].sort((a, b) => a - b);
  console.log(`first frame: ${times.map((t) => t.toFixed(0)).join(", ")} ms; median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms`);
}

class Gallery {
  constructor(page, cdp, out) {
    this.page = page;
    this.cdp = cdp;
    this.out = out;
    this.count = 0;
  }

  state() {
    return this.page.evaluate(() => window.beatskate.state());
  }

  async waitFor(what, test, arg, seconds) {
    try {
      await this.page.waitForFunction(test, arg, { timeout: seconds * 1000, polling: 100 });
    } catch {
      throw new Error(`${what} did not come within ${seconds} s (${JSON.stringify(await this.state())})`);
    }
  }

  // Where the shown button NAME is on the page, or null.
  async button(name) {
    const at = await this.page.evaluate((n) => {
      const size = Module.lengthBytesUTF8(n) + 1;
      const text = Module._malloc(size);
      Module.stringToUTF8(n, text, size);
      const answer = JSON.parse(Module.UTF8ToString(Module._beatskate_button(text)));
      Module._free(text);
      return answer;
    }, name);
    if (!at) return null;
    const box = await this.page.locator("canvas").first().boundingBox();
    return { x: box.x + at.x, y: box.y + at.y };
  }

  async tapAt(p) {
    const point = [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
    await sleep(60);
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async tap(name) {
    const at = await this.button(name);
    if (!at) throw new Error(`no button "${name}" on screen (${JSON.stringify(await this.state())})`);
    await this.tapAt(at);
  }

  // Taps Start until the run is on (the song may still be on its way).
  async startRun() {
    for (let i = 0; i < 40; ++i) {
      await this.tap("Start");
      await sleep(400);
      if ((await this.state()).runner === "Move") return;
    }
    throw new Error(`the run did not start (${JSON.stringify(await this.state())})`);
  }

  note(file, s) {
    ++this.count;
    console.log(`shot ${relative(process.cwd(), file)}: frame ${s.frames}, track ${Number(s.runSeconds || 0).toFixed(3)} s, ` +
                `runner ${s.runner || "-"}, screen ${s.screen || "-"}`);
  }

  // The whole page as a player sees it.
  async screen(name) {
    const file = join(this.out, `${name}.png`);
    await this.page.screenshot({ path: file });
    this.note(file, await this.state());
  }

  // Frames of the coming run copied from the canvas: targets {name, run: S} (the first frame
  // whose track time reached S) or {name, ended: N} (N frames after the runner won or failed),
  // taken in order.
  async arm(targets) {
    await this.page.evaluate((list) => {
      const pending = list.slice();
      const taken = (window.galleryTaken = []);
      let frame = 0, ended = 0;
      Module.onFrame = () => {
        ++frame;
        const s = window.beatskate.state();
        if (!ended && (s.runner === "Fail" || s.runner === "Win")) ended = frame;
        while (pending.length) {
          const t = pending[0];
          const due = t.run !== undefined ? s.runner && s.runner !== "Stay" && s.runSeconds >= t.run
                                          : ended && frame - ended >= t.ended;
          if (!due) break;
          taken.push({ name: t.name, state: s, png: Module.canvas.toDataURL("image/png") });
          pending.shift();
        }
        if (!pending.length) Module.onFrame = null;
      };
    }, targets);
    this.armed = targets.length;
  }

  async collect(seconds) {
    await this.waitFor("the run's frames", (n) => window.galleryTaken.length >= n, this.armed, seconds);
    const taken = await this.page.evaluate(() => window.galleryTaken);
    for (const t of taken) {
      const file = join(this.out, `${t.name}.png`);
      writeFileSync(file, Buffer.from(t.png.replace(/^data:image\/png;base64,/, ""), "base64"));
      this.note(file, t.state);
    }
  }

  async setHidden(hidden) {
    await this.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  }

  // Writes a file into the page's data folder (kept in IndexedDB) and stores it.
  async writeData(name, text) {
    await this.page.evaluate(([n, t]) => {
      FS.writeFile("/data/" + n, t);
      Module.storeData();
    }, [name, text]);
    await sleep(1000);
  }
}

async function gallery(url) {
  const moments = readFileSync(options.moments, "utf8").trim().split("\n").map((line) => {
    const [name, level, seconds] = line.split(/\s+/);
    return { name, level: Number(level), seconds: Number(seconds) };
  });
  const profile = mkdtempSync(join(tmpdir(), "beatskate-shots-"));
  const context = await openBrowser(profile);
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    const g = new Gallery(page, await context.newCDPSession(page), options.out);
    await page.goto(url);
    await g.waitFor("the first frame", () => window.beatskate && window.beatskate.ready, null, 90);
    await sleep(1500);
    await g.screen("start");

    // The song list with a song of a long name imported through the page's picker.
    await g.tap("Songs");
    await g.waitFor("the song list", () => window.beatskate.state().screen === "GameMusicUI", null, 10);
    await page.setInputFiles("#songfile", options.song);
    await g.waitFor("the import", () => !window.beatskate.importing() && window.beatskate.importLine() !== "", null, 120);
    await sleep(300);
    await g.screen("songs");
    await g.tap("Close");
    await g.waitFor("the start screen", () => window.beatskate.state().screen === "StartUI", null, 10);
    await g.tap("Settings");
    await sleep(500);
    await g.screen("settings");
    await g.tap("Calibrate");
    await sleep(800);
    await g.screen("sync");
    await g.tap("Done");
    await sleep(300);
    await g.tap("SettingsDone");
    await g.waitFor("the start screen", () => window.beatskate.state().screen === "StartUI", null, 10);

    // Level 1 by the autopilot: each piece in its middle, then the win.
    const runTargets = (level) => moments.filter((m) => m.level === level).sort((a, b) => a.seconds - b.seconds)
                                         .map((m) => ({ name: m.name, run: m.seconds }));
    await page.evaluate(() => Module._beatskate_autopilot(1));
    await g.arm([...runTargets(1), { name: "win", ended: 40 }]);
    await g.startRun();
    await g.collect(150);
    await page.evaluate(() => Module._beatskate_autopilot(0));

    // NEXT: level 2, unsteered: it soon meets an obstacle.
    await g.tap("Button");
    await g.waitFor("level 2's start screen", () => window.beatskate.state().level === 2 && window.beatskate.state().screen === "StartUI", null, 10);
    await g.arm([{ name: "crash", ended: 0 }, { name: "crash-next", ended: 1 }, { name: "crash-fall", ended: 15 }, { name: "fail", ended: 40 }]);
    await g.startRun();
    await g.collect(60);

    // AGAIN: away three seconds into the run, back: the pause; a tap: the count-in. The run
    // goes on to the same obstacle: a tenth of a second before it.
    const hit = await page.evaluate(() => window.galleryTaken[0].state.runSeconds);
    await g.tap("Button");
    await g.waitFor("the start screen", () => window.beatskate.state().screen === "StartUI", null, 10);
    await g.arm([{ name: "crash-before", run: hit - 0.1 }]);
    await g.startRun();
    await g.waitFor("three seconds of the run", () => window.beatskate.state().runSeconds >= 3, null, 30);
    await g.setHidden(true);
    await sleep(300);
    await g.setHidden(false);
    await sleep(500);
    await g.screen("pause");
    await g.tapAt({ x: kViewport.width / 2, y: kViewport.height / 2 });
    await sleep(150);
    await g.screen("pause-countin");
    await g.collect(60);
    await g.waitFor("the fail screen", () => window.beatskate.state().screen === "GameFailUI", null, 30);
    await sleep(700);

    // The densest cubes, by the autopilot, on the level the song list picks.
    const dense = moments.find((m) => m.name === "dense");
    if (dense) {
      await g.tap("Button");
      await g.waitFor("the start screen", () => window.beatskate.state().screen === "StartUI", null, 10);
      await g.screen("start-best");  // level 2's bests from the runs before
      await g.tap("Songs");
      await g.waitFor("the song list", () => window.beatskate.state().screen === "GameMusicUI", null, 10);
      await g.screen("songs-best");  // level 1's medal, level 2's bests
      await g.tap(`Card#${dense.level}`);
      await g.waitFor(`level ${dense.level}'s start screen`, (l) => window.beatskate.state().level === l && window.beatskate.state().screen === "StartUI", dense.level, 10);
      await page.evaluate(() => Module._beatskate_autopilot(1));
      await g.arm([{ name: "dense", run: dense.seconds }]);
      await g.startRun();
      await g.collect(90);
      await page.evaluate(() => Module._beatskate_autopilot(0));
    }

    // A damaged table of another level, picked in the song list: the level error screen.
    const current = (await g.state()).level;
    const other = current === 2 ? 1 : 2;
    const roads = { 1: "road1.csv", 2: "road2.csv", 3: "road3.csv" };
    await g.writeData(roads[other], kDamagedRoad);
    await page.reload();  // back on the start screen
    await g.waitFor("the first frame after the reload", () => window.beatskate && window.beatskate.ready, null, 90);
    await sleep(1000);
    await g.tap("Songs");
    await g.waitFor("the song list", () => window.beatskate.state().screen === "GameMusicUI", null, 10);
    await g.tap(`Card#${other}`);
    await sleep(800);
    await g.screen("error-level");

    // A damaged table of the level the page starts on: what a reload shows.
    await g.writeData(roads[current], kDamagedRoad);
    await page.reload();
    await sleep(6000);
    await g.screen("error");
    const ready = await page.evaluate(() => window.beatskate && window.beatskate.ready);
    console.log(`note: after a reload with a damaged table the page is ${ready ? "" : "not "}ready`);
    if (errors.length) console.log(`note: page errors: ${errors.join(" | ")}`);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  if (!which("chromium")) {
    console.log("shots: no chromium on PATH (scripts/setup installs it); no browser pictures");
    return 1;
  }
  if (!existsSync(join(options.root, "index.html"))) {
    console.log(`shots: no page at ${options.root} (scripts/web builds it)`);
    return 1;
  }
  const { server, url } = await serve(options.root);
  try {
    if (options["first-frames"]) await firstFrames(url, Number(options["first-frames"]));
    else await gallery(url);
  } finally {
    server.kill();
  }
  return 0;
}

try {
  process.exitCode = await main();
} catch (e) {
  console.error(`shots: ${e.stack || e}`);
  process.exitCode = 1;
}
