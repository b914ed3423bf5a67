/* The boundary between the program and its SDL module (gooibak-sdl.so): the sound and the
 * window are loaded at run time, so that a game in the terminal maps nothing of SDL, X11,
 * Wayland or the sound servers unless it sounds, and with -g nothing at all.
 *
 * Plain C, and nothing else crosses it: opaque handles, plain structs, a status from every
 * entry, no exception (each entry catches whatever happens inside it). The program owns
 * standard error, the rescue and the signals; the module reaches standard error only
 * through the functions the program hands it (GooibakHost). Each handle is made and ended
 * by the program, through the table, and by nothing else.
 *
 * The module exports one C function, which hands back the table. Its first member is the
 * module's build token: a hash of this header alone (it includes no header of the
 * project's), made while configuring. The program reads the token first and calls nothing
 * else in a module whose token differs from its own. By then dlopen has run the module's
 * initialisers and those of every library it links (SDL, X11, the sound servers' clients,
 * the C++ library), and the program has called the module's one exported function, which
 * only hands back its constant table: that much a refused module has run.
 */
#ifndef GOOIBAK_PLATFORM_SDL_SDL_MODULE_H
#define GOOIBAK_PLATFORM_SDL_SDL_MODULE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The name of the module's one exported function, a GooibakSdlModuleEntry. */
#define GOOIBAK_SDL_MODULE_ENTRY "gooibak_sdl_module"

/* What every entry returns: GOOIBAK_OK when it did what it was asked; a positive number,
 * the system's own error number (ENOMEM: memory, EAGAIN: a thread), when the system
 * refused; else one of the others. */
typedef int32_t GooibakStatus;
enum {
  GOOIBAK_OK = 0,
  GOOIBAK_REFUSED = -1, /* it cannot be done here, and why has been said through say() */
  GOOIBAK_INVALID = -2, /* a handle or an argument the entry does not take */
  GOOIBAK_FAILED = -3   /* a fault inside the module of no kind the system names */
};

/* What the program lends the module. Each function may be called on any of the module's
 * threads, and returns at once. */
typedef struct GooibakHost {
  void* context; /* handed to each function */
  /* Writes the text on the program's own standard error now, whoever holds descriptor 2. */
  void (*say)(void* context, const char* text, size_t length);
  /* While SDL's libraries start, from start to stop: what they write to descriptor 2
   * (libasound a missing card, libwayland a missing display) is dropped where it is a
   * terminal. Every start is followed by one stop, on the same thread. */
  void (*startDropping)(void* context);
  void (*stopDropping)(void* context);
  /* Called once, when the module calls none of these any more: before makeSdl returns where
   * it fails, else once everything made from it has ended. */
  void (*release)(void* context);
} GooibakHost;

/* Moments are nanoseconds on the system's monotonic clock (CLOCK_MONOTONIC, which is C++'s
 * std::chrono::steady_clock here). */
#define GOOIBAK_NO_DEADLINE INT64_MAX

/* The 80 x 25 text screen. */
enum { GOOIBAK_ROWS = 25, GOOIBAK_COLUMNS = 80 };

/* A code page 437 character and a PC attribute (bits 0..3 the foreground, 4..6 the
 * background, 7 blink). */
typedef struct GooibakCell {
  uint8_t character;
  uint8_t attribute;
} GooibakCell;

/* One picture. Rows and columns count from 1, at the top left. */
typedef struct GooibakFrame {
  GooibakCell cells[GOOIBAK_ROWS][GOOIBAK_COLUMNS]; /* cells[row - 1][column - 1] */
  int32_t cursorRow, cursorColumn;
  uint8_t cursorVisible;
  /* The mouse pointer over the cell at pointerRow, pointerColumn: the cell as a word (the
   * character its low byte) ANDed with pointerScreenMask, then XORed with pointerCursorMask. */
  uint8_t pointerShown;
  uint16_t pointerScreenMask, pointerCursorMask;
  int32_t pointerRow, pointerColumn;
} GooibakFrame;

/* What the window reports of the mouse. */
enum { GOOIBAK_POINTER_OFF = 0, GOOIBAK_POINTER_PRESSES = 1, GOOIBAK_POINTER_MOTION = 2 };

/* One piece of input the window's wait took, in the order it came. */
enum {
  GOOIBAK_EVENT_KEY = 1,        /* code: a typed character (1..127) or GOOIBAK_KEY_SPECIAL */
  GOOIBAK_EVENT_POINTER = 2,    /* row, column: the cell; pressed, released: the left button */
  GOOIBAK_EVENT_SIGNAL_KEY = 3, /* a key that stands for a signal (Ctrl-C): code is its number */
  GOOIBAK_EVENT_CLOSED = 4      /* the window closed, or destroyed from outside */
};
enum { GOOIBAK_KEY_SPECIAL = -1 }; /* a key without a character */

typedef struct GooibakEvent {
  int32_t kind;
  int32_t code;
  int32_t row, column;
  uint8_t pressed, released;
} GooibakEvent;

/* From the moment `at` on, a square wave of `hertz`, keeping its phase; silence for 0. */
typedef struct GooibakTone {
  double hertz;
  int64_t at;
} GooibakTone;

/* SDL's owner in the module, shared by the window and the sound made from it; SDL ends
 * once it and all they have ended. */
typedef struct GooibakSdl GooibakSdl;
typedef struct GooibakWindow GooibakWindow;
typedef struct GooibakSound GooibakSound;

typedef struct GooibakSdlModule {
  const char* token; /* first, whatever else the table holds */

  /* SDL's hints for every part set, over `host` (copied: its functions are kept, not the
   * struct). Made before any thread uses SDL. A host without all its functions is refused
   * with GOOIBAK_INVALID and never called; once it has them all, release comes as it says. */
  GooibakStatus (*makeSdl)(const GooibakHost* host, GooibakSdl** made);
  GooibakStatus (*endSdl)(GooibakSdl* sdl);

  /* A window of its own: sets its hints of SDL, so it is made before the sound can start. */
  GooibakStatus (*makeWindow)(GooibakSdl* sdl, GooibakWindow** made);
  /* GOOIBAK_REFUSED without a display, or where none answers: the lines have been said. */
  GooibakStatus (*openWindow)(GooibakWindow* window);
  /* Shown once the window is open, the latest frame then. */
  GooibakStatus (*presentFrame)(GooibakWindow* window, const GooibakFrame* frame);
  GooibakStatus (*reportPointer)(GooibakWindow* window, int32_t reporting);
  /* The window closed and SDL's video stopped; it may be opened again. Any number of times. */
  GooibakStatus (*restoreWindow)(GooibakWindow* window);
  /* For an open window: waits until input has come (`takeInput`: keys and the pointer
   * count, else they are dropped), a closing event, the deadline, or a wake, whichever is
   * first, and hands back in `events` what it took, at most `capacity`, their number in
   * `taken`. Where that fills `events`, more may wait: a wait with a deadline that has
   * passed takes them without waiting. */
  GooibakStatus (*waitWindow)(GooibakWindow* window, int64_t deadline, uint8_t takeInput, GooibakEvent* events,
                              uint32_t capacity, uint32_t* taken);
  /* Ends the window's wait now, or the next one at once: from any thread, at any time. */
  GooibakStatus (*wakeWindow)(GooibakWindow* window);
  GooibakStatus (*endWindow)(GooibakWindow* window);

  /* The sound: a square wave on a device kept by a thread of the module's own. No entry
   * waits for the device, but closeSound, a bounded moment at most. */
  GooibakStatus (*makeSound)(GooibakSdl* sdl, GooibakSound** made);
  /* Gets the device's driver ready in the background. */
  GooibakStatus (*prepareSound)(GooibakSound* sound);
  GooibakStatus (*changeTone)(GooibakSound* sound, const GooibakTone* change);
  /* Silent for good; `stalled`: whether the device was left behind, stuck, with its thread. */
  GooibakStatus (*closeSound)(GooibakSound* sound, uint8_t* stalled);
  GooibakStatus (*endSound)(GooibakSound* sound);
} GooibakSdlModule;

typedef const GooibakSdlModule* (*GooibakSdlModuleEntry)(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* GOOIBAK_PLATFORM_SDL_SDL_MODULE_H */
