#!/usr/bin/env python3
"""Writes the background music data/water.mid (run from the repo root).

    python3 tools/make_music.py           # write data/water.mid
    python3 tools/make_music.py --check   # re-read it and print what is in it

A calm loop in G major at 100 beats a minute, 24 bars of 4/4 (57.6 s):
marimba melody, slow-string bed, finger bass and light percussion.
General MIDI, format 1, 480 ticks a quarter note. The last bar sits on D7
so the restart from bar 1 resolves home.

Notation, one bar per "|" (each bar must fill 4 beats):
    note   C4 is middle C (60); sharps "#", flats "b"; "r" is a rest;
           chords join notes with "+" (G3+B3+D4)
    length w h q e s (whole .. sixteenth), "." after it for dotted
    an optional number after the length sets that note's velocity
Drums are a 16-step grid per pattern: X accent, x normal, o soft, . nothing.
"""
import struct
import sys

OUT = "data/water.mid"
PPQ = 480
BPM = 100
BAR = 4 * PPQ

# ---------------------------------------------------------------- the piece

CHORDS = """
G | Em | C | D | G | Em | Am7 D7 | G |
G | Em | C | D | Bm | Em | Am D7 | G |
C | D | Bm Em | Am D |
G | Em | C D | D7
"""  # for reading only: the tracks below follow it

MELODY = """
D5 e, G5 e, B5 e, D6 e, B5 q, G5 e, A5 e |
B5 e, G5 e, E5 q, r e, E5 e, G5 e, B5 e |
C6 e, B5 e, A5 e, G5 e, E5 q, G5 e, C6 e |
B5 q, A5 q, r e, F#5 e, A5 e, D6 e |
D6 e, B5 e, G5 e, B5 e, D6 q, E6 e, D6 e |
B5 q., G5 e, E5 q, G5 q |
A5 e, C6 e, E6 e, C6 e, F#5 e, A5 e, D6 e, C6 e |
B5 q, G5 e, D5 e, G5 h |

D5 e, G5 e, B5 e, D6 e, B5 q, G5 e, A5 e |
B5 e, G5 e, E5 q, r e, E5 e, G5 e, B5 e |
C6 e, E6 e, G6 e, E6 e, C6 q, B5 e, A5 e |
B5 q, A5 e, F#5 e, D5 q, r q |
D6 e, B5 e, F#5 e, B5 e, D6 q, F#6 e, E6 e |
D6 q, B5 e, G5 e, E5 q, G5 e, B5 e |
C6 e, B5 e, A5 e, E5 e, D5 e, F#5 e, A5 e, C6 e |
B5 q, D6 q, G6 h |

E6 q., D6 e, C6 q, G5 q |
F#5 q., A5 e, D6 q, C6 e, B5 e |
B5 q., A5 e, G5 q, E5 e, G5 e |
A5 q., B5 e, C6 e, B5 e, A5 e, F#5 e |

D5 e, G5 e, B5 e, D6 e, B5 q, G5 e, A5 e |
B5 e, G5 e, E5 q, r e, E5 e, G5 e, B5 e |
C6 e, B5 e, A5 e, G5 e, A5 e, B5 e, C6 e, D6 e |
D6 q, C6 e, A5 e, F#5 e, A5 e, C6 e, F#5 e
"""

PAD = """
G3+B3+D4 w | G3+B3+E4 w | G3+C4+E4 w | F#3+A3+D4 w |
G3+B3+D4 w | G3+B3+E4 w | A3+C4+E4 h, F#3+A3+C4 h | G3+B3+D4 w |
G3+B3+D4 w | G3+B3+E4 w | G3+C4+E4 w | F#3+A3+D4 w |
F#3+B3+D4 w | G3+B3+E4 w | A3+C4+E4 h, F#3+A3+C4 h | G3+B3+D4 w |
G3+C4+E4 w | F#3+A3+D4 w | F#3+B3+D4 h, G3+B3+E4 h | A3+C4+E4 h, F#3+A3+D4 h |
G3+B3+D4 w | G3+B3+E4 w | G3+C4+E4 h, F#3+A3+D4 h | F#3+A3+C4 w
"""

BASS = """
G2 q., G2 e, D3 q, B2 q | E2 q., E2 e, B2 q, D3 q |
C3 q., C3 e, G2 q, A2 q | D3 q., D3 e, A2 q, F#2 q |
G2 q., G2 e, D3 q, B2 q | E2 q., E2 e, B2 q, G2 q |
A2 q, E2 q, D2 q, F#2 q | G2 q., G2 e, D3 e, B2 e, A2 e, F#2 e |

G2 q., G2 e, D3 q, B2 q | E2 q., E2 e, B2 q, D3 q |
C3 q., C3 e, G2 q, E2 q | D2 q., D2 e, A2 q, C3 q |
B2 q., B2 e, F#2 q, D2 q | E2 q., E2 e, B2 q, G2 q |
A2 q, E2 q, D2 q, F#2 q | G2 q., G2 e, D3 q, B2 q |

C3 q, C3 e, G2 e, C3 q, E3 q | D3 q, D3 e, A2 e, D3 q, F#2 q |
B2 q, F#2 q, E2 q, B2 q | A2 q, E2 q, D2 q, F#2 q |

G2 q., G2 e, D3 q, B2 q | E2 q., E2 e, B2 q, D3 q |
C3 q, G2 q, D3 q, A2 q | D3 q., D3 e, C3 q, A2 e, F#2 e
"""

# drum name: (GM key, loudest velocity)
KIT = {"kick": (36, 70), "stick": (37, 56), "hat": (42, 46), "shaker": (70, 40),
       "triangle": (81, 44), "bongo hi": (60, 54), "bongo lo": (61, 54)}
LEVEL = {"X": 1.0, "x": 0.8, "o": 0.55}

GROOVE = {"kick": "X.......x.......", "stick": "....x.......x...",
          "hat": "x.o.x.o.x.o.x.o.", "shaker": ".o.o.o.o.o.o.o.o"}
DRUM_PATTERNS = {
    "A": GROOVE,                                              # the basic groove
    "T": {**GROOVE, "triangle": "x..............."},           # a phrase starts
    "B": {**GROOVE, "kick": "X.....x.x.......", "hat": "x.x.x.x.x.x.x.x."},  # bridge lift
    "E": {**GROOVE, "stick": "....x.......x.xx"},             # end of a phrase
    "F": {**GROOVE, "hat": "x.o.x.o.x.o.....",                # back to the top
          "bongo hi": "............x.x.", "bongo lo": ".............x.x"},
}
DRUMS = "T A A A A A A E  T A A A A A A E  B B B E  T A A F"

TRACKS = [  # name, channel (0-based), GM program (0-based), volume, pan, reverb, gate, velocity, notes
    ("Marimba", 0, 12, 110, 74, 50, 0.92, 88, MELODY),
    ("Slow strings", 1, 49, 88, 50, 70, 0.98, 38, PAD),
    ("Finger bass", 2, 33, 82, 64, 20, 0.88, 72, BASS),
]
DRUM_CHANNEL = 9       # the tenth channel
DRUM_VOLUME = 92

# ---------------------------------------------------------------- notation

LENGTHS = {"w": 4 * PPQ, "h": 2 * PPQ, "q": PPQ, "e": PPQ // 2, "s": PPQ // 4}
STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    step, rest = name[0].upper(), name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + STEPS[step] + shift


def length(code):
    ticks = LENGTHS[code.rstrip(".")]
    return ticks * 3 // 2 if code.endswith(".") else ticks


def parse(text, base_velocity):
    """Notation -> [(start tick, length, key, velocity)]."""
    notes, t = [], 0
    bars = [b for b in text.replace("\n", " ").split("|") if b.strip()]
    for number, bar in enumerate(bars, 1):
        bar_start = t
        for item in bar.split(","):
            parts = item.split()
            ticks = length(parts[1])
            if parts[0] != "r":
                # a light lift on the strong beats, a little less off the beat
                pos = (t - bar_start) % BAR
                accent = 6 if pos == 0 else 3 if pos == 2 * PPQ else 0 if pos % PPQ == 0 else -4
                vel = int(parts[2]) if len(parts) > 2 else base_velocity + accent
                for key in parts[0].split("+"):
                    notes.append((t, ticks, pitch(key), vel))
            t += ticks
        if t - bar_start != BAR:
            raise ValueError(f"bar {number} holds {t - bar_start} ticks, not {BAR}: {bar.strip()}")
    return notes, len(bars)


def drum_notes():
    notes, step = [], PPQ // 4
    bars = DRUMS.split()
    for b, name in enumerate(bars):
        for drum, grid in DRUM_PATTERNS[name].items():
            key, loudest = KIT[drum]
            assert len(grid) == 16, (name, drum)
            for i, c in enumerate(grid):
                if c != ".":
                    notes.append((b * BAR + i * step, step, key, round(loudest * LEVEL[c])))
    return notes, len(bars)


# ---------------------------------------------------------------- MIDI writing

def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def meta(kind, data):
    return b"\xff" + bytes([kind]) + varlen(len(data)) + data


def chunk(events, end):
    """events: [(tick, order, bytes)] -> MTrk chunk ending at tick `end`."""
    events = sorted(events, key=lambda e: (e[0], e[1]))
    body, now = bytearray(), 0
    for tick, _, data in events + [(end, 9, meta(0x2F, b""))]:
        body += varlen(tick - now) + data
        now = tick
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def setup(name, ch, program, volume, pan, reverb):
    return [(0, 0, meta(0x03, name.encode())),
            (0, 1, bytes([0xB0 | ch, 121, 0])),          # reset controllers
            (0, 2, bytes([0xC0 | ch, program])),
            (0, 3, bytes([0xB0 | ch, 7, volume])),
            (0, 3, bytes([0xB0 | ch, 10, pan])),
            (0, 3, bytes([0xB0 | ch, 91, reverb])),
            (0, 3, bytes([0xB0 | ch, 93, 0]))]


def note_events(notes, ch, gate):
    events = []
    for start, ticks, key, vel in notes:
        off = start + max(1, int(ticks * gate))
        events.append((start, 5, bytes([0x90 | ch, key, vel])))
        events.append((off, 4, bytes([0x80 | ch, key, 64])))   # offs before ons at a tick
    return events


def build():
    song_bars = None
    tracks = []
    for name, ch, program, volume, pan, reverb, gate, vel, text in TRACKS:
        notes, bars = parse(text, vel)
        song_bars = song_bars or bars
        if bars != song_bars:
            raise ValueError(f"{name}: {bars} bars, the melody has {song_bars}")
        tracks.append(setup(name, ch, program, volume, pan, reverb) + note_events(notes, ch, gate))
    notes, bars = drum_notes()
    if bars != song_bars:
        raise ValueError(f"drums: {bars} bars, the melody has {song_bars}")
    tracks.append(setup("Percussion", DRUM_CHANNEL, 0, DRUM_VOLUME, 64, 40)
                  + note_events(notes, DRUM_CHANNEL, 0.5))

    end = song_bars * BAR
    tempo = [(0, 0, meta(0x03, b"Drip Rescue - water")),
             (0, 1, meta(0x58, bytes([4, 2, 24, 8]))),        # 4/4
             (0, 1, meta(0x59, bytes([1, 0]))),               # G major
             (0, 2, meta(0x51, (60_000_000 // BPM).to_bytes(3, "big")))]
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks) + 1, PPQ)
    data += chunk(tempo, end)
    for events in tracks:
        data += chunk(events, end)
    return data


# ---------------------------------------------------------------- checking

def read_midi(data):
    """Minimal SMF reader: header plus per-track [(tick, status, payload)]."""
    assert data[:4] == b"MThd", "not a MIDI file"
    hlen, fmt, ntracks, division = struct.unpack(">IHHH", data[4:14])
    pos, tracks = 8 + hlen, []
    for _ in range(ntracks):
        assert data[pos:pos + 4] == b"MTrk", f"no track chunk at {pos}"
        (size,) = struct.unpack(">I", data[pos + 4:pos + 8])
        body, pos = data[pos + 8:pos + 8 + size], pos + 8 + size
        i, tick, status, events = 0, 0, 0, []

        def var():
            nonlocal i
            v = 0
            while True:
                b = body[i]
                i += 1
                v = (v << 7) | (b & 0x7F)
                if b < 0x80:
                    return v

        while i < len(body):
            tick += var()
            if body[i] & 0x80:
                status = body[i]
                i += 1
            if status == 0xFF:
                kind = body[i]
                i += 1
                n = var()
                events.append((tick, (0xFF, kind), body[i:i + n]))
                i += n
            elif status in (0xF0, 0xF7):
                n = var()
                events.append((tick, (status,), body[i:i + n]))
                i += n
            else:
                n = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
                events.append((tick, (status,), body[i:i + n]))
                i += n
        tracks.append(events)
    return fmt, division, tracks


def check(path):
    with open(path, "rb") as f:
        fmt, division, tracks = read_midi(f.read())
    tempos = sorted((t, int.from_bytes(p, "big")) for tr in tracks for t, s, p in tr if s == (0xFF, 0x51))

    def seconds(tick):
        total, last_t, last_us = 0.0, 0, 500000
        for t, us in tempos:
            if t >= tick:
                break
            total += (t - last_t) * last_us / division / 1e6
            last_t, last_us = t, us
        return total + (tick - last_t) * last_us / division / 1e6

    print(f"{path}: format {fmt}, {len(tracks)} tracks, {division} ticks per quarter")
    for t, us in tempos:
        print(f"  tempo at tick {t}: {us} us per quarter = {60e6 / us:.1f} bpm")
    problems, sounding, end_tick = [], [], 0
    for n, tr in enumerate(tracks):
        name = next((p.decode() for t, s, p in tr if s == (0xFF, 0x03)), "")
        progs = sorted({(s[0] & 0x0F, p[0]) for t, s, p in tr if s[0] & 0xF0 == 0xC0 and s[0] < 0xF0})
        ctl = {p[0]: p[1] for t, s, p in tr if s[0] & 0xF0 == 0xB0 and t == 0}
        held, count, keys, vels = {}, 0, [], []
        for t, s, p in tr:
            kind = s[0] & 0xF0 if s[0] < 0xF0 else None
            if kind == 0x90 and p[1] > 0:
                held[(s[0] & 0x0F, p[0])] = (t, p[1])
                count += 1
                keys.append(p[0])
                vels.append(p[1])
            elif kind == 0x80 or (kind == 0x90 and p[1] == 0):
                start = held.pop((s[0] & 0x0F, p[0]), None)
                if start is None:
                    problems.append(f"track {n}: note-off without note-on at {t}")
                else:
                    sounding.append((start[0], t, start[1]))
        if held:
            problems.append(f"track {n}: {len(held)} notes never end")
        if not tr or tr[-1][1] != (0xFF, 0x2F):
            problems.append(f"track {n}: no end-of-track event")
        end_tick = max(end_tick, tr[-1][0] if tr else 0)
        line = f"  track {n} '{name}': {count} notes"
        if count:
            line += f", keys {min(keys)}-{max(keys)}, velocity {min(vels)}-{max(vels)}"
        if progs:
            line += ", program " + ", ".join(f"ch{c + 1}={p}" for c, p in progs)
        if 7 in ctl:
            line += f", volume {ctl[7]}"
        print(line)
    # loudest moment: the sum of velocities of the notes sounding together
    points = sorted({s for s, e, v in sounding})
    loudest = max((sum(v for s, e, v in sounding if s <= p < e), p) for p in points) if points else (0, 0)
    print(f"  end of tracks at tick {end_tick}: {end_tick / division / 4:.0f} bars, {seconds(end_tick):.1f} s")
    print(f"  loudest sum of velocities sounding together: {loudest[0]} (bar {loudest[1] // (4 * division) + 1})")
    for p in problems:
        print("  PROBLEM:", p)
    return not problems


def main():
    if "--check" in sys.argv[1:]:
        sys.exit(0 if check(OUT) else 1)
    data = build()
    with open(OUT, "wb") as f:
        f.write(data)
    print(f"wrote {OUT}: {len(data)} bytes")


if __name__ == "__main__":
    main()
