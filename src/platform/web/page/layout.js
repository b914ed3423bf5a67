// Sizes the page's screen and places its keys, at load and at every resize (put into the
// page while building): as large a screen as the window allows, with the keys under it (a button under each of the board's columns, text columns 6k + 3
// to 6k + 7 of 80, and the question's keys in a bar at the foot) or in a grid beside or
// under it, whichever leaves the larger screen; the buttons under their columns, each
// under the column it throws into and with the meaning of the question's keys written
// out, wherever their screen is nearly as large (a desktop, a tablet, a phone upright),
// the grid only where they would cost the screen much more (a phone on its side). No key
// is smaller than 44 x 44 or covers another.
(function() {
  var KEY = 48, SMALLEST = 44, TALLEST = 64, WIDEST = 120, GAP = 4, TIGHT_GAP = 2, MARGIN = 8, BAR = 64;
  var ROW = KEY + GAP, FOOT = BAR + 2 * MARGIN;
  var COLUMN_KEYS = 8, QUESTION_KEYS = 3;  // the most keys a question has, beside the help
  // The grid's keys show their meaning where it fits.
  var LABELLED_WIDTH = 72, LABELLED_HEIGHT = 56;
  // The share of the grid's screen that the buttons under their columns may leave.
  var UNDER_SHARE = 0.8;
  var game = document.getElementById('game');
  var columns = document.querySelectorAll('#columns button');
  var helpKey = document.getElementById('help-open');
  var root = document.documentElement;

  // Rows of column buttons so that those on one row keep apart.
  function rowsFor(width) {
    var pitch = width * 6 / 80;
    var rows = 1;
    while (rows < 4 && rows * pitch < ROW) ++rows;
    return rows;
  }
  // The widest screen that fits in the box with its column buttons under it.
  function widest(width, height) {
    var best = 0;
    for (var rows = 1; rows <= 4; ++rows) {
      var w = Math.floor(Math.min(width, (height - rows * ROW) * 4 / 3));
      if (w > best && rowsFor(w) <= rows) best = w;
    }
    return best;
  }

  // A grid of `across` keys a row: the column keys' rows, then the question's; the help
  // in the column keys' last slot where one is free, else after the question's.
  function gridOf(across) {
    var columnRows = Math.ceil(COLUMN_KEYS / across);
    var helpAmongColumns = columnRows * across > COLUMN_KEYS;
    var keyRows = Math.ceil((QUESTION_KEYS + (helpAmongColumns ? 0 : 1)) / across);
    return { across: across, columnRows: columnRows, rows: columnRows + keyRows,
             help: helpAmongColumns ? columnRows * across - 1 : columnRows * across + QUESTION_KEYS };
  }
  // The size of keys that fit `count` to a length with gaps, at most `most`; 0 if none fit.
  function keySize(length, count, gap, most) {
    var size = Math.min(most, Math.floor((length - (count - 1) * gap) / count));
    return size >= SMALLEST ? size : 0;
  }
  // Whichever of two grid layouts is better: the larger screen, then the larger keys,
  // then the wider gaps; the one found first where they are alike.
  function better(a, b) {
    if (b === null) return a;
    var order = [a.screen - b.screen, Math.min(a.wide, a.tall) - Math.min(b.wide, b.tall),
                 a.wide * a.tall - b.wide * b.tall, a.gap - b.gap];
    var first = order.find(function(d) { return d !== 0; });
    return first > 0 ? a : b;
  }
  // The screen the whole height, the grid beside it.
  function gridBeside(width, height) {
    var best = null;
    for (var across = 1; across <= 4; ++across) {
      var grid = gridOf(across);
      [GAP, TIGHT_GAP].forEach(function(gap) {
        var tall = keySize(height - 2 * MARGIN, grid.rows, gap, TALLEST) || keySize(height, grid.rows, gap, TALLEST);
        if (!tall) return;
        var narrowest = across * SMALLEST + (across - 1) * gap;
        var screen = Math.floor(Math.min((height - 2 * MARGIN) * 4 / 3, width - narrowest - gap));
        var spare = width - screen - narrowest - gap;
        var wide = Math.min(WIDEST, SMALLEST + Math.floor(Math.max(0, spare - 2 * MARGIN) / across));
        best = better({ beside: true, grid: grid, gap: gap, screen: screen, wide: wide, tall: tall }, best);
      });
    }
    return best;
  }
  // The screen the whole width, the grid under it.
  function gridUnder(width, height) {
    var best = null;
    for (var across = 4; across <= COLUMN_KEYS; ++across) {
      var grid = gridOf(across);
      [GAP, TIGHT_GAP].forEach(function(gap) {
        var wide = keySize(width - 2 * MARGIN, across, gap, WIDEST) || keySize(width, across, gap, WIDEST);
        if (!wide) return;
        var lowest = grid.rows * SMALLEST + (grid.rows - 1) * gap;
        var screen = Math.floor(Math.min(width, (height - lowest - gap) * 4 / 3));
        if (screen <= 0) return;
        var spare = height - Math.ceil(screen * 3 / 4) - lowest - gap;
        var tall = Math.min(TALLEST, SMALLEST + Math.floor(Math.max(0, spare - MARGIN) / grid.rows));
        best = better({ beside: false, grid: grid, gap: gap, screen: screen, wide: wide, tall: tall }, best);
      });
    }
    return best;
  }

  function set(name, px) { game.style.setProperty(name, px + 'px'); }
  function place(button, x, y, w, h) {
    button.style.left = x + 'px';
    button.style.top = y + 'px';
    button.style.width = w + 'px';
    button.style.height = h + 'px';
  }

  function layOutUnder(width, screenWidth) {
    var rows = rowsFor(screenWidth);
    var spacing = rows * screenWidth * 6 / 80;
    var size = Math.min(56, Math.floor(spacing - GAP));
    game.dataset.layout = 'under';
    game.dataset.labels = 'shown';
    set('--screen-width', screenWidth);
    set('--screen-x', Math.floor((width - screenWidth) / 2));
    set('--screen-y', 0);
    set('--columns-height', rows * ROW);
    set('--bar-height', BAR);
    columns.forEach(function(button, index) {
      var centre = screenWidth * (6 * (index + 1) + 4.5) / 80;
      place(button, Math.round(centre - size / 2), GAP + (index % rows) * ROW, size, KEY);
    });
    helpKey.style.cssText = '';
  }

  function layOutGrid(width, height, g) {
    var grid = g.grid, gap = g.gap, wide = g.wide, tall = g.tall;
    var screenHeight = Math.ceil(g.screen * 3 / 4);
    var keysWidth = grid.across * wide + (grid.across - 1) * gap;
    var keysHeight = grid.rows * tall + (grid.rows - 1) * gap;
    var screenX, screenY, keysX, keysY;
    if (g.beside) {
      var between = Math.max(gap, Math.min(MARGIN, width - g.screen - keysWidth - 2 * MARGIN));
      screenX = Math.max(0, Math.floor((width - g.screen - between - keysWidth) / 2));
      screenY = Math.floor((height - screenHeight) / 2);
      keysX = screenX + g.screen + between;
      keysY = Math.floor((height - keysHeight) / 2);
    } else {
      var below = Math.max(gap, Math.min(MARGIN, height - screenHeight - keysHeight - MARGIN));
      screenX = Math.floor((width - g.screen) / 2);
      screenY = 0;
      keysX = Math.floor((width - keysWidth) / 2);
      keysY = screenHeight + below;
    }
    var slot = function(index) {
      return { x: (index % grid.across) * (wide + gap), y: Math.floor(index / grid.across) * (tall + gap) };
    };
    var columnsHeight = grid.columnRows * (tall + gap);
    game.dataset.layout = 'grid';
    game.dataset.labels = wide >= LABELLED_WIDTH && tall >= LABELLED_HEIGHT ? 'shown' : 'hidden';
    set('--screen-width', g.screen);
    set('--screen-x', screenX);
    set('--screen-y', screenY);
    set('--columns-x', keysX - screenX);
    set('--columns-y', keysY - screenY);
    set('--columns-height', columnsHeight);
    set('--keys-width', keysWidth);
    set('--panel-x', keysX);
    set('--panel-y', keysY + columnsHeight);
    set('--panel-height', keysHeight - columnsHeight);
    set('--key-width', wide);
    set('--key-height', tall);
    set('--key-gap', gap);
    game.style.setProperty('--key-columns', grid.across);
    columns.forEach(function(button, index) {
      var at = slot(index);
      place(button, at.x, at.y, wide, tall);
    });
    var help = slot(grid.help);
    set('--help-x', help.x);
    set('--help-y', help.y - columnsHeight);
    helpKey.style.cssText = '';
  }

  function layout() {
    var width = root.clientWidth, height = root.clientHeight;
    var under = widest(width, height - FOOT);
    var grid = better(gridBeside(width, height) || { screen: 0, wide: 0, tall: 0, gap: 0 },
                      gridUnder(width, height));
    if (under >= grid.screen * UNDER_SHARE) {
      layOutUnder(width, under);
    } else {
      layOutGrid(width, height, grid);
    }
  }
  layout();
  addEventListener('resize', layout);
})();
