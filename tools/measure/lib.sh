# Shared by the measuring scripts: a private X server, the game started in it, the players'
# keys typed into it, and the figures read from /proc. Source it; do not run it.
#   GAME         the game's executable (default: the release build); a floor program of
#                bench/floor stands in for it to measure what Qt itself costs
#   WINDOW_NAME  the title of its window, as a pattern (default: the game's)
#   DISPLAY      taken as it is when MEASURE_OWN_X=0, else a fresh Xvfb is started

GAME=${GAME:-build/release/bin/brawlbo2}
WINDOW_NAME=${WINDOW_NAME:-'^Brawlbo 2$'}
CLOCK_TICKS=$(getconf CLK_TCK)
xvfb_pid=""
game_pid=""
game_log=$(mktemp)
game_out=$(mktemp)  # what the game prints (only with developer switches)
pad_pipe=""

cleanup() {
    if [[ -n $game_pid ]]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -f "$game_log" "$game_out"
    if [[ -n $pad_pipe ]]; then rm -f "$pad_pipe"; fi
}
trap cleanup EXIT
trap "exit 1" INT TERM

# Starts Xvfb on the first free display number from 90 on, 60 Hz like a usual desktop.
start_x() {
    [[ ${MEASURE_OWN_X:-1} == 0 ]] && return
    local n=90
    while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 200); do
        xdpyinfo >/dev/null 2>&1 && return
        sleep 0.01
    done
    echo "Xvfb did not come up on $DISPLAY" >&2
    exit 1
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Whether the battle window (or any game window) is mapped and viewable.
window_shown() { xdotool search --onlyvisible --name "$WINDOW_NAME" >/dev/null 2>&1; }

# Gives the window the keyboard.
focus_window() {
    local window
    window=$(xdotool search --onlyvisible --name "$WINDOW_NAME" | head -1)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# The players' keys: both press their keys in turn (walks, punches, kicks, blocks), ten a
# second each when typed 50 ms apart. Sets the array `keys` to the first N of them.
play_keys() {
    local n=$1 player1=(Left Right i k o Right Left k i o) player2=(a d t g y d a g t y)
    keys=()
    for ((i = 0; i < n / 2; i++)); do
        keys+=("${player1[i % 10]}" "${player2[(i * 3) % 10]}")
    done
}

# Types the players' keys into the window as fast as the game takes them until CHARACTERS
# characters have gone into the key box (the arrows type none: 16 of every 20 keys type), then
# waits until the game has caught up.
type_characters() {
    local characters=$1
    play_keys $((characters * 20 / 16))
    for ((i = 0; i < ${#keys[@]}; i += 1000)); do
        xdotool key --delay 0 "${keys[@]:i:1000}"
    done
    wait_quiet
}

# Waits (at most a minute) until the game uses less than a tenth of a core over half a
# second: the keys typed have all been handled.
wait_quiet() {
    local before after
    for _ in $(seq 120); do
        before=$(cpu_ms "$game_pid")
        sleep 0.5
        after=$(cpu_ms "$game_pid")
        ((after - before < 50)) && return
    done
}

# The game's share of one core while the players type 20 keys a second for `seconds`, in
# percent with two decimals.
cpu_percent_playing() {
    local seconds=$1 before after t0 t1
    play_keys $((seconds * 20))
    before=$(cpu_ms "$game_pid"); t0=$(now_ms)
    xdotool key --delay 50 "${keys[@]}"
    after=$(cpu_ms "$game_pid"); t1=$(now_ms)
    awk -v c=$((after - before)) -v w=$((t1 - t0)) 'BEGIN { printf "%.2f\n", 100 * c / w }'
}

peak_rss_mb() { awk -v kb="$(peak_rss_kb "$game_pid")" 'BEGIN { printf "%.1f\n", kb / 1024 }'; }

# Starts the game (extra environment may be given as NAME=VALUE arguments) and waits until
# its window is on screen.
start_game() {
    env "$@" "$GAME" >"$game_out" 2>"$game_log" &
    game_pid=$!
    for _ in $(seq 2000); do
        window_shown && return
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.005
    done
    echo "the game's window did not appear; it said:" >&2
    cat "$game_log" >&2
    exit 1
}

stop_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
}

# User plus system time of the whole process (all threads), in milliseconds.
cpu_ms() {
    local stat
    # The command name may hold blanks; count from the end of "(name)" instead.
    stat=($(sed 's/^.*) //' "/proc/$1/stat"))
    echo $(( (stat[11] + stat[12]) * 1000 / CLOCK_TICKS ))
}

# Peak resident set size so far, in kB.
peak_rss_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# The game's share of one core over `seconds` of wall time, in percent with two decimals.
cpu_percent_over() {
    local seconds=$1 before after t0 t1
    before=$(cpu_ms "$game_pid"); t0=$(now_ms)
    sleep "$seconds"
    after=$(cpu_ms "$game_pid"); t1=$(now_ms)
    awk -v c=$((after - before)) -v w=$((t1 - t0)) 'BEGIN { printf "%.2f\n", 100 * c / w }'
}

# Makes the named pipe through which the game's virtual pads are driven (the developer
# switch BRAWLBO2_VIRTUAL_PADS) and opens it on file descriptor 3.
make_pad_pipe() {
    pad_pipe=$(mktemp -u)
    mkfifo "$pad_pipe"
    exec 3<>"$pad_pipe"
}

# Plugs in SDL virtual pads, one for each name given, once the game has started its pads
# (right after its first paint).
plug_pads() {
    sleep 0.5
    for name in "$@"; do echo "attach $name" >&3; done
    sleep 0.5
}
