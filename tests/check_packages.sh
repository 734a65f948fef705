#!/usr/bin/env bash
# Every program that the scripts, the CMake files and the tests call must
# come from a package of the project's lists (tools/debian-packages*.txt) or
# from one that every Debian install has (priority required, or essential):
# a program installed by hand on a developer's machine would otherwise pass
# here and fail on a bare one.
#   check_packages.sh SOURCE_DIR [FILE...]
# With FILEs, only those are read; KV_PACKAGE_LISTS (a list of files) stands
# in for the lists of tools/ (the check's own test plants a fault with both).
#
# A program's name is taken where a command stands: in shell, the first
# word of each command (after assignments, env, exec, command -v, timeout,
# xvfb-run and the like); in CMake, the word after COMMAND and the names
# given to find_program; in C++ and JavaScript, the first word of a string
# that is a command line. A name counts when it is a program on this
# machine; one that is not installed here is named and left for the machine
# where its list has been installed.
set -u
src=$1
shift
cd "$src" || exit 2

if [[ -n ${KV_PACKAGE_LISTS:-} ]]; then
  read -r -a lists <<<"$KV_PACKAGE_LISTS"
else
  lists=(tools/debian-packages*.txt)
fi
declare -A listed=()
for list in "${lists[@]}"; do
  while read -r pkg _; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    listed[$pkg]=1
  done <"$list"
done

# What the listed packages bring with them (clang-format brings
# clang-format-14): the installed packages their dependencies reach.
while read -r pkg; do listed[$pkg]=1; done < <(
  dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Depends}, ${Pre-Depends}\n' 2>/dev/null |
    awk -F'|' -v roots="${!listed[*]}" '
      $1 ~ /^ii/ { deps[$2] = $3 }
      END {
        n = split(roots, queue, " ")
        for (i = 1; i <= n; i++) seen[queue[i]] = 1
        for (i = 1; i <= n; i++) {
          if (!(queue[i] in deps)) continue
          m = split(deps[queue[i]], alts, /[,|]/)
          for (j = 1; j <= m; j++) {
            d = alts[j]; sub(/^ +/, "", d); sub(/[ :(].*$/, "", d)
            if (d != "" && !(d in seen)) { seen[d] = 1; queue[++n] = d }
          }
        }
        for (p in seen) print p
      }')

if [[ $# -gt 0 ]]; then
  files=("$@")
else
  mapfile -t files < <(
    {
      echo dev.sh
      echo .ci/run
      find tools cmake tests bench -type f \( -name '*.sh' -o -name '*.cmake' -o -name CMakeLists.txt \
        -o -name '*.cpp' -o -name '*.h' -o -name '*.js' -o ! -name '*.*' \) -not -path '*/node_modules/*'
      find . -name CMakeLists.txt -not -path './build*' -not -path '*/node_modules/*'
    } | sed 's|^\./||' | grep -vx tests/check_packages.sh | sort -u
  )
fi

# Words that lead into a command rather than being one.
prefix_words=" if then else elif do while until ! time exec command sudo nice env timeout xvfb-run "

shell_commands() {  # the first word of each command of a shell script
  # Comments, continued lines, here-documents, the patterns of a case,
  # quoted text (but for the commands in it) and arithmetic go first.
  sed -e 's/^[[:space:]]*#.*$//' -e 's/[[:space:]]#.*$//' "$1" |
    perl -0pe '
      s/\\\n/ /g;
      s/<<-?\s*\x27?(\w+)\x27?(.*?)\n.*?^\s*\1$/$2/gms;
      s/^\s*[^()\s]+(\s*\|\s*[^()\s]+)*\)//gm;
      s/\x27[^\x27]*\x27//g;
      s{"((?:[^"\\]|\\.)*)"}{"\$q " . join(" ; ", $1 =~ m/\$\(([^()"]*)\)?/g)}ge;
      s/\$?\(\((?:[^()]|(\((?:[^()]|(?1))*\)))*\)\)//g;
      s/\$\{[^}]*\}/\$v/g' |
    sed -e 's/\$(/\n/g' -e 's/`/\n/g' -e 's/&&/\n/g' -e 's/||/\n/g' \
      -e 's/[|;({]/\n/g' |
    while read -r -a words; do
      local i=0 n=${#words[@]}
      while ((i < n)); do
        local w=${words[i]}
        if [[ $w == *=* && $w != -* && $w != =* ]]; then ((i++)); continue; fi
        if [[ $prefix_words == *" $w "* ]]; then
          ((i++))
          # the options of the prefix, and timeout's duration
          while ((i < n)) && [[ ${words[i]} == -* || ${words[i]} =~ ^[0-9.]+[smh]?$ ]]; do
            [[ ${words[i]} == -u || ${words[i]} == -s ]] && ((i++))
            ((i++))
          done
          continue
        fi
        # A prefix in a variable ($sudo): the program follows it.
        if [[ $w == \$* ]]; then
          ((i++))
          ((i < n)) && echo "${words[i]} after-variable"
          break
        fi
        echo "$w"
        break
      done
    done
}

cmake_commands() {  # COMMAND's word and find_program's names
  sed -e 's/#.*$//' "$1" | tr -s ' \t()' '\n\n\n\n' | awk '
    after_command { print; after_command = 0; next }
    $0 == "COMMAND" { after_command = 1; next }
    $0 == "find_program" { in_find = 1; skip_var = 1; next }
    in_find && skip_var { skip_var = 0; next }
    in_find && ($0 ~ /^[A-Z_]+$/) { if ($0 != "NAMES") in_find = 0; next }
    in_find { print }
  '
}

# C++ and JavaScript that start programs (or include what does): the first
# word of each string.
starts_programs() {
  grep -qE 'popen|posix_spawn|std::system\(|exec[lv]p|child_process' "$1" && return 0
  local header
  for header in $(grep -oE '#include "u[A-Za-z0-9]+\.h"' "$1" | grep -oE 'u[A-Za-z0-9]+\.h'); do
    for h in tests/*/"$header" tests/"$header"; do
      [[ -f $h ]] && grep -qE 'popen|posix_spawn|std::system\(|exec[lv]p' "$h" && return 0
    done
  done
  return 1
}

string_commands() {
  starts_programs "$1" || return 0
  grep -oE "[\"'][A-Za-z][A-Za-z0-9_.+-]*[ \"']" "$1" | sed -E "s/^[\"']//; s/[ \"']$//"
  grep -oE '(command -v|timeout [0-9.]+) [A-Za-z][A-Za-z0-9_.+-]*' "$1" | sed -E 's/^(command -v|timeout [0-9.]+) //'
}

names_in() {
  local f=$1
  case $f in
    *.cmake | */CMakeLists.txt | CMakeLists.txt) cmake_commands "$f" ;;
    *.cpp | *.h | *.js) string_commands "$f" ;;
    *)
      if [[ $f == *.sh || $f == dev.sh || $f == .ci/run ]] || head -1 "$f" | grep -qE '^#!.*(ba)?sh'; then
        shell_commands "$f"
      fi
      ;;
  esac
}

# The package that holds a path, under either name of a merged /usr.
owner() {
  local path=$1 alt pkg
  pkg=$(dpkg -S "$path" 2>/dev/null | grep -v '^diversion' | head -1) || pkg=
  if [[ -z $pkg ]]; then
    case $path in
      /usr/*) alt=${path#/usr} ;;
      *) alt=/usr$path ;;
    esac
    pkg=$(dpkg -S "$alt" 2>/dev/null | grep -v '^diversion' | head -1) || pkg=
  fi
  [[ -n $pkg ]] && echo "${pkg%%:*}" | sed 's/,.*//'
}

declare -A seen=() where=() quiet=()
for f in "${files[@]}"; do
  [[ -f $f ]] || continue
  while read -r name how; do
    [[ $how == after-variable ]] && quiet[$name]=1
    [[ $name =~ ^[A-Za-z][A-Za-z0-9_.+-]*$ ]] || continue
    [[ -n ${seen[$name]:-} ]] && continue
    seen[$name]=1
    where[$name]=$f
  done < <(names_in "$f")
done

failed=0
checked=0
absent=()
for name in $(printf '%s\n' "${!seen[@]}" | sort); do
  [[ $(type -t "$name") == file ]] || {
    # Not a program here: a shell word, a function of the script, a target
    # of the build, or a program of a list not installed on this machine.
    # Those of a script, which it does not define itself, are named.
    f=${where[$name]}
    if [[ -z $(type -t "$name") && -z ${quiet[$name]:-} && $f != *.cpp && $f != *.h && $f != *.js && $f != *CMake* ]] &&
      ! grep -qE "^[[:space:]]*$name[[:space:]]*\(\)" "$f"; then
      absent+=("$name")
    fi
    continue
  }
  path=$(type -P "$name")
  # Programs of the build itself, or beside the scripts, are ours.
  case $(realpath -m "$path") in "$PWD"/* | "$(realpath -m "$src")"/*) continue ;; esac
  pkg=$(owner "$path")
  if [[ -z $pkg ]]; then
    pkg=$(owner "$(realpath "$path")")
  fi
  if [[ -z $pkg ]]; then
    echo "FAIL: $name (${where[$name]}) is $path, which no package installed"
    failed=1
    continue
  fi
  checked=$((checked + 1))
  [[ -n ${KV_CHECK_VERBOSE:-} ]] && echo "$name: $pkg (${where[$name]})"
  [[ -n ${listed[$pkg]:-} ]] && continue
  read -r priority essential < <(dpkg-query -W -f='${Priority} ${Essential}\n' "$pkg" 2>/dev/null)
  [[ ${priority:-} == required || ${essential:-} == yes ]] && continue
  echo "FAIL: $name (called in ${where[$name]}) comes from the package $pkg, which no package list installs"
  failed=1
done

[[ ${#absent[@]} -gt 0 ]] && echo "not on this machine, checked where their list is installed: ${absent[*]}"
[[ $failed -eq 0 ]] && echo "every one of the $checked programs called comes from a listed or essential package"
exit $failed
