#!/usr/bin/env node
// The web page's cost over a game's drops, against a bare canvas that draws the same: the
// whole renderer process (every thread, from /proc) while a won game is played with keys
// from its first move to its last question, with the sound on and with it off (?g), each
// beside a control page (bench/web-control/) that puts the rectangles that game put at
// the moments it put them, and does nothing else (the sound sets the drops' pace: each
// game has a control of its own, recorded first). In each round a game and its control
// run at the same time, each in a browser of its own, so that both meet the same load of
// the machine; the rounds of the two games alternate, and a ratio is the median of its
// rounds'. Goals: the page at most 1.2 x its control's CPU with the sound on, 1.1 x with
// it off, and with the sound off the page's audio never runs.
//
// The driver waits inside the page (for the next question, for the replay's end), never
// by polling it: a poll over DevTools costs the renderer more than what is measured.
//
//   node bench/web-drop-cpu.mjs [--build build] [--site build-web/site] [--rounds 5]
import path from 'node:path';
import { CLOCK_TICKS, loadHarness, option, processTicks, rendererOf, root, threadsOf } from './web-bench.mjs';

const rounds = Number(option('rounds', 5));
const GOALS = { soundOn: 1.2, soundOff: 1.1 };
const VIEWPORT = { width: 1000, height: 700 };
const SETTLE_MS = 2000;  // from the board's first question to the stretch measured

const { start, scenario, cleanUp } = await loadHarness();

// Runs before the game page's scripts: counts the questions the page offers keys for, with
// their moments, so that the driver can wait inside the page for the next one; and notes
// every state the page's audio takes.
function watchQuestions() {
  const waiting = [];
  window.__askedAt = [];
  window.__askedAfter = (n) => new Promise((resolve) => {
    if (window.__askedAt.length > n) resolve(window.__askedAt.length);
    else waiting.push([n, resolve]);
  });
  window.__audioStates = [];
  const RealContext = window.AudioContext;
  window.AudioContext = class extends RealContext {
    constructor(...args) {
      super(...args);
      window.__audioStates.push(this.state);
      this.addEventListener('statechange', () => window.__audioStates.push(this.state));
    }
  };
  // A question begins where the keys' bar comes out of hiding (the first one: where it
  // first gets keys); between two questions it is hidden, if only within one task.
  document.addEventListener('DOMContentLoaded', () => {
    const keys = document.getElementById('keys');
    const begun = (change) => (change.type === 'attributes' ? /hidden/.test(change.oldValue || '')
      : window.__askedAt.length === 0 && keys.childElementCount > 0);
    new MutationObserver((changes) => {
      for (const change of changes) {
        if (!begun(change)) continue;
        window.__askedAt.push(performance.now());
        for (const [n, resolve] of waiting.splice(0)) {
          if (window.__askedAt.length > n) resolve(window.__askedAt.length);
          else waiting.push([n, resolve]);
        }
      }
    }).observe(keys, { attributes: true, attributeFilter: ['style'], attributeOldValue: true, childList: true });
  });
}

// For the round that records the game for the control: every picture the page puts (the
// puts of one task make one), its rectangles and its moment, and the moments of the keys.
function recordPictures() {
  const record = { pictures: [], keys: [] };
  window.__recorded = record;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  let current = null;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const [image, , , x = 0, y = 0, w = image.width, h = image.height] = args;
    if (current === null) {
      current = { at: performance.now(), rects: [] };
      record.pictures.push(current);
      queueMicrotask(() => { current = null; });
    }
    current.rects.push([x, y, w, h]);
    return put.apply(this, args);
  };
  document.addEventListener('keydown', () => record.keys.push(performance.now()), true);
}

// The renderer's state at a moment: its CPU time so far (ended threads too) and each
// thread's own.
const reading = (pid) => ({ ticks: processTicks(pid), threads: threadsOf(pid), at: performance.now() });

// What the renderer cost between two readings, as a share of a core over the wall time,
// and the share of each of its threads that lived through it, the thread names summed.
function cost(before, after) {
  const wallMs = after.at - before.at;
  const byName = new Map();
  for (const [tid, t] of after.threads) {
    const spent = t.ns - (before.threads.get(tid) || { ns: 0 }).ns;
    byName.set(t.name, (byName.get(t.name) || 0) + spent / 1e6 / wallMs * 100);
  }
  return { cpuPercent: (after.ticks - before.ticks) / CLOCK_TICKS * 1000 / wallMs * 100, seconds: wallMs / 1000,
    threads: byName };
}

const settle = () => new Promise((r) => setTimeout(r, SETTLE_MS));

// The two pages of a round get ready each on its own, then start together.
function together() {
  let waiting = 2;
  let go;
  const both = new Promise((resolve) => { go = resolve; });
  return () => {
    waiting -= 1;
    if (waiting === 0) go();
    return both;
  };
}

// One game of `moves` on the page with `query`, measured from its first move's key to the
// question after its last, from when `ready` lets it on; with `record`, also what it drew,
// for the control.
async function gameRound(session, query, moves, { record = false, ready = async () => {} } = {}) {
  const page = await session.browser.newPage();
  try {
    await page.setViewport(VIEWPORT);
    await page.evaluateOnNewDocument(watchQuestions);
    if (record) await page.evaluateOnNewDocument(recordPictures);
    await page.goto(session.url + query);
    const pid = await rendererOf(page, session.url);
    let asked = await page.evaluate(() => window.__askedAfter(0));  // who begins
    await page.keyboard.press('j');
    asked = await page.evaluate((n) => window.__askedAfter(n), asked);
    await settle();
    await ready();
    const before = reading(pid);
    for (const key of moves) {
      await page.keyboard.press(key);
      asked = await page.evaluate((n) => window.__askedAfter(n), asked);
    }
    const result = cost(before, reading(pid));
    result.audioStates = await page.evaluate(() => window.__audioStates);
    if (record) {
      const { pictures, keys } = await page.evaluate(() => window.__recorded);
      const from = keys[1];
      const end = (await page.evaluate(() => window.__askedAt.at(-1))) - from;
      result.timeline = {
        pictures: pictures.filter((p) => p.at >= from && p.at - from <= end).map((p) => ({ at: p.at - from, rects: p.rects })),
        end,
      };
      result.box = await page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { x: r.left, y: r.top, width: r.width, height: r.height };
      });
    }
    return result;
  } finally {
    await page.close();
  }
}

// The control replaying a game's recording, from when `ready` lets it on.
async function controlRound(session, recording, ready) {
  const page = await session.browser.newPage();
  try {
    await page.setViewport(VIEWPORT);
    await page.goto(session.url);
    const pid = await rendererOf(page, session.url);
    await page.evaluate((box) => window.placeCanvas(box), recording.box);
    await settle();
    await ready();
    const before = reading(pid);
    await page.evaluate((t) => window.replay(t.pictures, t.end), recording.timeline);
    return cost(before, reading(pid));
  } finally {
    await page.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

let failed = false;
const report = (what, value, goal, ok) => {
  console.log(`${what.padEnd(52)} ${value.padStart(12)}   goal ${goal}${ok ? '' : '   MISSED'}`);
  if (!ok) failed = true;
};

// The threads that cost most over a kind's rounds, each as its mean share of a core.
function busiestThreads(results) {
  const sums = new Map();
  for (const r of results) for (const [name, share] of r.threads) sums.set(name, (sums.get(name) || 0) + share);
  return [...sums].sort((a, b) => b[1] - a[1]).slice(0, 6)
    .map(([name, sum]) => `${name} ${(sum / results.length).toFixed(2)} %`).join(', ');
}

// The game and its control side by side, each in a browser of its own, so that both meet
// the same load of the machine: the figure is the median of the rounds' ratios.
const session = await start();
const controlSession = await start({ site: path.join(root, 'bench/web-control') });
try {
  const won = scenario('keys');
  const moves = won.steps.slice(1, -1).map((s) => s.key);
  // The sound sets the drops' pace: each game has a control of its own.
  const GAMES = [['soundOn', '', 'sound on'], ['soundOff', '?g', 'sound off (?g)']];
  const recordings = {};
  for (const [name, query, label] of GAMES) {
    const recording = await gameRound(session, query, moves, { record: true });
    console.log(`  the control of the game with the ${label} replays ${recording.timeline.pictures.length} pictures of ` +
      `${moves.length} moves, ${(recording.timeline.end / 1000).toFixed(1)} s, on a canvas of ` +
      `${recording.box.width} x ${recording.box.height} px`);
    recordings[name] = recording;
  }
  const results = Object.fromEntries(GAMES.map(([name]) => [name, { game: [], control: [], ratios: [] }]));
  for (let round = 0; round < rounds; ++round) {
    // Each round in another order, so that neither always comes first.
    for (let k = 0; k < GAMES.length; ++k) {
      const [name, query] = GAMES[(k + round) % GAMES.length];
      const ready = together();
      const [game, control] = await Promise.all([gameRound(session, query, moves, { ready }),
        controlRound(controlSession, recordings[name], ready)]);
      results[name].game.push(game);
      results[name].control.push(control);
      results[name].ratios.push(game.cpuPercent / control.cpuPercent);
    }
  }
  const listed = (runs) => runs.map((r) => `${r.cpuPercent.toFixed(2)} % in ${r.seconds.toFixed(1)} s`).join(', ');
  for (const [name, , label] of GAMES) {
    const { game, control, ratios } = results[name];
    for (const [what, runs] of [[`game, ${label}`, game], [`its control`, control]]) {
      console.log(`renderer over the drops, ${what}: median ${median(runs.map((r) => r.cpuPercent)).toFixed(2)} % ` +
        `of a core (rounds: ${listed(runs)})`);
      console.log(`  busiest threads: ${busiestThreads(runs)}`);
    }
    const ratio = median(ratios);
    report(`renderer over the drops, ${label}, / control`, `${ratio.toFixed(2)} x`, `<= ${GOALS[name]} x`,
      ratio <= GOALS[name]);
    console.log(`  the rounds' ratios: ${ratios.map((r) => r.toFixed(2)).join(', ')}`);
  }
  const soundOff = results.soundOff.game;
  const ran = soundOff.filter((r) => r.audioStates.includes('running')).length;
  report('game rounds with the sound off where the audio ran', `${ran} of ${rounds}`, 'none', ran === 0);
  console.log(`  the audio's states with the sound off: ${soundOff.map((r) => r.audioStates.join(' ') || 'no audio')
    .join('; ')}`);
} finally {
  await controlSession.close();
  await session.close();
  cleanUp();
}
process.exit(failed ? 1 : 0);
