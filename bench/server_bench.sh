#!/usr/bin/env bash
# make bench-server: the scoreboard server at 10k, 100k and 1M preloaded users, on SQLite and on
# PostgreSQL, beside Redis sorted sets on the same two cores. The server (and its PostgreSQL, and
# Redis) run pinned to cores 0 and 1, the load generators on the others; 64 keep-alive clients.
# Each size's figures follow 10 s of uncounted submissions (WARMUP_SECONDS). Every submission
# raises its player's best (the load client keeps, across its runs, how far each was raised: one
# that does not raise is cheaper). Each figure is the median of RUNS runs (3); "mixed" is nine
# submissions in ten and the rest top lists and ranks. Redis runs with its log synced at every
# write (appendfsync always) and once a second (everysec). Ends with three lines for scripts, on
# SQLite at 1M users.
set -euo pipefail
BIN=${BIN:-build/bin}
SIZES=${SIZES:-"10000 100000 1000000"}
ENGINES=${ENGINES:-"sqlite postgresql"}
SECONDS_EACH=${SECONDS_EACH:-5}
WARMUP_SECONDS=${WARMUP_SECONDS:-10}
CLIENTS=${CLIENTS:-64}
RUNS=${RUNS:-3}
cores=$(nproc)
SERVER_CPUS=0,1
if [ -n "${LOAD_CPUS:-}" ]; then :; elif [ "$cores" -ge 4 ]; then LOAD_CPUS=2-$((cores - 1)); else
  LOAD_CPUS=0-$((cores - 1))
  echo "note: $cores cores only; the load generators share the server's cores"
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

# PostgreSQL of our own, in $WORK; it refuses to run as root, so then it runs as nobody.
start_postgres() {
  local bin as=""
  bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
  PG_PORT=$(free_port)
  if [ "$(id -u)" = 0 ]; then
    chown nobody "$WORK"
    as="setpriv --reuid=$(id -u nobody) --regid=$(id -g nobody) --clear-groups"
  fi
  $as "$bin/initdb" -D "$WORK/pg" -A trust -U scoreboard -E UTF8 --locale=C >/dev/null
  $as taskset -c $SERVER_CPUS "$bin/pg_ctl" -D "$WORK/pg" -l "$WORK/pg.log" -w \
    -o "-k $WORK -p $PG_PORT -c listen_addresses=127.0.0.1 -c max_connections=200" start >/dev/null
  PG_STOP="$as $bin/pg_ctl -D $WORK/pg -m fast stop"
  PSQL="$bin/psql -h 127.0.0.1 -p $PG_PORT -U scoreboard -d postgres -q"
}

start_server() {  # URL
  local port
  port=$(free_port)
  # The registration figure is what the hashing can do: the limits a public server keeps on
  # registrations from one address and one app key are lifted here.
  taskset -c $SERVER_CPUS "$BIN/scoreboard-server" --db "$1" --port "$port" \
    --registrations-per-address 1000000 --registrations-per-app 1000000 >"$WORK/server.log" 2>&1 &
  SERVER_PID=$!
  PIDS+=("$SERVER_PID")
  for _ in $(seq 100); do grep -q "scoreboard at" "$WORK/server.log" && break; sleep 0.1; done
  SERVER_PORT=$port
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
HASH_MS=$("$BIN/server_load" hash-ms)
for engine in $ENGINES; do
  [ "$engine" = postgresql ] && [ -z "$PG_STOP" ] && start_postgres
  for n in $SIZES; do
    if [ "$engine" = sqlite ]; then url="sqlite:$WORK/bench-$n.db"; else
      $PSQL -c "CREATE DATABASE bench_$n"
      url="postgresql://scoreboard@127.0.0.1:$PG_PORT/bench_$n"
      # The schema first: the preload goes into its tables.
      start_server "$url"; kill "$SERVER_PID"; wait "$SERVER_PID" 2>/dev/null || true
    fi
    echo "$engine, $n users: $("$BIN/server_load" preload --db "$url" --users "$n")"
    start_server "$url"
    # Submissions for a while first, uncounted: a server that has just opened a preloaded file
    # runs them at about two thirds of its pace for 10 to 15 s (docs/performance.md), which a
    # running board is long past.
    state="$WORK/raised-$engine-$n"
    rm -f "$state"
    taskset -c "$LOAD_CPUS" "$BIN/server_load" run --port "$SERVER_PORT" --users "$n" --what submit \
      --seconds "$WARMUP_SECONDS" --clients "$CLIENTS" --state "$state" >/dev/null
    for what in submit top rank mixed register; do
      read -r rps p50 p99 failed p999 < <(median_of_runs --port "$SERVER_PORT" --users "$n" \
        --what "$what" --seconds "$SECONDS_EACH" --clients "$CLIENTS" --state "$state")
      RPS[$engine,$n,$what]=$rps P50[$engine,$n,$what]=$p50 P99[$engine,$n,$what]=$p99
      P999[$engine,$n,$what]=$p999
      [ "$failed" = 0 ] || echo "  ($what: $failed answers other than 200)"
    done
    kill "$SERVER_PID"; wait "$SERVER_PID" 2>/dev/null || true
    rm -f "$WORK"/bench-"$n".db*
  done
done

# Redis on the same two cores: one sorted set of 1M members, its log synced at every write
# (appendfsync always) and then once a second (everysec).
redis_run() {
  local lines=()
  for _ in $(seq "$RUNS"); do
    lines+=("$(taskset -c "$LOAD_CPUS" redis-benchmark -p "$REDIS_PORT" -c "$CLIENTS" -n 400000 -r 1000000 --csv "$@" |
      tail -1 | tr -d '"' | awk -F, '{ print $2, $5, $7 }')")
  done
  printf '%s\n' "${lines[@]}" | sort -n -k1,1 | awk -v n="$RUNS" 'NR == int((n + 1) / 2)'
}
declare -A R R50 R99
for fsync in always everysec; do
  REDIS_PORT=$(free_port)
  mkdir -p "$WORK/redis-$fsync"
  taskset -c $SERVER_CPUS redis-server --port "$REDIS_PORT" --dir "$WORK/redis-$fsync" --appendonly yes \
    --appendfsync "$fsync" --save "" >"$WORK/redis-$fsync.log" 2>&1 &
  REDIS_PID=$!
  PIDS+=("$REDIS_PID")
  for _ in $(seq 50); do redis-cli -p "$REDIS_PORT" ping >/dev/null 2>&1 && break; sleep 0.1; done
  awk 'BEGIN { for (i = 0; i < 1000000; i++) { m = sprintf("member:%012d", i); s = i % 1000;
    printf "*4\r\n$4\r\nZADD\r\n$5\r\nboard\r\n$%d\r\n%s\r\n$%d\r\n%s\r\n", length(s ""), s, length(m), m } }' |
    redis-cli -p "$REDIS_PORT" --pipe >/dev/null
  read -r "R[$fsync,zadd]" "R50[$fsync,zadd]" "R99[$fsync,zadd]" < <(redis_run ZADD board __rand_int__ member:__rand_int__)
  read -r "R[$fsync,top]" "R50[$fsync,top]" "R99[$fsync,top]" < <(redis_run ZREVRANGE board 0 39 WITHSCORES)
  read -r "R[$fsync,rank]" "R50[$fsync,rank]" "R99[$fsync,rank]" < <(redis_run ZREVRANK board member:__rand_int__)
  kill "$REDIS_PID"; wait "$REDIS_PID" 2>/dev/null || true
done
R_ZADD=${R[always,zadd]} R_ZADD50=${R50[always,zadd]} R_ZADD99=${R99[always,zadd]}
R_TOP=${R[always,top]} R_TOP50=${R50[always,top]} R_TOP99=${R99[always,top]}
R_RANK=${R[always,rank]} R_RANK50=${R50[always,rank]} R_RANK99=${R99[always,rank]}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo
echo "| engine | users | submissions/s | p50 ms | p99 ms | p99.9 ms | top-40 reads/s | p50 ms | p99 ms | rank reads/s | p50 ms | p99 ms | mixed/s | p99 ms | registrations/s |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for engine in $ENGINES; do
  for n in $SIZES; do
    echo "| $engine | $n | ${RPS[$engine,$n,submit]} | ${P50[$engine,$n,submit]} | ${P99[$engine,$n,submit]} | ${P999[$engine,$n,submit]} |" \
      "${RPS[$engine,$n,top]} | ${P50[$engine,$n,top]} | ${P99[$engine,$n,top]} |" \
      "${RPS[$engine,$n,rank]} | ${P50[$engine,$n,rank]} | ${P99[$engine,$n,rank]} |" \
      "${RPS[$engine,$n,mixed]} | ${P99[$engine,$n,mixed]} | ${RPS[$engine,$n,register]} |"
  done
done
for fsync in always everysec; do
  echo "| Redis, appendfsync $fsync (ZADD, ZREVRANGE 0 39, ZREVRANK) | 1000000 | ${R[$fsync,zadd]} | ${R50[$fsync,zadd]} | ${R99[$fsync,zadd]} | — | ${R[$fsync,top]} | ${R50[$fsync,top]} | ${R99[$fsync,top]} | ${R[$fsync,rank]} | ${R50[$fsync,rank]} | ${R99[$fsync,rank]} | — | — | — |"
done
echo
big=$(echo "$SIZES" | awk '{ print $NF }')
small=$(echo "$SIZES" | awk '{ print $1 }')
for engine in $ENGINES; do
  echo "$engine at $big users ÷ Redis (everysec): submissions $(ratio "${RPS[$engine,$big,submit]}" "${R[everysec,zadd]}")," \
    "top-40 reads $(ratio "${RPS[$engine,$big,top]}" "${R[everysec,top]}"), rank reads $(ratio "${RPS[$engine,$big,rank]}" "${R[everysec,rank]}")"
  echo "$engine at $big users ÷ Redis (always): submissions $(ratio "${RPS[$engine,$big,submit]}" "$R_ZADD")," \
    "top-40 reads $(ratio "${RPS[$engine,$big,top]}" "$R_TOP"), top-40 p99 $(ratio "${P99[$engine,$big,top]}" "$R_TOP99")×," \
    "rank reads $(ratio "${RPS[$engine,$big,rank]}" "$R_RANK"), rank p99 ${P99[$engine,$big,rank]} ms"
  echo "$engine at $big users ÷ $small users: submissions/s $(ratio "${RPS[$engine,$big,submit]}" "${RPS[$engine,$small,submit]}")," \
    "submission p99 $(ratio "${P99[$engine,$big,submit]}" "${P99[$engine,$small,submit]}"), top-40 reads/s" \
    "$(ratio "${RPS[$engine,$big,top]}" "${RPS[$engine,$small,top]}"), top-40 p99 $(ratio "${P99[$engine,$big,top]}" "${P99[$engine,$small,top]}")"
done
target=$(awk -v ms="$HASH_MS" 'BEGIN { printf "%.1f", 2 * 1000 / ms }')
echo "one password hash: $HASH_MS ms, so 2 cores allow $target registrations/s; 0.9 of that is" \
  "$(awk -v t="$target" 'BEGIN { printf "%.1f", 0.9 * t }')"
echo
first=$(echo "$ENGINES" | awk '{ print $1 }')
echo "ratio submissions $(ratio "${RPS[$first,$big,submit]}" "$R_ZADD")"
echo "ratio top40 $(ratio "${RPS[$first,$big,top]}" "$R_TOP")"
echo "top40 p99 ms ${P99[$first,$big,top]}"
