# Two commands for a fresh Debian machine:
#   make run    installs what is missing, builds, installs into ./install and starts the program
#               in ./demo-run with the demo data
#   make test   installs what is missing, checks the format (make format-check), builds the
#               normal and the sanitizer build and runs every test in both, then the fuzz build
#               and a short run of every fuzz target; a compiler warning fails these builds
#   make format formats the C++ files of src, tests, tools, fuzz and bench in place (.clang-format)
#   make bench  (not part of the tests) times the program against awk, gnuplot and ghostscript; see README
#   make deb    builds the Debian package $(BUILD)/curvador_<version>_<arch>.deb with cpack
#   make fuzz   builds the fuzz targets with clang and runs each for FUZZ_SECONDS; see README

JOBS    ?= $(shell nproc 2>/dev/null || echo 4)
BUILD   ?= build
ASAN    ?= build-asan
FUZZ    ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
PREFIX  ?= $(CURDIR)/install
DEMO    ?= $(CURDIR)/demo-run
ARGS    ?=
CLANG_FORMAT ?= clang-format
FORMAT_FILES = $(shell find src tests tools fuzz bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

.PHONY: all deps build install demo run test format format-check test-normal test-asan test-fuzz fuzz-build fuzz \
        bench deb clean

all: build

deps:
	./scripts/install-deps.sh

build:
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

# Builds what is installed (the target curvador_installation: the programs, their modules, the
# resource files, the man pages, README, the demo folder) and installs it; the tests are built by
# `make test`.
install:
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS) --target curvador_installation
	cmake --install $(BUILD) --prefix $(PREFIX)

# The program takes the resource files from the install (PREFIX/share/curvador), so the demo
# folder holds only the demo data, copied from the installed demo folder (whose curve data files
# the build made with the program itself: scripts/make-demo.sh); data the user changed there is
# kept.
demo: install
	mkdir -p "$(DEMO)"
	for file in "$(PREFIX)"/share/curvador/demo/*; do \
	  [ -e "$(DEMO)/$${file##*/}" ] || cp "$$file" "$(DEMO)/" || exit 1; \
	done

# A key script named with a relative path (--keys=demo/first-run.keys) is taken from this folder.
RUN_ARGS = $(foreach arg,$(ARGS),$(if $(filter --keys=%,$(arg)),--keys=$(abspath $(patsubst --keys=%,%,$(arg))),$(arg)))

run: deps demo
	cd $(DEMO) && $(PREFIX)/bin/curvador --lpt1=demo.pdf --com1=plot.svg $(RUN_ARGS)

test: deps format-check test-normal test-asan test-fuzz

format:
	$(CLANG_FORMAT) -i --style=file $(FORMAT_FILES)

# Fails, naming every file that `make format` would change.
format-check:
	@differ=$$(printf '%s\n' $(FORMAT_FILES) | xargs -P$(JOBS) -I{} \
	  sh -c '"$$0" --style=file "$$1" | cmp -s - "$$1" || echo "$$1"' "$(CLANG_FORMAT)" {} | sort); \
	if [ -n "$$differ" ]; then \
	  echo "make format-check: these files differ from the format of .clang-format (make format):"; \
	  echo "$$differ"; exit 1; \
	fi

# The test builds fail on any compiler warning (CURVADOR_WARNINGS_AS_ERRORS, which stays set in
# their build folders' caches).
test-normal:
	cmake -S . -B $(BUILD) -DCURVADOR_WARNINGS_AS_ERRORS=ON
	cmake --build $(BUILD) -j$(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-asan:
	cmake -S . -B $(ASAN) -DCURVADOR_SANITIZE=ON -DCURVADOR_WARNINGS_AS_ERRORS=ON
	cmake --build $(ASAN) -j$(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j$(JOBS)

# The fuzz targets (fuzz/, cmake/Fuzz.cmake): a build of their own with clang, libFuzzer and the
# sanitizers. Its tests run every target for a few seconds on its seeds.
fuzz-build:
	cmake -S . -B $(FUZZ) -DCURVADOR_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	      -DCURVADOR_WINDOW=OFF -DCURVADOR_WARNINGS_AS_ERRORS=ON
	cmake --build $(FUZZ) -j$(JOBS)

test-fuzz: fuzz-build
	ctest --test-dir $(FUZZ) --output-on-failure -j$(JOBS)

# Every target for FUZZ_SECONDS (FUZZ_JOBS at once), the corpus kept in $(FUZZ)/fuzz-corpus.
fuzz: deps fuzz-build
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) ./scripts/fuzz.sh $(FUZZ)

# Installs gnuplot, ghostscript, netpbm, Xvfb, xdotool and GNU time when missing, builds $(BUILD),
# makes its data in bench/out and prints one table of medians, peak memory and ratios against
# the peers and the goals. Kept out of `make test`.
bench: deps
	BUILD=$(BUILD) JOBS=$(JOBS) ./bench/run.sh

# Everything `cmake --install` installs, with the prefix /usr: the programs, the front-end
# modules, the resource files and the demo, the man pages, README and the copyright file in
# share/doc/curvador, the desktop entry and its icon.
deb: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(PREFIX) $(DEMO) bench/out
