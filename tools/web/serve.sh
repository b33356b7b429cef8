#!/usr/bin/env bash
# Serves the browser game with the scoreboard and the configuration document from one origin:
#   tools/web/serve.sh SERVER WEB_DIR ADDR:PORT DB CONFIG KEY:SECRET [MORE SERVER OPTIONS...]
# The app's key and secret go to the server in SCOREBOARD_APPS, which keeps them out of the process
# list, or on its command line where the server still reads them there.
set -euo pipefail
server=$1 web=$2 address=$3 db=$4 config=$5 app=$6
shift 6
args=(--web "$web" --listen "$address" --db "$db" --config "$config")
if "$server" --help | grep -q SCOREBOARD_APPS; then
  export SCOREBOARD_APPS=$app
else
  args+=(--app "$app")
fi
scheme=http
for a in "$@"; do [[ $a == --tls-cert ]] && scheme=https; done
host=${address%:*} port=${address##*:}
if [[ $host == 0.0.0.0 || $host == "[::]" ]]; then
  echo "Open $scheme://ADDRESS-OF-THIS-MACHINE:$port/ on a phone on this network, or" \
    "$scheme://127.0.0.1:$port/ here (Ctrl-C stops the server)."
else
  echo "Open $scheme://$address/ in a browser (Ctrl-C stops the server)."
fi
exec "$server" "${args[@]}" "$@"
