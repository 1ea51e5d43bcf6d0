#!/usr/bin/env python3
"""How light a client nobody touches is: one real client alone in the demo
meeting on a virtual X server of its own, measured from /proc over a window
of time once it has joined: CPU %, wake-ups a second of each thread
(voluntary context switches) and resident memory. Two setups run interleaved,
round by round: "cameras off" (the stand-in engine offers no camera) and
"one synthetic tile" (one camera, whose test picture the stand-in engine
paints into the own tile). The microphone is open in both, and the engine
reports its level as it changes: five times a second while its synthetic
microphone speaks, once per silence. With --baseline, the client, engine and
server of an earlier build folder run each setup in the same rounds, the two
builds taking turns at going first. The report gives per setup and build the
median, min and max over rounds.

    bench/bench_idle.py [--build build] [--baseline DIR] [--seconds 60] [--rounds 1] [--settle 5]
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

from client_run import (CHAIRMAN, ROOT, chairman_address, client_env, program_folder, read_line_until, start_display,
                        start_server, stop)

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def threads(pid):
    """Thread id -> (name, voluntary context switches)."""
    found = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                switches = int(re.search(r"^voluntary_ctxt_switches:\s*(\d+)", f.read(), re.M).group(1))
        except (OSError, AttributeError):
            continue
        found[tid] = (name, switches)
    return found


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"^VmRSS:\s*(\d+)", f.read(), re.M).group(1)) / 1024


def measure(args, build, cameras):
    with tempfile.TemporaryDirectory(prefix="bench-idle-") as folder:
        bin_dir = os.path.join(os.path.abspath(build), "bin")
        xvfb, display = start_display()
        server = client = None
        try:
            server, port = start_server(bin_dir)
            env = client_env(display, folder, TALVO_PROXY_CAMERAS="1" if cameras else "0")
            client = subprocess.Popen([os.path.join(program_folder(bin_dir, folder), "TalvoClient"),
                                       chairman_address(port)],
                                      env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if not read_line_until(server, CHAIRMAN, 60):
                raise SystemExit("the client did not join")
            time.sleep(args.settle)
            pid = client.pid
            ticks, before, start = cpu_ticks(pid), threads(pid), time.monotonic()
            time.sleep(args.seconds)
            ticks_after, after, elapsed = cpu_ticks(pid), threads(pid), time.monotonic() - start
            result = {
                "cpu": 100.0 * (ticks_after - ticks) / CLOCK_TICKS / elapsed,
                "rss": rss_mib(pid),
                "threads": {},
            }
            for tid, (name, switches) in after.items():
                if tid in before:
                    key = "GUI" if tid == str(pid) else name
                    rate = (switches - before[tid][1]) / elapsed
                    result["threads"][key] = result["threads"].get(key, 0.0) + rate
            return result
        finally:
            stop(client, server, xvfb)


def spread(values):
    return f"median {statistics.median(values):7.2f}  min {min(values):7.2f}  max {max(values):7.2f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--baseline", help="the build folder of an earlier client, run in the same rounds")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--settle", type=float, default=5, help="seconds after the join before measuring")
    args = parser.parse_args()
    setups = [("cameras off", False, 0.5), ("one synthetic tile", True, 1.5)]
    builds = [("build", args.build)] + ([("baseline", args.baseline)] if args.baseline else [])
    runs = {(name, label): [] for name, _, _ in setups for label, _ in builds}
    for round_no in range(args.rounds):
        order = setups if round_no % 2 == 0 else list(reversed(setups))
        for name, cameras, _ in order:
            turn = builds if round_no % 2 == 0 else list(reversed(builds))
            for label, build in turn:
                result = measure(args, build, cameras)
                runs[(name, label)].append(result)
                wakes = ", ".join(f"{k} {v:.1f}" for k, v in
                                  sorted(result["threads"].items(), key=lambda kv: -kv[1]) if v >= 0.05)
                print(f"round {round_no + 1}, {name:18} {label:8}: CPU {result['cpu']:.2f} %  "
                      f"RSS {result['rss']:.0f} MiB  wake-ups/s: {wakes}", flush=True)
    print(f"\nover {args.rounds} round(s) of {args.seconds:.0f} s, load average {os.getloadavg()[0]:.1f} "
          f"on {os.cpu_count()} cores:")
    for name, _, goal in setups:
        for label, _ in builds:
            results = runs[(name, label)]
            title = f"{name} ({label})" if args.baseline else name
            print(f"{title:29} CPU %          {spread([r['cpu'] for r in results])}   (goal <= {goal})")
            print(f"{'':29} RSS MiB        {spread([r['rss'] for r in results])}")
            print(f"{'':29} GUI wake-ups/s {spread([r['threads'].get('GUI', 0.0) for r in results])}")
            threads = sorted({k for r in results for k in r["threads"]} - {"GUI"})
            for thread in threads:
                rates = [r["threads"].get(thread, 0.0) for r in results]
                if max(rates) >= 0.05:
                    print(f"{'':29} {thread[:12] + '/s':14} {spread(rates)}")
        if args.baseline:
            ratios = [b["cpu"] / a["cpu"] for b, a in zip(runs[(name, "build")], runs[(name, "baseline")])
                      if a["cpu"] > 0]
            if ratios:
                print(f"{'':29} CPU ratio      {spread(ratios)}   (build / baseline)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
