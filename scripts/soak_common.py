"""What the store soaks share: a run of the game killed at a moment, and reading its settings store
back as the next start of the game would."""

import json
import signal
import subprocess
import threading
import time


def read_back(binary, store):
    """The store as the next start of the game sees it, or a problem."""
    run = subprocess.run([binary, "sim", "-", "--store", store], input="dump\n", capture_output=True,
                         text=True, timeout=60)
    if run.returncode != 0:
        return None, f"the store does not open: status {run.returncode}: {run.stderr.strip()[:300]}"
    for word in ("damaged", "cannot open", "not be saved"):
        if word in run.stderr:
            return None, f"the store was not usable: {run.stderr.strip()[:300]}"
    dumps = [line for line in run.stdout.splitlines() if line.startswith("{")]
    if not dumps:
        return None, "no dump"
    return json.loads(dumps[-1])["store"], None


def kill_after(binary, store, script, seconds, on_line):
    """Runs `blockpark sim - --store STORE` on the script, hands each output line to `on_line` as it
    comes, and kills the run with SIGKILL after `seconds`; answers its exit status."""
    child = subprocess.Popen([binary, "sim", "-", "--store", store], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def read():
        for line in child.stdout:
            on_line(line)

    reader = threading.Thread(target=read)
    reader.start()
    try:
        child.stdin.write(script)
        child.stdin.close()
    except BrokenPipeError:
        pass
    time.sleep(seconds)
    child.send_signal(signal.SIGKILL)
    child.wait()
    reader.join()
    return child.returncode
