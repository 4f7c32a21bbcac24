#!/usr/bin/env python3
"""Makes content/tables/random_seeds.json, the battle's table of random values.

Run once; the values are then frozen, because recorded battles replay from positions in this
table. Running it again gives the same file byte for byte (no dependence on Python's own
generator, the platform or the time).

Method: SplitMix64 (Steele, Lea and Flood's 64-bit mixing generator) started from the fixed
state SEED. Each value takes the high 32 bits of the next output; an output of 4294967000 or
more (the top 296 of 2^32, beyond the last whole multiple of 1000) is thrown away and the next
one taken, so every value 0..999 is equally likely; the value is the remainder by 1000.
"""
import json
import pathlib

SEED = 0x5EED_2013_0B5E_C0DE
COUNT = 10007  # a prime, so no short battle pattern lines up with the table's wrap-around
MASK64 = (1 << 64) - 1
LIMIT = (1 << 32) // 1000 * 1000  # 4294967000


def splitmix64(state):
    while True:
        state = (state + 0x9E3779B97F4A7C15) & MASK64
        z = state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        yield z ^ (z >> 31)


def make_values():
    values = []
    for word in splitmix64(SEED):
        high = word >> 32
        if high >= LIMIT:
            continue
        values.append(high % 1000)
        if len(values) == COUNT:
            return values


def main():
    values = make_values()
    method = (
        "SplitMix64 from the fixed state 0x5EED20130B5EC0DE; each value is the high 32 bits of the next "
        "output modulo 1000, outputs whose high 32 bits are 4294967000 or more being skipped so that 0..999 "
        f"are equally likely; {COUNT} values. Made once by content/tools/make_random_seeds.py, then frozen."
    )
    rows = [", ".join(str(v) for v in values[i:i + 25]) for i in range(0, len(values), 25)]
    text = '{\n  "method": ' + json.dumps(method) + ',\n  "values": [\n    ' + ",\n    ".join(rows) + "\n  ]\n}\n"
    json.loads(text)
    out = pathlib.Path(__file__).resolve().parent.parent / "tables" / "random_seeds.json"
    out.write_text(text, encoding="utf-8")
    print(f"wrote {out} ({len(values)} values)")


if __name__ == "__main__":
    main()
