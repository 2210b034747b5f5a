# Sourced by the tests that run the program itself: a copy of the sample
# installation in a folder of the test. The caller sets corvane, mkfdb, root
# (the source folder) and dir (an empty folder of its own, removed by it).

# The sample's databases are opened in-process. One the engine cannot open
# so (the year's, when missing) the client library's default configuration
# offers to a Firebird server on 127.0.0.1:3050, when one listens there (the
# test command starts one for the server tests): that attachment can wait on
# the network for seconds, which looks like the program waiting for its user
# while the engine's handlers are still in. A root of the engine's own here,
# whose configuration names the in-process engine alone, keeps the program
# off any server (a copy: the engine does not find its character sets
# through links). The chart-of-accounts database, the same for every year
# database, is made here too.
amostra_motor() {
  local fbroot
  fbroot=$(dirname "$(dpkg -L firebird3.0-server-core | grep -m1 '/plugins/libEngine12.so$')")
  fbroot=$(dirname "$fbroot")
  mkdir -p "$dir/firebird" "$dir/bases"
  cp -r "$fbroot"/. "$dir/firebird/"
  rm -f "$dir/firebird/firebird.conf"
  {
    cat "$fbroot/firebird.conf"
    echo "Providers = Engine12"
  } > "$dir/firebird/firebird.conf"
  export FIREBIRD="$dir/firebird"
  "$mkfdb" "$dir/bases/TCE_PCASP.FDB" WIN1252 "$root/tests/fixtures/pcasp.sql" "$root/demo/pcasp_data.sql"
}

# amostra_base <name> [extra SQL]: a year database in $dir/bases, the
# sample's plus the SQL
amostra_base() {
  local sql=()
  if [ -n "${2:-}" ]; then
    printf '%s\n' "$2" > "$dir/bases/$1.sql"
    sql=("$dir/bases/$1.sql")
  fi
  "$mkfdb" "$dir/bases/$1.FDB" NONE "$root/tests/fixtures/accounting.sql" "$root/demo/accounting_data.sql" "${sql[@]}"
}

# amostra_instala <folder> <year database | none> [sed script]: the program,
# its configuration (the sample's with the sed script's change), the year
# database (none: no such database) and the chart-of-accounts database in
# <folder>, with a lock folder of the engine's; the program runs as
# <folder>/corvane with FIREBIRD_LOCK=<folder>/lock. The program and the
# chart of accounts, which it only reads, are copied the first time alone.
amostra_instala() {
  local inst=$1
  mkdir -p "$inst/ARQ2024" "$inst/TABDEF" "$inst/lock"
  rm -f "$inst/ARQ2024/Tavrik2024.FDB"
  [ "$2" = none ] || cp "$dir/bases/$2.FDB" "$inst/ARQ2024/Tavrik2024.FDB"
  [ -f "$inst/TABDEF/TCE_PCASP.FDB" ] || cp "$dir/bases/TCE_PCASP.FDB" "$inst/TABDEF/TCE_PCASP.FDB"
  sed -e "s|@DEMO_DIR@|$inst|g" -e "${3:-}" "$root/demo/Tavrik.INI" > "$inst/Tavrik.INI"
  [ -x "$inst/corvane" ] || cp "$corvane" "$inst/corvane"
}

# True once the program of process $1 waits in an event loop: the loop of
# the message or of the main window of the moment under test, since nothing
# before it runs one. The main thread must sleep, in poll where the kernel
# names what it waits for, at two looks in a row (a wait inside an
# attachment is short).
# Reads /proc with the shell alone: it runs ten times a second, beside the
# program, on machines that other work keeps busy.
aguardando() {
  local stat wchan=
  read -r stat 2>/dev/null < "/proc/$1/stat" || return 1
  stat=${stat##*) }
  [ "${stat%% *}" = S ] || return 1
  # no line end there: read says so, and has read the name all the same
  { read -r wchan || :; } 2>/dev/null < "/proc/$1/wchan"
  case $wchan in "" | 0 | *poll*) return 0 ;; *) return 1 ;; esac
}
