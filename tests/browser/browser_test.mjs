// The browser build played in headless Chromium: the page served by scripts/web_serve.py is
// loaded in a fresh profile, the start control tapped and the track dragged with touch
// events, and what the page reports through window.beatskate.state() is checked: frames drawn
// (pixels read back from the screen), the run advancing, the skater swaying to the drag side,
// to the right with the right arrow held and back with a (faked) game pad's stick,
// the save written to local storage in the desktop's format and read back after a reload, a
// song picked on the song list (a click track made here) imported as level 4 and played, kept
// across a reload, files without a beat or not audio refused in one sentence, a practice from a
// section heard and run from the section's time without touching the save, and not one error
// in the console. Then, in a fresh profile on a copy of the build: the page is installable (its
// manifest's icons drawn at their sizes); after one visit it starts and plays with its server
// gone; and a new build served later replaces the old one whole (never while a file differs
// from the service worker's list; page and program from the same build; the old build's cache
// gone).
//
//   node browser_test.mjs --root build/web --records PRINT_SAVE_RECORDS [--screenshot FILE]
//
// PRINT_SAVE_RECORDS is the desktop program that prints a GameData of Level 2 as the desktop
// stores it; the page must read that value back as level 2. Exits 0 when every check passed,
// 1 with a line per failed check otherwise; without Chromium it says so and exits 77 (skip).
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync, existsSync, cpSync, appendFileSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { inflateSync } from "node:zlib";
import { fileURLToPath } from "node:url";

const here = fileURLToPath(new URL(".", import.meta.url));
const repo = resolve(here, "..", "..");
const options = { root: join(repo, "build", "web"), records: "", screenshot: "" };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];

const kStorageKey = "beatskate-prefs";
const kViewport = { width: 360, height: 640 };  // a phone in portrait, the canvas's own shape
const kReference = { width: 540, height: 960 };  // the interface's reference size
const kStartFromBottom = 300;                    // the start control's centre, reference units
const kMinColours = 32;                          // a drawn scene, not a cleared screen
const kSongsFromBottom = 150;                    // the start screen's song list button
const kCardTop = 248, kCardStep = 112, kCardHeight = 96;  // the song list's cards, from the top
const failures = [];
const notes = [];

function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

function which(program) {
  try {
    return execFileSync("sh", ["-c", `command -v ${program}`], { encoding: "utf8" }).trim();
  } catch {
    return "";
  }
}

// The desktop's stored text of a GameData of Level 2.
function desktopLevelTwo() {
  const out = execFileSync(options.records, { encoding: "utf8" });
  const match = out.match(/^GameData\n\s+base64: (\S+)/m);
  if (!match) throw new Error(`${options.records} printed no GameData`);
  return match[1];
}

// A 16-bit WAV file of `samples` (-1..1) at `rate`, the same in each of `channels` channels.
function wavFile(samples, rate, channels = 1) {
  const bytes = samples.length * 2 * channels;
  const out = Buffer.alloc(44 + bytes);
  out.write("RIFF", 0, "latin1");
  out.writeUInt32LE(36 + bytes, 4);
  out.write("WAVEfmt ", 8, "latin1");
  out.writeUInt32LE(16, 16);
  out.writeUInt16LE(1, 20);
  out.writeUInt16LE(channels, 22);
  out.writeUInt32LE(rate, 24);
  out.writeUInt32LE(rate * 2 * channels, 28);
  out.writeUInt16LE(2 * channels, 32);
  out.writeUInt16LE(16, 34);
  out.write("data", 36, "latin1");
  out.writeUInt32LE(bytes, 40);
  samples.forEach((v, i) => {
    const s = Math.round(Math.max(-1, Math.min(1, v)) * 32767);
    for (let c = 0; c < channels; ++c) out.writeInt16LE(s, 44 + (i * channels + c) * 2);
  });
  return out;
}

// A click track with a tune: a drum hit on every beat, a hat between beats and a note on every
// second beat, `seconds` long at `bpm`.
function clickTrack(bpm, seconds, rate) {
  const out = new Float32Array(Math.floor(seconds * rate));
  const beat = 60 / bpm;
  const add = (at, length, voice) => {
    for (let i = Math.floor(at * rate); i < Math.min(out.length, (at + length) * rate); ++i) out[i] += voice(i / rate - at);
  };
  const notes = [0, 3, 7, 5, 10, 7, 3, 5];
  for (let t = 0.5, n = 0; t < seconds; t += beat, ++n) {
    add(t, 0.25, (x) => 0.8 * Math.exp(-x * 18) * Math.sin(2 * Math.PI * (55 + 90 * Math.exp(-x * 30)) * x));
    add(t + beat / 2, 0.04, (x) => 0.1 * Math.exp(-x * 90) * Math.sin(2 * Math.PI * 7000 * x));
    if (n % 2 === 0) {
      const f = 440 * Math.pow(2, notes[(n / 2) % 8] / 12);
      add(t, beat * 1.5, (x) => 0.2 * Math.exp(-x * 3) * Math.sin(2 * Math.PI * f * x));
    }
  }
  return out;
}

// RGBA pixels of an 8-bit PNG (colour types 2 and 6, no interlace), as the screenshot writes.
function decodePng(png) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < png.length) {
    const length = png.readUInt32BE(pos);
    const type = png.toString("latin1", pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6))
        throw new Error("unexpected PNG layout");
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels: out };
}

function distinctColours(image) {
  const seen = new Set();
  for (let i = 0; i < image.pixels.length; i += 4) seen.add(image.pixels.readUInt32BE(i));
  return seen.size;
}

// The server on a free loopback port; answers it and the address to open.
async function serve(root, port = 0) {
  const server = spawn("python3", [join(repo, "scripts", "web_serve.py"), "--root", root, "--port", String(port), "--quiet"],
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

const state = (page) => page.evaluate(() => window.beatskate.state());

async function waitFor(page, what, test, seconds) {
  try {
    await page.waitForFunction(test, null, { timeout: seconds * 1000, polling: 100 });
    return true;
  } catch {
    return check(false, `${what} within ${seconds} s`);
  }
}

// One finger: down at `from`, moved in steps to `to`, held there for `holdMs`, then lifted.
async function drag(cdp, from, to, steps, holdMs) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
    await new Promise((r) => setTimeout(r, 40));
  }
  await new Promise((r) => setTimeout(r, holdMs));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function tap(cdp, p) {
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart",
    touchPoints: [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
  await new Promise((r) => setTimeout(r, 60));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// Hides or shows the page as a phone does when the player leaves the browser.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

async function hideAndShow(page) {
  await setHidden(page, true);
  await new Promise((r) => setTimeout(r, 200));
  await setHidden(page, false);
  const frames = (await state(page)).frames;
  await page.waitForFunction((f) => window.beatskate.state().frames > f + 2, frames, { timeout: 10000 });
}

const storedValues = (page) =>
  page.evaluate((key) => {
    const text = window.localStorage.getItem(key);
    return text === null ? null : JSON.parse(text).values;
  }, kStorageKey);

// Where the shown button NAME is on the page (CSS pixels), or null.
async function buttonAt(page, name) {
  const at = await page.evaluate((n) => {
    const size = Module.lengthBytesUTF8(n) + 1;
    const text = Module._malloc(size);
    Module.stringToUTF8(n, text, size);
    const answer = JSON.parse(Module.UTF8ToString(Module._beatskate_button(text)));
    Module._free(text);
    return answer;
  }, name);
  if (!at) return null;
  const box = await page.locator("canvas").first().boundingBox();
  return { x: box.x + at.x, y: box.y + at.y };
}

// The settings in the page: SETTINGS on the start screen opens them; the music stepped down by
// two taps, the focus moved to the effects and their volume stepped down by the arrow keys;
// Escape goes back to the start screen; the page's store holds both once a frame has ended.
async function settingsInThePage(page, cdp) {
  const startScreen = (await state(page)).screen;
  const entry = await buttonAt(page, "Settings");
  if (!check(entry !== null, "the start screen shows SETTINGS")) return;
  await tap(cdp, entry);
  await new Promise((r) => setTimeout(r, 400));
  const minus = await buttonAt(page, "MusicDown");
  if (!check(minus !== null && (await state(page)).screen !== startScreen, "SETTINGS opens the settings")) return;
  for (let i = 0; i < 2; ++i) {
    await tap(cdp, minus);
    await new Promise((r) => setTimeout(r, 200));
  }
  for (const key of ["ArrowDown", "ArrowLeft", "ArrowLeft", "ArrowLeft"]) {
    await page.keyboard.press(key);
    await new Promise((r) => setTimeout(r, 150));
  }
  await page.keyboard.press("Escape");
  await new Promise((r) => setTimeout(r, 400));
  const stored = await storedValues(page);
  check(stored !== null && stored.MusicVolume === "80" && stored.EffectsVolume === "70",
        `the settings' taps and keys are kept in the page's store (music ${stored && stored.MusicVolume}, effects ${stored && stored.EffectsVolume})`);
  check((await state(page)).screen === startScreen, "Escape goes back to the start screen");
}

// Whether Base64 `text` holds a binary record stream (its header record comes first).
function isRecordStream(text) {
  const bytes = Buffer.from(text || "", "base64");
  return bytes.length > 17 && bytes[0] === 0 && bytes.readInt32LE(1) === 1 && bytes.readInt32LE(5) === -1 &&
         bytes[bytes.length - 1] === 0x0b;
}

// Opens the song list from the start screen.
async function openSongList(page, cdp, box, scale) {
  await tap(cdp, { x: box.x + box.width / 2, y: box.y + box.height - kSongsFromBottom * scale });
  return waitFor(page, "the song list with its picker",
                 () => window.beatskate.state().screen === "GameMusicUI" && !document.getElementById("picker").hidden, 10);
}

// Picks `file` in the song picker; answers the line the import ends with, the stages shown, how
// long the import took from the pick (ms), the longest gap between two of the page's animation
// frames while the file was handed to the page and decoded (and of that, from the input's change
// event on: the page's own reading, decoding and mixdown), then while the game imported it (ms,
// the browser's own pauses included), the longest the game's import worked within one frame (ms, as
// it reports it) and the number of frames it worked in.
async function pick(page, file) {
  await page.evaluate(() => {
    if (!window.beatskateStages) {
      const own = Module.onImportStage;
      Module.onImportStage = (index, count, name) => {
        window.beatskateStages.push(name);
        const w = window.beatskateImport;
        if (w.decodeGap < 0) w.decodeGap = w.gap, w.gap = 0, w.decoding = false;  // the page's decoding ends as the stages start
        own(index, count, name);
      };
      const done = Module.onImportDone;
      Module.onImportDone = (installed, text, longest, frames) => {
        window.beatskateImport.longest = longest;
        window.beatskateImport.frames = frames;
        window.beatskateImport.ms = performance.now() - window.beatskateImport.start;
        done(installed, text, longest);
      };
    }
    window.beatskateStages = [];
    const watch = window.beatskateImport = { start: performance.now(), gap: 0, decodeGap: -1, longest: -1, ms: -1, on: true,
                                             changed: -1, decoding: true, pageDecodeGap: 0 };
    if (!window.beatskateChangeHeard) {
      // When the file reaches the page: before it, the test's own handing over of the file's
      // bytes (in the page's thread; a real file choice does not); after it, the page's own work.
      window.beatskateChangeHeard = true;
      document.getElementById("songfile").addEventListener("change", () => { window.beatskateImport.changed = performance.now(); }, true);
    }
    let last = performance.now();
    const frame = () => {
      const now = performance.now();
      watch.gap = Math.max(watch.gap, now - last);
      if (watch.decoding && watch.changed >= 0 && last >= watch.changed) watch.pageDecodeGap = Math.max(watch.pageDecodeGap, now - last);
      last = now;
      if (watch.on) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  await page.setInputFiles("#songfile", file);
  await page.waitForFunction(() => !window.beatskate.importing() && window.beatskate.importLine() !== "", null,
                             { timeout: 60000, polling: 100 }).catch(() => {});
  return page.evaluate(() => {
    window.beatskateImport.on = false;
    const w = window.beatskateImport;
    return { line: window.beatskate.importLine(), stages: window.beatskateStages, ms: w.ms, gap: w.gap, decodeGap: w.decodeGap,
             pageDecodeGap: w.pageDecodeGap,
             longest: typeof w.longest === "number" ? w.longest : -1, frames: w.frames | 0 };
  });
}

async function pickSongs(page, cdp, box, scale) {
  const rate = 22050;
  if (!(await openSongList(page, cdp, box, scale))) return;
  // Noise: it decodes, but holds no steady beat.
  const noise = new Float32Array(25 * rate);
  let seed = 7;
  for (let i = 0; i < noise.length; ++i) noise[i] = ((seed = (seed * 1664525 + 1013904223) >>> 0) / 2 ** 32 - 0.5) * 0.6;
  const refused = await pick(page, { name: "Noise.wav", mimeType: "audio/wav", buffer: wavFile(noise, rate) });
  check(/^[^\n]+\.$/.test(refused.line) && !/level/.test(refused.line),
        `a file without a beat is refused in one sentence (${refused.line})`);
  const notAudio = await pick(page, { name: "notes.mp3", mimeType: "audio/mpeg", buffer: Buffer.from("just some text\n") });
  check(notAudio.line === "The file is not a sound file this browser can read.",
        `a file that is not audio is refused in one sentence (${notAudio.line})`);

  // The page's buttons use the game's own font, taken from the packed assets, not the system's.
  const buttonFont = await page.evaluate(async () => {
    try {
      const faces = await document.fonts.load('1em "Beatskate Page"', "+ ADD YOUR SONG");
      return faces.map((f) => f.status).join(" ") || "none";
    } catch (e) { return String(e); }
  });
  const pickFamily = await page.evaluate(() => getComputedStyle(document.getElementById("pick")).fontFamily);
  check(buttonFont === "loaded" && /^"?Beatskate Page"?,/.test(pickFamily),
        `the buttons' font is the page's own and loads (${buttonFont}; ${pickFamily})`);

  // "+ ADD YOUR SONG" offers the difficulties in its place; Hard tapped (it opens the file
  // choice, which the test answers) lays the song at Hard. The refusals above were at Normal.
  await page.click("#pick");
  const offered = await page.evaluate(() => ({ add: document.getElementById("pick").hidden,
    words: [...document.querySelectorAll("#difficulty label")].filter((l) => l.offsetWidth > 0).map((l) => l.textContent).join(" ") }));
  check(offered.add && offered.words === "EASY NORMAL HARD",
        `the add button gives way to the three difficulties (add hidden ${offered.add}, shown: ${offered.words})`);
  if (options.screenshot) writeFileSync(options.screenshot.replace(/(\.png)?$/, "-songs.png"), await page.screenshot({ clip: box }));
  // The file choice Hard opens is taken by the test (no dialog in a headless browser); pick()
  // then hands the file to the input as the choice would.
  await Promise.all([page.waitForEvent("filechooser", { timeout: 10000 }).catch(() => null),
                     page.click('#difficulty label[data-difficulty="hard"]')]);
  // In stereo: the page mixes the channels down. The trial run the import plays in the page
  // catches every cube, and none of that may vibrate the phone.
  const vibrationsBefore = await page.evaluate(() => window.beatskateVibrations.length);
  const picked = await pick(page, { name: "Click Track.wav", mimeType: "audio/wav",
                                    buffer: wavFile(clickTrack(120, 25, rate), rate, 2) });
  check(/"Click Track" is level 4 \(HARD\)/.test(picked.line), `the picked song is laid at the chosen Hard (${picked.line})`);
  const after = await page.evaluate(() => !document.getElementById("pick").hidden && document.getElementById("difficulty").hidden);
  check(after, "after the import the add button is back in the difficulties' place");
  const trialVibrations = (await page.evaluate(() => window.beatskateVibrations.length)) - vibrationsBefore;
  check(trialVibrations === 0, `the import's trial run does not vibrate (${trialVibrations} vibrations)`);
  check(/"Click Track" is level 4/.test(picked.line), `a picked song becomes level 4 (${picked.line})`);
  // The import works in slices of the page's frames. Done in a go, each stage would take one
  // frame (and the level one more); with only the analysis' long steps split off, nine frames;
  // sliced by time, the spectral pass and the trial's play take frames of their own too (17
  // here). The times are reported, not checked: a loaded machine stretches them (the budget is
  // measured by bench/song_import_bench's steps).
  check(picked.frames >= picked.stages.length + 6,
        `the import works across the page's frames (${picked.frames} frames for ${picked.stages.length} stages)`);
  notes.push(`import: longest frame's work ${picked.longest.toFixed(1)} ms, longest gap between the page's ` +
             `frames ${picked.gap.toFixed(1)} ms (before the stages: ${picked.decodeGap.toFixed(1)} ms while the test handed ` +
             `the file over and the page decoded it, ${picked.pageDecodeGap.toFixed(1)} ms from the page's file event on), ` +
             `${(picked.ms / 1000).toFixed(2)} s from the pick`);
  check(picked.stages.length >= 4 && new Set(picked.stages).size === picked.stages.length,
        `each stage of the import is shown (${picked.stages.join(", ")})`);
  // The fourth card is the new song: it selects level 4 and the run starts on its song.
  const card = { x: box.x + box.width / 2, y: box.y + (kCardTop + 3 * kCardStep + kCardHeight / 2) * scale };
  await tap(cdp, card);
  await waitFor(page, "the start screen after the card", () => window.beatskate.state().screen === "StartUI", 10);
  const chosen = await state(page);
  check(chosen.level === 4, `the new card selects level 4 (level ${chosen.level})`);
  // The run starts on the picked song (the player does not steer, so it may soon fail: only the
  // start is checked).
  const startControl = { x: box.x + box.width / 2, y: box.y + box.height - kStartFromBottom * scale };
  let run = chosen;
  for (let i = 0; i < 10 && !(run.songSeconds > 0.3); ++i) {
    await tap(cdp, startControl);
    await page.waitForFunction(() => window.beatskate.state().songSeconds > 0.3, null,
                               { timeout: 1500, polling: 50 }).catch(() => {});
    run = await state(page);
  }
  check(run.level === 4 && run.runSeconds > 0.2 && run.songSeconds > 0.3,
        `a run starts on the picked song (level ${run.level}, run ${run.runSeconds.toFixed(2)} s, song ${run.songSeconds.toFixed(2)} s)`);
  // The imported level is kept in the browser's storage: after a reload the save's level 4 is
  // still in the listing.
  await page.reload();
  if (await waitFor(page, "the page ready after the import", () => window.beatskate && window.beatskate.ready, 90)) {
    await waitFor(page, "a frame after that reload", () => window.beatskate.state().frames > 0, 30);
    const kept = await state(page);
    check(kept.level === 4, `the imported level is still there after a reload (level ${kept.level})`);
    // Its song comes back from the browser's storage too (a click: the page is not touched yet).
    await page.mouse.click(box.x + box.width / 2, box.y + box.height - kStartFromBottom * scale);
    const heard = await page.waitForFunction(() => window.beatskate.state().songSeconds > 0.3, null,
                                             { timeout: 10000, polling: 100 }).then(() => true, () => false);
    check(heard, `after a reload the imported level plays its song (${JSON.stringify(await state(page))})`);
  }
}

// The button named `name` once it shows (or is gone, with `shown` false) within a few seconds:
// a tap reaches the game in its next frame.
async function buttonSoon(page, name, shown = true) {
  for (let i = 0; i < 50; ++i) {
    const at = await buttonAt(page, name);
    if ((at !== null) === shown) return at;
    await new Promise((r) => setTimeout(r, 100));
  }
  return shown ? null : await buttonAt(page, name);
}

// What the browser's storage holds of the player's songs: the listing's song names and the
// files of the data folder.
const storedSongs = (page) => page.evaluate(() => ({
  listing: FS.analyzePath("/data/LevelData.csv").exists
    ? FS.readFile("/data/LevelData.csv", { encoding: "utf8" }).trim().split("\n").slice(1).map((r) => r.split(",")[2])
    : [],
  files: [...FS.readdir("/data"), ...(FS.analyzePath("/data/Music/BGM").exists ? FS.readdir("/data/Music/BGM") : [])]
    .filter((f) => !f.startsWith(".")),
}));

// A second song added, made the current level, then removed from its card: REMOVE asks first
// (KEEP keeps it), the question's REMOVE takes its row and files out of the browser's storage,
// the game moves to level 1, the first imported song stays; and after a reload it is still so.
async function removeSong(page, cdp, box, scale) {
  await page.reload();
  if (!(await waitFor(page, "the page ready before a removal", () => window.beatskate && window.beatskate.ready, 90))) return;
  await waitFor(page, "a frame before a removal", () => window.beatskate.state().frames > 0, 30);
  if (!(await openSongList(page, cdp, box, scale))) return;
  const added = await pick(page, { name: "Second Track.wav", mimeType: "audio/wav",
                                   buffer: wavFile(clickTrack(132, 22, 22050), 22050) });
  if (!check(/"Second Track" is level 5/.test(added.line), `a second song becomes level 5 (${added.line})`)) return;
  notes.push(`second import: before the stages, ${added.decodeGap.toFixed(1)} ms the longest gap between the page's frames ` +
             `while the file was handed over and decoded, ${added.pageDecodeGap.toFixed(1)} ms from the page's file event on`);
  await tap(cdp, await buttonAt(page, "Card#5") || { x: 0, y: 0 });
  await waitFor(page, "the start screen on level 5", () => window.beatskate.state().level === 5, 10);
  if (!(await openSongList(page, cdp, box, scale))) return;
  const before = await storedSongs(page);
  const shipped = ["Sunrise", "Neon", "Overdrive"];
  check(JSON.stringify(before.listing) === JSON.stringify([...shipped, "Click Track", "Second Track"]) &&
        before.files.includes("Second Track.wav"), `both songs are stored (${JSON.stringify(before)})`);
  const cards = [];
  for (const name of ["Remove#1", "Remove#2", "Remove#3"]) cards.push(await buttonAt(page, name));
  check(cards[0] && cards[1] && !cards[2], `the two imported cards offer REMOVE, the shipped ones not (${JSON.stringify(cards)})`);
  if (!cards[1]) return;
  // REMOVE asks, KEEP keeps the song.
  await tap(cdp, cards[1]);
  const keep = await buttonSoon(page, "KeepSong");
  check(keep && (await buttonAt(page, "ConfirmRemove")), "REMOVE asks before anything is removed");
  if (!keep) return;
  await tap(cdp, keep);
  const closed = (await buttonSoon(page, "ConfirmRemove", false)) === null;
  const kept = await storedSongs(page);
  check(closed && JSON.stringify(kept) === JSON.stringify(before) && (await state(page)).level === 5,
        "KEEP keeps the song and closes the question");
  await tap(cdp, cards[1]);
  const confirm = await buttonSoon(page, "ConfirmRemove");
  if (!check(confirm !== null, "REMOVE asks again")) return;
  await tap(cdp, confirm);
  await buttonSoon(page, "ConfirmRemove", false);
  const gone = (songs) => JSON.stringify(songs.listing) === JSON.stringify([...shipped, "Click Track"]) &&
    !songs.files.some((f) => f.startsWith("Second Track")) && songs.files.includes("Click Track.wav");
  const removed = await storedSongs(page);
  const now = await state(page);
  check(gone(removed) && now.level === 1 && now.screen === "GameMusicUI" && !(await buttonAt(page, "Card#5")),
        `the confirmed removal takes the song's row, files and card, and the game moves to level 1 (level ${now.level}, ` +
        `${JSON.stringify(removed)})`);
  // The data folder is written back to the browser's storage (its write is asynchronous) and the
  // save at level 1 to local storage: both outlive a reload.
  await new Promise((r) => setTimeout(r, 1500));
  await page.reload();
  if (!(await waitFor(page, "the page ready after the removal", () => window.beatskate && window.beatskate.ready, 90))) return;
  await waitFor(page, "a frame after that reload", () => window.beatskate.state().frames > 0, 30);
  const reloaded = await storedSongs(page);
  const after = await state(page);
  check(gone(reloaded) && after.level === 1, `after a reload the song is still gone and the game on level 1 (level ` +
        `${after.level}, ${JSON.stringify(reloaded)})`);
  // The page goes on as the damaged-table checks below expect it: the first imported song current.
  if (!(await openSongList(page, cdp, box, scale))) return;
  await tap(cdp, await buttonAt(page, "Card#4") || { x: 0, y: 0 });
  await waitFor(page, "level 4 chosen again", () => window.beatskate.state().level === 4, 10);
  await new Promise((r) => setTimeout(r, 300));
}

// Taps the button named `name` once it shows (within `seconds`).
async function tapButton(page, cdp, name, seconds = 10) {
  const until = Date.now() + seconds * 1000;
  let at = null;
  while (!(at = await buttonAt(page, name)) && Date.now() < until) await new Promise((r) => setTimeout(r, 100));
  if (!check(at !== null, `${name} shows within ${seconds} s`)) return false;
  await tap(cdp, at);
  return true;
}

// A practice in the page, from the start screen: Overdrive's card's PRACTICE, its fourth
// section (25.6 s), the start control: the song is heard from the section's time and the track
// is there with it; the saved level stays as it was.
async function practise(page, cdp) {
  const savedBefore = (await storedValues(page))?.GameData;
  if (!(await tapButton(page, cdp, "Songs"))) return;
  if (!(await tapButton(page, cdp, "Practice#3"))) return;
  if (!(await tapButton(page, cdp, "Section4"))) return;
  if (!(await waitFor(page, "the start screen of the practice", () => window.beatskate.state().screen === "StartUI", 10))) return;
  const start = 25.6;
  let run = await state(page);
  for (let i = 0; i < 10 && !(run.songSeconds > start + 0.2); ++i) {
    if (!(await tapButton(page, cdp, "Start"))) return;
    await page.waitForFunction((t) => window.beatskate.state().songSeconds > t + 0.2, start,
                               { timeout: 1500, polling: 20 }).catch(() => {});
    run = await state(page);
  }
  const gap = run.songSeconds - run.runSeconds;
  check(run.level === 3 && run.runSeconds >= start && run.runSeconds < start + 1.5 && Math.abs(gap) < 0.1,
        `a practice starts the song and the track at the section (level ${run.level}, song ${run.songSeconds.toFixed(3)} s, ` +
        `track ${run.runSeconds.toFixed(3)} s)`);
  notes.push(`practice start in the page: song ${run.songSeconds.toFixed(3)} s, track ${run.runSeconds.toFixed(3)} s ` +
             `(gap ${(gap * 1000).toFixed(1)} ms), section at ${start} s`);
  await hideAndShow(page);  // a save in the middle of the practice
  check((await storedValues(page))?.GameData === savedBefore, "a practice leaves the saved level as it was");
}

// A damaged table in the browser's storage, where the player cannot mend it: the saved level's
// (the imported one) starts the page on level 1 with the level error screen; level 1's own
// stops the start with the reason on the page instead of a loading bar that never ends.
async function damagedTables(page, errors) {
  const damage = async (file) => {
    await page.evaluate((f) => {
      const lines = FS.readFile("/data/" + f, { encoding: "utf8" }).split("\n");
      lines[3] = lines[3].replace(/^([^,]*,[^,]*,)[^,]*/, "$1loop");  // an unknown piece kind
      FS.writeFile("/data/" + f, lines.join("\n"));
      Module.storeData();
    }, file);
    await new Promise((r) => setTimeout(r, 1000));
  };
  const road = await page.evaluate(() => {
    const row = FS.readFile("/data/LevelData.csv", { encoding: "utf8" }).split("\n").find((r) => r.startsWith("4,"));
    return row ? row.split(",")[1] + ".csv" : "";
  });
  check(road !== "", "the imported level's row names its road table");
  if (!road) return;
  await damage(road);
  const from = errors.length;
  await page.reload();
  if (await waitFor(page, "the page ready with a damaged imported level", () => window.beatskate && window.beatskate.ready, 90)) {
    await waitFor(page, "a frame after that reload", () => window.beatskate.state().frames > 0, 30);
    const s = await state(page);
    const back = await page.evaluate((n) => {
      const size = Module.lengthBytesUTF8(n) + 1;
      const text = Module._malloc(size);
      Module.stringToUTF8(n, text, size);
      const answer = Module.UTF8ToString(Module._beatskate_button(text));
      Module._free(text);
      return answer;
    }, "Back");
    check(s.level === 1 && back !== "null", `a damaged imported level starts the page on level 1 with the error screen (level ${s.level}, Back ${back}; ${errors.slice(from).join(" | ")})`);
  }
  const roadOne = await page.evaluate(() => {
    FS.writeFile("/data/road1.csv", FS.readFile("/assets/streaming/road1.csv", { encoding: "utf8" }));
    return "road1.csv";
  });
  await damage(roadOne);
  await page.reload();
  const told = await page.waitForFunction(() => {
    const m = document.getElementById("message");
    return m && !m.hidden && m.textContent.startsWith("Beatskate could not start: road1.csv:4:");
  }, null, { timeout: 60000, polling: 200 }).then(() => true, () => false);
  check(told, `a level 1 that cannot load is told on the page (${await page.evaluate(() => document.getElementById("message").textContent)})`);
}

async function stop(server) {
  if (server.exitCode !== null || server.signalCode !== null) return;
  const gone = new Promise((r) => server.once("exit", r));
  server.kill();
  await gone;
}

// The page loaded and drawing, across the reload the page may make itself (a new build taking
// over); answers whether it got there.
async function pageUp(page, what) {
  for (let attempt = 0; attempt < 3; ++attempt) {
    try {
      await page.waitForFunction(() => window.beatskate && window.beatskate.ready && window.beatskate.state().frames > 0,
                                 null, { timeout: 90000, polling: 100 });
      return true;
    } catch (e) {
      if (!/context was destroyed|navigat/i.test(String(e))) break;
    }
  }
  return check(false, `${what}: the page ready with a frame`);
}

// Taps the start control until a run plays its song; answers the state then.
async function playRun(page, cdp) {
  const box = await page.locator("canvas").first().boundingBox();
  const scale = Math.min(box.width / kReference.width, box.height / kReference.height);
  const startControl = { x: box.x + box.width / 2, y: box.y + box.height - kStartFromBottom * scale };
  let s = await state(page);
  for (let i = 0; i < 30 && !(s.runSeconds > 0.5 && s.songSeconds > 0.5); ++i) {
    if (!(s.runSeconds > 0)) await tap(cdp, startControl);
    await new Promise((r) => setTimeout(r, 400));
    s = await state(page);
  }
  return s;
}

// The build markers a test build adds to the page and to the program, and the page's caches.
// Read once the build that serves the page has finished taking over (its old caches deleted).
const builds = (page) => page.evaluate(async () => ({
  activated: await navigator.serviceWorker.ready.then((r) => r.active.state === "activated" ||
    new Promise((done) => r.active.addEventListener("statechange", () => done(r.active.state === "activated")))),
  page: window.beatskateTestPageBuild || 1,
  program: window.beatskateTestProgramBuild || 1,
  caches: (await caches.keys()).filter((k) => k.startsWith("beatskate-")),
  controlled: !!navigator.serviceWorker.controller,
}));

// The outcome of the update check the page's registration makes now: "installed" (a new build
// waits, whole), "redundant" (its install failed) or "none" (no new build served).
const nextInstall = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update().catch(() => {});
  const worker = registration.installing || registration.waiting;
  if (!worker) return "none";
  if (worker.state !== "installing") return worker.state;
  return new Promise((r) => worker.addEventListener("statechange", () => {
    if (worker.state !== "installing") r(worker.state);
  }));
});

// The build `root` holds marked as build 2: a line in the page and one in the program, and its
// service worker written again over the changed files.
function markBuildTwo(root) {
  appendFileSync(join(root, "page.js"), "\nwindow.beatskateTestPageBuild = 2;\n");
  appendFileSync(join(root, "beatskate.js"), "\nwindow.beatskateTestProgramBuild = 2;\n");
  execFileSync("python3", [join(repo, "scripts", "web_worker.py"), root]);
}

// After one visit the page starts and plays with its server gone; a new build served later is
// installed whole in the background (not while a file differs from its list), and replaces the
// old one whole once no page of the old one is open: page and program from the same build,
// every time.
async function offlineAndUpdate(browserPath) {
  const root = mkdtempSync(join(tmpdir(), "beatskate-served-"));
  cpSync(options.root, root, { recursive: true });
  const profile = mkdtempSync(join(tmpdir(), "beatskate-offline-"));
  let context;
  let { server, url } = await serve(root);
  const port = Number(new URL(url).port);
  try {
    context = await chromium.launchPersistentContext(profile, browserOptions(browserPath));
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on("pageerror", (e) => errors.push(`page: ${e.message}`));
    const cdp = await context.newCDPSession(page);
    await page.goto(url);
    if (!(await pageUp(page, "the first visit"))) return;
    const installed = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      return registration.active ? registration.active.state : "none";
    });
    const first = await builds(page);
    check(installed === "activated" && first.caches.length === 1,
          `the first visit installs the page for playing offline (${installed}, caches ${first.caches.join(", ")})`);
    // The browser offers to install it: nothing in its list of reasons not to, and each icon the
    // manifest names is a PNG of the size it states, a maskable one among them.
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    check(installabilityErrors.length === 0,
          `the browser finds the page installable (${installabilityErrors.map((e) => e.errorId).join(", ") || "no objection"})`);
    const manifest = JSON.parse(readFileSync(join(root, "manifest.webmanifest"), "utf8"));
    const icons = (manifest.icons || []).map((icon) => {
      const png = decodePng(readFileSync(join(root, icon.src)));
      return { ...icon, drawn: `${png.width}x${png.height}` };
    });
    check(icons.length > 0 && icons.every((i) => i.drawn === i.sizes) && ["192x192", "512x512"].every((s) => icons.some((i) => i.sizes === s)) &&
          icons.some((i) => i.purpose === "maskable"),
          `the manifest's icons are drawn at their sizes (${icons.map((i) => `${i.src} ${i.sizes} ${i.purpose}: ${i.drawn}`).join("; ")})`);

    await stop(server);
    const refused = await fetch(url).then(() => false, () => true);
    check(refused, "the server is gone");
    await page.reload();
    if (await pageUp(page, "with the server gone")) {
      const run = await playRun(page, cdp);
      check(run.runSeconds > 0.5 && run.songSeconds > 0.5,
            `with the server gone the page starts and plays its song (run ${run.runSeconds} s, song ${run.songSeconds} s)`);
    }

    // A new build served while a file still differs from the worker's list (a server halfway
    // through an update): its install fails, and the page stays on the build it has.
    markBuildTwo(root);
    appendFileSync(join(root, "beatskate.js"), "// a later change than the list\n");
    ({ server, url } = await serve(root, port));
    await page.reload();
    if (!(await pageUp(page, "while a build halfway served"))) return;
    const halfway = await nextInstall(page);
    const kept = await builds(page);
    check(halfway === "redundant" && kept.page === 1 && kept.program === 1 && kept.caches.length === 1 && kept.caches[0] === first.caches[0],
          `a build whose files differ from its list is not installed (${halfway}; page ${kept.page}, program ${kept.program}, ${kept.caches.join(", ")})`);

    // Served whole: installed in the background while the old build plays on; a reload, and
    // a second page opened meanwhile, are the old build whole (its page is still open).
    const buildTwo = execFileSync("python3", [join(repo, "scripts", "web_worker.py"), root], { encoding: "utf8" }).trim();
    const whole = await nextInstall(page);
    const during = await builds(page);
    check(whole === "installed" && during.page === 1 && during.program === 1,
          `a new build installs whole while the old one runs on (${whole}; page ${during.page}, program ${during.program})`);
    await page.reload();
    if (await pageUp(page, "a reload with a new build waiting")) {
      const reloaded = await builds(page);
      check(reloaded.page === 1 && reloaded.program === 1 && reloaded.caches.length === 2,
            `a reload while the old build's page is open stays the old build whole (page ${reloaded.page}, program ${reloaded.program})`);
    }
    const second = await context.newPage();
    second.on("pageerror", (e) => errors.push(`second page: ${e.message}`));
    await second.goto(url);
    if (await pageUp(second, "a second page")) {
      const both = await builds(second);
      check(both.page === 1 && both.program === 1,
            `a page opened while the old build runs elsewhere is the old build whole (page ${both.page}, program ${both.program})`);
    }

    // Every page closed, the server gone (the update came on an earlier visit): the next start
    // is the new build whole, the old build's cache deleted, and it plays. A closed page may
    // count as open for a moment: a start then is the old build whole, and a later one the new.
    // The browser takes the waiting build in only while no page is open, so each start after
    // the first waits a little longer with every page closed (a loaded machine is slow to).
    await stop(server);
    await second.close();
    await page.close();
    let after = null, starts = 0, last = null;
    while (starts < 8 && !(after && after.page === 2)) {
      if (last) await last.close();
      if (starts > 0) await new Promise((resolve) => setTimeout(resolve, 500 * starts));
      ++starts;
      last = await context.newPage();
      last.on("pageerror", (e) => errors.push(`page after the update: ${e.message}`));
      await last.goto(url);
      if (!(await pageUp(last, "after a new build installed"))) return;
      after = await builds(last);
      check(after.page === after.program, `each start is one build whole (page ${after.page}, program ${after.program})`);
    }
    check(after.page === 2 && after.program === 2 && after.controlled &&
          after.caches.length === 1 && after.caches[0] === `beatskate-${buildTwo}`,
          `the start after every old page closed is the new build whole, the old cache gone (page ${after.page}, ` +
          `program ${after.program}, caches ${after.caches.join(", ")}, after ${starts} start(s))`);
    const run = await playRun(last, await context.newCDPSession(last));
    check(run.songSeconds > 0.5, `the new build plays with the server gone (song ${run.songSeconds} s)`);
    check(errors.length === 0, `no error on the page while offline and updating${errors.length ? ": " + errors.join(" | ") : ""}`);
  } finally {
    if (context) await context.close();
    await stop(server);
    rmSync(profile, { recursive: true, force: true });
    rmSync(root, { recursive: true, force: true });
  }
}

function browserOptions(browserPath) {
  return {
    executablePath: browserPath,
    headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run"],
    viewport: kViewport,
    hasTouch: true,
  };
}

let chromium;

async function main() {
  const browserPath = which("chromium");
  if (!browserPath) {
    console.log("browser test skipped: no chromium on PATH (scripts/setup installs it)");
    process.exit(77);
  }
  if (!existsSync(join(options.root, "index.html"))) {
    console.log(`FAIL no page at ${options.root} (scripts/web builds it)`);
    process.exit(1);
  }
  ({ chromium } = await import("playwright-core"));
  const levelTwo = options.records ? desktopLevelTwo() : "";
  const { server, url } = await serve(options.root);
  const profile = mkdtempSync(join(tmpdir(), "beatskate-browser-"));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, browserOptions(browserPath));
    const page = context.pages()[0] || (await context.newPage());
    // The engine writes its error lines to the program's error output, which the page shows
    // as console warnings: both count.
    const errors = [];
    page.on("console", (m) => {
      if (m.type() === "error" || m.type() === "warning")
        errors.push(`console ${m.type()}: ${m.text()} (${m.location().url || "page"})`);
    });
    page.on("pageerror", (e) => errors.push(`page: ${e.message}`));
    // A request the reload cuts short is aborted, not failed.
    page.on("requestfailed", (r) => {
      if (r.failure()?.errorText !== "net::ERR_ABORTED") errors.push(`request: ${r.url()} ${r.failure()?.errorText}`);
    });
    page.on("response", (r) => { if (r.status() >= 400) errors.push(`response: ${r.status()} ${r.url()}`); });
    // The game pads the page sees: the test's own (none until it plugs one in).
    await page.addInitScript(() => {
      window.beatskatePads = [];
      navigator.getGamepads = () => window.beatskatePads;
    });
    // Every vibration the page asks for, passed on to the browser's own.
    await page.addInitScript(() => {
      const own = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
      window.beatskateVibrations = [];
      navigator.vibrate = (pattern) => { window.beatskateVibrations.push(pattern); return own ? own(pattern) : true; };
    });
    const cdp = await context.newCDPSession(page);

    const loadStart = Date.now();
    await page.goto(url);
    if (!(await waitFor(page, "the page ready", () => window.beatskate && window.beatskate.ready, 90))) return;
    if (!(await waitFor(page, "a first frame", () => window.beatskate.state().frames > 0, 30))) return;
    notes.push(`load to first frame ${((Date.now() - loadStart) / 1000).toFixed(1)} s`);
    const first = await state(page);
    check(first.level === 1, `a fresh profile starts at level 1 (level ${first.level})`);

    const box = await page.locator("canvas").first().boundingBox();
    const scale = Math.min(box.width / kReference.width, box.height / kReference.height);
    const centre = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const startControl = { x: centre.x, y: box.y + box.height - kStartFromBottom * scale };

    await new Promise((r) => setTimeout(r, 500));
    const shot = await page.screenshot({ clip: box });
    if (options.screenshot) writeFileSync(options.screenshot, shot);
    const colours = distinctColours(decodePng(shot));
    check(colours >= kMinColours, `the canvas shows a drawn frame (${colours} colours)`);

    await settingsInThePage(page, cdp);

    // The song may still be on its way: the start control starts a run only once it is there.
    const startScreen = first.screen;
    let started = false;
    for (let i = 0; i < 60 && !started; ++i) {
      await tap(cdp, startControl);
      await new Promise((r) => setTimeout(r, 500));
      const s = await state(page);
      started = s.screen !== startScreen && s.runSeconds > 0;
    }
    if (!check(started, "tapping the start control starts a run")) return;
    const t0 = (await state(page)).runSeconds;
    await new Promise((r) => setTimeout(r, 1500));
    const t1 = (await state(page)).runSeconds;
    check(t1 - t0 > 0.5, `the run advances (run time ${t0.toFixed(2)} -> ${t1.toFixed(2)} s)`);

    // The page's sound goes out through a limiter: two loud tones summed with the song into
    // OpenAL's output gain come out of it under full scale.
    const mix = await page.evaluate(async () => {
      const c = typeof AL !== "undefined" ? AL.currentCtx : null;
      if (!c || !(c.beatskateLimiter instanceof DynamicsCompressorNode)) return { limiter: false };
      const ac = c.audioCtx;
      const probe = ac.createAnalyser();
      probe.fftSize = 4096;
      c.beatskateLimiter.connect(probe);
      const tones = [220, 331].map((hz) => {
        const o = ac.createOscillator(), g = ac.createGain();
        o.frequency.value = hz;
        g.gain.value = 0.9;
        o.connect(g).connect(c.gain);
        o.start();
        return o;
      });
      await new Promise((r) => setTimeout(r, 400));
      const samples = new Float32Array(probe.fftSize);
      probe.getFloatTimeDomainData(samples);
      tones.forEach((o) => o.stop());
      c.beatskateLimiter.disconnect(probe);
      let peak = 0;
      for (const v of samples) peak = Math.max(peak, Math.abs(v));
      return { limiter: true, running: ac.state === "running", peak };
    });
    if (check(mix.limiter, "the page's sound goes out through a limiter") && mix.running)
      check(mix.peak > 0.3 && mix.peak < 1.0, `loud sounds together stay under full scale (peak ${mix.peak.toFixed(3)})`);
    else if (mix.limiter) notes.push("the audio context is not running: the limiter's output was not measured");

    const swayBefore = await state(page);
    await drag(cdp, centre, { x: centre.x + 90, y: centre.y }, 6, 150);
    const right = await state(page);
    await drag(cdp, centre, { x: centre.x - 180, y: centre.y }, 12, 150);
    const left = await state(page);
    check(right.sway > swayBefore.sway && left.sway < right.sway,
          `the sway follows the drag (${swayBefore.sway.toFixed(2)} -> right ${right.sway.toFixed(2)} -> left ${left.sway.toFixed(2)})`);
    check(right.x > swayBefore.x && left.x < right.x,
          `the skater moves to the drag side (x ${swayBefore.x.toFixed(2)} -> ${right.x.toFixed(2)} -> ${left.x.toFixed(2)})`);

    // Keys: the right arrow held for half a second sways to the right edge; a game pad (the
    // page's Gamepad API, faked here) with its stick full left brings it back to the left edge.
    await page.keyboard.down("ArrowRight");
    await new Promise((r) => setTimeout(r, 500));
    await page.keyboard.up("ArrowRight");
    const keyed = await state(page);
    check(keyed.sway > 0.95, `the right arrow held sways right (${left.sway.toFixed(2)} -> ${keyed.sway.toFixed(2)})`);
    await page.evaluate(() => { window.beatskatePads = [{ connected: true, axes: [-1, 0], buttons: [] }]; });
    await new Promise((r) => setTimeout(r, 500));
    await page.evaluate(() => { window.beatskatePads = []; });
    const padded = await state(page);
    check(padded.sway < 0.05, `a game pad's stick held left sways left (${keyed.sway.toFixed(2)} -> ${padded.sway.toFixed(2)})`);

    // Every cube caught and the obstacle that ends a run vibrate; one of them comes soon.
    const hit = await page.waitForFunction(() => window.beatskateVibrations.length > 0, null,
                                           { timeout: 20000, polling: 100 }).then(() => true, () => false);
    const vibrations = await page.evaluate(() => window.beatskateVibrations);
    check(hit && vibrations.every((p) => p === 70),
          `each hit vibrates for 70 ms (${JSON.stringify(vibrations)}, score ${(await state(page)).score})`);

    // The game saves its records when it comes back from a pause (the page shown again); the
    // store writes them at the end of the next frame.
    await hideAndShow(page);
    const saved = await storedValues(page);
    check(saved !== null && ["GameData", "PlayerData", "ModelData"].every((k) => isRecordStream(saved[k])),
          `coming back to the page saves the records to local storage (${saved ? Object.keys(saved).join(", ") : "nothing"})`);

    if (levelTwo) {
      // The desktop's stored record of level 2, put where the page keeps its save.
      await page.evaluate(([key, value]) => {
        const doc = JSON.parse(window.localStorage.getItem(key));
        doc.values.GameData = value;
        window.localStorage.setItem(key, JSON.stringify(doc));
      }, [kStorageKey, levelTwo]);
      await page.reload();
      if (await waitFor(page, "the page ready after a reload", () => window.beatskate && window.beatskate.ready, 90)) {
        await waitFor(page, "a frame after the reload", () => window.beatskate.state().frames > 0, 30);
        const again = await state(page);
        check(again.level === 2, `after a reload the page reads the desktop's level-2 record (level ${again.level})`);
        await hideAndShow(page);
        const resaved = await storedValues(page);
        check(resaved !== null && resaved.GameData === levelTwo,
              "the page saves level 2 as the very text the desktop stores");
      }
    }

    // A full local storage: the save is refused with one line saying why, the old save stays,
    // and once there is room again the next save goes through.
    const placeholder = JSON.stringify({ format: "beatskate-prefs", version: 1, values: {} });
    const fillers = await page.evaluate(([key, small]) => {
      window.localStorage.setItem(key, small);  // smaller than the page's next save
      let count = 0;
      for (let size = 1 << 22; size >= 1;) {
        try {
          window.localStorage.setItem(`beatskate-test-filler-${count}`, "x".repeat(size));
          ++count;
        } catch {
          size >>= 1;
        }
      }
      return count;
    }, [kStorageKey, placeholder]);
    const errorsBefore = errors.length;
    await hideAndShow(page);
    const refusals = errors.splice(errorsBefore);
    check(refusals.length === 1 && /storage key "beatskate-prefs" not saved: .*QuotaExceededError/.test(refusals[0]),
          `a save into a full storage says why in one line (${refusals.join(" | ") || "no line"})`);
    check((await page.evaluate((key) => window.localStorage.getItem(key), kStorageKey)) === placeholder,
          "a refused save leaves the stored save as it was");
    await page.evaluate((n) => {
      for (let i = 0; i < n; ++i) window.localStorage.removeItem(`beatskate-test-filler-${i}`);
    }, fillers);
    // The store tries again after its back-off wait (a second after the failure).
    await page.waitForFunction(([key, small]) => window.localStorage.getItem(key) !== small,
                               [kStorageKey, placeholder], { timeout: 10000, polling: 100 }).catch(() => {});
    const after = await storedValues(page);
    check(after !== null && after.GameData === (levelTwo || after.GameData) && isRecordStream(after.PlayerData),
          "with room again the next save goes through");

    // A song picked on the song list: the page decodes it, the game imports it stage by stage,
    // and its card is there to play at once. A file without a beat is refused in one sentence.
    await pickSongs(page, cdp, box, scale);
    await removeSong(page, cdp, box, scale);

    // Practice from a section, after a reload (the start screen).
    await page.reload();
    if (await waitFor(page, "the page ready for a practice", () => window.beatskate && window.beatskate.ready, 90)) {
      await waitFor(page, "a frame before the practice", () => window.beatskate.state().frames > 0, 30);
      await practise(page, cdp);
    }

    check(errors.length === 0, `no error in the console${errors.length ? ": " + errors.join(" | ") : ""}`);
    await damagedTables(page, errors);
  } finally {
    if (context) await context.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
  await offlineAndUpdate(browserPath);
}

try {
  await main();
} catch (e) {
  check(false, `the test ran to the end (${e.stack || e})`);
}
for (const n of notes) console.log(`note ${n}`);
console.log(failures.length === 0 ? "browser test passed" : `browser test failed: ${failures.length} check(s)`);
process.exit(failures.length === 0 ? 0 : 1);
