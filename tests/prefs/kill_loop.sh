#!/usr/bin/env bash
# The real game killed with SIGKILL at random moments while it saves, then started again on the
# same folder: every store it finds must be a whole one the game wrote (never set aside as
# damaged, never lost once written).
#
#   tests/prefs/kill_loop.sh SIM [SECONDS] [LOOPS]
#
# SIM is skipwagon-sim; SECONDS (default 10) bounds the run; LOOPS (default 4) folders are
# killed in parallel. Prints the kills, how many landed inside a save (a temp file was left,
# or the store was not the last one flushed) and the bad stores; exits 1 on any bad store.
#
# A save takes a fraction of a millisecond, so a random kill would rarely land in one. With
# strace there, every fsync of the game is held for 30 ms (the game still makes every call
# itself), which puts most kills inside a save.
set -euo pipefail
sim=${1:?usage: kill_loop.sh SIM [SECONDS] [LOOPS]}
budget=${2:-10}
loops=${3:-4}
work=$(mktemp -d "${TMPDIR:-/tmp}/skipwagon-kill-loop-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A journey that saves on every tap: the consent answer (asked again each run, since the
# journey starts on a store that says it was never asked), then the settings' sound and music
# switches, flipped in turn.
{
  echo "pref int TermsShown 0"
  echo "wait-until active UserConsentManager.TermsPanel true 5"
  echo "tap UserConsentManager.OnClickYes"
  echo "wait-until scene MainMenu 15"
  echo "wait 0.2"
  echo "tap MainMenu.Setting"
  echo "wait 0.2"
  for _ in $(seq 1 2000); do
    echo "tap Controller.ButtonInput(Sound)"
    echo "tap Controller.ButtonInput(Music)"
  done
} >"$work/saves.sw"
# Once a store held the consent, every later store must: nothing the game wrote is lost.
printf 'expect pref userConsent 1\n' >"$work/check.sw"

slow_fsync=()
if command -v strace >/dev/null 2>&1; then
  slow_fsync=(strace -f -qq --seccomp-bpf -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=30000)
fi

one_loop() {
  local n=$1 dir="$work/data-$n" kills=0 inside=0 bad=0 consented=0
  local end=$((SECONDS + budget))
  mkdir -p "$dir"
  while [ "$SECONDS" -lt "$end" ]; do
    # The game writes its own process id first (exec keeps it), so the kill reaches the game
    # itself, never only the strace around it.
    rm -f "$work/pid-$n"
    "${slow_fsync[@]}" /bin/sh -c 'echo $$ >"$0.tmp" && mv "$0.tmp" "$0" && exec "$@"' \
      "$work/pid-$n" "$sim" --data-dir "$dir" --script "$work/saves.sw" >/dev/null \
      2>"$work/run-$n.log" &
    local outer=$! pid=""
    for _ in $(seq 1 500); do
      [ -s "$work/pid-$n" ] && pid=$(cat "$work/pid-$n") && break
      sleep 0.01
    done
    [ -n "$pid" ] || pid=$outer
    # Once this run has saved (the store's time changed), saves come every few milliseconds:
    # the kill lands somewhere in the next 0.3 s of them.
    local before waited=0
    before=$(stat -c %Y.%y "$dir/prefs.json" 2>/dev/null || echo none)
    while [ "$(stat -c %Y.%y "$dir/prefs.json" 2>/dev/null || echo none)" = "$before" ] &&
      [ "$waited" -lt 500 ] && kill -0 "$pid" 2>/dev/null; do
      sleep 0.02
      waited=$((waited + 1))
    done
    sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.3f", rand() * 0.3 }')"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$outer" 2>/dev/null || true
    kills=$((kills + 1))
    if compgen -G "$dir/prefs.json.tmp*" >/dev/null; then inside=$((inside + 1)); fi
    if grep -q -E "damaged|cannot" "$work/run-$n.log"; then
      echo "loop $n: the run before kill $kills found a bad store:" >&2
      cat "$work/run-$n.log" >&2
      bad=$((bad + 1))
    fi
    if [ -e "$dir/prefs.json" ]; then
      local held=1
      "$sim" --data-dir "$dir" --script "$work/check.sw" >/dev/null 2>"$work/check-$n.log" || held=0
      if grep -q -E "damaged|cannot" "$work/check-$n.log" || { [ "$consented" = 1 ] && [ "$held" = 0 ]; }; then
        echo "loop $n: after kill $kills the store is not one the game wrote:" >&2
        cat "$work/check-$n.log" "$dir/prefs.json" >&2 || true
        bad=$((bad + 1))
        rm -rf "$dir" && mkdir -p "$dir"
        consented=0
      elif [ "$held" = 1 ]; then
        consented=1
      fi
    elif [ "$consented" = 1 ]; then
      echo "loop $n: after kill $kills the store is gone" >&2
      bad=$((bad + 1))
      consented=0
    fi
  done
  echo "$kills $inside $bad" >"$work/result-$n"
}

for n in $(seq 1 "$loops"); do one_loop "$n" & done
wait
kills=0 inside=0 bad=0
for n in $(seq 1 "$loops"); do
  read -r k i b <"$work/result-$n"
  kills=$((kills + k)) inside=$((inside + i)) bad=$((bad + b))
done
echo "kill loop: $kills kills in ${budget} s x $loops folders, $inside inside a save," \
  "$bad bad stores${slow_fsync[0]:+ (fsync held 30 ms by strace)}"
[ "$bad" -eq 0 ] && [ "$kills" -gt 0 ]
