// What a screen reader hears: the live region's lines for a whole game, in order, are the
// texts the screen shows (the questions, the computer's moves, the result), each in the
// screen's Dutch with an English translation. A toggle is heard once, as its new state,
// and its key says whether it is on; a question is heard also when a key typed ahead
// answers it before the program waits.
import test from 'node:test';
import assert from 'node:assert/strict';
import { start, openPage, openAtFirstQuestion, scenario, waitForPicture, playScenario, endLineShown, spokenLines, give }
  from './harness.mjs';

const BEGIN = 'Wil jij beginnen ?';
const COLUMN = 'in welke kolom wil je gooien ?';

async function heardNow(page) {
  const spoken = await spokenLines(page);
  for (const line of spoken) assert.notEqual(line.english, '', `an English translation of "${line.dutch}"`);
  return spoken.map((l) => l.dutch);
}

test('the live region through a whole game', async () => {
  const session = await start();
  try {
    const s = scenario('spoken');
    const page = await openAtFirstQuestion(session, s);
    await playScenario(page, s);
    await endLineShown(page);
    const spoken = await spokenLines(page);
    assert.deepEqual(spoken.map((l) => l.dutch), s.texts);
    for (const line of spoken) assert.notEqual(line.english, '', `an English translation of "${line.dutch}"`);
    const region = await page.evaluate(() => {
      const r = document.getElementById('spoken');
      return { role: r.getAttribute('role'), live: r.getAttribute('aria-live') };
    });
    assert.deepEqual(region, { role: 'log', live: 'polite' });
  } finally {
    await session.close();
  }
});

test('each toggle heard once as its new state, its key pressed while it is on', async () => {
  const session = await start();
  try {
    const pages = scenario('pages');
    const page = await openAtFirstQuestion(session, pages);
    await give(page, pages, pages.steps[0]);
    await waitForPicture(page, pages, 'step0');
    const pressed = () => page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#keys button[aria-pressed]')]
      .map((b) => [b.dataset.key, b.getAttribute('aria-pressed')])));
    assert.deepEqual(await pressed(), { g: 'true', s: 'false' }, 'sound on, fast display off at the start');
    // Quickly, from the keyboard and the page's keys alike.
    await page.keyboard.press('g');
    await page.click('#keys button[data-key="s"]');
    await page.click('#keys button[data-key="g"]');
    const heard = [BEGIN, COLUMN, 'Geluid uit', 'Snel aan', 'Geluid aan'];
    await page.waitForFunction((n) => window.__gooibak.spoken.length >= n, { timeout: 10000 }, heard.length);
    // Room for anything said twice to come.
    await new Promise((r) => setTimeout(r, 1000));
    assert.deepEqual(await heardNow(page), heard);
    assert.deepEqual(await pressed(), { g: 'true', s: 'true' });
  } finally {
    await session.close();
  }
});

test('a question answered by a key typed ahead is heard all the same', async () => {
  const session = await start();
  try {
    const pages = scenario('pages');
    const page = await openPage(session, pages);
    await waitForPicture(page, pages, 'title', 8000);
    await page.keyboard.press('j');
    await waitForPicture(page, pages, 'step0', 15000);
    await page.waitForFunction((n) => window.__gooibak.spoken.length >= n, { timeout: 5000 }, 2).catch(() => {});
    assert.deepEqual(await heardNow(page), [BEGIN, COLUMN]);
  } finally {
    await session.close();
  }
});
