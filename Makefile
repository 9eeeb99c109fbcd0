# ZURK: the two commands of the README, plus benchmarks and fuzzing.
#   make run    installs what is missing, builds and starts the program
#   make test   installs what is missing, builds with the sanitizers, runs every test

SHELL := /bin/bash
JOBS  ?= $(shell nproc)
# Directory the program starts in (its drive C:).
DIR   ?= $(CURDIR)

# Debian packages the build and the tests need.
PAQUETES := cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            libsdl2-dev console-setup-linux netpbm imagemagick
PAQUETES_FUZZ := clang libclang-rt-14-dev

.PHONY: run test bench fuzz deps deps-fuzz clean

define instalar
	@faltan=""; for p in $(1); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || faltan="$$faltan $$p"; done; \
	if [ -n "$$faltan" ]; then \
	  echo "Instalando:$$faltan"; \
	  if [ "$$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update && $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$faltan; \
	fi
endef

deps:
	$(call instalar,$(PAQUETES))

deps-fuzz:
	$(call instalar,$(PAQUETES_FUZZ))

test: deps
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DZURK_SANITIZE=ON -DZURK_TESTS=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

run: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZURK_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target zurk-sdl
	cd "$(DIR)" && "$(CURDIR)/build/release/front/sdl/zurk"

bench: deps
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DZURK_TESTS=OFF -DZURK_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/*_bench; do echo "== $$b"; (cd build/bench && "$(CURDIR)/$$b") || exit 1; done

fuzz: deps deps-fuzz
	CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZURK_TESTS=OFF -DZURK_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS) --target fuzzers

clean:
	rm -rf build
