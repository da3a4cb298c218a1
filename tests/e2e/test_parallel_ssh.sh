#!/usr/bin/env bash
# lumora-batch spread over two machines by GNU parallel and ssh, as the README's "Many machines"
# shows it. The two machines are two logins to one private sshd on 127.0.0.1: each login's key
# is bound to a working folder of its own, so pictures sent to one are not seen by the other.
#  1. parallel sends each picture to a host, runs lumora-batch there and brings the result back
#     (--trc); every result must arrive and equal a local run byte for byte, and nothing may be
#     left on the hosts.
#  2. --shard 1/3, 2/3 and 3/3 of one NUL-separated list on a shared folder, run on the hosts by
#     parallel: the JSON progress lines parse and name every picture exactly once, a name with a
#     byte that is not UTF-8 and a newline included.
# The sshd, its host key, the client keys and every file live in one temporary folder; the real
# ~/.ssh and /etc/ssh are neither read for keys nor written.
# Usage: bash test_parallel_ssh.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
BATCH=$BUILD/lumora-batch
SSHD=/usr/sbin/sshd
T=""
SSHD_PID=""

fail() {
  echo "FAIL: $*" >&2
  [ -n "$T" ] && [ -f "$T/sshd.log" ] && { echo "--- sshd log" >&2; tail -20 "$T/sshd.log" >&2; }
  exit 1
}

cleanup() {
  local status=$?
  trap - EXIT
  if [ -n "$SSHD_PID" ]; then
    kill "$SSHD_PID" 2>/dev/null
    wait "$SSHD_PID" 2>/dev/null
  fi
  [ -n "$T" ] && rm -rf "$T"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

for tool in "$SSHD" ssh ssh-keygen parallel rsync python3 convert cmp; do
  command -v "$tool" >/dev/null || fail "tool not found: $tool (scripts/install-deps.sh installs it)"
done
[ -x "$BATCH" ] || fail "build lumora-batch first"

T=$(mktemp -d "${TMPDIR:-/tmp}/lumora-ssh.XXXXXX")
user=$(id -un)
home_dir=$(getent passwd "$user" | cut -d: -f6)
real_ssh_before=$(ls -la "$home_dir/.ssh" 2>&1 || true)
mkdir -p "$T/host1" "$T/host2" "$T/client-home" "$T/local/pics" "$T/shared/pics"

# Running as root, sshd wants its privilege-separation folder, which the system's ssh service
# makes at boot. It is made when missing and left: another sshd may be using it by now.
if [ "$(id -u)" -eq 0 ] && [ ! -d /run/sshd ]; then
  mkdir -p -m 0755 /run/sshd
fi

ssh-keygen -q -t ed25519 -N '' -C lumora-test-host -f "$T/host_key"
for h in host1 host2; do
  ssh-keygen -q -t ed25519 -N '' -C "lumora-test-$h" -f "$T/key-$h"
  # The login's working folder stands for the host's disk.
  printf 'command="cd %s && export HOME=%s && exec \\"$SHELL\\" -c \\"$SSH_ORIGINAL_COMMAND\\"",no-port-forwarding,no-agent-forwarding,no-X11-forwarding %s\n' \
    "$T/$h" "$T/$h" "$(cut -d' ' -f1,2 "$T/key-$h.pub")" >>"$T/authorized_keys"
done
echo "lumora-test-host $(cut -d' ' -f1,2 "$T/host_key.pub")" >"$T/known_hosts"

start_sshd() {
  local port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  cat >"$T/sshd_config" <<EOF
Port $port
ListenAddress 127.0.0.1
HostKey $T/host_key
PidFile $T/sshd.pid
AuthorizedKeysFile $T/authorized_keys
AuthenticationMethods publickey
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
AllowUsers $user
UsePAM no
StrictModes no
MaxStartups 50
MaxSessions 50
AcceptEnv ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
# A shell started by sshd reads the user's ~/.bashrc unless it is nested: the test's hosts must not
# depend on it (one that prints breaks rsync; one that loads tools takes most of a second at each
# of the test's many logins).
SetEnv SHLVL=1
EOF
  cat >"$T/ssh_config" <<EOF
Host host1
  IdentityFile $T/key-host1
Host host2
  IdentityFile $T/key-host2
Host *
  HostName 127.0.0.1
  Port $port
  User $user
  HostKeyAlias lumora-test-host
  UserKnownHostsFile $T/known_hosts
  GlobalKnownHostsFile /dev/null
  StrictHostKeyChecking yes
  UpdateHostKeys no
  IdentitiesOnly yes
  IdentityAgent none
  BatchMode yes
  PasswordAuthentication no
  ControlMaster no
  ControlPath none
  SendEnv ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
  LogLevel ERROR
EOF
  "$SSHD" -t -f "$T/sshd_config" || fail "sshd refuses the test's configuration"
  "$SSHD" -D -f "$T/sshd_config" -E "$T/sshd.log" &
  SSHD_PID=$!
  local i
  for i in $(seq 1 50); do
    kill -0 "$SSHD_PID" 2>/dev/null || break
    if ssh -F "$T/ssh_config" host1 true 2>/dev/null; then return 0; fi
    sleep 0.2
  done
  kill "$SSHD_PID" 2>/dev/null && wait "$SSHD_PID" 2>/dev/null
  SSHD_PID=""
  return 1
}
# The free port found may be taken by someone else before sshd binds it: try again.
started=""
for attempt in 1 2 3; do
  if start_sshd; then started=1 && break; fi
done
[ -n "$started" ] || fail "the test's sshd did not start"
for h in host1 host2; do
  [ "$(ssh -F "$T/ssh_config" "$h" pwd)" = "$T/$h" ] || fail "$h does not log in to its own folder"
done

# A dozen small pictures of different sizes, PNG and JPEG.
for i in $(seq 1 12); do
  ext=png
  [ $((i % 3)) -eq 0 ] && ext=jpg
  convert -size "$((20 + i * 3))x$((14 + i * 2))" -seed "$i" plasma:fractal "$T/local/pics/pic-$i.$ext" ||
    fail "convert could not make a picture"
done

# Parallel's own files go to a home of the test's.
run_parallel() { HOME=$T/client-home parallel --will-cite --ssh "ssh -F $T/ssh_config" "$@"; }

# --- 1. each picture sent to a host and its result brought back
cd "$T/local"
"$BATCH" swirl strength=45 pics/* -o expected >/dev/null || fail "the local run failed"
printf '%s\n' pics/* | run_parallel -S 1/host1,1/host2 --joblog "$T/joblog" --trc out/{/} \
  "$BATCH" swirl strength=45 {} -o out >/dev/null ||
  fail "parallel over ssh failed (status $?)"
for f in expected/*; do
  [ -f "out/${f#expected/}" ] || fail "result out/${f#expected/} did not arrive"
  cmp -s "$f" "out/${f#expected/}" || fail "out/${f#expected/} differs from the local run"
done
[ "$(find out -type f | wc -l)" -eq 12 ] || fail "out holds other than the 12 results"
hosts=$(awk 'NR > 1 { print $2 }' "$T/joblog" | sort -u | tr '\n' ' ')
[ "$hosts" = "host1 host2 " ] || fail "the jobs did not use both hosts: '$hosts'"
[ "$(awk 'NR > 1 && $7 != 0' "$T/joblog" | wc -l)" -eq 0 ] || fail "a job failed: $(cat "$T/joblog")"
left=$(find "$T/host1" "$T/host2" -type f \( -name '*.png' -o -name '*.jpg' \))
[ -z "$left" ] || fail "pictures left on the hosts: $left"

# --- 2. three shards of one list on a shared folder
cd "$T/shared"
cp "$T"/local/pics/* pics/
odd=$(printf 'pics/odd\377name\nwith newline.png')
cp "$T/local/pics/pic-1.png" "$odd"
"$BATCH" swirl strength=45 pics/* -o expected >/dev/null || fail "the local run of the shared folder failed"
find "$T/shared/pics" -type f -print0 | sort -z >list
run_parallel -S 1/host1,1/host2 \
  "$BATCH swirl strength=45 --files-from $T/shared/list -0 --shard {}/3 -o $T/shared/out --progress=json 2>$T/shared/shard-{}.jsonl" \
  ::: 1 2 3 >/dev/null || fail "a shard failed: $(cat shard-*.jsonl)"
python3 - "$T/shared" <<'EOF' || fail "the shards' JSON lines do not cover the list exactly once"
import json, os, sys
shared = sys.argv[1]
listed = [p for p in open(os.path.join(shared, "list"), "rb").read().split(b"\0") if p]
seen = []
for k in (1, 2, 3):
    lines = open(os.path.join(shared, f"shard-{k}.jsonl"), "rb").read().decode("utf-8").splitlines()
    assert lines, f"shard {k} did nothing"
    for line in lines:
        report = json.loads(line)
        assert report["status"] == "written" and report["error"] is None, line
        assert isinstance(report["seconds"], float), line
        path, output = os.fsencode(report["path"]), os.fsencode(report["output"])
        assert os.path.basename(output) == os.path.basename(path), line
        expected = os.path.join(shared.encode(), b"expected", os.path.basename(path))
        assert open(output, "rb").read() == open(expected, "rb").read(), line
        seen.append(path)
assert sorted(seen) == sorted(listed), (sorted(seen), sorted(listed))
assert any(b"\xff" in p and b"\n" in p for p in seen)
EOF

[ "$(ls -la "$home_dir/.ssh" 2>&1 || true)" = "$real_ssh_before" ] || fail "the real ~/.ssh was changed"
echo "parallel over ssh: 12 pictures over two hosts and three shards, all equal to the local run"
