#!/usr/bin/env python3
"""How fast the client starts: from starting the client to its chairman's
join being published, stamped by the stand-in server (the demo meeting, the
chairman's password in the start address), against a minimal Qt window's
first paint (bench-bin/bench_firstpaint), both on one shared virtual X server
and both from the monotonic clock; with --baseline, an earlier build's client
too. They run in rounds, each round starting with the next of them in turn,
after one warm-up round; the report gives the median, min and max of the
per-round ratios, and the number of shared objects each program loads before
main().

    bench/bench_startup.py [--build build] [--baseline DIR] [--pairs 10]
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
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(root, "build"))
    parser.add_argument("--baseline", help="the build folder of an earlier client, run in the same rounds")
    parser.add_argument("--pairs", type=int, default=10)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    firstpaint = os.path.join(build, "bench-bin", "bench_firstpaint")
    clients = [("client", os.path.join(build, "bin"))]
    if args.baseline:
        clients.append(("baseline", os.path.join(os.path.abspath(args.baseline), "bin")))
    times = {name: [] for name, _ in clients}
    times["window"] = []
    with tempfile.TemporaryDirectory(prefix="bench-startup-") as folder:
        # The stand-in server is always this build's: it reports the join.
        server_bin = clients[0][1]
        programs = {}
        for name, bin_dir in clients:
            os.mkdir(os.path.join(folder, name))
            programs[name] = program_folder(bin_dir, os.path.join(folder, name))
        xvfb, display = start_display()
        try:
            runs = [(name, lambda n=name: client_start(server_bin, programs[n], display, folder)) for name, _ in clients]
            runs.append(("window", lambda: window_start(firstpaint, display, folder)))
            for pair in range(args.pairs + 1):
                # Each round starts with the next of them, in turn.
                order = runs[pair % len(runs):] + runs[:pair % len(runs)]
                measured = {name: run() for name, run in order}
                if pair == 0:
                    print("warm-up: " + ", ".join(f"{n} {t:.0f} ms" for n, t in measured.items()), flush=True)
                    continue
                for name, value in measured.items():
                    times[name].append(value)
                print(f"round {pair}: " + ", ".join(f"{n} {t:5.0f} ms" for n, t in measured.items())
                      + "".join(f", {n}/window {measured[n] / measured['window']:.2f}" for n, _ in clients),
                      flush=True)
        finally:
            stop(xvfb)
        objects = {name: objects_before_main(os.path.join(programs[name], "TalvoClient"), programs[name])
                   for name, _ in clients}
        objects["minimal window"] = objects_before_main(firstpaint, programs["client"])
    print(f"\nover {args.pairs} rounds, load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores:")
    print(f"minimal window's first paint: median {statistics.median(times['window']):.0f} ms "
          f"(min {min(times['window']):.0f}, max {max(times['window']):.0f})")
    for name, _ in clients:
        ratios = [c / w for c, w in zip(times[name], times["window"])]
        print(f"{name} start to chairman's join: median {statistics.median(times[name]):.0f} ms "
              f"(min {min(times[name]):.0f}, max {max(times[name]):.0f}); to the window: median "
              f"{statistics.median(ratios):.2f} (min {min(ratios):.2f}, max {max(ratios):.2f}) (goal <= 1.5)")
    if args.baseline:
        ratios = [c / b for c, b in zip(times["client"], times["baseline"])]
        print(f"client / baseline: median {statistics.median(ratios):.2f} (min {min(ratios):.2f}, "
              f"max {max(ratios):.2f})")
    print("shared objects loaded before main(): " + ", ".join(f"{n} {c}" for n, c in objects.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
