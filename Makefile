# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README:
#   make run P=qd1     set up, build and start one program (qd1 to qd5) in a window
#   make test          set up, build and run every test
#   make install       build and install under PREFIX (default /usr/local; DESTDIR honoured)
#   make deb           build the Debian package qd_VERSION_ARCH.deb in this folder
# Set-up installs the missing Debian packages of deps/debian-packages.txt
# (with sudo when not root), then configures and builds with CMake.
#   make web           the programs as web pages in build-web/ (simcore/web.mk)
#   make guide         the teacher's guide as web pages in build-web/guide/
#   make test-web      those pages tested in Debian's chromium (tests/web/)
#   make po            gathers the marked screen texts into po/CODE.po for translators

P ?= qd1
BUILD ?= build
WEB ?= build-web
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
PROGRAMS := qd1 qd2 qd3 qd4 qd5
PACKAGES := $(shell sed -e 's/\#.*//' deps/debian-packages.txt)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build run test bench screenshots install deb clean web web-deps test-web po guide

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  $(SUDO) apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@case " $(PROGRAMS) " in *" $(P) "*) ;; *) echo "P must be one of: $(PROGRAMS)"; exit 2;; esac
	$(BUILD)/$(P)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/simbench

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

deb: build
	rm -f $(BUILD)/qd_*.deb qd_*.deb
	cd $(BUILD) && cpack -G DEB
	cp $(BUILD)/qd_*.deb .
	@ls -l qd_*.deb

# The PNGs and GIFs of docs/, made with the headless host from docs/screenshots.list;
# then the same screens in each language of po/LINGUAS, as PNGs in docs/CODE/
# (the recordings only in Portuguese).
LANGUAGES := $(shell sed -e 's/\#.*//' po/LINGUAS)
screenshots: build
	@sed -e 's/#.*//' -e '/^[[:space:]]*$$/d' docs/screenshots.list | \
	while read -r file prog keys; do \
	  echo "docs/$$file"; \
	  case $$file in *.gif) out=--record;; *) out=--shot;; esac; \
	  $(BUILD)/$$prog --lang pt --headless --seed 1 --keys "$$keys" $$out docs/$$file || exit 1; \
	done
	@for lang in $(LANGUAGES); do \
	  mkdir -p docs/$$lang; \
	  sed -e 's/#.*//' -e '/^[[:space:]]*$$/d' docs/screenshots.list | \
	  while read -r file prog keys; do \
	    case $$file in *.gif) continue;; esac; \
	    echo "docs/$$lang/$$file"; \
	    $(BUILD)/$$prog --lang $$lang --headless --seed 1 --keys "$$keys" --shot docs/$$lang/$$file || exit 1; \
	  done || exit 1; \
	done

# For translators: gathers the marked screen texts (N_() and tr()) of the
# sources into $(BUILD)/qd.pot and merges them into every po/CODE.po (new
# texts come in untranslated, or fuzzy from a similar one, for review; texts
# no source marks any more become obsolete "#~" entries). CI never runs it.
PO_SOURCES := $(sort $(wildcard simcore/*.cpp simcore/*.h $(PROGRAMS:%=%/*.cpp) $(PROGRAMS:%=%/*.h)))
po:
	@mkdir -p $(BUILD)
	@xgettext --from-code=UTF-8 -k -kN_ -ktr --language=C++ --force-po --package-name=qd -o $(BUILD)/qd.pot $(PO_SOURCES)
	@for lang in $(LANGUAGES); do \
	  echo "po/$$lang.po"; \
	  msgmerge --quiet --update --backup=off po/$$lang.po $(BUILD)/qd.pot || exit 1; \
	  msgfmt --check --statistics -o /dev/null po/$$lang.po || exit 1; \
	done

# One self-contained page per program and an index, built with emscripten.
web: build
	$(MAKE) --no-print-directory -f simcore/web.mk BUILD=$(BUILD) WEB=$(WEB) -j $(JOBS)

# The teacher's guide alone, as web pages in $(WEB)/guide (make web makes it too).
guide: build
	$(MAKE) --no-print-directory -f simcore/web.mk BUILD=$(BUILD) WEB=$(WEB) guide

# playwright-core for the browser tests, as tests/web/package-lock.json fixes it.
web-deps: tests/web/node_modules/.package-lock.json
tests/web/node_modules/.package-lock.json: tests/web/package-lock.json
	npm ci --prefix tests/web --no-audit --no-fund
	touch $@

test-web: web web-deps
	BUILD=$(BUILD) WEB=$(WEB) node --test --test-concurrency=1 tests/web/web_test.mjs tests/web/guide_test.mjs

# Coverage-guided fuzzing (tests/fuzz): the libFuzzer targets, built with
# clang and both sanitizers in a folder of their own, each run for
# FUZZ_SECONDS; see tests/fuzz/README.md.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
# empty: a new random seed each run; a number: the same inputs each run
FUZZ_SEED ?=
.PHONY: fuzz
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQD_FUZZ=ON -DQD_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	FUZZ_SEED=$(FUZZ_SEED) sh tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(WEB) qd_*.deb
