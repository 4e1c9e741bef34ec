"""Console-script launcher of the frame tool.

An extension module cannot run under ``python -m``; this initialises
``zolv_frame_protocol.bin.show_frame`` as the ``__main__`` module, with the
arguments in ``sys.argv`` as given, so that the tool runs inside its body.
"""

import importlib.util
import sys


def show_frame():
    spec = importlib.util.find_spec("zolv_frame_protocol.bin.show_frame")
    module = importlib.util.module_from_spec(spec)
    module.__name__ = "__main__"
    sys.modules["__main__"] = module
    spec.loader.exec_module(module)
