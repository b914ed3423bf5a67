// The page's side of the web build: the canvas, input from keys, mouse, touch and the
// on-screen keys, the wait that yields to the browser, and Web Audio. Linked into the
// program with --js-library; the C++ side is src/platform/web_*.

mergeInto(LibraryManager.library, {
  $GooibakPage: {
    WIDTH: 720,
    HEIGHT: 400,
    COLUMNS: 80,
    ROWS: 25,
    KEY: 1,
    POINTER: 2,

    inputs: [],
    waker: null,
    timer: null,
    lastMove: null,
    pictures: null,
    blinkTimer: null,
    audio: null,
    context: null,

    attach: function() {
      var page = GooibakPage;
      var canvas = document.getElementById('screen');
      page.context = canvas.getContext('2d');
      document.addEventListener('keydown', function(e) { page.onKey(e); });
      canvas.addEventListener('pointerdown', function(e) { page.onPointer(e, 1, 0); });
      canvas.addEventListener('pointerup', function(e) { page.onPointer(e, 0, 1); });
      canvas.addEventListener('pointermove', function(e) { page.onPointer(e, 0, 0); });
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      document.querySelectorAll('#keys button').forEach(function(button) {
        button.addEventListener('click', function() {
          page.startAudio();
          page.push({kind: page.KEY, key: button.dataset.key.charCodeAt(0)});
        });
      });
    },

    onKey: function(e) {
      GooibakPage.startAudio();
      if (e.ctrlKey || e.metaKey || e.altKey || e.isComposing) return;
      // Space and Enter on a focused on-screen key press that key, nothing else.
      if (e.target instanceof HTMLButtonElement && (e.key === ' ' || e.key === 'Enter')) return;
      if (e.key.length !== 1) return;
      var code = e.key.charCodeAt(0);
      if (code < 1 || code > 127) return;
      e.preventDefault();
      GooibakPage.push({kind: GooibakPage.KEY, key: code});
    },

    // A report of the pointer over the screen, in text cells; a move within one cell is
    // no news.
    onPointer: function(e, pressed, released) {
      var page = GooibakPage;
      if ((pressed || released) && e.pointerType === 'mouse' && e.button !== 0) return;
      if (pressed) {
        page.startAudio();
        e.preventDefault();
      }
      var rect = e.currentTarget.getBoundingClientRect();
      var clamp = function(v, n) { return Math.min(n, Math.max(1, v)); };
      var column = clamp(Math.floor((e.clientX - rect.left) / rect.width * page.COLUMNS) + 1, page.COLUMNS);
      var row = clamp(Math.floor((e.clientY - rect.top) / rect.height * page.ROWS) + 1, page.ROWS);
      var cell = row * 100 + column;
      if (!pressed && !released && page.lastMove === cell) return;
      page.lastMove = cell;
      page.push({kind: page.POINTER, row: row, column: column, pressed: pressed, released: released});
    },

    push: function(input) {
      GooibakPage.inputs.push(input);
      GooibakPage.wake();
    },

    sleep: function(deadline, wakeUp) {
      var page = GooibakPage;
      page.waker = wakeUp;
      if (page.inputs.length > 0) {
        page.wake();
        return;
      }
      if (deadline < 0) return;
      page.timer = setTimeout(function() {
        page.timer = null;
        page.wake();
      }, Math.max(0, deadline - performance.now()));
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

    // Shows the picture of the blink phase at hand; while the phases differ, a timer
    // shows the other one at each switch. Nothing runs while nothing blinks.
    drawPhase: function(fresh) {
      var page = GooibakPage;
      if (page.blinkTimer !== null) {
        clearTimeout(page.blinkTimer);
        page.blinkTimer = null;
      }
      var pictures = page.pictures;
      if (pictures === null) return;
      var now = performance.now();
      var picture = !pictures.differ || _gooibak_blink_on(now) !== 0 ? pictures.on : pictures.off;
      if (fresh || picture !== pictures.shown) page.context.putImageData(picture, 0, 0);
      pictures.shown = picture;
      if (pictures.differ) {
        // A timer may fire a fraction of a millisecond early: aim just past the switch.
        var delay = Math.ceil(_gooibak_next_blink_switch(now) - now) + 1;
        page.blinkTimer = setTimeout(function() { page.drawPhase(false); }, delay);
      }
    },

    // Browsers let audio start only from a gesture: the first key, click or tap.
    startAudio: function() {
      var page = GooibakPage;
      if (page.audio !== null) {
        if (page.audio.context.state === 'suspended') page.audio.context.resume();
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
        page.audio = {context: context, oscillator: oscillator, gain: gain};
      } catch (e) {
        page.audio = null;
      }
    },
  },
  // The script loads beside the page: the listeners go on once the page's elements exist.
  $GooibakPage__postset: "if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', GooibakPage.attach); else GooibakPage.attach();",

  gooibak_page_show__deps: ['$GooibakPage'],
  gooibak_page_show: function(blinkOn, blinkOff, differ) {
    var page = GooibakPage;
    var bytes = page.WIDTH * page.HEIGHT * 4;
    var picture = function(at) {
      return new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, bytes), page.WIDTH, page.HEIGHT);
    };
    page.pictures = {on: picture(blinkOn), off: picture(blinkOff), differ: differ !== 0, shown: null};
    page.drawPhase(true);
  },

  gooibak_page_close_screen__deps: ['$GooibakPage'],
  gooibak_page_close_screen: function() {
    var page = GooibakPage;
    page.pictures = null;
    page.drawPhase(false);
    document.getElementById('game').hidden = true;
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
    return audio !== null && audio.context.state === 'running' ? audio.context.sampleRate : 0;
  },

  gooibak_page_audio_time__deps: ['$GooibakPage'],
  gooibak_page_audio_time: function() {
    var audio = GooibakPage.audio;
    return audio !== null ? audio.context.currentTime : 0;
  },

  gooibak_page_audio_set__deps: ['$GooibakPage'],
  gooibak_page_audio_set: function(hertz, level, at) {
    var audio = GooibakPage.audio;
    if (audio === null) return;
    if (hertz > 0) {
      audio.oscillator.frequency.setValueAtTime(hertz, at);
      audio.gain.gain.setValueAtTime(level, at);
    } else {
      audio.gain.gain.setValueAtTime(0, at);
    }
  },

  gooibak_page_ended__deps: ['$GooibakPage'],
  gooibak_page_ended: function(status) {
    document.getElementById('game').hidden = true;
    var printed = Module['printedLines'] || [];
    var usage = document.getElementById('usage');
    // Everything printed but the calibration line: the usage text or the version, when
    // an option asked for it.
    var shown = printed.filter(function(line) { return !/^elapsed count = /.test(line); });
    usage.textContent = shown.join('\n');
    usage.hidden = shown.length === 0;
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  },
});
