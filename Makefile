# The two set-up commands: `make play` and `make test`.
BUILD_DIR ?= build
PACKAGES := g++ cmake ninja-build pkg-config libncurses-dev libsdl2-dev libvterm-dev \
            libgtest-dev libgmock-dev libbenchmark-dev ncurses-term
TIDY_PACKAGES := clang-tidy-14

.PHONY: play test build deps bench tidy clean

play: build
	./$(BUILD_DIR)/gooibak

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j$$(nproc)

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja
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
