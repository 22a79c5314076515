#!/usr/bin/env bash
# The real game killed with SIGKILL at random moments while it saves, then started again on the
# same folder: every store it finds must be a whole one the game wrote (never set aside as
# damaged, never lost once written).
#
#   tests/prefs/kill_loop.sh SIM [SECONDS] [LOOPS]
#
# SIM is skipwagon-sim; SECONDS (default 10) bounds the run; LOOPS (default 4) folders are
# killed in parallel. Prints the kills, how many landed inside a save (a temp file was left)
# and the bad stores; exits 1 on any bad store.
set -euo pipefail
sim=${1:?usage: kill_loop.sh SIM [SECONDS] [LOOPS]}
budget=${2:-10}
loops=${3:-4}
work=$(mktemp -d "${TMPDIR:-/tmp}/skipwagon-kill-loop-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A journey that saves on every tap: the settings' sound and music switches, flipped in turn.
{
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
# What a restart must find once a store was written: the consent the journey saved first.
printf 'expect pref TermsShown 1\nexpect pref userConsent 1\n' >"$work/check.sw"

one_loop() {
  local n=$1 dir="$work/data-$n" kills=0 inside=0 bad=0
  local end=$((SECONDS + budget))
  mkdir -p "$dir"
  while [ "$SECONDS" -lt "$end" ]; do
    "$sim" --data-dir "$dir" --script "$work/saves.sw" >/dev/null 2>"$work/run-$n.log" &
    local pid=$!
    # Start-up takes about half a second; saves come every few milliseconds after it.
    sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.3f", 0.5 + rand() * 1.5 }')"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    kills=$((kills + 1))
    if compgen -G "$dir/prefs.json.tmp*" >/dev/null; then inside=$((inside + 1)); fi
    if grep -q -E "damaged|cannot" "$work/run-$n.log"; then
      echo "loop $n: the run before kill $kills found a bad store:" >&2
      cat "$work/run-$n.log" >&2
      bad=$((bad + 1))
    fi
    if [ -e "$dir/prefs.json" ]; then
      if ! "$sim" --data-dir "$dir" --script "$work/check.sw" >/dev/null 2>"$work/check-$n.log" ||
        grep -q -E "damaged|cannot" "$work/check-$n.log"; then
        echo "loop $n: after kill $kills the store is not one the game wrote:" >&2
        cat "$work/check-$n.log" "$dir/prefs.json" >&2 || true
        bad=$((bad + 1))
        rm -rf "$dir" && mkdir -p "$dir"
      fi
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
echo "kill loop: $kills kills in ${budget} s x $loops folders, $inside inside a save, $bad bad stores"
[ "$bad" -eq 0 ] && [ "$kills" -gt 0 ]
