#!/bin/sh
# Starts Darvel in a folder of the user's own that holds the drug data file: the client reads KVB.Dll
# from the folder it is started in, and writes the administrators' table exports there. The folder holds
# a link to the packaged file; a drug data file the user put there in its place is kept.
set -e
prefix=$(CDPATH='' cd -- "$(dirname -- "$(readlink -f -- "$0")")/.." && pwd)
data="$prefix/share/darvel/KVB.Dll"
work="${XDG_DATA_HOME:-$HOME/.local/share}/Darvel"
mkdir -p -- "$work"
if [ -L "$work/KVB.Dll" ] || [ ! -e "$work/KVB.Dll" ]; then
    if [ "$(readlink -- "$work/KVB.Dll" || true)" != "$data" ]; then
        ln -sfn -- "$data" "$work/KVB.Dll"
    fi
fi
cd -- "$work"
exec "$prefix/lib/darvel/darvel" "$@"
