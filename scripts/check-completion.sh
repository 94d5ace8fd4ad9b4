#!/usr/bin/env bash
# Runs the bash completion of quorvel and quorvel-cli as bash would on a Tab, checks that the
# zsh completion files parse, and that both offer for quorvel-cli the commands and options its
# own --help lists, for the tool and for each command, no more and no fewer.
#   scripts/check-completion.sh [QUORVEL-CLI]     (default: build/bin/quorvel-cli)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fail() { echo "check-completion: $*" >&2; exit 1; }

[ -f /usr/share/bash-completion/bash_completion ] || fail "bash-completion is not installed"
cli="$(realpath "${1:-$here/build/bin/quorvel-cli}")"
[ -x "$cli" ] || fail "$cli is not built: name the built quorvel-cli"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-completion.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
touch a.strdef b.po c.v5tx d.png e.txt
mkdir sub

# What one Tab at the end of the line offers, sorted; a line that ends in a blank completes a
# new, empty word.
offers() {
    local words
    read -ra words <<<"$1"
    [[ $1 == *" " ]] && words+=("")
    bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1/data/completion/quorvel-cli.bash"
        source "$1/data/completion/quorvel.bash"
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        COMPREPLY=()
        case $1 in
            quorvel-cli) _quorvel_cli ;;
            quorvel) _quorvel ;;
        esac
        printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$here" "${words[@]}" 2>/dev/null
}

expect() {  # expect "WORDS..." "OFFERS (one per line)"
    local got
    got="$(offers "$1")"
    [ "$got" = "$2" ] || fail "after '$1': expected $(echo $2), got $(echo $got)"
}
expect_has() {  # expect_has "WORDS..." OFFER
    offers "$1" | grep -qxF "$2" || fail "after '$1': $2 is not offered"
}

expect "quorvel-cli po-" "$(printf 'po-export\npo-import')"
expect "quorvel-cli --v" "--version"
expect_has "quorvel-cli " "generate"
expect "quorvel-cli info " "$(printf 'a.strdef\nsub')"
expect "quorvel-cli verify " "$(printf 'c.v5tx\nsub')"
expect "quorvel-cli export a.strdef " "$(printf 'c.v5tx\nsub')"
expect "quorvel-cli po-import a.strdef " "$(printf 'b.po\nsub')"
expect "quorvel-cli po-import a.strdef b.po -o " "$(printf 'a.strdef\nsub')"
expect "quorvel-cli preview a.strdef -o " "$(printf 'd.png\nsub')"
expect "quorvel-cli generate a.strdef -C " "sub"
expect "quorvel-cli help me" "$(printf 'merge\nmerge3')"
expect "quorvel-cli merge3 a.strdef a.strdef a.strdef --path " "$(printf 'a.strdef\nsub')"
expect_has "quorvel-cli check a.strdef --font DejaVu" "DejaVu Sans"
expect "quorvel --" "$(printf -- '--developer\n--help\n--tm\n--version')"
expect "quorvel-cli pretranslate a.strdef --tm " "$(printf 'a.strdef\nb.po\nsub')"
expect "quorvel " "$(printf 'a.strdef\nsub')"

expect "quorvel-cli po-export a.strdef --template " "$(printf 'a.strdef\nsub')"
expect "quorvel-cli check a.strdef --skip " ""

# What quorvel-cli's help lists, sorted, one a line: its commands (and "help"), and the options
# of the tool (no COMMAND) or of a command. Left out are the short -h beside --help and, in a
# command, the --help-all every command inherits.
help_commands() {
    { "$cli" --help | awk '/^Subcommands:/ { s = 1; next } /^$/ { s = 0 } s { print $1 }'; echo help; } | sort
}
help_options() {  # help_options [COMMAND]
    "$cli" ${1:+"$1"} --help | awk '/^Options:/ { o = 1; next } /^$/ { o = 0 } o && /^ +-/ { print $1 }' |
        tr ',' '\n' | grep -vxe '-h' ${1:+-e '--help-all'} | sort
}
commands="$(help_commands)"
[ "$(echo "$commands" | wc -l)" -gt 10 ] || fail "quorvel-cli --help lists no commands: $(echo $commands)"

expect "quorvel-cli " "$(printf '%s\n' $commands $(help_options) | sort)"
expect "quorvel-cli help " "$commands"
for command in $commands; do
    [ "$command" = help ] && continue
    expect "quorvel-cli $command -" "$(help_options "$command")"
done

if command -v zsh >/dev/null; then
  for f in _quorvel _quorvel-cli; do
    zsh -n "$here/data/completion/$f" || fail "zsh cannot parse $f"
  done

  # The zsh file, read as text: the names of its commands array, and the options its _arguments
  # specs offer ('--name[', '*--name[', {-o,--output}'[') in the block for the first word or in
  # the case branch of a command.
  zsh_file="$here/data/completion/_quorvel-cli"
  zsh_expect() {  # zsh_expect WHAT GOT EXPECTED
    [ "$2" = "$3" ] || fail "zsh, $1: expected $(echo $3), got $(echo $2)"
  }
  zsh_options() {
    sed 's/,/,,/g' | grep -oE "['*{,]--?[A-Za-z][A-Za-z-]*[[,}]" | sed -E 's/^.//; s/.$//' | sort -u
  }
  zsh_commands="$(awk '/^  commands=\(/ { c = 1; next } c && /^  \)/ { c = 0 } c' "$zsh_file" |
                  sed -E "s/^ *'([^:]*):.*/\1/" | sort)"
  zsh_expect "commands" "$zsh_commands" "$commands"
  zsh_expect "options of quorvel-cli" \
      "$(awk '/CURRENT == 2/ { t = 1; next } t && /^  fi/ { t = 0 } t' "$zsh_file" | zsh_options)" "$(help_options)"
  for command in $commands; do
    [ "$command" = help ] && continue
    branch="$(awk -v command="$command" '
        /^  case \$command in/ { inside = 1; next }
        /^  esac/ { inside = 0 }
        inside && match($0, /^    [a-z0-9|-]+\)/) {
            mine = 0
            n = split(substr($0, 5, RLENGTH - 5), names, "|")
            for (i = 1; i <= n; i++) if (names[i] == command) mine = 1
        }
        inside && mine' "$zsh_file")"
    [ -n "$branch" ] || fail "zsh: no case for $command"
    zsh_expect "options of $command" "$(echo "$branch" | zsh_options)" "$(help_options "$command")"
  done
fi
echo "check-completion: the completions offer what they should"
