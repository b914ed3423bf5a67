#!/usr/bin/env node
// Figures of the web page, in Debian's chromium (headless) against the page served from
// the web build (make web):
//   - the bytes the page transfers, gzip-compressed as the server sends them (goal: under 300 KB);
//   - the time from navigation to the title page (goal: within 100 ms of the
//     calibration's 1.1 s);
//   - the page's main-thread tasks while the game waits for a key, on the rules page and on
//     the board (goal: no task at all in 10 s), from a trace and the performance metrics;
//   - the blink of a won game: how far each switch of its phases comes from 16 frames of
//     70 Hz after the one before (goal: within 30 ms);
//   - the whole renderer process (every thread, from /proc: CPU time and context switches)
//     waiting at the board after the first key (goal: 0 CPU, at most 0.2 wakeups a second)
//     and during a drop (goal: at most the window back end's 4 % of a core), beside a
//     control page that any browser pays for: a static canvas of the same size, and the
//     same canvas changing one cell 20 times a second, as a drop does; and how long the
//     page's audio takes to wake from its sleep at the key of a move (goal: 5 ms, the
//     native first click's margin).
// Exit status 1 when a goal is missed.
//
//   node bench/web-figures.mjs [--build build] [--site build-web/site] [--seconds 10] [--runs 5]
// The time to the title page is the median of `runs` fresh pages.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CLOCK_TICKS, loadHarness, option, rendererOf, threadsOf } from './web-bench.mjs';

const seconds = Number(option('seconds', 10));
const runs = Number(option('runs', 5));
const GOALS = { bytes: 300 * 1024, titleLateMs: 100, idleTasks: 0, blinkOffMs: 30, idleCpuPercent: 0.1,
  idleWakeups: 0.2, dropCpuPercent: 4, wakeMs: 5 };
const DROP_SECONDS = 5;  // a stone into column 8 takes 5.4 s
const SETTLE_MS = 2000;  // from a picture to the stretches measured after it
const BLINK_PHASE_MS = 16000 / 70;
const CALIBRATION_MS = 1099;

const { start, scenario, waitForPicture, showsPicture, give, openAtFirstQuestion, playScenario, cleanUp } =
  await loadHarness();

// What the page's own code makes its renderer do: timers, script, events, frames.
const PAGE_WORK = new Set(['TimerFire', 'FunctionCall', 'EventDispatch', 'FireAnimationFrame', 'EvaluateScript',
  'v8.callFunction', 'Paint', 'UpdateLayoutTree', 'Layout']);

// The main-thread tasks of the page's renderer in a trace of `ms` milliseconds: all of
// them, with where they come from, and those that run any of the page's own work; and the
// renderer's own count of task time over the same stretch.
async function idleTasks(page, client, pageUrl, ms) {
  const metric = async () => (await client.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await metric();
  await page.tracing.start({ categories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline'] });
  await new Promise((r) => setTimeout(r, ms));
  const events = JSON.parse(Buffer.from(await page.tracing.stop()).toString('utf8')).traceEvents;
  const metricMs = ((await metric()) - before) * 1000;
  const started = events.find((e) => e.name === 'TracingStartedInBrowser');
  const frame = started.args.data.frames.find((f) => f.url.startsWith(pageUrl));
  const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' && e.pid === frame.processId);
  const onMain = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X');
  const tasks = onMain.filter((e) => e.name === 'RunTask');
  const inside = (task, e) => e.ts >= task.ts && e.ts < task.ts + (task.dur || 0);
  const pageTasks = tasks.filter((t) => onMain.some((e) => PAGE_WORK.has(e.name) && inside(t, e)));
  const sources = new Map();
  for (const e of onMain) {
    if (e.name !== 'ThreadControllerImpl::RunTask') continue;
    const where = `${e.args.src_func} (${path.basename(e.args.src_file || '?')})`;
    sources.set(where, (sources.get(where) || 0) + 1);
  }
  return {
    tasks: tasks.length,
    taskMs: tasks.reduce((sum, e) => sum + (e.dur || 0), 0) / 1000,
    pageTasks: pageTasks.length,
    sources: [...sources].map(([where, n]) => `${n} x ${where}`).join(', '),
    metricMs,
  };
}

// The renderer over `ms` of wall time: its CPU as a share of one core, its wakeups a
// second, and the threads that woke, most first.
async function rendererStretch(pid, ms) {
  const before = threadsOf(pid);
  const start = performance.now();
  await new Promise((r) => setTimeout(r, ms));
  const after = threadsOf(pid);
  const wall = (performance.now() - start) / 1000;
  let ticks = 0;
  let switches = 0;
  const woke = new Map();
  for (const [tid, t] of after) {
    const b = before.get(tid) || { ticks: 0, switches: 0 };
    ticks += t.ticks - b.ticks;
    switches += t.switches - b.switches;
    if (t.switches === b.switches) continue;
    const sum = woke.get(t.name) || { switches: 0, ticks: 0 };
    woke.set(t.name, { switches: sum.switches + t.switches - b.switches, ticks: sum.ticks + t.ticks - b.ticks });
  }
  const share = (n) => `${(n / CLOCK_TICKS / wall * 100).toFixed(1)} %`;
  return {
    cpuPercent: ticks / CLOCK_TICKS / wall * 100,
    wakeups: switches / wall,
    threads: [...woke].sort((a, b) => b[1].switches - a[1].switches).slice(0, 6)
      .map(([name, n]) => `${name} ${n.switches} (${share(n.ticks)})`).join(', ') || 'none',
  };
}

function stretchReport(what, r, goals = {}) {
  const cpuOk = goals.cpu === undefined || r.cpuPercent <= goals.cpu;
  const wakeupsOk = goals.wakeups === undefined || r.wakeups <= goals.wakeups;
  report(`${what}: CPU`, `${r.cpuPercent.toFixed(2)} %`, goals.cpu === undefined ? '(control)' : `<= ${goals.cpu} %`, cpuOk);
  report(`${what}: wakeups`, `${r.wakeups.toFixed(1)}/s`, goals.wakeups === undefined ? '(control)' : `<= ${goals.wakeups}/s`,
    wakeupsOk);
  console.log(`  threads that woke: ${r.threads}`);
}

// The control: a canvas of the game's size, shown as large, with nothing of the game.
const CONTROL_PAGE = `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>control</title>
<style>html, body { margin: 0; background: #000; } canvas { width: 808px; image-rendering: pixelated; }</style></head>
<body><canvas width="720" height="400"></canvas><script>
  const context = document.querySelector('canvas').getContext('2d');
  const picture = context.createImageData(720, 400);
  for (let i = 0; i < picture.data.length; i += 4) picture.data.set([0, 0, 170, 255], i);
  context.putImageData(picture, 0, 0);
  // One cell that moves along a row, 20 pictures a second, as a stone travels.
  window.animate = () => {
    let column = 0;
    setInterval(() => {
      for (let y = 80; y < 96; ++y) for (let x = column * 9; x < column * 9 + 9; ++x) picture.data[(y * 720 + x) * 4] ^= 255;
      context.putImageData(picture, 0, 0, column * 9, 80, 9, 16);
      column = (column + 1) % 80;
    }, 50);
  };
</script></body></html>
`;

// Notes the moments of the keys and of the page's audio starting to run, to see how long
// the audio takes to wake from its sleep.
function audioWakes() {
  window.__audioRunning = [];
  const RealContext = window.AudioContext;
  window.AudioContext = class extends RealContext {
    constructor(...args) {
      super(...args);
      this.addEventListener('statechange', () => {
        if (this.state === 'running') window.__audioRunning.push(performance.now());
      });
    }
  };
  document.addEventListener('keydown', () => { window.__lastKey = performance.now(); }, true);
}

// Notes the moment of the page's first picture.
function firstPicture() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (window.__firstPicture === undefined) window.__firstPicture = performance.now();
    return put.apply(this, args);
  };
}

let failed = false;
const report = (what, value, goal, ok) => {
  console.log(`${what.padEnd(44)} ${value.padStart(14)}   goal ${goal}${ok ? '' : '   MISSED'}`);
  if (!ok) failed = true;
};

function idleReport(where, idle) {
  report(`page's tasks waiting for a key, ${where}, ${seconds} s`, `${idle.pageTasks}`, 'none', idle.pageTasks <= GOALS.idleTasks);
  console.log(`  all main-thread tasks of the renderer: ${idle.tasks}, ${idle.taskMs.toFixed(1)} ms (Performance.getMetrics: ` +
    `${idle.metricMs.toFixed(1)} ms); from the browser itself: ${idle.sources}`);
}

const session = await start();
try {
  const pages = scenario('pages');
  const page = await session.browser.newPage();
  await page.setViewport({ width: 1000, height: 700 });
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  await client.send('Performance.enable');
  const transfers = new Map();
  client.on('Network.responseReceived', (e) => transfers.set(e.requestId, { url: e.response.url, bytes: 0 }));
  client.on('Network.loadingFinished', (e) => {
    if (transfers.has(e.requestId)) transfers.get(e.requestId).bytes = e.encodedDataLength;
  });
  await page.evaluateOnNewDocument(firstPicture);
  await page.evaluateOnNewDocument(audioWakes);
  await page.goto(session.url);
  await page.waitForFunction(() => window.__firstPicture !== undefined, { timeout: 10000 });
  const titleMs = await page.evaluate(() => window.__firstPicture);
  const isTitle = await showsPicture(page, pages, 'title');
  const titleTimes = [titleMs];
  for (let run = 1; run < runs; ++run) {
    const again = await session.browser.newPage();
    await again.evaluateOnNewDocument(firstPicture);
    await again.goto(session.url);
    await again.waitForFunction(() => window.__firstPicture !== undefined, { timeout: 10000 });
    titleTimes.push(await again.evaluate(() => window.__firstPicture));
    await again.close();
  }
  titleTimes.sort((a, b) => a - b);
  const medianTitleMs = titleTimes[Math.floor(titleTimes.length / 2)];

  await waitForPicture(page, pages, 'rules', 10000);
  const bytes = [...transfers.values()].reduce((sum, t) => sum + t.bytes, 0);
  for (const t of transfers.values()) console.log(`  ${t.url.replace(session.url, '/')}: ${t.bytes} bytes`);
  report('bytes transferred (gzip)', `${bytes} B`, '< 300 KB', bytes < GOALS.bytes);
  report(`navigation to the title page, median of ${runs}`, `${medianTitleMs.toFixed(0)} ms`,
    `<= ${CALIBRATION_MS + GOALS.titleLateMs} ms`, isTitle && medianTitleMs - CALIBRATION_MS <= GOALS.titleLateMs);
  console.log(`  every run: ${titleTimes.map((t) => t.toFixed(0)).join(', ')} ms`);
  if (!isTitle) console.log('  the first picture was not the title page');

  await new Promise((r) => setTimeout(r, 500));
  idleReport('rules page', await idleTasks(page, client, session.url, seconds * 1000));

  // The whole renderer, after the first key has started the page's audio: the first
  // stretch, then one as long again three times over, where the browser's script engine
  // tidies its memory after the game's start (a static page gets the same).
  const renderer = await rendererOf(page, session.url);
  await give(page, pages, pages.steps[0]);
  await waitForPicture(page, pages, 'step0');
  await new Promise((r) => setTimeout(r, SETTLE_MS));
  stretchReport(`renderer at the board, ${seconds} s`, await rendererStretch(renderer, seconds * 1000),
    { cpu: GOALS.idleCpuPercent, wakeups: GOALS.idleWakeups });
  stretchReport(`renderer at the board, the next ${3 * seconds} s`, await rendererStretch(renderer, 3 * seconds * 1000));
  idleReport('board with the mouse', await idleTasks(page, client, session.url, seconds * 1000));
  const asleep = await page.evaluate(() => window.__audioRunning.length);
  await page.keyboard.press('8');
  stretchReport(`renderer during a drop, ${DROP_SECONDS} s`, await rendererStretch(renderer, DROP_SECONDS * 1000),
    { cpu: GOALS.dropCpuPercent });
  const wake = await page.evaluate((n) => (window.__audioRunning.length > n ? window.__audioRunning[n] - window.__lastKey : -1), asleep);
  report('audio awake after the key of a move', wake < 0 ? 'never' : `${wake.toFixed(1)} ms`,
    `<= ${GOALS.wakeMs} ms`, wake >= 0 && wake <= GOALS.wakeMs);
  await new Promise((r) => setTimeout(r, 15000));  // the rest of both drops

  // The control: while a stone drops, the same measurement sees the page's timers at work.
  await page.keyboard.press('4');
  const dropping = await idleTasks(page, client, session.url, 2000);
  report('control: page\'s tasks while a stone drops, 2 s', `${dropping.pageTasks}`, 'many', dropping.pageTasks > 10);
  await page.close();

  // What any page with a canvas pays in the same browser.
  const controlSite = fs.mkdtempSync(path.join(os.tmpdir(), 'gooibak-control-'));
  fs.writeFileSync(path.join(controlSite, 'index.html'), CONTROL_PAGE);
  const controlSession = await start({ site: controlSite });
  try {
    const control = await controlSession.browser.newPage();
    await control.setViewport({ width: 1000, height: 700 });
    await control.goto(controlSession.url);
    const controlRenderer = await rendererOf(control, controlSession.url);
    await new Promise((r) => setTimeout(r, SETTLE_MS));
    stretchReport(`control: a static canvas, ${seconds} s`, await rendererStretch(controlRenderer, seconds * 1000));
    stretchReport(`control: a static canvas, the next ${3 * seconds} s`,
      await rendererStretch(controlRenderer, 3 * seconds * 1000));
    await control.evaluate(() => window.animate());
    stretchReport(`control: one cell 20 times a second, ${DROP_SECONDS} s`,
      await rendererStretch(controlRenderer, DROP_SECONDS * 1000));
  } finally {
    await controlSession.close();
    fs.rmSync(controlSite, { recursive: true, force: true });
  }

  // A won game played with keys up to its last question, then its blink for `seconds`.
  const won = scenario('keys');
  const wonPage = await openAtFirstQuestion(session, won);
  await playScenario(wonPage, won, { timeoutMs: 20000, upTo: won.steps.length - 1 });
  await waitForPicture(wonPage, won, `step${won.steps.length - 2}`, 2000, 'on');
  const before = await wonPage.evaluate(() => window.__gooibak.putTimes.length);
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const times = (await wonPage.evaluate(() => window.__gooibak.putTimes)).slice(before);
  const offBy = times.slice(1).map((t, i) => Math.abs(t - times[i] - BLINK_PHASE_MS));
  const worst = Math.max(...offBy);
  report(`blink switches of a won game, ${seconds} s, worst`, `${worst.toFixed(1)} ms off`,
    `within ${GOALS.blinkOffMs} ms`, offBy.length > 0 && worst <= GOALS.blinkOffMs);
  console.log(`  ${offBy.length} switches, ${(offBy.reduce((a, b) => a + b, 0) / Math.max(1, offBy.length)).toFixed(1)} ms ` +
    `off on average, against ${BLINK_PHASE_MS.toFixed(1)} ms`);
} finally {
  await session.close();
  cleanUp();
}
process.exit(failed ? 1 : 0);
