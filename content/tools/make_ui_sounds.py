#!/usr/bin/env python3
"""Makes the interface sounds under content/audio: a tap and a coin chime, as 16-bit mono WAV.

Both are synthesised here (sine partials, envelopes, a seeded noise burst), so no recorded
sound is needed; running the script again gives the same files byte for byte.
"""
import math
import pathlib
import random
import struct

RATE = 44100
OUT = pathlib.Path(__file__).resolve().parent.parent / "audio"


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + data)


def tap():
    """A soft wooden click: a falling sine with a fast decay and a short noise transient."""
    noise = random.Random(7)
    length = int(RATE * 0.07)
    out = []
    phase = 0.0
    for i in range(length):
        t = i / RATE
        freq = 1500.0 * math.exp(-t * 30.0) + 520.0
        phase += 2 * math.pi * freq / RATE
        body = math.sin(phase) * math.exp(-t * 70.0)
        click = (noise.random() * 2 - 1) * math.exp(-t * 900.0) * 0.35
        attack = min(1.0, i / (RATE * 0.0015))
        out.append((body * 0.55 + click) * attack)
    return out


def coins():
    """A bright two-note chime for earned currency."""
    length = int(RATE * 0.45)
    notes = [(1318.5, 0.0), (1975.5, 0.09)]  # E6, then B6
    out = []
    for i in range(length):
        t = i / RATE
        s = 0.0
        for freq, start in notes:
            if t < start:
                continue
            u = t - start
            env = math.exp(-u * 9.0) * min(1.0, u / 0.002)
            s += (math.sin(2 * math.pi * freq * u) + 0.3 * math.sin(2 * math.pi * freq * 2.01 * u)) * env
        out.append(s * 0.32)
    return out


def main():
    for name, make in (("Tap", tap), ("Coins", coins)):
        path = OUT / f"{name}.wav"
        write_wav(path, make())
        print(path)


if __name__ == "__main__":
    main()
