#!/usr/bin/env bash
# The include rule of the source tree: every include points down the layers
#   platform < core < render < assets < scene < project < play < blueprint < editor < app
# so a file's folder tells what it may use. A file under src/X may include
# headers of X and of every folder below it, never of a folder above. Outside
# src/platform only the standard library (and the compiler's vector
# intrinsics) may be included with angle brackets: SDL, FreeType and the
# system's own headers stay behind the platform interface.
# Prints every offending line and exits with 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(platform core render assets scene project play blueprint editor app)
rank_of() {
  local i
  for i in "${!layers[@]}"; do
    if [ "${layers[$i]}" = "$1" ]; then echo "$i"; return; fi
  done
  echo -1
}

standard='algorithm|any|array|atomic|bit|bitset|cassert|cctype|cerrno|cfloat|charconv|chrono|cinttypes|climits|clocale|cmath|compare|complex|concepts|condition_variable|cstdarg|cstddef|cstdint|cstdio|cstdlib|cstring|ctime|cwchar|cwctype|deque|exception|execution|filesystem|format|forward_list|fstream|functional|future|initializer_list|iomanip|ios|iosfwd|iostream|istream|iterator|limits|list|locale|map|memory|memory_resource|mutex|new|numbers|numeric|optional|ostream|queue|random|ranges|ratio|regex|scoped_allocator|semaphore|set|shared_mutex|source_location|span|sstream|stack|stdexcept|stop_token|streambuf|string|string_view|system_error|thread|tuple|type_traits|typeindex|typeinfo|unordered_map|unordered_set|utility|valarray|variant|vector|version|emmintrin.h|xmmintrin.h|pmmintrin.h|smmintrin.h|immintrin.h'

failures=0
while IFS= read -r file; do
  rel=${file#src/}
  folder=${rel%%/*}
  [ "$folder" = "$rel" ] && folder=app-top   # src/main.cpp stands above app
  if [ "$folder" = app-top ]; then own=${#layers[@]}; else own=$(rank_of "$folder"); fi
  if [ "$own" -lt 0 ]; then
    echo "$file: folder '$folder' is not one of the layers"
    failures=$((failures + 1))
    continue
  fi
  while IFS= read -r hit; do
    line=${hit%%:*}
    text=${hit#*:}
    if [[ $text =~ \#include[[:space:]]*\"([^\"/]+)/ ]]; then
      target=$(rank_of "${BASH_REMATCH[1]}")
      if [ "$target" -lt 0 ] || [ "$target" -gt "$own" ]; then
        echo "$file:$line: includes upward: $text"
        failures=$((failures + 1))
      fi
    elif [[ $text =~ \#include[[:space:]]*\<([^\>]+)\> ]] && [ "$folder" != platform ]; then
      if ! [[ ${BASH_REMATCH[1]} =~ ^($standard)$ ]]; then
        echo "$file:$line: system header outside src/platform: $text"
        failures=$((failures + 1))
      fi
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) break the layering"
  exit 1
fi
echo "check-layers: every include points down"
