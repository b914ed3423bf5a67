// A whole game in the page, played as the scenario says (keys, clicks, taps or the
// on-screen keys): after each move the canvas must show what the native build showed, up
// to the last picture and the end line after "n".
//   node game.test.mjs <scenario>
import test from 'node:test';
import assert from 'node:assert/strict';
import { start, openPage, scenario, waitForPicture, playScenario, endLineShown } from './harness.mjs';

const s = scenario(process.argv[2]);

test(`a whole game with ${s.method}`, async () => {
  const session = await start();
  try {
    const page = await openPage(session, s, { touch: s.method === 'taps' });
    await waitForPicture(page, scenario('pages'), 'rules', 10000);
    if (s.method === 'buttons') {
      // The on-screen keys are real buttons: the page's own focus reaches the first, "j".
      await page.keyboard.press('Tab');
      const focused = await page.evaluate(() => document.activeElement.dataset.key);
      assert.equal(focused, 'j');
      await page.keyboard.press('Enter');
      await waitForPicture(page, s, 'step0');
      await playScenario(page, s, { from: 1 });
    } else {
      await playScenario(page, s, { timeoutMs: 20000 });
    }
    const end = await endLineShown(page);
    assert.match(end.text, /GOOIBAK is afgelopen/);
    assert.ok(end.gameHidden);
    assert.equal(end.focused, 'again');
  } finally {
    await session.close();
  }
});
