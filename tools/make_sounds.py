#!/usr/bin/env python3
"""Synthesises the built-in game's sounds as 16-bit mono at 22050 Hz and encodes them as Ogg Vorbis
(`oggenc -q 4`, from vorbis-tools): a fifth to a tenth of their WAV size.

Usage: tools/make_sounds.py [OUT_DIR]   (default: scene/sounds next to this script's folder)

Standard library and oggenc only; the output is deterministic (fixed random seeds and a fixed Ogg
stream serial), so running it again with the same oggenc rewrites the same bytes.
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buf, samples, start=0.0, gain=1.0, wrap=False):
    """Adds `samples` into `buf` from `start` seconds; with `wrap`, what runs past the end comes
    back in at the beginning (for seamless loops)."""
    offset = int(start * RATE)
    n = len(buf)
    for i, s in enumerate(samples):
        j = offset + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += s * gain


def envelope(n, attack, release, hold_shape=1.0):
    """Linear attack, then an exponential-ish decay to zero at the end."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    env = []
    for i in range(n):
        if i < a:
            e = i / a
        else:
            t = (i - a) / max(1, n - a)
            e = (1 - t) ** hold_shape
        if i > n - r:
            e *= (n - i) / r
        env.append(e)
    return env


def tone(freq, seconds, shape="sine", attack=0.005, decay_power=2.0, vibrato=0.0, glide_to=None):
    n = int(seconds * RATE)
    env = envelope(n, attack, 0.01, decay_power)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        f = freq if glide_to is None else freq + (glide_to - freq) * t
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5.5 * i / RATE)
        phase += TAU * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "soft":  # sine with a little second and third harmonic
            v = math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase)
            v /= 1.42
        elif shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.5
        elif shape == "saw":
            v = 2 * ((phase / TAU) % 1.0) - 1
            v *= 0.6
        else:
            raise ValueError(shape)
        out.append(v * env[i])
    return out


def bell(freq, seconds, gain=1.0):
    """An inharmonic struck tone: partials at bell-like ratios, each decaying at its own rate."""
    n = int(seconds * RATE)
    partials = [(1.0, 1.0, 1.0), (2.0, 0.45, 1.6), (2.76, 0.3, 2.4), (5.4, 0.12, 4.0), (0.5, 0.25, 0.8)]
    out = [0.0] * n
    for ratio, amp, speed in partials:
        f = freq * ratio
        if f > RATE / 2.2:
            continue
        for i in range(n):
            t = i / RATE
            out[i] += amp * math.sin(TAU * f * t) * math.exp(-speed * 3.0 * t / seconds)
    attack = int(0.003 * RATE)
    for i in range(min(attack, n)):
        out[i] *= i / attack
    return [s * gain / 2.1 for s in out]


def noise(seconds, rng, cutoff=0.2):
    """White noise through a one-pole low-pass (cutoff as a 0..1 smoothing factor)."""
    out = []
    y = 0.0
    for _ in range(int(seconds * RATE)):
        y += cutoff * (rng.uniform(-1, 1) - y)
        out.append(y)
    return out


def lowpass(samples, alpha):
    out = []
    y = 0.0
    for s in samples:
        y += alpha * (s - y)
        out.append(y)
    return out


def normalise(buf, peak=0.8):
    m = max((abs(s) for s in buf), default=0.0)
    if m == 0:
        return buf
    return [s * peak / m for s in buf]


def fade(buf, fade_in=0.002, fade_out=0.01):
    n = len(buf)
    a, r = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(min(a, n)):
        buf[i] *= i / a
    for i in range(min(r, n)):
        buf[n - 1 - i] *= i / r
    return buf


def write_wav(path, buf):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for s in buf:
            v = max(-1.0, min(1.0, s))
            frames += struct.pack("<h", int(round(v * 32767)))
        w.writeframes(bytes(frames))


def write_ogg(path, buf):
    """Encodes through a temporary WAV file; the fixed serial keeps the bytes the same run to run."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, buf)
        subprocess.run(["oggenc", "--quiet", "-q", "4", "--serial", "1", "-o", path, wav], check=True)


# ---- the sounds ---------------------------------------------------------------------------------


def music_loop():
    """A slow ambient loop in A minor: a low drone, soft pad chords and a sparse bell melody.
    Every note that rings past the end wraps to the beginning, so the loop has no seam."""
    bpm = 75
    beat = 60 / bpm
    bars = 4
    length = bars * 4 * beat  # 12.8 s
    buf = silence(length)
    note = lambda semis: 220.0 * 2 ** (semis / 12)  # semitones from A3

    # Drone: A2 and E3, slowly breathing.
    n = len(buf)
    for i in range(n):
        t = i / RATE
        breath = 0.75 + 0.25 * math.sin(TAU * t / length * 2)
        buf[i] += 0.16 * breath * (math.sin(TAU * 110 * t) + 0.5 * math.sin(TAU * 164.81 * t))

    # Pad chords, one per bar: Am, F, C, Em (low voicings).
    chords = [[0, 3, 7], [-4, 0, 3], [-9, -5, -2], [-5, -2, 2]]
    for bar, chord in enumerate(chords):
        for semis in chord:
            pad = tone(note(semis), 4 * beat + 1.2, shape="soft", attack=0.9, decay_power=1.2, vibrato=0.002)
            mix_into(buf, pad, bar * 4 * beat, gain=0.12, wrap=True)

    # Bell melody: (beat index, semitones from A4).
    melody = [(0, 12), (3, 15), (6, 19), (8, 17), (11, 12), (14, 10),
              (16, 7), (19, 10), (22, 12), (24, 14), (27, 15), (30, 7)]
    for b, semis in melody:
        mix_into(buf, bell(note(semis), 2.4), b * beat, gain=0.22, wrap=True)

    buf = lowpass(buf, 0.35)
    return normalise(buf, 0.55)


def ui_click():
    rng = random.Random(1)
    buf = tone(1800, 0.05, "sine", attack=0.001, decay_power=6)
    click = noise(0.012, rng, 0.6)
    mix_into(buf, [s * (1 - i / len(click)) for i, s in enumerate(click)], 0, 0.5)
    mix_into(buf, tone(900, 0.06, "sine", attack=0.001, decay_power=5), 0.004, 0.6)
    return fade(normalise(buf, 0.7))


def piece_tap():
    """A dry wooden tick."""
    rng = random.Random(2)
    buf = tone(620, 0.07, "sine", attack=0.0005, decay_power=9)
    mix_into(buf, tone(1240, 0.04, "sine", attack=0.0005, decay_power=10), 0, 0.4)
    n = noise(0.01, rng, 0.8)
    mix_into(buf, [s * (1 - i / len(n)) for i, s in enumerate(n)], 0, 0.6)
    return fade(normalise(buf, 0.7))


def piece_move():
    """A short stone slide: filtered noise that swells and fades, with a low hum."""
    rng = random.Random(3)
    secs = 0.26
    buf = noise(secs, rng, 0.08)
    n = len(buf)
    for i in range(n):
        t = i / n
        buf[i] *= math.sin(math.pi * t) ** 1.5
        buf[i] += 0.25 * math.sin(TAU * 95 * i / RATE) * math.sin(math.pi * t)
    return fade(normalise(buf, 0.6))


def wrong_click():
    buf = silence(0.34)
    for k, start in enumerate((0.0, 0.15)):
        b = tone(150 - 20 * k, 0.16, "square", attack=0.003, decay_power=1.5)
        mix_into(buf, lowpass(b, 0.25), start, 0.9)
    return fade(normalise(buf, 0.55))


def background_move():
    """A soft whoosh for turning to another wall."""
    rng = random.Random(4)
    secs = 0.5
    raw = [rng.uniform(-1, 1) for _ in range(int(secs * RATE))]
    out = []
    y = 0.0
    n = len(raw)
    for i, s in enumerate(raw):
        t = i / n
        alpha = 0.02 + 0.18 * math.sin(math.pi * t)  # the filter opens and closes
        y += alpha * (s - y)
        out.append(y * math.sin(math.pi * t) ** 2)
    return fade(normalise(out, 0.5))


def door_creak():
    """A creaking hinge (a rough, slowly bending pitch made of stick-slip pulses), then a thud."""
    rng = random.Random(5)
    secs = 1.25
    n = int(secs * RATE)
    buf = [0.0] * n
    creak_len = int(0.95 * RATE)
    phase = 0.0
    for i in range(creak_len):
        t = i / creak_len
        f = 70 + 160 * math.sin(math.pi * t * 0.9) + 25 * math.sin(TAU * 3.1 * t)
        f *= 1 + 0.08 * rng.uniform(-1, 1)
        phase += f / RATE
        frac = phase % 1.0
        pulse = math.exp(-frac * 9)  # one sharp pulse per cycle: the stick-slip
        amp = math.sin(math.pi * min(1.0, t * 1.15)) ** 0.7
        buf[i] = (pulse - 0.12) * amp
    buf = lowpass(buf, 0.45)
    body = tone(180, 0.95, "sine", attack=0.05, decay_power=1.0)
    mix_into(buf, body, 0, 0.08)
    thud = tone(62, 0.3, "sine", attack=0.002, decay_power=4)
    mix_into(buf, thud, 0.92, 0.9)
    knock = noise(0.05, rng, 0.3)
    mix_into(buf, [s * (1 - i / len(knock)) for i, s in enumerate(knock)], 0.92, 0.5)
    return fade(normalise(buf, 0.75), 0.005, 0.05)


def object_take():
    """Two rising chime notes."""
    buf = silence(0.55)
    mix_into(buf, bell(880, 0.4), 0.0, 0.8)
    mix_into(buf, bell(1318.5, 0.45), 0.09, 0.9)
    return fade(normalise(buf, 0.65))


def object_hit():
    """A metallic clink: an item fits into its place."""
    buf = bell(1568, 0.32)
    mix_into(buf, bell(2093, 0.22), 0.01, 0.5)
    mix_into(buf, tone(220, 0.08, "sine", attack=0.001, decay_power=6), 0, 0.5)
    return fade(normalise(buf, 0.65))


def item_remove():
    """A soft descending blip: an item leaves the inventory."""
    buf = tone(740, 0.22, "soft", attack=0.004, decay_power=2.5, glide_to=420)
    return fade(normalise(buf, 0.55))


def game_over():
    """A bright rising arpeggio in A major that rings out."""
    buf = silence(2.2)
    for k, semis in enumerate((0, 4, 7, 12, 16)):
        f = 440 * 2 ** (semis / 12)
        mix_into(buf, bell(f, 1.6), k * 0.13, 0.7)
    chord = silence(2.2)
    for semis in (0, 4, 7):
        mix_into(chord, tone(220 * 2 ** (semis / 12), 1.5, "soft", attack=0.3, decay_power=1.5), 0.6, 0.5)
    mix_into(buf, chord, 0, 1.0)
    return fade(normalise(buf, 0.7), 0.002, 0.2)


SOUNDS = {
    "music.ogg": music_loop,
    "click.ogg": ui_click,
    "tap.ogg": piece_tap,
    "move.ogg": piece_move,
    "wrong.ogg": wrong_click,
    "whoosh.ogg": background_move,
    "door.ogg": door_creak,
    "take.ogg": object_take,
    "hit.ogg": object_hit,
    "remove.ogg": item_remove,
    "gameover.ogg": game_over,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "scene", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    for name, make in SOUNDS.items():
        path = os.path.join(out_dir, name)
        write_ogg(path, make())
        size = os.path.getsize(path)
        total += size
        print(f"{name:14s} {size:8d} bytes")
    print(f"{'total':14s} {total:8d} bytes")


if __name__ == "__main__":
    main()
