# bash completion for quorvel, the editor: its options and definition files.

_quorvel()
{
    local cur prev words cword
    _init_completion || return
    if [[ $prev == --tm ]]; then
        _filedir '@(strdef|po)'
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--developer --tm --help --version" -- "$cur"))
        return
    fi
    _filedir strdef
} &&
    complete -F _quorvel quorvel
