#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on the shipped sample.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# Without arguments the program opens the shipped sample drawing (its copy in
# the build folder, so that saving it leaves the sources alone).
if [ "$#" -eq 0 ]; then
  set -- "$PWD/build/data/samples/PLATE.CDM"
fi
exec ./build/ferrowen "$@"
