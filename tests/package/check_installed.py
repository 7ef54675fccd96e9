#!/usr/bin/env python3
"""The installed program as a new user meets it.

  check_installed.py BUILD_DIR

Installs the build into a temporary prefix whose name has blanks and accents, moves the
installed tree elsewhere, and runs the moved `tessaron` with a fresh home and nothing of
the build in its environment. It must install KORVAL.INI with the moved tree's paths, start
its own translation service, translate a Portuguese phrase typed on its input into English,
and leave no service running once it has ended.
"""
import os
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time


SKIPPED = 77  # CTest's SKIP_RETURN_CODE


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def port_answers(port=7654):
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", port)) == 0


def services_from(prefix):
    """The process ids of tessaron-translator programs run from below `prefix`."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                program = f.read().split(b"\0")[0].decode("utf-8", "replace")
        except OSError:
            continue
        if program.startswith(prefix) and program.endswith("tessaron-translator"):
            found.append(int(pid))
    return found


def main():
    build = os.path.abspath(sys.argv[1])
    if port_answers():
        print("SKIP: something already listens on 127.0.0.1:7654")
        return SKIPPED
    if not os.path.exists("/usr/share/apertium/modes/pt-es.mode"):
        print("SKIP: Apertium is not installed")
        return SKIPPED
    work = tempfile.mkdtemp(prefix="tessaron-installed-")
    try:
        first = os.path.join(work, "primeiro prefixo")
        subprocess.run(["cmake", "--install", build, "--prefix", first], check=True,
                       stdout=subprocess.DEVNULL)
        moved = os.path.join(work, "movido para cá")
        shutil.move(first, moved)
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = {"PATH": "/usr/bin:/bin", "HOME": home, "LANG": "C.UTF-8",
               "SDL_AUDIODRIVER": "dummy"}
        proc = subprocess.Popen([os.path.join(moved, "bin", "tessaron")], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                                cwd=home)
        out = b""

        def wait_for(text, after=0):
            nonlocal out
            end = time.monotonic() + 60
            while out.find(text.encode(), after) < 0:
                if time.monotonic() > end:
                    proc.kill()
                    fail("no %r in the output:\n%s" % (text, out.decode("utf-8", "replace")))
                ready, _, _ = select.select([proc.stdout], [], [], 0.1)
                if ready:
                    data = os.read(proc.stdout.fileno(), 65536)
                    if not data:
                        fail("the program ended early:\n%s" % out.decode("utf-8", "replace"))
                    out += data
            return out.find(text.encode(), after) + 1

        def answer(question, keys, after):
            at = wait_for(question, after)
            proc.stdin.write(keys)
            proc.stdin.flush()
            return at

        at = answer("Selecione a l", b"\x1b[B\n", 0)
        if not services_from(moved):
            fail("the program did not start its own service")
        at = answer("ngua destino", b"\n", at)
        at = answer("objeto a traduzir", b"\n", at)
        at = answer("o destino", b"\n", at)
        at = answer("Tecle a frase:", b"a casa grande\n", at)
        at = answer("Editore a resposta.", b"\n", at)
        wait_for("house", at)
        at = answer("Tecle a frase:", b"\n", at)
        answer("Deseja fazer mais", b"n", at)
        try:
            code = proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            proc.kill()
            fail("the program did not end")
        if code != 0:
            fail("exit status %d" % code)
        config = os.path.join(home, ".config", "korval", "KORVAL.INI")
        if not os.path.exists(config):
            fail("no KORVAL.INI was installed in the home")
        with open(config, "rb") as f:
            text = f.read()
        wanted = os.path.join(moved, "share", "zenari", "som", "difones").encode()
        if wanted not in text or b"@TESSARON_DATA_ROOT@" in text:
            fail("KORVAL.INI does not name the moved tree's data")
        time.sleep(0.5)
        if services_from(moved) or port_answers():
            fail("a service is still running after the program ended")
        print("installed program ok")
        return 0
    finally:
        for pid in services_from(work):
            os.kill(pid, 15)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
