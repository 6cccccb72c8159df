# The README's commands. Each target installs what it needs first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all bootstrap configure build run test bench screens clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@mkdir -p demo
	@cd demo && ../$(BUILD_DIR)/lampcom

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@cmake --build $(BUILD_DIR) --target benchmarks -j $(JOBS)
	@$(BUILD_DIR)/tests/bench/lampcom_bench

# Rewrites the checked-in screen expectations from what the program draws now.
screens: build
	@cd $(BUILD_DIR) && LAMPCOM_UPDATE_SCREENS=1 ctest -j $(JOBS) >/dev/null || true
	@git status --short tests/screens

clean:
	rm -rf $(BUILD_DIR)
