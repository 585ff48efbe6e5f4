# Shared by the private server scripts (sourced, not run).

# The server lives in /usr/sbin, which an ordinary user's PATH often lacks.
case ":$PATH:" in *:/usr/sbin:*) ;; *) PATH="$PATH:/usr/sbin" ;; esac

# server_pid PIDFILE DATADIR: prints the pid when the pid file names a running mariadbd of that data
# folder. After a kill the number may belong to some other process by now, which must never be taken
# for the server (nor stopped in its place).
server_pid() {
    local pidfile=$1 datadir=$2 pid
    [ -f "$pidfile" ] || return 1
    pid=$(cat "$pidfile" 2>/dev/null) || return 1
    [[ "$pid" =~ ^[0-9]+$ ]] || return 1
    [ -r "/proc/$pid/cmdline" ] || return 1
    local args
    args=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null) || return 1
    head -n 1 <<<"$args" | grep -q 'mariadbd$' || return 1
    grep -qxF -- "--datadir=$datadir" <<<"$args" || return 1
    echo "$pid"
}
