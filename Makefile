# The two set-up commands of a fresh machine:
#   make play   installs what is missing, builds the release preset and starts the game
#   make test   installs what is missing, builds and runs every test (release, sanitizers, fuzz)
# and `make package` makes the Debian package glyphrun_VERSION_ARCH.deb here (apt install ./glyphrun_*.deb).
JOBS ?= $(shell nproc)
.PHONY: play test package setup build build-asan build-fuzz test-release test-asan test-fuzz test-tsan test-web web web-serve web-screenshots bench bench-web clean

setup:
	@bash scripts/setup

build: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build
	@bash scripts/play

# From the release build as it stands (packaging/CMakeLists.txt says what goes in).
package: build
	@rm -rf build/package
	@cd build/release && cpack -G DEB -B "$(CURDIR)/build/package"
	@cp build/package/glyphrun_*.deb .

test-release: build
	@ctest --preset release -j $(JOBS)

build-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

test-asan: build-asan
	@ctest --preset asan -j $(JOBS)

build-fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzzers

test-fuzz: build-fuzz
	@ctest --preset fuzz -R '^fuzz\.' -j $(JOBS)

# The thread sanitizer runs the tests that cross threads (background scene loads, the audio
# device, file requests, remote work handed to the main thread: the services' own small binary;
# the background queue, and songs rendered on several threads: the song room's small binary).
TSAN_TESTS ?= ^(SceneTest|WebRequest|Audio|Mixer|SongClock|MainThread|BackgroundQueue|SongThreads)
test-tsan: setup
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target engine_tests services_thread_tests song_thread_tests
	@ctest --preset tsan -R '$(TSAN_TESTS)' -j $(JOBS)

# The web build (emscripten, build/web/; docs/web.md): every built-in song's music rendered ahead
# by the desktop's glyphrun-webmusic and compressed to MP3 (build/web/music, made again when a song
# changes), then the page (build/web/page, the music in page/music) and the command line for node.
SONG_FILES := $(wildcard content/StreamingAssets/*.mid)
build/web/music/.made: $(SONG_FILES) web/music/make_music.sh
	@JOBS=$(JOBS) bash web/music/make_music.sh build/release/bin build/web/music
	@touch $@

web: build
	@$(MAKE) --no-print-directory build/web/music/.made
	@bash web/sqlite_source.sh build/web/sqlite
	@bash web/synth_source.sh build/web/synth
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# Serves the page on 127.0.0.1:$(PORT) with the cross-origin isolation its threads need.
PORT ?= 8080
web-serve: web
	@PORT=$(PORT) python3 web/serve.py build/web/page

# The web build's tests: simulate lines under node against the desktop's, and the page in Debian's
# chromium through playwright-core (pinned in web/tests/browser; its screenshots go to
# build/web/screenshots, `make web-screenshots` copies them into docs/screenshots/web).
test-web: web
	@bash web/tests/same_simulate_line.sh build/release build/web
	@[ -d web/tests/browser/node_modules ] || (cd web/tests/browser && npm ci --no-audit --no-fund --loglevel=error)
	@node web/tests/browser/page_test.js build/web/page build/web/screenshots

web-screenshots: test-web
	@mkdir -p docs/screenshots/web && cp build/web/screenshots/*.png docs/screenshots/web/

test: test-release test-asan test-tsan test-fuzz test-web

bench: build
	@for b in build/release/bin/*_bench; do $$b; done

# The page's frame in Debian's chromium, headless, against the desktop's frame benchmark, in one run
# (docs/performance.md, "The page's frame").
bench-web: web
	@cmake --build --preset web -j $(JOBS) --target glyphrun-frame-bench
	@[ -d web/tests/browser/node_modules ] || (cd web/tests/browser && npm ci --no-audit --no-fund --loglevel=error)
	@node web/bench/frame_bench.js build/release build/web

clean:
	rm -rf build
