# bash completion for quorvel-cli: commands, options, the file types each command reads, and
# the installed font families for --font.

_quorvel_cli_fonts()
{
    fc-list : family 2>/dev/null | tr ',' '\n' | sort -u
}

_quorvel_cli()
{
    local cur prev words cword
    _init_completion || return

    local commands="info check dump merge merge3 export lang preview generate verify po-export po-import xliff-export xliff-import csv-export csv-import pretranslate tm-export budget sheet help"
    local command="" i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            break
        fi
    done
    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help --help-all --version" -- "$cur"))
        return
    fi

    case $prev in
        --font)
            # A family or a font file; as with file names, the shell quotes the blanks.
            compopt -o filenames
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "$(_quorvel_cli_fonts)" -- "$cur"))
            _filedir '@(ttf|otf|TTF|OTF)'
            return
            ;;
        -C | --directory)
            _filedir -d
            return
            ;;
        --tm)
            _filedir '@(strdef|po|tmx)'
            return
            ;;
        --path)
            _filedir strdef
            return
            ;;
        --xliff)
            COMPREPLY=($(compgen -W "1.2 2.1" -- "$cur"))
            return
            ;;
        --id | --size | --scale | --language | --source-language | --target-language | --min-score | --lang | --checks | --skip | --spell | --block | --width | --lines)
            return
            ;;
        -o | --output)
            case $command in
                po-export) _filedir po ;;
                xliff-export) _filedir '@(xlf|xliff)' ;;
                csv-export) _filedir csv ;;
                tm-export) _filedir tmx ;;
                preview) _filedir png ;;
                sheet) _filedir '@(png|html|htm)' ;;
                *) _filedir strdef ;;
            esac
            return
            ;;
    esac

    local options="--help"
    case $command in
        check) options+=" --font --json --checks --skip --spell --strict" ;;
        merge) options+=" -o --output" ;;
        merge3) options+=" -o --output --path" ;;
        export) options+=" --font" ;;
        lang) options+=" -o --output" ;;
        preview) options+=" --id --font -o --output --size --scale" ;;
        generate) options+=" -C --directory --no-build" ;;
        po-export) options+=" -o --output --language --template" ;;
        po-import) options+=" -o --output --strict --clear-empty" ;;
        xliff-export) options+=" -o --output --xliff --source-language --target-language --fill-targets" ;;
        xliff-import | csv-import) options+=" -o --output --strict" ;;
        csv-export) options+=" -o --output" ;;
        tm-export) options+=" -o --output --source-language --target-language" ;;
        pretranslate) options+=" --tm --min-score --lang -o --output" ;;
        budget) options+=" --id --block --file --width --lines --remove --list" ;;
        sheet) options+=" --font -o --output --only-findings" ;;
        help)
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
            return
            ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    # The how-manieth file argument this is, for commands whose files differ in type.
    local argument=0
    for ((i = i + 1; i < cword; i++)); do
        case ${words[i]} in
            --font | -C | --directory | --id | --size | --scale | --language | -o | --output | --tm | --min-score | --lang | \
                --xliff | --source-language | --target-language | --checks | --skip | --spell | --block | --width | --lines | --path) ((i++)) ;;
            -*) ;;
            *) ((argument++)) ;;
        esac
    done
    local type=strdef
    case $command in
        verify) type=v5tx ;;
        export) ((argument == 0)) || type=v5tx ;;
        po-import) ((argument == 0)) || type=po ;;
        xliff-import) ((argument == 0)) || type='@(xlf|xliff)' ;;
        csv-import) ((argument == 0)) || type=csv ;;
    esac
    _filedir "$type"
} &&
    complete -F _quorvel_cli quorvel-cli
