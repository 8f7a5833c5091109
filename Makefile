# Front door over CMake. `make run` builds and shows the module at work; `make test` builds
# and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: build test run clean

build:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	$(BUILD)/bin/grox --info
	$(BUILD)/bin/grox examples/invoice.grox

clean:
	rm -rf $(BUILD)

# The Windows DLL and grox.exe, cross-built with mingw-w64, and the test suite under Wine
# in a prefix of its own.
BUILD_WINDOWS ?= build-windows
WINE_ENV = WINEPREFIX=$(abspath $(BUILD_WINDOWS))/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

.PHONY: windows test-windows

windows:
	cmake -S . -B $(BUILD_WINDOWS) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake $(CMAKE_FLAGS)
	cmake --build $(BUILD_WINDOWS) -j $(JOBS)

test-windows: windows
	rm -rf $(BUILD_WINDOWS)/wine-prefix
	$(WINE_ENV) wineboot --init
	$(WINE_ENV) ctest --test-dir $(BUILD_WINDOWS) --output-on-failure -j $(JOBS)
	$(WINE_ENV) wineserver --kill
