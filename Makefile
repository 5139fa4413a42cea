# The two commands a new user runs first: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test release sanitize clean

run: release
	./build/release/tarnovex examples/house.dxf build/house.orv -S
	@echo "ORV model written to build/house.orv"
	./build/release/orvview build/house.orv -o build/house.svg --view iso
	@echo "Picture of the model written to build/house.svg"

release:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTARNOVEX_TESTS=OFF >/dev/null
	cmake --build build/release -j $(JOBS)

sanitize:
	cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTARNOVEX_SANITIZE=ON -DTARNOVEX_WERROR=ON >/dev/null
	cmake --build build/sanitize -j $(JOBS)

test: sanitize
	cd build/sanitize && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build
