"""Shared builders for the three-phase interval tests."""

import struct


def consistency_args(exc):
    """ConsistencyError as (name, found, expected)."""
    return exc.id, exc.actual, exc.expected


def channel_id(i):
    return bytes([i & 0xFF, 0xC0, 0x01])


def header_bytes(n, start=0x5F000001, duration=15):
    return struct.pack("<IBB", start, duration, n) + b"".join(channel_id(i) for i in range(n))


def record_bytes(n, k):
    """Interval record k of n channels: status 80 0k, then the values 1000k + i."""
    return bytes([0x80, k & 0x7F]) + b"".join(struct.pack("<I", 1000 * k + i) for i in range(n))


def block_bytes(n, records):
    return header_bytes(n) + b"".join(record_bytes(n, k) for k in range(records))
