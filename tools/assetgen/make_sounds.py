#!/usr/bin/env python3
"""Synthesises the game's nine wave files (python3 standard library only).

Ball sounds (normal, up, down) are 16-bit mono at 11025 Hz: the game replays them at a
frequency in Hz, 11025 meaning the recorded speed. Effects are 16-bit mono at 22050 Hz.
A fixed random seed makes every run give the same bytes.

usage: make_sounds.py OUTDIR
"""
import math
import os
import random
import struct
import sys
import wave

BALL_RATE = 11025
EFFECT_RATE = 22050


class Biquad:
    """RBJ cookbook filter, direct form I."""

    def __init__(self, kind, freq, q, rate):
        w = 2 * math.pi * freq / rate
        alpha = math.sin(w) / (2 * q)
        cw = math.cos(w)
        if kind == "lowpass":
            b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
        elif kind == "highpass":
            b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        else:  # band-pass, 0 dB peak
            b = [alpha, 0.0, -alpha]
        a0 = 1 + alpha
        self.b = [x / a0 for x in b]
        self.a = [-2 * cw / a0, (1 - alpha) / a0]
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def __call__(self, x):
        y = self.b[0] * x + self.b[1] * self.x1 + self.b[2] * self.x2 - self.a[0] * self.y1 - self.a[1] * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def envelope(t, attack, decay_time, length):
    """Quick rise, exponential fall, and a short fade at the very end."""
    rise = min(1.0, t / attack) if attack > 0 else 1.0
    fade = min(1.0, (length - t) / 0.02)
    return rise * math.exp(-t / decay_time) * max(0.0, fade)


def normalise(samples, peak=0.85):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def write(path, samples, rate):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def ball(rng, sweep):
    """The ball cutting the air: a hum that follows `sweep` (+1 up, -1 down, 0 steady) in a whoosh."""
    length = 1.4
    n = int(length * BALL_RATE)
    band = Biquad("bandpass", 900, 1.2, BALL_RATE)
    low = Biquad("lowpass", 2500, 0.7, BALL_RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / BALL_RATE
        u = t / length
        freq = 330 * (2 ** (sweep * 1.2 * u)) * (1 + 0.02 * math.sin(2 * math.pi * 7 * t))
        phase += 2 * math.pi * freq / BALL_RATE
        hum = math.sin(phase) + 0.35 * math.sin(2 * phase) + 0.15 * math.sin(3 * phase)
        air = band(rng.uniform(-1, 1)) * 2.2
        swell = math.sin(math.pi * min(1.0, u * 1.15)) ** 0.7
        out.append(low(0.55 * hum + air) * swell)
    return normalise(out, 0.7)


def swing(rng):
    """Bat through the air: noise whose band sweeps down, over a quarter second."""
    length = 0.3
    n = int(length * EFFECT_RATE)
    out = []
    filt = None
    for i in range(n):
        t = i / EFFECT_RATE
        if i % 64 == 0:
            centre = 2600 * (1 - t / length) + 500
            state = (filt.x1, filt.x2, filt.y1, filt.y2) if filt else (0.0, 0.0, 0.0, 0.0)
            filt = Biquad("bandpass", centre, 2.0, EFFECT_RATE)
            filt.x1, filt.x2, filt.y1, filt.y2 = state
        shape = math.sin(math.pi * t / length) ** 2
        out.append(filt(rng.uniform(-1, 1)) * shape)
    return normalise(out, 0.8)


def strike(rng, partials, ring, crack, length):
    """A bat meeting the ball: a noisy crack followed by ringing partials (Hz, level)."""
    n = int(length * EFFECT_RATE)
    hp = Biquad("highpass", 800, 0.7, EFFECT_RATE)
    out = []
    for i in range(n):
        t = i / EFFECT_RATE
        tone = sum(level * math.sin(2 * math.pi * f * t) * math.exp(-t / (ring * (1 - k * 0.15)))
                   for k, (f, level) in enumerate(partials))
        noise = hp(rng.uniform(-1, 1)) * math.exp(-t / crack)
        out.append((tone + 1.4 * noise) * min(1.0, t / 0.001) * max(0.0, min(1.0, (length - t) / 0.03)))
    return normalise(out, 0.9)


def homerun(rng):
    # カキーン: a bright metallic ring that lasts, then a rising sparkle.
    base = strike(rng, [(1760, 1.0), (2640, 0.6), (3950, 0.45), (5280, 0.25)], 0.35, 0.012, 1.3)
    for i in range(len(base)):
        t = i / EFFECT_RATE
        if t > 0.25:
            u = t - 0.25
            f = 880 * 2 ** (u * 2.2)
            base[i] += 0.18 * math.sin(2 * math.pi * f * u) * math.exp(-u / 0.35) * min(1.0, u / 0.05)
    return normalise(base, 0.9)


def hebo(rng):
    """A weak hit: a dull pop and a comic falling 'boing'."""
    length = 0.55
    n = int(length * EFFECT_RATE)
    lp = Biquad("lowpass", 1200, 0.7, EFFECT_RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / EFFECT_RATE
        pop = lp(rng.uniform(-1, 1)) * math.exp(-t / 0.01) * 2.5
        f = 520 * 2 ** (-t * 3.2) * (1 + 0.06 * math.sin(2 * math.pi * 18 * t))
        phase += 2 * math.pi * f / EFFECT_RATE
        boing = (math.sin(phase) + 0.3 * math.sin(2 * phase)) * envelope(t, 0.01, 0.22, length)
        out.append(pop + 0.8 * boing)
    return normalise(out, 0.85)


def kansei(rng):
    """A crowd cheering: many voices on vowel formants, claps and a whistle, swelling then fading."""
    length = 3.0
    n = int(length * EFFECT_RATE)
    voices = []
    for _ in range(36):
        voices.append({
            "f": rng.uniform(140, 420),
            "start": rng.uniform(0.0, 0.35),
            "vib": rng.uniform(4, 7),
            "rise": rng.uniform(0.02, 0.15),
            "phase": rng.uniform(0, 1),
        })
    formants = [Biquad("bandpass", 750, 3.0, EFFECT_RATE), Biquad("bandpass", 1200, 4.0, EFFECT_RATE),
                Biquad("bandpass", 2600, 5.0, EFFECT_RATE)]
    hiss = Biquad("bandpass", 1800, 0.6, EFFECT_RATE)
    claps = sorted(rng.uniform(0.1, 2.4) for _ in range(70))
    clap_filter = Biquad("bandpass", 1400, 1.2, EFFECT_RATE)
    out = []
    for i in range(n):
        t = i / EFFECT_RATE
        buzz = 0.0
        for v in voices:
            if t < v["start"]:
                continue
            u = t - v["start"]
            f = v["f"] * (1 + 0.03 * math.sin(2 * math.pi * v["vib"] * u)) * (1 + v["rise"] * min(1.0, u))
            v["phase"] = (v["phase"] + f / EFFECT_RATE) % 1.0
            buzz += (2 * v["phase"] - 1)  # sawtooth
        vowel = formants[0](buzz) + 0.7 * formants[1](buzz) + 0.3 * formants[2](buzz)
        air = hiss(rng.uniform(-1, 1)) * 3.5
        clap = 0.0
        for c in claps:
            if 0 <= t - c < 0.03:
                clap += rng.uniform(-1, 1) * math.exp(-(t - c) / 0.006)
        clap = clap_filter(clap) * 14
        whistle = 0.0
        if 0.5 < t < 1.3:
            u = t - 0.5
            wf = 2200 + 500 * math.sin(math.pi * min(1.0, u / 0.8))
            whistle = 0.25 * math.sin(2 * math.pi * wf * u) * math.sin(math.pi * u / 0.8)
        swell = min(1.0, t / 0.25) * (1.0 if t < 1.6 else math.exp(-(t - 1.6) / 0.55))
        out.append((vowel * 0.12 + air + clap) * swell + whistle * swell)
    out = normalise(out, 0.8)
    fade = int(0.05 * EFFECT_RATE)
    for k in range(fade):
        out[-1 - k] *= k / fade
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(20240611)
    sounds = [
        ("normal.wav", lambda: ball(rng, 0), BALL_RATE),
        ("up.wav", lambda: ball(rng, +1), BALL_RATE),
        ("down.wav", lambda: ball(rng, -1), BALL_RATE),
        ("swing.wav", lambda: swing(rng), EFFECT_RATE),
        ("homerun.wav", lambda: homerun(rng), EFFECT_RATE),
        # 強打: a solid crack with a short ring.
        ("kyoda.wav", lambda: strike(rng, [(1320, 1.0), (2090, 0.5), (3300, 0.3)], 0.09, 0.008, 0.45), EFFECT_RATE),
        # ヒット: a round wooden knock.
        ("hit.wav", lambda: strike(rng, [(880, 1.0), (1390, 0.4), (2210, 0.2)], 0.05, 0.006, 0.3), EFFECT_RATE),
        ("hebo.wav", lambda: hebo(rng), EFFECT_RATE),
        ("kansei.wav", lambda: kansei(rng), EFFECT_RATE),
    ]
    for name, make, rate in sounds:
        write(os.path.join(folder, name), make(), rate)


if __name__ == "__main__":
    main()
