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
