# The two commands a new user runs first: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test release sanitize fuzz bench library clean install

FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

run: release
	./build/release/tarnovex examples/house.dxf build/house.orv -S
	@echo "ORV model written to build/house.orv"
	./build/release/orvview build/house.orv -o build/house.svg --view iso
	@echo "Picture of the model written to build/house.svg"

release:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTARNOVEX_TESTS=OFF >/dev/null
	cmake --build build/release -j $(JOBS)

# The three programs into PREFIX/bin, their manual pages into PREFIX/share/man/man1.
install: release
	cmake --install build/release --prefix $(PREFIX)

sanitize:
	cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTARNOVEX_SANITIZE=ON -DTARNOVEX_WERROR=ON >/dev/null
	cmake --build build/sanitize -j $(JOBS)

test: sanitize
	cd build/sanitize && ctest --output-on-failure -j $(JOBS)

# Runs the fuzz target for FUZZ_SECONDS; what it finds lands in build/fuzz/ (crash-*):
# move such inputs into fuzz/regressions/, which the tests replay.
fuzz:
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNOVEX_FUZZ=ON -DTARNOVEX_TESTS=OFF >/dev/null
	cmake --build build/fuzz --target fuzz_convert -j $(JOBS)
	mkdir -p build/fuzz/corpus
	cp fuzz/seeds/* examples/*.dxf build/fuzz/corpus/
	./build/fuzz/fuzz_convert -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 -max_len=8192 -dict=fuzz/dxf.dict -artifact_prefix=build/fuzz/ -print_final_stats=1 build/fuzz/corpus fuzz/regressions

# Timing against wc -l on large generated drawings; not part of the tests.
bench: release
	bench/run --keep build/bench

# Converts every drawing of the Debian package librecad-data with -M (fetched into
# build/librecad when absent) and reports what converts, fails and comes out too small.
library: release
	bench/library

clean:
	rm -rf build
