# make run: the app on the embedded development homeserver.
# make test: build everything and run every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build run test bench-startup bench-rooms bench-room-open bench-room-images bench-ai-markdown bench-call bench-contacts bench-social bench-feed bench-post-comments bench-face bench-profile-wall bench-idle clean

setup:
	@scripts/setup

build: setup
	@scripts/build "$(BUILD_DIR)" "$(JOBS)"

run: build
	@scripts/run "$(BUILD_DIR)"

test: build
	@scripts/test "$(BUILD_DIR)" "$(JOBS)"

bench-startup: build
	@scripts/bench-startup "$(BUILD_DIR)"

bench-rooms: build
	@scripts/bench-rooms "$(BUILD_DIR)"

bench-room-open: build
	@scripts/bench-room-open "$(BUILD_DIR)"

bench-room-images: build
	@scripts/bench-room-images "$(BUILD_DIR)"

bench-ai-markdown: build
	@scripts/bench-ai-markdown "$(BUILD_DIR)"

bench-call: build
	@scripts/bench-call "$(BUILD_DIR)"

bench-contacts: build
	@scripts/bench-contacts "$(BUILD_DIR)"

bench-social: build
	@scripts/bench-social "$(BUILD_DIR)"

bench-feed: build
	@scripts/bench-feed "$(BUILD_DIR)"

bench-post-comments: build
	@scripts/bench-post-comments "$(BUILD_DIR)"

bench-face: build
	@scripts/bench-face "$(BUILD_DIR)"

bench-profile-wall: build
	@scripts/bench-profile-wall "$(BUILD_DIR)"

bench-idle: build
	@scripts/bench-idle "$(BUILD_DIR)"

clean:
	rm -rf "$(BUILD_DIR)"
