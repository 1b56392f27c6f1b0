#!/usr/bin/env python3
"""Times interactive commands of a full-screen program in an 80 x 25 pseudo-terminal.

Usage: pty_time.py STEP... -- COMMAND ARG...
Steps, in order:
  open=TEXT             time from the start until TEXT has been shown
  key=KEYS              send KEYS (Python escapes allowed, e.g. \\x1bOF)
  wait=TEXT             wait until TEXT is shown after the previous step
  time=NAME:KEYS:TEXT   send KEYS and time until TEXT is shown; with TEXT empty, until the
                        output has been quiet for a while (the time of the last byte counts)
  end=KEYS              send KEYS and wait for the program to end
Prints "NAME seconds" per timed step, and "peak_rss_kib N" of the program before its end.
"""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

QUIET_S = 0.5
GUARD_S = 600


def decode(keys):
    return keys.encode("latin-1").decode("unicode_escape").encode("latin-1")


class Session:
    def __init__(self, command):
        env = dict(os.environ, TERM="xterm", LESS="", LESSOPEN="", LESSCLOSE="",
                   LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvpe(command[0], command, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.seen = b""

    def read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            raise EOFError
        self.seen += data
        return True

    def wait_for(self, text):
        deadline = time.monotonic() + GUARD_S
        while text.encode() not in self.seen:
            if time.monotonic() > deadline:
                sys.exit("pty_time: %r never appeared" % text)
            self.read(1.0)

    def wait_quiet(self):
        last = time.monotonic()
        while self.read(QUIET_S):
            last = time.monotonic()
        return last

    def send(self, keys):
        self.seen = b""
        os.write(self.fd, decode(keys))

    def peak_rss_kib(self):
        # VmHWM belongs to the program's own memory map, so the forking interpreter's memory
        # (which the child's rusage would include) does not count.
        with open("/proc/%d/status" % self.pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return -1

    def finish(self, keys):
        peak = self.peak_rss_kib()
        self.send(keys)
        try:
            while True:
                self.read(1.0)
        except EOFError:
            pass
        os.waitpid(self.pid, 0)
        return peak


def main():
    split = sys.argv.index("--")
    steps, command = sys.argv[1:split], sys.argv[split + 1:]
    start = time.monotonic()
    session = Session(command)
    for step in steps:
        kind, _, value = step.partition("=")
        if kind == "open":
            session.wait_for(value)
            print("open %.6f" % (time.monotonic() - start))
            session.wait_quiet()
        elif kind == "key":
            session.send(value)
        elif kind == "wait":
            session.wait_for(value)
            session.wait_quiet()
        elif kind == "time":
            name, keys, text = value.split(":", 2)
            began = time.monotonic()
            session.send(keys)
            if text:
                session.wait_for(text)
                ended = time.monotonic()
                session.wait_quiet()
            else:
                session.read(GUARD_S)
                ended = session.wait_quiet()
            print("%s %.6f" % (name, ended - began))
        elif kind == "end":
            print("peak_rss_kib %d" % session.finish(value))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
