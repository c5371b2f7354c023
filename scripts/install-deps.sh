#!/usr/bin/env bash
# Installs the Debian packages Velmora needs to build, test and run, when they are missing.
# Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libxml2-dev libzip-dev zlib1g-dev libcurl4-openssl-dev libssh-dev libsimpleini-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-14 libclang-rt-14-dev clang-format
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev libgl-dev qtkeychain-qt6-dev qt6-translations-l10n
  xvfb xauth imagemagick python3 python3-pyftpdlib busybox-static openssh-server openssh-sftp-server dropbear-bin
  weasyprint python3-markdown fonts-dejavu-core
  help2man desktop-file-utils appstream shared-mime-info lintian libglib2.0-bin binutils libicu-dev
  acl attr
  dtv-scan-tables
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
