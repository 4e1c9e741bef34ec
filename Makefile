# make build | test | demo | bench | asan
SAMPLE_FRAME := 03140001123402abcd000601000201000102405d
BUILD_TOOLS  := 'scikit-build-core>=0.10' 'cmake>=3.24' ninja

.PHONY: build test demo bench asan clean

# CPython 3.13, looked for only by the targets that make a virtual environment.
PYTHON313 = $(or $(shell scripts/find-python313 2>/dev/null),$(error no CPython 3.13 found: install it, or put python3.13 on PATH))

# A virtual environment with CPython 3.13, the build tools and the package with its test extra.
.venv/bin/python:
	"$(PYTHON313)" -m venv .venv
	.venv/bin/pip install -q --upgrade pip
	.venv/bin/pip install -q $(BUILD_TOOLS)

build: .venv/bin/python
	.venv/bin/pip install -q --no-build-isolation '.[test]'

test: build
	.venv/bin/python -m pytest -q

demo: build
	.venv/bin/zolv-show-frame $(SAMPLE_FRAME)

bench: build
	.venv/bin/python bench/run.py

# The tests once more, against a build with AddressSanitizer and UBSan that
# keeps its symbols, so that a report names functions and lines. The
# interpreter is not instrumented, so the ASan runtime is preloaded and leak
# detection (which would report the interpreter's own exit-time memory) is off;
# the random-input tests watch for leaks themselves.
.venv-asan/bin/python:
	"$(PYTHON313)" -m venv .venv-asan
	.venv-asan/bin/pip install -q --upgrade pip
	.venv-asan/bin/pip install -q $(BUILD_TOOLS)

asan: .venv-asan/bin/python
	ZOLV_SANITIZE=ON .venv-asan/bin/pip install -q --no-build-isolation \
	    --config-settings=build-dir=build/asan --config-settings=cmake.build-type=RelWithDebInfo \
	    --config-settings=install.strip=false '.[test]'
	LD_PRELOAD="$$(g++ -print-file-name=libasan.so) $$(g++ -print-file-name=libubsan.so)" \
	    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    PYTHONMALLOC=malloc .venv-asan/bin/python -m pytest -q -p no:cacheprovider

clean:
	rm -rf build .venv .venv-asan
