"""The package's own minimal version of the top-level message module.

It only re-exports the generated ``ZolvMessage``, so that ``ZolvMessage.ObjectIdType``
here is the very enumeration of ``zolv_frame_protocol.generated.zolv_message``.
It adds no text form or other behaviour of its own.
"""

from .generated.zolv_message import ZolvMessage  # noqa: F401  (re-exported)
