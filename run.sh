#!/usr/bin/env bash
# Builds Samplora Demo and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
samplora_install "${SAMPLORA_BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target Samplora
exec build/samplora-demo
