# Sourced by tests/e2e/run-e2e, scripts/run-window-manager-tests and bench/startup-and-memory: a
# home of its own, an X server on a display it picks itself, and a window manager. The caller
# sets session_name (the prefix of messages) and work (an empty temporary folder), and calls
# stop_background when it ends.

background=()

fail() {
    echo "$session_name: $*" >&2
    exit 1
}

# Polls until the command succeeds, for at most timeout seconds; generous, since a loaded machine
# may be slow.
poll() {
    local timeout=$1
    shift
    local deadline=$((SECONDS + timeout))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

wait_for() {
    local what=$1 timeout=$2
    shift 2
    poll "$timeout" "$@" || fail "timed out after ${timeout}s waiting for $what"
}

start_x_session() {
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
    export XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
    export XDG_RUNTIME_DIR=$work/runtime LANG=C.UTF-8 LC_ALL=C.UTF-8
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

    # The server picks a free display number itself and writes it to the pipe.
    local display
    exec 3<> <(:)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    background+=($!)
    read -r -t 30 display <&3 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    exec 3>&-
    export DISPLAY=:$display
    wait_for "the X server" 30 xdotool getdisplaygeometry
    # Windows mapped before the window manager runs would stay unmanaged: no frame, no focus. On a
    # loaded machine openbox has been seen to leave the screen unmanaged, so it gets three tries.
    local openbox_pid
    for _ in 1 2 3; do
        openbox --sm-disable >>"$work/openbox.log" 2>&1 &
        openbox_pid=$!
        background+=($openbox_pid)
        if poll 30 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"; then
            return
        fi
        kill "$openbox_pid" 2>/dev/null || true
    done
    fail "the window manager did not start: $(cat "$work/openbox.log")"
}

stop_background() {
    local pid
    for pid in "${background[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${background[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
}
