"""Displays of a measuring script's own for the window: a virtual X display (Xvfb) without
a window manager, and on one of those weston (its X11 back end, drawing with pixman) as a
native Wayland desktop, its socket in a runtime folder of its own. Keys go in through
xdotool on the X display."""
import os
import shutil
import signal
import subprocess
import tempfile
import time

START_LIMIT = 20.0


def missing_tools():
    """The programs these need that are not installed."""
    return [tool for tool in ("Xvfb", "xdotool", "weston") if shutil.which(tool) is None]


def _wait(what, ready, limit=START_LIMIT):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        found = ready()
        if found:
            return found
        time.sleep(0.05)
    raise RuntimeError(f"{what} did not start")


class XDisplay:
    """Xvfb on a free display number, at width x height x 24."""

    def __init__(self, width, height):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.name = f":{number}"

    def run(self, *argv):
        env = dict(os.environ, DISPLAY=self.name)
        env.pop("WAYLAND_DISPLAY", None)
        return subprocess.run(list(argv), env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              check=False)

    def find_window(self, *search):
        """The first visible window xdotool finds so, focused (there is no window manager)."""
        def found():
            out = self.run("xdotool", "search", "--onlyvisible", *search).stdout.split()
            return out[0] if out else None
        window = _wait(f"the window {' '.join(search)}", found)
        self.run("xdotool", "windowfocus", "--sync", window)
        return window

    def key(self, keysym):
        self.run("xdotool", "key", "--clearmodifiers", keysym)

    def close(self):
        self.server.terminate()
        self.server.wait()


class WestonDesktop:
    """weston with an output of width x height in a window on an X display of its own."""

    def __init__(self, width, height):
        self.x = XDisplay(width, height)
        self.root = tempfile.mkdtemp(prefix="gooibak-weston-")
        self.runtime = os.path.join(self.root, "runtime")
        os.mkdir(self.runtime, 0o700)
        config = os.path.join(self.root, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n[input-method]\npath=\n")
        env = dict(os.environ, DISPLAY=self.x.name, XDG_RUNTIME_DIR=self.runtime,
                   XDG_CONFIG_HOME=os.path.join(self.root, "config"))
        env.pop("WAYLAND_DISPLAY", None)
        self.weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={width}", f"--height={height}",
             "--socket=wl-0", f"--config={config}", f"--log={os.path.join(self.root, 'weston.log')}"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            _wait("weston", lambda: os.path.exists(os.path.join(self.runtime, "wl-0")))
            self.output = self.x.find_window("--class", "^Weston Compositor$")
        except RuntimeError:
            self.close()
            raise

    def client_environment(self):
        """For a program on this desktop through SDL's Wayland driver, with no X display."""
        env = dict(os.environ, WAYLAND_DISPLAY="wl-0", XDG_RUNTIME_DIR=self.runtime, SDL_VIDEODRIVER="wayland")
        env.pop("DISPLAY", None)
        return env

    def key(self, keysym):
        self.x.key(keysym)

    def close(self):
        if self.weston.poll() is None:
            self.weston.send_signal(signal.SIGTERM)
            self.weston.wait()
        self.x.close()
        shutil.rmtree(self.root, ignore_errors=True)
