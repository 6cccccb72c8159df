# The README's commands. Each target installs what it needs first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
PREFIX ?= /usr/local

.PHONY: all bootstrap configure build run install test bench screens clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# demo/ gets the help files, the viewer and the print scripts (fresh each
# time) and sample data files (only those that are not there yet).
run: build
	@mkdir -p demo
	@cp $(BUILD_DIR)/share/lampcom/* $(BUILD_DIR)/libexec/lampcom/* demo/
	@$(BUILD_DIR)/tools/make_samples demo >/dev/null
	@cd demo && ../$(BUILD_DIR)/lampcom

# make install [PREFIX=/usr/local] [DESTDIR=/tmp/stage]
install: bootstrap
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR)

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
