# The language in a real terminal: the locale of the environment chooses it
# as gettext's rules say, whether or not that locale was ever generated on
# the machine (the game finds its catalogue by the name alone). An English
# locale gives the English menu and quit question, answered with y; a Slovak
# one, C.UTF-8 and C give the original, answered with a.
source "$(dirname "$0")/tmux.bash" "$1"

#   name   env                              menu line          quit question                   yes
cases=(
    "en    LANG=en_US.UTF-8                 |T - Telephone     |Do you want to quit ? (y/n)    |y"
    "sk    LANG=sk_SK.UTF-8                 |T - Telefonovat   |Chces naozaj skoncit ? (a/n)   |a"
    "cutf  LANG=C.UTF-8                     |T - Telefonovat   |Chces naozaj skoncit ? (a/n)   |a"
    "c     LANG=C                           |T - Telefonovat   |Chces naozaj skoncit ? (a/n)   |a"
    "lang  LANG=C.UTF-8 LANGUAGE=en         |T - Telephone     |Do you want to quit ? (y/n)    |y"
    "flag  LANG=en_US.UTF-8 --lang sk       |T - Telefonovat   |Chces naozaj skoncit ? (a/n)   |a"
)
trim() { sed 's/[[:space:]]*$//' <<<"$1"; }
for c in "${cases[@]}"; do
    IFS='|' read -r head menu question yes <<<"$c"
    read -r name envs <<<"$head"
    menu=$(trim "$menu")
    question=$(trim "$question")
    args=(--mute)
    if [[ $envs == *--lang* ]]; then
        args+=(--lang "${envs##*--lang }")
        envs=${envs%% --lang*}
    fi
    # shellcheck disable=SC2086
    start "$name" 80 24 TERM=screen-256color $envs -- "${args[@]}"
    wait_for "KALMIR" "$name: no introduction"
    keys " "
    wait_for "$menu" "$name ($envs ${args[*]}): the menu does not read '$menu'"
    keys Escape
    wait_for "$question" "$name: the quit question does not read '$question'"
    keys "$yes"
    wait_file "$TDIR/$name/rc" "$name: '$yes' does not quit"
    [ "$(cat "$TDIR/$name/rc")" = 0 ] || fail "$name: exit status $(cat "$TDIR/$name/rc")"
    pass "$name ($envs ${args[*]}): '$menu', '$question', quits with $yes"
done
