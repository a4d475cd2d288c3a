#!/usr/bin/env python3
"""Writes the game's seven sound effects into data/ (run from the repo root).

    python3 tools/make_sounds.py

Everything is synthesised here with the standard library only: band-limited
oscillators, state-variable filters, envelopes and seeded noise, so the same
run always gives the same bytes. Output: 44100 Hz, 16-bit PCM, mono, peaks
at -3 dBFS, short fades at both ends.
"""
import math
import os
import random
import struct
import sys
import wave

SR = 44100
PEAK = 10 ** (-3.0 / 20)          # -3 dBFS
OUT_DIR = "data"
TAU = 2 * math.pi


# ---------------------------------------------------------------- building blocks

def samples(seconds):
    return int(round(seconds * SR))


def curve(points):
    """Piecewise-linear function of time from [(t, value), ...]."""
    def f(t):
        if t <= points[0][0]:
            return points[0][1]
        for (t0, v0), (t1, v1) in zip(points, points[1:]):
            if t <= t1:
                return v0 + (v1 - v0) * (t - t0) / (t1 - t0) if t1 > t0 else v1
        return points[-1][1]
    return f


def smooth(points):
    """Like curve() but with smoothstep easing between the points."""
    lin = curve([(t, i) for i, (t, _) in enumerate(points)])

    def f(t):
        x = lin(t)
        i = min(int(x), len(points) - 2)
        u = x - i
        u = u * u * (3 - 2 * u)
        return points[i][1] + (points[i + 1][1] - points[i][1]) * u
    return f


def glide(f0, f1, length):
    """Exponential pitch glide from f0 to f1 over `length` seconds."""
    return lambda t: f0 * (f1 / f0) ** min(max(t / length, 0.0), 1.0)


def hit_env(attack, tau):
    """Linear attack, exponential decay."""
    return lambda t: t / attack if t < attack else math.exp(-(t - attack) / tau)


def white(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def brown(rng, n, leak=0.995):
    out, y = [], 0.0
    for _ in range(n):
        y = leak * y + rng.uniform(-1.0, 1.0) * 0.1
        out.append(y)
    return out


def slow_random(rng, n, rate_hz, smooth_hz=None):
    """Smooth random wander in about -1..1, new target `rate_hz` times a second."""
    step = max(1, int(SR / rate_hz))
    targets = [rng.uniform(-1.0, 1.0) for _ in range(n // step + 3)]
    out = []
    for i in range(n):
        k, u = divmod(i, step)
        u /= step
        u = u * u * (3 - 2 * u)
        out.append(targets[k] + (targets[k + 1] - targets[k]) * u)
    return out


def _blep(t, dt):
    # Polynomial band-limited step: removes most of the aliasing of saw/square.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(kind, freq, n, pw=0.5, phase=0.0):
    """Oscillator; `freq` and `pw` may be numbers or functions of time."""
    ff = freq if callable(freq) else (lambda t, v=freq: v)
    pwf = pw if callable(pw) else (lambda t, v=pw: v)
    out = []
    for i in range(n):
        t = i / SR
        dt = min(ff(t) / SR, 0.45)
        if kind == "sine":
            v = math.sin(TAU * phase)
        elif kind == "saw":
            v = 2.0 * phase - 1.0 - _blep(phase, dt)
        else:  # square / pulse
            w = pwf(t)
            v = (1.0 if phase < w else -1.0) + _blep(phase, dt) - _blep((phase + 1.0 - w) % 1.0, dt)
        out.append(v)
        phase += dt
        if phase >= 1.0:
            phase -= 1.0
    return out


def svf(sig, cutoff, q=0.707, mode="lp", every=16):
    """Trapezoidal state-variable filter; `cutoff` may be a function of time.
    mode: lp, hp, bp (unity gain at the centre)."""
    cf = cutoff if callable(cutoff) else (lambda t, v=cutoff: v)
    k = 1.0 / q
    ic1 = ic2 = 0.0
    a1 = a2 = a3 = 0.0
    out = []
    for i, x in enumerate(sig):
        if i % every == 0:
            fc = min(max(cf(i / SR), 10.0), 0.45 * SR)
            g = math.tan(math.pi * fc / SR)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
        v3 = x - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "lp":
            out.append(v2)
        elif mode == "bp":
            out.append(k * v1)
        else:
            out.append(x - k * v1 - v2)
    return out


def formants(sig, bands):
    """Parallel band-pass bank: [(centre Hz or f(t), q, gain), ...]."""
    out = [0.0] * len(sig)
    for fc, q, gain in bands:
        for i, v in enumerate(svf(sig, fc, q, "bp")):
            out[i] += gain * v
    return out


def shape(sig, env):
    return [v * env(i / SR) for i, v in enumerate(sig)]


def mix(n, *layers):
    """Sum layers given as (signal, gain, start seconds)."""
    out = [0.0] * n
    for sig, gain, start in layers:
        s = samples(start)
        for i, v in enumerate(sig):
            if 0 <= s + i < n:
                out[s + i] += gain * v
    return out


def norm(sig):
    p = max(abs(v) for v in sig) or 1.0
    return [v / p for v in sig]


def saturate(sig, drive):
    return [math.tanh(drive * v) for v in sig]


def finish(sig, fade_in=0.004, fade_out=0.025):
    """DC blocker, raised-cosine fades, normalise to PEAK."""
    out, px, py = [], 0.0, 0.0
    r = 1.0 - TAU * 15.0 / SR          # ~15 Hz high-pass: keeps the rumble, drops DC
    for x in sig:
        py = x - px + r * py
        px = x
        out.append(py)
    n = len(out)
    fi, fo = max(1, samples(fade_in)), max(1, samples(fade_out))
    for i in range(min(fi, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(min(fo, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    peak = max(abs(v) for v in out) or 1.0
    return [v * PEAK / peak for v in out]


# ---------------------------------------------------------------- the effects

def crow(rng):
    """Two harsh descending caws."""
    n = samples(0.5)

    def caw(length, pitch):
        m = samples(length)
        jitter = slow_random(rng, m, 90)
        f0 = glide(640 * pitch, 420 * pitch, length)
        freq = lambda t: f0(t) * (1.0 + 0.035 * jitter[min(int(t * SR), m - 1)]) \
            * (1.0 + 0.06 * max(0.0, 1 - t / 0.03))     # a quick upward flick at the onset
        voice = osc("saw", freq, m)
        sub = osc("saw", lambda t: 0.5 * freq(t), m)   # period doubling: the rasp
        breath = svf(white(rng, m), 2200, 0.9, "bp")
        rasp = slow_random(rng, m, 260)                 # irregular flutter of the syrinx
        src = [(a + 0.45 * b) * (1.0 + 0.55 * r) + 0.6 * c
               for a, b, c, r in zip(voice, sub, breath, rasp)]
        f1 = smooth([(0, 800), (0.3 * length, 1250), (length, 900)])
        body = formants(src, [(f1, 4.0, 1.0), (1750, 5.0, 0.7), (2700, 6.0, 0.4), (3900, 7.0, 0.15)])
        body = saturate([3.0 * v for v in body], 1.2)
        body = svf(body, 6500, 0.7)
        env = smooth([(0, 0), (0.018, 1.0), (0.35 * length, 0.9), (0.8 * length, 0.55), (length, 0)])
        return shape(body, env)

    return finish(mix(n, (caw(0.20, 1.0), 1.0, 0.01), (caw(0.19, 0.93), 0.92, 0.28)))


def falling_pulse(rng):
    """A square wave gliding down an octave, with a pulsing tremolo."""
    n = samples(0.6)
    f = glide(700, 340, 0.58)
    vib = lambda t: f(t) * (1.0 + 0.006 * math.sin(TAU * 6.5 * t))
    main = osc("square", vib, n, pw=lambda t: 0.5 - 0.22 * t / 0.6)
    sub = osc("square", lambda t: 0.5 * vib(t), n)
    detune = osc("square", lambda t: vib(t) * 1.006, n, phase=0.3)
    sig = [a + 0.35 * b + 0.45 * c for a, b, c in zip(main, sub, detune)]
    sig = svf(sig, lambda t: 5.0 * f(t) + 400, 1.4)
    trem = lambda t: 0.72 + 0.28 * math.cos(TAU * 15.0 * t)
    env = smooth([(0, 0), (0.006, 1.0), (0.38, 0.9), (0.6, 0.0)])
    return finish(shape(sig, lambda t: trem(t) * env(t)), fade_out=0.03)


def explosion(rng):
    """Noise burst over a low thump, fast decay, crackle in the tail."""
    n = samples(0.8)
    burst = svf(white(rng, n), glide(8000, 220, 0.5), 0.9)
    burst = shape(burst, lambda t: hit_env(0.003, 0.10)(t) + 0.35 * hit_env(0.01, 0.30)(t))

    thump = osc("sine", glide(115, 36, 0.28), n)
    thump = saturate(shape(thump, hit_env(0.004, 0.17)), 1.3)

    rumble = svf(brown(rng, n), 180, 0.8)
    rumble = shape(rumble, hit_env(0.02, 0.28))

    crackle = [0.0] * n
    for _ in range(70):
        t = rng.random() ** 1.6 * 0.65
        i = samples(t)
        if i < n:
            crackle[i] += rng.uniform(-1.0, 1.0) * math.exp(-t / 0.25)
    crackle = svf(crackle, 1800, 1.5, "bp")

    snap = shape(svf(white(rng, n), 2500, 0.7, "hp"), hit_env(0.001, 0.012))

    sig = mix(n, (norm(burst), 1.0, 0), (norm(thump), 0.8, 0), (norm(rumble), 0.5, 0),
              (norm(crackle), 0.3, 0), (norm(snap), 0.3, 0))
    return finish(saturate(norm(sig), 1.5), fade_in=0.002, fade_out=0.04)


def bark(rng, length, pitch):
    m = samples(length)
    jitter = slow_random(rng, m, 120)
    f0 = smooth([(0, 380 * pitch), (0.3 * length, 560 * pitch), (length, 400 * pitch)])
    freq = lambda t: f0(t) * (1.0 + 0.03 * jitter[min(int(t * SR), m - 1)])
    voice = svf(osc("saw", freq, m), 3500, 0.7)
    rough = svf(white(rng, m), 1500, 0.8, "bp")
    src = [v + 0.3 * r for v, r in zip(voice, rough)]
    f1 = smooth([(0, 450), (0.25 * length, 950), (length, 600)])
    f2 = smooth([(0, 1300), (0.3 * length, 1800), (length, 1500)])
    body = formants(src, [(f1, 5.0, 1.0), (f2, 7.0, 0.55), (2900, 8.0, 0.25), (260, 3.0, 0.3)])
    # the plosive "w/r" onset
    puff = shape(svf(white(rng, m), 900, 1.2, "bp"), hit_env(0.002, 0.012))
    env = lambda t: (min(1.0, t / 0.008) * min(1.0, (length - t) / 0.02)
                     * (1.0 if t < 0.03 else math.exp(-(t - 0.03) / (0.28 * length))))
    body = [3.0 * v * env(i / SR) + 0.6 * p for i, (v, p) in enumerate(zip(body, puff))]
    return saturate(body, 1.3)


def happy_bark(rng):
    """Two short voiced barks, the second a little higher."""
    n = samples(0.4)
    return finish(mix(n, (bark(rng, 0.13, 1.0), 1.0, 0.005), (bark(rng, 0.15, 1.12), 0.95, 0.2)))


def whine(rng):
    """A sad whine: a nasal tone gliding up, breaking, and sinking, with vibrato."""
    n = samples(1.0)
    pitch = smooth([(0, 820), (0.22, 1060), (0.44, 980), (0.5, 1020), (0.95, 640), (1.0, 630)])
    depth = curve([(0, 0.004), (0.3, 0.022), (1.0, 0.03)])
    freq = lambda t: pitch(t) * (1.0 + depth(t) * math.sin(TAU * 5.6 * t))
    phase, tone = 0.0, []
    for i in range(n):
        f = freq(i / SR)
        tone.append(math.sin(TAU * phase) + 0.38 * math.sin(2 * TAU * phase)
                    + 0.16 * math.sin(3 * TAU * phase) + 0.06 * math.sin(4 * TAU * phase))
        phase = (phase + f / SR) % 1.0
    nasal = formants(tone, [(1150, 2.5, 1.0), (2500, 4.0, 0.5)])
    breath = svf(white(rng, n), lambda t: 2.0 * pitch(t), 2.0, "bp")
    sig = [0.7 * a + 0.8 * b + 0.08 * c for a, b, c in zip(tone, nasal, breath)]
    # the whimper breaks for a moment in the middle
    env = smooth([(0, 0), (0.09, 0.8), (0.3, 1.0), (0.43, 0.85), (0.47, 0.35),
                  (0.52, 0.9), (0.8, 0.7), (1.0, 0)])
    return finish(shape(sig, env), fade_in=0.005, fade_out=0.04)


def rumble(rng):
    """A deep rumble: low filtered noise swelling and fading, with a little rattle."""
    n = samples(1.2)
    low = svf(brown(rng, n), 120, 0.8)
    res = svf(white(rng, n), 62, 2.5, "bp")
    wob = slow_random(rng, n, 9)
    sub = osc("sine", lambda t: 44 + 4 * wob[min(int(t * SR), n - 1)], n)
    sub = [v * (0.6 + 0.4 * w) for v, w in zip(sub, slow_random(rng, n, 14))]
    grit = svf(white(rng, n), 480, 1.4, "bp")
    gate = slow_random(rng, n, 22)
    grit = [v * max(0.0, g) ** 2 for v, g in zip(grit, gate)]

    sig = mix(n, (norm(low), 1.0, 0), (norm(res), 0.6, 0), (sub, 0.55, 0), (norm(grit), 0.22, 0))
    sig = saturate(sig, 1.8)               # harmonics so small speakers hear it
    sig = svf(sig, 1800, 0.7)
    env = smooth([(0, 0), (0.38, 1.0), (0.62, 0.9), (1.2, 0)])
    return finish(shape(sig, env), fade_in=0.01, fade_out=0.05)


def splash(rng):
    """A splash: bright noise with a plop and a few droplet blips."""
    n = samples(0.5)
    hiss = svf(svf(white(rng, n), 1300, 0.7, "hp"), glide(7000, 2800, 0.3), 0.6, "bp")
    fizz = slow_random(rng, n, 350)
    hiss = [v * (0.55 + 0.45 * abs(f)) for v, f in zip(hiss, fizz)]
    hiss = shape(hiss, lambda t: hit_env(0.004, 0.07)(t) + 0.45 * math.exp(-((t - 0.07) / 0.04) ** 2)
                 + 0.12 * hit_env(0.02, 0.16)(t))

    plop = shape(osc("sine", glide(520, 170, 0.05), n), hit_env(0.002, 0.03))

    hiss = svf(saturate(norm(hiss), 2.2), 11000, 0.7)   # tame the crest so it carries

    layers = [(hiss, 1.0, 0), (plop, 0.5, 0)]
    for k in range(6):
        start = 0.07 + k * 0.055 + rng.uniform(0.0, 0.03)
        f0 = rng.uniform(1000, 2100)
        m = samples(0.05)
        blip = shape(osc("sine", glide(f0, f0 * 2.0, 0.04), m), hit_env(0.002, 0.010))
        layers.append((blip, 0.6 * (1 - k / 8) * rng.uniform(0.8, 1.0), start))
    return finish(mix(n, *layers), fade_in=0.003, fade_out=0.03)


EFFECTS = [  # file name, maker, seed
    ("Birdcrw2.wav", crow, 101),
    ("Pulse15.wav", falling_pulse, 102),
    ("Explod01.wav", explosion, 103),
    ("Dog02.wav", happy_bark, 104),
    ("Dog06.wav", whine, 105),
    ("Quake3.wav", rumble, 106),
    ("impuct09.wav", splash, 107),
]


def write_wav(path, sig):
    frames = bytearray()
    for v in sig:
        frames += struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


def db(x):
    return 20 * math.log10(x) if x > 0 else -999.0


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    wanted = set(sys.argv[1:])
    for name, make, seed in EFFECTS:
        if wanted and name not in wanted:
            continue
        sig = make(random.Random(seed))
        write_wav(os.path.join(OUT_DIR, name), sig)
        peak = max(abs(v) for v in sig)
        rms = math.sqrt(sum(v * v for v in sig) / len(sig))
        print(f"{name:14s} {len(sig) / SR:5.2f} s  peak {db(peak):6.2f} dBFS  rms {db(rms):6.2f} dBFS")


if __name__ == "__main__":
    main()
