# Front door over CMake. `make run` builds and shows the module at work; `make test` builds
# and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# A test that hangs fails after this many seconds instead of stalling the run.
CTEST = ctest --timeout 600

# $(call shell_word,TEXT): TEXT as one shell word, whatever characters it holds (a folder
# with spaces, say).
shell_word = '$(subst ','\'',$(1))'

.PHONY: configure build test run install uninstall clean

configure:
	cmake -S . -B $(call shell_word,$(BUILD)) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(call shell_word,$(BUILD)) -j $(JOBS)

# The tests are configured only where their libraries are; without them, say which.
test: build
	@if [ -f $(BUILD)/tests-unavailable.txt ]; then cat $(BUILD)/tests-unavailable.txt >&2; exit 1; fi
	$(CTEST) --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Only what running needs: the module and grox.
run: configure
	cmake --build $(call shell_word,$(BUILD)) -j $(JOBS) --target grox groxmath
	$(call shell_word,$(BUILD)/bin/grox) --info
	$(call shell_word,$(BUILD)/bin/grox) examples/invoice.grox

# `make install` puts grox, the module, the README, the user's guide, the licence, the
# examples and the man page under PREFIX; `make uninstall` with the same PREFIX removes
# them, and the folders the install created once they are empty. Installing builds all it
# installs in a build folder of its own, configured for the prefix and kept for uninstall,
# so that $(BUILD) and the development grox in it stay as they are.
PREFIX ?= /usr/local
BUILD_INSTALL ?= build-install
# $(call absolute,PATH): PATH made absolute by the shell (make's abspath splits a path with
# spaces).
absolute = "$$(realpath -m -- $(call shell_word,$(1)))"

install:
	cmake -S . -B $(call shell_word,$(BUILD_INSTALL)) -G Ninja -DGROX_TESTS=OFF \
		-DCMAKE_INSTALL_PREFIX=$(call absolute,$(PREFIX)) $(CMAKE_FLAGS)
	cmake --build $(call shell_word,$(BUILD_INSTALL)) -j $(JOBS)
	cmake -D ACTION=install -D BUILD=$(call absolute,$(BUILD_INSTALL)) -D PREFIX=$(call absolute,$(PREFIX)) \
		-P cmake/installation.cmake

uninstall:
	cmake -D ACTION=uninstall -D BUILD=$(call absolute,$(BUILD_INSTALL)) -D PREFIX=$(call absolute,$(PREFIX)) \
		-P cmake/installation.cmake

clean:
	rm -rf $(call shell_word,$(BUILD))

# The Linux packages from CPack, built for /usr: a tarball and a Debian package, with
# SHA256SUMS beside them.
BUILD_PACKAGE ?= build-package

.PHONY: package

package:
	cmake -S . -B $(call shell_word,$(BUILD_PACKAGE)) -G Ninja -DCMAKE_INSTALL_PREFIX=/usr -DGROX_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(call shell_word,$(BUILD_PACKAGE)) -j $(JOBS)
	rm -f $(call shell_word,$(BUILD_PACKAGE)/packages)/*.tar.gz $(call shell_word,$(BUILD_PACKAGE)/packages)/*.deb
	cd $(call shell_word,$(BUILD_PACKAGE)) && cpack --config CPackConfig.cmake
	rm -rf $(call shell_word,$(BUILD_PACKAGE)/packages/_CPack_Packages)
	cd $(call shell_word,$(BUILD_PACKAGE)/packages) && sha256sum -- *.tar.gz *.deb > SHA256SUMS
	@ls $(call shell_word,$(BUILD_PACKAGE)/packages)/*

# The Windows DLL and grox.exe, cross-built with mingw-w64, and the test suite under Wine
# in a prefix of its own.
BUILD_WINDOWS ?= build-windows
WINE_ENV = WINEPREFIX=$(abspath $(BUILD_WINDOWS))/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

.PHONY: configure-windows windows test-windows dist

configure-windows:
	cmake -S . -B $(call shell_word,$(BUILD_WINDOWS)) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake $(CMAKE_FLAGS)

windows: configure-windows
	cmake --build $(call shell_word,$(BUILD_WINDOWS)) -j $(JOBS)

# The Windows release zip from CPack, the DLL's debug information and SHA256SUMS beside it.
# release_files builds every file of the zip that the build makes.
dist: configure-windows
	cmake --build $(call shell_word,$(BUILD_WINDOWS)) -j $(JOBS) --target release_files
	rm -f $(call shell_word,$(BUILD_WINDOWS)/dist)/*.zip
	cd $(call shell_word,$(BUILD_WINDOWS)) && cpack --config CPackConfig.cmake
	rm -rf $(call shell_word,$(BUILD_WINDOWS)/dist/_CPack_Packages)
	cd $(call shell_word,$(BUILD_WINDOWS)/dist) && sha256sum -- *.zip *.debug > SHA256SUMS
	@ls $(call shell_word,$(BUILD_WINDOWS)/dist)/*

test-windows: windows
	@if [ -f $(BUILD_WINDOWS)/tests-unavailable.txt ]; then cat $(BUILD_WINDOWS)/tests-unavailable.txt >&2; exit 1; fi
	rm -rf $(BUILD_WINDOWS)/wine-prefix
	$(WINE_ENV) timeout 600 wineboot --init
	$(WINE_ENV) $(CTEST) --test-dir $(BUILD_WINDOWS) --output-on-failure -j $(JOBS)
	@# The server may have ended on its own after the last Wine test; then there is nothing to kill.
	-$(WINE_ENV) wineserver --kill 2>/dev/null

# The shipped library's tests and the module tests with the oracle on an emulated processor
# with nothing past SSE4.2 (qemu-user), which stops with SIGILL at any wider instruction: the
# baseline way, and everything the module runs before choosing it, on a processor without
# AVX-512. (The module tests' fake processor gives the emulated processor's own answer.)
EMULATED_CPU ?= Nehalem-v1

.PHONY: test-emulated

test-emulated: build
	qemu-x86_64 -cpu $(EMULATED_CPU) $(call shell_word,$(BUILD)/bin/shipped_module_tests)
	qemu-x86_64 -cpu $(EMULATED_CPU) $(call shell_word,$(BUILD)/bin/module_tests)

# The whole test suite built with clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# stopping at the first report.
BUILD_SANITIZE ?= build-sanitize
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer

.PHONY: test-sanitize

test-sanitize:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" \
		-DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE_FLAGS)" $(CMAKE_FLAGS)
	cmake --build $(BUILD_SANITIZE) -j $(JOBS)
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		$(CTEST) --test-dir $(BUILD_SANITIZE) --output-on-failure -j $(JOBS)

# The test suite built with gcc under UndefinedBehaviorSanitizer, whose checks and constant
# folding differ from clang's, stopping at the first report.
BUILD_UBSAN_GCC ?= build-ubsan-gcc
UBSAN_GCC_FLAGS = -fsanitize=undefined -fno-sanitize-recover=all

.PHONY: test-ubsan-gcc

test-ubsan-gcc:
	CC=gcc CXX=g++ cmake -S . -B $(BUILD_UBSAN_GCC) -G Ninja -DCMAKE_CXX_FLAGS="$(UBSAN_GCC_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$(UBSAN_GCC_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(UBSAN_GCC_FLAGS)" $(CMAKE_FLAGS)
	cmake --build $(BUILD_UBSAN_GCC) -j $(JOBS)
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 $(CTEST) --test-dir $(BUILD_UBSAN_GCC) --output-on-failure -j $(JOBS)

# Coverage-guided fuzzing of the two exports under ASan and UBSan, with assertions on.
# FUZZ_SECONDS sets how long; new inputs collect in $(BUILD_FUZZ)/corpus.
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: fuzz

fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DGROX_TESTS=OFF -DGROX_FUZZ=ON \
		-DCMAKE_CXX_FLAGS="-O1 -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
		$(CMAKE_FLAGS)
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target extender_fuzzer
	mkdir -p $(BUILD_FUZZ)/corpus
	$(BUILD_FUZZ)/bin/extender_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=10000 -timeout=10 \
		-print_final_stats=1 $(FUZZ_FLAGS) $(BUILD_FUZZ)/corpus fuzz/corpus

# Line and branch coverage of host/ and engine/ from the test suite.
BUILD_COVERAGE ?= build-coverage

.PHONY: coverage

coverage:
	cmake -S . -B $(BUILD_COVERAGE) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="--coverage -O0 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=--coverage \
		-DCMAKE_SHARED_LINKER_FLAGS=--coverage $(CMAKE_FLAGS)
	cmake --build $(BUILD_COVERAGE) -j $(JOBS)
	find $(BUILD_COVERAGE) -name '*.gcda' -delete
	$(CTEST) --test-dir $(BUILD_COVERAGE) -j $(JOBS) > /dev/null
	gcovr --root . --filter 'host/' --filter 'engine/' --exclude-unreachable-branches \
		--exclude-throw-branches --branches --print-summary $(BUILD_COVERAGE)

# GroxMath against a GMP peer, time per call and ratio, in one table; built as the module
# ships (RelWithDebInfo).
BUILD_BENCH ?= build-bench

.PHONY: bench

bench:
	cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGROX_TESTS=OFF -DGROX_BENCHMARKS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target arithmetic_bench
	$(BUILD_BENCH)/bin/arithmetic_bench --benchmark_min_time=0.1 --benchmark_repetitions=5 \
		--benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=false $(BENCH_FLAGS)
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target grox_input_bench
	$(BUILD_BENCH)/bin/grox_input_bench
