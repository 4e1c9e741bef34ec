"""Random-input helpers: feed readers random bytes and writers wrong values.

Every call may raise any Python exception; what must never happen is a crash,
a hang or a leak. Each helper runs a fixed-seed loop, then repeats it and checks
that the interpreter's allocated blocks did not grow with the repetition.
"""

import gc
import random
import sys

from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream

# Values of wrong type or range for any field.
ODD_VALUES = [
    None, True, -1, 0, 1, 255, 256, 2**32, -(2**31) - 1, 2**64, 1.5, float("nan"),
    "", "x", "é", b"", b"\x00", b"\xff" * 100, bytearray(3), [], [1, 2], (), {}, object(), ...,
]


def random_inputs(seed, count, max_len):
    rng = random.Random(seed)
    for _ in range(count):
        n = rng.choice([0, 1, 2, 3, 4, rng.randrange(max_len + 1)])
        yield rng.randbytes(n)


def _quietly(fn, *args):
    try:
        fn(*args)
    except Exception:
        pass


def exercise(obj, out_size=256):
    """Every operation of a codec object, each allowed to fail."""
    _quietly(lambda: obj._fetch_instances())
    _quietly(lambda: obj._check())
    _quietly(lambda: obj._write__seq(KaitaiStream(BytesIO(bytearray(out_size)))))
    _quietly(str, obj)


def read_round(make, seed, count, max_len):
    """make(stream) builds an unread object; read it from random bytes, then exercise it."""
    for data in random_inputs(seed, count, max_len):
        obj = make(KaitaiStream(BytesIO(data)))
        _quietly(obj._read)
        exercise(obj)


def value_round(make_read, fields, seed, count):
    """make_read() returns a read object; set its fields to odd values and exercise it."""
    rng = random.Random(seed)
    for _ in range(count):
        obj = make_read()
        for name in rng.sample(fields, k=rng.randint(1, len(fields))):
            setattr(obj, name, rng.choice(ODD_VALUES))
        exercise(obj)


def assert_no_leak(round_fn, *args, tolerance=200):
    """Runs round_fn once to warm up, then twice more; the second run must not grow memory."""
    round_fn(*args)
    gc.collect()
    before = sys.getallocatedblocks()
    round_fn(*args)
    gc.collect()
    grown = sys.getallocatedblocks() - before
    assert grown < tolerance, f"{grown} blocks still allocated after a repeated round"


def fuzz_reader(make, *, seed=1, count=2000, max_len=128):
    assert_no_leak(read_round, make, seed, count, max_len)


def fuzz_fields(make_read, fields, *, seed=2, count=1000):
    assert_no_leak(value_round, make_read, list(fields), seed, count)
