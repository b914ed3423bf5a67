# The two set-up commands: `make play` and `make test`.
BUILD_DIR ?= build
# `make test SANITIZE=1`: the whole suite under AddressSanitizer and UBSan, in its own build.
ifeq ($(SANITIZE),1)
BUILD_DIR := build-sanitize
CMAKE_FLAGS += -DGOOIBAK_SANITIZE=ON -DGOOIBAK_BENCH=OFF
export ASAN_OPTIONS := detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS := suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
else
CMAKE_FLAGS += -DGOOIBAK_BENCH=ON
endif
# The whole suite: the fuzz run and the browser tests too.
CMAKE_FLAGS += -DGOOIBAK_FUZZ=ON -DGOOIBAK_WEB_TESTS=ON
PLAY_DIR ?= build-play
DEB_DIR ?= build-deb
PREFIX ?= /usr/local
# What a player's build needs, and what the tests, benchmarks and packaging add.
PLAY_PACKAGES := g++ cmake ninja-build pkg-config libncurses-dev libsdl2-dev ncurses-term \
                 console-setup-linux libpng-dev
TEST_PACKAGES := libvterm-dev libgtest-dev libgmock-dev libbenchmark-dev \
                 groff man-db desktop-file-utils appstream clang-14 libclang-rt-14-dev \
                 xvfb xdotool x11-apps libx11-dev librsvg2-bin openbox locales
DEB_PACKAGES := dpkg-dev file binutils lintian
# The web build and its browser tests; npm only where no npm comes with the node at hand.
WEB_PACKAGES := emscripten chromium nodejs $(if $(shell command -v npm),,npm)
PACKAGES := $(PLAY_PACKAGES) $(TEST_PACKAGES) $(DEB_PACKAGES) $(WEB_PACKAGES)
TIDY_PACKAGES := clang-tidy-14
WEB_DIR ?= build-web
# Debian's emscripten needs Debian's node modules (acorn) whatever node is on the PATH.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: play play-build install deb test build deps play-deps bench tidy clean web serve-web web-test-deps lighthouse-deps

play: play-build
	$(abspath $(PLAY_DIR))/gooibak

# The game alone: no tests, no benchmarks, none of their libraries.
play-build: play-deps
	cmake -S . -B $(PLAY_DIR) -G Ninja -DBUILD_TESTING=OFF
	cmake --build $(PLAY_DIR) --target gooibak

install: play-build
	cmake --build $(PLAY_DIR)
	DESTDIR=$(DESTDIR) cmake --install $(PLAY_DIR) --prefix $(PREFIX) --strip

# Built with Debian's own compiler and linker flags, all hardening on.
deb: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
deb:
	@./tools/install-deps $(PLAY_PACKAGES) $(DEB_PACKAGES)
	cmake -S . -B $(DEB_DIR) -G Ninja -DBUILD_TESTING=OFF -DGOOIBAK_DEBIAN_DOCS=ON \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  "-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(DEB_DIR)
	cd $(DEB_DIR) && cpack -G DEB

test: build web web-test-deps
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j$$(nproc)

# The developer's build: tests, and the benchmarks compiled so that they keep building.
build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)

web: deps
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_DIR)

# make serve-web PORT=8016 WEB_PATH=/games/gooibak/: another port, the page under a path.
PORT ?= 8015
WEB_PATH ?= /
serve-web: web
	node tools/serve-web.mjs $(WEB_DIR)/site $(PORT) $(WEB_PATH)

# The browser tests' npm packages, exactly as the lock file has them, once.
WEB_TESTS := tests/platform/web
web-test-deps: $(WEB_TESTS)/node_modules/.package-lock.json
$(WEB_TESTS)/node_modules/.package-lock.json: $(WEB_TESTS)/package-lock.json | deps
	cd $(WEB_TESTS) && npm ci --ignore-scripts --no-audit --no-fund

# Lighthouse for its benchmark, exactly as its lock file has it, once.
LIGHTHOUSE := bench/lighthouse
lighthouse-deps: $(LIGHTHOUSE)/node_modules/.package-lock.json
$(LIGHTHOUSE)/node_modules/.package-lock.json: $(LIGHTHOUSE)/package-lock.json | deps
	cd $(LIGHTHOUSE) && npm ci --ignore-scripts --no-audit --no-fund

bench: build web web-test-deps lighthouse-deps
	bench/run-all

# clang-tidy with the checks of .clang-tidy over src/, on the build's compile commands.
tidy: build
	@./tools/install-deps $(TIDY_PACKAGES)
	run-clang-tidy-14 -p $(BUILD_DIR) -quiet -j$$(nproc) '$(CURDIR)/src/'

deps:
	@./tools/install-deps $(PACKAGES)

play-deps:
	@./tools/install-deps $(PLAY_PACKAGES)

clean:
	rm -rf $(BUILD_DIR) $(PLAY_DIR) $(DEB_DIR) $(WEB_DIR)
