// The page's side of the web build: the canvas, input from keys, mouse, touch and the
// page's buttons, the wait that yields to the browser, Web Audio, the question's keys, the
// help and what a screen reader hears. Linked into the program with --js-library; the C++
// side is src/platform/web/.

mergeInto(LibraryManager.library, {
  $GooibakPage: {
    WIDTH: 720,
    HEIGHT: 400,
    COLUMNS: 80,
    ROWS: 25,
    CELL_WIDTH: 9,
    CELL_HEIGHT: 16,
    KEY: 1,
    POINTER: 2,
    // The page's keys for the questions it knows, by the name the program gives each
    // question's keys, one for each meaning (the screen's own aliases, y for j, n for g and
    // q for s, work from the keyboard): key, Dutch, English, hint, and for a toggle the
    // setting it stands for (pressed while that is on).
    QUESTION_KEYS: {
      yesNo: [['j', 'ja', 'yes', 'Yes (j or y)'], ['n', 'nee', 'no', 'No']],
      column: [['g', 'geluid', 'sound', 'Sound on, or off (g or n)', 'soundOn'],
               ['s', 'snel', 'fast', 'Fast display on, or off (s or q)', 'fastDisplay'],
               ['e', 'einde', 'end', 'End this game at once']],
    },
    // Silence this long lets the audio sleep; the next tone wakes it.
    QUIET_SECONDS: 0.25,
    SPOKEN_KEPT: 50,

    inputs: [],
    waker: null,
    timer: null,
    lastMove: null,
    pictures: null,
    images: null,
    shownPhase: null,
    blinking: [],
    blinkTimer: null,
    questionNames: {},  // a question's keys: its name in QUESTION_KEYS
    audio: null,
    soundOn: false,  // as the last question told: until one has, no audio is made
    context: null,
    keysShown: null,
    boardLines: [],
    opened: false,
    // A page whose only pointer is touch shows no mouse pointer until a mouse moves on it.
    touchOnly: false,
    mouseSeen: false,

    attach: function() {
      var page = GooibakPage;
      var canvas = document.getElementById('screen');
      page.context = canvas.getContext('2d');
      page.touchOnly = matchMedia('(any-pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches;
      document.addEventListener('keydown', function(e) { page.onKey(e); });
      canvas.addEventListener('pointerdown', function(e) { page.onPointer(e, 1, 0); });
      canvas.addEventListener('pointerup', function(e) { page.onPointer(e, 0, 1); });
      canvas.addEventListener('pointermove', function(e) { page.onPointer(e, 0, 0); });
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      var press = function(e) {
        var button = e.target.closest('button[data-key]');
        if (button === null) return;
        page.gesture({kind: page.KEY, key: button.dataset.key.charCodeAt(0)});
      };
      document.getElementById('columns').addEventListener('click', press);
      document.getElementById('keys').addEventListener('click', press);
      var help = document.getElementById('help');
      document.getElementById('help-open').addEventListener('click', function() { page.openHelp(); });
      document.getElementById('help-close').addEventListener('click', function() { help.close(); });
      document.getElementById('read-board').addEventListener('click', function() { page.readBoard(); });
    },

    onKey: function(e) {
      var page = GooibakPage;
      // While the help is open the keys are its own (Esc closes it); the game waits.
      if (document.getElementById('help').open) return;
      if (e.ctrlKey || e.metaKey || e.altKey || e.isComposing) return;
      if (e.key === 'F1' || e.key === '?') {
        e.preventDefault();
        page.openHelp();
        return;
      }
      // Space and Enter on a focused button press that button, nothing else.
      if (e.target instanceof HTMLButtonElement && (e.key === ' ' || e.key === 'Enter')) return;
      if (e.key.length !== 1) return;
      var code = e.key.charCodeAt(0);
      if (code < 1 || code > 127) return;
      e.preventDefault();
      page.gesture({kind: page.KEY, key: code});
    },

    // A report of the pointer over the screen, in text cells; a move within one cell is
    // no news.
    onPointer: function(e, pressed, released) {
      var page = GooibakPage;
      if (e.pointerType === 'mouse') page.mouseSeen = true;
      if ((pressed || released) && e.pointerType === 'mouse' && e.button !== 0) return;
      if (pressed) e.preventDefault();
      var rect = e.currentTarget.getBoundingClientRect();
      var clamp = function(v, n) { return Math.min(n, Math.max(1, v)); };
      var column = clamp(Math.floor((e.clientX - rect.left) / rect.width * page.COLUMNS) + 1, page.COLUMNS);
      var row = clamp(Math.floor((e.clientY - rect.top) / rect.height * page.ROWS) + 1, page.ROWS);
      var cell = row * 100 + column;
      if (!pressed && !released && page.lastMove === cell) return;
      page.lastMove = cell;
      var input = {kind: page.POINTER, row: row, column: column, pressed: pressed, released: released};
      if (pressed) page.gesture(input);
      else page.push(input);
    },

    push: function(input) {
      GooibakPage.inputs.push(input);
      GooibakPage.wake();
    },

    // Input from a key, click or tap: a gesture, which lets the page's audio start ahead
    // of the tone the input may bring at once.
    gesture: function(input) {
      GooibakPage.startAudio();
      GooibakPage.push(input);
    },

    sleep: function(deadline, wakeUp) {
      var page = GooibakPage;
      page.waker = wakeUp;
      if (page.inputs.length > 0) {
        page.wake();
        return;
      }
      if (deadline < 0) return;
      // A timer counts whole milliseconds, cut off: rounded up, it does not wake a fraction
      // short of the deadline, only to wait again.
      page.timer = setTimeout(function() {
        page.timer = null;
        page.wake();
      }, Math.max(0, Math.ceil(deadline - performance.now())));
    },

    wake: function() {
      var page = GooibakPage;
      var wakeUp = page.waker;
      if (wakeUp === null) return;
      page.waker = null;
      if (page.timer !== null) {
        clearTimeout(page.timer);
        page.timer = null;
      }
      wakeUp();
    },

    // The question's keys: the column buttons for the digits, a button for each meaning
    // of the letters. Between questions they are hidden, in their places.
    setQuestion: function(keys, toggles) {
      var page = GooibakPage;
      if (keys !== '') page.soundOn = toggles.soundOn;
      // A player on the keyboard keeps a place among the keys: the focus a hidden key
      // loses goes to the same key, or the first, of the next question.
      var focused = document.activeElement;
      if (focused && focused.closest && focused.closest('#keys, #columns')) page.focusKey = focused.dataset.key;
      document.querySelectorAll('#columns button').forEach(function(button) {
        button.hidden = keys.indexOf(button.dataset.key) < 0;
      });
      var box = document.getElementById('keys');
      if (keys === '') {
        box.style.visibility = 'hidden';
        return;
      }
      box.style.visibility = '';
      if (keys !== page.keysShown) {
        page.keysShown = keys;
        page.showQuestionKeys(box, keys);
      }
      box.querySelectorAll('button[data-toggle]').forEach(function(button) {
        button.setAttribute('aria-pressed', toggles[button.dataset.toggle] ? 'true' : 'false');
      });
      var now = document.activeElement;
      var lost = !now || now === document.body || (now.closest && now.closest('#keys, #columns'));
      if (page.focusKey !== undefined && lost) {
        var shownKeys = Array.from(document.querySelectorAll('#columns button:not([hidden]), #keys button'));
        var again = shownKeys.find(function(b) { return b.dataset.key === page.focusKey; }) || shownKeys[0];
        page.focusKey = undefined;
        if (again) again.focus();
      }
    },

    showQuestionKeys: function(box, keys) {
      var page = GooibakPage;
      var known = page.QUESTION_KEYS[page.questionNames[keys]];
      var shown = known || keys.split('').filter(function(k) { return !/[1-8]/.test(k); })
          .map(function(k) { return [k, '', '', '']; });
      box.replaceChildren.apply(box, shown.map(function(entry) {
        var button = document.createElement('button');
        button.type = 'button';
        button.dataset.key = entry[0];
        if (entry[3]) button.title = entry[3];
        if (entry[4]) button.dataset.toggle = entry[4];
        var key = document.createElement('span');
        key.className = 'key';
        key.textContent = entry[0];
        button.append(key);
        if (entry[1]) {
          var meaning = document.createElement('span');
          meaning.className = 'meaning';
          var dutch = document.createElement('span');
          dutch.lang = 'nl';
          dutch.textContent = entry[1];
          var english = document.createElement('span');
          english.lang = 'en';
          english.textContent = entry[2];
          meaning.append(dutch, ' / ', english);
          button.append(meaning);
        }
        return button;
      }));
    },

    say: function(dutch, english) {
      var log = document.getElementById('spoken');
      var line = document.createElement('p');
      var nl = document.createElement('span');
      nl.lang = 'nl';
      nl.textContent = dutch;
      line.append(nl);
      if (english !== '') {
        var en = document.createElement('span');
        en.lang = 'en';
        en.textContent = english;
        line.append(' (', en, ')');
      }
      log.append(line);
      while (log.childElementCount > GooibakPage.SPOKEN_KEPT) log.firstElementChild.remove();
    },

    openHelp: function() {
      var help = document.getElementById('help');
      if (!help.open) help.showModal();
    },

    // The board as it stood when the question was asked, a column a line.
    readBoard: function() {
      var list = document.getElementById('board-text');
      var lines = GooibakPage.boardLines;
      if (lines.length === 0) {
        list.replaceChildren(Object.assign(document.createElement('li'), {textContent: 'No board on the screen yet.'}));
        return;
      }
      list.replaceChildren.apply(list, lines.map(function(line) {
        var parts = line.split('\t');
        var item = document.createElement('li');
        var dutch = document.createElement('span');
        dutch.lang = 'nl';
        dutch.textContent = parts[0];
        item.append(dutch, ' (' + parts[1] + ')');
        return item;
      }));
    },

    // Blocks of cells from the program's memory, as rectangles of pixels.
    blocks: function(at, count) {
      var page = GooibakPage;
      var rects = [];
      for (var i = 0; i < count; ++i) {
        var b = (at >> 2) + 4 * i;
        rects.push([(HEAP32[b + 1] - 1) * page.CELL_WIDTH, (HEAP32[b] - 1) * page.CELL_HEIGHT,
                    HEAP32[b + 3] * page.CELL_WIDTH, HEAP32[b + 2] * page.CELL_HEIGHT]);
      }
      return rects;
    },

    put: function(picture, rects) {
      var context = GooibakPage.context;
      rects.forEach(function(r) { context.putImageData(picture, 0, 0, r[0], r[1], r[2], r[3]); });
    },

    // Shows the picture of the blink phase at hand: the changed blocks of a new picture, or
    // the blinking blocks at a switch of the phase (changed null), or all of it when the
    // canvas shows the other phase. While the phases differ a timer comes back at each
    // switch; nothing runs while nothing blinks.
    drawPhase: function(changed) {
      var page = GooibakPage;
      if (page.blinkTimer !== null) {
        clearTimeout(page.blinkTimer);
        page.blinkTimer = null;
      }
      var pictures = page.pictures;
      if (pictures === null) return;
      var now = performance.now();
      var on = !pictures.differ || _gooibak_blink_on(now) !== 0;
      var picture = on ? pictures.on : pictures.off;
      if (changed === null) {
        if (on !== page.shownPhase) page.put(picture, page.blinking);
      } else if (on !== page.shownPhase) {
        page.put(picture, [[0, 0, page.WIDTH, page.HEIGHT]]);
      } else {
        page.put(picture, changed);
      }
      page.shownPhase = on;
      if (pictures.differ) {
        // A timer may fire a fraction of a millisecond early: aim just past the switch.
        var delay = Math.ceil(_gooibak_next_blink_switch(now) - now) + 1;
        page.blinkTimer = setTimeout(function() { page.drawPhase(null); }, delay);
      }
    },

    // Browsers let audio start only from a gesture: the first key, click or tap while the
    // sound is on creates it. From then on only a tone wakes it from its sleep; with the
    // sound off it sleeps on, and none is created.
    startAudio: function() {
      var page = GooibakPage;
      if (!page.soundOn) return;
      if (page.audio !== null) {
        // One that the browser has not let run yet may run from this gesture.
        if (!page.audio.allowed) page.audio.context.resume().catch(function() {});
        return;
      }
      var AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return;
      try {
        var context = new AudioContextType();
        var oscillator = context.createOscillator();
        var gain = context.createGain();
        oscillator.type = 'square';
        gain.gain.value = 0;
        oscillator.connect(gain);
        gain.connect(context.destination);
        oscillator.start();
        var audio = {context: context, oscillator: oscillator, gain: gain, quietFrom: context.currentTime,
                     asleep: false, sleepTimer: null, allowed: context.state === 'running'};
        // Once it has run, the browser has let the page sound: a sleep or a wake under way
        // does not silence the game. Whenever it runs, its quiet is counted.
        context.addEventListener('statechange', function() {
          if (context.state !== 'running') return;
          audio.allowed = true;
          if (!audio.asleep) page.sleepWhenQuiet();
        });
        page.audio = audio;
        page.sleepWhenQuiet();
      } catch (e) {
        page.audio = null;
      }
    },

    // A tone is to sound: the audio wakes, and its quiet counts anew after the tone.
    wakeAudio: function() {
      var audio = GooibakPage.audio;
      if (audio.asleep || audio.context.state === 'suspended') audio.context.resume().catch(function() {});
      audio.asleep = false;
    },

    // Once the last change scheduled has been silence for QUIET_SECONDS, the context is
    // suspended: its rendering stops, and with it every wakeup of the page's audio. Its
    // clock stands still while it does not run: the count goes on when it runs again.
    sleepWhenQuiet: function() {
      var page = GooibakPage;
      var audio = page.audio;
      if (audio.sleepTimer !== null || audio.quietFrom === null) return;
      var left = audio.quietFrom + page.QUIET_SECONDS - audio.context.currentTime;
      audio.sleepTimer = setTimeout(function() {
        audio.sleepTimer = null;
        if (audio.quietFrom === null || audio.asleep || audio.context.state !== 'running') return;
        if (audio.context.currentTime < audio.quietFrom + page.QUIET_SECONDS) {
          page.sleepWhenQuiet();
          return;
        }
        audio.asleep = true;
        audio.context.suspend().catch(function() {});
      }, Math.max(0, Math.ceil(left * 1000)));
    },
  },
  // The script loads beside the page: the listeners go on once the page's elements exist.
  $GooibakPage__postset: "if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', GooibakPage.attach); else GooibakPage.attach();",

  gooibak_page_show__deps: ['$GooibakPage'],
  gooibak_page_show: function(blinkOn, blinkOff, differ, changed, changedCount, blinking, blinkingCount) {
    var page = GooibakPage;
    if (page.images === null || page.images.at !== blinkOn) {
      var picture = function(at) {
        return new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, page.WIDTH * page.HEIGHT * 4), page.WIDTH, page.HEIGHT);
      };
      page.images = {at: blinkOn, on: picture(blinkOn), off: picture(blinkOff)};
    }
    page.opened = true;
    page.pictures = {on: page.images.on, off: page.images.off, differ: differ !== 0};
    page.blinking = page.blocks(blinking, blinkingCount);
    page.drawPhase(page.blocks(changed, changedCount));
  },

  gooibak_page_close_screen__deps: ['$GooibakPage'],
  gooibak_page_close_screen: function() {
    var page = GooibakPage;
    page.pictures = null;
    page.shownPhase = null;
    page.drawPhase(null);
    document.getElementById('game').hidden = true;
  },

  gooibak_page_name_question__deps: ['$GooibakPage'],
  gooibak_page_name_question: function(name, keys) {
    GooibakPage.questionNames[UTF8ToString(keys)] = UTF8ToString(name);
  },

  gooibak_page_question__deps: ['$GooibakPage'],
  gooibak_page_question: function(keys, soundOn, fastDisplay) {
    GooibakPage.setQuestion(UTF8ToString(keys), {soundOn: soundOn !== 0, fastDisplay: fastDisplay !== 0});
  },

  gooibak_page_pointer_shown__deps: ['$GooibakPage'],
  gooibak_page_pointer_shown: function() {
    return !GooibakPage.touchOnly || GooibakPage.mouseSeen ? 1 : 0;
  },

  gooibak_page_say__deps: ['$GooibakPage'],
  gooibak_page_say: function(dutch, english) {
    GooibakPage.say(UTF8ToString(dutch), UTF8ToString(english));
  },

  gooibak_page_board__deps: ['$GooibakPage'],
  gooibak_page_board: function(lines) {
    GooibakPage.boardLines = UTF8ToString(lines).split('\n').filter(function(line) { return line !== ''; });
  },

  gooibak_page_wait__deps: ['$GooibakPage'],
  gooibak_page_wait: function(deadline) {
    return Asyncify.handleSleep(function(wakeUp) { GooibakPage.sleep(deadline, wakeUp); });
  },

  gooibak_page_next_input__deps: ['$GooibakPage'],
  gooibak_page_next_input: function(fields) {
    var input = GooibakPage.inputs.shift();
    if (input === undefined) return 0;
    var at = fields >> 2;
    if (input.kind === GooibakPage.KEY) {
      HEAP32[at] = input.key;
    } else {
      HEAP32[at + 1] = input.row;
      HEAP32[at + 2] = input.column;
      HEAP32[at + 3] = input.pressed;
      HEAP32[at + 4] = input.released;
    }
    return input.kind;
  },

  gooibak_page_audio_rate__deps: ['$GooibakPage'],
  gooibak_page_audio_rate: function() {
    var audio = GooibakPage.audio;
    return audio !== null && audio.allowed ? audio.context.sampleRate : 0;
  },

  gooibak_page_audio_time__deps: ['$GooibakPage'],
  gooibak_page_audio_time: function() {
    var audio = GooibakPage.audio;
    return audio !== null ? audio.context.currentTime : 0;
  },

  gooibak_page_audio_set__deps: ['$GooibakPage'],
  gooibak_page_audio_set: function(hertz, level, at) {
    var page = GooibakPage;
    var audio = page.audio;
    if (audio === null) return;
    if (hertz > 0) {
      page.wakeAudio();
      audio.oscillator.frequency.setValueAtTime(hertz, at);
      audio.gain.gain.setValueAtTime(level, at);
      audio.quietFrom = null;
    } else {
      audio.gain.gain.setValueAtTime(0, at);
      audio.quietFrom = at;
      page.sleepWhenQuiet();
    }
  },

  gooibak_page_ended__deps: ['$GooibakPage'],
  gooibak_page_ended: function(status) {
    var page = GooibakPage;
    document.getElementById('game').hidden = true;
    var printed = Module['printedLines'] || [];
    var usage = document.getElementById('usage');
    // Everything printed but the calibration line: the usage text or the version, when
    // an option asked for it.
    var shown = printed.filter(function(line) { return !/^elapsed count = /.test(line); });
    usage.textContent = shown.join('\n');
    usage.hidden = shown.length === 0;
    document.getElementById('ended').hidden = false;
    var again = document.getElementById('again');
    // After a game the same options play again; options that played none (a bad letter,
    // a request for the usage) would only end the same way: the page without them.
    again.onclick = function() {
      if (page.opened) {
        location.reload();
      } else {
        location.href = location.pathname;
      }
    };
    again.focus();
  },
});
