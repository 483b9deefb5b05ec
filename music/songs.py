"""The game's two pieces of music, written as note data.

scripts/render-music turns each into a General MIDI file and renders it
through a soundfont at build time. Each piece is a loop: its last bar leads
back into its first, and the render keeps a middle pass of three, so what
rings over the loop point is heard at the start as it would be in play.

Times are in beats (quarter notes) from the start of the piece; pitches are
MIDI note numbers (60 = middle C); velocities 1..127.
"""

# General MIDI programs (0-based) and drum keys used below.
ELECTRIC_PIANO, VIBRAPHONE, FINGER_BASS, PICK_BASS = 4, 11, 33, 34
OVERDRIVE_GUITAR, STRINGS, BRASS, SAW_LEAD, WARM_PAD = 29, 48, 61, 81, 89
KICK, SNARE, SIDE_STICK, CLOSED_HAT, OPEN_HAT, CRASH, RIDE = 36, 38, 37, 42, 46, 49, 51
TOM_LOW, TOM_MID, TOM_HIGH = 45, 47, 50

NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def n(name):
    """'A4' -> 69, 'C#5' -> 73."""
    pitch, octave = name[:-1], int(name[-1])
    return 12 * (octave + 1) + NOTE[pitch]


class Part:
    def __init__(self, name, program, channel, volume=100, pan=64):
        self.name, self.program, self.channel = name, program, channel
        self.volume, self.pan = volume, pan
        self.notes = []  # (start beat, length in beats, pitch, velocity)

    def add(self, start, length, pitch, velocity):
        self.notes.append((start, length, pitch, velocity))

    def chord(self, start, length, pitches, velocity):
        for p in pitches:
            self.add(start, length, p, velocity)

    def line(self, start, notes, velocity):
        """notes: (name or None for a rest, length in beats)."""
        t = start
        for name, length in notes:
            if name:
                self.add(t, length * 0.92, n(name), velocity)
            t += length
        return t


class Song:
    def __init__(self, name, bpm, bars):
        self.name, self.bpm, self.bars = name, bpm, bars
        self.parts = []

    def part(self, *args, **kwargs):
        p = Part(*args, **kwargs)
        self.parts.append(p)
        return p

    @property
    def beats(self):
        return self.bars * 4

    @property
    def seconds(self):
        return self.beats * 60.0 / self.bpm


def menu_song():
    """The garage: an easy, warm groove under the menus. C major, 96 beats a minute, 8 bars (20 s)."""
    s = Song("menu_music", 96, 8)
    keys = s.part("Electric piano", ELECTRIC_PIANO, 0, volume=92, pan=54)
    bass = s.part("Bass", FINGER_BASS, 1, volume=105)
    pad = s.part("Strings", STRINGS, 2, volume=62, pan=76)
    vibes = s.part("Vibraphone", VIBRAPHONE, 3, volume=96, pan=70)
    drums = s.part("Drums", 0, 9, volume=88)

    # One chord a bar: voicing for the piano, root for the bass.
    chords = [
        ("C3", ["E4", "G4", "B4", "D5"]),   # Cmaj9
        ("A2", ["E4", "G4", "C5"]),          # Am7
        ("F2", ["E4", "A4", "C5"]),          # Fmaj7
        ("G2", ["D4", "F4", "A4", "C5"]),    # G7sus
        ("C3", ["E4", "G4", "B4", "D5"]),
        ("E2", ["D4", "G4", "B4"]),          # Em7
        ("F2", ["E4", "A4", "C5"]),
        ("G2", ["D4", "F4", "G4", "B4"]),    # G7
    ]
    for bar, (root, voicing) in enumerate(chords):
        t = bar * 4
        pitches = [n(v) for v in voicing]
        # Piano: on the one, pushed on the "and" of two, and a lighter stab on four.
        keys.chord(t, 1.3, pitches, 78)
        keys.chord(t + 1.5, 0.9, pitches, 66)
        keys.chord(t + 3.0, 0.45, pitches, 58)
        if bar % 2 == 1:
            keys.chord(t + 3.5, 0.45, pitches, 52)
        # Strings hold the chord softly.
        pad.chord(t, 3.9, pitches[:3], 44)
        # Bass: root, a syncopated fifth, the octave, and a walk into the next bar.
        r = n(root)
        nxt = n(chords[(bar + 1) % len(chords)][0])
        bass.add(t, 1.4, r, 96)
        bass.add(t + 1.5, 0.45, r + 7, 80)
        bass.add(t + 2.0, 0.9, r + 12, 84)
        bass.add(t + 3.0, 0.45, r + 7, 76)
        bass.add(t + 3.5, 0.45, nxt - 1 if nxt - 1 > r else nxt + 2, 72)
        # Drums: a relaxed backbeat with a side stick.
        drums.add(t, 0.25, KICK, 100)
        drums.add(t + 1.5, 0.25, KICK, 78)
        drums.add(t + 2.5, 0.25, KICK, 88)
        drums.add(t + 1, 0.25, SIDE_STICK, 82)
        drums.add(t + 3, 0.25, SIDE_STICK, 86)
        for e in range(8):
            drums.add(t + e * 0.5, 0.2, CLOSED_HAT, 62 if e % 2 == 0 else 44)
    drums.add(0, 1, CRASH, 70)
    drums.add(7 * 4 + 3.5, 0.4, OPEN_HAT, 70)
    drums.add(7 * 4 + 3.0, 0.2, SNARE, 70)
    drums.add(7 * 4 + 3.5, 0.2, SNARE, 84)

    # The tune: an answer in bars 2 and 4, the whole melody in 5 to 8.
    vibes.line(1 * 4 + 2, [("G5", 0.5), ("E5", 0.5), ("D5", 1)], 72)
    vibes.line(3 * 4 + 2, [("A5", 0.5), ("G5", 0.5), ("F5", 0.5), ("D5", 0.5)], 72)
    t = 4 * 4
    t = vibes.line(t, [("E5", 1), ("G5", 1), ("B5", 0.5), ("A5", 0.5), ("G5", 1)], 86)
    t = vibes.line(t, [("G5", 1.5), ("E5", 0.5), ("D5", 1), ("B4", 1)], 80)
    t = vibes.line(t, [("A4", 0.5), ("C5", 0.5), ("E5", 1), ("F5", 0.5), ("E5", 0.5), ("C5", 1)], 84)
    vibes.line(t, [("D5", 2.5), (None, 0.5), ("G4", 0.5), ("B4", 0.5)], 78)
    return s


def gameplay_song():
    """On the track: driving rock. A minor, 128 beats a minute, 16 bars (30 s)."""
    s = Song("gameplay_music", 128, 16)
    guitar = s.part("Guitar", OVERDRIVE_GUITAR, 0, volume=84, pan=44)
    bass = s.part("Bass", PICK_BASS, 1, volume=108)
    lead = s.part("Lead", SAW_LEAD, 2, volume=72, pan=80)
    strings = s.part("Strings", STRINGS, 3, volume=70, pan=84)
    brass = s.part("Brass", BRASS, 4, volume=74, pan=58)
    drums = s.part("Drums", 0, 9, volume=100)

    roots = ["A2", "F2", "C3", "G2", "A2", "F2", "C3", "G2",
             "F2", "G2", "E2", "A2", "F2", "G2", "A2", "E2"]
    # Minor third on A, major elsewhere: E is the dominant (harmonic minor).
    thirds = {"A2": 3, "F2": 4, "C3": 4, "G2": 4, "E2": 4}
    for bar, root in enumerate(roots):
        t = bar * 4
        r = n(root)
        power = [r + 12, r + 19, r + 24]
        chorus = bar >= 8
        # Guitar: palm-muted eighths in the verse, open accents in the chorus.
        if not chorus:
            for e in range(8):
                guitar.chord(t + e * 0.5, 0.3, power, 92 if e % 4 == 0 else 74)
        else:
            guitar.chord(t, 1.4, power, 100)
            guitar.chord(t + 1.5, 1.0, power, 92)
            guitar.chord(t + 2.5, 0.4, power, 84)
            guitar.chord(t + 3.0, 0.9, power, 90)
        # Bass: driving eighths, the octave on the last one.
        for e in range(8):
            bass.add(t + e * 0.5, 0.42, r + (12 if e == 7 else 0), 100 if e % 2 == 0 else 86)
        # Strings and brass lift the chorus.
        if chorus:
            triad = [r + 24, r + 24 + thirds[root], r + 31]
            strings.chord(t, 3.9, triad, 62)
            brass.chord(t, 0.4, triad, 86)
            brass.chord(t + 2.5, 0.3, triad, 74)
        # Drums: kick on one and three with a push, snare on two and four.
        drums.add(t, 0.25, KICK, 112)
        drums.add(t + 1.5, 0.25, KICK, 92)
        drums.add(t + 2, 0.25, KICK, 106)
        if bar % 4 == 3:
            drums.add(t + 3.5, 0.25, KICK, 90)
        drums.add(t + 1, 0.25, SNARE, 108)
        drums.add(t + 3, 0.25, SNARE, 112)
        cymbal = RIDE if chorus else CLOSED_HAT
        for e in range(8):
            drums.add(t + e * 0.5, 0.2, cymbal, 78 if e % 2 == 0 else 58)
        if bar % 4 == 0:
            drums.add(t, 1, CRASH, 96)
    # A tom fill in the last bar leads back to the top.
    last = 15 * 4
    for i, tom in enumerate([TOM_HIGH, TOM_HIGH, TOM_MID, TOM_MID, TOM_LOW, TOM_LOW]):
        drums.add(last + 2 + i * 0.25, 0.2, tom, 96 + i * 3)
    drums.add(last + 3.5, 0.25, SNARE, 118)

    # The lead tune: verse answer in 5 to 8, the chorus tune in 13 to 16.
    t = 4 * 4
    t = lead.line(t, [("E5", 1), ("A5", 0.5), ("G5", 0.5), ("E5", 1), ("D5", 0.5), ("E5", 0.5)], 96)
    t = lead.line(t, [("C5", 1), ("D5", 0.5), ("E5", 0.5), ("F5", 1), ("E5", 0.5), ("C5", 0.5)], 92)
    t = lead.line(t, [("E5", 1), ("G5", 0.5), ("E5", 0.5), ("C5", 1), ("D5", 0.5), ("E5", 0.5)], 94)
    lead.line(t, [("D5", 2), ("B4", 1), ("G4", 1)], 90)
    t = 12 * 4
    t = lead.line(t, [("A5", 1), ("G5", 0.5), ("F5", 0.5), ("E5", 1), ("C5", 0.5), ("F5", 0.5)], 100)
    t = lead.line(t, [("G5", 1.5), ("F5", 0.5), ("E5", 0.5), ("D5", 0.5), ("B4", 1)], 96)
    t = lead.line(t, [("C5", 0.5), ("E5", 0.5), ("A5", 1), ("G5", 0.5), ("E5", 0.5), ("A5", 1)], 100)
    lead.line(t, [("G#5", 1), ("B5", 1), ("E5", 2)], 98)
    # Strings answer in the chorus's second half: E7 turning back to A minor.
    strings.line(10 * 4, [("E5", 2), ("D5", 2), ("C5", 2), ("E5", 2)], 70)
    return s


SONGS = [menu_song, gameplay_song]
