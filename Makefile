# The two set-up commands: `make play` and `make test`.
BUILD_DIR ?= build
PACKAGES := g++ cmake ninja-build pkg-config libncurses-dev libsdl2-dev libvterm-dev \
            libgtest-dev libgmock-dev libbenchmark-dev ncurses-term \
            console-setup-linux xvfb xdotool x11-apps

.PHONY: play test build deps bench clean

play: build
	./$(BUILD_DIR)/gooibak

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j$$(nproc)

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR)

bench: build
	bench/run-all

deps:
	@./tools/install-deps $(PACKAGES)

clean:
	rm -rf $(BUILD_DIR)
