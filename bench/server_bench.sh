#!/usr/bin/env bash
# make bench-server: the scoreboard server at 10k, 100k and 1M preloaded users, on SQLite and on
# PostgreSQL, beside Redis sorted sets. Everything is pinned (taskset): the server's side on cores
# 0 and 1 (SERVER_CPUS) as Redis is, and the load generators on the cores from 4 on (LOAD_CPUS).
# On SQLite that side is one server; on PostgreSQL it is the way out to many machines: two
# instances (INSTANCES) behind HAProxy, sharing one PostgreSQL on cores 2 and 3 of its own
# (DB_CPUS). 64 keep-alive clients (CLIENTS), as Redis gets.
#
# Each size's figures follow 10 s of uncounted submissions (WARMUP_SECONDS). Every submission
# raises its player's best (the load client keeps, across its runs, how far each was raised: one
# that does not raise is cheaper). Each figure is the median of RUNS runs (3); "mixed" is nine
# submissions in ten and the rest top lists and ranks; the loads in TLS_LOADS run once more over
# TLS (the server's own; HAProxy then passes the connections through). Redis runs with its log
# synced at every write (appendfsync always) and once a second (everysec); the ratios are ours ÷
# Redis's at the same client count. Ends with three lines for scripts, on the first engine at the
# largest size.
set -euo pipefail
BIN=${BIN:-build/bin}
SIZES=${SIZES:-"10000 100000 1000000"}
ENGINES=${ENGINES:-"sqlite postgresql"}
SECONDS_EACH=${SECONDS_EACH:-5}
WARMUP_SECONDS=${WARMUP_SECONDS:-10}
CLIENTS=${CLIENTS:-64}
RUNS=${RUNS:-3}
INSTANCES=${INSTANCES:-2}
SERVER_ARGS=${SERVER_ARGS:-}  # more options for every server, e.g. "--threads 8"
HAPROXY_THREADS=${HAPROXY_THREADS:-2}
LOADS=${LOADS:-"submit top rank mixed register"}
TLS_LOADS=${TLS_LOADS:-"submit top"}
cores=$(nproc)
SERVER_CPUS=${SERVER_CPUS:-0,1}
if [ "$cores" -ge 6 ]; then
  DB_CPUS=${DB_CPUS:-2,3}
  LOAD_CPUS=${LOAD_CPUS:-4-$((cores - 1))}
else
  DB_CPUS=${DB_CPUS:-$SERVER_CPUS}
  LOAD_CPUS=${LOAD_CPUS:-0-$((cores - 1))}
  echo "note: $cores cores only; PostgreSQL and the load generators share the server's cores"
fi
WORK=$(mktemp -d /tmp/sc-bench-XXXXXX)
PIDS=()
PG_STOP=""
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$PG_STOP" ] && eval "$PG_STOP" >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT
export SCOREBOARD_APPS=bench:bench-secret

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# PostgreSQL of our own, in $WORK; it refuses to run as root, so then it runs as nobody. Its
# shared buffers hold the database at 1M players (some 600 MB), as a server for it is given.
start_postgres() {
  local bin as=""
  bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
  PG_PORT=$(free_port)
  if [ "$(id -u)" = 0 ]; then
    chown nobody "$WORK"
    as="setpriv --reuid=$(id -u nobody) --regid=$(id -g nobody) --clear-groups"
  fi
  $as "$bin/initdb" -D "$WORK/pg" -A trust -U scoreboard -E UTF8 --locale=C >/dev/null
  $as taskset -c "$DB_CPUS" "$bin/pg_ctl" -D "$WORK/pg" -l "$WORK/pg.log" -w \
    -o "-k $WORK -p $PG_PORT -c listen_addresses=127.0.0.1 -c max_connections=200 -c shared_buffers=1GB" start >/dev/null
  PG_STOP="$as $bin/pg_ctl -D $WORK/pg -m fast stop"
  PSQL="$bin/psql -h 127.0.0.1 -p $PG_PORT -U scoreboard -d postgres -q"
}

# The bench's own certificate, for the runs over TLS.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$WORK/key.pem" -out "$WORK/cert.pem" \
  -days 1 -subj /CN=127.0.0.1 >/dev/null 2>&1

# One scoreboard server on the server's cores; sets SERVER_PORT. The registration figure is what
# the hashing can do: the limits a public server keeps on registrations from one address and one
# app key are lifted here.
start_server() {  # URL LOG [OPTION...]
  local url=$1 log=$2 port
  shift 2
  port=$(free_port)
  taskset -c "$SERVER_CPUS" "$BIN/scoreboard-server" --db "$url" --port "$port" \
    --registrations-per-address 1000000 --registrations-per-app 1000000 $SERVER_ARGS "$@" >"$log" 2>&1 &
  PIDS+=("$!")
  FRONT_PIDS+=("$!")
  for _ in $(seq 100); do grep -q "scoreboard at" "$log" && break; sleep 0.1; done
  SERVER_PORT=$port
}

# What the clients talk to (FRONT_PORT): the one server on SQLite; on PostgreSQL INSTANCES
# servers behind HAProxy on the same cores. With "tls", HTTPS; HAProxy then balances the
# connections as they are (mode tcp), since the servers' TLS is what is measured.
start_front() {  # URL ENGINE [tls]
  local url=$1 engine=$2 tls=${3:-} extra=() backends="" mode=http i
  FRONT_PIDS=()
  [ "$tls" = tls ] && extra=(--tls-cert "$WORK/cert.pem" --tls-key "$WORK/key.pem") && mode=tcp
  if [ "$engine" = sqlite ] || [ "$INSTANCES" -le 1 ]; then
    start_server "$url" "$WORK/server.log" "${extra[@]}"
    FRONT_PORT=$SERVER_PORT
    return
  fi
  for i in $(seq "$INSTANCES"); do
    start_server "$url" "$WORK/server-$i.log" --trusted-proxy 127.0.0.1 "${extra[@]}"
    backends+="  server s$i 127.0.0.1:$SERVER_PORT"$'\n'
  done
  FRONT_PORT=$(free_port)
  cat >"$WORK/haproxy.cfg" <<EOF
global
  nbthread $HAPROXY_THREADS
  maxconn 4096
defaults
  mode $mode
  timeout connect 5s
  timeout client 60s
  timeout server 60s
frontend scoreboard
  bind 127.0.0.1:$FRONT_PORT
  default_backend instances
backend instances
  balance roundrobin
$([ "$mode" = http ] && printf '  option forwardfor\n  http-reuse always\n')
$backends
EOF
  taskset -c "$SERVER_CPUS" haproxy -db -f "$WORK/haproxy.cfg" >"$WORK/haproxy.log" 2>&1 &
  PIDS+=("$!")
  FRONT_PIDS+=("$!")
  for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $FRONT_PORT), 1)" 2>/dev/null && break
    sleep 0.1
  done
}
stop_front() {
  local p
  for p in "${FRONT_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${FRONT_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  FRONT_PIDS=()
}

declare -A RPS P50 P99 P999
# The median of the runs' figures (by throughput), as "rps p50 p99 failed p999".
median_of_runs() {  # ARGS for server_load run...
  local lines=()
  for _ in $(seq "$RUNS"); do
    lines+=("$(taskset -c "$LOAD_CPUS" "$BIN/server_load" run "$@" | awk '{ print $2, $3, $4, $5, $6 }')")
  done
  printf '%s\n' "${lines[@]}" | sort -n -k1,1 | awk -v n="$RUNS" 'NR == int((n + 1) / 2)'
}
measure() {  # ENGINE USERS LOAD [tls]
  local key=$1,$2,$3${4:+,tls} rps p50 p99 failed p999
  read -r rps p50 p99 failed p999 < <(median_of_runs --port "$FRONT_PORT" --users "$2" \
    --what "$3" --seconds "$SECONDS_EACH" --clients "$CLIENTS" --state "$state" ${4:+--tls})
  RPS[$key]=$rps P50[$key]=$p50 P99[$key]=$p99 P999[$key]=$p999
  [ "$failed" = 0 ] || echo "  ($3${4:+ over TLS}: $failed answers other than 200)"
}
HASH_MS=$("$BIN/server_load" hash-ms)
for engine in $ENGINES; do
  [ "$engine" = postgresql ] && [ -z "$PG_STOP" ] && start_postgres
  for n in $SIZES; do
    if [ "$engine" = sqlite ]; then url="sqlite:$WORK/bench-$n.db"; else
      $PSQL -c "CREATE DATABASE bench_$n"
      url="postgresql://scoreboard@127.0.0.1:$PG_PORT/bench_$n"
      # The schema first: the preload goes into its tables.
      FRONT_PIDS=()
      start_server "$url" "$WORK/server.log"
      stop_front
    fi
    echo "$engine, $n users: $("$BIN/server_load" preload --db "$url" --users "$n")"
    start_front "$url" "$engine"
    # Submissions for a while first, uncounted: a server that has just opened a preloaded file
    # runs them at about two thirds of its pace for 10 to 15 s (docs/performance.md), which a
    # running board is long past.
    state="$WORK/raised-$engine-$n"
    rm -f "$state"
    taskset -c "$LOAD_CPUS" "$BIN/server_load" run --port "$FRONT_PORT" --users "$n" --what submit \
      --seconds "$WARMUP_SECONDS" --clients "$CLIENTS" --state "$state" >/dev/null
    for what in $LOADS; do measure "$engine" "$n" "$what"; done
    stop_front
    if [ -n "$TLS_LOADS" ]; then
      start_front "$url" "$engine" tls
      for what in $TLS_LOADS; do measure "$engine" "$n" "$what" tls; done
      stop_front
    fi
    rm -f "$WORK"/bench-"$n".db*
  done
done

# Redis on the server's two cores: one sorted set of 1M members, its log synced at every write
# (appendfsync always) and then once a second (everysec). Each figure as "rps p50 p99 p999".
redis_once() {
  taskset -c "$LOAD_CPUS" redis-benchmark -p "$REDIS_PORT" -c "$CLIENTS" -n 400000 -r 1000000 "$@" |
    tr '\r' '\n' | awk '
      /^Latency by percentile/ { dist = 1; next }
      dist && /%/ && !p999 { v = $1; sub("%", "", v); if (v + 0 >= 99.9) p999 = $3 }
      /throughput summary/ { rps = $3 }
      /avg +min +p50/ { getline; p50 = $3; p99 = $5 }
      END { printf "%.0f %s %s %s\n", rps, p50, p99, p999 }'
}
redis_run() {
  local lines=()
  for _ in $(seq "$RUNS"); do lines+=("$(redis_once "$@")"); done
  printf '%s\n' "${lines[@]}" | sort -n -k1,1 | awk -v n="$RUNS" 'NR == int((n + 1) / 2)'
}
for fsync in always everysec; do
  REDIS_PORT=$(free_port)
  mkdir -p "$WORK/redis-$fsync"
  taskset -c "$SERVER_CPUS" redis-server --port "$REDIS_PORT" --dir "$WORK/redis-$fsync" --appendonly yes \
    --appendfsync "$fsync" --save "" >"$WORK/redis-$fsync.log" 2>&1 &
  REDIS_PID=$!
  PIDS+=("$REDIS_PID")
  for _ in $(seq 50); do redis-cli -p "$REDIS_PORT" ping >/dev/null 2>&1 && break; sleep 0.1; done
  awk 'BEGIN { for (i = 0; i < 1000000; i++) { m = sprintf("member:%012d", i); s = i % 1000;
    printf "*4\r\n$4\r\nZADD\r\n$5\r\nboard\r\n$%d\r\n%s\r\n$%d\r\n%s\r\n", length(s ""), s, length(m), m } }' |
    redis-cli -p "$REDIS_PORT" --pipe >/dev/null
  for load in submit top rank; do
    case $load in
      submit) cmd=(ZADD board __rand_int__ member:__rand_int__) ;;
      top) cmd=(ZREVRANGE board 0 39 WITHSCORES) ;;
      rank) cmd=(ZREVRANK board member:__rand_int__) ;;
    esac
    key=redis-$fsync,1000000,$load
    read -r "RPS[$key]" "P50[$key]" "P99[$key]" "P999[$key]" < <(redis_run "${cmd[@]}")
  done
  kill "$REDIS_PID"; wait "$REDIS_PID" 2>/dev/null || true
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
name_of() {
  case $1 in
    sqlite) echo "SQLite" ;;
    postgresql) echo "PostgreSQL, $INSTANCES instances behind HAProxy" ;;
    redis-always) echo "Redis, appendfsync always" ;;
    redis-everysec) echo "Redis, appendfsync everysec" ;;
  esac
}
label_of() {
  case $1 in
    submit) echo "submissions" ;; top) echo "top-40 reads" ;; rank) echo "rank reads" ;;
    mixed) echo "mixed" ;; register) echo "registrations" ;;
    submit,tls) echo "submissions, TLS" ;; top,tls) echo "top-40 reads, TLS" ;;
    *) echo "$1" ;;
  esac
}
redis_of() { case $1 in submit* | mixed) echo submit ;; top*) echo top ;; rank*) echo rank ;; esac; }
echo
echo "| engine | users | load | per s | p50 ms | p99 ms | p99.9 ms | ÷ Redis always | ÷ Redis everysec |"
echo "|---|---|---|---|---|---|---|---|---|"
for engine in $ENGINES; do
  for n in $SIZES; do
    for load in $LOADS $(for l in $TLS_LOADS; do echo "$l,tls"; done); do
      key=$engine,$n,$load
      [ -n "${RPS[$key]:-}" ] || continue
      r=$(redis_of "$load")
      always="—" everysec="—"
      if [ -n "$r" ]; then
        always=$(ratio "${RPS[$key]}" "${RPS[redis-always,1000000,$r]}")
        everysec=$(ratio "${RPS[$key]}" "${RPS[redis-everysec,1000000,$r]}")
      fi
      echo "| $(name_of "$engine") | $n | $(label_of "$load") | ${RPS[$key]} | ${P50[$key]} |" \
        "${P99[$key]} | ${P999[$key]} | $always | $everysec |"
    done
  done
done
for fsync in always everysec; do
  for load in submit top rank; do
    key=redis-$fsync,1000000,$load
    echo "| $(name_of "redis-$fsync") | 1000000 | $(label_of "$load") | ${RPS[$key]} | ${P50[$key]} |" \
      "${P99[$key]} | ${P999[$key]} | — | — |"
  done
done
echo
big=$(echo "$SIZES" | awk '{ print $NF }')
small=$(echo "$SIZES" | awk '{ print $1 }')
for engine in $ENGINES; do
  for fsync in always everysec; do
    echo "$engine at $big users ÷ Redis ($fsync):" \
      "submissions $(ratio "${RPS[$engine,$big,submit]:-0}" "${RPS[redis-$fsync,1000000,submit]}")," \
      "top-40 reads $(ratio "${RPS[$engine,$big,top]:-0}" "${RPS[redis-$fsync,1000000,top]}")," \
      "rank reads $(ratio "${RPS[$engine,$big,rank]:-0}" "${RPS[redis-$fsync,1000000,rank]}")," \
      "mixed $(ratio "${RPS[$engine,$big,mixed]:-0}" "${RPS[redis-$fsync,1000000,submit]}")"
  done
  echo "$engine at $big users ÷ $small users: submissions/s $(ratio "${RPS[$engine,$big,submit]:-0}" "${RPS[$engine,$small,submit]:-0}")," \
    "submission p99 $(ratio "${P99[$engine,$big,submit]:-0}" "${P99[$engine,$small,submit]:-0}"), top-40 reads/s" \
    "$(ratio "${RPS[$engine,$big,top]:-0}" "${RPS[$engine,$small,top]:-0}"), top-40 p99 $(ratio "${P99[$engine,$big,top]:-0}" "${P99[$engine,$small,top]:-0}")"
done
target=$(awk -v ms="$HASH_MS" 'BEGIN { printf "%.1f", 2 * 1000 / ms }')
echo "one password hash: $HASH_MS ms, so 2 cores allow $target registrations/s; 0.9 of that is" \
  "$(awk -v t="$target" 'BEGIN { printf "%.1f", 0.9 * t }')"
echo
first=$(echo "$ENGINES" | awk '{ print $1 }')
echo "ratio submissions $(ratio "${RPS[$first,$big,submit]:-0}" "${RPS[redis-always,1000000,submit]}")"
echo "ratio top40 $(ratio "${RPS[$first,$big,top]:-0}" "${RPS[redis-always,1000000,top]}")"
echo "top40 p99 ms ${P99[$first,$big,top]:-0}"
