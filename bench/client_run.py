"""What the client benchmarks share: a virtual X server, the stand-in meeting
server with the demo meeting, and a real client in a program folder of its
own joining it as the chairman."""

import os
import re
import select
import shutil
import subprocess
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM_FILES = ["TalvoClient", "skins.db", "language"]
CHAIRMAN = r"meetingserver: chairman \d+ of meeting \S+ at (\d+) ms"


def start_display():
    """A virtual X server and its display name."""
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1600x900x24", "-nolisten", "tcp"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    number = xvfb.stdout.readline().decode().strip()
    if not number:
        raise SystemExit("Xvfb did not start")
    return xvfb, ":" + number


def read_line_until(process, pattern, timeout):
    """The first match of pattern in a line of process's standard output, or None."""
    deadline = time.monotonic() + timeout
    buffer = b""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([process.stdout], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        chunk = os.read(process.stdout.fileno(), 4096)
        if not chunk:
            break
        buffer += chunk
        while b"\n" in buffer:
            line, buffer = buffer.split(b"\n", 1)
            match = re.search(pattern, line.decode(errors="replace"))
            if match:
                return match
    return None


def start_server(bin_dir):
    """The stand-in server with the demo meeting, reporting chairman changes, and its port."""
    server = subprocess.Popen([os.path.join(bin_dir, "meetingserver"), "--port", "0", "--report-chairman",
                               "--meetings", os.path.join(ROOT, "tools/demo/meetings.json")],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    listening = read_line_until(server, r"listening on [^:]*:(\d+)", 20)
    if not listening:
        stop(server)
        raise SystemExit("meetingserver did not start")
    return server, listening.group(1)


def chairman_address(port):
    return f"talvo://start?ip=127.0.0.1&port={port}&meetingid=1001&pwd=demo-chair&nickname=bench&usertype=1"


def program_folder(bin_dir, folder):
    """A program folder of the client's own, so its settings and log stay there."""
    own = os.path.join(folder, "program")
    os.mkdir(own)
    # Every library of the build too: the client's own are found beside it
    # first, so a baseline build's client never runs with this build's.
    libraries = [name for name in os.listdir(bin_dir) if name.endswith(".so")]
    for name in PROGRAM_FILES + libraries:
        source = os.path.join(bin_dir, name)
        if os.path.isdir(source):
            shutil.copytree(source, os.path.join(own, name))
        elif os.path.exists(source):
            shutil.copy2(source, own)
    return own


def client_env(display, folder, **extra):
    return dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=folder, HOME=folder, QT_QPA_PLATFORM="xcb",
                TALVO_DISMISS_ERROR_BOX="1", **extra)


def stop(*processes):
    for process in processes:
        if process and process.poll() is None:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
