"""The package's own minimal version of the data-record text form.

``ZolvData`` extends the generated data record (a format byte and a default
request/response body) with ``__str__``. The real module renders each format's
own request or response; this one renders every body as a default
request/response.
"""

from .generated.zolv_data import ZolvData as ZolvDataGenerated
from .zolv_default_request_response import zolv_default_request_response_pretty_print


class ZolvData(ZolvDataGenerated):
    def __str__(self) -> str:
        body = zolv_default_request_response_pretty_print(self.body)
        return f"ZolvData(format={self.format}, body={body})"
