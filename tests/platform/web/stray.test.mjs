// A key that means nothing at the column question, then a click on column 6: the stone
// goes into 6 in this turn, as when 6 is typed, and no stone comes later without input.
//   The pictures to reach are those of the same move typed (scenario strayTyped), the
//   pointer standing where the click left it.
import test from 'node:test';
import assert from 'node:assert/strict';
import { start, openAtFirstQuestion, scenario, waitForPicture, give, endLineShown } from './harness.mjs';

test('a click after a stray key picks its column', async () => {
  const session = await start();
  try {
    const s = scenario('stray');
    const typed = scenario('strayTyped');
    const page = await openAtFirstQuestion(session, s);
    await give(page, s, s.steps[0]);  // j
    await waitForPicture(page, s, 'step0');
    await give(page, s, s.steps[1]);  // x
    await waitForPicture(page, s, 'step1');
    await give(page, s, s.steps[2]);  // the click on column 6
    // After the computer's answer, at the next pick: the board of the typed move.
    await waitForPicture(page, typed, 'step2');
    await give(page, s, s.steps[3]);  // e: the game ends, and shows the board as it stands
    await waitForPicture(page, typed, 'step3');
    await give(page, s, s.steps[4]);  // n
    const end = await endLineShown(page);
    assert.match(end.text, /GOOIBAK is afgelopen/);
  } finally {
    await session.close();
  }
});
