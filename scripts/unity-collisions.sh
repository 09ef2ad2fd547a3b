#!/usr/bin/env bash
# Looks through a unity build's batches (cmake/FastBuild.cmake) for a name that could change
# meaning when the batch's files share one translation unit: a function with internal linkage
# (in an anonymous namespace, or static) that another file of the same batch defines too, or that
# a project header declares which another file of the batch includes and this one does not.
# Compiled alone, the file sees only its own function; in the batch, a call may pick the other one
# without a word from the compiler. Types and constants of the same name are listed as well: they
# fail to compile, and the list names them all at once.
# Prints each such name with its files and exits 1; exits 0 when there is none.
#
#   scripts/unity-collisions.sh BUILD_DIR
#
# The sources are read as clang-format lays them out: declarations at a namespace's top level
# start in column 0, an anonymous namespace closes with "}  // namespace".
set -euo pipefail
dir=$(realpath "${1:?usage: $0 BUILD_DIR}")
cd "$(dirname "$0")/.."

# The name of each free function a line declares or defines at column 0: a type, then the name
# and its opening parenthesis; not a method (Class::Name), an operator or an initializer.
read -r -d '' functionNames <<'AWK' || true
function Name(line,    head) {
    if (line !~ /^[A-Za-z_]/ || line ~ /^(struct|class|enum|union|using|namespace|template|typedef|return|extern "C") /)
        return ""
    head = line
    sub(/\(.*/, "", head)
    if (head == line || head ~ /[=:]/ || head !~ /[ *&][A-Za-z_][A-Za-z0-9_]*$/)
        return ""
    sub(/.*[ *&]/, "", head)
    return head == "operator" ? "" : head
}
AWK

# FILE NAME kind, kind being "internal" or "header", for the sources and headers named on stdin.
Declarations() {
    local file
    while read -r file; do
        awk -v file="$file" "$functionNames"'
            /^namespace \{/ { anon = 1; next }
            anon && /^\}  \/\/ namespace/ { anon = 0; next }
            {
                name = Name($0)
                # Types and constants of an anonymous namespace too.
                if (name == "" && anon && match($0, /^(struct|class|enum class|enum) [A-Za-z_][A-Za-z0-9_]*/))
                    name = substr($0, RSTART, RLENGTH)
                if (name == "" && anon && match($0, /^(static )?(constexpr|const|constinit)[^=({]* k[A-Z][A-Za-z0-9_]*(\[[^]]*\])? ?[={]/)) {
                    name = substr($0, RSTART, RLENGTH)
                    sub(/(\[[^]]*\])? ?[={]$/, "", name)
                    sub(/.* /, "", name)
                }
                if (name == "") next
                sub(/^(struct|class|enum class|enum) /, "", name)
                if (file ~ /\.h$/) print file, name, "header"
                else if (anon || $0 ~ /^static /) print file, name, "internal"
            }' "$file"
    done
}

# The batches the build compiles (a folder configured again may keep batches it no longer uses).
batches=$(sed -n 's|^ *"file": "\(.*/Unity/unity_[0-9]*_cxx\.cxx\)",*$|\1|p' \
              "$dir/compile_commands.json" 2>/dev/null | sort -u)
if [ -z "$batches" ]; then
    echo "unity-collisions: no unity batches under $dir (ZELVO_UNITY_BUILD off?)"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find src tests -name '*.h' | Declarations >"$work/headers"

found=0
for batch in $batches; do
    sed -n 's/^#include "\(.*\)"$/\1/p' "$batch" >"$work/files"
    # Relative paths, as the headers list has them.
    sed -i "s|^$PWD/||" "$work/files"
    Declarations <"$work/files" >"$work/internal"
    # The project headers the batch's files include.
    sed -n 's/^#include "\(.*\)"$/\1/p' $(cat "$work/files") | sort -u >"$work/included"
    while read -r file name _; do
        others=$(awk -v f="$file" -v n="$name" '$1 != f && $2 == n { print $1 }' "$work/internal" |
                     sort -u | tr '\n' ' ')
        # A header's function is in the file's sight anyway when the file includes that header.
        while read -r header; do
            include=${header#src/}
            include=${include#tests/}
            grep -q "^#include \"$include\"" "$file" || others+="$header "
        done < <(awk -v n="$name" 'FILENAME == ARGV[1] { included["src/" $1]; included["tests/" $1]; next }
                                   $2 == n && $1 in included { print $1 }' \
                     "$work/included" "$work/headers" | sort -u)
        if [ -n "$others" ]; then
            echo "unity-collisions: $name, internal to $file, is also in ${others% } (batch $batch)"
            found=1
        fi
    done < <(sort -u "$work/internal")
done
exit "$found"
