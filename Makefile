# Front door of the build. See README.md.
JOBS     ?= $(shell nproc)
CMAKE    := cmake -G Ninja -Wno-dev
RELEASE  := build/release
TEST     := build/test
TSAN     := build/tsan
FUZZ     := build/fuzz
CONTENT  := build/content

.PHONY: all deps release release-configure run test test-configure tsan bench content fuzz fuzz-seeds clean

all: release

deps:
	@scripts/install-deps.sh

release-configure:
	@$(CMAKE) -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DFEN_TESTS=OFF -DFEN_BENCH=OFF >/dev/null

release: release-configure
	@cmake --build $(RELEASE) -j $(JOBS)

# The content set built with the tools of a given build folder (a sanitizer
# build's builder runs with the committed leak suppressions).
define build-content
	@test -x $(1)/bin/fen_content || { echo "content: no content builder in $(1)/bin"; exit 1; }
	@LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  $(1)/bin/fen_content --out $(CONTENT) --source content
endef

content: release-configure
	@cmake --build $(RELEASE) -j $(JOBS) --target fen_content
	$(call build-content,$(RELEASE))

run: deps release
	$(call build-content,$(RELEASE))
	@cd $(CONTENT) 2>/dev/null || mkdir -p $(CONTENT)
	@cd $(CONTENT) && ../../$(RELEASE)/bin/fenhold

# The sanitizer builds compile with clang: it compiles them in about two
# thirds of GCC's processor time, and the release build (GCC) then shows that
# two compilers step the world to the same bits. CMake keeps the compiler a
# folder was first configured with, so a folder configured with another one
# (an older checkout's) is started afresh.
SAN_CMAKE := CC=clang CXX=clang++ $(CMAKE)
define clang-folder
	@if [ -f $(1)/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:FILEPATH=.*clang++' $(1)/CMakeCache.txt; then \
	  echo "$(1): configured with another compiler, starting it afresh with clang"; rm -rf $(1); fi
endef

test-configure: deps
	$(call clang-folder,$(TEST))
	@$(SAN_CMAKE) -S . -B $(TEST) -DCMAKE_BUILD_TYPE=Debug -DFEN_SANITIZE=ON >/dev/null

# The test build makes its own content set (build/test/content) as a build step
# that the content test depends on.
test: test-configure
	@cmake --build $(TEST) -j $(JOBS)
	@cd $(TEST) && ctest -j $(JOBS) --output-on-failure --no-tests=error

tsan: deps
	$(call clang-folder,$(TSAN))
	@$(SAN_CMAKE) -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=Debug -DFEN_TSAN=ON >/dev/null
	@cmake --build $(TSAN) -j $(JOBS) --target fen_thread_tests
	@cd $(TSAN) && ctest -j $(JOBS) -L thread --output-on-failure --no-tests=ignore

bench: deps
	@$(CMAKE) -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DFEN_TESTS=OFF -DFEN_BENCH=ON >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)
	$(call build-content,$(RELEASE))
	@mkdir -p $(RELEASE)/bench
	@for b in $$(cat $(RELEASE)/bench-list.txt); do \
	  echo "== $$b"; FEN_CONTENT_DIR=$(CURDIR)/$(CONTENT) $(RELEASE)/bin/$$b --benchmark_out=$(RELEASE)/bench/$$b.json --benchmark_out_format=json || exit 1; \
	done

# Only the fuzz targets are built with fuzzer instrumentation; the programs
# and tests are not part of this build.
fuzz: deps
	@$(SAN_CMAKE) -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=Debug -DFEN_TESTS=OFF -DFEN_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fen_fuzzers fen_content_set
	@echo "fuzzers built in $(FUZZ)/bin; run one with its seeds, new inputs going to a scratch folder:"
	@echo "  mkdir -p $(FUZZ)/corpus && $(FUZZ)/bin/<name> -max_total_time=60 $(FUZZ)/corpus <module>/fuzz/corpus/<name>"

# Writes every fuzzer's seeds, made by the tests' fixture writers, into its
# fuzz/corpus/<name> folder (to be committed); `make test` replays them.
fuzz-seeds: test-configure
	@cmake --build $(TEST) -j $(JOBS) --target fen_fuzz_replays
	@while read -r replay corpus; do \
	  [ -n "$$replay" ] || continue; \
	  $(TEST)/bin/$$replay --write $$corpus >/dev/null || exit 1; \
	  echo "$$corpus: $$(ls $$corpus | wc -l) seeds"; \
	done < $(TEST)/fuzz-seed-list.txt

clean:
	rm -rf build
