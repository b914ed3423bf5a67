// A whole game in the page, played as the scenario says (keys, clicks, taps or the
// on-screen keys): after each move the canvas must show what the native build showed, up
// to the last picture and the end line after "n".
//   node game.test.mjs <scenario>
import test from 'node:test';
import assert from 'node:assert/strict';
import { start, openAtFirstQuestion, scenario, waitForPicture, playScenario, endLineShown, blinks, give, expectations } from './harness.mjs';

const s = scenario(process.argv[2]);

test(`a whole game with ${s.method}`, async () => {
  const session = await start();
  try {
    const page = await openAtFirstQuestion(session, s, { touch: s.method === 'taps' });
    if (s.method === 'buttons') {
      // The on-screen keys are real buttons: the page's own focus reaches the first, "j".
      await page.keyboard.press('Tab');
      const focused = await page.evaluate(() => document.activeElement.dataset.key);
      assert.equal(focused, 'j');
      await page.keyboard.press('Enter');
      await waitForPicture(page, s, 'step0');
      await playScenario(page, s, { from: 1, upTo: s.steps.length - 1 });
    } else if (s.method === 'keys') {
      await playScenario(page, s, { upTo: 1 });
      await checkDropPutsItsCells(page, s);
      await playScenario(page, s, { timeoutMs: 20000, from: 2, upTo: s.steps.length - 1 });
    } else {
      await playScenario(page, s, { timeoutMs: 20000, upTo: s.steps.length - 1 });
    }
    await checkBlinking(page, s);
    await give(page, s, s.steps[s.steps.length - 1]);
    const end = await endLineShown(page);
    assert.match(end.text, /GOOIBAK is afgelopen/);
    assert.ok(end.gameHidden);
    assert.equal(end.focused, 'again');
  } finally {
    await session.close();
  }
});

// The last picture (the winning four, the result message) blinks as the VGA does: both
// phases are shown, switching every 16 frames of 70 Hz, with the page's timer alone. The
// page times each switch from the clock, so a timer that fires late moves that switch
// alone: the period over three seconds of switches is what the test holds to, within 5 %.
// How late single switches come is measured by bench/web-figures.mjs.
async function checkBlinking(page, s) {
  const last = `step${s.steps.length - 2}`;
  assert.ok(blinks(s, last), 'the end of a won game blinks');
  await waitForPicture(page, s, last, 2000, 'on');
  await waitForPicture(page, s, last, 2000, 'off');
  await waitForPicture(page, s, last, 2000, 'on');
  const before = await page.evaluate(() => window.__gooibak.putTimes.length);
  await new Promise((r) => setTimeout(r, 3000));
  const times = (await page.evaluate(() => window.__gooibak.putTimes)).slice(before);
  const PHASE_MS = 16000 / 70;
  assert.ok(times.length >= 8, `pictures while blinking: ${times.length}`);
  const period = (times[times.length - 1] - times[0]) / (times.length - 1);
  assert.ok(Math.abs(period / PHASE_MS - 1) < 0.05, `blink phases of ${period.toFixed(1)} ms on the whole, not ${PHASE_MS.toFixed(1)}`);
}

// A drop puts only the cells that change at each step into the canvas: the stone, the rope
// and the cells they leave, never the whole picture.
async function checkDropPutsItsCells(page, s) {
  const before = await page.evaluate(() => window.__gooibak.puts);
  await playScenario(page, s, { timeoutMs: 20000, from: 1, upTo: 2 });
  const pixels = (await page.evaluate(() => window.__gooibak.putPixels)).slice(before);
  const { width, height } = expectations;
  assert.ok(pixels.length > 50, `pictures of the two drops: ${pixels.length}`);
  const most = Math.max(...pixels);
  assert.ok(most <= 0.02 * width * height, `a picture of the drop put ${most} pixels of ${width * height}`);
}
