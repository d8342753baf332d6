#!/usr/bin/env python3
"""How a survey's games per second grow with the workers of a local Dask cluster.

    PYTHONPATH=build/python /usr/bin/python3 bench/python/survey_scaling.py
        [--policy default] [--seeds N] [--chunk N] [--workers 1,2] [--repeats 3]

For each number of workers a local cluster (one thread a worker, on 127.0.0.1) is started and
warmed with one task a worker; then the survey of seeds 0..N-1 is timed, cluster start-up left
out, and the best of the repeats is kept. Prints one line a count of workers and the ratio of
each to one worker; the figures of every run must be the same (they are checked), so the speed is
the only thing that changes. A benchmark, not a test: run it on a machine that is otherwise idle.
"""
import argparse
import os
import sys
import tempfile
import time

from distributed import Client, LocalCluster

from conquest import survey


def timed_run(plan, workers, chunk, repeats):
    with tempfile.TemporaryDirectory() as scratch:
        cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                               host="127.0.0.1", dashboard_address="127.0.0.1:0",
                               worker_dashboard_address="127.0.0.1:0", local_directory=scratch)
        client = Client(cluster)
        try:
            warm = survey.SurveyPlan(plan.policy, 0, workers, max_cycles=plan.max_cycles)
            survey.run_on_dask(warm, client, chunk=1)
            best, figures = None, None
            for _ in range(repeats):
                began = time.perf_counter()
                result = survey.run_on_dask(plan, client, chunk=chunk)
                elapsed = time.perf_counter() - began
                if figures is not None and result != figures:
                    sys.exit("survey_scaling: the figures changed between runs")
                figures = result
                best = elapsed if best is None else min(best, elapsed)
            return best, figures
        finally:
            client.close()
            cluster.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--policy", default="default")
    parser.add_argument("--seeds", type=int, default=100000)
    parser.add_argument("--chunk", type=int, default=1000)
    parser.add_argument("--workers", default="1,2")
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--max-cycles", type=int, default=1000)
    args = parser.parse_args()
    plan = survey.SurveyPlan(args.policy, 0, args.seeds, max_cycles=args.max_cycles)
    counts = [int(w) for w in args.workers.split(",")]
    rates, reference = {}, None
    print(f"survey_scaling: policy {args.policy}, {args.seeds} seeds in tasks of {args.chunk}, "
          f"{os.cpu_count()} cores")
    for workers in counts:
        elapsed, figures = timed_run(plan, workers, args.chunk, args.repeats)
        if reference is not None and figures != reference:
            sys.exit("survey_scaling: the figures depend on the number of workers")
        reference = figures
        rates[workers] = figures["games"] / elapsed
        print(f"{workers} worker(s): {elapsed:.3f} s, {rates[workers]:.0f} games/s, "
              f"{rates[workers] / rates[counts[0]]:.2f} x {counts[0]} worker(s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
