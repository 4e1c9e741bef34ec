"""The package's own minimal version of the profile-log record status text form.

Prints the six named flags of a record status, in wire order; the unused
flags are left out.
"""

NAMED_FLAGS = ("reset", "valid_data", "power_fail", "minor_time_error", "major_time_error", "comms_error")


def zolv_profile_log_record_status_pretty_print(status) -> str:
    flags = ", ".join(f"{name}={getattr(status, name)}" for name in NAMED_FLAGS)
    return f"ZolvProfileLogRecordStatus({flags})"
