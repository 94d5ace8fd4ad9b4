# bash completion for quorvel, the editor: its options and definition files.

_quorvel()
{
    local cur prev words cword
    _init_completion || return
    if [[ $prev == --tm ]]; then
        _filedir '@(strdef|po|pot|tmx)'
        return
    fi
    if [[ $prev == --glossary ]]; then
        _filedir '@(tbx|csv)'
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--developer --tm --glossary --no-settings --help --version" -- "$cur"))
        return
    fi
    _filedir strdef
} &&
    complete -F _quorvel quorvel
