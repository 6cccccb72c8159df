# The README's commands. Each target installs what it needs first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
PREFIX ?= /usr/local

# The sanitizer build that `make test` also runs, and the clang build of the
# fuzz targets.
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
MONKEY_SECONDS ?= 600
MONKEY_KEYS ?= 20000
# Any report fails the run: the build already makes every check fatal.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all bootstrap configure build programs run install package test test-asan bench monkey fuzz screens clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The programs alone, without the tests: what make run starts.
programs: configure
	@cmake --build $(BUILD_DIR) --target programs -j $(JOBS)

# demo/ gets the help files, the viewer and the print scripts, the sample
# term dates of tools/samples (fresh each time) and sample data files (only
# those that are not there yet).
run: programs
	@mkdir -p demo
	@cp $(BUILD_DIR)/share/lampcom/* $(BUILD_DIR)/libexec/lampcom/T \
	  $(BUILD_DIR)/libexec/lampcom/*.BAT tools/samples/* demo/
	@$(BUILD_DIR)/tools/make_samples demo >/dev/null
	@cd demo && ../$(BUILD_DIR)/lampcom

# make install [PREFIX=/usr/local] [DESTDIR=/tmp/stage]
install: bootstrap
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR)

# A Debian package (CPack) of what make install installs, under /usr; the
# file lands in $(PACKAGE_DIR).
PACKAGE_DIR ?= build-package
package: bootstrap
	@cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_INSTALL_PREFIX=/usr -DLAMPCOM_TESTS=OFF >/dev/null
	@cmake --build $(PACKAGE_DIR) -j $(JOBS)
	@cd $(PACKAGE_DIR) && cpack -G DEB >/dev/null && ls $(CURDIR)/$(PACKAGE_DIR)/*.deb

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: bootstrap
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLAMPCOM_SANITIZE=address,undefined >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Long monkey runs under the sanitizers, each with a random seed it prints.
monkey: bootstrap
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLAMPCOM_SANITIZE=address,undefined >/dev/null
	@cmake --build $(ASAN_DIR) --target lampcom_monkey -j $(JOBS)
	@$(SANITIZER_ENV) $(ASAN_DIR)/tests/monkey/lampcom_monkey \
	  --seconds $(MONKEY_SECONDS) --keys $(MONKEY_KEYS)

# libFuzzer with clang: each target for FUZZ_SECONDS, starting from the
# committed corpus; new inputs go to $(FUZZ_DIR)/corpus, crashes beside it.
fuzz: bootstrap
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
	  -DLAMPCOM_SANITIZE=address,undefined -DLAMPCOM_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) --target fuzz_targets -j $(JOBS)
	@for t in data_files directory_listing term_dates term_lines html_source pdf_source spreadsheet_source \
	    text_source; do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t $(FUZZ_DIR)/crashes; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  $(SANITIZER_ENV) $(FUZZ_DIR)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) \
	    -timeout=10 -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/crashes/$$t- \
	    $(FUZZ_DIR)/corpus/$$t tests/fuzz/corpus/$$t || exit 1; \
	done

# The figures of docs/PERFORMANCE.md: in-process, then lampcom check on
# 1,000 files, then the real program on a pseudo-terminal (about 15 s), then option 4 against the paced unit
# simulator (about 20 s), then three sends of one file to orgcom-sim (about
# 40 s).
bench: build
	@cmake --build $(BUILD_DIR) --target benchmarks -j $(JOBS)
	@$(BUILD_DIR)/tests/bench/lampcom_bench
	@$(BUILD_DIR)/tests/bench/lampcom_check_bench
	@$(BUILD_DIR)/tests/bench/lampcom_pty_bench
	@$(BUILD_DIR)/tests/bench/lampcom_unit_bench
	@$(BUILD_DIR)/tests/bench/lampcom_psion_bench
	@$(BUILD_DIR)/tests/bench/lampcom_register_bench
	@$(BUILD_DIR)/tests/bench/lampcom_sources_bench
	@$(BUILD_DIR)/tests/bench/lampcom_fleet_bench

# Rewrites the checked-in screen expectations from what the program draws now.
screens: build
	@cd $(BUILD_DIR) && LAMPCOM_UPDATE_SCREENS=1 ctest -j $(JOBS) >/dev/null || true
	@git status --short tests/screens

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(PACKAGE_DIR)
