#!/usr/bin/env python3
"""Runs the example of every help text as a user would type it.

Usage: help_examples.py QUORVANE HELP_FOLDER [WORD ...]

A help text ends with "Example:" and the example's lines, each indented by
four spaces.  Each example runs in a fresh `QUORVANE -nographics` (its lines
on standard input) in a folder of its own, which is also its HOME, with the
home the program finds beside itself, as installed.  An example passes when
the program ends normally and every complaint it prints (a line holding
"*** ") is announced by its text: the complaint's message, the words after
"*** ", appears in the help text (runs of white space and line ends count as
one space), for instance in a line such as

    Without a knot loaded it says "nothing to output".

The examples of the words in NOT_RUN are not run: what they do depends on
programs and devices of the machine, not on the program.

With WORD arguments only those texts are tried.  All examples run in
parallel; the test takes a few seconds.
"""
import concurrent.futures
import os
import subprocess
import sys
import tempfile

# Words whose example starts a program of the desktop or speaks and plays
# through the machine's speech program and sound devices.
NOT_RUN = {
    "www": "opens the file with the desktop's opener",
    "say": "speaks through the machine's speech program",
    "play": "plays through the machine's MIDI synthesizer and sound device",
}

TIMEOUT_SECONDS = 120


def example_lines(text):
    lines = text.split("\n")
    if "Example:" not in lines:
        return None
    example = []
    for line in lines[lines.index("Example:") + 1:]:
        if not line.startswith("    "):
            break
        example.append(line[4:])
    return example


def squeezed(text):
    return " ".join(text.split())


def complaints(output):
    found = []
    for line in output.split("\n"):
        at = line.find("*** ")
        if at >= 0:
            found.append(squeezed(line[at + 4:]))
    return found


def run_example(program, word, lines, scratch):
    folder = tempfile.mkdtemp(prefix=word + ".", dir=scratch)
    env = dict(os.environ, HOME=folder)
    for name in ("DISPLAY", "QUORVANE_HOME", "QUORVANE_PATH", "XDG_DATA_HOME"):
        env.pop(name, None)
    try:
        run = subprocess.run([program, "-nographics"], input="\n".join(lines) + "\n", cwd=folder, env=env,
                             capture_output=True, text=True, errors="replace", timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return ["did not end within %d seconds" % TIMEOUT_SECONDS], ""
    problems = []
    if run.returncode != 0:
        problems.append("exit status %d" % run.returncode)
    return problems, run.stdout


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, folder = os.path.abspath(sys.argv[1]), sys.argv[2]
    words = sys.argv[3:] or sorted(name[:-4] for name in os.listdir(folder) if name.endswith(".txt"))
    jobs = {}
    failures = 0
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(max(4, os.cpu_count() or 4)) as pool:
        for word in words:
            with open(os.path.join(folder, word + ".txt"), encoding="utf-8") as f:
                text = f.read()
            lines = example_lines(text)
            if lines is None or word in NOT_RUN:
                continue
            jobs[word] = (text, lines, pool.submit(run_example, program, word, lines, scratch))
        for word, (text, lines, job) in jobs.items():
            problems, output = job.result()
            announced = squeezed(text)
            problems += ["unannounced complaint: " + c for c in complaints(output) if c not in announced]
            if problems:
                failures += 1
                print("help/%s.txt, example %s:" % (word, " | ".join(lines)))
                for problem in problems:
                    print("    " + problem)
    print("%d examples run, %d failed" % (len(jobs), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
