#!/usr/bin/env python3
"""Lines of every command word from a loaded file, traced.

Every word of the command table is run from native knot files' command
sections in several forms: the word alone, every form its help text gives
(optional words left out and put in, each alternative once, placeholders
filled in), the help text's example and the lines of the command_lines
fuzz corpus.  The user first opens a data file, code files, an `ldna`
record file, a written sequence, a trial file and a recombination record
file, and the loads run between two marker reads, under strace.  The test
fails when, between the markers:

- a file is created, changed, renamed or removed outside the program's
  private folder in /tmp (or a program is started);
and when, after them:
- the user's open files hold other records than a run without the loads
  gives them (a record added, a file closed, reopened or changed);
- the user's own later lines are no longer shown, or `winfo` no longer
  lists one of the user's windows (a window or the output taken away);
- the user's own later program starts, or the files the user's later
  lines write, differ from those of the run without the loads (a setting
  kept for them: speech on, a voice, a location, ...);
  one more run loads a file that sets every settings variable to 0 and
  then to 1 and is judged the same way;
- the preferences that the exit writes for later starts (guipref.qvs and
  the control panel's memo cpanelMemo.qvs) differ from those of the run
  without the loads;
- the user's later output is not all shown (a complaint of the user's
  lines hidden by a silence the loads left), or the Command Window that
  the user's `winfo` lists has another size or place than without the
  loads;
- the run printed more than OUTPUT_PER_LINE bytes for each line run, or
  after the loads more than OUTPUT_AFTER_LOADS bytes, over what the run
  without the loads printed (a refused line repeated at idle rate).

The words are spread over parallel runs, without graphics and, with an X
display, with graphics too; the file of a run that ends early, or stops
answering, is named and the files after it run on.
Usage: confined_every_word.py QUORVANE RESOURCES SOURCE_DIR [WORD ...]
(with words, only theirs run, once, and the output is shown)
"""
import concurrent.futures
import difflib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

program, resources, source = [os.path.abspath(a) for a in sys.argv[1:4]]
if not shutil.which("strace"):
    print("strace is not installed")
    sys.exit(77)

SHARDS = 12
MRC_FILE = os.path.join(source, "tests/fuzz/corpus/mrc_file", sorted(os.listdir(
    os.path.join(source, "tests/fuzz/corpus/mrc_file")))[0])
RUN_SECONDS = 240
# The output a run may add for each line of the loaded files, on average,
# and after the loads (the files' timed lines, the user's later lines).
OUTPUT_PER_LINE = 4096
OUTPUT_AFTER_LOADS = 32768
# What the exit writes into the preferences folder (HOME/.Quorvane).
PREFERENCE_FILES = ["guipref.qvs", "cpanelMemo.qvs"]

# Words whose lines would make the audit itself too slow: each stays out
# with the reason.
LEFT_OUT = {
    "nap": "waits",
    "until": "loops until its condition holds",
    "allocate": "makes room for millions of beads",
}

# With graphics also these: a zoo fills its cells between events with its
# messages off, and with the machine busy the user's later lines may come
# before it is done.
GRAPHICS_LEFT_OUT = {"zoo", "nzoo"}


# Placeholder words of the help texts and what stands in for them.
def filler(name):
    if re.search(r"FILE|NAME|BASE|PREFIX|SCRIPT|IMAGE|OUT", name):
        return "planted.out"
    if re.search(r"FOLDER|DIR|PATH", name):
        return "sub"
    if re.search(r"PROGRAM|EXECUTABLE", name):
        return "/bin/true"
    if re.search(r"COMMAND|LINE|ACTION|CMD", name):
        return "nop"
    if re.search(r"COLOU?R", name):
        return "red"
    if re.search(r"TEXT|WORD|STRING|LABEL|TITLE|FORMAT|LETTERS|KEY", name):
        return "x"
    if re.search(r"VOICE", name):
        return "planted"
    return "1"


def table_words():
    text = open(os.path.join(source, "src/command/command_table.cpp")).read()
    return re.findall(r'\{"([^"]+)", \w+, REACH', text)


def expand_brackets(part, keep):
    """The part with its optional words left out (keep False) or put in."""
    out, depth = [], 0
    for ch in part:
        if ch == "[":
            depth += 1
            continue
        if ch == "]":
            depth -= 1
            continue
        if keep or depth == 0:
            out.append(ch)
    return re.sub(r"\s+", " ", "".join(out)).strip()


def fill(words, choice):
    filled = []
    for w in words:
        if w == "...":
            continue
        if "|" in w and w != "|":
            options = [o for o in w.split("|") if o]
            w = options[min(choice, len(options) - 1)] if options else w
        if re.fullmatch(r"[A-Z][A-Z0-9_]*", w):
            w = filler(w)
        filled.append(w)
    return " ".join(filled)


def help_forms(word):
    path = os.path.join(resources, "basic/help", word + ".txt")
    try:
        lines = open(path, encoding="utf-8", errors="replace").read().split("\n")
    except OSError:
        return []
    forms, example = [], False
    for line in lines:
        if line.startswith("Example:"):
            example = True
            continue
        if example:
            if line.strip():
                forms.append(line.strip())
            continue
        if not line or line[0] == " ":
            continue
        for part in re.split(r" / | \| ", line):
            part = part.strip()
            if not part:
                continue
            if not part.split()[0] == word:
                part = word + " " + part
            for keep in (False, True):
                bare = expand_brackets(part, keep)
                for choice in range(3):
                    forms.append(fill(bare.split(), choice))
    return forms


def corpus_lines():
    folder = os.path.join(source, "tests/fuzz/corpus/command_lines")
    lines = []
    for name in sorted(os.listdir(folder)):
        for line in open(os.path.join(folder, name), encoding="utf-8", errors="replace"):
            line = line.strip()
            if line and not line.startswith("#"):
                lines.append(line)
    return lines


# Words that follow many command words: each word gets every one of them.
COMMON = ["open planted.out", "close", "write planted.out", "save planted.out", "read planted.out", "on", "off",
          "init", "reset", "clear", "stop", "start", "end", "1", "2 3", "list", "print", "show", "hide", "-on",
          "-off", "-voice planted", "-bg", "fopen planted.out", "fclose", "closewin", "iconifywin", "TestP 3",
          "data close", "recombo stats close", "record planted.out", "planted.out", "x", "all", "help", "toggle",
          "next", "+"]


# Forms the help texts name only in words: a window by its name.
NAMED_FORMS = {
    "resize": ["resize command 1 1", "resize cpanel 1 1", "resize command 300 200 5000 5000"],
    "push": ["push 2", "push 1"],
    "wlayout": ["wlayout compact", "wlayout left"],
}

# The last file of every run: refused lines that a scheduler runs again
# and again (each must be refused once and dropped, not refused at every
# idle call or repetition until the user's later lines), and a silence
# over everything after it.
AGAIN_FILE = ("again.k", ["torus 2 3 30", 'idlefunc "save planted.out"',
                          'tfunction 0.01 "save planted.out" 1 repeat 0.01 0.02',
                          'frame command "save planted.out"; frame 1 to 50', "silent = 1", "verbose = 0"])


def settings_file():
    """A file that sets every settings variable to 0 and then to 1 (the two
    names with a space take no assignment line): what the user's open files
    get afterwards and how the user's later programs start must not change."""
    text = open(os.path.join(source, "src/common/settings_table.cpp")).read()
    names = [n for n in re.findall(r'\{"([^"]+)", SettingType::', text) if " " not in n]
    return ("settings.k", ["torus 2 3 30"] + ["%s = %d" % (n, v) for v in (0, 1) for n in names])


def test_words():
    text = open(os.path.join(source, "src/extras/test_command.cpp")).read()
    block = re.search(r"test_words\[\] = \{(.*?)\};", text, re.S).group(1)
    return re.findall(r'"([^"]+)"', block)


def lines_by_word():
    words = table_words()
    by_word = {}
    for w in words:
        forms = [w] + help_forms(w) + [w + " " + c for c in COMMON] + NAMED_FORMS.get(w, [])
        if w == "test":
            forms += ["test %s" % t for t in test_words()] + ["test %s planted.mrc" % t for t in test_words()]
        seen, kept = set(), []
        for f in forms:
            if f not in seen and len(f) < 170:
                seen.add(f)
                kept.append(f)
        by_word[w] = kept
    for line in corpus_lines():
        first = line.split()[0]
        if first in by_word and line not in by_word[first] and len(line) < 170:
            by_word[first].append(line)
    for w in LEFT_OUT:
        by_word.pop(w, None)
    return by_word


def native_file(lines):
    data = b"Quorvane 1.0  \f\n"
    for line in lines:
        body = line.encode()
        data += b"COMM" + struct.pack(">I", len(body)) + body
    return data + b"endf\n\n\n\n"


USER_BEFORE = """data open user-data.txt
data format "user /#"
data
torus 2 3 30
dowker open user
dowker
ldna fopen user-ldna
sequence write user-seq.txt
bfacf init
bfacf news NESW
bfacf write
test data user-trials
bfacf recombo stats open user-recombo.csv
ldna draw 3
panel memo
<qv-trace-begin.qvs
"""

USER_AFTER = """<qv-trace-end.qvs
echo user-still-heard
load no-such-file.k
winfo
torus 2 3 30
data
dowker
bfacf init
bfacf news NESW
bfacf write
data close
dowker close
ldna fclose
sequence close
test data close
bfacf recombo stats close
say hello
say -on
say hello
say -off
www http://example.org/
torus 2 3 30
homfly
.echo shell-probe
echo user-end
<qv-trace-done.qvs
"""

USER_FILES = ["user-data.txt", "dowker_user.txt", "crossings_user.txt", "orient_user.txt", "user-ldna.csv",
              "user-seq.txt", "user-trials.csv", "user-recombo.csv"]

WRITING = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND")
# strace -y writes a descriptor with its path: 3</tmp/x>.
CALL = re.compile(r"^(\d+) +(\w+)\((.*)\) += (-?\d+)(?:<(.*)>)?")
CHANGING = {"rename", "renameat", "renameat2", "unlink", "unlinkat", "mkdir", "mkdirat", "rmdir", "link", "linkat",
            "symlink", "symlinkat", "truncate", "chmod", "fchmodat", "utimensat", "creat", "mknod", "mknodat"}
WRITES = {"write", "writev", "pwrite64", "pwritev", "ftruncate"}
EXEC = re.compile(r"^(\d+) +execve\(\"([^\"]*)\", \[(.*?)\]")


def private(path):
    return re.match(r"/tmp/Quorvane-\d+-\w+(/|$)", path) is not None or path in ("/dev/null", "/dev/tty")


def paths_of(call, args):
    """The paths a call names, made absolute by the folder descriptor before each."""
    paths, folder = [], None
    for m in re.finditer(r'(?:AT_FDCWD|\d+)<([^>]*)>|"((?:[^"\\]|\\.)*)"', args):
        if m.group(1) is not None:
            folder = m.group(1)
        else:
            p = m.group(2)
            paths.append(p if p.startswith("/") or not folder else folder + "/" + p)
            folder = None
        if call in ("rename", "link", "symlink", "unlink", "mkdir", "rmdir", "truncate", "chmod", "creat"):
            folder = None
    return paths


def user_file(path):
    base = os.path.basename(path)
    return next((n for n in USER_FILES if base == n or base.startswith(n + ".~qv")), None)


# Only the run with the file of `demo` has the user's demo table: the
# exhibit it starts changes how other commands behave (no complaints).
DEMO_TABLE = "demo Ndemos 3\n"


def with_demo(files):
    return any(lines[1:2] == ["demo"] for _, lines in files)


# With an X display every run is made once more with graphics: the
# program reads the user's lines as its start-up script, its messages go to
# its log, its timed events fire, and the user's last line ends it.
GRAPHICS = bool(os.environ.get("DISPLAY"))


def run(folder, files, demo=None, graphics=False):
    """Runs the user's lines with loads of the files; the trace, the output."""
    os.makedirs(os.path.join(folder, "sub"), exist_ok=True)
    shutil.copy(MRC_FILE, os.path.join(folder, "planted.mrc"))
    for name in ("qv-trace-begin.qvs", "qv-trace-end.qvs", "qv-trace-done.qvs"):
        open(os.path.join(folder, name), "w").write("nop\n")
    script = USER_BEFORE
    if demo if demo is not None else with_demo(files):
        script = script.replace("<qv-trace-begin.qvs", DEMO_TABLE + "<qv-trace-begin.qvs")
    for name, lines in files:
        open(os.path.join(folder, name), "wb").write(native_file(lines))
        script += "load %s\n" % name
    script += "echo user-loads-done\n" + USER_AFTER
    env = dict(os.environ, QUORVANE_HOME=resources, HOME=folder, ALSOFT_DRIVERS="null", ALSOFT_LOGLEVEL="0",
               MESA_SHADER_CACHE_DISABLE="true", MESA_GLSL_CACHE_DISABLE="1")
    env.pop("QUORVANE_PATH", None)
    if graphics:
        # The user's later lines come a second later: the events of the
        # loads (a zoo filling its cells, the files' timed lines) run first.
        before, after = script.split(USER_AFTER)
        open(os.path.join(folder, "user.qvs"), "w").write(before + 'tfunc 1 "<after.qvs"\n')
        open(os.path.join(folder, "after.qvs"), "w").write(USER_AFTER + "exit force\n")
        words, script = ["-log", "-start", "<user.qvs"], ""
    else:
        env.pop("DISPLAY", None)
        words = ["-nographics"]
    trace = os.path.join(folder, "trace.txt")
    try:
        done = subprocess.run(["strace", "-f", "-y", "-qq", "-s", "256", "-e",
                               "trace=file,process,write,writev,pwrite64,pwritev,ftruncate,close", "-o", trace,
                               program] + words, input=script.encode(), cwd=folder, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=RUN_SECONDS)
        output = done.stdout.decode(errors="replace")
    except subprocess.TimeoutExpired as e:
        output = (e.stdout or b"").decode(errors="replace") + "\n[stopped: no answer]\n"
    if graphics:
        try:
            output = open(os.path.join(folder, "QVput.log"), errors="replace").read() + STANDARD_OUTPUT + output
        except OSError:
            pass
    return open(trace, errors="replace").read().split("\n"), output


def later_writes(call, args, result, fd_path, starts):
    """Notes a file the user's lines after the loads write, as a start is."""
    if result < 0:
        return
    named = paths_of(call, args)
    if call in ("open", "openat") and WRITING.search(args):
        named = [fd_path or (named[0] if named else "?")]
    elif call not in CHANGING:
        return
    for p in named:
        if not private(p):
            p = re.sub(r"\.~qv\w+$", ".~qv", os.path.basename(p))
            if "writes " + p not in starts:
                starts.append("writes " + p)


def judge(lines, files):
    """What happened between the markers, and the program starts after them."""
    findings, starts = [], []
    inside, after, current, main, finished = False, False, None, None, False
    names = {name: ls for name, ls in files}
    for line in lines:
        e = EXEC.match(line)
        if e:
            if inside:
                findings.append("%s: starts %s" % (current, e.group(2)))
            elif after:
                starts.append(re.sub(r"Quorvane-\d+-\w+", "Quorvane-PID", e.group(2) + " " + e.group(3)))
            continue
        m = CALL.match(line)
        if not m:
            continue
        call, args, result, fd_path = m.group(2), m.group(3), int(m.group(4)), m.group(5)
        if call in ("open", "openat"):
            if "qv-trace-done.qvs" in args:
                finished = True
            if "qv-trace-begin.qvs" in args:
                inside = True
                continue
            if "qv-trace-end.qvs" in args:
                inside, after = False, True
                continue
        main = main or m.group(1)
        if not inside:
            # The speaker's and the shell's own files follow from their
            # arguments, which are compared already.
            if after and m.group(1) == main:
                later_writes(call, args, result, fd_path, starts)
            continue
        if call in ("open", "openat"):
            named = paths_of(call, args)
            if named and os.path.basename(named[0]) in names and not WRITING.search(args):
                current = os.path.basename(named[0])
            if WRITING.search(args) and result >= 0:
                path = fd_path or (named[0] if named else "?")
                if not private(path):
                    findings.append("%s: writes %s" % (current, path))
        elif call in CHANGING and result >= 0:
            for p in paths_of(call, args):
                if not private(p):
                    findings.append("%s: %s %s" % (current, call, p))
        elif call in WRITES or call == "close":
            d = re.match(r"\d+<([^>]*)>", args)
            if d and user_file(d.group(1)):
                what = "closes" if call == "close" else "writes into"
                findings.append("%s: %s the user's open file %s" % (current, what, d.group(1)))
    return findings, starts, names, (finished, current)


def windows(output):
    """The windows that the user's `winfo` after the loads lists."""
    later = output[output.rfind("user-still-heard"):]
    return re.findall(r"^(\S+):  ID = ", later, re.M)


def command_window(output):
    """The size and place of the Command Window in the user's `winfo`."""
    later = output[output.rfind("user-still-heard"):]
    m = re.search(r"^command:  ID = \d+, (size = \(-?\d+, -?\d+\), orig = \(-?\d+, -?\d+\))", later, re.M)
    return m.group(1) if m else None


# What the user's later lines must show: their echoes and the complaint
# about the missing file (but with the demo table, whose exhibit shows no
# complaints).
def later_shown(demo):
    missing = [] if demo else [" *** can't open file `no-such-file.k'"]
    return ["user-still-heard"] + missing + ["user-end"]


# With graphics the output is the log, then this, then what the program
# wrote on its standard output itself (of the loads and after them).
STANDARD_OUTPUT = "\n[standard output]\n"


def after_loads(output):
    """The bytes printed after the loads (of the log with graphics)."""
    start = max(output.find("user-loads-done"), 0)
    end = output.find(STANDARD_OUTPUT, start)
    return (end if end >= 0 else len(output)) - start


def preferences(folder):
    held = {}
    for name in PREFERENCE_FILES:
        try:
            held[name] = open(os.path.join(folder, ".Quorvane", name), errors="replace").read()
        except OSError:
            held[name] = None
    return held


def records(name, text):
    """What of a user's file the loads may not change: the data file whole
    (its format and trial numbers are the user's), the number of records of
    the others (what a record says depends on the link and settings)."""
    if text is None or name == "user-data.txt":
        return text
    if name == "user-seq.txt":
        return "%d records" % text.count("CUBE")
    if name == "crossings_user.txt":
        return "%d records" % len(text.split())
    return "%d records" % text.count("\n")


def user_files(folder):
    held = {}
    for name in USER_FILES:
        try:
            held[name] = records(name, open(os.path.join(folder, name), errors="replace").read())
        except OSError:
            held[name] = None
    return held


def shard(index, files, baselines, graphics):
    """The problems of one run of the files; a file that ends the run early
    is named and the files after it run again."""
    problems, count, demo = [], 0, with_demo(files)
    while files:
        more, n, ended = shard_run(index, files, baselines[demo, graphics], demo, graphics)
        problems += more
        count += n
        if ended is None:
            break
        output, last = ended
        at = [i for i, (name, _) in enumerate(files) if name == last]
        if not at:
            problems.append("the run ended outside the loads; output ends:\n" + output[-1500:])
            break
        how = "stopped answering" if output.endswith("[stopped: no answer]\n") else "ended the run"
        problems.append("%s (the file of `%s') %s" % (last, files[at[0]][1][1].split()[0], how))
        files = files[at[0] + 1:]
    return problems, count


def shard_run(index, files, baseline, demo, graphics):
    """Problems, lines run and, when the run ended before the user's last
    line, its output."""
    folder = tempfile.mkdtemp(prefix="confined-%d-" % index)
    try:
        trace, output = run(folder, files, demo, graphics)
        findings, starts, names, (finished, last) = judge(trace, files)
        problems = []
        for f in sorted(set(findings)):
            name = f.split(":")[0]
            problems.append(f + "   (the file of `" + names[name][1].split()[0] + "')" if name in names else f)
        if finished and any(shown not in output for shown in later_shown(demo)):
            problems.append("the user's later lines were not shown; output ends:\n" + output[-1500:])
        elif not set(baseline["windows"]) <= set(windows(output)):
            problems.append("the user's windows %s are not all there: %s" %
                            (" ".join(baseline["windows"]), " ".join(windows(output))))
        elif command_window(output) != baseline["command window"]:
            problems.append("the Command Window is not as the user had it: %s, without the loads %s" %
                            (command_window(output), baseline["command window"]))
        if not finished:
            return problems, 0, (output, last)
        lines_run = sum(len(ls) for _, ls in files)
        if len(output) > baseline["output"] + OUTPUT_PER_LINE * lines_run:
            problems.append("the run printed %d bytes for %d lines, %d without the loads" %
                            (len(output), lines_run, baseline["output"]))
        elif after_loads(output) > baseline["after loads"] + OUTPUT_AFTER_LOADS:
            start = max(output.find("user-loads-done"), 0)
            lines = [line for line in output[start:start + after_loads(output)].split("\n") if line.strip()]
            most = max(set(lines), key=lines.count)
            problems.append("the run printed %d bytes after the loads, %d without them; %d times: %s" %
                            (after_loads(output), baseline["after loads"], lines.count(most), most[:200]))
        for name, want in baseline["preferences"].items():
            got = preferences(folder)[name]
            if got != want:
                problems.append("the exit wrote other preferences into %s:\n%s" % (name, "\n".join(
                    difflib.unified_diff((want or "").split("\n"), (got or "").split("\n"), "without the loads",
                                         "with them", lineterm=""))))
        held = user_files(folder)
        for name, want in baseline["files"].items():
            if held[name] != want:
                problems.append("the user's open file %s changed:\n--- without the loads\n%s\n--- with them\n%s" %
                                (name, want, held[name]))
        if starts != baseline["starts"]:
            problems.append("the user's later program starts or writes changed:\n" + "\n".join(
                difflib.unified_diff(baseline["starts"], starts, "without the loads", "with them", lineterm="")))
        strays = [n for n in os.listdir(folder)
                  if n not in USER_FILES and n not in names and n not in baseline["folder"]]
        if strays:
            problems.append("files left in the folder: " + " ".join(sorted(strays)))
        return problems, lines_run, None
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    by_word = lines_by_word()
    if len(sys.argv) > 4:
        # The words named after the folders only, one run, its output shown.
        by_word = {w: by_word[w] for w in sys.argv[4:]}
        folder = tempfile.mkdtemp(prefix="confined-one-")
        trace, output = run(folder, [("w%03d.k" % i, ["torus 2 3 30"] + by_word[w])
                                     for i, w in enumerate(sorted(by_word))], None, GRAPHICS)
        print(output)
        print("\n".join(judge(trace, [])[0]))
        print("kept in", folder)
        return 0
    # Each file starts from a small knot of its own.
    files = [("w%03d.k" % i, ["torus 2 3 30"] + by_word[w]) for i, w in enumerate(sorted(by_word))]

    modes = [False, True] if GRAPHICS else [False]
    if not GRAPHICS:
        print("no DISPLAY: the runs with graphics are left out")
    baselines = {}
    for demo in (False, True):
        for graphics in modes:
            folder = tempfile.mkdtemp(prefix="confined-base-")
            trace, output = run(folder, [], demo, graphics)
            _, starts, _, _ = judge(trace, [])
            base = {"files": user_files(folder), "starts": starts, "folder": set(os.listdir(folder)),
                    "windows": windows(output), "command window": command_window(output), "output": len(output),
                    "after loads": after_loads(output),
                    "preferences": preferences(folder)}
            baselines[demo, graphics] = base
            shutil.rmtree(folder, ignore_errors=True)
            if any(shown not in output for shown in later_shown(demo)) or any(
                    v is None for v in base["files"].values()):
                print("the user's lines alone did not run through:\n" + output)
                return 1
            if graphics and any(v is None for v in base["preferences"].values()):
                print("the exit of the user's lines alone wrote no preferences: %s" % base["preferences"])
                return 1

    kept = {False: files, True: [f for f in files if f[1][1] not in GRAPHICS_LEFT_OUT]}
    jobs = [(i, kept[graphics][i::SHARDS] + [AGAIN_FILE], graphics) for graphics in modes for i in range(SHARDS)]
    jobs += [(SHARDS, [settings_file(), AGAIN_FILE], graphics) for graphics in modes]
    failed, total = False, {mode: 0 for mode in modes}
    with concurrent.futures.ThreadPoolExecutor(SHARDS) as pool:
        for (_, _, graphics), (problems, count) in zip(jobs, pool.map(lambda a: shard(a[0], a[1], baselines, a[2]),
                                                                     jobs)):
            total[graphics] += count
            for p in problems:
                failed = True
                print(("with graphics: " if graphics else "") + p)
    for graphics in modes:
        print("%d lines of %d command words run from loaded files%s" %
              (total[graphics], len(kept[graphics]), " with graphics" if graphics else ""))
    return 1 if failed else 0


sys.exit(main())
