// What a screen reader hears: the live region's lines for a whole game, in order, are the
// texts the screen shows (the questions, the computer's moves, the result), each in the
// screen's Dutch with an English translation.
import test from 'node:test';
import assert from 'node:assert/strict';
import { start, openAtFirstQuestion, scenario, waitForPicture, playScenario, endLineShown, spokenLines } from './harness.mjs';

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
