# A thin layer over CMake. `make run` starts the editor, `make test` runs every test.
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
RELEASE_BUILD ?= build-release
NOMOVIE_BUILD ?= build-nomovie
PROGRAM_BUILD ?= build-program
PACKAGE_BUILD ?= build-package
JOBS ?= $(shell nproc)

.PHONY: orca-try deps configure build run test unit-without-display shuffle stress asan tsan fuzz release nomovie program-only package package-test bench pictures screenshots clean

deps:
	@bash scripts/deps.sh

# Warnings are errors wherever the project builds itself (a plain cmake build only warns). A tree
# configured so is not configured again: the build itself notices changed CMake files.
configure: deps
	@grep -qsx 'ZQ7_WERROR:BOOL=ON' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ7_WERROR=ON

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the program, so that on a built tree it starts at once. Files to open are read as the shell
# reads them, so a name with spaces keeps them in quotes: make run ARGS='"my song.q7a" loop.wav'
ARGS ?=
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target zq7-editor
	./$(BUILD)/zq7-editor $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests labelled unit once more as on a machine without a display (no DISPLAY, no X server or X
# input tool on the PATH): each passes there, and none skips there that runs here.
unit-without-display: build
	bash tests/scripts/unit_without_display.sh $(BUILD) $(JOBS)

# Each test binary once whole, its tests in a random order: no test may depend on what another one
# did or did not do before it in its process. The seed is printed; --gtest_random_seed=N runs that
# order again. The window tests run on a virtual display, as under ctest, whose screen holds the
# window at scale 2. A binary that has not ended within its quarter of an hour has hung: it is
# stopped and the run fails.
SHUFFLED_TESTS = zq7_platform_tests zq7_framework_tests zq7_app_tests zq7_structure_tests zq7_tools_tests
SHUFFLE_SEED ?= $(shell expr $$(date +%s) % 99999 + 1)
shuffle: build
	@set -e; export ZQ7_RESOURCES=$(CURDIR)/$(BUILD)/resources GSETTINGS_BACKEND=memory; \
	for t in $(SHUFFLED_TESTS) zq7_smoke_tests; do \
	  echo "$$t, shuffled with seed $(SHUFFLE_SEED)"; \
	  set --; [ $$t = zq7_smoke_tests ] && set -- xvfb-run -a -s "-screen 0 1920x1440x24"; \
	  timeout -k 10 900 "$$@" $(BUILD)/tests/$$t --gtest_shuffle --gtest_random_seed=$(SHUFFLE_SEED) --gtest_brief=1; \
	done

# Every smoke case STRESS_RUNS times, JOBS at once, each on a virtual display and in a folder of its
# own (a core dump is kept and named), beside as many busy processes as the machine has cores: what
# fails only on a loaded machine fails here. STRESS_FILTER (an extended regular expression) picks the
# cases by name: make stress STRESS_FILTER=FileChoosers STRESS_RUNS=500. Each failure is shown with
# its output; a run that hangs is stopped after STRESS_TIMEOUT seconds (300).
STRESS_RUNS ?= 20
STRESS_FILTER ?=
stress: build
	bash tests/scripts/stress.sh $(BUILD) $(STRESS_RUNS) '$(STRESS_FILTER)' $(JOBS)

# The tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZQ7_SANITIZE=ON -DZQ7_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The tests of the suites that start threads once more under ThreadSanitizer: the ctest entries
# labelled `threads` (tests/CMakeLists.txt lists the suites, and a structure test keeps the list
# whole). Only the layers' test binaries are built.
tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ7_TSAN=ON -DZQ7_WERROR=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target zq7_platform_tests zq7_framework_tests zq7_app_tests
	cd $(TSAN_BUILD) && TSAN_OPTIONS=second_deadlock_stack=1 ctest --output-on-failure -j $(JOBS) -L threads

# The fuzz harnesses as real libFuzzer binaries, each run for a few seconds over its corpus. An
# input may be as long as the harness takes: a data file with four whole banks (12 MiB), an audio
# file or a block image of a whole bank (4 MiB), 1 MiB for the others.
FUZZ_SECONDS ?= 5
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ7_FUZZ=ON -DZQ7_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for f in $(FUZZ_BUILD)/*_fuzz; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f _fuzz); \
	  case $$name in datafile) len=12582912;; audiofile|sample_block) len=4194304;; *) len=1048576;; esac; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  work=$$(mktemp -d); cp -r fuzz/corpus/$$name/. $$work/ 2>/dev/null || true; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -max_len=$$len $$work >/dev/null 2>$$work.log || { tail -40 $$work.log; exit 1; }; \
	  rm -rf $$work $$work.log; \
	done

# The optimised build, hardened as the package's is, whose compiler warnings differ from the
# others'; built, not run.
release: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DZQ7_WERROR=ON
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# The program alone, as a packager builds it, in a folder configured afresh: without the tests and
# the benchmarks it looks up none of the packages only they use (GoogleTest, Google Benchmark, zlib,
# libsndfile, the X test and damage extensions, the reference resamplers).
program-only: deps
	bash tests/scripts/program_only.sh . $(PROGRAM_BUILD) $(JOBS)

# The Debian package of the program, from a build of the program alone: build-package/zq7-editor_*.deb.
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DZQ7_WERROR=ON -DZQ7_TESTS=OFF -DZQ7_BENCH=OFF
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/*.deb

# The package checked by lintian, then installed on this machine with dpkg, as a user installs it
# (root, or sudo), checked there (the programs and their hardening, the desktop's entry, file types,
# metadata and manual page, a document opened through the entry on a virtual display), then
# removed. It changes the machine's /usr while it runs: CI runs it, `make test` never does.
package-test: package
	bash tests/scripts/package_test.sh $(PACKAGE_BUILD)

# Draws the interface's pictures into the build's resources and writes the contact sheet of them all.
pictures: configure
	cmake --build $(BUILD) -j $(JOBS) --target zq7_pictures
	@echo "contact sheet: $(BUILD)/pictures-contact-sheet.png"

# The program and its application tests built without FFmpeg: no movie import; the MP3 and M4A
# tests skip and the rest hold without it.
nomovie: deps
	cmake -S . -B $(NOMOVIE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ7_WERROR=ON -DZQ7_FFMPEG=OFF -DZQ7_BENCH=OFF
	cmake --build $(NOMOVIE_BUILD) -j $(JOBS) --target zq7-editor zq7_app_tests
	cd $(NOMOVIE_BUILD) && ctest --output-on-failure -j $(JOBS) -R '^(Importer|MovieImport|T2840Application|HostOperations|DataFileIO|Exporter)'

# Pictures of the real program's windows (each page, Preferences, About) on a virtual display.
screenshots: configure
	cmake --build $(BUILD) -j $(JOBS) --target zq7-editor zq7-screenshots
	xvfb-run -a ./$(BUILD)/tests/zq7-screenshots $(BUILD)/screenshots
	@echo "screenshots: $(BUILD)/screenshots"

# Every benchmark, then the verdict of each goal they report: figure, floor, ratio, goal, met or not.
bench: build
	@rm -rf $(BUILD)/bench-results && mkdir -p $(BUILD)/bench-results
	@for b in $(BUILD)/bench/*_bench; do \
	  echo "== $$b"; $$b --benchmark_out=$(BUILD)/bench-results/$$(basename $$b).json --benchmark_out_format=json; \
	done
	@cmake -DRESULTS=$(BUILD)/bench-results -P bench/Verdict.cmake

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD) $(NOMOVIE_BUILD) $(PROGRAM_BUILD) $(PACKAGE_BUILD)

# The editor tried with the screen reader Orca on a virtual display, by the keyboard alone: a sample
# imported into bank B, its tempo set, the document saved, and each key with what Orca spoke after
# it printed. A record to read, not a test.
orca-try: build
	bash tests/scripts/orca_try.sh $(BUILD)
