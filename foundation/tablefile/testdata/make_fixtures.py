#!/usr/bin/env python3
"""Writes the hand-made table files of this folder byte by byte (run from this folder).

Each file breaks at most one rule of the layout, so a test can name the rule it checks:
  types.dbf           four field types, values at the edges of their conversions
  deleted_record.dbf  three records, the second marked deleted, closed by 0x1A
  extra_byte.dbf      deleted_record.dbf with one more byte after the 0x1A (refused)
  truncated.dbf       the last record cut short (refused)
  bad_version.dbf     version byte 0x83 (refused)
  no_terminator.dbf   descriptors end with the file, no 0x0D (refused)
  short_header.dbf    20 bytes, less than a header (refused)
"""
import struct


def header(count, fields):
    record_length = 1 + sum(length for _, _, length, _ in fields)
    return struct.pack("<BBBBIHH20x", 3, 24, 5, 17, count, 33 + 32 * len(fields), record_length)


def descriptor(name, kind, length, decimals, offset):
    return struct.pack("<10sxcIBB14x", name.encode(), kind.encode(), offset, length, decimals)


def table(fields, records, eof=True):
    out = header(len(records), fields)
    offset = 1
    for name, kind, length, decimals in fields:
        out += descriptor(name, kind, length, decimals, offset)
        offset += length
    out += b"\x0d"
    for deleted, values in records:
        out += b"*" if deleted else b" "
        for (_, _, length, _), value in zip(fields, values):
            raw = value.encode("utf-8")
            assert len(raw) == length, (value, length)
            out += raw
    if eof:
        out += b"\x1a"
    return out


TYPES = [("NAME", "C", 10, 0), ("QTY", "N", 5, 0), ("PRICE", "N", 7, 2), ("WHEN", "D", 8, 0), ("OK", "L", 1, 0)]
TYPE_ROWS = [
    (False, ["  lead    ", "   12", "   3.50", "20240229", "T"]),
    (False, ["          ", "     ", "  -0.25", "19991231", "t"]),
    (False, ["中文    ", "00042", "1234.56", "20231301", "Y"]),
    (False, ["x         ", "  1e3", "       ", "        ", "F"]),
]

SIMPLE = [("NAME", "C", 8, 0), ("QTY", "N", 4, 0)]
SIMPLE_ROWS = [
    (False, ["apple   ", "  12"]),
    (True, ["pear    ", "   7"]),
    (False, ["plum    ", "  -3"]),
]


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


deleted = table(SIMPLE, SIMPLE_ROWS)
write("types.dbf", table(TYPES, TYPE_ROWS))
write("deleted_record.dbf", deleted)
write("extra_byte.dbf", deleted + b"\x1a")
write("truncated.dbf", table(SIMPLE, SIMPLE_ROWS, eof=False)[:-3])
write("bad_version.dbf", b"\x83" + deleted[1:])
write("no_terminator.dbf", deleted[: 32 + 32 * len(SIMPLE)])
write("short_header.dbf", deleted[:20])
