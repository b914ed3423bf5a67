// On a phone, whose only pointer is touch, the game's text-mode mouse pointer is not drawn:
// not at its start in the middle of the board from the first turn on. Once a mouse moves
// over the screen, it is drawn where the mouse is. (Taps pick their column as before: the
// whole game of game_taps.)
import test from 'node:test';
import { start, openAtFirstQuestion, scenario, waitForPicture, give, endLineShown, VIEWPORTS } from './harness.mjs';

test('no pointer on a touch screen until a mouse moves', async () => {
  const session = await start();
  try {
    const s = scenario('touchPointer');
    const page = await openAtFirstQuestion(session, s, { viewport: VIEWPORTS['phone-844x390'] });
    await give(page, s, s.steps[0]);  // j: the first turn, the whole board without a pointer
    await waitForPicture(page, s, 'step0');
    await give(page, s, s.steps[1]);  // a mouse over the board
    await waitForPicture(page, s, 'step1');
    await give(page, s, s.steps[2]);  // e
    await waitForPicture(page, s, 'step2');
    await give(page, s, s.steps[3]);  // n
    await endLineShown(page);
  } finally {
    await session.close();
  }
});
