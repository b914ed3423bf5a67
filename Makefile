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
# The whole suite: the window and the sound (or the configure says what is missing), the
# fuzz run and the browser tests too; warnings stop the developers' build (a plain
# configure only shows them).
CMAKE_FLAGS += -DGOOIBAK_FUZZ=ON -DGOOIBAK_WEB_TESTS=ON -DGOOIBAK_WERROR=ON -DGOOIBAK_WINDOW=ON -DGOOIBAK_SOUND=ON
PLAY_DIR ?= build-play
CHECK_DIR ?= build-check
DEB_DIR ?= build-deb
PREFIX ?= /usr/local

# What each target installs through tools/install-deps: the game alone, the web page, the
# Debian package, the quick check, and for the tests and benchmarks all of these and their
# own tools.
# libwayland-dev: the window's own buffers on Wayland (libwayland-client).
GAME_PACKAGES := g++ cmake ninja-build pkg-config libncurses-dev libgpm-dev libsdl2-dev libwayland-dev ncurses-term \
                 console-setup-linux libpng-dev
# The game without the window and the sound (GOOIBAK_WINDOW=OFF GOOIBAK_SOUND=OFF): no
# SDL2, X11, libpng or console fonts; the console mouse server's header is optional.
TERMINAL_PACKAGES := g++ cmake ninja-build pkg-config libncurses-dev libgpm-dev ncurses-term
# make check: such a build and its unit and terminal tests: libvterm for the test
# terminal, and the Latin-1 locale that one of them starts the game in.
CHECK_PACKAGES := $(TERMINAL_PACKAGES) libvterm-dev libgtest-dev libgmock-dev locales
# The web build also draws the icon and makes the font with the machine's own compiler.
WEB_PACKAGES := g++ cmake ninja-build console-setup-linux libpng-dev emscripten nodejs
DEB_PACKAGES := $(GAME_PACKAGES) dpkg-dev file binutils lintian
# The browser tests' npm only where no npm comes with the node at hand; dbus-x11 the
# dbus-launch that libdbus would start a session bus with, which the window's tests show
# the game never does; weston the Wayland desktop the window is tested and measured on.
TEST_PACKAGES := $(sort $(GAME_PACKAGES) $(WEB_PACKAGES) $(DEB_PACKAGES) $(CHECK_PACKAGES) \
                 libvterm-dev libgtest-dev libgmock-dev libbenchmark-dev g++-11 \
                 groff man-db desktop-file-utils appstream clang-14 libclang-rt-14-dev \
                 xvfb xdotool x11-apps libx11-dev librsvg2-bin openbox dbus-x11 weston locales \
                 chromium $(if $(shell command -v npm),,npm))
TIDY_PACKAGES := clang-tidy-14
WEB_DIR ?= build-web
# Debian's emscripten needs Debian's node modules (acorn) whatever node is on the PATH.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
# Warnings stop the web build too where it is part of the suite.
WEB_WERROR := OFF
test bench: WEB_WERROR := ON

# The addresses the manual page, the metadata and the package name (placeholders under
# example.org until set): make deb GOOIBAK_HOMEPAGE=https://... and so on, as the CMake
# options are called; each one given is passed on, one not given keeps its last value.
RELEASE_SETTINGS := GOOIBAK_HOMEPAGE GOOIBAK_BUGTRACKER GOOIBAK_SCREENSHOTS GOOIBAK_DEB_MAINTAINER
export $(RELEASE_SETTINGS)
RELEASE_FLAGS = $(foreach v,$(RELEASE_SETTINGS),$${$(v):+"-D$(v)=$$$(v)"})
# make play (or install) GOOIBAK_WINDOW=OFF GOOIBAK_SOUND=OFF: the terminal game alone,
# with the packages it needs alone; ON or AUTO (the default) as the CMake options have them.
PART_SETTINGS := GOOIBAK_WINDOW GOOIBAK_SOUND
export $(PART_SETTINGS)
PART_FLAGS = $(foreach v,$(PART_SETTINGS),$${$(v):+"-D$(v)=$$$(v)"})
ifeq ($(GOOIBAK_WINDOW)$(GOOIBAK_SOUND),OFFOFF)
PLAY_PACKAGES := $(TERMINAL_PACKAGES)
else
PLAY_PACKAGES := $(GAME_PACKAGES)
endif

# Packages and the web page carry the time of the last commit, not of the build, and the
# package no folder's name: the same commit builds the same bytes anywhere, at any hour.
# (The web page's release build writes no paths.)
ifndef SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH := $(shell git -C '$(CURDIR)' log -1 --format=%ct 2>/dev/null || stat -c %Y '$(CURDIR)/CHANGELOG.md')
endif
deb web: export SOURCE_DATE_EPOCH := $(SOURCE_DATE_EPOCH)
# The folders' names as the compiler writes them (later maps win where folders nest).
prefix_maps = -ffile-prefix-map=$(CURDIR)=. -ffile-prefix-map=$(abspath $(1))=build

# npm keeps its cache under the build folder, not in the home.
NPM := npm --cache '$(abspath $(BUILD_DIR))/npm-cache' --no-update-notifier

.PHONY: play play-build install uninstall deb test check build deps play-deps check-deps web-deps bench tidy clean \
        web serve-web web-test-deps lighthouse-deps

play: play-build
	$(abspath $(PLAY_DIR))/gooibak

# The game alone: no tests, no benchmarks, none of their libraries.
play-build: play-deps
	cmake -S . -B $(PLAY_DIR) -G Ninja -DBUILD_TESTING=OFF $(RELEASE_FLAGS) $(PART_FLAGS)
	cmake --build $(PLAY_DIR) --target gooibak

# make install PREFIX=$HOME/.local: no root needed; make uninstall takes away exactly what
# it added, the folders it made included.
install: play-deps
	cmake -S . -B $(PLAY_DIR) -G Ninja -DBUILD_TESTING=OFF '-DCMAKE_INSTALL_PREFIX=$(abspath $(PREFIX))' $(RELEASE_FLAGS) \
	  $(PART_FLAGS)
	cmake --build $(PLAY_DIR)
	./tools/install-files install $(PLAY_DIR)

uninstall:
	./tools/install-files uninstall $(PLAY_DIR)

# Built with Debian's own compiler and linker flags, all hardening on, for the program and
# its module alike.
deb: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
deb:
	@./tools/install-deps $(DEB_PACKAGES)
	cmake -S . -B $(DEB_DIR) -G Ninja -DBUILD_TESTING=OFF -DGOOIBAK_DEBIAN_DOCS=ON -DGOOIBAK_WINDOW=ON -DGOOIBAK_SOUND=ON \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr $(RELEASE_FLAGS) \
	  "-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS) $(call prefix_maps,$(DEB_DIR))" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)" \
	  "-DCMAKE_MODULE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(DEB_DIR)
	cd $(DEB_DIR) && cpack -G DEB

test: build web web-test-deps
	./tools/run-tests $(BUILD_DIR)

# The unit tests and the terminal's end-to-end tests, quickly and with few packages: a
# build of its own without the window and the sound, warnings as errors, none of the
# browser's, the window's, the sound's or the release tests. CHECK_FLAGS: more CMake flags.
check: check-deps
	cmake -S . -B $(CHECK_DIR) -G Ninja -DGOOIBAK_WINDOW=OFF -DGOOIBAK_SOUND=OFF -DGOOIBAK_RELEASE_TESTS=OFF \
	  -DGOOIBAK_WERROR=ON $(CHECK_FLAGS)
	cmake --build $(CHECK_DIR)
	./tools/run-tests $(CHECK_DIR)

# The developer's build: tests, and the benchmarks compiled so that they keep building.
build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)

web: web-deps
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGOOIBAK_WERROR=$(WEB_WERROR)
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
	cd $(WEB_TESTS) && $(NPM) ci --ignore-scripts --no-audit --no-fund

# Lighthouse for its benchmark, exactly as its lock file has it, once.
LIGHTHOUSE := bench/lighthouse
lighthouse-deps: $(LIGHTHOUSE)/node_modules/.package-lock.json
$(LIGHTHOUSE)/node_modules/.package-lock.json: $(LIGHTHOUSE)/package-lock.json | deps
	cd $(LIGHTHOUSE) && $(NPM) ci --ignore-scripts --no-audit --no-fund

bench: build web web-test-deps lighthouse-deps
	bench/run-all

# clang-tidy with the checks of .clang-tidy over src/, on the build's compile commands.
tidy: build
	@./tools/install-deps $(TIDY_PACKAGES)
	run-clang-tidy-14 -p $(BUILD_DIR) -quiet -j$$(nproc) '$(CURDIR)/src/'

deps:
	@./tools/install-deps $(TEST_PACKAGES)

play-deps:
	@./tools/install-deps $(PLAY_PACKAGES)

check-deps:
	@./tools/install-deps $(CHECK_PACKAGES)

web-deps:
	@./tools/install-deps $(WEB_PACKAGES)

clean:
	rm -rf $(BUILD_DIR) $(PLAY_DIR) $(DEB_DIR) $(WEB_DIR) $(CHECK_DIR)
