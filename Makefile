# The two commands of the README. Both install what is missing first.
#   make play   release build of the game alone, then start it in the current
#               directory (with the help files, copied there when missing)
#   make test   sanitizer build, then every test (unit, headless, end-to-end)
#   make serve  release and browser builds, then the World Best Times server on
#               127.0.0.1:8080 with its SQLite database "times.db" in the current
#               directory, serving the game at /play/
#   make web    the game for the browser: its static site (page, module, help)
#               in build/web/, to be served by any static web server
# Also:
#   make test-release   the whole suite on the release build, as shipped
#   make package        the Debian packages (build/package/*.deb): a release build
#                       of only what they ship, with Debian's hardening flags,
#                       the server's with the browser build of make web
JOBS ?= $(shell nproc)
RELEASE := build/release
TESTING := build/test

WEB := build/web
WEBBUILD := build/web-build
# Debian's Emscripten needs Debian's node modules and python.
EMENV := NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3

.PHONY: play test test-release package serve web deps deps-play release testbuild bench clean

play: deps-play
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DPIXELSIFTER_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE) -j$(JOBS) --target pixelsifter helpfiles
	@for help in Pixelsifter.chm Pixelsifter-help; do \
	  [ -e $$help ] || [ ! -e $(RELEASE)/help/$$help ] || cp -r $(RELEASE)/help/$$help .; \
	done
	@exec $(RELEASE)/ui/pixelsifter

serve: deps-play release web
	exec $(RELEASE)/server/pixelsifter-times --listen 127.0.0.1:8080 --database sqlite:times.db --web-root $(WEB)

# The glyph and picture tables come from the native release build's generator;
# scales 1 and 2 are compiled in, the page fetches the 3x glyphs when it needs them.
web: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE) -j$(JOBS) --target glyphtables
	@$(EMENV) emcmake cmake -S . -B $(WEBBUILD) -DCMAKE_BUILD_TYPE=Release -DPIXELSIFTER_EMBEDDED_SCALES=1,2 \
	  -DPIXELSIFTER_GLYPHTABLES=$(abspath $(RELEASE))/platform/glyphtables \
	  -DPIXELSIFTER_WEB_OUTPUT=$(abspath $(WEB)) >/dev/null
	@$(EMENV) cmake --build $(WEBBUILD) -j$(JOBS) --target web

test: deps testbuild
	cd $(TESTING) && ctest --output-on-failure -j2

test-release: deps release
	cd $(RELEASE) && ctest --output-on-failure -j2

package: deps web
	@JOBS=$(JOBS) WEB_SITE=$(WEB) bash packaging/build-packages.sh build/package

deps:
	@bash tools/install-deps.sh test

deps-play:
	@bash tools/install-deps.sh play

release:
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DPIXELSIFTER_TESTS=ON >/dev/null
	@cmake --build $(RELEASE) -j$(JOBS)

testbuild:
	@cmake -S . -B $(TESTING) -DCMAKE_BUILD_TYPE=Debug -DPIXELSIFTER_SANITIZE=ON >/dev/null
	@cmake --build $(TESTING) -j$(JOBS)

bench: deps release
	@for b in $$(find $(RELEASE)/bench -name "*_bench" -type f -perm -u+x | sort); do echo "== $$b"; "$$b" || exit 1; done

clean:
	rm -rf build
