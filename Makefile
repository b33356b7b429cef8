# The front door: `make test` and `make play` on a fresh Debian machine.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
# ON turns every warning into an error, as CI does.
WERROR ?= OFF
PACKAGES := libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libcurl4-openssl-dev \
  nlohmann-json3-dev libsqlite3-dev libcpp-httplib-dev libpcre2-dev libssl-dev zlib1g-dev libpng-dev \
  fonts-dejavu-core fonts-noto-color-emoji libgtest-dev libgmock-dev libbenchmark-dev cmake ninja-build \
  libfontconfig1-dev pkg-config g++ clang xdg-utils \
  libpq-dev postgresql haproxy redis-server libutf8proc-dev \
  dpkg-dev file lintian desktop-file-utils appstream curl sqlite3 fonttools
export SDL_VIDEODRIVER ?= dummy
export SDL_AUDIODRIVER ?= dummy

.PHONY: deps configure build test test-fast test-sanitize test-clang play bench screenshots format clean \
  monkey fuzz kill-test
.PHONY: web-deps web play-web test-web bench-web
.PHONY: bench-server
.PHONY: package test-package

# Installs the Debian packages of a list ($(1)) that are missing, when run as root; otherwise
# says what to run.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	  else \
	    echo "Missing packages. Install them with:"; \
	    echo "  sudo apt-get update && sudo apt-get install -y $$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

# Installs the Debian packages the game needs.
deps:
	$(call install_missing,$(PACKAGES))

configure: deps
	cmake --preset default -B $(BUILD) -DSC_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Every test (GoogleTest and scenario files), then all of them again under ASan and UBSan.
test: test-fast test-sanitize

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake --preset asan -B $(ASAN_BUILD) -DSC_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

# The plain build's tests again, compiled with clang (CI runs it after `make test`).
test-clang: deps
	@command -v clang++ >/dev/null || { echo "clang++ is missing: apt-get install -y clang"; exit 1; }
	cmake --preset clang -B $(CLANG_BUILD) -DSC_WERROR=$(WERROR)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian packages of the game and the server, in $(BUILD): southern-cross_*.deb and
# southern-cross-server_*.deb (README.md says how to install them).
package: build
	cd $(BUILD) && rm -f southern-cross_*.deb southern-cross-server_*.deb && cpack -G DEB

# The packages unpacked into a temporary root and checked (CI runs it after `make test`).
test-package: package
	tests/package/package_test.sh $(BUILD)

# The game in a window; ARGS passes options, for example ARGS="--device iphone".
play: build
	env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER $(BUILD)/bin/southern-cross $(ARGS)

# The scoreboard server at 10k, 100k and 1M users on SQLite and PostgreSQL, beside Redis on the same
# two cores (figures in docs/performance.md); SIZES="10000" for a quick run.
bench-server: build
	BIN=$(BUILD)/bin bash bench/server_bench.sh

# What a player gets (docs/performance.md): the start, frames and memory over twelve levels in a
# real window (DISPLAY, or an Xvfb of its own) and headless, then the engine's frame alone.
# BENCH_ARGS passes options to play_bench, for example BENCH_ARGS="--levels 3 --starts 2".
BENCH_ARGS ?=
bench: build
	bench/with_display.sh $(BUILD)/bin/play_bench $(BENCH_ARGS)
	$(BUILD)/bin/engine_bench

# The preference store killed with SIGKILL during its writes, KILL_TRIALS times (docs/reliability.md).
KILL_TRIALS ?= 1000
kill-test: build
	$(BUILD)/bin/store-kill-test --trials $(KILL_TRIALS)

# The screenshots of docs/shots, and every scene variant in every language under build/screens
# (with large text under build/screens/large).
screenshots: build
	$(BUILD)/bin/quiz-scenario --out docs/shots docs/screenshots.scenario docs/screenshots_panels.scenario \
	  docs/screenshots_text_size.scenario docs/screenshots_credits.scenario \
	  docs/screenshots_players.scenario
	$(BUILD)/bin/quiz-scenario --out $(BUILD)/screens docs/all_variants.scenario
	cp $(BUILD)/assets/contact-sheet.png docs/shots/pictures-contact-sheet.png

# The game in a browser. `make web` installs emscripten and Chromium, builds the C libraries for
# wasm from Debian's source packages into $(WEB_DEPS) (once), then the game into $(WEB).
WEB ?= build/web
WEB_DEPS ?= build/web-deps
WEB_ADDRESS ?= 127.0.0.1:8766
# The app the page signs its requests as: the one of the example configuration document.
WEB_APP = $$(sed -n 's/.*"api":"\([^"]*\)".*"secret":"\([^"]*\)".*/\1:\2/p' docs/config.example.json)

web-deps:
	JOBS=$(JOBS) tools/web/build-deps.sh $(WEB_DEPS)

web: build web-deps
	JOBS=$(JOBS) WERROR=$(WERROR) tools/web/build-web.sh $(BUILD) $(WEB_DEPS) $(WEB)

# Serves the page, the scoreboard and the configuration document from one origin. ARGS passes
# more options to the server, for example ARGS="--tls-cert cert.pem --tls-key key.pem".
play-web: web
	tools/web/serve.sh $(BUILD)/bin/scoreboard-server $(WEB) $(WEB_ADDRESS) $(BUILD)/web-scoreboard.db \
	  docs/config.example.json "$(WEB_APP)" $(ARGS)

# The page in headless Chromium against our server on loopback, played with taps, then as a blind
# player with its accessibility tree and the keyboard (axe-core checks it); screenshots in
# build/web-shots.
test-web: web
	tools/web/npm-ci.sh
	node tests/web/page_test.mjs --server $(BUILD)/bin/scoreboard-server --web $(WEB) \
	  --app "$(WEB_APP)" --config docs/config.example.json --shots build/web-shots
	node tests/web/page_reader_test.mjs --server $(BUILD)/bin/scoreboard-server --web $(WEB) \
	  --app "$(WEB_APP)" --config docs/config.example.json --shots build/web-shots

# A phone's visits through a shaping proxy on two networks with the CPU slowed (the bytes, the
# first home frame, a level's frames, a still screen), then Lighthouse's mobile scores
# (docs/performance.md). BENCH_WEB_ARGS passes options, for example "--profiles slow-4g".
BENCH_WEB_ARGS ?=
bench-web: web
	tools/web/npm-ci.sh
	tools/web/npm-ci.sh tools/web/lighthouse
	node tests/web/page_bench.mjs --server $(BUILD)/bin/scoreboard-server --web $(WEB) \
	  --app "$(WEB_APP)" --config docs/config.example.json --lighthouse tools/web/lighthouse \
	  --desktop $(BUILD)/bin/front_end_bench $(BENCH_WEB_ARGS)

# Random play against the game, headless: MONKEY_SESSIONS sessions from MONKEY_SEED on, the game's
# invariants checked after every frame. A broken one is reported with the seed and frame that
# replay it (`build/bin/quiz-monkey --sessions 1 --seed S`).
MONKEY_SESSIONS ?= 10000
MONKEY_SEED ?= 1
monkey: build
	$(BUILD)/bin/quiz-monkey --sessions $(MONKEY_SESSIONS) --seed $(MONKEY_SEED)

# The libFuzzer targets, built by clang with ASan and UBSan in $(FUZZ_BUILD), each run for
# FUZZ_SECONDS from its corpus in tests/fuzz/corpus/NAME. What a run learns stays in
# $(FUZZ_BUILD)/corpus/NAME; an input that breaks a target lands in $(FUZZ_BUILD)/findings.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
FUZZ_TARGETS := scenario_parser question_list remote_config json_records bank_loader
FUZZ_PACKAGES := clang libclang-rt-14-dev
# The fuzz preset (CMakePresets.json) builds with coverage for the fuzzer everywhere, ASan and
# UBSan; clang 14 cannot build a coroutine with both the coverage and UBSan's function check, so
# that one check stays off there.
fuzz: deps
	$(call install_missing,$(FUZZ_PACKAGES))
	cmake --preset fuzz -B $(FUZZ_BUILD) -DSC_WERROR=$(WERROR)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@mkdir -p $(FUZZ_BUILD)/findings
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  log=$(FUZZ_BUILD)/findings/$$t.log; \
	  echo "fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  if $(FUZZ_BUILD)/bin/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	      -artifact_prefix=$(FUZZ_BUILD)/findings/$$t- \
	      $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t > $$log 2>&1; then \
	    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' $$log; \
	  else \
	    cat $$log; echo "fuzz_$$t found an input that breaks it: $(FUZZ_BUILD)/findings/$$t-*"; \
	    exit 1; \
	  fi; \
	done

format:
	find engine game services server app tools tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD)
