# bash completion for orlivan, orlivan-reg and orlivan-ctl. Installed once under each
# command's name, so that bash-completion finds it for any of the three.

_orlivan_words() {  # the words that may complete the current one
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "${COMP_WORDS[COMP_CWORD]}")
}

_orlivan_files() {  # directories only with "-d"
    mapfile -t COMPREPLY < <(compgen "${1:--f}" -- "${COMP_WORDS[COMP_CWORD]}")
    compopt -o filenames 2>/dev/null
}

_orlivan_keys="softleft softright talk end home back action up down left right star hash
volup voldown record jog 0 1 2 3 4 5 6 7 8 9"

_orlivan() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        --device) _orlivan_files -d; return ;;
        --script | --events | --capture) _orlivan_files; return ;;
        --screen) _orlivan_words "176x220 240x320 320x240"; return ;;
        --os | --clock | --from | --days | --since) COMPREPLY=(); return ;;
    esac
    if [[ ${COMP_WORDS[1]} == agenda && $COMP_CWORD -gt 1 ]]; then
        _orlivan_words "--device --from --days --json --help"
        return
    fi
    if [[ ${COMP_WORDS[1]} == history && $COMP_CWORD -gt 1 ]]; then
        _orlivan_words "--device --since --json --help"
        return
    fi
    # The host options end at the first other word: the rest is the program's.
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --device | --screen | --os | --clock | --script | --events | --capture) ((i++)) ;;
            -*) ;;
            *) COMPREPLY=(); return ;;
        esac
    done
    if [[ $cur == -* ]]; then
        _orlivan_words "--device --screen --pocketpc --os --headless --clock --script --events --capture --help --version"
    elif [[ $COMP_CWORD -eq 1 ]]; then
        _orlivan_words "agenda history"
    fi
}

_orlivan_reg() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        --device) _orlivan_files -d; return ;;
        /t | /T) _orlivan_words "REG_SZ REG_DWORD REG_EXPAND_SZ REG_MULTI_SZ REG_BINARY REG_NONE REG_DWORD_BIG_ENDIAN REG_LINK"; return ;;
        import) _orlivan_files; return ;;
    esac
    local i command=
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --device) ((i++)) ;;
            query | add | delete | export | import) command=${COMP_WORDS[i]}; break ;;
        esac
    done
    case $command in
        "") _orlivan_words "query add delete export import help --device --help --version" ;;
        query) _orlivan_words "/v /ve /s" ;;
        add) _orlivan_words "/v /ve /t /d /f" ;;
        delete) _orlivan_words "/v /ve /va /f" ;;
        export) [[ $cur == /* ]] && _orlivan_words "/y" || _orlivan_files ;;
        import) _orlivan_files ;;
    esac
}

_orlivan_ctl() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    if [[ $prev == --device ]]; then
        _orlivan_files -d
        return
    fi
    local i command=
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --device) ((i++)) ;;
            -*) ;;
            *) command=${COMP_WORDS[i]}; break ;;
        esac
    done
    case $command in
        "") _orlivan_words "key keydown keyup time screenshot windows run wait status events help --device --help --version" ;;
        key) _orlivan_words "$_orlivan_keys" ;;
        keydown | keyup) [[ $prev == "$command" ]] && _orlivan_words "$_orlivan_keys" ;;
        events) [[ $prev == events ]] && _orlivan_words "--follow" ;;
        screenshot | windows) [[ $prev == "$command" ]] && _orlivan_files ;;
        *) COMPREPLY=() ;;
    esac
}

complete -F _orlivan orlivan
complete -F _orlivan_reg orlivan-reg
complete -F _orlivan_ctl orlivan-ctl
