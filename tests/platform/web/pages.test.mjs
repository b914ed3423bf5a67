// The title page, the rules page and the board screen, read back from the canvas and
// compared with the native build's pictures; the calibration line in the console.
import test from 'node:test';
import assert from 'node:assert/strict';
import { start, openPage, scenario, waitForPicture, give } from './harness.mjs';

test('the title page, the rules page and the board screen', async () => {
  const session = await start();
  try {
    const s = scenario('pages');
    const page = await openPage(session, s);
    await waitForPicture(page, s, 'title', 8000);
    assert.ok(page.consoleLines.some((l) => /^elapsed count = \d+ Time constant = \d+$/.test(l)),
      `calibration line in the console: ${page.consoleLines.join(' | ')}`);
    await waitForPicture(page, s, 'rules', 10000);
    await give(page, s, s.steps[0]);
    await waitForPicture(page, s, 'step0');
    // The screen is scaled to fit, pixelated and letterboxed on black.
    const look = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const style = getComputedStyle(canvas);
      const r = canvas.getBoundingClientRect();
      return { rendering: style.imageRendering, width: r.width, height: r.height, body: getComputedStyle(document.body).backgroundColor,
               device: [canvas.width, canvas.height] };
    });
    assert.deepEqual(look.device, [720, 400]);
    assert.equal(look.rendering, 'pixelated');
    assert.equal(look.body, 'rgb(0, 0, 0)');
    assert.ok(look.width > 720 && look.width <= 1000 && Math.abs(look.width / look.height - 4 / 3) < 0.01, JSON.stringify(look));
  } finally {
    await session.close();
  }
});
