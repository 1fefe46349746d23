# Sourced by the sync tests: two Syncthing instances with homes of their own under a
# temporary folder ($work/A, $work/B), on 127.0.0.1 only (no discovery, no relays), sharing
# the folder $work/A/diary with $work/B/diary (each with its .stfolder). The instances are
# not started: start A, stop A, and so on. Every process in $pids (those started here and
# those the caller adds) is ended and the folder removed when the script exits.
#
# Needs: set -euo pipefail, syncthing and python3.

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Free ports from the system: a listening socket for each, closed right away.
read -r portA portB guiA guiB < <(python3 -c '
import socket
s = [socket.socket() for _ in range(4)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')

for side in A B; do
    mkdir -p "$work/$side/home" "$work/$side/diary/.stfolder"
    syncthing generate --home="$work/$side/home" >/dev/null 2>&1
done
idA=$(syncthing --home="$work/A/home" --device-id)
idB=$(syncthing --home="$work/B/home" --device-id)

configure() { # side port gui peerId peerPort
    python3 - "$work/$1/home/config.xml" "$work/$1/diary" "$2" "$3" "$4" "$5" "$idA" "$idB" <<'PY'
import sys, xml.etree.ElementTree as ET
path, diary, port, gui, peer, peerPort, idA, idB = sys.argv[1:]
tree = ET.parse(path)
root = tree.getroot()
for old in root.findall("folder"):
    root.remove(old)
folder = ET.Element("folder", id="diary", label="diary", path=diary, type="sendreceive",
                    rescanIntervalS="2", fsWatcherEnabled="true", fsWatcherDelayS="1")
for device in (idA, idB):
    ET.SubElement(folder, "device", id=device)
# Without it Syncthing keeps no conflict copy and the losing version is gone.
ET.SubElement(folder, "maxConflicts").text = "10"
root.insert(0, folder)
mine = root.find("device")
device = ET.Element("device", id=peer, name="peer", compression="metadata")
ET.SubElement(device, "address").text = "tcp://127.0.0.1:" + peerPort
root.insert(2, device)
gui_el = root.find("gui")
gui_el.find("address").text = "127.0.0.1:" + gui
options = root.find("options")
def opt(name, value):
    el = options.find(name)
    if el is None:
        el = ET.SubElement(options, name)
    el.text = value
for el in options.findall("listenAddress"):
    options.remove(el)
ET.SubElement(options, "listenAddress").text = "tcp://127.0.0.1:" + port
opt("globalAnnounceEnabled", "false")
opt("localAnnounceEnabled", "false")
opt("relaysEnabled", "false")
opt("natEnabled", "false")
opt("urAccepted", "-1")
opt("startBrowser", "false")
opt("autoUpgradeIntervalH", "0")
opt("crashReportingEnabled", "false")
tree.write(path)
PY
}
configure A "$portA" "$guiA" "$idB" "$portB"
configure B "$portB" "$guiB" "$idA" "$portA"

start() { # side
    STNODEFAULTFOLDER=1 STNOUPGRADE=1 syncthing serve --home="$work/$1/home" --no-browser \
        --no-restart >"$work/$1/log" 2>&1 &
    pids+=($!)
    eval "pid$1=$!"
}
stop() { # side
    local pid
    eval "pid=\$pid$1"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
waitFor() { # seconds description command...
    local seconds=$1 what=$2
    shift 2
    for ((i = 0; i < seconds * 2; i++)); do
        if "$@"; then return 0; fi
        sleep 0.5
    done
    echo "FAIL: $what within ${seconds}s"
    ls -la --time-style=full-iso "$work/A/diary" "$work/B/diary" "$work/A/diary/バックアップ" "$work/B/diary/バックアップ" 2>/dev/null || true
    iconv -f CP932 -t UTF-8 "$work/A/diary/データ.txt" "$work/B/diary/データ.txt" || true
    tail -n 30 "$work/A/log" "$work/B/log"
    exit 1
}
