#!/bin/bash
# The one-window lock under a real Syncthing that is not told to leave polarino.lock alone:
# a window is open on each machine's copy of the diary, each writes its lock file, and
# Syncthing renames the other machine's polarino.lock over the one the window on side A
# holds. A second window on side A, and a `polarino --merge` there, must still be refused.
#
#   xvfb-run -a -s "-screen 0 1366x768x24" tests/sync/probe-syncthing-lock.sh POLARINO_EXE [SHOT.png]
#
# Needs a display (the windows are real), xdotool to answer the refusal's message and
# ImageMagick's import for the screenshot. Exit status 0 when the lock held, 1 when it did
# not, 77 without syncthing or a display.
set -euo pipefail

polarino=${1:?usage: probe-syncthing-lock.sh POLARINO_EXE [SHOT.png]}
shot=${2:-}
if ! command -v syncthing >/dev/null 2>&1 || [ -z "${DISPLAY:-}" ]; then
    echo "SKIP: needs syncthing and a display (run under xvfb-run)"
    exit 77
fi

source "$(dirname "$0")/syncthing-pair.sh"

# A diary with all six files, so that the windows start without a message; the ignore file
# holds only the comment the program leaves, as when the user took its lines out again, so
# that Syncthing sends the lock files.
for side in A B; do
    d="$work/$side/diary"
    printf '腕立て\r\n' | iconv -f UTF-8 -t CP932 >"$d/メニュー.txt"
    : >"$d/データ.txt"
    printf '"氏名","ソラネ"\r\n' | iconv -f UTF-8 -t CP932 >"$d/プライベート.txt"
    printf '"テーマ",""\r\n' | iconv -f UTF-8 -t CP932 >"$d/テーマ.txt"
    : >"$d/メモ.TXT"
    printf '"ヘルプツアー",0\r\n' | iconv -f UTF-8 -t CP932 >"$d/設定.txt"
    printf '// ポラリノ: ロックと保存中の一時ファイルは送らない\n' >"$d/.stignore"
done
start A
start B

inode() { stat -c %i "$1"; }
"$polarino" "$work/A/diary" >"$work/windowA.log" 2>&1 &
pids+=($!)
windowA=$!
waitFor 30 "the window on side A" test -s "$work/A/diary/polarino.lock"
before=$(inode "$work/A/diary/polarino.lock")
echo "side A's window: pid $windowA, lock file inode $before"

"$polarino" "$work/B/diary" >"$work/windowB.log" 2>&1 &
pids+=($!)
windowB=$!
replaced() { grep -q "^pid $windowB " "$work/A/diary/polarino.lock" 2>/dev/null; }
waitFor 120 "side B's lock file synced over side A's" replaced
echo "side A's lock file now (inode $(inode "$work/A/diary/polarino.lock")):"
sed 's/^/  /' "$work/A/diary/polarino.lock"

status=0
# A command on side A.
printf '"2026/12/20","07:00:00","腕立て",20,"",""\r\n' | iconv -f UTF-8 -t CP932 \
    >"$work/elsewhere.txt"
if "$polarino" --merge "$work/elsewhere.txt" "$work/A/diary" >"$work/merge.out" 2>"$work/merge.err"; then
    echo "FAIL: polarino --merge went into the diary side A's window holds"
    status=1
else
    echo "polarino --merge refused: $(cat "$work/merge.err")"
fi

# A second window on side A: its refusal is a message; it is looked at and answered.
"$polarino" "$work/A/diary" >"$work/second.log" 2>&1 &
second=$!
pids+=($second)
refusal=""
for ((i = 0; i < 60; i++)); do
    refusal=$(xdotool search --name '^二重起動$' 2>/dev/null | head -n 1 || true)
    [ -n "$refusal" ] && break
    kill -0 "$second" 2>/dev/null || break
    sleep 0.5
done
if [ -z "$refusal" ]; then
    echo "FAIL: a second window on side A started without the refusal"
    status=1
else
    sleep 1
    [ -n "$shot" ] && import -window root "$shot"
    xdotool windowactivate --sync "$refusal" key Return 2>/dev/null || xdotool key Return
    code=0
    wait "$second" || code=$?
    if [ "$code" -ne 1 ]; then
        echo "FAIL: the second window ended with $code, not 1"
        status=1
    else
        echo "the second window on side A was refused (exit 1)"
    fi
fi
kill -0 "$windowA" 2>/dev/null || { echo "FAIL: side A's window is gone"; status=1; }
[ "$status" -eq 0 ] && echo "PASS: the lock held while Syncthing replaced polarino.lock"
exit "$status"
