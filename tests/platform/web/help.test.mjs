// The help: an accessible dialog in English that ? and F1 open as well as its button. The
// game's own pauses run on behind it (the title page gives way to the rules page on time),
// the keys typed while it is open are its own and play nothing, and Esc gives them back.
// Its board read-out follows the game.
import test from 'node:test';
import assert from 'node:assert/strict';
import { start, openPage, openAtFirstQuestion, scenario, waitForPicture, showsPicture, give } from './harness.mjs';

const helpState = (page) => page.evaluate(() => {
  const help = document.getElementById('help');
  return { open: help.open, modal: help.matches(':modal'), lang: help.lang,
           name: document.getElementById(help.getAttribute('aria-labelledby')).textContent };
});

test('the help opens over the game, which keeps its time and its keys', async () => {
  const session = await start();
  try {
    const pages = scenario('pages');
    const page = await openPage(session, pages);
    await waitForPicture(page, pages, 'title', 8000);
    await page.keyboard.press('?');
    assert.deepEqual(await helpState(page), { open: true, modal: true, lang: 'en', name: 'GOOIBAK: how to play' });
    // The title page's pause is the game's own: it ends on time behind the dialog.
    await waitForPicture(page, pages, 'rules', 10000);
    await page.keyboard.press('j');
    await new Promise((r) => setTimeout(r, 500));
    assert.ok(await showsPicture(page, pages, 'rules'), 'a key typed into the help plays nothing');
    await page.keyboard.press('Escape');
    assert.equal((await helpState(page)).open, false);
    await give(page, pages, pages.steps[0]);
    await waitForPicture(page, pages, 'step0');

    await page.keyboard.press('F1');
    assert.equal((await helpState(page)).open, true, 'F1 opens it too');
    await page.click('#help-close');
    await page.click('#help-open');
    assert.equal((await helpState(page)).open, true, 'and its button');
  } finally {
    await session.close();
  }
});

test('the board read out in the help', async () => {
  const session = await start();
  try {
    const s = scenario('options');
    const page = await openAtFirstQuestion(session, s);
    await give(page, s, s.steps[0]);
    await waitForPicture(page, s, 'step0');
    const read = async () => {
      await page.keyboard.press('?');
      await page.click('#read-board');
      const lines = await page.$$eval('#board-text li', (items) => items.map((i) => i.textContent));
      await page.keyboard.press('Escape');
      return lines;
    };
    assert.deepEqual(await read(), [1, 2, 3, 4, 5, 6, 7, 8].map((c) => `kolom ${c}: leeg (column ${c}: empty)`));
    await give(page, s, s.steps[1]);  // column 4, and the computer's answer
    await waitForPicture(page, s, 'step1');
    const lines = await read();
    assert.equal(lines.length, 8);
    assert.match(lines[3], /^kolom 4: [12] stenen?: speler/, 'the stone thrown lies at the bottom of column 4');
    const stones = lines.reduce((n, l) => n + Number((/: (\d) ston/.exec(l) || [0, 0])[1]), 0);
    assert.equal(stones, 2, lines.join(' | '));
  } finally {
    await session.close();
  }
});

test('a player on the keyboard keeps a place among the keys from one question to the next', async () => {
  const session = await start();
  try {
    const s = scenario('options');
    const page = await openAtFirstQuestion(session, s);
    await page.focus(`#keys button[data-key="${s.steps[0].key}"]`);
    await page.keyboard.press('Enter');
    await waitForPicture(page, s, 'step0');
    // The answered question's keys hid; the focus is on one of the next question's.
    const focused = await page.waitForFunction(() => {
      const f = document.activeElement;
      const box = f && f.closest && f.closest('#keys, #columns');
      return box && !f.hidden && getComputedStyle(box).visibility !== 'hidden' ? f.dataset.key : false;
    }, { timeout: 10000 });
    assert.match(await focused.jsonValue(), /^[1-8gse]$/, 'a key of "in welke kolom wil je gooien ?"');
  } finally {
    await session.close();
  }
});
