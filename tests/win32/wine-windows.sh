# Finding a Win32 program's windows on the X display Wine draws on; sourced
# by the window scripts, each waiting up to $kWaitSeconds (set by the caller).

# The X window of a Win32 window with exactly this title, within the wait.
window_named() {
    local title=$1 id
    for ((i = 0; i < kWaitSeconds * 10; i++)); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1 || true)
        if [[ -n $id ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Whether the program's menu is shown, within the wait: Wine maps an open
# popup menu as an X window of the program's class with no name.
#   menu_shown PROGRAM_FILE     e.g. tarvelo.exe
menu_shown() {
    local class="^${1//./\\.}\$" id
    for ((i = 0; i < kWaitSeconds * 10; i++)); do
        for id in $(xdotool search --onlyvisible --classname "$class" 2>/dev/null || true); do
            [[ -z $(xdotool getwindowname "$id" 2>/dev/null) ]] && return 0
        done
        sleep 0.1
    done
    return 1
}
