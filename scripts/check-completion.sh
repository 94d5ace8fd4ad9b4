#!/usr/bin/env bash
# Runs the bash completion of quorvel and quorvel-cli as bash would on a Tab, and checks that
# the zsh completion files parse.
#   scripts/check-completion.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fail() { echo "check-completion: $*" >&2; exit 1; }

[ -f /usr/share/bash-completion/bash_completion ] || fail "bash-completion is not installed"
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
expect "quorvel-cli check --" "$(printf -- '--font\n--help\n--json')"
expect "quorvel-cli info " "$(printf 'a.strdef\nsub')"
expect "quorvel-cli verify " "$(printf 'c.v5tx\nsub')"
expect "quorvel-cli export a.strdef " "$(printf 'c.v5tx\nsub')"
expect "quorvel-cli po-import a.strdef " "$(printf 'b.po\nsub')"
expect "quorvel-cli po-import a.strdef b.po -o " "$(printf 'a.strdef\nsub')"
expect "quorvel-cli preview a.strdef -o " "$(printf 'd.png\nsub')"
expect "quorvel-cli generate a.strdef -C " "sub"
expect "quorvel-cli help me" "merge"
expect_has "quorvel-cli check a.strdef --font DejaVu" "DejaVu Sans"
expect "quorvel --" "$(printf -- '--developer\n--help\n--tm\n--version')"
expect "quorvel-cli pretranslate a.strdef --tm " "$(printf 'a.strdef\nb.po\nsub')"
expect "quorvel " "$(printf 'a.strdef\nsub')"

if command -v zsh >/dev/null; then
  for f in _quorvel _quorvel-cli; do
    zsh -n "$here/data/completion/$f" || fail "zsh cannot parse $f"
  done
fi
echo "check-completion: the completions offer what they should"
