#!/usr/bin/env bash
# Writes the seed corpora of the method run's, the attribute requests' and the keyed collection's
# fuzz targets, in their byte formats, with the programs of a clang build (default build-clang):
# - method_run: the runs of catalogue methods in the method tests that the target's bytes can say
#   and that run from them as they ran in their tests (tests/support/method_seeds.h);
# - attrs: the request of every registered item, of its own kind and of another, alone, with its
#   first host call failed, with a value given to a variable, and with values of every kind given
#   to variables;
# - keyed_collection: one pass over the operations, on the made collection and on a list of its own.
# Of the method runs and the requests, libFuzzer's merge keeps those that reach code the others
# do not, the larger first (each band of sizes merged into what the larger ones kept), each under
# a name it had, and of a method none of whose runs it kept, the first run.
# Run from anywhere: tests/fuzz/write_seeds.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build-clang}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The bytes given as numbers.
bytes() {
  local format=""
  for b in "$@"; do format+=$(printf '\\x%02x' "$b"); done
  printf "$format"
}

# Keeps in TARGET's corpus those of the inputs in FOLDER that reach code the others do not.
keep() {
  local target=$1 from=$2 corpus=tests/fuzz/corpus/$1 kept=$work/$1.kept band=$work/$1.band
  mkdir -p "$kept" "$corpus"
  for least in 200 128 80 48 24 0; do
    rm -rf "$band" && mkdir "$band"
    find "$from" -type f -size +"$least"c -exec cp {} "$band/" \;
    "$build/bin/${target}_fuzz" -merge=1 -use_counters=0 -max_len=1024 "$kept" "$band" 2>>"$work/merge.log"
  done
  # The merge names what it keeps by its content's hash: each gets the first name it had back.
  rm -f "$corpus"/*
  (cd "$from" && sha1sum -- *) | sort -s -k1,1 -u > "$work/$target.names"
  for file in "$kept"/*; do
    cp "$file" "$corpus/$(grep -m1 "^$(basename "$file") " "$work/$target.names" | cut -d' ' -f3-)"
  done
  echo "$target: $(ls "$corpus" | wc -l) seeds"
}

mkdir "$work/method_run"
DD_METHOD_SEEDS="$work/method_run" "$build/bin/items_tests" > "$work/items.log" 2>&1 || {
  tail -40 "$work/items.log"
  exit 1
}
keep method_run "$work/method_run"
# Every method has a seed: one whose body others share gets its first run too.
for run in "$work/method_run"/*; do
  method=$(basename "$run")
  method=${method%%.*}
  if ! ls tests/fuzz/corpus/method_run/"$method".* > /dev/null 2>&1; then cp "$run" tests/fuzz/corpus/method_run/; fi
done

# An item by its place in registration order (two bytes), the kind (0: its own), the failure (its
# low bit: a call fails; then the call, from 1, in two bytes), the values (a count, then each the
# variable's place in the catalogue and a value: kind 0, a text, and text 1, "1").
mkdir "$work/attrs"
items=$("$build/bin/ddhost" items | grep -o '"kind"' | wc -l)
# A value of each kind, in turn: a text ("1"), UI1 5, I2 300, I4 100000, R4 4.5, R8 -200, BOOL
# true, a BSTR "abc" (three bytes beyond the typed texts), EMPTY, NULL, the first value offered.
kinds=("0 1" "1 5" "2 44 1" "3 160 134 1 0" "4 0 0 144 64" "5 0 0 0 0 0 0 105 192" "6 1" "7 33 97 98 99" "8" "9"
  "10 0")
for ((i = 0; i < items; ++i)); do
  lo=$((i % 256)) hi=$((i / 256))
  bytes "$lo" "$hi" 0 0 0 0 0 > "$work/attrs/item$i"
  bytes "$lo" "$hi" $((i % 10 + 1)) 0 0 0 0 > "$work/attrs/item$i.kind$((i % 10))"
  bytes "$lo" "$hi" 0 1 0 0 0 > "$work/attrs/item$i.failed"
  bytes "$lo" "$hi" 0 0 0 0 1 "$lo" "$hi" 0 1 > "$work/attrs/item$i.value"
  # Values of every kind to the variables from the item's place on.
  values=()
  for ((k = 0; k < ${#kinds[@]}; ++k)); do
    v=$((i + k))
    read -ra value <<< "${kinds[k]}"
    values+=($((v % 256)) $((v / 256)) "${value[@]}")
  done
  bytes "$lo" "$hi" 0 0 0 0 ${#kinds[@]} "${values[@]}" > "$work/attrs/item$i.values"
done
keep attrs "$work/attrs"

# The first byte: the made collection (0) or a list of its own (1). Then: Add under "a"; Add under
# "A" (refused); Add under "Key1" before position 1; Item by "kEY1"; an enumerator made and two
# items read from it; AddNew under "b"; Remove at position 1; KeyAt 1; Clear; everything compared.
corpus=tests/fuzz/corpus/keyed_collection
mkdir -p "$corpus"
rm -f "$corpus"/*
for subject in 0 1; do
  bytes "$subject" 0 5 2 0 0 0 0 0 0 5 2 1 0 0 0 0 0 5 2 5 1 2 0 0 2 5 0 6 5 6 0 2 10 2 3 1 2 4 2 11 1 12 \
    > "$corpus/pass$subject"
done
echo "keyed_collection: 2 seeds"
