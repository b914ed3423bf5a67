#!/usr/bin/env node
// Lighthouse's four scores of the web page (performance, accessibility, best practices,
// SEO) for a phone and for a desktop, on the page served from the web build as a web
// server would (tools/serve-web.mjs), in Debian's chromium, headless. Goal: 100 in each.
// Lists every audit that costs points. Exit status 1 when a score is below the goal.
//
//   (cd bench/lighthouse && npm ci --ignore-scripts)   # once: Lighthouse as the lock file has it
//   node bench/lighthouse/scores.mjs [--site build-web/site] [--runs 1]
// With several runs each score is the lowest.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import fs from 'node:fs';
import os from 'node:os';
import { fileURLToPath } from 'node:url';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import * as chromeLauncher from 'chrome-launcher';
import { startServer } from '../../tools/serve-web.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const option = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const site = path.resolve(root, option('site', 'build-web/site'));
const runs = Number(option('runs', 1));
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const GOAL = 100;

const chromium = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');

const { server, url } = await startServer(site);
let failed = false;
try {
  for (const [shape, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
    const lowest = Object.fromEntries(CATEGORIES.map((c) => [c, GOAL]));
    const costly = new Map();
    for (let run = 0; run < runs; ++run) {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gooibak-lighthouse-'));
      const chrome = await chromeLauncher.launch({ chromePath: chromium, chromeFlags: flags, userDataDir: profile });
      try {
        const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: CATEGORIES },
          config);
        const { categories, audits } = result.lhr;
        for (const c of CATEGORIES) {
          const score = Math.round(categories[c].score * 100);
          lowest[c] = Math.min(lowest[c], score);
          for (const ref of categories[c].auditRefs) {
            const audit = audits[ref.id];
            if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
              costly.set(ref.id, `${c}: ${ref.id} (${audit.displayValue || audit.title})`);
            }
          }
        }
        if (run === 0) {
          const metric = (id) => audits[id].displayValue;
          console.log(`${shape}: first contentful paint ${metric('first-contentful-paint')}, largest ${metric('largest-contentful-paint')}, ` +
            `blocking ${metric('total-blocking-time')}, layout shift ${metric('cumulative-layout-shift')}`);
        }
      } finally {
        await chrome.kill();
        fs.rmSync(profile, { recursive: true, force: true });
      }
    }
    for (const c of CATEGORIES) {
      const ok = lowest[c] >= GOAL;
      if (!ok) failed = true;
      console.log(`${`${shape} ${c}`.padEnd(28)} ${String(lowest[c]).padStart(4)}   goal ${GOAL}${ok ? '' : '   MISSED'}`);
    }
    for (const line of costly.values()) console.log(`  costs points: ${line}`);
  }
} finally {
  server.close();
}
process.exit(failed ? 1 : 0);
