#!/usr/bin/env bash
# Installs the Debian packages the app needs to build and run (with --package, also to make its Debian
# package; with --test, also to run the tests, which make one too; with --test-first, only what a test run
# needs before its build starts).
# Idempotent: installs only what is missing. Run as root or with sudo.
set -euo pipefail

build_packages=(
    g++ cmake ninja-build make pkg-config mold
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qt6-qpa-plugins qt6-image-formats-plugins
    qtkeychain-qt6-dev libqrencode-dev libsodium-dev zlib1g-dev libgl-dev libxkbcommon-dev
    libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev libxcb-screensaver0-dev libxcb-xtest0-dev libxcb-res0-dev libxcb-xinput-dev
    libwayland-dev wayland-protocols plasma-wayland-protocols
    libgtest-dev libgmock-dev libbenchmark-dev
    bootstrap-icons
)
package_packages=(dpkg-dev file)
test_packages=(
    xvfb openbox xdotool trayer dunst dbus dbus-x11 x11-utils zbar-tools fonts-noto-color-emoji
    chromium firefox-esr at-spi2-core gnome-keyring libsecret-1-0 desktop-file-utils appstream
    sway xwayland x11-xserver-utils grim kwin-wayland gnome-shell
    stress-ng
)
# What the test run starts with beside the build: the tool that makes the Debian 13 root.
root_packages=(debootstrap)

packages=("${build_packages[@]}")
case "${1:-}" in
    --package) packages+=("${package_packages[@]}") ;;
    --test) packages+=("${package_packages[@]}" "${test_packages[@]}" "${root_packages[@]}") ;;
    --test-first) packages+=("${root_packages[@]}") ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
