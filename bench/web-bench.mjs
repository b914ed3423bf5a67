// What the web page's benchmarks share: their options, the browser tests' harness with
// the native build's expectations, and the renderer process of a page with what its
// threads have cost so far, from /proc.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const option = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? process.argv[i + 1] : fallback;
};
// --build: the native build, whose expectations the harness compares with; --site: the
// web build's page.
export const build = path.resolve(root, option('build', process.env.BUILD_DIR || 'build'));
export const site = path.resolve(root, option('site', 'build-web/site'));

// The browser tests' harness on the site, the native build's expectations written into a
// folder of their own first; `cleanUp` takes the folder away.
export async function loadHarness() {
  const expected = fs.mkdtempSync(path.join(os.tmpdir(), 'gooibak-web-bench-'));
  execFileSync('sh', [path.join(root, 'tests/platform/web/setup.sh'), path.join(root, 'tests/platform/web'),
    path.join(build, 'tests/platform/web/web_expectations'), expected], { stdio: ['ignore', 'ignore', 'inherit'] });
  process.env.GOOIBAK_WEB_SITE = site;
  process.env.GOOIBAK_EXPECTED = expected;
  const harness = await import('../tests/platform/web/harness.mjs');
  return { ...harness, cleanUp: () => fs.rmSync(expected, { recursive: true, force: true }) };
}

export const CLOCK_TICKS = Number(execFileSync('getconf', ['CLK_TCK']).toString());

// The renderer process of the page: the one that runs its frame in a short trace.
export async function rendererOf(page, pageUrl) {
  await page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
  await new Promise((r) => setTimeout(r, 100));
  const events = JSON.parse(Buffer.from(await page.tracing.stop()).toString('utf8')).traceEvents;
  return events.find((e) => e.name === 'TracingStartedInBrowser').args.data.frames.find((f) => f.url.startsWith(pageUrl))
    .processId;
}

// Every thread of a process so far: its name, CPU time in clock ticks and in nanoseconds
// (the scheduler's own count, finer than the ticks), context switches.
export function threadsOf(pid) {
  const threads = new Map();
  for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
    try {
      const task = `/proc/${pid}/task/${tid}`;
      const stat = fs.readFileSync(`${task}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const status = fs.readFileSync(`${task}/status`, 'utf8');
      const switches = [...status.matchAll(/ctxt_switches:\s*(\d+)/g)].reduce((n, m) => n + Number(m[1]), 0);
      const ticks = Number(fields[11]) + Number(fields[12]);
      const ns = Number(fs.readFileSync(`${task}/schedstat`, 'utf8').split(' ')[0]);
      threads.set(tid, { name: /Name:\s*(.*)/.exec(status)[1], ticks, ns, switches });
    } catch {
      // a thread that has just ended
    }
  }
  return threads;
}

// The CPU time of a whole process so far, in clock ticks: its threads that have ended too.
export function processTicks(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]);
}
