# make run   — install what is missing, build and start the game
# make test  — install what is missing, build and run every test
# make server — the ranking server (ProFTPD, lighttpd, zpinput) on this machine's loopback
# make windows — the parts without windows built as Windows programs (mingw-w64 cross build)
# make test-windows — their tests run under Wine
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench fuzz format install dist clean server windows test-windows

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game keeps its settings and data files in $(BUILD)/home; its pictures and sounds are
# copied beside the program by the build.
run: build
	@mkdir -p $(BUILD)/home
	@ZEPHRON_HOME=$(abspath $(BUILD))/home $(BUILD)/game/app/zephron

test: build
	@QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The ranking server on 127.0.0.1 (FTP port SERVER_FTP_PORT, web port SERVER_HTTP_PORT): ProFTPD
# (run as root; pyftpdlib otherwise) and lighttpd with zpinput resident through FastCGI, its
# folders and ranking in $(BUILD)/server-local; prints the settings to put into the game.
SERVER_FTP_PORT ?= 2121
SERVER_HTTP_PORT ?= 8080
server: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zpinput zpcount
	@/usr/bin/python3 server/zephron_server.py --root $(BUILD)/server-local --cgi-dir $(BUILD)/server/intake \
	  --ftp-port $(SERVER_FTP_PORT) --http-port $(SERVER_HTTP_PORT)

bench: build
	@bash scripts/run-benchmarks.sh $(BUILD)

fuzz: deps
	@bash scripts/run-fuzz.sh

format:
	@find game tools setup tests bench fuzz -name '*.cpp' -o -name '*.h' | grep -v sjis_table | xargs clang-format -i

# Installs the game, its pictures and sounds, a menu entry and an icon (PREFIX, default /usr/local).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The folder that installs the game for one person: $(BUILD)/dist (run its `setup`).
dist: build
	@cmake --build $(BUILD) --target dist

# The Windows build (see README): its own folder, its own packages, warnings as errors. Its
# programs are tested here, not debugged: without debug information (the same -O2 as the Linux
# build) it builds and links in much less time. WINDOWS_BUILD_TYPE=RelWithDebInfo adds it.
WINDOWS_BUILD ?= build-windows
WINDOWS_BUILD_TYPE ?= Release
windows:
	@bash scripts/install-deps.sh windows
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=$(WINDOWS_BUILD_TYPE) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# Each run gets a Wine prefix of its own, removed afterwards: nothing of an earlier run (the
# registry, the Start menu) can make a test pass. Wine's own messages stay out of the output.
test-windows: windows
	@bash scripts/test-windows.sh $(WINDOWS_BUILD) $(BUILD) $(JOBS)

clean:
	@rm -rf $(BUILD) $(WINDOWS_BUILD) build-fuzz
