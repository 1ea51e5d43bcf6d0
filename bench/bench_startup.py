#!/usr/bin/env python3
"""How fast the client starts: from starting the client to its chairman's
join being published, stamped by the stand-in server (the demo meeting, the
chairman's password in the start address), against a minimal Qt window's
first paint (bench-bin/bench_firstpaint), both on one shared virtual X server
and both from the monotonic clock. The two run in pairs, alternating which
goes first, after one warm-up pair; the report gives the median, min and max
of the per-pair ratios, and the number of shared objects each program loads
before main().

    bench/bench_startup.py [--build build] [--pairs 10]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

from client_run import (CHAIRMAN, chairman_address, client_env, program_folder, read_line_until, start_display,
                        start_server, stop)


def now_ms():
    return time.monotonic() * 1000.0


def client_start(bin_dir, own, display, folder):
    server, port = start_server(bin_dir)
    client = None
    try:
        start = now_ms()
        client = subprocess.Popen([os.path.join(own, "TalvoClient"), chairman_address(port)],
                                  env=client_env(display, folder), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        joined = read_line_until(server, CHAIRMAN, 60)
        if not joined:
            raise SystemExit("the client did not join")
        return int(joined.group(1)) - start
    finally:
        stop(client, server)


def window_start(firstpaint, display, folder):
    start = now_ms()
    window = subprocess.Popen([firstpaint], env=client_env(display, folder), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    try:
        painted = read_line_until(window, r"first paint at (\d+) ms", 30)
        if not painted:
            raise SystemExit("the minimal window did not paint")
        return int(painted.group(1)) - start
    finally:
        stop(window)


def objects_before_main(program, folder):
    """The shared objects the dynamic linker loads before main()."""
    listing = subprocess.run([program], env=dict(os.environ, LD_TRACE_LOADED_OBJECTS="1",
                                                 LD_LIBRARY_PATH=folder), capture_output=True, text=True).stdout
    return sum(1 for line in listing.splitlines() if "=>" in line or line.strip().startswith("/"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                                        "build"))
    parser.add_argument("--pairs", type=int, default=10)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    bin_dir = os.path.join(build, "bin")
    firstpaint = os.path.join(build, "bench-bin", "bench_firstpaint")
    with tempfile.TemporaryDirectory(prefix="bench-startup-") as folder:
        own = program_folder(bin_dir, folder)
        xvfb, display = start_display()
        try:
            client_ms, window_ms, ratios = [], [], []
            for pair in range(args.pairs + 1):
                if pair % 2 == 0:
                    client = client_start(bin_dir, own, display, folder)
                    window = window_start(firstpaint, display, folder)
                else:
                    window = window_start(firstpaint, display, folder)
                    client = client_start(bin_dir, own, display, folder)
                if pair == 0:
                    print(f"warm-up: client {client:.0f} ms, window {window:.0f} ms", flush=True)
                    continue
                client_ms.append(client)
                window_ms.append(window)
                ratios.append(client / window)
                print(f"pair {pair}: client start to chairman's join {client:6.0f} ms, "
                      f"minimal window's first paint {window:5.0f} ms, ratio {ratios[-1]:.2f}", flush=True)
        finally:
            stop(xvfb)
        client_objects = objects_before_main(os.path.join(own, "TalvoClient"), own)
        window_objects = objects_before_main(firstpaint, own)
    print(f"\nover {args.pairs} pairs, load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores:")
    print(f"client start to chairman's join: median {statistics.median(client_ms):.0f} ms "
          f"(min {min(client_ms):.0f}, max {max(client_ms):.0f})")
    print(f"minimal window's first paint:    median {statistics.median(window_ms):.0f} ms "
          f"(min {min(window_ms):.0f}, max {max(window_ms):.0f})")
    print(f"ratio: median {statistics.median(ratios):.2f} (min {min(ratios):.2f}, max {max(ratios):.2f}) "
          f"(goal <= 1.5)")
    print(f"shared objects loaded before main(): client {client_objects}, minimal window {window_objects}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
