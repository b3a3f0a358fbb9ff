#!/bin/sh
# Installs the Debian packages that building, running and testing need.
set -eu
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y \
  g++ cmake ninja-build pkg-config \
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth libx11-dev fonts-dejavu-core fonts-liberation2 openbox
