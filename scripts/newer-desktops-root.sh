#!/usr/bin/env bash
# Makes (or finds) a Debian 13 root holding GNOME Shell 48 and KWin 6, the desktops most people run
# today, which Debian 12 does not ship. The GNOME and KDE tests run those compositors from it
# (scripts/private-root.sh); the app and the test programs stay outside.
#
# The root lives under TAMSO_ROOT_CACHE (default /var/cache/tamso), outside any clone, in a folder
# named after the hash of what goes into it (suite, mirror, packages, this script's steps), so it is
# reused as long as that is unchanged and made anew when it changes. It is made in a temporary folder
# beside it and renamed into place only when whole, so a half-made root is never used; a lock keeps
# two runs from making it at once (the second waits, then reuses it).
#
# Prints the root's path as its last line; exits non-zero when the root cannot be made (no network,
# no debootstrap), saying why. Run as root.
set -euo pipefail

suite=trixie
mirror="${TAMSO_ROOT_MIRROR:-http://deb.debian.org/debian}"
cache="${TAMSO_ROOT_CACHE:-/var/cache/tamso}"
# What the compositors need to run headless: mutter's headless backend comes with gnome-shell,
# llvmpipe (Mesa) draws without a GPU, dbus gives each its own buses, gsettings enables the extension.
packages=(
    gnome-shell kwin-wayland xwayland
    dbus-daemon dbus-bin libglib2.0-bin libgl1-mesa-dri fonts-dejavu-core
)
# Bump when the steps below change what the root holds.
recipe=1

key="$(printf '%s\n' "$suite" "$mirror" "$recipe" "${packages[@]}" | sha256sum | cut -c1-16)"
root="$cache/$suite-desktops-$key"
stamp="$root/.tamso-root"

if [[ -f "$stamp" && "$(cat "$stamp")" == "$key" ]]; then
    echo "$root"
    exit 0
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "making the Debian 13 root needs root" >&2
    exit 1
fi
if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >&2 ||
        { echo "debootstrap is missing and could not be installed" >&2; exit 1; }
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
# Another run may have made it while this one waited.
if [[ -f "$stamp" && "$(cat "$stamp")" == "$key" ]]; then
    echo "$root"
    exit 0
fi

work="$(mktemp -d "$cache/.making-$suite-XXXXXX")"
trap 'rm -rf --one-file-system "$work"' EXIT
# Leftovers of runs that were stopped halfway (this lock is held, so nobody else is making one).
find "$cache" -maxdepth 1 -name '.making-*' ! -path "$work" -exec rm -rf --one-file-system {} + 2>/dev/null || true

echo "making the Debian 13 root for GNOME Shell 48 and KWin 6 in $root" >&2
debootstrap --variant=minbase "$suite" "$work" "$mirror" >"$work.log" 2>&1 ||
    { echo "debootstrap failed (no network?); its log:" >&2; tail -n 20 "$work.log" >&2; rm -f "$work.log"; exit 1; }
rm -f "$work.log"
# Nothing in the root starts services while packages go in.
printf '#!/bin/sh\nexit 101\n' >"$work/usr/sbin/policy-rc.d"
chmod +x "$work/usr/sbin/policy-rc.d"
printf 'deb %s %s main\n' "$mirror" "$suite" >"$work/etc/apt/sources.list"
# dpkg syncs every file it unpacks, which makes up most of the time on a busy disk; a root that is
# made again from scratch when anything goes wrong needs none of that, only one sync before it is
# renamed into place.
printf 'force-unsafe-io\n' >"$work/etc/dpkg/dpkg.cfg.d/tamso-unsafe-io"
# /proc is mounted in a mount namespace of its own, so nothing stays mounted if this run is stopped.
unshare --mount --propagation private -- sh -c '
    set -e
    mount -t proc proc "$1/proc"
    shift
    chroot "$0" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive chroot "$0" apt-get install -y -qq --no-install-recommends "$@"
    chroot "$0" apt-get clean
' "$work" "$work" "${packages[@]}" >&2 ||
    { echo "installing the desktops into the Debian 13 root failed" >&2; exit 1; }
rm -rf "$work"/var/lib/apt/lists/* "$work/etc/dpkg/dpkg.cfg.d/tamso-unsafe-io"
sync -f "$work"

printf '%s\n' "$key" >"$work/.tamso-root"
rm -rf --one-file-system "$root"
mv -T "$work" "$root"
trap - EXIT
echo "$root"
