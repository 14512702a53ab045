#!/usr/bin/python3
"""Derives the phonetic converter's constant tables and the character lookup table.

Inputs, both from Debian packages:
  * the Unihan readings of the unicode-data package (Unihan_Readings.txt.bz2);
  * ICU (through python3-icu): the GB2312 converter and the collator for "zh".

Outputs, relative to --out (the repository root by default):
  * phonetic/generated/phonetic_tables.cpp   the converter's constant tables
  * resources/data/pinyin.dbf                  the lookup table of the keyed lookup service
  * resources/data/pinyin.dbf.NOTICE           the Unicode licence notice that goes with it

The result depends only on the inputs: running the script twice gives identical files, which
scripts/check-generated relies on. Run it with Debian's interpreter (/usr/bin/python3), which
is the one that sees python3-icu.
"""

import argparse
import bz2
import os
import re
import sys
import unicodedata

import icu

CODE_PAGE = "GB2312"
COLLATION_LOCALE = "zh"
READING_FIELDS = ("kMandarin", "kHanyuPinyin", "kXHC1983", "kHanyuPinlu")
INITIAL_LETTERS = "abcdefghjklmnopqrstwxyz"
SYLLABLE_GROUPS = 396
LEVEL_TWO_COUNT = 3008
KEY_FIELD = "KEY"
VALUE_FIELD = "VALUE"

PERMISSION_NOTICE = """\
Permission is hereby granted, free of charge, to any person obtaining a copy of the Unicode
data files and any associated documentation (the "Data Files") or Unicode software and any
associated documentation (the "Software") to deal in the Data Files or Software without
restriction, including without limitation the rights to use, copy, modify, merge, publish,
distribute, and/or sell copies of the Data Files or Software, and to permit persons to whom the
Data Files or Software are furnished to do so, provided that either (a) this copyright and
permission notice appear with all copies of the Data Files or Software, or (b) this copyright
and permission notice appear in associated Documentation.

THE DATA FILES AND SOFTWARE ARE PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A
PARTICULAR PURPOSE AND NONINFRINGEMENT OF THIRD PARTY RIGHTS. IN NO EVENT SHALL THE COPYRIGHT
HOLDER OR HOLDERS INCLUDED IN THIS NOTICE BE LIABLE FOR ANY CLAIM, OR ANY SPECIAL INDIRECT OR
CONSEQUENTIAL DAMAGES, OR ANY DAMAGES WHATSOEVER RESULTING FROM LOSS OF USE, DATA OR PROFITS,
WHETHER IN AN ACTION OF CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF OR IN
CONNECTION WITH THE USE OR PERFORMANCE OF THE DATA FILES OR SOFTWARE.

Except as contained in this notice, the name of a copyright holder shall not be used in
advertising or otherwise to promote the sale, use or other dealings in these Data Files or
Software without prior written authorization of the copyright holder."""


def fail(message):
    sys.exit("generate.py: " + message)


# ---------------------------------------------------------------------------------------------
# Unihan readings


def toneless(reading):
    """'lǜ' -> 'lv', 'zhōng' -> 'zhong': tone marks dropped, u with diaeresis written v."""
    out = []
    for ch in unicodedata.normalize("NFD", reading.lower()):
        if ch == "\u0308":  # diaeresis: only ever on u in pinyin
            if not out or out[-1] != "u":
                fail("diaeresis on something other than u in %r" % reading)
            out[-1] = "v"
        elif not unicodedata.combining(ch):
            out.append(ch)
    text = "".join(out)
    if not re.fullmatch("[a-z]{1,6}", text):
        fail("unexpected reading %r" % reading)
    return text


def split_readings(field, value):
    if field == "kMandarin":
        return value.split()
    if field == "kHanyuPinyin":  # "10001.010:yī,yí 10002.030:..."
        return [r for entry in value.split() for r in entry.split(":", 1)[1].split(",")]
    if field == "kXHC1983":  # "1351.020:yī 1360.040*:yí"
        return [entry.split(":", 1)[1] for entry in value.split()]
    if field == "kHanyuPinlu":  # "yī(32747) yí(6)"
        return [re.sub(r"\(\d+\)$", "", entry) for entry in value.split()]
    return []


class Unihan:
    def __init__(self, path):
        self.readings = {}  # code point -> {field: [toneless syllable, ...]}
        self.copyright = []
        self.version = None
        self.date = None
        with bz2.open(path, "rt", encoding="utf-8") as stream:
            for line in stream:
                if line.startswith("#"):
                    text = line[1:].strip()
                    if "©" in text or text.startswith("Unicode and the Unicode Logo"):
                        self.copyright.append(text)
                    match = re.match(r"Date: (\d{4})-(\d{2})-(\d{2})", text)
                    if match:
                        self.date = tuple(int(g) for g in match.groups())
                    if text.startswith("Unicode version:"):
                        self.version = text.split(":", 1)[1].strip()
                    continue
                parts = line.rstrip("\n").split("\t")
                if len(parts) != 3 or parts[1] not in READING_FIELDS:
                    continue
                cp = int(parts[0][2:], 16)
                syllables = [toneless(r) for r in split_readings(parts[1], parts[2])]
                self.readings.setdefault(cp, {})[parts[1]] = syllables
        if not self.copyright or not self.version or not self.date:
            fail("no copyright line, version or date in " + path)

    def primary(self, cp):
        """The character's usual reading: the first of kMandarin (or of the next field)."""
        fields = self.readings.get(cp, {})
        for field in READING_FIELDS:
            if fields.get(field):
                return fields[field][0]
        return None

    def candidates(self, cp):
        """Every reading that any of the fields gives the character, without repeats."""
        seen = []
        for field in READING_FIELDS:
            for syllable in self.readings.get(cp, {}).get(field, []):
                if syllable not in seen:
                    seen.append(syllable)
        return seen


# ---------------------------------------------------------------------------------------------
# Code page


def decode_pair(b0, b1):
    text = str(icu.UnicodeString(bytes([b0, b1]), CODE_PAGE))
    if len(text) != 1 or bytes(icu.UnicodeString(text).encode(CODE_PAGE)) != bytes([b0, b1]):
        fail("%s does not map %02X%02X to one character and back" % (CODE_PAGE, b0, b1))
    return ord(text)


def level_one_pairs():
    for b0 in range(0xB0, 0xD8):
        for b1 in range(0xA1, 0xFF):
            if b0 == 0xD7 and b1 > 0xF9:
                return
            yield b0, b1


def level_two_pairs():
    for b0 in range(0xD8, 0xF8):
        for b1 in range(0xA1, 0xFF):
            yield b0, b1


def char_code(b0, b1):
    return b0 * 256 + b1 - 65536


# ---------------------------------------------------------------------------------------------
# Level 1: one syllable per group, groups in the order of the code page


def syllable_order(syllable):
    # Level 1 runs through the syllables alphabetically, with ü beside u (lu, lü, luan, lüe, lun).
    return (syllable.replace("v", "u"), syllable)


def level_one_groups(unihan, chars):
    """Chooses one of each character's readings so that the readings never go back in syllable
    order along the code page. Among such choices it takes the one with the fewest groups, then
    the one that keeps the most characters at their usual reading."""
    INF = (1 << 60, 0)
    layers = []  # per character: {syllable: (cost, previous syllable)}
    previous = {}
    for n, cp in enumerate(chars):
        candidates = sorted(unihan.candidates(cp), key=syllable_order)
        if not candidates:
            fail("U+%04X has no reading" % cp)
        primary = unihan.primary(cp)
        layer = {}
        for syllable in candidates:
            miss = 0 if syllable == primary else 1
            if n == 0:
                layer[syllable] = ((1, miss), None)
                continue
            best, back = INF, None
            for before in sorted(previous, key=syllable_order):
                if syllable_order(before) > syllable_order(syllable):
                    continue
                (groups, misses), _ = previous[before]
                cost = (groups + (before != syllable), misses + miss)
                if cost < best:
                    best, back = cost, before
            if back is not None:
                layer[syllable] = (best, back)
        if not layer:
            fail("no reading of U+%04X keeps level 1 in syllable order" % cp)
        layers.append(layer)
        previous = layer
    syllable = min(previous, key=lambda s: (previous[s][0], syllable_order(s)))
    chosen = []
    for layer in reversed(layers):
        chosen.append(syllable)
        syllable = layer[syllable][1]
    chosen.reverse()
    return chosen


# ---------------------------------------------------------------------------------------------
# Initials: boundaries in the collator's order


def initial_boundaries(collator, chars_with_syllables):
    """Sorts the characters with the collator and cuts the order into the 23 letters where the
    fewest characters get a letter other than their syllable's initial; a boundary is always a
    character whose syllable begins with its own letter. Ties go to the earlier cut."""
    ordered = sorted(chars_with_syllables, key=lambda cs: bytes(collator.getSortKey(chr(cs[0]))))
    letters = [INITIAL_LETTERS.index(s[0]) for _, s in ordered]
    count, k_count = len(ordered), len(INITIAL_LETTERS)
    wrong = [[0] * (count + 1) for _ in range(k_count)]  # wrong[k][i]: letters != k before i
    for k in range(k_count):
        for i in range(count):
            wrong[k][i + 1] = wrong[k][i] + (letters[i] != k)
    INF = 1 << 60
    cost = [[INF] * count for _ in range(k_count)]  # cost with letter k's run starting at i
    back = [[None] * count for _ in range(k_count)]
    if letters[0] != 0:
        fail("the first character in collation order does not begin with a")
    cost[0][0] = 0
    for k in range(1, k_count):
        best, arg = INF, None
        for i in range(1, count):
            j = i - 1
            if cost[k - 1][j] < INF and cost[k - 1][j] - wrong[k - 1][j] < best:
                best, arg = cost[k - 1][j] - wrong[k - 1][j], j
            if arg is not None and letters[i] == k:
                cost[k][i] = best + wrong[k - 1][i]
                back[k][i] = arg
    last = k_count - 1
    total, start = min((cost[last][i] + wrong[last][count] - wrong[last][i], i)
                       for i in range(count) if cost[last][i] < INF)
    cuts = [start]
    for k in range(last, 0, -1):
        cuts.append(back[k][cuts[-1]])
    cuts.reverse()
    return [ordered[i][0] for i in cuts], total


# ---------------------------------------------------------------------------------------------
# Output


def notice_lines(unihan):
    lines = ["Derived from Unihan_Readings.txt of the Unicode Character Database, version %s"
             % unihan.version,
             "(the readings were reduced to toneless syllables and selected; see",
             "tools/phonetic-tables/generate.py). Generated: do not edit.",
             "",
             "UNICODE LICENSE: COPYRIGHT AND PERMISSION NOTICE", ""]
    lines += unihan.copyright + [""] + PERMISSION_NOTICE.split("\n")
    return lines


def cpp_char(cp):
    return "u'\\u%04X'" % cp


def rows(items, per_row, indent="    "):
    out = []
    for i in range(0, len(items), per_row):
        out.append(indent + ", ".join(items[i:i + per_row]) + ",")
    return out


def write_cpp(path, unihan, starts, syllables, l2_chars, l2_spellings, boundaries, mismatches,
              characters):
    out = ["// " + line if line else "//" for line in notice_lines(unihan)]
    out += ["",
            '#include "phonetic/phonetic_data.h"',
            "",
            "namespace kavrin::pova::common::phonetic_data {",
            "",
            "// The character code of the first character of each syllable group of level 1.",
            "const std::int32_t kSyllableStartCodes[kSyllableGroupCount] = {"]
    out += rows([str(c) for c in starts], 11)
    out += ["};", "",
            "// The syllable of each group, parallel to kSyllableStartCodes.",
            "const char* const kSyllables[kSyllableGroupCount] = {"]
    out += rows(['"%s"' % s for s in syllables], 10)
    out += ["};", "",
            "// Every level-2 character, in code-page order; ten to a row, shown at the row's end.",
            "const char16_t kLevelTwoCharacters[kLevelTwoCount] = {"]
    for i in range(0, len(l2_chars), 10):
        chunk = l2_chars[i:i + 10]
        out.append("    " + ", ".join(cpp_char(c) for c in chunk) + ",  // "
                   + "".join(chr(c) for c in chunk))
    out += ["};", "",
            "// The syllable of each level-2 character, parallel to kLevelTwoCharacters.",
            "const char* const kLevelTwoSpellings[kLevelTwoCount] = {"]
    out += rows(['"%s"' % s for s in l2_spellings], 10)
    out += ["};", "",
            "// Where each initial letter begins in the order of the collator for \"%s\":"
            % COLLATION_LOCALE,
            "// " + "".join(chr(c) for c in boundaries),
            "// (%d of the %d characters sort among the characters of another letter than the"
            % (mismatches, characters),
            "// initial of their own syllable).",
            "const char16_t kInitialBoundaryCharacters[kInitialCount] = {"]
    out += rows([cpp_char(c) for c in boundaries], 8)
    out += ["};", "",
            "const char kInitialLetters[kInitialCount] = {"]
    out += rows(["'%s'" % c for c in INITIAL_LETTERS], 12)
    out += ["};", "", "}  // namespace kavrin::pova::common::phonetic_data", ""]
    write_text(path, "\n".join(out))


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_dbf(path, unihan, records):
    """A dBASE III table of two character fields, records sorted by key. The date of last
    update is the Unicode data's own, so that the file does not change from run to run."""
    key_length = max(len(k) for k, _ in records)
    value_length = max(len(v) for _, v in records)
    fields = [(KEY_FIELD, key_length), (VALUE_FIELD, value_length)]
    header_length = 33 + 32 * len(fields)
    record_length = 1 + key_length + value_length
    year, month, day = unihan.date
    data = bytearray()
    data += bytes([3, year % 100, month, day])
    data += len(records).to_bytes(4, "little")
    data += header_length.to_bytes(2, "little")
    data += record_length.to_bytes(2, "little")
    data += bytes(20)
    offset = 1
    for name, length in fields:
        data += name.encode("ascii").ljust(10, b"\0") + b"\0" + b"C"
        data += offset.to_bytes(4, "little") + bytes([length, 0]) + bytes(14)
        offset += length
    data += b"\x0d"
    for key, value in records:
        data += b" " + key.encode("ascii").ljust(key_length) + value.encode("ascii").ljust(value_length)
    data += b"\x1a"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--unihan", default="/usr/share/unicode/Unihan_Readings.txt.bz2")
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                      "..", ".."))
    args = parser.parse_args()
    unihan = Unihan(args.unihan)

    # Level 1: syllable groups.
    l1 = [(char_code(b0, b1), decode_pair(b0, b1)) for b0, b1 in level_one_pairs()]
    chosen = level_one_groups(unihan, [cp for _, cp in l1])
    starts, syllables = [], []
    for (code, _), syllable in zip(l1, chosen):
        if not syllables or syllables[-1] != syllable:
            starts.append(code)
            syllables.append(syllable)
    if len(starts) != SYLLABLE_GROUPS:
        fail("level 1 gives %d syllable groups, not %d" % (len(starts), SYLLABLE_GROUPS))
    if len(set(syllables)) != len(syllables):
        fail("a syllable has two groups")

    # Level 2: each character's usual reading.
    l2_chars = [decode_pair(b0, b1) for b0, b1 in level_two_pairs()]
    l2_spellings = [unihan.primary(cp) for cp in l2_chars]
    if len(l2_chars) != LEVEL_TWO_COUNT or None in l2_spellings:
        fail("level 2 is not %d characters with readings" % LEVEL_TWO_COUNT)

    # Initials, for the collator that the converter uses.
    spelling_of = dict(zip([cp for _, cp in l1], chosen))
    spelling_of.update(zip(l2_chars, l2_spellings))
    collator = icu.Collator.createInstance(icu.Locale(COLLATION_LOCALE))
    boundaries, mismatches = initial_boundaries(collator, sorted(spelling_of.items()))

    write_cpp(os.path.join(args.out, "phonetic", "generated", "phonetic_tables.cpp"), unihan,
              starts, syllables, l2_chars, l2_spellings, boundaries, mismatches, len(spelling_of))

    # The lookup table: every character of the Basic Multilingual Plane that Unihan gives a
    # Mandarin reading, the code page's characters with the converter's own syllables.
    values = {cp: unihan.readings[cp]["kMandarin"][0]
              for cp in unihan.readings
              if cp < 0x10000 and unihan.readings[cp].get("kMandarin")}
    values.update(spelling_of)
    records = [(chr(cp).encode("utf-8").hex().upper(), values[cp]) for cp in sorted(values)]
    write_dbf(os.path.join(args.out, "resources", "data", "pinyin.dbf"), unihan, records)
    write_text(os.path.join(args.out, "resources", "data", "pinyin.dbf.NOTICE"),
               "\n".join(notice_lines(unihan)) + "\n")

    print("generate.py: %d syllable groups, %d level-2 characters, %d lookup records, "
          "%d characters whose initial differs from the collator's" %
          (len(starts), len(l2_chars), len(records), mismatches), file=sys.stderr)


if __name__ == "__main__":
    main()
