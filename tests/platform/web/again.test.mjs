// The end of the program ("n" to "Nog een keer ?") leaves a plain line with a button;
// the button plays again: the title page comes back, with the same URL options.
import test from 'node:test';
import assert from 'node:assert/strict';
import { start, openAtFirstQuestion, scenario, waitForPicture, playScenario, endLineShown } from './harness.mjs';

test('the play-again button', async () => {
  const session = await start();
  try {
    const s = scenario('again');
    const page = await openAtFirstQuestion(session, s);
    await playScenario(page, s);
    const end = await endLineShown(page);
    assert.match(end.text, /GOOIBAK is afgelopen/);
    assert.equal(end.focused, 'again');
    const usage = await page.evaluate(() => document.getElementById('usage').hidden);
    assert.ok(usage, 'no usage text after a game');

    await Promise.all([page.waitForNavigation(), page.click('#again')]);
    assert.equal(new URL(page.url()).search, s.query);
    await waitForPicture(page, scenario('pages'), 'title', 8000);
    assert.ok(await page.evaluate(() => document.getElementById('ended').hidden));
  } finally {
    await session.close();
  }
});
