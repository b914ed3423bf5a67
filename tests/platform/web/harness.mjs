// What every browser test shares: the page served from the web build, Debian's chromium
// through puppeteer-core, the native build's expectations, and the ways to give input
// and to read the canvas back.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { startServer } from '../../../tools/serve-web.mjs';

export const SITE = process.env.GOOIBAK_WEB_SITE;
const EXPECTED = process.env.GOOIBAK_EXPECTED;
const CHROMIUM = process.env.GOOIBAK_CHROMIUM || '/usr/bin/chromium';
if (!SITE || !EXPECTED) throw new Error('GOOIBAK_WEB_SITE and GOOIBAK_EXPECTED must name the page and the expectations');
if (!fs.existsSync(path.join(SITE, 'index.html'))) throw new Error(`no web build in ${SITE}: run make web`);

export const expectations = JSON.parse(fs.readFileSync(path.join(EXPECTED, 'expectations.json'), 'utf8'));
const { width: WIDTH, height: HEIGHT, cellWidth: CELL_W, cellHeight: CELL_H } = expectations;
const COLUMNS = WIDTH / CELL_W;
const ROWS = HEIGHT / CELL_H;
const POLL_MS = 50;

export function scenario(name) {
  const s = expectations.scenarios[name];
  if (!s) throw new Error(`no scenario ${name}`);
  return { name, ...s };
}

// Runs before every page script: counts the canvas's pictures (the puts of one task make
// one), with their moments and the pixels each put, and logs every change the page
// schedules on an oscillator's frequency or a gain, with its audio time.
function instrumentPage() {
  window.__gooibak = { puts: 0, putTimes: [], putPixels: [], audio: [] };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  let picture = null;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const g = window.__gooibak;
    if (picture === null) {
      g.puts += 1;
      g.putTimes.push(performance.now());
      g.putPixels.push(0);
      picture = g.puts;
      queueMicrotask(() => { picture = null; });
    }
    const [image, , , x = 0, y = 0, w = image.width, h = image.height] = args;
    g.putPixels[g.puts - 1] += Math.max(0, Math.min(w, image.width - x)) * Math.max(0, Math.min(h, image.height - y));
    return put.apply(this, args);
  };
  const tag = (create, param, kind) => function (...args) {
    const node = create.apply(this, args);
    node[param].__kind = kind;
    return node;
  };
  // The page's audio contexts, to see them sleep and wake.
  window.__gooibak.contexts = [];
  window.__gooibak.audioStates = [];
  const RealContext = window.AudioContext;
  window.AudioContext = class extends RealContext {
    constructor(...args) {
      super(...args);
      window.__gooibak.contexts.push(this);
      this.addEventListener('statechange', () => window.__gooibak.audioStates.push({ state: this.state, at: performance.now() }));
    }
  };
  // What the live region says, every line as it comes: its Dutch and its English.
  window.__gooibak.spoken = [];
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver((changes) => {
      for (const change of changes) {
        for (const line of change.addedNodes) {
          const dutch = line.querySelector('[lang=nl]');
          const english = line.querySelector('[lang=en]');
          window.__gooibak.spoken.push({ dutch: dutch ? dutch.textContent : '', english: english ? english.textContent : '' });
        }
      }
    }).observe(document.getElementById('spoken'), { childList: true });
  });
  const proto = BaseAudioContext.prototype;
  proto.createOscillator = tag(proto.createOscillator, 'frequency', 'frequency');
  proto.createGain = tag(proto.createGain, 'gain', 'gain');
  const set = AudioParam.prototype.setValueAtTime;
  AudioParam.prototype.setValueAtTime = function (value, time) {
    if (this.__kind) window.__gooibak.audio.push({ kind: this.__kind, value, time });
    return set.call(this, value, time);
  };
}

// The page's server and a browser; `prefix` puts the page on a path of its own, `site`
// serves another folder.
export async function start({ prefix = '/', site = SITE } = {}) {
  const { server, url } = await startServer(site, 0, { prefix });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gooibak-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, pipe: true });
  return {
    url,
    browser,
    server,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The shapes of screen the page is laid out for, by name: phones on their side and
// upright, with the browser's bars and without (a phone is touch alone, three device
// pixels to a CSS pixel), a tablet and a desktop.
const PHONES_ON_THEIR_SIDE = [[640, 304], [640, 360], [844, 340], [844, 390], [568, 320], [320, 240]];
export const VIEWPORTS = {
  tablet: { width: 1024, height: 768 },
  desktop: { width: 1280, height: 800 },
};
for (const [long, short] of PHONES_ON_THEIR_SIDE) {
  for (const [width, height] of [[long, short], [short, long]]) {
    VIEWPORTS[`phone-${width}x${height}`] = { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  }
}

// A fresh page on the scenario's URL options; `console` collects the console's lines.
export async function openPage(session, s, { touch = false, viewport = { width: 1000, height: 700, hasTouch: touch } } = {}) {
  const page = await session.browser.newPage();
  await page.setViewport(viewport);
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(m.text()));
  page.on('pageerror', (e) => page.consoleLines.push(`pageerror: ${e.message}`));
  await page.evaluateOnNewDocument(instrumentPage);
  await page.goto(session.url + s.query);
  return page;
}

// A fresh page, once it stands on the rules page asking who begins.
export async function openAtFirstQuestion(session, s, options = {}) {
  const page = await openPage(session, s, options);
  await waitForPicture(page, scenario('pages'), 'rules', 10000);
  return page;
}

const pictures = new Map();
function picture(s, checkpoint, phase) {
  const file = path.join(EXPECTED, `${s.name}.${checkpoint}.${phase}.rgba`);
  if (!pictures.has(file)) pictures.set(file, fs.existsSync(file) ? fs.readFileSync(file) : null);
  return pictures.get(file);
}

function cellBytes(pixels, row, column) {
  const out = Buffer.alloc(CELL_W * CELL_H * 4);
  for (let y = 0; y < CELL_H; ++y) {
    const start = (((row - 1) * CELL_H + y) * WIDTH + (column - 1) * CELL_W) * 4;
    pixels.copy(out, y * CELL_W * 4, start, start + CELL_W * 4);
  }
  return out;
}

// The canvas as 720 x 400 RGBA; with `cells`, only those cells are read (the rest stays
// zero), which keeps the page's own work small while it plays.
async function canvasPixels(page, cells = []) {
  const data = await page.evaluate((wanted, cw, ch) => {
    const context = document.getElementById('screen').getContext('2d');
    const { width, height } = context.canvas;
    const parts = wanted.length === 0 ? [context.getImageData(0, 0, width, height).data]
      : wanted.map(([row, column]) => context.getImageData((column - 1) * cw, (row - 1) * ch, cw, ch).data);
    let text = '';
    for (const part of parts) {
      for (let i = 0; i < part.length; i += 0x8000) text += String.fromCharCode.apply(null, part.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }, cells, CELL_W, CELL_H);
  const read = Buffer.from(data, 'base64');
  if (cells.length === 0) return read;
  const pixels = Buffer.alloc(WIDTH * HEIGHT * 4);
  const cellBytesCount = CELL_W * CELL_H * 4;
  cells.forEach(([row, column], k) => {
    for (let y = 0; y < CELL_H; ++y) {
      const from = k * cellBytesCount + y * CELL_W * 4;
      read.copy(pixels, (((row - 1) * CELL_H + y) * WIDTH + (column - 1) * CELL_W) * 4, from, from + CELL_W * 4);
    }
  });
  return pixels;
}

// The cells of the checkpoint that the canvas shows in neither blink phase (or not in
// the one phase asked for).
function mismatches(pixels, s, checkpoint, phase) {
  const on = phase === 'off' ? picture(s, checkpoint.name, 'off') : picture(s, checkpoint.name, 'on');
  const off = phase ? null : picture(s, checkpoint.name, 'off');
  const cells = checkpoint.cells.length > 0 ? checkpoint.cells : allCells();
  return cells.filter(([row, column]) => {
    const shown = cellBytes(pixels, row, column);
    return !shown.equals(cellBytes(on, row, column)) && !(off && shown.equals(cellBytes(off, row, column)));
  });
}

function allCells() {
  const cells = [];
  for (let row = 1; row <= ROWS; ++row) for (let column = 1; column <= COLUMNS; ++column) cells.push([row, column]);
  return cells;
}

export function checkpoint(s, name) {
  const c = s.checkpoints.find((k) => k.name === name);
  if (!c) throw new Error(`no checkpoint ${name} in ${s.name}`);
  return c;
}

// Waits until the canvas shows the checkpoint's picture, in either blink phase, at its
// cells; fails with the cells that still differ.
export async function waitForPicture(page, s, name, timeoutMs = 15000, phase = undefined) {
  const c = checkpoint(s, name);
  const until = Date.now() + timeoutMs;
  let wrong = [];
  for (;;) {
    wrong = mismatches(await canvasPixels(page, c.cells), s, c, phase);
    if (wrong.length === 0) return;
    if (Date.now() > until) break;
    await new Promise((r) => setTimeout(r, POLL_MS));
  }
  const shown = wrong.slice(0, 12).map(([r, k]) => `${r},${k}`).join(' ');
  throw new Error(`${s.name}/${name}${phase ? ` (${phase})` : ''}: ${wrong.length} cells differ from the native picture (${shown})`);
}

// Whether the checkpoint's picture blinks at all.
export function blinks(s, name) {
  return picture(s, name, 'off') !== null;
}

// Whether the canvas shows the checkpoint's picture right now.
export async function showsPicture(page, s, name) {
  const c = checkpoint(s, name);
  return mismatches(await canvasPixels(page, c.cells), s, c).length === 0;
}

// The middle of a text cell on the page.
export async function cellCentre(page, row, column) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: rect.left + (column - 0.5) * rect.width / COLUMNS, y: rect.top + (row - 0.5) * rect.height / ROWS };
}

// Gives one step of a scenario as its method does: keys, on-screen keys, mouse or touch.
export async function give(page, s, step) {
  if (step.key !== undefined) {
    if (s.method === 'buttons' || s.method === 'taps') {
      await page.click(`#game button[data-key="${step.key}"]`);
    } else {
      await page.keyboard.press(step.key);
    }
    return;
  }
  const [row, column] = step.move || step.click;
  const { x, y } = await cellCentre(page, row, column);
  if (step.move) {
    await page.mouse.move(x, y, { steps: 4 });
  } else if (s.method === 'taps') {
    await page.touchscreen.tap(x, y);
  } else {
    await page.mouse.click(x, y);
  }
}

// Plays the scenario's steps, each followed by the picture the native build showed while
// it waited for the next; the program's end (the last "n") brings the page's end line.
export async function playScenario(page, s, { from = 0, upTo = s.steps.length, timeoutMs = 15000 } = {}) {
  for (let i = from; i < upTo; ++i) {
    await give(page, s, s.steps[i]);
    if (s.checkpoints.some((c) => c.name === `step${i}`)) await waitForPicture(page, s, `step${i}`, timeoutMs);
  }
}

export async function endLineShown(page, timeoutMs = 10000) {
  await page.waitForSelector('#ended:not([hidden])', { timeout: timeoutMs });
  return page.evaluate(() => ({
    text: document.querySelector('#ended p').textContent.trim(),
    gameHidden: document.getElementById('game').hidden,
    focused: document.activeElement && document.activeElement.id,
  }));
}

// The page's buttons that can be pressed now, with their boxes in CSS pixels.
export async function shownButtons(page) {
  return page.evaluate(() => [...document.querySelectorAll('#game button')]
    .filter((b) => !b.hidden && b.checkVisibility({ visibilityProperty: true }))
    .map((b) => {
      const r = b.getBoundingClientRect();
      return { key: b.dataset.key || null, id: b.id, name: b.textContent.replace(/\s+/g, ' ').trim(),
               x: r.left, y: r.top, width: r.width, height: r.height };
    }));
}

// The keys a question's buttons should offer: each of its keys, but one for each
// meaning (the screen's aliases, y for j, n for g and q for s, are the keyboard's).
const ALIAS_OF = { y: 'j', n: 'g', q: 's' };
export function offeredKeys(question) {
  return [...question].filter((k) => !(ALIAS_OF[k] && question.includes(ALIAS_OF[k]))).sort();
}

// Everything the live region has said so far.
export async function spokenLines(page) {
  return page.evaluate(() => window.__gooibak.spoken);
}
