#!/usr/bin/env python3
"""Samplora Demo's run model against numpy doing the same work, in turns.

For every kind at its start values (BM_KindRun: reset and step to 500 samples
of 1000 values, the means and two 10-bin histograms) and for every statistic
of exponential samples (BM_StatisticRun, with the statistic of the first 30
values counted too), this runs our benchmark and then numpy's default_rng on
the same work as a user of numpy would write it: one call for the 500 x 1000
array, the row statistic along axis 1, np.histogram with the same number of
bins. The two take turns item by item, round after round, so that a busy
machine slows both alike; the table gives the median of the rounds (wall
clock per run).

    scripts/bench-vs-numpy.py [--bench build/bench/samplora_bench] [--rounds 9]

numpy comes from the interpreter that runs this script (Debian: python3-numpy,
for /usr/bin/python3). Without it only our column is measured, and the script
says so and exits with status 3.
"""

import argparse
import json
import os
import platform
import re
import statistics
import subprocess
import sys
import time

try:
    import numpy as np
except ImportError:
    np = None

ROWS, COLUMNS, COMPARE, BINS = 500, 1000, 30, 10
# glibc's allocator: arrays of 4 MB stay in the heap when freed and are reused.
KEEP_HEAP = {"MALLOC_MMAP_THRESHOLD_": "33554432", "MALLOC_TRIM_THRESHOLD_": "1073741824"}
FROM_DATA_VALUES = [(i % 37) * 0.5 for i in range(COLUMNS)]


def numpy_kinds():
    """The kinds by their benchmark names: (draw of the array, range of the values' histogram)."""
    size = (ROWS, COLUMNS)
    data = np.array(FROM_DATA_VALUES)

    def mixture(rng):
        # w = 0.5, N(-2, 1) and N(2, 1): both humps have sigma 1.
        first = rng.random(size) < 0.5
        return rng.standard_normal(size) + np.where(first, -2.0, 2.0)

    return {
        "bernoulli": (lambda rng: rng.binomial(1, 0.5, size), (0, 1)),
        "binomial": (lambda rng: rng.binomial(10, 0.5, size), (0, 10)),
        "exponential": (lambda rng: rng.exponential(1.0, size), (0, 10)),
        # numpy counts the trials, the program the failures before the success.
        "geometric": (lambda rng: rng.geometric(0.5, size) - 1, (0, 20)),
        "lognormal": (lambda rng: rng.lognormal(0.0, 1.0, size), (0, 20)),
        "normal": (lambda rng: rng.normal(0.0, 1.0, size), (-4, 4)),
        "uniform": (lambda rng: rng.uniform(0.0, 1.0, size), (0, 1)),
        "poisson": (lambda rng: rng.poisson(2.0, size), (0, 12)),
        "discrete-uniform": (lambda rng: rng.integers(1, 7, size), (1, 6)),
        "gamma": (lambda rng: rng.gamma(2.0, 2.0, size), (0, 25)),
        "beta": (lambda rng: rng.beta(0.5, 0.5, size), (0, 1)),
        "student-t": (lambda rng: rng.standard_t(3.0, size), (-10, 10)),
        "cauchy": (lambda rng: rng.standard_cauchy(size), (-20, 20)),
        "normal-mixture": (mixture, (-6, 6)),
        "data": (lambda rng: rng.choice(data, size), (0, 18)),
    }


def numpy_statistics():
    """The statistics by their keys, each on an array of rows (mu = sigma = 1: exponential(1))."""
    return {
        "mean": lambda x: x.mean(axis=1),
        "sum": lambda x: x.sum(axis=1),
        "median": lambda x: np.median(x, axis=1),
        "min": lambda x: x.min(axis=1),
        "max": lambda x: x.max(axis=1),
        "range": lambda x: np.ptp(x, axis=1),
        "variance": lambda x: x.var(axis=1, ddof=1),
        "sd": lambda x: x.std(axis=1, ddof=1),
        "z": lambda x: (x.mean(axis=1) - 1.0) / (1.0 / np.sqrt(x.shape[1])),
        "t": lambda x: (x.mean(axis=1) - 1.0) / (x.std(axis=1, ddof=1) / np.sqrt(x.shape[1])),
    }


def numpy_kind_work(draw, value_range):
    def work(rng):
        x = draw(rng)
        np.histogram(x, BINS, range=value_range)
        np.histogram(x.mean(axis=1), BINS)

    return work


def numpy_statistic_work(statistic):
    def work(rng):
        x = rng.exponential(1.0, (ROWS, COLUMNS))
        np.histogram(x, BINS, range=(0, 10))
        _, edges = np.histogram(statistic(x), BINS)
        np.histogram(statistic(x[:, :COMPARE]), edges)

    return work


def time_numpy(work, min_time):
    """Mean wall-clock ms of one run of work, repeated for at least min_time seconds."""
    rng = np.random.default_rng(1)
    work(rng)  # warm-up, as the benchmark library's first estimate is
    runs, start = 0, time.perf_counter()
    while True:
        work(rng)
        runs += 1
        elapsed = time.perf_counter() - start
        if elapsed >= min_time:
            return 1000.0 * elapsed / runs


def time_ours(bench, name, min_time):
    """Mean wall-clock ms of one run of our benchmark `name`, from its own JSON report."""
    out = subprocess.run(
        [bench, "--benchmark_filter=^" + re.sub(r"([][.*+?^$(){}|\\])", r"\\\1", name) + "$", "--benchmark_format=json",
         "--benchmark_min_time=%g" % min_time],
        check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
    if len(runs) != 1:
        raise SystemExit("benchmark %s: expected one result, got %d" % (name, len(runs)))
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[runs[0]["time_unit"]]
    return runs[0]["real_time"] * unit


def list_ours(bench, pattern):
    out = subprocess.run([bench, "--benchmark_list_tests", "--benchmark_filter=" + pattern],
                         check=True, capture_output=True, text=True).stdout
    return [line.strip() for line in out.splitlines() if line.strip()]


def processor():
    """The processor's name and the widest vector level the program's kernels pick on it."""
    name, flags = "", set()
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key.strip() == "model name" and not name:
                    name = value.strip()
                elif key.strip() == "flags":
                    flags = set(value.split())
                    break
    except OSError:
        pass
    name = name or platform.processor() or platform.machine()
    if {"avx512f", "avx512bw", "avx512vl"} <= flags:
        level = "AVX-512 (F, BW, VL)"
    elif "avx2" in flags:
        level = "AVX2" + (" and FMA" if "fma" in flags else "")
    elif "sse4_1" in flags:
        level = "SSE4.1"
    elif flags:
        level = "SSE2 (no vector kernels beyond the portable ones)"
    else:
        level = "unknown"
    return name, level


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bench", default=os.path.join(here, "..", "build", "bench", "samplora_bench"),
                        help="the benchmark program (default: build/bench/samplora_bench)")
    parser.add_argument("--rounds", type=int, default=9, help="rounds of turns; the median is shown (9)")
    parser.add_argument("--min-time", type=float, default=0.2,
                        help="seconds each side repeats its run in a turn (0.2)")
    parser.add_argument("--malloc-default", action="store_true",
                        help="leave the C allocator as it is; by default numpy's arrays stay in the heap once "
                             "touched (MALLOC_MMAP_THRESHOLD_ and MALLOC_TRIM_THRESHOLD_), as our run keeps its "
                             "buffers: where the system makes fresh pages dear, each new array otherwise pays "
                             "for them and the table times the system, not numpy")
    parser.add_argument("--only", default="", help="only the items whose name contains this text")
    args = parser.parse_args()
    if not args.malloc_default and KEEP_HEAP.items() - os.environ.items():
        os.execve(sys.executable, [sys.executable] + sys.argv, {**os.environ, **KEEP_HEAP})
    if not os.access(args.bench, os.X_OK):
        raise SystemExit("no benchmark program at %s: build it first (cmake --build build)" % args.bench)

    name, level = processor()
    print("Processor: %s; vector level: %s; %d logical processors" % (name, level, os.cpu_count() or 0))
    if np is None:
        print("numpy is MISSING for %s (%s): only our column is measured. On Debian: "
              "apt-get install python3-numpy, then run this with /usr/bin/python3."
              % (sys.executable, platform.python_version()), file=sys.stderr)
        print("numpy: MISSING")
    else:
        print("numpy %s, default_rng (PCG64), C allocator %s; Python %s"
              % (np.__version__, "as it is" if args.malloc_default else "keeping freed arrays",
                 platform.python_version()))

    kinds = numpy_kinds() if np is not None else {}
    stats = numpy_statistics() if np is not None else {}
    items = []  # (label, our benchmark, numpy's work or None)
    for bench_name in list_ours(args.bench, "^BM_KindRun/"):
        kind = bench_name.split("/", 1)[1]
        work = numpy_kind_work(*kinds[kind]) if kind in kinds else None
        items.append((kind, bench_name, work))
    for bench_name in list_ours(args.bench, "^BM_StatisticRun/"):
        key = bench_name.split("/", 1)[1]
        work = numpy_statistic_work(stats[key]) if key in stats else None
        items.append(("exponential, " + key, bench_name, work))
    items = [item for item in items if args.only in item[0]]
    if np is not None:
        for label, _, work in items:
            if work is None:
                print("numpy: no counterpart for %s" % label, file=sys.stderr)

    ours = {label: [] for label, _, _ in items}
    theirs = {label: [] for label, _, _ in items}
    for r in range(args.rounds):
        print("round %d of %d" % (r + 1, args.rounds), file=sys.stderr, flush=True)
        for label, bench_name, work in items:
            ours[label].append(time_ours(args.bench, bench_name, args.min_time))
            if work is not None:
                theirs[label].append(time_numpy(work, args.min_time))

    print()
    print("500 x 1000, start values; medians of %d interleaved rounds (wall clock)" % args.rounds)
    print()
    print("| kind | ours ms | numpy ms | ours/numpy |")
    print("|---|---:|---:|---:|")
    for label, _, _ in items:
        a = statistics.median(ours[label])
        if theirs[label]:
            b = statistics.median(theirs[label])
            print("| %s | %.2f | %.2f | %.2f |" % (label, a, b, a / b))
        else:
            print("| %s | %.2f | %s | |" % (label, a, "missing" if np is None else "-"))
    return 3 if np is None else 0


if __name__ == "__main__":
    sys.exit(main())
