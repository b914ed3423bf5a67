// The page where the site puts it (/games/gooibak/), installable and offline: it fetches
// nothing outside its folder, the browser finds nothing missing to install it; once
// loaded, with the network gone (the server stopped and
// the page told it is offline) a reload starts the game and plays; and a new build's
// worker replaces the old one's files.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { start, openPage, scenario, waitForPicture, give, SITE } from './harness.mjs';

const PREFIX = '/games/gooibak/';

// A copy of the site that the test may change as a new build would.
function siteCopy() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gooibak-site-'));
  fs.cpSync(SITE, folder, { recursive: true });
  return folder;
}

async function keptByWorker(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
  return page.evaluate(async () => {
    const names = await caches.keys();
    const kept = await Promise.all(names.map(async (n) => (await (await caches.open(n)).keys()).map((r) => r.url)));
    return { names, kept: kept.flat() };
  });
}

test('offline after the first visit, from a sub-path', async () => {
  const session = await start({ prefix: PREFIX });
  try {
    const s = scenario('options');
    const pages = scenario('pages');
    const page = await openPage(session, { query: '' });
    const fetched = [];
    page.on('request', (r) => fetched.push(r.url()));
    await page.reload();
    await waitForPicture(page, pages, 'title', 8000);
    const { kept } = await keptByWorker(page);
    for (const url of [...fetched, ...kept]) assert.ok(url.startsWith(session.url), `${url} lies outside ${session.url}`);
    assert.ok(kept.some((u) => /gooibak\.[0-9a-f]{16}\.wasm$/.test(u)), `the program is kept: ${kept.join(' ')}`);
    // What the browser asks of a page to install it: manifest, icons, a worker.
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);

    session.server.close();
    session.server.closeAllConnections();
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.goto(session.url + s.query);
    await waitForPicture(page, pages, 'title', 8000);
    await waitForPicture(page, pages, 'rules', 10000);
    await give(page, s, s.steps[0]);
    await waitForPicture(page, s, 'step0');
    await give(page, s, s.steps[1]);
    await waitForPicture(page, s, 'step1');
  } finally {
    await session.close();
  }
});

test('a new build replaces what the old one kept', async () => {
  const site = siteCopy();
  const session = await start({ prefix: PREFIX, site });
  try {
    const page = await openPage(session, { query: '' });
    const before = (await keptByWorker(page)).names;
    assert.equal(before.length, 1, before.join(' '));
    // A new build names a new cache in its worker.
    const worker = path.join(site, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/gooibak-[0-9a-f]{16}/, 'gooibak-0123456789abcdef'));
    await page.reload();
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === 'gooibak-0123456789abcdef';
    }, { timeout: 15000, polling: 200 });
  } finally {
    await session.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});
