#!/bin/bash
# One diary on two machines, with Debian's syncthing as the engine: two instances with homes
# of their own under a temporary folder, on 127.0.0.1 only (no discovery, no relays), share one
# diary folder. Both sides save records while the link is down, the link comes up, Syncthing
# leaves its conflict copy, `polarino --merge` merges it, and both diaries end up holding every
# record of both sides exactly once.
#
#   tests/sync/run-syncthing.sh POLARINO_EXE
#
# Exit status 0 when it held, 1 when it did not, 77 (CTest: skipped) without syncthing.
set -euo pipefail

polarino=${1:?usage: run-syncthing.sh POLARINO_EXE}
if ! command -v syncthing >/dev/null 2>&1; then
    echo "SKIP: syncthing is not installed (apt-get install syncthing)"
    exit 77
fi

source "$(dirname "$0")/syncthing-pair.sh"

same() { cmp -s "$1" "$2"; }

csv() { # file rows...
    local file=$1
    shift
    printf '日付,時刻,項目,回数,メモ\r\n' >"$file"
    printf '%s\r\n' "$@" >>"$file"
}

# The diary as both machines have it: written by the program's writer on side A.
printf '腕立て\r\n腹筋\r\n' | iconv -f UTF-8 -t CP932 >"$work/A/diary/メニュー.txt"
printf '.polarino-*.tmp\npolarino.lock\n' | tee "$work/A/diary/.stignore" >"$work/B/diary/.stignore"
csv "$work/first.csv" '2026/12/18,07:00:00,腕立て,20,' '2026/12/19,07:00:00,腹筋,30,'
"$polarino" --import-csv "$work/first.csv" "$work/A/diary" >/dev/null
start A
start B
waitFor 120 "the first sync" same "$work/A/diary/データ.txt" "$work/B/diary/データ.txt"
sleep 3 # both sides know the file's version before the link goes down
stop A
stop B

# The link is down: each machine saves records of its own.
csv "$work/a.csv" '2026/12/20,07:00:00,腕立て,25,A の朝' '2026/12/21,07:00:00,腹筋,35,'
csv "$work/b.csv" '2026/12/20,21:00:00,スクワット,10,B の夜' '2026/12/22,06:30:00,腹筋,40,'
"$polarino" --import-csv "$work/a.csv" "$work/A/diary" >/dev/null
sleep 1
"$polarino" --import-csv "$work/b.csv" "$work/B/diary" >/dev/null

# Each machine's Syncthing takes its own change in while the other one is away (a scan of
# its folder alone), so both versions are new to the other side.
scanned() { grep -c 'Completed initial scan' "$work/$1/log" | grep -qv '^0$'; }
for side in A B; do
    start $side
    waitFor 60 "side $side's scan" scanned $side
    sleep 2
    stop $side
done

# The link comes up: one of the two versions becomes a conflict copy, on both sides.
start A
start B
copyOf() { ls "$work/A/diary" | grep -E '^データ\.sync-conflict-.*\.txt$' | head -n 1 || true; }
hasCopy() { test -n "$(copyOf)"; }
waitFor 120 "a conflict copy on side A" hasCopy
copy=$(copyOf)
echo "conflict copy: $copy"
sleep 3 # the copy itself settled
# Both machines backed up while apart: Syncthing kept the other's index of the backups as a
# conflict copy too.
indexCopies() { ls "$work/$1/diary/バックアップ" | grep -E '^polarino-backups\.sync-conflict-' || true; }
hasIndexCopy() { test -n "$(indexCopies "$1")"; }
noIndexCopy() { test -z "$(indexCopies "$1")"; }
waitFor 60 "the backups' index in conflict on side A" hasIndexCopy A
"$polarino" --merge "$work/A/diary/$copy" "$work/A/diary"

# The merged diary goes to side B; the copy is in バックアップ/ on both sides.
waitFor 120 "the merge on side B" same "$work/A/diary/データ.txt" "$work/B/diary/データ.txt"
waitFor 60 "the copy gone from side B" test ! -e "$work/B/diary/$copy"

expected=$(mktemp -p "$work")
for r in '"2026/12/18","07:00:00","腕立て",20,"",""' '"2026/12/19","07:00:00","腹筋",30,"",""' \
    '"2026/12/20","07:00:00","腕立て",25,"A の朝",""' '"2026/12/20","21:00:00","スクワット",10,"B の夜",""' \
    '"2026/12/21","07:00:00","腹筋",35,"",""' '"2026/12/22","06:30:00","腹筋",40,"",""'; do
    printf '%s\r\n' "$r"
done | iconv -f UTF-8 -t CP932 | sort >"$expected"
if ! sort "$work/A/diary/データ.txt" | cmp -s - "$expected"; then
    echo "FAIL: the merged diary does not hold every record of both sides exactly once:"
    iconv -f CP932 -t UTF-8 "$work/A/diary/データ.txt"
    exit 1
fi
test -e "$work/A/diary/バックアップ/$copy"

# The merge's backup took the index's conflict copy in: gone on both sides, every copy of
# both machines named with its label, the moved conflict copy among them.
waitFor 60 "the index's conflict copy gone on side A" noIndexCopy A
waitFor 60 "the index's conflict copy gone on side B" noIndexCopy B
for backup in "$work/A/diary/バックアップ"/*; do
    name=$(basename "$backup")
    test "$name" = polarino-backups.txt && continue
    if ! grep -q "^$name"$'\t' "$work/A/diary/バックアップ/polarino-backups.txt"; then
        echo "FAIL: the backups' index does not name $name:"
        cat "$work/A/diary/バックアップ/polarino-backups.txt"
        exit 1
    fi
done
if ! "$polarino" --list-backups "$work/A/diary" | grep -q "$copy.*Syncthing の競合コピー（取り込み済み）"; then
    echo "FAIL: the moved conflict copy is not listed among the backups:"
    "$polarino" --list-backups "$work/A/diary"
    exit 1
fi
echo "PASS: every record of both sides exactly once, on both sides; every backup label kept"
