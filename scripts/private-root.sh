# Sourced by private-desktop.sh (not run on its own).
#
# in_root ROOT COMMAND... runs COMMAND with the programs of another Debian release: ROOT's /usr and /etc
# are mounted over this system's in a mount namespace of the command's own, and everything else (/proc,
# /sys, /dev, /run, /tmp, the home and the build tree) stays this system's, so the compositor it starts
# and the test programs outside see the same sockets, files and paths. Without ROOT it runs COMMAND as
# it is. It replaces itself with COMMAND (the caller's $! is COMMAND's process id), and nothing stays
# mounted once it ends.
in_root() {
    local root="$1"
    shift
    if [[ -z "$root" ]]; then
        exec "$@"
    fi
    exec unshare --mount --propagation private -- sh -c \
        'mount --rbind "$0/usr" /usr && mount --rbind "$0/etc" /etc && exec "$@"' "$root" "$@"
}
