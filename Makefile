# Wraps CMake: the release build lives in build/, the tests in build-test/
# (optimised, assertions on), the sanitizer builds in build-san/ and build-tsan/.
#
#   make EXE=PATH        the release build, copied to PATH (as testing
#                        frameworks build an engine: make EXE=x, then ./x bench)
#   make install         program, manual page and GUI registration files below
#                        PREFIX (default /usr/local), under DESTDIR when given
#   make uninstall       removes what the last install from build/ put in place
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=
EXE ?=

.PHONY: all build run test sanitize tsan bench format install uninstall clean

all: build
ifneq ($(strip $(EXE)),)
	cp build/vadav-talvo "$(EXE)"
endif

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	cmake --build build -j $(JOBS)

run: build
	./build/vadav-talvo

test:
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON
	cmake --build build-test -j $(JOBS)
	ctest --test-dir build-test --output-on-failure -j $(JOBS) -LE slow

sanitize:
	cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DWARNINGS_AS_ERRORS=ON
	cmake --build build-san -j $(JOBS)
	ctest --test-dir build-san --output-on-failure -j $(JOBS) -LE slow

# The searches that run on several threads, under the thread sanitizer.
tsan:
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE_THREAD=ON -DWARNINGS_AS_ERRORS=ON
	cmake --build build-tsan -j $(JOBS) --target search_tests
	./build-tsan/tests/search_tests --gtest_filter='Threads*:*/ThreadsTeam.*'

bench: build
	./tools/bench.sh

install: build
	DESTDIR="$(DESTDIR)" cmake --install build --strip

# build/install_manifest.txt lists what the last install put in place; give
# the same DESTDIR as that install.
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=build/install_manifest.txt -P cmake/uninstall.cmake

# Lays out every C++ source and header by .clang-format.
format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

clean:
	rm -rf build build-test build-san build-tsan
