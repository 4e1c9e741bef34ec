"""Console-script launcher of the frame tool.

An extension module cannot run under ``python -m``; this initialises
``zolv_frame_protocol.bin.show_frame`` as the ``__main__`` module, with the
arguments in ``sys.argv`` as given, so that the tool runs inside its body.
A run that fails leaves no half-built module behind: the previous
``__main__`` is put back, as the import system discards a failed module.
"""

import importlib.util
import sys


def show_frame():
    spec = importlib.util.find_spec("zolv_frame_protocol.bin.show_frame")
    module = importlib.util.module_from_spec(spec)
    module.__name__ = "__main__"
    previous = sys.modules.get("__main__")
    sys.modules["__main__"] = module
    try:
        spec.loader.exec_module(module)
    except BaseException:
        if previous is None:
            sys.modules.pop("__main__", None)
        else:
            sys.modules["__main__"] = previous
        raise
