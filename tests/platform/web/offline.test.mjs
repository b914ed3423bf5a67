// The page where the site puts it (/games/gooibak/), installable and offline: it fetches
// nothing outside its folder, the browser finds nothing missing to install it and the
// manifest leaves the orientation to the player; once loaded, with the network gone (the
// server stopped and the page told it is offline) a reload starts the game and plays, and
// the help's link gives the font's notice. A server that answers with an error or not at
// all leaves the player the saved game. A new build's worker replaces the old one's files,
// and an open tab of the old build offers the new one without reloading by itself.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { start, openPage, openAtFirstQuestion, scenario, waitForPicture, showsPicture, give, SITE } from './harness.mjs';

const PREFIX = '/games/gooibak/';
// How soon a bad network must give the saved game.
const SAVED_WITHIN_MS = 5000;

// Puts `answer` in front of the site's server: it answers a request itself (true), or
// lets the server answer it as usual (false).
function intercept(server, answer) {
  const [serve] = server.listeners('request');
  server.removeAllListeners('request');
  server.on('request', (request, response) => {
    if (!answer(request, response)) serve(request, response);
  });
}

const answering = (status) => (request, response) => {
  response.writeHead(status, { 'Content-Type': 'text/plain' }).end(`${status}\n`);
  return true;
};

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
    // The page serves a phone upright and on its side: the player chooses.
    const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    assert.ok([undefined, 'any'].includes(manifest.orientation), `the manifest forces "${manifest.orientation}"`);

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
    // Each kept file is itself offline: the help's link to the font's notice gives the notice.
    await page.keyboard.press('?');
    await Promise.all([page.waitForNavigation(), page.click('#help a[href="font-copyright.txt"]')]);
    const shown = await page.evaluate(() => document.body.innerText);
    assert.equal(shown.trim(), fs.readFileSync(path.join(SITE, 'font-copyright.txt'), 'utf8').trim());
  } finally {
    await session.close();
  }
});

const BAD_SERVERS = [
  ['answers 503', answering(503)],
  ['answers 404', answering(404)],
  ['accepts and never answers', () => true],
];
for (const [what, answer] of BAD_SERVERS) {
  test(`the saved game when the server ${what}`, async () => {
    const session = await start({ prefix: PREFIX });
    try {
      const pages = scenario('pages');
      const page = await openPage(session, { query: '' });
      await keptByWorker(page);
      intercept(session.server, answer);
      await page.goto(session.url, { timeout: 30000 });
      const served = await page.evaluate(() => performance.getEntriesByType('navigation')[0].responseEnd);
      assert.ok(served < SAVED_WITHIN_MS, `the saved page came ${Math.round(served)} ms after the navigation began`);
      await waitForPicture(page, pages, 'title', 8000);
      await waitForPicture(page, pages, 'rules', 10000);
    } finally {
      await session.close();
    }
  });
}

// How long the worker waits for the page from the network, as the build has it.
function workerWaitMs() {
  const wait = /const NETWORK_WAIT_MS = (\d+);/.exec(fs.readFileSync(path.join(SITE, 'sw.js'), 'utf8'));
  assert.ok(wait, 'the worker names its wait for the network');
  return Number(wait[1]);
}

// More reloads than the connections a browser keeps to one server (six): a request held
// open for each would leave the later ones waiting in the browser, never reaching it.
const RELOADS = 8;
const LET_GO_WITHIN_MS = 1000;

test('a server that never answers holds no connection after the worker gives up on it', async () => {
  const session = await start({ prefix: PREFIX });
  try {
    const waitMs = workerWaitMs();
    const page = await openPage(session, { query: '' });
    await keptByWorker(page);
    // The page's own address, asked for at each reload; the browser's checks for a new
    // worker go their own way.
    const asked = [];
    intercept(session.server, (request, response) => {
      if (new URL(request.url, session.url).pathname === PREFIX) {
        const entry = { at: Date.now(), closedAt: null };
        asked.push(entry);
        response.on('close', () => { entry.closedAt = Date.now(); });
      }
      return true;
    });
    for (let i = 0; i < RELOADS; ++i) await page.reload({ timeout: 30000 });
    await new Promise((r) => setTimeout(r, waitMs + LET_GO_WITHIN_MS));
    assert.equal(asked.length, RELOADS, `the server saw ${asked.length} of the ${RELOADS} reloads`);
    asked.forEach((entry, i) => {
      assert.ok(entry.closedAt !== null, `reload ${i}: its request is still open`);
      const heldMs = entry.closedAt - entry.at;
      assert.ok(heldMs >= waitMs - 100 && heldMs <= waitMs + LET_GO_WITHIN_MS,
        `reload ${i}: its request was let go of after ${heldMs} ms, the worker waits ${waitMs} ms`);
    });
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

// A build as the next `make web` would make it: another page naming itself by another
// build, and its worker by another cache. Returns the new build's name.
function writeNextBuild(site) {
  const next = 'fedcba9876543210';
  const page = path.join(site, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace(/(name="gooibak-build" content=")[0-9a-f]+/, `$1${next}`));
  const worker = path.join(site, 'sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/gooibak-[0-9a-f]{16}/, `gooibak-${next}`));
  return next;
}

const buildOf = (page) => page.evaluate(() => {
  const meta = document.querySelector('meta[name=gooibak-build]');
  return meta ? meta.content : null;
});

test('an open tab of the old build offers the new one and waits for the player', async () => {
  const site = siteCopy();
  const session = await start({ prefix: PREFIX, site });
  // A host that ignores the README's headers: the browser may keep every file for a year.
  intercept(session.server, (request, response) => {
    const writeHead = response.writeHead;
    response.writeHead = (status, headers) => writeHead.call(response, status,
      { ...headers, 'Cache-Control': 'public, max-age=31536000' });
    return false;
  });
  try {
    const pages = scenario('pages');
    const page = await openAtFirstQuestion(session, pages);
    await keptByWorker(page);
    const old = await buildOf(page);
    await give(page, pages, pages.steps[0]);
    await waitForPicture(page, pages, 'step0');
    await page.evaluate(() => { window.__sameDocument = true; });

    const next = writeNextBuild(site);
    assert.notEqual(next, old);
    // The player looks at another tab for a while, then back at the game.
    const other = await session.browser.newPage();
    await other.bringToFront();
    await page.bringToFront();
    await page.waitForSelector('#update #update-load', { timeout: 20000 });
    const notice = await page.evaluate(() => {
      const n = document.getElementById('update');
      return { role: n.getAttribute('role'), text: n.textContent };
    });
    assert.equal(notice.role, 'status');
    assert.match(notice.text, /nieuwe versie/);
    assert.match(notice.text, /new version/);
    // The new worker kept the new page, not the one the browser had kept beside it.
    const keptPage = await page.evaluate(async () => (await caches.match(new URL('index.html', location.href).href)).text());
    assert.ok(keptPage.includes(`content="${next}"`), 'the new worker keeps the old page');
    // The game goes on where it was, in the same document.
    await new Promise((r) => setTimeout(r, 1000));
    assert.ok(await page.evaluate(() => window.__sameDocument === true), 'the page reloaded by itself');
    assert.ok(await showsPicture(page, pages, 'step0'), 'the game left its question');
    assert.equal(await buildOf(page), old);

    // The player's reload brings the new build whole.
    await Promise.all([page.waitForNavigation(), page.click('#update-load')]);
    assert.equal(await buildOf(page), next);
    await waitForPicture(page, pages, 'title', 8000);
  } finally {
    await session.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});
