// The sound of one move: the changes the page schedules on the audio clock (pitch and
// silence) against the native build's speaker calls for the same stones, within 1 ms.
// The first key is the gesture that starts the audio; before it nothing is scheduled.
// Between the tones the audio sleeps, and the key of a move wakes it, the schedule exact.
// Only a tone wakes it: with the sound off, from the start or by its toggle, it sleeps
// through the drops; the toggle that turns the sound on brings the drop's tones.
import test from 'node:test';
import assert from 'node:assert/strict';
import { start, openAtFirstQuestion, scenario, waitForPicture, give } from './harness.mjs';

const TOLERANCE_MS = 1;

// The page's log as speaker changes: a gain above 0 with the pitch set at the same
// moment is a tone, a gain of 0 is silence.
function changes(log) {
  const result = [];
  for (const entry of log) {
    if (entry.kind !== 'gain') continue;
    if (entry.value === 0) {
      result.push({ hertz: 0, time: entry.time });
      continue;
    }
    const pitch = log.findLast((e) => e.kind === 'frequency' && e.time === entry.time);
    assert.ok(pitch, `a pitch for the tone at ${entry.time}`);
    result.push({ hertz: pitch.value, time: entry.time });
  }
  return result;
}

test('the tones of a drop on the audio clock', async () => {
  const session = await start();
  try {
    const s = scenario('sound');
    const page = await openAtFirstQuestion(session, s);
    assert.deepEqual(await page.evaluate(() => window.__gooibak.audio), []);
    await give(page, s, s.steps[0]);
    await waitForPicture(page, s, 'step0');
    assert.equal(await page.evaluate(() => window.__gooibak.audio.length), 0, 'no tone before the first stone');
    // The key started the audio; silent, it goes to sleep while the game waits.
    const audioIs = (state) => page.waitForFunction((wanted) => {
      const context = window.__gooibak.contexts[0];
      return context !== undefined && context.state === wanted;
    }, { timeout: 3000, polling: 20 }, state);
    await audioIs('suspended');

    // Reading the canvas while the stones drop would hold up the page's timers: wait for
    // the changes first, then look at the picture.
    const expected = s.tones;
    await give(page, s, s.steps[1]);
    await audioIs('running');
    await page.waitForFunction((n) => window.__gooibak.audio.filter((e) => e.kind === 'gain').length >= n,
      { timeout: 30000, polling: 200 }, expected.length);
    await waitForPicture(page, s, 'step1', 30000);
    await audioIs('suspended');
    const scheduled = changes(await page.evaluate(() => window.__gooibak.audio));
    assert.ok(expected.length > 20, 'the native drop sounds');
    const listing = () => scheduled.map((c, i) => `${i}: ${c.hertz.toFixed(1)} Hz ${((c.time - scheduled[0].time) * 1000).toFixed(2)} ms`
      + (expected[i] ? ` / ${expected[i].hertz.toFixed(1)} Hz ${expected[i].ms} ms` : '')).join('\n');
    assert.equal(scheduled.length, expected.length, `as many changes as the native speaker:\n${listing()}`);
    const t0 = scheduled[0].time;
    let worst = 0;
    scheduled.forEach((change, i) => {
      assert.equal(change.hertz, expected[i].hertz, `change ${i}: pitch`);
      const offBy = Math.abs((change.time - t0) * 1000 - expected[i].ms);
      worst = Math.max(worst, offBy);
      assert.ok(offBy <= TOLERANCE_MS, `change ${i} at ${(change.time - t0) * 1000} ms, not ${expected[i].ms} ms`);
    });
    console.log(`# ${scheduled.length} changes, worst ${worst.toFixed(3)} ms from the step table`);
  } finally {
    await session.close();
  }
});

// Waits until the page offers the column keys again: the stones have dropped and the
// computer has answered.
async function columnsOffered(page) {
  await page.waitForFunction(() => document.querySelector('#columns button:not([hidden])') !== null,
    { timeout: 30000, polling: 100 });
}

const SOUND_CASES = [
  // what, URL options, the toggles pressed at the board, whether the move sounds
  ['off from the start', '?g', '', false],
  ['turned off at the board', '', 'g', false],
  ['turned on at the board', '?g', 'g', true],
];
for (const [what, query, toggles, sounds] of SOUND_CASES) {
  test(`the sound ${what}: the audio runs only for the tones`, async () => {
    const session = await start();
    try {
      const s = scenario('sound');
      const page = await openAtFirstQuestion(session, { ...s, query });
      await give(page, s, s.steps[0]);
      await columnsOffered(page);
      for (const key of toggles) {
        await page.keyboard.press(key);
        await columnsOffered(page);
      }
      // An audio made by a key sleeps before the move.
      await page.waitForFunction(() => window.__gooibak.contexts.every((c) => c.state === 'suspended'),
        { timeout: 3000, polling: 20 });
      const before = await page.evaluate(() => ({ at: performance.now(), changes: window.__gooibak.audio.length }));
      await give(page, s, s.steps[1]);
      await columnsOffered(page);
      const after = await page.evaluate((t) => ({
        states: window.__gooibak.audioStates.filter((c) => c.at > t).map((c) => c.state),
        log: window.__gooibak.audio,
      }), before.at);
      const scheduled = changes(after.log.slice(before.changes));
      if (!sounds) {
        assert.deepEqual(after.states, [], 'the audio stays asleep');
        assert.deepEqual(scheduled, [], 'no tone is scheduled');
        return;
      }
      assert.ok(after.states.includes('running'), `the audio woke: ${after.states.join(' ')}`);
      assert.deepEqual(scheduled.map((c) => c.hertz), s.tones.map((t) => t.hertz), 'the drop sounds as the native one');
    } finally {
      await session.close();
    }
  });
}
