"""A small benchmark harness: warm-up, repeated timed runs, the median.

A case times one operation of a structure (a read or a write, over a fresh
stream) against its floor: the runtime stream calls that the operation must
make, timed alone in the same run. The ratio is the figure to watch; absolute
times vary with the machine.
"""

import statistics
import time
from dataclasses import dataclass
from typing import Callable


@dataclass
class Case:
    name: str
    op: Callable[[], object]      # one read or write of the structure, stream made inside
    floor: Callable[[], object]   # the same stream made, and only the runtime calls it needs


def per_call(fn, *, repeats=7, min_time=0.05):
    """Median seconds per call over repeats, each run long enough to time."""
    fn()
    loops = 1
    while True:
        start = time.perf_counter()
        for _ in range(loops):
            fn()
        if time.perf_counter() - start >= min_time:
            break
        loops *= 2
    samples = []
    for _ in range(repeats):
        start = time.perf_counter()
        for _ in range(loops):
            fn()
        samples.append((time.perf_counter() - start) / loops)
    return statistics.median(samples)


def run(cases):
    print(f"{'structure':58} {'op µs':>8} {'floor µs':>9} {'ratio':>6}")
    for case in cases:
        op = per_call(case.op)
        floor = per_call(case.floor)
        print(f"{case.name:58} {op * 1e6:8.2f} {floor * 1e6:9.2f} {op / floor:6.2f}")
