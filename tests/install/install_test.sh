#!/usr/bin/env bash
# `cmake --install` of a build, seen as a user sees it: the files in their places, a desktop
# entry that validates, man pages that render and name every option their command's help
# names, completion that completes, and an installed phone that finds its shipped files.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/orlivan bin/orlivan-reg bin/orlivan-ctl lib/orlivan/orlivan-desktop.so \
    "share/orlivan/phone-files/Program Files/鸣钟精灵/Audiodll.dll" \
    share/applications/orlivan.desktop share/icons/hicolor/scalable/apps/orlivan.svg \
    share/man/man1/orlivan.1 share/man/man1/orlivan-reg.1 share/man/man1/orlivan-ctl.1 \
    share/bash-completion/completions/orlivan share/bash-completion/completions/orlivan-reg \
    share/bash-completion/completions/orlivan-ctl; do
  [[ -e "$prefix/$file" ]] || fail "not installed: $file"
done

desktop-file-validate "$prefix/share/applications/orlivan.desktop" ||
  fail "the desktop entry does not validate"
grep -qx "Icon=orlivan" "$prefix/share/applications/orlivan.desktop" || fail "no icon named"

# Each man page renders without a warning and names every option and command of its help.
check_page() {  # page, then the help text on standard input
  local page="$prefix/share/man/man1/$1" warnings text
  warnings=$(groff -man -ww -z "$page" 2>&1) || fail "$1 does not render"
  [[ -z $warnings ]] || fail "$1: $warnings"
  text=$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$page")
  local word
  for word in $(grep -oE -- '(^|[ ,[])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$word" <<<"$text" || fail "$1 does not name $word of the help"
  done
}
"$prefix/bin/orlivan" --help | check_page orlivan.1
"$prefix/bin/orlivan-reg" --help | check_page orlivan-reg.1
"$prefix/bin/orlivan-ctl" help | check_page orlivan-ctl.1
for command in agenda history; do
  grep -q "^\.SH .*${command^^}" "$prefix/share/man/man1/orlivan.1" || fail "orlivan.1 has no $command"
done
for command in key keydown keyup time screenshot windows run wait status events help; do
  grep -qE "^\.B[IR]? \"?$command" "$prefix/share/man/man1/orlivan-ctl.1" ||
    fail "orlivan-ctl.1 does not describe $command"
done

# Completion, from the installed file.
complete_words() {  # function, then the words of the command line, the last one the current
  bash -c 'source "$1"; f=$2; shift 2; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); $f
           echo "${COMPREPLY[*]}"' _ "$prefix/share/bash-completion/completions/orlivan" "$@"
}
expect_completion() {  # expected, then as complete_words
  local want=$1 got
  shift
  got=$(complete_words "$@")
  [[ $got == "$want" ]] || fail "completing '${*:2}': got '$got', want '$want'"
}
expect_completion "agenda" _orlivan orlivan ag
expect_completion "agenda history" _orlivan orlivan ""
expect_completion "--since" _orlivan orlivan history --si
expect_completion "--device --days" _orlivan orlivan agenda --d
expect_completion "--headless --help" _orlivan orlivan --he
expect_completion "" _orlivan orlivan Hide --he
expect_completion "query" _orlivan_reg orlivan-reg q
expect_completion "REG_DWORD REG_DWORD_BIG_ENDIAN" _orlivan_reg orlivan-reg add HKCU /v x /t REG_D
expect_completion "softleft softright star" _orlivan_ctl orlivan-ctl key s
expect_completion "--follow" _orlivan_ctl orlivan-ctl events ""
expect_completion "status" _orlivan_ctl orlivan-ctl --device d st
# Every key a script knows completes.
keys=$("$prefix/bin/orlivan" --help | sed -n '/^script keys:/,/^window keys:/{/^window keys:/d;p}' |
  grep -oE '\b[a-z]+\b' | grep -vE '^(script|keys|or|a|virtual|key|number|window)$' | sort -u)
for key in $keys; do
  [[ " $(complete_words _orlivan_ctl orlivan-ctl key "$key") " == *" $key "* ]] ||
    fail "the key $key does not complete"
done

# The installed phone gives a new device its shipped files from share/orlivan/.
env -u ORLIVAN_PHONE_FILES "$prefix/bin/orlivan" --device "$prefix/device" --script /dev/null ||
  fail "the installed phone does not run"
[[ -e "$prefix/device/fs/Program Files/鸣钟精灵/Audiodll.dll" ]] ||
  fail "a new device of the installed phone lacks the audio library"
[[ $("$prefix/bin/orlivan-ctl" --version) == "orlivan-ctl 0.1.0" ]] || fail "orlivan-ctl --version"
echo "install_test: ok"
