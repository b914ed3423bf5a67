#!/bin/sh
# The include check against small trees of its own: each case is one file that breaks
# (or keeps) a rule, and the check must fail naming its file and line (or pass).
#   check_includes_test.sh <the check>
check=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
status=0

# case NAME FILE LINE EXPECT(pass|fail)
case_of() {
  name=$1 file=$2 line=$3 expect=$4
  tree="$root/$(echo "$name" | tr -c 'a-z0-9\n' '_')"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// a file of the case\n%s\n' "$line" > "$tree/$file"
  out=$("$check" "$tree" 2>&1)
  result=$?
  if [ "$expect" = pass ] && [ $result -ne 0 ]; then
    echo "FAIL: $name: the check refused it: $out"; status=1
  elif [ "$expect" = fail ] && { [ $result -eq 0 ] || ! echo "$out" | grep -q "^$file:2: "; }; then
    echo "FAIL: $name: the check let it through or named no line: $out"; status=1
  fi
}

case_of "the process edge on the interfaces" platform/process/stderr_owner.cpp '#include "platform/clock.h"' pass
case_of "the process edge on a back end" platform/process/rescue.cpp '#include "platform/terminal/ncurses_terminal.h"' fail
case_of "the process edge on the rasteriser" platform/process/signals.cpp '#include "platform/raster/text_raster.h"' fail
case_of "the process edge on curses" platform/process/stderr_owner.cpp '#include <curses.h>' fail
case_of "the process edge on SDL" platform/process/module_loader.cpp '#include <SDL.h>' fail
case_of "the interfaces on the process edge" platform/text_screen.cpp '#include "platform/process/signals.h"' fail
case_of "a device on the process edge" devices/delay.cpp '#include "platform/process/stderr_owner.h"' fail
case_of "the screen on the process edge" screen/drop.cpp '#include "platform/process/failure_message.h"' fail
case_of "the game's messages from the process edge" game/options.cpp '#include "platform/process/failure_message.h"' pass
case_of "a back end on the process edge" platform/terminal/ncurses_terminal.cpp '#include "platform/process/stderr_owner.h"' pass
case_of "the window on the shared messages" platform/window/window_messages.cpp '#include "platform/process/failure_message.h"' pass
case_of "the window on the signals" platform/window/sdl_window.cpp '#include "platform/process/signals.h"' fail
case_of "the sound on standard error's owner" platform/audio/sdl_audio.cpp '#include "platform/process/stderr_owner.h"' fail
case_of "SDL's owner on the rescue" platform/sdl/sdl_life.cpp '#include "platform/process/rescue.h"' fail
case_of "the module's entry on the forwarder" game/sdl_module_main.cpp '#include "platform/process/signal_forwarder.h"' fail
case_of "the module's entry on the program's end" game/sdl_module_main.cpp '#include "platform/program_end.h"' fail
case_of "the module's boundary on a project header" platform/sdl/sdl_module.h '#include "platform/clock.h"' fail
case_of "the program's side of the module on the forwarder" game/sdl_table_host.cpp '#include "platform/process/signal_forwarder.h"' pass
case_of "a back end on another" platform/window/sdl_window.cpp '#include "platform/audio/sdl_audio.h"' fail
case_of "a device on a back end" devices/delay.cpp '#include "platform/terminal/ncurses_terminal.h"' fail
case_of "the window on Wayland" platform/window/wayland_presenter.cpp '#include <wayland-client.h>' pass
case_of "the sound on Wayland" platform/audio/sdl_audio.cpp '#include <wayland-client.h>' fail
case_of "the window's host on Wayland" game/window_host.cpp '#include <wayland-client-protocol.h>' fail
exit $status
