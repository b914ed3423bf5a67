# The two set-up commands: `make play` and `make test`.
BUILD_DIR ?= build
# `make test SANITIZE=1`: the whole suite under AddressSanitizer and UBSan, in its own build.
ifeq ($(SANITIZE),1)
BUILD_DIR := build-sanitize
CMAKE_FLAGS += -DGOOIBAK_SANITIZE=ON -DGOOIBAK_BENCH=OFF
export ASAN_OPTIONS := detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1
endif
PACKAGES := g++ cmake ninja-build pkg-config libncurses-dev libsdl2-dev libvterm-dev \
            libgtest-dev libgmock-dev libbenchmark-dev ncurses-term clang-14 libclang-rt-14-dev
TIDY_PACKAGES := clang-tidy-14

.PHONY: play test build deps bench tidy clean

play: build
	./$(BUILD_DIR)/gooibak

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j$$(nproc)

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)

bench: build
	bench/run-all

# clang-tidy with the checks of .clang-tidy over src/, on the build's compile commands.
tidy: build
	@./tools/install-deps $(TIDY_PACKAGES)
	run-clang-tidy-14 -p $(BUILD_DIR) -quiet -j$$(nproc) '$(CURDIR)/src/'

deps:
	@./tools/install-deps $(PACKAGES)

clean:
	rm -rf $(BUILD_DIR)
