#!/usr/bin/env bash
# Sets up, builds and runs every test. Widget tests run headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --for test
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 600
