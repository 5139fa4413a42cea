# The two commands a new user runs first: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test release sanitize fuzz bench library clean install web-deps

FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

run: release
	./build/release/tarnovex examples/house.dxf build/house.orv -S
	@echo "ORV model written to build/house.orv"
	./build/release/orvview build/house.orv -o build/house.svg --view iso
	@echo "Picture of the model written to build/house.svg"
	./build/release/orvview build/house.orv -o build/house.html
	@echo "3D page of the model written to build/house.html (open it in a web browser)"
	./build/release/orvview build/house.orv -o build/house.glb
	@echo "glTF model written to build/house.glb (open it in any glTF viewer)"

release:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTARNOVEX_TESTS=OFF >/dev/null
	cmake --build build/release -j $(JOBS)

# The three programs into PREFIX/bin, their manual pages into PREFIX/share/man/man1.
install: release
	cmake --install build/release --prefix $(PREFIX)

sanitize:
	cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTARNOVEX_SANITIZE=ON -DTARNOVEX_WERROR=ON \
	  -DTARNOVEX_RELEASE_BINARY=$(CURDIR)/build/release/tarnovex >/dev/null
	cmake --build build/sanitize -j $(JOBS)

# The npm packages of the node checks in tests/web/, from its lock file, when
# node is there and they are missing or older than the lock file.
web-deps:
	@if command -v npm >/dev/null 2>&1 && \
	    [ ! tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ]; then \
	  (cd tests/web && npm ci --no-audit --no-fund) || \
	    echo "warning: npm ci failed in tests/web; its checks will fail"; \
	fi

# The sanitized tests, and the release program under address-space limits.
test: release sanitize web-deps
	cd build/sanitize && ctest --output-on-failure -j $(JOBS)

# Runs the two fuzz targets for FUZZ_SECONDS between them: fuzz_convert (each
# input converted and what it wrote checked) three quarters of the time,
# fuzz_parts (each input converted again in parts on three threads) the rest,
# each on a corpus of its own. What they find lands in build/fuzz/ (crash-*):
# move such inputs into fuzz/regressions/, which the tests replay.
# libFuzzer's defaults otherwise, measured against the alternatives: its
# entropic schedule (without it, a fifth fewer inputs a second) and no value
# profile (with it, every traced comparison is a feature of its own: in a
# minute, a corpus half as large again and a seventh fewer inputs a second).
FUZZ_FLAGS = -timeout=20 -rss_limit_mb=2048 -max_len=8192 -dict=fuzz/dxf.dict \
  -artifact_prefix=build/fuzz/ -print_final_stats=1
fuzz:
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNOVEX_FUZZ=ON -DTARNOVEX_TESTS=OFF >/dev/null
	cmake --build build/fuzz --target fuzz_convert fuzz_parts -j $(JOBS)
	mkdir -p build/fuzz/corpus build/fuzz/corpus-parts
	cp fuzz/seeds/* examples/*.dxf build/fuzz/corpus/
	cp fuzz/seeds/* examples/*.dxf build/fuzz/corpus-parts/
	parts=$$(( $(FUZZ_SECONDS) / 4 )); [ $$parts -ge 1 ] || parts=1; \
	./build/fuzz/fuzz_convert -max_total_time=$$(( $(FUZZ_SECONDS) - $(FUZZ_SECONDS) / 4 )) \
	  $(FUZZ_FLAGS) build/fuzz/corpus fuzz/regressions && \
	./build/fuzz/fuzz_parts -max_total_time=$$parts $(FUZZ_FLAGS) build/fuzz/corpus-parts fuzz/regressions

# Timing against wc -l on large generated drawings; not part of the tests.
bench: release
	bench/run --keep build/bench

# Converts every drawing of the Debian package librecad-data with -M (fetched into
# build/librecad when absent) and reports what converts, fails and comes out too small.
library: release
	bench/library

clean:
	rm -rf build
