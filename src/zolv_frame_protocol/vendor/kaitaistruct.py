"""The Kaitai Struct runtime as this package's codecs expect it.

The codecs are written against the read-write runtime contract in which
``ReadWriteKaitaiStruct._write__seq(io)`` only binds ``io`` as ``_io``,
attribute assignment is plain, and ``ConsistencyError`` is raised with
(name, value found, value expected).

The installed runtime (0.11) differs in two ways. Its ``ReadWriteKaitaiStruct``
tracks a ``_dirty`` flag through a Python-level ``__setattr__`` and its
``_write__seq`` refuses every write with ``ConsistencyNotCheckedError`` while
the flag is set, so no write could ever succeed and every attribute store would
pay a Python call. Its ``ConsistencyError`` takes (id, expected, actual), which
would swap found and expected in every message.

This module re-exports the runtime's own objects and defines
``ReadWriteKaitaiStruct`` and ``ConsistencyError`` as thin subclasses of the
runtime's classes that keep the contract above; ``isinstance`` and ``except``
against the runtime's classes still hold.
"""

import kaitaistruct as _runtime
from kaitaistruct import (  # noqa: F401  (re-exported)
    API_VERSION,
    BytesIO,
    ConsistencyNotCheckedError,
    EndOfStreamError,
    InvalidArgumentError,
    KaitaiStream,
    KaitaiStruct,
    KaitaiStructError,
    NoTerminatorFoundError,
    UndecidedEndiannessError,
    ValidationExprError,
    ValidationFailedError,
    ValidationGreaterThanError,
    ValidationLessThanError,
    ValidationNotAnyOfError,
    ValidationNotEqualError,
    ValidationNotInEnumError,
    __version__,
)


class ReadWriteKaitaiStruct(_runtime.ReadWriteKaitaiStruct):
    # Plain attribute assignment: no dirty tracking.
    __setattr__ = object.__setattr__

    def _write__seq(self, io=None):
        if io is not None:
            self._io = io


class ConsistencyError(_runtime.ConsistencyError):
    def __init__(self, attr_id, actual, expected):
        super().__init__(attr_id, expected, actual)
