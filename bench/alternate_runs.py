#!/usr/bin/env python3
"""Times benchmarks of two or more builds in turn, for a machine whose speed changes by the minute.

    alternate_runs.py ROUNDS FILTER BENCH_PROGRAM...

Each round runs every program once, one after another on the same core (CORE, 5 unless set), with
20 repetitions of 0.05 s of the benchmarks FILTER selects. A slow minute then falls on every
program alike, and the lowest and tenth-percentile times show what each costs undisturbed; the
median is printed too.
"""
import collections
import json
import os
import statistics
import subprocess
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    rounds, wanted, programs = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    core = os.environ.get("CORE", "5")
    times = collections.defaultdict(list)
    for _ in range(rounds):
        for program in programs:
            run = subprocess.run(
                ["taskset", "-c", core, program, "--benchmark_filter=" + wanted,
                 "--benchmark_repetitions=20", "--benchmark_min_time=0.05",
                 "--benchmark_format=json"],
                capture_output=True, text=True, check=True)
            for benchmark in json.loads(run.stdout)["benchmarks"]:
                if benchmark.get("run_type") == "iteration":
                    times[(benchmark["run_name"], program)].append(benchmark["real_time"])
    for name in sorted({name for name, _ in times}):
        print(name)
        for program in programs:
            runs = sorted(times[(name, program)])
            print(f"  {program}: lowest {runs[0]:.1f}  p10 {runs[len(runs) // 10]:.1f}  "
                  f"median {statistics.median(runs):.1f}  ({len(runs)} runs)")


if __name__ == "__main__":
    main()
