#!/usr/bin/env python3
"""Synthesises resources/capture.wav, the sound played when a picture is taken.

A camera shutter: two short mechanical clicks (the blades opening and
closing), each a burst of band-limited noise with a small metallic ring and a
soft low thump, the second a little quieter and lower.  Everything is
computed from fixed numbers (the noise comes from a small linear
congruential generator), so running this again gives the same bytes.

    python3 scripts/make_capture_wav.py [OUTPUT]
"""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
LENGTH = 0.2  # seconds


class Noise:
    """Deterministic white noise in [-1, 1)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def __call__(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) / float(1 << 23) - 1.0


def click(t, start, gain, ring_hz, thump_hz, noise):
    """One shutter blade stroke at `start` seconds."""
    d = t - start
    if d < 0:
        return 0.0
    attack = min(1.0, d / 0.0006)  # no hard step: avoids a digital tick
    body = noise() * math.exp(-d / 0.0045)
    ring = 0.45 * math.sin(2 * math.pi * ring_hz * d) * math.exp(-d / 0.012)
    thump = 0.55 * math.sin(2 * math.pi * thump_hz * d) * math.exp(-d / 0.018)
    return gain * attack * (body + ring + thump)


def synthesise():
    noise = Noise(0x5EED)
    samples = []
    hp_prev_in = hp_prev_out = lp = 0.0
    # One-pole filters: the high-pass removes rumble, the low-pass the hiss,
    # leaving the "tk" of a small mechanism.
    hp_a = 1.0 / (1.0 + 2 * math.pi * 300 / RATE)
    lp_a = 1.0 - math.exp(-2 * math.pi * 5200 / RATE)
    n = int(RATE * LENGTH)
    for i in range(n):
        t = i / RATE
        x = click(t, 0.004, 1.0, 3100, 190, noise) + click(t, 0.092, 0.8, 2700, 160, noise)
        hp = hp_a * (hp_prev_out + x - hp_prev_in)
        hp_prev_in, hp_prev_out = x, hp
        lp += lp_a * (hp - lp)
        samples.append(lp)
    # Fade the tail to exact silence.
    fade = int(RATE * 0.03)
    for i in range(fade):
        samples[n - fade + i] *= 1.0 - (i + 1) / fade
    peak = max(abs(s) for s in samples)
    scale = 0.6 * 32767 / peak  # about -4.4 dBFS: audible, not harsh
    return [int(round(s * scale)) for s in samples]


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources" / "capture.wav"
    data = synthesise()
    with wave.open(str(out), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(data), *data))
    print(f"{out}: {len(data)} samples, {out.stat().st_size} bytes")


if __name__ == "__main__":
    main()
