// The page on a phone upright and on its side, and on a desktop: a whole game played with
// the column buttons and the question's keys alone, tapped or clicked. At each question
// the buttons offered are its keys, each at least 44 x 44 CSS pixels, inside the window and
// clear of the others, the column buttons under their columns of the board; the canvas
// shows the native build's picture.
//   node layout.test.mjs <portrait|landscape|desktop>
import test from 'node:test';
import assert from 'node:assert/strict';
import { start, openAtFirstQuestion, scenario, checkpoint, waitForPicture, endLineShown, shownButtons, offeredKeys,
  VIEWPORTS } from './harness.mjs';

const shape = process.argv[2];
const viewport = VIEWPORTS[shape];
if (!viewport) throw new Error(`no viewport ${shape}`);
const SMALLEST = 44;

async function checkButtons(page, question, where) {
  const buttons = await shownButtons(page);
  const screen = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const keys = buttons.filter((b) => b.key !== null).map((b) => b.key).sort();
  assert.deepEqual(keys, offeredKeys(question), `${where}: the buttons for "${question}"`);
  for (const b of buttons) {
    const what = `${where}: button ${b.key || b.id}`;
    assert.ok(b.width >= SMALLEST && b.height >= SMALLEST, `${what} is ${b.width} x ${b.height}`);
    assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= viewport.width && b.y + b.height <= viewport.height,
      `${what} at ${b.x},${b.y} leaves the ${viewport.width} x ${viewport.height} window`);
    for (const other of buttons) {
      if (other === b) continue;
      const apart = b.x + b.width <= other.x || other.x + other.width <= b.x || b.y + b.height <= other.y
        || other.y + other.height <= b.y;
      assert.ok(apart, `${what} overlaps ${other.key || other.id}`);
    }
    if (/^[1-8]$/.test(b.key)) {
      // Board column k is text columns 6k + 3 to 6k + 7 of 80.
      const k = Number(b.key);
      const centre = b.x + b.width / 2;
      const cell = screen.width / 80;
      assert.ok(centre >= screen.x + (6 * k + 2) * cell && centre <= screen.x + (6 * k + 7) * cell,
        `${what}: its middle ${centre.toFixed(1)} is not under the column`);
      assert.ok(b.y >= screen.y + screen.height, `${what} is not under the screen`);
    }
  }
}

test(`a whole game with the page's buttons, ${shape} ${viewport.width} x ${viewport.height}`, async () => {
  const session = await start();
  try {
    // A touch screen shows no mouse pointer: the pictures of the same game without it.
    const s = scenario(viewport.hasTouch ? 'layoutTouch' : 'layout');
    const page = await openAtFirstQuestion(session, s, { viewport });
    await checkButtons(page, checkpoint(scenario('pages'), 'rules').question, 'rules page');
    const press = async (key) => {
      const selector = `#game button[data-key="${key}"]:not([hidden])`;
      if (viewport.hasTouch) await page.tap(selector);
      else await page.click(selector);
    };
    for (let i = 0; i < s.steps.length - 1; ++i) {
      await press(s.steps[i].key);
      await waitForPicture(page, s, `step${i}`, 20000);
      await checkButtons(page, checkpoint(s, `step${i}`).question, `after step ${i}`);
    }
    await press(s.steps[s.steps.length - 1].key);
    const end = await endLineShown(page);
    assert.match(end.text, /GOOIBAK is afgelopen/);
  } finally {
    await session.close();
  }
});
