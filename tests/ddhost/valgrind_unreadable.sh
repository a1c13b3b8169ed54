#!/bin/sh
# A valgrind that cannot read the debug information of the program it is given, as Debian 12's
# valgrind meets Clang 14's DWARF 5 ("unhandled dwarf2 abbrev form code 0x25").
echo "### unhandled dwarf2 abbrev form code 0x25" >&2
echo "==1== Valgrind: debuginfo reader: Possibly corrupted debuginfo file." >&2
echo "==1== Valgrind: I can't recover.  Giving up.  Sorry." >&2
exit 1
