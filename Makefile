# The two set-up commands: `make play` and `make test`.
BUILD_DIR ?= build
PACKAGES := g++ cmake ninja-build pkg-config libncurses-dev libsdl2-dev libvterm-dev \
            libgtest-dev libgmock-dev libbenchmark-dev ncurses-term \
            console-setup-linux xvfb xdotool x11-apps \
            emscripten chromium nodejs $(if $(shell command -v npm),,npm)
TIDY_PACKAGES := clang-tidy-14
WEB_DIR ?= build-web
# Debian's emscripten needs Debian's node modules (acorn) whatever node is on the PATH.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: play test build deps bench tidy clean web serve-web

play: build
	./$(BUILD_DIR)/gooibak

test: build web
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j$$(nproc)

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR)

web: deps
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_DIR)

serve-web: web
	node web/serve.mjs $(WEB_DIR)/site $(PORT)

bench: build web
	bench/run-all

# clang-tidy with the checks of .clang-tidy over src/, on the build's compile commands.
tidy: build
	@./tools/install-deps $(TIDY_PACKAGES)
	run-clang-tidy-14 -p $(BUILD_DIR) -quiet -j$$(nproc) '$(CURDIR)/src/'

deps:
	@./tools/install-deps $(PACKAGES)

clean:
	rm -rf $(BUILD_DIR) $(WEB_DIR)
