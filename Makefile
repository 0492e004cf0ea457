# Herd Rush: the two commands a newcomer needs are `make play` and `make test`.
# Extra CMake flags go through CMAKE_FLAGS, e.g. `make test CMAKE_FLAGS=-DHERDRUSH_WERROR=ON`.

NPROC := $(shell nproc 2>/dev/null || echo 4)
CMAKE_FLAGS ?=
RELEASE_DIR := build/release
BENCH_MIN_TIME ?= 0.1
BENCHES := $(patsubst bench/%.cpp,$(RELEASE_DIR)/%,$(sort $(wildcard bench/*.cpp)))
FORMAT_DIRS := $(wildcard src tests bench)

.PHONY: all deps release play test bench sanitize clang format format-check clean web web-deps web-serve web-test

all: release

deps:
	@tools/install-deps.sh

release: deps
	cmake --preset release $(CMAKE_FLAGS)
	cmake --build --preset release -j $(NPROC)

# The status the game exits with when it can open no window or no GL ES 3 context is defined once,
# in src/app/ExitStatus.h; `play` reads it from the exit-status list of `herdrush --help`.
play: release
	@no_window=$$($(RELEASE_DIR)/herdrush --help | sed -n 's/^ *\([0-9][0-9]*\) *no window.*/\1/p'); \
	if [ -z "$$no_window" ]; then echo "herdrush --help lists no status for a missing window" >&2; exit 1; fi; \
	status=0; $(RELEASE_DIR)/herdrush || status=$$?; \
	if [ $$status -eq $$no_window ]; then \
		echo "No window could be opened (no display or no GL ES 3), so the headless simulator ran instead."; \
		$(RELEASE_DIR)/herdrush-sim --seconds 60; \
	else \
		exit $$status; \
	fi

test: release
	ctest --preset release --output-on-failure -j $(NPROC)

bench: release
	@set -e; for b in $(BENCHES); do \
		echo "== $$b"; \
		$$b --benchmark_min_time=$(BENCH_MIN_TIME); \
	done

# Sanitizer builds compile at -O1 with line tables only (see the asan preset): about half the
# compile time of -O2 -g, and stack traces still name files and lines.
sanitize: deps
	cmake --preset asan $(CMAKE_FLAGS)
	cmake --build --preset asan -j $(NPROC)
	ctest --preset asan --output-on-failure -j $(NPROC)

# The same Werror release build and tests, compiled with clang.
clang: deps
	cmake --preset clang $(CMAKE_FLAGS)
	cmake --build --preset clang -j $(NPROC)
	ctest --preset clang --output-on-failure -j $(NPROC)

format: deps
	find $(FORMAT_DIRS) \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 -r clang-format -i

# Fails, naming the files, when a source differs from what clang-format makes of it.
format-check: deps
	find $(FORMAT_DIRS) \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 -r clang-format --dry-run -Werror

# The browser build: Debian's emscripten into build/web (index.html, herdrush.js, .wasm, .data).
# Emscripten's JS tools find Debian's node modules through NODE_PATH; nothing is fetched.
WEB_DIR := build/web
WEB_TEST_DIR := tools/web-test
WEB_PORT ?= 8080
WEB_ENV := NODE_PATH=/usr/share/nodejs
WEB_CMAKE_FLAGS ?=

web-deps:
	@tools/install-deps.sh web

web: web-deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" $(WEB_CMAKE_FLAGS)
	$(WEB_ENV) cmake --build $(WEB_DIR) -j $(NPROC)

# Serves the browser build on 127.0.0.1:$(WEB_PORT) (WEB_PORT=0: a free port).
web-serve: web
	node $(WEB_TEST_DIR)/serve.mjs $(WEB_DIR) $(WEB_PORT)

$(WEB_TEST_DIR)/node_modules/.package-lock.json: $(WEB_TEST_DIR)/package-lock.json $(WEB_TEST_DIR)/package.json
	cd $(WEB_TEST_DIR) && npm ci --no-audit --no-fund

# Plays the browser build in Debian's headless Chromium on a free loopback port; screenshots go to
# build/web/screenshots.
web-test: web $(WEB_TEST_DIR)/node_modules/.package-lock.json
	cd $(WEB_TEST_DIR) && node web-test.mjs $(CURDIR)/$(WEB_DIR) $(CURDIR)/$(WEB_DIR)/screenshots

clean:
	rm -rf build
