"""Every class and module-level function of the package, called with odd arguments.

Constructors get random argument lists, instances get odd values (themselves
included) in the attributes the codecs use, and then every operation runs.
Any exception is fine; a crash, a runaway recursion or a leak is not.
"""

import enum
import importlib
import pkgutil
import random

import pytest

import zolv_frame_protocol
import zolv_frame_protocol.generated
from fuzzing import assert_no_leak
from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream

ATTRIBUTES = [
    "_io", "_parent", "_root", "len_data", "len_message", "is_twin_element", "num_channel_data", "object_id",
    "message", "records", "events", "intervals", "block_header", "status", "timestamp", "payload", "channel_data",
    "data", "body", "read_write", "frame_data", "channel_ids",
]


def package_modules():
    for package in (zolv_frame_protocol, zolv_frame_protocol.generated):
        for info in pkgutil.iter_modules(package.__path__):
            if not info.ispkg and info.name != "launcher":
                yield importlib.import_module(f"{package.__name__}.{info.name}")


def own_classes(cls):
    yield cls
    for value in vars(cls).values():
        if isinstance(value, type) and value.__module__ == cls.__module__ and not issubclass(value, enum.Enum):
            yield from own_classes(value)


MODULES = list(package_modules())
CLASSES = [c for m in MODULES for v in vars(m).values()
           if isinstance(v, type) and v.__module__ == m.__name__ for c in own_classes(v)]
FUNCTIONS = [v for m in MODULES for v in vars(m).values()
             if callable(v) and not isinstance(v, type) and getattr(v, "__module__", None) == m.__name__]


def odd_values(rng):
    return [None, 0, 1, -1, 2**70, 1.5, "x", b"\x00" * 5, bytearray(2), [], [None], (1,), object(), type,
            KaitaiStream(BytesIO(b"")), KaitaiStream(BytesIO(rng.randbytes(64)))]


def attempt(fn, *args):
    try:
        return fn(*args)
    except Exception:
        return None


def sweep(seed, rounds):
    rng = random.Random(seed)
    for _ in range(rounds):
        odd = odd_values(rng)
        cls = rng.choice(CLASSES)
        obj = attempt(cls, *(rng.choice(odd) for _ in range(rng.randint(0, 5))))
        if obj is None:
            continue
        for name in rng.sample(ATTRIBUTES, 4):
            attempt(setattr, obj, name, rng.choice(odd + [obj]))
        if rng.random() < 0.5:
            obj._io = KaitaiStream(BytesIO(rng.randbytes(rng.randrange(100))))
        for method in ("_read", "_fetch_instances", "_check"):
            attempt(getattr(obj, method, lambda: None))
        attempt(str, obj)
        attempt(getattr(obj, "_write__seq", lambda io: None), KaitaiStream(BytesIO(bytearray(rng.randrange(100)))))
        for function in FUNCTIONS:
            attempt(function, rng.choice(odd + [obj]))


def test_the_sweep_reaches_every_module():
    assert len(MODULES) >= 25 and len(CLASSES) >= 50 and FUNCTIONS


@pytest.mark.parametrize("seed", [1, 2, 3])
def test_every_class_survives_odd_arguments_and_attributes(seed):
    assert_no_leak(sweep, seed, 1500)
