# SPDX-License-Identifier: GPL-3.0-or-later
# The web build: one self-contained page per program (the WebAssembly and
# the script inlined, so that it works offline, opened from disk), and an
# index page that links the five with their menu screens. Made by
# `make web` with Debian's emscripten, after the native build, whose
# generated font tables, settings and headless programs it uses.
#   make -f simcore/web.mk BUILD=build WEB=build-web
BUILD ?= build
WEB ?= build-web
PROGRAMS := qd1 qd2 qd3 qd4 qd5

# emcc with Debian's python, and the JavaScript modules of its optimizer
# where Debian installs them.
EMCC := env EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs emcc

# The settings of the native build, so that both print the same.
cache = $(shell sed -n 's/^$(1):[A-Z]*=//p' $(BUILD)/CMakeCache.txt)
CXXFLAGS := -std=c++20 -O2 -Wall -Wextra -ffp-contract=off -fno-fast-math -fexceptions -I. -Isimcore \
  -DSIMCORE_CONTACT_ADDRESS='"$(call cache,QD_CONTACT_ADDRESS)"' \
  -DSIMCORE_VERSION='"$(call cache,CMAKE_PROJECT_VERSION)"' $(WEB_CXXFLAGS)
# Asyncify lets the program's waits give control back to the browser.
LDFLAGS := -O2 -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 \
  -sENVIRONMENT=web -sSINGLE_FILE=1 -sMINIFY_HTML=0 --shell-file simcore/web_page.html

# The framework without the SDL window and the PNG files; the page is the window.
SIMCORE_OBJ := $(patsubst %.cpp,$(WEB)/obj/%.o,$(filter-out simcore/window_host.cpp simcore/snapshot.cpp simcore/gif_recorder.cpp,$(wildcard simcore/*.cpp)))
FONT_OBJ := $(WEB)/obj/fonts/font_8x16.o $(WEB)/obj/fonts/font_8x8.o

.PHONY: all guide
all: $(PROGRAMS:%=$(WEB)/%.html) $(WEB)/index.html guide

# The teacher's guide (docs/guide) as HTML in $(WEB)/guide, each exercise
# with its demonstration link into the program's page.
GUIDE_FILES := $(wildcard docs/guide/pt/*.md docs/guide/en/*.md) docs/guide/guide.css docs/guide/index.html tests/guide/render.sh
guide: $(WEB)/guide/index.html
$(WEB)/guide/index.html: $(GUIDE_FILES) $(BUILD)/guide_tool
	rm -rf $(WEB)/guide
	sh tests/guide/render.sh $(BUILD)/guide_tool docs $(WEB)/guide web

$(WEB)/obj/%.o: %.cpp
	@mkdir -p $(@D)
	$(EMCC) $(CXXFLAGS) -MMD -MP -c $< -o $@

$(WEB)/obj/fonts/%.o: $(BUILD)/%.cpp
	@mkdir -p $(@D)
	$(EMCC) $(CXXFLAGS) -c $< -o $@

define program_page
$(WEB)/$(1).html: $(patsubst %.cpp,$(WEB)/obj/%.o,$(wildcard $(1)/*.cpp)) $(SIMCORE_OBJ) $(FONT_OBJ) simcore/web_page.html
	$(EMCC) $$(filter %.o,$$^) $(LDFLAGS) -o $$@
endef
$(foreach p,$(PROGRAMS),$(eval $(call program_page,$(p))))

# The index, with each program's menu screen as made by its headless run.
$(WEB)/index.html: simcore/web_index.html $(PROGRAMS:%=$(BUILD)/%)
	@mkdir -p $(@D)
	cp simcore/web_index.html $@.tmp
	for p in $(PROGRAMS); do \
	  $(BUILD)/$$p --headless --keys wait:1 --shot $(WEB)/menu-$$p.png && \
	  sed -i "s|@MENU_$$p@|data:image/png;base64,$$(base64 -w0 $(WEB)/menu-$$p.png)|" $@.tmp || exit 1; \
	  rm -f $(WEB)/menu-$$p.png; \
	done
	mv $@.tmp $@

-include $(shell find $(WEB)/obj -name '*.d' 2>/dev/null)
