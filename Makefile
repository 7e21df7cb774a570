# The two commands of the README. Both install what is missing first.
#   make play   release build, then start the game in the current directory (with
#               the help files, copied there when missing)
#   make test   sanitizer build, then every test (unit, headless, end-to-end)
#   make serve  release build, then the World Best Times server on 127.0.0.1:8080
#               with its SQLite database "times.db" in the current directory
JOBS ?= $(shell nproc)
RELEASE := build/release
TESTING := build/test

.PHONY: play test serve deps deps-play release testbuild bench clean

play: deps-play release
	@if [ -x $(RELEASE)/ui/pixelsifter ]; then \
	  for help in Pixelsifter.chm Pixelsifter-help; do \
	    [ -e $$help ] || [ ! -e $(RELEASE)/help/$$help ] || cp -r $(RELEASE)/help/$$help .; \
	  done; \
	  exec $(RELEASE)/ui/pixelsifter; \
	else \
	  echo "The game's windows are not built yet; showing three Expert boards from the board tool instead."; \
	  $(RELEASE)/tools/boardtool/boardtool --level 2 --seed 1 --count 3; \
	fi

serve: deps-play release
	exec $(RELEASE)/server/pixelsifter-times --listen 127.0.0.1:8080 --database sqlite:times.db

test: deps testbuild
	cd $(TESTING) && ctest --output-on-failure -j2

deps:
	@bash tools/install-deps.sh test

deps-play:
	@bash tools/install-deps.sh play

release:
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE) -j$(JOBS)

testbuild:
	@cmake -S . -B $(TESTING) -DCMAKE_BUILD_TYPE=Debug -DPIXELSIFTER_SANITIZE=ON >/dev/null
	@cmake --build $(TESTING) -j$(JOBS)

bench: deps release
	@for b in $$(find $(RELEASE)/bench -name "*_bench" -type f -perm -u+x | sort); do echo "== $$b"; "$$b" || exit 1; done

clean:
	rm -rf build
