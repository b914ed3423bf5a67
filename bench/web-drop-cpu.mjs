#!/usr/bin/env node
// The web page's cost over a game's drops, against a bare canvas that draws the same: the
// whole renderer process (every thread, from /proc) while a won game is played with keys
// from its first move to its last question, with the sound on and with it off (?g), each
// beside a control page (bench/web-control/) that puts the rectangles that game put at
// the moments it put them, and does nothing else (the sound sets the drops' pace: each
// game has a control of its own, recorded first). Each page plays two games: the first
// after the page's load, which carries the browser's one-time compiling of the program
// (its optimising tier) and of the page's script, and then the same game again ("j" to
// "Nog een keer ?"), the steady state of the drops; the control replays each game's
// pictures in turn. In each round a game and its control run at the same time, each in a
// browser of its own, so that both meet the same load of the machine; the rounds of the
// two sounds alternate, and a ratio is the median of its rounds'. Goals: the page at most
// 1.2 x its control's CPU with the sound on, 1.1 x with it off, and with the sound off the
// page's audio never runs.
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

// The two stretches measured on each page: the first game after the load, and the same
// game played again.
const STRETCHES = [['first', 'the first game after the load'], ['again', 'the same game played again']];

// Presses each of `keys` and waits inside the page for the question after it; returns the
// count of questions asked by then.
async function answered(page, keys, asked) {
  for (const key of keys) {
    await page.keyboard.press(key);
    asked = await page.evaluate((n) => window.__askedAfter(n), asked);
  }
  return asked;
}

// Plays `moves` from the first move's key to the question after the last, on a page that
// asks for the first move; returns the renderer's cost, from when `ready` lets it on.
async function measuredGame(page, pid, moves, asked, ready) {
  await settle();
  await ready();
  const before = reading(pid);
  asked = await answered(page, moves, asked);
  return { cost: cost(before, reading(pid)), asked };
}

// The page with `query`, playing the game of `moves` twice, each measured from its first
// move's key to the question after its last, from when the stretch's `ready` lets it on;
// with `record`, also what each game drew, for the control.
async function gameRound(session, query, moves, { record = false, ready = [async () => {}, async () => {}] } = {}) {
  const page = await session.browser.newPage();
  try {
    await page.setViewport(VIEWPORT);
    await page.evaluateOnNewDocument(watchQuestions);
    if (record) await page.evaluateOnNewDocument(recordPictures);
    await page.goto(session.url + query);
    const pid = await rendererOf(page, session.url);
    const result = {};
    const spans = [];
    let asked = await page.evaluate(() => window.__askedAfter(0));  // who begins
    for (const [k, [name]] of STRETCHES.entries()) {
      // The human begins; after the first game, another game ("Nog een keer ?") first.
      asked = await answered(page, k > 0 ? ['j', 'j'] : ['j'], asked);
      const firstKey = record ? await page.evaluate(() => window.__recorded.keys.length) : 0;
      ({ cost: result[name], asked } = await measuredGame(page, pid, moves, asked, ready[k]));
      spans.push({ firstKey, askedAt: asked - 1 });
    }
    result.audioStates = await page.evaluate(() => window.__audioStates);
    if (record) {
      const { pictures, keys } = await page.evaluate(() => window.__recorded);
      const askedAt = await page.evaluate(() => window.__askedAt);
      result.timelines = spans.map(({ firstKey, askedAt: last }) => {
        const from = keys[firstKey];
        const end = askedAt[last] - from;
        return {
          pictures: pictures.filter((p) => p.at >= from && p.at - from <= end).map((p) => ({ at: p.at - from, rects: p.rects })),
          end,
        };
      });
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

// The control replaying a game's recordings one after the other, each from when its
// stretch's `ready` lets it on.
async function controlRound(session, recording, ready) {
  const page = await session.browser.newPage();
  try {
    await page.setViewport(VIEWPORT);
    await page.goto(session.url);
    const pid = await rendererOf(page, session.url);
    await page.evaluate((box) => window.placeCanvas(box), recording.box);
    const result = {};
    for (const [k, [name]] of STRETCHES.entries()) {
      await settle();
      await ready[k]();
      const before = reading(pid);
      await page.evaluate((t) => window.replay(t.pictures, t.end), recording.timelines[k]);
      result[name] = cost(before, reading(pid));
    }
    return result;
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
    for (const [k, [, what]] of STRETCHES.entries()) {
      const t = recording.timelines[k];
      console.log(`  the control of ${what} with the ${label} replays ${t.pictures.length} pictures of ` +
        `${moves.length} moves, ${(t.end / 1000).toFixed(1)} s, on a canvas of ` +
        `${recording.box.width} x ${recording.box.height} px`);
    }
    recordings[name] = recording;
  }
  const results = Object.fromEntries(GAMES.map(([name]) => [name, Object.fromEntries(STRETCHES.map(([stretch]) =>
    [stretch, { game: [], control: [], ratios: [] }]))]));
  const audioStates = [];
  for (let round = 0; round < rounds; ++round) {
    // Each round in another order, so that neither always comes first.
    for (let k = 0; k < GAMES.length; ++k) {
      const [name, query] = GAMES[(k + round) % GAMES.length];
      const ready = STRETCHES.map(together);
      const [game, control] = await Promise.all([gameRound(session, query, moves, { ready }),
        controlRound(controlSession, recordings[name], ready)]);
      for (const [stretch] of STRETCHES) {
        const r = results[name][stretch];
        r.game.push(game[stretch]);
        r.control.push(control[stretch]);
        r.ratios.push(game[stretch].cpuPercent / control[stretch].cpuPercent);
      }
      if (name === 'soundOff') audioStates.push(game.audioStates);
    }
  }
  const listed = (runs) => runs.map((r) => `${r.cpuPercent.toFixed(2)} % in ${r.seconds.toFixed(1)} s`).join(', ');
  for (const [name, , label] of GAMES) {
    for (const [stretch, what] of STRETCHES) {
      const { game, control, ratios } = results[name][stretch];
      for (const [whose, runs] of [[`game, ${label}`, game], [`its control`, control]]) {
        console.log(`renderer over the drops of ${what}, ${whose}: median ` +
          `${median(runs.map((r) => r.cpuPercent)).toFixed(2)} % of a core (rounds: ${listed(runs)})`);
        console.log(`  busiest threads: ${busiestThreads(runs)}`);
      }
      const ratio = median(ratios);
      report(`${label}, ${stretch === 'first' ? 'first game' : 'played again'}, / control`, `${ratio.toFixed(2)} x`,
        `<= ${GOALS[name]} x`, ratio <= GOALS[name]);
      console.log(`  the rounds' ratios: ${ratios.map((r) => r.toFixed(2)).join(', ')}`);
    }
  }
  const ran = audioStates.filter((states) => states.includes('running')).length;
  report('pages with the sound off where the audio ran', `${ran} of ${rounds}`, 'none', ran === 0);
  console.log(`  the audio's states with the sound off: ${audioStates.map((states) => states.join(' ') || 'no audio')
    .join('; ')}`);
} finally {
  await controlSession.close();
  await session.close();
  cleanUp();
}
process.exit(failed ? 1 : 0);
