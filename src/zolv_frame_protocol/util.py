"""The package's own minimal version of the protocol's helpers.

Meter timestamps are counted in seconds from the Unix epoch, 1970-01-01
00:00:00 UTC, and are converted to timezone-aware datetimes in UTC.
"""

from datetime import datetime, timedelta, timezone

EPOCH = datetime(1970, 1, 1, tzinfo=timezone.utc)


def zolv_epoch_seconds_to_datetime(seconds) -> datetime:
    """The UTC date and time that lies `seconds` after the epoch."""
    return EPOCH + timedelta(seconds=seconds)
