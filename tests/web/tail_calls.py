#!/usr/bin/env python3
"""The page's module makes no tail call that hands the callee a pointer into
the caller's own stack frame: a tail call leaves that frame, freed (the
callee reads what the next call writes there) or never given back.

This toolchain's clang did so for every call in return position that passes
a struct by value (its copy lives in the caller's frame): the callee then
read a colour or a position that the next call had overwritten, and the
panels drew their pictures clear. cmake/Web.cmake keeps tail calls to the
coroutines' hand-overs; this check reads the built module to make sure.

    tests/web/tail_calls.py BUILD_WEB_DIR/zelvrin.wasm

Exit 0 when no function does it, 1 naming those that do (by index, or by
name in a module linked with --profiling-funcs). Needs binaryen's wasm-dis
(installed with emscripten)."""

import re
import shutil
import subprocess
import sys

# How a function takes its frame from the stack pointer (the module's first
# global, named where the module keeps names):
#   (global.set $sp (local.tee $N (i32.sub (global.get $sp) (i32.const size))))
FRAME = re.compile(r"\(local\.tee \$(\d+)\s*\(i32\.sub\s*\(global\.get \$(?:global\$0|__stack_pointer)\)")
TAIL_CALL = re.compile(r"\(return_call(?:_indirect)?\b")


def expressions(body, pattern):
    """Every whole parenthesised expression of body that starts with pattern."""
    out = []
    for m in pattern.finditer(body):
        depth = 0
        for j in range(m.start(), len(body)):
            if body[j] == "(":
                depth += 1
            elif body[j] == ")":
                depth -= 1
                if depth == 0:
                    out.append(body[m.start():j + 1])
                    break
    return out


def operands(call):
    """The top-level operand expressions of a call expression."""
    out, depth, start = [], 0, None
    for i, c in enumerate(call):
        if c == "(":
            depth += 1
            if depth == 2:
                start = i
        elif c == ")":
            if depth == 2:
                out.append(call[start:i + 1])
            depth -= 1
    return out


def frame_pointer(operand, frames):
    """Whether the operand is an address in the frame: its base, or the base
    plus a constant. A value loaded from the frame is read before the jump
    and is fine."""
    base = r"\(local\.get \$(?:%s)\)" % "|".join(sorted(frames))
    shapes = (base, r"\(i32\.add\s*%s\s*\(i32\.const -?\d+\)\s*\)" % base,
              r"\(i32\.add\s*\(i32\.const -?\d+\)\s*%s\s*\)" % base)
    return any(re.fullmatch(shape, operand) for shape in shapes)


def faulty_functions(text):
    """(functions with frames, functions with tail calls, names of those
    passing their frame on)."""
    framed, tails, faulty = 0, 0, []
    for f in re.split(r"\n (?=\(func )", text):
        if not f.startswith("(func "):
            continue
        framed += FRAME.search(f) is not None
        calls = expressions(f, TAIL_CALL)
        if not calls:
            continue
        tails += 1
        frames = set(FRAME.findall(f))
        if not frames:
            continue
        if any(frame_pointer(o, frames) for c in calls for o in operands(c)):
            faulty.append(f.split(None, 2)[1])
    return framed, tails, faulty


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().split("\n\n")[2])
        return 2
    dis = shutil.which("wasm-dis")
    if not dis:
        print("FAIL: wasm-dis is missing (binaryen; scripts/install-deps installs it)")
        return 1
    done = subprocess.run([dis, sys.argv[1]], capture_output=True, text=True)
    if done.returncode != 0 or "(module" not in done.stdout:
        print(f"FAIL: wasm-dis could not read {sys.argv[1]}: {done.stderr.strip()}")
        return 1
    framed, tails, faulty = faulty_functions(done.stdout)
    if not framed:
        # The game's code has hundreds; none found means this reading no
        # longer fits the disassembler's text, and would pass anything.
        print("FAIL: no function of the module takes a stack frame in the form this check reads")
        return 1
    if faulty:
        print(f"FAIL: {len(faulty)} of the {tails} functions with tail calls hand the callee a pointer "
              f"into their own stack frame: " + ", ".join(faulty[:20]))
        return 1
    print(f"ok: none of the {tails} functions with tail calls hands the callee its own stack frame")
    return 0


if __name__ == "__main__":
    sys.exit(main())
