// The options as URL parameters: ?mg&s is -mg -s. No mouse (the board says nothing of it
// and a click picks nothing), no sound (nothing is scheduled, though keys are gestures),
// fast display (a move is drawn at once: one picture from the key to the next question).
import test from 'node:test';
import assert from 'node:assert/strict';
import { start, openPage, openAtFirstQuestion, scenario, waitForPicture, give, cellCentre, showsPicture, endLineShown, expectations } from './harness.mjs';

test('?mg&s: no mouse, no sound, fast display', async () => {
  const session = await start();
  try {
    const s = scenario('options');
    const page = await openAtFirstQuestion(session, s);
    await give(page, s, s.steps[0]);
    await waitForPicture(page, s, 'step0');

    const { x, y } = await cellCentre(page, 15, 29);
    await page.mouse.click(x, y);
    await new Promise((r) => setTimeout(r, 500));
    assert.ok(await showsPicture(page, s, 'step0'), 'a click without the mouse changes nothing');

    const putsBefore = await page.evaluate(() => window.__gooibak.puts);
    await give(page, s, s.steps[1]);
    await waitForPicture(page, s, 'step1');
    const after = await page.evaluate(() => ({ puts: window.__gooibak.puts, audio: window.__gooibak.audio }));
    assert.equal(after.puts - putsBefore, 1, 'the two stones and the next question come in one picture');
    assert.deepEqual(after.audio, [], 'nothing sounds');
  } finally {
    await session.close();
  }
});

test('an unknown option letter: the usage text on the end line, and no game', async () => {
  const session = await start();
  try {
    const page = await openPage(session, { query: '?mx' });
    const end = await endLineShown(page, 5000);
    assert.match(end.text, /GOOIBAK is afgelopen/);
    const usage = await page.evaluate(() => document.getElementById('usage').textContent);
    assert.deepEqual(usage.split('\n'), expectations.usage, 'the usage text as the native program prints it');
    assert.equal(await page.evaluate(() => window.__gooibak.puts), 0, 'no picture drawn');
    assert.ok(page.consoleLines.some((l) => l.startsWith('elapsed count = ')), 'the calibration line came first');
  } finally {
    await session.close();
  }
});

test('?xyz: the usage, and the button offers the page without the bad options', async () => {
  const session = await start();
  try {
    const page = await openPage(session, { query: '?xyz' });
    await endLineShown(page, 5000);
    assert.deepEqual((await page.evaluate(() => document.getElementById('usage').textContent)).split('\n'),
      expectations.usage);
    await Promise.all([page.waitForNavigation(), page.click('#again')]);
    assert.equal(new URL(page.url()).search, '', 'no options left');
    await waitForPicture(page, scenario('pages'), 'title', 8000);
    assert.ok(await page.evaluate(() => document.getElementById('ended').hidden), 'the game, not the usage');
  } finally {
    await session.close();
  }
});
