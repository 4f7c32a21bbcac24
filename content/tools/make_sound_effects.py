#!/usr/bin/env python3
"""Makes the effect sounds under content/audio/effects as 16-bit mono WAV: the interface's tap
and coin chime, three melee clashes and the long-range attack's bow release.

All are synthesised here (sine partials, envelopes, seeded noise, a plucked string), so no
recorded sound is needed; running the script again gives the same files byte for byte. Attack
sounds stay short: the effect player drops every sound asked for while one is playing.
"""
import math
import pathlib
import random
import struct

RATE = 44100
OUT = pathlib.Path(__file__).resolve().parent.parent / "audio" / "effects"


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


def lowpass(samples, cutoff):
    """One-pole low-pass: enough to turn white noise into a dull thud or a soft rush."""
    a = math.exp(-2 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for x in samples:
        y = (1 - a) * x + a * y
        out.append(y)
    return out


def clash(seed, partials, ring, thump):
    """Blade on blade or on a shield rim: inharmonic ringing partials over a noise crack and a
    low body thump. `ring` is the ringing's decay rate, `thump` the body's pitch."""
    noise = random.Random(seed)
    length = int(RATE * 0.32)
    crack = lowpass([noise.random() * 2 - 1 for _ in range(length)], 5200.0)
    out = []
    for i in range(length):
        t = i / RATE
        metal = sum(math.sin(2 * math.pi * f * t + k) * g for k, (f, g) in enumerate(partials))
        metal *= math.exp(-t * ring)
        body = math.sin(2 * math.pi * thump * t) * math.exp(-t * 38.0) * 0.6
        hit = crack[i] * math.exp(-t * 55.0) * 1.4
        attack = min(1.0, i / (RATE * 0.001))
        out.append((metal * 0.35 + body + hit) * attack * 0.6)
    return out


def melee_1():
    return clash(11, [(2113.0, 1.0), (3351.0, 0.7), (4787.0, 0.45), (6102.0, 0.3)], 16.0, 140.0)


def melee_2():
    return clash(23, [(1780.0, 1.0), (2671.0, 0.8), (4010.0, 0.5), (5523.0, 0.25)], 20.0, 120.0)


def melee_3():
    """A duller blow on wood and leather: less ring, more body."""
    return clash(37, [(1240.0, 0.5), (1985.0, 0.35), (3090.0, 0.2)], 34.0, 95.0)


def long_range():
    """A bow's release: a plucked low string (Karplus-Strong) and the rush of the shaft leaving."""
    noise = random.Random(41)
    length = int(RATE * 0.34)
    period = int(RATE / 98.0)
    string = [noise.random() * 2 - 1 for _ in range(period)]
    pluck = []
    for i in range(length):
        a = string[i % period]
        b = string[(i + 1) % period]
        string[i % period] = (a + b) * 0.5 * 0.996
        pluck.append(a)
    rush = lowpass([noise.random() * 2 - 1 for _ in range(length)], 2600.0)
    out = []
    for i in range(length):
        t = i / RATE
        twang = pluck[i] * math.exp(-t * 18.0)
        swell = math.sin(math.pi * min(1.0, t / 0.3)) ** 2
        attack = min(1.0, i / (RATE * 0.002))
        out.append((twang * 0.7 + rush[i] * swell * 1.6) * attack * 0.7)
    return out


def normalised(samples, peak=0.85):
    top = max(abs(s) for s in samples)
    return [s * peak / top for s in samples] if top > 0 else samples


def main():
    for name, make in (("Tap", tap), ("Coins", coins), ("Melee_1", melee_1), ("Melee_2", melee_2),
                       ("Melee_3", melee_3), ("LongRange", long_range)):
        path = OUT / f"{name}.wav"
        samples = make()
        write_wav(path, samples if name in ("Tap", "Coins") else normalised(samples))
        print(path)


if __name__ == "__main__":
    main()
