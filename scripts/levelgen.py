#!/usr/bin/env python3
"""Writes the long track levels (assets/levels/mode*_level11..15.json) from the
section lists below. The track pieces are the game's own; this script only
traces their centre line the way the game does, so that props standing beside
the road (flame rings over it, crowd stands) land where the road is.

    scripts/levelgen.py            # rewrites the files it owns
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


class Tracer:
    """Follows the centre line piece by piece (heading, climb), as the game's
    road centreline does, to a tenth of a metre."""

    def __init__(self, start, heading=0.0):
        self.x, self.y, self.z = start
        self.h = heading
        self.c = 0.0

    def frame_at(self, piece, at):
        t = Tracer((self.x, self.y, self.z), self.h)
        t.c = self.c
        t.advance(piece, stop=at)
        return (t.x, t.y, t.z), t.h

    def advance(self, p, stop=1.0):
        kind = p["piece"]
        if kind == "gap":
            h = math.radians(self.h)
            f = stop
            self.x += math.sin(h) * p["length"] * f
            self.z += math.cos(h) * p["length"] * f
            self.y += p.get("rise", 0) * f
            self.c = 0
            return
        if kind == "curve":
            length = p["radius"] * math.radians(abs(p["angle"]))
            head = lambda t: h0 + p["angle"] * t
            climb = lambda t: c0
        else:
            length = p.get("length", 0)
            head = lambda t: h0
            climb = lambda t: c0
        h0, c0 = self.h, self.c
        if kind == "kicker":
            a = p["angle"]
            climb = lambda t: c0 + (a - c0) * t
        elif kind in ("ramp", "landingRamp", "megaRamp"):
            climb = self._solve(p, length, c0)
        n = max(8, int(length / 0.25))
        steps = int(n * stop)
        for i in range(steps):
            t = (i + 0.5) / n
            hh, cc = math.radians(head(t)), math.radians(climb(t))
            d = length / n
            self.x += math.sin(hh) * math.cos(cc) * d
            self.z += math.cos(hh) * math.cos(cc) * d
            self.y += math.sin(cc) * d
        self.h = head(stop)
        self.c = climb(stop)
        if kind in ("ramp", "landingRamp", "megaRamp") and stop >= 1.0:
            self.c = 0

    def _solve(self, p, length, c0):
        kind = p["piece"]
        rise = p["rise"]

        def family(g):
            if kind == "ramp":
                s = -1.0 if rise < 0 else 1.0
                gg = g * s
                return lambda t: (c0 + (gg - c0) * smooth(t / 0.35)) * (1 - smooth((t - 0.65) / 0.35))
            if kind == "landingRamp":
                return lambda t: -g if t < 0.4 else -g * (1 - smooth((t - 0.4) / 0.6))
            return lambda t: (c0 + (-g - c0) * (t / 0.25)) if t < 0.25 else (-g if t < 0.5 else -g * (1 - (t - 0.5) / 0.5))

        def height(g):
            f = family(g)
            n = 400
            return sum(math.sin(math.radians(f((i + 0.5) / n))) * length / n for i in range(n))

        want = abs(rise) if kind == "ramp" else -rise
        lo, hi = 0.0, 89.0
        for _ in range(50):
            mid = (lo + hi) / 2
            hm = height(mid)
            if kind == "ramp":
                if hm < want:
                    lo = mid
                else:
                    hi = mid
            else:
                if hm > want:
                    lo = mid
                else:
                    hi = mid
        return family((lo + hi) / 2)


LIGHTS = {
    "noon": {"sky": [0.6, 0.68, 0.85], "equator": [0.52, 0.5, 0.47], "ground": [0.3, 0.25, 0.2], "fog": [0.78, 0.82, 0.9],
             "skyTop": [0.22, 0.45, 0.86], "skyHorizon": [0.8, 0.87, 0.95], "sunDirection": [-0.4, -0.85, 0.3],
             "sunColor": [1.0, 0.96, 0.88], "sunIntensity": 1.1},
    "dusk": {"sky": [0.5, 0.45, 0.6], "equator": [0.55, 0.42, 0.4], "ground": [0.22, 0.18, 0.2], "fog": [0.72, 0.52, 0.48],
             "skyTop": [0.15, 0.15, 0.4], "skyHorizon": [0.98, 0.55, 0.35], "sunDirection": [0.6, -0.4, -0.5],
             "sunColor": [1.0, 0.72, 0.5], "sunIntensity": 1.0},
    "desert": {"sky": [0.62, 0.7, 0.86], "equator": [0.55, 0.5, 0.45], "ground": [0.32, 0.24, 0.18], "fog": [0.86, 0.74, 0.6],
               "skyTop": [0.28, 0.5, 0.86], "skyHorizon": [0.95, 0.82, 0.64], "sunDirection": [-0.35, -0.8, 0.45],
               "sunColor": [1.0, 0.93, 0.8], "sunIntensity": 1.1},
    "night": {"sky": [0.3, 0.32, 0.45], "equator": [0.3, 0.28, 0.35], "ground": [0.12, 0.12, 0.15], "fog": [0.2, 0.22, 0.32],
              "skyTop": [0.03, 0.04, 0.12], "skyHorizon": [0.25, 0.22, 0.4], "sunDirection": [0.3, -0.7, 0.5],
              "sunColor": [0.75, 0.8, 1.0], "sunIntensity": 0.8},
    "snow": {"sky": [0.7, 0.75, 0.85], "equator": [0.62, 0.64, 0.7], "ground": [0.45, 0.46, 0.5], "fog": [0.85, 0.88, 0.93],
             "skyTop": [0.4, 0.55, 0.8], "skyHorizon": [0.9, 0.92, 0.96], "sunDirection": [-0.3, -0.7, 0.6],
             "sunColor": [1.0, 0.98, 0.95], "sunIntensity": 1.0},
}


def check_overlap(spec):
    """Warns when the road comes back over itself (closer than a road's width
    and the walls, at about the same height)."""
    tr = Tracer((0, spec.get("startY", 0.0), 0), 0)
    pts = []
    dist = 0.0
    for p in spec["track"]:
        q = {k: v for k, v in p.items() if k not in ("rings", "ringRadius")}
        n = 10
        for i in range(1, n + 1):
            t = Tracer((tr.x, tr.y, tr.z), tr.h)
            t.c = tr.c
            t.advance(q, stop=i / n)
            pts.append((t.x, t.y, t.z, dist + i / n))
        tr.advance(q)
        dist += 1
    for i, a in enumerate(pts):
        for b in pts[i + 1:]:
            if b[3] - a[3] < 3:
                continue
            if (a[0] - b[0]) ** 2 + (a[2] - b[2]) ** 2 < 22 ** 2 and abs(a[1] - b[1]) < 8:
                print("%s: pieces %d and %d overlap near (%.0f, %.0f)" % (spec["name"], int(a[3]), int(b[3]), a[0], a[2]))
                return


def build(spec):
    """spec: name, mode, number, totalTime, medals, challenges, light, ground
    colour/texture, groundY, track pieces (with extra keys: 'rings' on a piece
    puts flame rings over it at those fractions)."""
    check_overlap(spec)
    y0 = spec.get("startY", 0.0)
    tr = Tracer((0, y0, 0), 0)
    pieces = []
    rings = []
    xs, zs, ys = [0.0], [0.0], [y0]
    for index, p in enumerate(spec["track"]):
        q = {k: v for k, v in p.items() if k not in ("rings", "ringRadius")}
        if index == 0:
            # The start is open: a car that steers off it falls at once,
            # where the revive puts it back at the start.
            q["barriers"] = False
        for at in p.get("rings", []):
            pos, h = tr.frame_at(q, at)
            r = p.get("ringRadius", 4.5)
            rings.append({"position": [round(pos[0], 2), round(pos[1] + r + 0.3, 2), round(pos[2], 2)],
                          "rotation": [0, round(h, 2), 0], "radius": r})
        tr.advance(q)
        xs.append(tr.x)
        zs.append(tr.z)
        ys.append(tr.y)
        pieces.append(q)
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    ext = max(max(xs) - min(xs), max(zs) - min(zs)) + 400
    # The fall volumes' top stays 6 m under the lowest road.
    gy = min(spec.get("groundY", -12.0), round(min(ys) - 12.0, 1))
    level = {
        "format": 1,
        "name": spec["name"],
        "mode": spec["mode"],
        "number": spec["number"],
        "totalTime": spec["totalTime"],
        "medals": spec["medals"],
        "challenges": spec["challenges"],
        "spawnPoint": {"position": [0, y0 + 0.8, 6], "rotation": [0, 0, 0]},
        "startPoint": {"position": [0, y0 + 0.8, 6], "rotation": [0, 0, 0]},
        "lighting": LIGHTS[spec["light"]],
        "cutscene": {"contains": True, "delay": 4},
        "pieces": [{"shape": "plane", "position": [round(cx, 1), gy, round(cz, 1)], "size": [round(ext), 1, round(ext)],
                    "color": spec["groundColor"], "texture": spec["groundTexture"]}],
        "tracks": [{"start": [0, y0, 0], "heading": 0, "width": spec.get("width", 12), "barriers": spec.get("barriers", True),
                    "groundY": gy, "pieces": pieces}],
        "scenery": spec.get("scenery", []),
        "fallVolumes": [{"position": [round(cx, 1), gy + 4, round(cz, 1)], "size": [round(ext), 4, round(ext)]}],
    }
    if spec.get("rain"):
        level["rain"] = True
    if rings:
        level["flameRings"] = rings
    return level


def item(tag, at=0.5, **kw):
    d = {"tag": tag, "at": at}
    d.update(kw)
    return d


def finish():
    """The finish: the arch, the completion a little past it and walled road
    beyond for the skid and the four seconds of coasting."""
    return [
        {"piece": "straight", "length": 60, "items": [item("FinishTrigger", 0.3), item("Levelcomplete", 0.45)]},
        {"piece": "straight", "length": 80},
    ]


def jump(kick=14, gap=16, drop=-0.5, land=24, land_rise=1.5, angle=14):
    return [
        {"piece": "kicker", "length": kick, "angle": angle},
        {"piece": "gap", "length": gap, "rise": drop},
        {"piece": "landingRamp", "length": land, "rise": land_rise},
    ]


def cp(length=40, at=0.5, extra=None):
    items = [item("checkpoint", at, size=[20, 14, 2])]
    if extra:
        items += extra
    return {"piece": "straight", "length": length, "items": items}


LEVELS = []


def write(spec):
    level = build(spec)
    path = os.path.join(ROOT, "assets", "levels", "mode%d_level%d.json" % (spec["mode"], spec["number"]))
    with open(path, "w") as f:
        json.dump(level, f, indent=1)
        f.write("\n")


GRASS = ([0.3, 0.45, 0.26], "grass")
SAND = ([0.72, 0.5, 0.33], "sand")
SNOW = ([0.88, 0.9, 0.94], "snow")
ROCK = ([0.45, 0.4, 0.36], "rock")


def mode0_11():
    return {
        "name": "Ridge Runner", "mode": 0, "number": 11, "totalTime": 90, "light": "noon",
        "groundColor": GRASS[0], "groundTexture": GRASS[1],
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["jump", "banked", "narrow"],
        "track": [
            {"piece": "straight", "length": 80, "items": [item("NosPickUp", 0.6)]},
            {"piece": "curve", "radius": 70, "angle": 90, "bank": 18},
            cp(60),
            *jump(),
            {"piece": "straight", "length": 100, "items": [item("NosPickUp", 0.5)]},
            {"piece": "curve", "radius": 60, "angle": -90, "bank": 10},
            cp(40),
            {"piece": "bridge", "length": 120, "width": 7},
            {"piece": "curve", "radius": 80, "angle": -120, "bank": 22},
            cp(100, 0.3, [item("TimePick", 0.7, offset=-2)]),
            *jump(gap=20, angle=16),
            {"piece": "straight", "length": 80, "items": [item("Stunt", 0.2, height=3)]},
            {"piece": "curve", "radius": 90, "angle": 90, "bank": 15},
            {"piece": "straight", "length": 150, "items": [item("NosPickUp", 0.3)]},
            *finish(),
        ],
        "scenery": [{"kind": "tree", "along": 0, "every": 22, "offset": 8},
                    {"kind": "billboard", "along": 0, "every": 110, "offset": 5}],
    }


def drive_times(path, binary):
    """The bot's driving seconds (countdown's end to the completion) per
    vehicle: with the nitrous video watched, and declining every video."""
    import re
    import subprocess
    import tempfile
    total = json.load(open(path))["totalTime"]
    times = {True: [], False: []}
    level = json.load(open(path))
    for decline in (False, True):
        for v in range(7):
            # A level-file run shows no videos, so the nitrous offer is only
            # answered in a run of the shipped level.
            where = ["--level-file", path] if decline else ["--mode", str(level["mode"]), "--level", str(level["number"])]
            args = [binary, "--headless"] + where + ["--vehicle", str(v), "--autopilot", "--seconds", "600",
                    "--data-dir", tempfile.mkdtemp()] + (["--autopilot-decline"] if decline else [])
            p = subprocess.run(args, capture_output=True, text=True)
            out = p.stdout + p.stderr
            m = re.search(r"Autopilot result: .*?, completed, time left ([\d.]+) s, stars 3", out)
            if not m:
                raise SystemExit("%s: vehicle %d%s does not finish with three stars" % (path, v, " (declining)" if decline else ""))
            times[decline].append(total + 10 * len(re.findall(r"Clock: \+10 s", out)) - float(m.group(1)))
    return times


def medals_for(times):
    """Gold a whisker over the best bot's time with nitrous; the clock gives
    the slowest car that declines the videos a good third more than it took."""
    best = min(times[False])
    worst = max(times[True])
    half = lambda t: math.ceil(t * 2) / 2
    gold = half(best * 1.03)
    silver = half(gold * 1.25)
    clock = max(half(gold * 1.6), 5 * math.ceil(worst * 1.35 / 5))
    bronze = min(half(gold * 1.6), clock)
    return {"gold": gold, "silver": silver, "bronze": bronze}, clock, best, worst


def mode0_12():
    return {
        "name": "Fire Gates", "mode": 0, "number": 12, "totalTime": 90, "light": "dusk",
        "groundColor": ROCK[0], "groundTexture": ROCK[1],
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["jump", "banked", "timed-hazard", "narrow"],
        "track": [
            {"piece": "straight", "length": 90, "items": [item("NosPickUp", 0.5)]},
            {"piece": "curve", "radius": 60, "angle": -90, "bank": 20},
            {"piece": "straight", "length": 120, "rings": [0.35, 0.75]},
            {"piece": "curve", "radius": 55, "angle": 120, "bank": 24},
            cp(50),
            *jump(gap=18, angle=15),
            {"piece": "straight", "length": 80, "items": [item("NosPickUp", 0.5)]},
            {"piece": "curve", "radius": 70, "angle": 90, "bank": 12},
            cp(40),
            {"piece": "bridge", "length": 90, "width": 7},
            {"piece": "curve", "radius": 50, "angle": -60, "bank": 16, "width": 8},
            {"piece": "bridge", "length": 70, "width": 7, "rings": [0.5], "ringRadius": 3.8},
            {"piece": "curve", "radius": 60, "angle": -90, "bank": 20},
            cp(60, 0.3, [item("TimePick", 0.7, offset=2)]),
            {"piece": "straight", "length": 100, "rings": [0.3, 0.7]},
            *jump(gap=22, angle=16),
            {"piece": "straight", "length": 110, "items": [item("Stunt", 0.1, height=3)]},
            {"piece": "curve", "radius": 80, "angle": 90, "bank": 18},
            {"piece": "straight", "length": 120, "items": [item("NosPickUp", 0.3)]},
            *finish(),
        ],
        "scenery": [{"kind": "rock", "along": 0, "every": 30, "offset": 10},
                    {"kind": "flag", "along": 0, "every": 60, "offset": 4}],
    }


def mode0_13():
    return {
        "name": "Switchback Heights", "mode": 0, "number": 13, "totalTime": 90, "light": "snow",
        "groundColor": SNOW[0], "groundTexture": SNOW[1],
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["banked", "narrow", "jump", "timed-hazard"],
        "width": 11,
        "track": [
            {"piece": "straight", "length": 70, "items": [item("NosPickUp", 0.5)]},
            {"piece": "ramp", "length": 80, "rise": 10},
            {"piece": "curve", "radius": 40, "angle": 150, "bank": 26},
            {"piece": "ramp", "length": 70, "rise": 8},
            {"piece": "curve", "radius": 40, "angle": -150, "bank": 26},
            cp(50),
            {"piece": "bridge", "length": 110, "width": 7},
            {"piece": "curve", "radius": 45, "angle": 120, "bank": 24, "width": 9},
            {"piece": "straight", "length": 70, "rings": [0.5]},
            cp(40),
            *jump(gap=18, drop=-3, land=26, land_rise=2, angle=12),
            {"piece": "straight", "length": 70, "items": [item("NosPickUp", 0.5)]},
            {"piece": "curve", "radius": 40, "angle": -160, "bank": 28},
            {"piece": "ramp", "length": 80, "rise": -8},
            cp(50, 0.4, [item("TimePick", 0.8, offset=-2)]),
            {"piece": "bridge", "length": 80, "width": 6.5, "rings": [0.5], "ringRadius": 3.6},
            {"piece": "curve", "radius": 50, "angle": 140, "bank": 24},
            cp(40),
            *jump(gap=22, drop=-2, land=26, land_rise=2, angle=15),
            {"piece": "ramp", "length": 70, "rise": -5},
            {"piece": "straight", "length": 100, "items": [item("NosPickUp", 0.3)]},
            *finish(),
        ],
        "scenery": [{"kind": "pine", "along": 0, "every": 16, "offset": 9},
                    {"kind": "rock", "along": 0, "every": 45, "offset": 16}],
    }


def mode0_14():
    return {
        "name": "Broken Bridges", "mode": 0, "number": 14, "totalTime": 90, "light": "desert",
        "groundColor": SAND[0], "groundTexture": SAND[1],
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["jump", "narrow", "timed-hazard", "banked"],
        "width": 10,
        "track": [
            {"piece": "straight", "length": 80, "items": [item("NosPickUp", 0.5)]},
            {"piece": "bridge", "length": 60, "width": 7},
            *jump(gap=20, angle=14, land_rise=1.5),
            {"piece": "bridge", "length": 60, "width": 7},
            {"piece": "curve", "radius": 55, "angle": 100, "bank": 22},
            cp(50),
            *jump(gap=24, angle=16, drop=-1, land_rise=1.5),
            {"piece": "bridge", "length": 70, "width": 6.5, "rings": [0.5], "ringRadius": 3.6},
            {"piece": "curve", "radius": 45, "angle": -130, "bank": 26},
            cp(50, 0.4, [item("NosPickUp", 0.8)]),
            *jump(gap=26, angle=17, drop=-1, land_rise=1.5),
            {"piece": "straight", "length": 80, "rings": [0.3, 0.75]},
            {"piece": "curve", "radius": 50, "angle": -110, "bank": 24},
            cp(50, 0.3, [item("TimePick", 0.7, offset=2)]),
            {"piece": "bridge", "length": 90, "width": 6.5},
            {"piece": "curve", "radius": 40, "angle": 90, "bank": 20, "width": 8},
            {"piece": "bridge", "length": 60, "width": 6.5, "rings": [0.5], "ringRadius": 3.6},
            {"piece": "curve", "radius": 60, "angle": 120, "bank": 22},
            cp(50),
            *jump(gap=28, angle=18, drop=-1.5, land=28, land_rise=1.5),
            {"piece": "straight", "length": 60, "items": [item("Stunt", 0.2, height=3)]},
            {"piece": "curve", "radius": 70, "angle": -90, "bank": 16},
            {"piece": "straight", "length": 110, "items": [item("NosPickUp", 0.3)]},
            *finish(),
        ],
        "scenery": [{"kind": "rock", "along": 0, "every": 26, "offset": 10},
                    {"kind": "barrel", "along": 0, "every": 70, "offset": 4}],
    }


def mode0_15():
    return {
        "name": "Inferno Grand Prix", "mode": 0, "number": 15, "totalTime": 120, "light": "night",
        "groundColor": [0.2, 0.24, 0.22], "groundTexture": "grass",
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["jump", "narrow", "banked", "timed-hazard"],
        "width": 10,
        "track": [
            {"piece": "straight", "length": 90, "items": [item("NosPickUp", 0.5)]},
            {"piece": "curve", "radius": 45, "angle": 120, "bank": 26},
            {"piece": "straight", "length": 80, "rings": [0.3, 0.7]},
            cp(40),
            *jump(gap=24, angle=16, drop=-1),
            {"piece": "bridge", "length": 80, "width": 6.5},
            {"piece": "curve", "radius": 40, "angle": -150, "bank": 28},
            cp(50, 0.4, [item("NosPickUp", 0.8)]),
            {"piece": "tunnel", "length": 60, "rings": [0.8]},
            {"piece": "curve", "radius": 50, "angle": 130, "bank": 24, "width": 8},
            {"piece": "bridge", "length": 80, "width": 6, "rings": [0.5], "ringRadius": 3.4},
            cp(40, 0.5, [item("TimePick", 0.8, offset=-2)]),
            *jump(gap=26, angle=17, drop=-1.5),
            {"piece": "straight", "length": 70},
            {"piece": "curve", "radius": 45, "angle": 150, "bank": 28},
            cp(40),
            *jump(gap=28, angle=16, drop=-4, land=30, land_rise=2.5),
            {"piece": "bridge", "length": 80, "width": 6},
            {"piece": "curve", "radius": 40, "angle": -140, "bank": 28},
            {"piece": "straight", "length": 90, "rings": [0.25, 0.5, 0.75], "items": [item("NosPickUp", 0.1)]},
            {"piece": "curve", "radius": 55, "angle": 110, "bank": 22},
            cp(40),
            *jump(gap=30, angle=18, drop=-1.5, land=30),
            {"piece": "straight", "length": 60, "items": [item("Stunt", 0.2, height=3)]},
            {"piece": "curve", "radius": 70, "angle": 90, "bank": 18},
            {"piece": "straight", "length": 120, "items": [item("NosPickUp", 0.3)]},
            *finish(),
        ],
        "scenery": [{"kind": "tree", "along": 0, "every": 24, "offset": 9},
                    {"kind": "billboard", "along": 0, "every": 120, "offset": 5},
                    {"kind": "building", "along": 0, "every": 90, "offset": 40}],
    }


def tower(nos=True):
    return {"piece": "platform", "length": 30, "items": [item("NosPickUp", 0.6)] if nos else []}


def moon_finish(width=12):
    """The last jump floats: a low-gravity zone over the gap after a kicker,
    wide walled road under all of it; leaving the zone completes the level
    six seconds later, so the finish stands just past the landing."""
    return [
        {"piece": "kicker", "length": 12, "angle": 14,
         "items": [item("Gravity", 1.0, ahead=34, height=22, size=[3 * 40, 40, 60])]},
        {"piece": "gap", "length": 30, "rise": -1},
        {"piece": "landingRamp", "length": 50, "rise": 2, "width": 40},
        {"piece": "straight", "length": 60, "width": 40, "items": [item("FinishTrigger", 0.4), item("Levelcomplete", 0.6)]},
        {"piece": "straight", "length": 120, "width": 40},
    ]


def mode1_11():
    return {
        "name": "Thunder Drop", "mode": 1, "number": 11, "totalTime": 90, "light": "noon", "startY": 70,
        "groundColor": GRASS[0], "groundTexture": GRASS[1],
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["mega-ramp", "jump", "banked", "narrow"],
        "width": 14,
        "track": [
            tower(),
            {"piece": "megaRamp", "length": 200, "rise": 55},
            {"piece": "straight", "length": 40, "items": [item("NosPickUp", 0.5)]},
            *jump(kick=12, gap=18, drop=-1, land=40, land_rise=4, angle=12),
            cp(100, 0.3),
            {"piece": "curve", "radius": 70, "angle": 90, "bank": 18},
            {"piece": "ramp", "length": 90, "rise": 12},
            {"piece": "bridge", "length": 80, "width": 7},
            {"piece": "megaRamp", "length": 90, "rise": 14},
            cp(40, 0.5, [item("TimePick", 0.8, offset=2)]),
            {"piece": "curve", "radius": 70, "angle": -90, "bank": 18},
            {"piece": "straight", "length": 60},
            *jump(kick=12, gap=22, drop=-1, land=40, land_rise=4, angle=14),
            {"piece": "straight", "length": 60, "items": [item("Stunt", 0.1, height=4)]},
            {"piece": "curve", "radius": 90, "angle": 60, "bank": 12},
            {"piece": "straight", "length": 100, "items": [item("NosPickUp", 0.3)]},
            *finish(),
        ],
        "scenery": [{"kind": "flag", "along": 0, "every": 30, "offset": 3},
                    {"kind": "tree", "along": 0, "every": 35, "offset": 12}],
    }


def mode1_12():
    return {
        "name": "Ring of Fire", "mode": 1, "number": 12, "totalTime": 90, "light": "dusk", "startY": 80,
        "groundColor": ROCK[0], "groundTexture": ROCK[1],
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["mega-ramp", "timed-hazard", "jump", "banked", "narrow"],
        "width": 14,
        "track": [
            tower(),
            {"piece": "megaRamp", "length": 220, "rise": 60},
            {"piece": "straight", "length": 80, "items": [item("NosPickUp", 0.3)]},
            *jump(kick=12, gap=16, drop=-1, land=40, land_rise=4, angle=11),
            cp(100, 0.3, [item("NosPickUp", 0.8)]),
            {"piece": "straight", "length": 70, "rings": [0.35, 0.75]},
            {"piece": "curve", "radius": 60, "angle": -120, "bank": 22},
            {"piece": "ramp", "length": 100, "rise": 16},
            {"piece": "bridge", "length": 90, "width": 7, "rings": [0.5], "ringRadius": 3.8},
            {"piece": "megaRamp", "length": 110, "rise": 20},
            cp(90, 0.3, [item("TimePick", 0.8, offset=-2)]),
            {"piece": "curve", "radius": 80, "angle": 120, "bank": 22},
            {"piece": "straight", "length": 60, "rings": [0.5]},
            *jump(kick=12, gap=26, drop=-1.5, land=40, land_rise=4, angle=15),
            {"piece": "straight", "length": 90, "items": [item("Stunt", 0.1, height=4)]},
            {"piece": "curve", "radius": 80, "angle": -90, "bank": 16},
            {"piece": "straight", "length": 100, "items": [item("NosPickUp", 0.3)]},
            *finish(),
        ],
        "scenery": [{"kind": "rock", "along": 0, "every": 35, "offset": 12},
                    {"kind": "flag", "along": 0, "every": 30, "offset": 3}],
    }


def mode1_13():
    return {
        "name": "Moonshot", "mode": 1, "number": 13, "totalTime": 90, "light": "night", "startY": 90,
        "groundColor": [0.5, 0.5, 0.55], "groundTexture": "rock",
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["mega-ramp", "jump", "narrow", "banked", "low-gravity"],
        "width": 14,
        "track": [
            tower(),
            {"piece": "megaRamp", "length": 240, "rise": 70},
            {"piece": "straight", "length": 60, "items": [item("NosPickUp", 0.5)]},
            *jump(kick=12, gap=24, drop=-1, land=40, land_rise=4, angle=14),
            cp(100, 0.3),
            {"piece": "ramp", "length": 90, "rise": 8},
            {"piece": "curve", "radius": 80, "angle": 140, "bank": 26},
            {"piece": "bridge", "length": 100, "width": 6.5},
            {"piece": "megaRamp", "length": 100, "rise": 18},
            cp(90, 0.3, [item("TimePick", 0.8, offset=2)]),
            {"piece": "curve", "radius": 55, "angle": -140, "bank": 26},
            {"piece": "straight", "length": 60, "items": [item("NosPickUp", 0.5)]},
            *jump(kick=12, gap=26, drop=-1.5, land=40, land_rise=4, angle=15),
            cp(90, 0.3),
            {"piece": "curve", "radius": 70, "angle": 90, "bank": 18},
            {"piece": "straight", "length": 80},
            *moon_finish(),
        ],
        "scenery": [{"kind": "rock", "along": 0, "every": 30, "offset": 12},
                    {"kind": "cloud", "along": 0, "every": 120, "offset": 40}],
    }


def mode1_14():
    return {
        "name": "Needle Drop", "mode": 1, "number": 14, "totalTime": 90, "light": "desert", "startY": 100,
        "groundColor": SAND[0], "groundTexture": SAND[1],
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["mega-ramp", "air-control", "narrow", "timed-hazard", "banked"],
        "width": 14,
        "track": [
            tower(),
            {"piece": "megaRamp", "length": 260, "rise": 80},
            {"piece": "straight", "length": 110, "items": [item("NosPickUp", 0.5)]},
            {"piece": "kicker", "length": 12, "angle": 12},
            {"piece": "gap", "length": 28, "rise": -3},
            {"piece": "landingRamp", "length": 60, "rise": 8, "width": 10.5},
            cp(100, 0.3),
            {"piece": "straight", "length": 80},
            {"piece": "curve", "radius": 100, "angle": -130, "bank": 28},
            {"piece": "bridge", "length": 90, "width": 6.5, "rings": [0.5], "ringRadius": 3.6},
            {"piece": "megaRamp", "length": 120, "rise": 22},
            cp(90, 0.3, [item("TimePick", 0.8, offset=-2)]),
            {"piece": "curve", "radius": 55, "angle": 130, "bank": 26},
            {"piece": "straight", "length": 70, "rings": [0.4, 0.8]},
            {"piece": "kicker", "length": 12, "angle": 14},
            {"piece": "gap", "length": 28, "rise": -3},
            {"piece": "landingRamp", "length": 45, "rise": 5, "width": 9},
            cp(90, 0.3, [item("NosPickUp", 0.8)]),
            {"piece": "curve", "radius": 60, "angle": -100, "bank": 22},
            {"piece": "bridge", "length": 80, "width": 6.5},
            {"piece": "straight", "length": 80, "items": [item("NosPickUp", 0.3)]},
            *finish(),
        ],
        "scenery": [{"kind": "rock", "along": 0, "every": 30, "offset": 12},
                    {"kind": "barrel", "along": 0, "every": 60, "offset": 4}],
    }


def mode1_15():
    return {
        "name": "Summit Plunge", "mode": 1, "number": 15, "totalTime": 120, "light": "snow", "startY": 120,
        "groundColor": SNOW[0], "groundTexture": SNOW[1],
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["mega-ramp", "air-control", "narrow", "timed-hazard", "banked", "low-gravity"],
        "width": 14,
        "track": [
            tower(),
            {"piece": "megaRamp", "length": 300, "rise": 95},
            {"piece": "straight", "length": 110, "rings": [0.6]},
            {"piece": "kicker", "length": 12, "angle": 15},
            {"piece": "gap", "length": 32, "rise": -3},
            {"piece": "landingRamp", "length": 45, "rise": 5, "width": 9},
            cp(120, 0.75, [item("NosPickUp", 0.9)]),
            {"piece": "ramp", "length": 100, "rise": 9},
            {"piece": "curve", "radius": 80, "angle": 140, "bank": 28},
            {"piece": "bridge", "length": 90, "width": 6, "rings": [0.5], "ringRadius": 3.4},
            {"piece": "megaRamp", "length": 130, "rise": 26},
            cp(90, 0.3, [item("TimePick", 0.8, offset=2)]),
            {"piece": "curve", "radius": 50, "angle": -140, "bank": 28},
            {"piece": "straight", "length": 70, "rings": [0.3, 0.7]},
            {"piece": "kicker", "length": 12, "angle": 16},
            {"piece": "gap", "length": 30, "rise": -3},
            {"piece": "landingRamp", "length": 45, "rise": 5, "width": 9},
            cp(90, 0.3, [item("NosPickUp", 0.8)]),
            {"piece": "curve", "radius": 55, "angle": 120, "bank": 26},
            {"piece": "bridge", "length": 90, "width": 6},
            {"piece": "ramp", "length": 80, "rise": 10},
            {"piece": "megaRamp", "length": 110, "rise": 20},
            cp(90, 0.3),
            {"piece": "curve", "radius": 70, "angle": -90, "bank": 18},
            {"piece": "straight", "length": 80},
            *moon_finish(),
        ],
        "scenery": [{"kind": "pine", "along": 0, "every": 18, "offset": 10},
                    {"kind": "cloud", "along": 0, "every": 120, "offset": 40}],
    }


ALL = [mode0_11, mode0_12, mode0_13, mode0_14, mode0_15, mode1_11, mode1_12, mode1_13, mode1_14, mode1_15]

if __name__ == "__main__":
    import sys
    args = sys.argv[1:]
    measure = "--measure" in args
    wanted = [a for a in args if not a.startswith("--")]
    binary = os.path.join(ROOT, "build", "release", "stunt-drive")
    for fn in ALL:
        if wanted and fn.__name__ not in wanted:
            continue
        spec = fn()
        if measure:
            spec["totalTime"] = 600
            spec["medals"] = {"gold": 1, "silver": 2, "bronze": 3}
            write(spec)
            path = os.path.join(ROOT, "assets", "levels", "mode%d_level%d.json" % (spec["mode"], spec["number"]))
            medals, clock, best, worst = medals_for(drive_times(path, binary))
            print("%s: best %.1f s with nitrous, slowest %.1f s declining -> medals %s, clock %d" % (fn.__name__, best, worst, medals, clock))
            spec = fn()
            spec["medals"], spec["totalTime"] = medals, clock
        else:
            # Keep the times the last measuring run wrote.
            path = os.path.join(ROOT, "assets", "levels", "mode%d_level%d.json" % (spec["mode"], spec["number"]))
            if os.path.exists(path):
                old = json.load(open(path))
                spec["medals"], spec["totalTime"] = old.get("medals", spec["medals"]), old.get("totalTime", spec["totalTime"])
        write(spec)
