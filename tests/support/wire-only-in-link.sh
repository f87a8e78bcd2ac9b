#!/bin/sh
# Only the link's exchange unit touches bytes on the wire: the byte I/O is
# private to RegisterLink and reached through link/wire.h, which no window,
# engine or command includes.
cd "$1" || exit 2
found=$(grep -rl '#include "link/wire.h"' src cli | grep -v -x -e src/link/frames.cpp -e src/link/exchange.cpp -e src/link/wire.h)
if [ -n "$found" ]; then
  echo "the link's byte I/O used outside the exchange unit:"
  echo "$found"
  exit 1
fi
echo "the byte I/O stays in the link"
