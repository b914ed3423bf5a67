"""The real program in a pseudo-terminal of 80 x 25, for the measuring scripts beside it."""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time


class PtyRun:
    """Starts the binary with the arguments; `env` is added to the environment."""

    def __init__(self, binary, args=(), term="xterm-256color", env=None):
        self.seen = b""
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = term
            for name in ("LINES", "COLUMNS", "NO_COLOR"):
                os.environ.pop(name, None)
            os.environ.update(env or {})
            os.execv(binary, [binary] + list(args))
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def read_for(self, seconds):
        """Reads the program's output for this long; the number of bytes read."""
        got = 0
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return got
            ready, _, _ = select.select([self.master], [], [], left)
            if not ready:
                continue
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                sys.exit(f"the program ended early\n{self.seen[-400:]!r}")
            got += len(chunk)
            self.seen = (self.seen + chunk)[-1_000_000:]

    def wait_for(self, text, timeout=30.0):
        """Reads until the text (str) has appeared since the last call."""
        deadline = time.monotonic() + timeout
        while text.encode() not in self.seen:
            if time.monotonic() > deadline:
                sys.exit(f"{text!r} never appeared")
            self.read_for(0.05)
        self.seen = self.seen[self.seen.index(text.encode()) + len(text.encode()):]

    def settle(self, quiet=0.5):
        """Reads until this many seconds pass without output."""
        while self.read_for(quiet) > 0:
            pass

    def send(self, keys):
        os.write(self.master, keys.encode())

    def stop(self):
        os.kill(self.pid, signal.SIGTERM)
        os.waitpid(self.pid, 0)
