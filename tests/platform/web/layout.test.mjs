// The page on phones on their side and upright, with the browser's bars and without, on a
// tablet and on a desktop: a whole game played with the page's keys alone, tapped on a
// phone, clicked elsewhere.
// - The screen is as large as the shape allows: a phone on its side as tall as the window,
//   or as wide as a column of keys beside it leaves (text cells at least 90 % of
//   min(height, (width - 120) x 3/4) / 25); upright as wide as the window (width x 3/4 / 25);
//   a tablet or a desktop as large as the window leaves above two rows of keys under it
//   (90 % of min(width x 3/4, height - 132) / 25).
// - At each question the keys offered are its keys, each at least 44 x 44 CSS pixels,
//   inside the window, clear of each other and of the screen; where the column keys stand
//   under the screen, each is under its column.
// - The keys keep their places and sizes from one question to the next, and so does the
//   bar of the question's keys.
// - The canvas shows the native build's picture.
//   node layout.test.mjs <viewport name, from the harness's VIEWPORTS>
import test from 'node:test';
import assert from 'node:assert/strict';
import { start, openAtFirstQuestion, scenario, checkpoint, waitForPicture, endLineShown, shownButtons, offeredKeys,
  VIEWPORTS } from './harness.mjs';

const shape = process.argv[2];
const viewport = VIEWPORTS[shape];
if (!viewport) throw new Error(`no viewport ${shape}: one of ${Object.keys(VIEWPORTS).join(' ')}`);
const SMALLEST = 44;
const KEYS_BESIDE = 120;
const KEYS_UNDER = 132;  // the column buttons and the bar of the question's keys
const SHARE = 0.9;
const ROWS = 25;

// The height of a text cell the shape must give at least.
function leastCellHeight({ width, height, isMobile }) {
  let screenHeight = width * 3 / 4;
  if (!isMobile) screenHeight = Math.min(screenHeight, height - KEYS_UNDER);
  else if (width > height) screenHeight = Math.min(height, (width - KEYS_BESIDE) * 3 / 4);
  return SHARE * screenHeight / ROWS;
}

const apart = (a, b) => a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
const box = (r) => ({ x: r.x, y: r.y, width: r.width, height: r.height });

async function pageBoxes(page) {
  return page.evaluate(() => {
    const rect = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    };
    return { screen: rect('screen'), panel: rect('panel'), help: rect('help-open'),
             firstKey: (() => {
               const b = document.querySelector('#keys button');
               if (!b) return null;
               const r = b.getBoundingClientRect();
               return { x: r.left, y: r.top, width: r.width, height: r.height };
             })(),
             layout: document.getElementById('game').dataset.layout };
  });
}

// What must hold at every question; `first` is what the first question showed.
async function checkQuestion(page, question, where, first) {
  const buttons = await shownButtons(page);
  const boxes = await pageBoxes(page);
  const { screen } = boxes;
  const cell = screen.height / ROWS;
  assert.ok(cell >= leastCellHeight(viewport),
    `${where}: text cells ${cell.toFixed(2)} px high, not the ${leastCellHeight(viewport).toFixed(2)} px the shape allows`);
  const keys = buttons.filter((b) => b.key !== null).map((b) => b.key).sort();
  assert.deepEqual(keys, offeredKeys(question), `${where}: the buttons for "${question}"`);
  for (const b of buttons) {
    const what = `${where}: button ${b.key || b.id}`;
    assert.ok(b.width >= SMALLEST && b.height >= SMALLEST, `${what} is ${b.width} x ${b.height}`);
    assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= viewport.width && b.y + b.height <= viewport.height,
      `${what} at ${b.x},${b.y} leaves the ${viewport.width} x ${viewport.height} window`);
    assert.ok(apart(b, screen), `${what} at ${b.x},${b.y} covers the screen`);
    for (const other of buttons) {
      if (other !== b) assert.ok(apart(b, other), `${what} overlaps ${other.key || other.id}`);
    }
    if (boxes.layout === 'under' && /^[1-8]$/.test(b.key)) {
      // Board column k is text columns 6k + 3 to 6k + 7 of 80.
      const k = Number(b.key);
      const centre = b.x + b.width / 2;
      const width = screen.width / 80;
      assert.ok(centre >= screen.x + (6 * k + 2) * width && centre <= screen.x + (6 * k + 7) * width,
        `${what}: its middle ${centre.toFixed(1)} is not under the column`);
      assert.ok(b.y >= screen.y + screen.height, `${what} is not under the screen`);
    }
  }
  if (first) {
    assert.deepEqual(box(boxes.panel), box(first.panel), `${where}: the question's keys moved or changed their size`);
    assert.deepEqual(box(boxes.help), box(first.help), `${where}: the help key moved`);
    if (boxes.firstKey && first.firstKey) {
      // Its width may follow the number of keys in a bar; its place and height do not.
      const place = ({ x, y, height }) => ({ x, y, height });
      assert.deepEqual(place(boxes.firstKey), place(first.firstKey), `${where}: the question's first key moved`);
    }
  }
  return boxes;
}

test(`a whole game with the page's keys, ${shape} ${viewport.width} x ${viewport.height}`, async () => {
  const session = await start();
  try {
    // A touch screen shows no mouse pointer: the pictures of the same game without it.
    const s = scenario(viewport.hasTouch ? 'layoutTouch' : 'layout');
    const page = await openAtFirstQuestion(session, s, { viewport });
    const first = await checkQuestion(page, checkpoint(scenario('pages'), 'rules').question, 'rules page', null);
    const press = async (key) => {
      const selector = `#game button[data-key="${key}"]:not([hidden])`;
      if (viewport.hasTouch) await page.tap(selector);
      else await page.click(selector);
    };
    for (let i = 0; i < s.steps.length - 1; ++i) {
      await press(s.steps[i].key);
      await waitForPicture(page, s, `step${i}`, 20000);
      await checkQuestion(page, checkpoint(s, `step${i}`).question, `after step ${i}`, first);
    }
    await press(s.steps[s.steps.length - 1].key);
    const end = await endLineShown(page);
    assert.match(end.text, /GOOIBAK is afgelopen/);
  } finally {
    await session.close();
  }
});
