#!/usr/bin/env python3
"""Writes every shipped level (assets/levels/mode*_level1..15.json) from the
section lists below. The track pieces are the game's own; this script only
traces their centre line the way the game does, so that props standing beside
the road (flame rings over it, crowd stands) land where the road is.

    scripts/levelgen.py                           # rewrites them all, keeping their medal times and clocks
    scripts/levelgen.py --open-times mode0_3      # that level with a 300 s clock and loose medals, to time it
    scripts/levelgen.py --medals-from CHECK mode0_3   # its medals and clock from a --check-levels output
    scripts/levelgen.py --measure mode0_3         # times it by itself with build/release/stunt-drive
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
    tr = Tracer(track_start(spec), 0)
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


def track_start(spec):
    return (0.0, spec.get("startY", 0.0), spec.get("startZ", 0.0))


def build(spec):
    """spec: name, mode, number, totalTime, medals, challenges, light, ground
    colour/texture, groundY, track pieces (with extra keys: 'rings' on a piece
    puts flame rings over it at those fractions). A level with hand-placed
    props at its start (the openings, the tutorial) gives them in 'extra',
    laid over a track that starts under them ('startZ', 'spawn')."""
    check_overlap(spec)
    x0, y0, z0 = track_start(spec)
    tr = Tracer((x0, y0, z0), 0)
    pieces = []
    rings = []
    xs, zs, ys = [x0], [z0], [y0]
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
    if spec["mode"] == 1 and abs(((tr.h + 180) % 360) - 180) > 0.01:
        # The ending scene stands the taxi and the passenger 30 m past the
        # completion volume along +z, which is on the road only when the
        # finish runs that way or nearly (the level check tells).
        print("%s: the finish heads %.0f degrees, not along +z: see that the level check passes its ending" % (spec["name"], tr.h))
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    ext = max(max(xs) - min(xs), max(zs) - min(zs)) + 400
    # The fall volumes' top stays 6 m under the lowest road.
    gy = min(spec.get("groundY", -12.0), round(min(ys) - 12.0, 1))
    fall_y = spec.get("fallY", gy + 4)
    spawn = spec.get("spawn", [x0, y0 + 0.8, z0 + 6])
    light = spec["light"]
    level = {
        "format": 1,
        "name": spec["name"],
        "mode": spec["mode"],
        "number": spec["number"],
        "totalTime": spec["totalTime"],
        "medals": spec["medals"],
        "challenges": spec["challenges"],
        "spawnPoint": {"position": spawn, "rotation": [0, 0, 0]},
        "startPoint": {"position": spawn, "rotation": [0, 0, 0]},
        "lighting": LIGHTS[light] if isinstance(light, str) else light,
    }
    if spec.get("rain"):
        level["rain"] = True
    if spec.get("cutscene", True):
        level["cutscene"] = spec.get("cutscene") if isinstance(spec.get("cutscene"), dict) else {"contains": True, "delay": 4}
    level["pieces"] = [{"shape": "plane", "position": [round(cx, 1), gy, round(cz, 1)], "size": [round(ext), 1, round(ext)],
                        "color": spec["groundColor"], "texture": spec["groundTexture"]}] + spec.get("pieces", [])
    level["tracks"] = [{"start": [x0, y0, z0], "heading": 0, "width": spec.get("width", 12), "barriers": spec.get("barriers", True),
                        "groundY": gy, "pieces": pieces}]
    level["scenery"] = spec.get("scenery", [])
    level["fallVolumes"] = [{"position": [round(cx, 1), fall_y, round(cz, 1)], "size": [round(ext), 4, round(ext)]}]
    extra = dict(spec.get("extra", {}))
    if rings or "flameRings" in extra:
        level["flameRings"] = extra.pop("flameRings", []) + rings
    level.update(extra)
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


def dumps(value, indent=0):
    """JSON with every object or list that fits on a line written on one, as
    the hand-written level files are."""
    flat = json.dumps(value)
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        inner = [pad + json.dumps(k) + ": " + dumps(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(inner) + "\n" + " " * indent + "}"
    inner = [pad + dumps(v, indent + 1) for v in value]
    return "[\n" + ",\n".join(inner) + "\n" + " " * indent + "]"


def level_path(spec):
    return os.path.join(ROOT, "assets", "levels", "mode%d_level%d.json" % (spec["mode"], spec["number"]))


def write(spec):
    level = build(spec)
    with open(level_path(spec), "w") as f:
        f.write(dumps(level))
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


def moon_finish(width=12, runout=120):
    """The last jump floats: a low-gravity zone over the gap after a kicker,
    wide walled road under all of it; leaving the zone completes the level
    six seconds later, so the finish stands just past the landing."""
    return [
        {"piece": "kicker", "length": 12, "angle": 14,
         "items": [item("Gravity", 1.0, ahead=34, height=22, size=[3 * 40, 40, 60])]},
        {"piece": "gap", "length": 30, "rise": -1},
        {"piece": "landingRamp", "length": 50, "rise": 2, "width": 40},
        {"piece": "straight", "length": 60, "width": 40, "items": [item("FinishTrigger", 0.4), item("Levelcomplete", 0.6)]},
        {"piece": "straight", "length": runout, "width": 40},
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


# The lighting each of the first ten levels of a mode has always had.
LEVEL_LIGHTS = {
    (0, 1): {"sky": [0.62, 0.7, 0.86], "equator": [0.55, 0.5, 0.45], "ground": [0.32, 0.24, 0.18], "fog": [0.86, 0.74, 0.6], "skyTop": [0.28, 0.5, 0.86], "skyHorizon": [0.95, 0.82, 0.64], "sunDirection": [-0.35, -0.8, 0.45], "sunColor": [1.0, 0.93, 0.8], "sunIntensity": 1.1},
    (0, 2): {"sky": [0.7, 0.72, 0.8], "equator": [0.62, 0.56, 0.46], "ground": [0.36, 0.3, 0.2], "fog": [0.92, 0.84, 0.68], "skyTop": [0.35, 0.58, 0.92], "skyHorizon": [0.98, 0.9, 0.74], "sunDirection": [0.4, -0.7, 0.3], "sunColor": [1.0, 0.95, 0.85]},
    (0, 3): {"sky": [0.6, 0.7, 0.9], "equator": [0.55, 0.6, 0.62], "ground": [0.3, 0.3, 0.25], "fog": [0.8, 0.86, 0.94], "skyTop": [0.15, 0.4, 0.85], "skyHorizon": [0.82, 0.9, 1.0], "sunDirection": [0.3, -0.75, 0.5], "sunColor": [1, 0.97, 0.9], "sunIntensity": 1.15},
    (0, 4): {"sky": [0.5, 0.62, 0.75], "equator": [0.4, 0.48, 0.42], "ground": [0.18, 0.24, 0.15], "fog": [0.62, 0.7, 0.72], "skyTop": [0.25, 0.45, 0.7], "skyHorizon": [0.75, 0.82, 0.85], "sunDirection": [-0.5, -0.7, 0.3], "sunColor": [1, 0.95, 0.85], "sunIntensity": 1.0},
    (0, 5): {"sky": [0.7, 0.7, 0.8], "equator": [0.6, 0.52, 0.42], "ground": [0.35, 0.26, 0.18], "fog": [0.92, 0.8, 0.65], "skyTop": [0.25, 0.45, 0.8], "skyHorizon": [0.98, 0.85, 0.65], "sunDirection": [-0.2, -0.9, 0.3], "sunColor": [1, 0.92, 0.78], "sunIntensity": 1.25},
    (0, 6): {"sky": [0.45, 0.42, 0.55], "equator": [0.4, 0.35, 0.4], "ground": [0.15, 0.15, 0.18], "fog": [0.55, 0.45, 0.5], "skyTop": [0.12, 0.12, 0.3], "skyHorizon": [0.95, 0.55, 0.4], "sunDirection": [0.6, -0.4, 0.4], "sunColor": [1, 0.75, 0.55], "sunIntensity": 0.9},
    (0, 7): {"sky": [0.7, 0.75, 0.85], "equator": [0.7, 0.72, 0.78], "ground": [0.5, 0.52, 0.55], "fog": [0.85, 0.88, 0.92], "skyTop": [0.4, 0.55, 0.8], "skyHorizon": [0.88, 0.9, 0.95], "sunDirection": [-0.3, -0.6, 0.5], "sunColor": [0.95, 0.97, 1.0], "sunIntensity": 1.0},
    (0, 8): {"sky": [0.6, 0.62, 0.7], "equator": [0.5, 0.45, 0.4], "ground": [0.3, 0.25, 0.2], "fog": [0.75, 0.7, 0.62], "skyTop": [0.3, 0.45, 0.7], "skyHorizon": [0.85, 0.8, 0.72], "sunDirection": [0.4, -0.8, 0.2], "sunColor": [1, 0.94, 0.84], "sunIntensity": 1.1},
    (0, 9): {"sky": [0.7, 0.5, 0.5], "equator": [0.6, 0.45, 0.4], "ground": [0.25, 0.2, 0.18], "fog": [0.85, 0.6, 0.45], "skyTop": [0.25, 0.2, 0.5], "skyHorizon": [1.0, 0.6, 0.3], "sunDirection": [0.7, -0.3, 0.3], "sunColor": [1, 0.7, 0.45], "sunIntensity": 1.0},
    (0, 10): {"sky": [0.45, 0.45, 0.6], "equator": [0.45, 0.4, 0.45], "ground": [0.2, 0.2, 0.22], "fog": [0.6, 0.5, 0.55], "skyTop": [0.1, 0.12, 0.35], "skyHorizon": [0.95, 0.5, 0.35], "sunDirection": [0.6, -0.35, -0.4], "sunColor": [1, 0.7, 0.5], "sunIntensity": 0.95},
    (1, 1): {"sky": [0.55, 0.66, 0.9], "equator": [0.5, 0.55, 0.6], "ground": [0.2, 0.26, 0.2], "fog": [0.74, 0.82, 0.94], "skyTop": [0.16, 0.36, 0.82], "skyHorizon": [0.78, 0.88, 1.0], "sunDirection": [-0.2, -0.9, 0.35], "sunColor": [1.0, 0.98, 0.92], "sunIntensity": 1.2},
    (1, 2): {"sky": [0.42, 0.46, 0.55], "equator": [0.38, 0.4, 0.44], "ground": [0.18, 0.19, 0.2], "fog": [0.5, 0.54, 0.6], "skyTop": [0.28, 0.32, 0.4], "skyHorizon": [0.56, 0.6, 0.66], "sunDirection": [0.3, -0.85, -0.4], "sunColor": [0.86, 0.88, 0.95], "sunIntensity": 0.8},
    (1, 3): {"sky": [0.55, 0.66, 0.9], "equator": [0.5, 0.55, 0.6], "ground": [0.2, 0.26, 0.3], "fog": [0.74, 0.82, 0.94], "skyTop": [0.16, 0.36, 0.82], "skyHorizon": [0.78, 0.88, 1.0], "sunDirection": [-0.2, -0.9, 0.35], "sunColor": [1, 0.98, 0.92], "sunIntensity": 1.2},
    (1, 4): {"sky": [0.55, 0.66, 0.9], "equator": [0.5, 0.55, 0.55], "ground": [0.25, 0.3, 0.2], "fog": [0.75, 0.82, 0.92], "skyTop": [0.2, 0.42, 0.85], "skyHorizon": [0.8, 0.88, 0.98], "sunDirection": [-0.3, -0.8, 0.4], "sunColor": [1, 0.96, 0.88], "sunIntensity": 1.1},
    (1, 5): {"sky": [0.3, 0.32, 0.45], "equator": [0.32, 0.32, 0.38], "ground": [0.2, 0.2, 0.22], "fog": [0.3, 0.32, 0.42], "skyTop": [0.03, 0.04, 0.12], "skyHorizon": [0.35, 0.38, 0.55], "sunDirection": [0.4, -0.6, 0.5], "sunColor": [0.92, 0.95, 1.0], "sunIntensity": 1.1},
    (1, 6): {"sky": [0.5, 0.62, 0.75], "equator": [0.4, 0.48, 0.42], "ground": [0.18, 0.24, 0.15], "fog": [0.62, 0.7, 0.72], "skyTop": [0.25, 0.45, 0.7], "skyHorizon": [0.75, 0.82, 0.85], "sunDirection": [-0.5, -0.7, 0.3], "sunColor": [1, 0.95, 0.85], "sunIntensity": 1.0},
    (1, 7): {"sky": [0.55, 0.66, 0.9], "equator": [0.5, 0.55, 0.6], "ground": [0.2, 0.26, 0.3], "fog": [0.74, 0.82, 0.94], "skyTop": [0.16, 0.36, 0.82], "skyHorizon": [0.78, 0.88, 1.0], "sunDirection": [-0.2, -0.9, 0.35], "sunColor": [1, 0.98, 0.92], "sunIntensity": 1.2},
    (1, 8): {"sky": [0.7, 0.7, 0.8], "equator": [0.6, 0.52, 0.42], "ground": [0.35, 0.26, 0.18], "fog": [0.92, 0.8, 0.65], "skyTop": [0.25, 0.45, 0.8], "skyHorizon": [0.98, 0.85, 0.65], "sunDirection": [-0.2, -0.9, 0.3], "sunColor": [1, 0.92, 0.78], "sunIntensity": 1.25},
    (1, 9): {"sky": [0.6, 0.62, 0.7], "equator": [0.5, 0.45, 0.4], "ground": [0.3, 0.25, 0.2], "fog": [0.75, 0.7, 0.62], "skyTop": [0.3, 0.45, 0.7], "skyHorizon": [0.85, 0.8, 0.72], "sunDirection": [0.4, -0.8, 0.2], "sunColor": [1, 0.94, 0.84], "sunIntensity": 1.1},
    (1, 10): {"sky": [0.7, 0.5, 0.5], "equator": [0.6, 0.45, 0.4], "ground": [0.25, 0.2, 0.18], "fog": [0.85, 0.6, 0.45], "skyTop": [0.25, 0.2, 0.5], "skyHorizon": [1.0, 0.6, 0.3], "sunDirection": [0.7, -0.3, 0.3], "sunColor": [1, 0.7, 0.45], "sunIntensity": 1.0},
}
# ---- Levels 1 to 10 of each mode ------------------------------------------
#
# The first levels rise gently towards the long ones: wider bridges, softer
# banks and shorter gaps than 11 to 15, each with three or more challenges and
# a checkpoint on the ground before each hard part. Four of them keep what was
# placed by hand at their start (the phone-call opening and the tutorial of
# Racing 1, the passengers' shots, the door and the colour gate of Racing 2,
# the tower's runway lights of Mega Ramp 1, the waterfall and the pit of Sky
# Bridge): their road starts 10 m behind the spawn point and runs straight
# along +z under those props, as it always has.

def bend(angle, bank, radius=80, **kw):
    d = {"piece": "curve", "radius": radius, "angle": angle, "bank": bank}
    d.update(kw)
    return d


def straight(length, *items, **kw):
    d = {"piece": "straight", "length": length}
    if items:
        d["items"] = list(items)
    d.update(kw)
    return d


def bridge(length, width, **kw):
    d = {"piece": "bridge", "length": length, "width": width}
    d.update(kw)
    return d


def detour(angle, bank, length, *items, radius=80):
    """A bend, a straight and the bend back: the road goes on the way it came."""
    return [bend(angle, bank, radius=radius), straight(length, *items), bend(-angle, bank, radius=radius)]


def mode0_1():
    return {
        "name": "Canyon Sprint", "mode": 0, "number": 1, "totalTime": 90, "light": LEVEL_LIGHTS[(0, 1)],
        "groundColor": [0.72, 0.5, 0.33], "groundTexture": "sand", "startZ": -10, "spawn": [0, 0.8, 0],
        "cutscene": {"contains": True, "isFirstLevel": True},
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["jump", "banked", "narrow"],
        "track": [
            straight(140),                        # under the canyon walls, the tutorial and the orange ramp
            {"piece": "gap", "length": 15},
            straight(190),                        # the crates, the checkpoint, the barrels
            bend(90, 10),
            cp(40),
            bridge(100, 8),
            bend(-90, 12),
            straight(100, item("NosPickUp", 0.5)),
            cp(40),
            *jump(kick=12, gap=12, angle=12),
            straight(100, item("TimePick", 0.5, offset=2)),
            bend(-90, 12, radius=90),
            straight(80),
            bend(90, 12, radius=90),
            straight(80, item("NosPickUp", 0.4)),
            *finish(),
        ],
        "pieces": [
            {"shape": "ramp", "position": [0, 1.5, 120], "size": [10, 3, 12], "color": [0.95, 0.55, 0.1], "texture": "stripes"},
            {"shape": "box", "position": [-9, 4, 60], "size": [4, 9, 120], "color": [0.66, 0.38, 0.24], "texture": "rock"},
            {"shape": "box", "position": [9, 5, 70], "size": [4, 11, 100], "color": [0.6, 0.34, 0.22], "texture": "rock"},
            {"shape": "cylinder", "position": [-12, 2.5, 200], "size": [3, 15, 3], "color": [0.7, 0.42, 0.26]},
            {"shape": "cylinder", "position": [12, 2.5, 230], "size": [3, 15, 3], "color": [0.7, 0.42, 0.26]},
        ],
        "extra": {
            "volumes": [
                {"tag": "tutorial", "position": [0, 1.5, 12], "size": [12, 4, 2]},
                {"tag": "NosPickUp", "position": [0, 1.2, 35], "size": [2, 2, 2]},
                {"tag": "TimePick", "position": [-3, 1.2, 70], "size": [2, 2, 2]},
                {"tag": "Stunt", "position": [0, 4, 127], "size": [10, 6, 2]},
                {"tag": "NosPickUp", "position": [2, 1.2, 190], "size": [2, 2, 2]},
            ],
            "checkpoints": [{"position": [0, 1.5, 240], "size": [12, 14, 2]}],
            "opening": {
                "viewpoints": [
                    {"position": [-11, 3.6, -17], "lookAt": [-3.5, 0.9, -5.5]},
                    {"position": [-9.5, 2.2, -3], "lookAt": [-4, 1.1, -6.5]},
                    {"position": [-6.4, 1.8, -2.0], "lookAt": [-2.5, 1.1, -3.0]},
                    {"position": [-6.5, 2.4, 4.5], "lookAt": [-1, 0.8, -0.8]},
                ],
                "driverStart": {"position": [-5, 0, -9.5], "rotation": [0, 8, 0]},
                "driverPath": [[-4.5, 0, -6], [-3.2, 0, -4.5], [-2.0, 0, -2.5], [-1.35, 0, -0.6]],
                "driverSpeed": 1.4,
                "femaleVoiceSeconds": 3.2,
                "driverVoiceSeconds": 2.8,
            },
            "runwayLights": [
                {"from": [-5.3, 0, 66], "to": [-5.3, 0, 112], "count": 14, "delay": 0.08, "color": [1.0, 0.85, 0.2]},
                {"from": [5.3, 0, 66], "to": [5.3, 0, 112], "count": 14, "delay": 0.08, "color": [1.0, 0.85, 0.2]},
            ],
            "scrollers": [
                {"kind": "arrows", "position": [-6.85, 3.2, 96], "rotation": [0, -90, 0], "size": [10, 2.2, 0.2], "speed": -0.6},
                {"kind": "arrows", "position": [6.85, 3.2, 96], "rotation": [0, 90, 0], "size": [10, 2.2, 0.2], "speed": 0.6},
                {"kind": "scifi", "position": [-9, 4, 318], "rotation": [0, 0, 0], "size": [3, 5, 0.3], "speed": -0.25},
                {"kind": "scifi", "position": [9, 4, 318], "rotation": [0, 0, 0], "size": [3, 5, 0.3], "speed": -0.25},
            ],
            "breakables": [
                {"kind": "crates", "position": [0, 0, 215], "columns": 3, "layers": 3, "pieceSize": 0.9},
                {"kind": "barrels", "position": [-3.5, 0, 268], "columns": 2, "layers": 2, "pieceSize": 1.0},
            ],
        },
        "scenery": [{"kind": "rock", "along": 0, "every": 30, "offset": 9},
                    {"kind": "cone", "along": 0, "every": 40, "offset": 1.5}],
    }


def mode0_2():
    return {
        "name": "Dune Jumps", "mode": 0, "number": 2, "totalTime": 90, "light": LEVEL_LIGHTS[(0, 2)],
        "groundColor": [0.86, 0.72, 0.46], "groundTexture": "sand", "startZ": -10, "spawn": [0, 0.8, 0], "width": 14,
        "cutscene": {"contains": True, "delay": 11},
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["jump", "timed-hazard", "banked"],
        "track": [
            straight(120),                        # the blue ramp
            {"piece": "gap", "length": 20},
            straight(60),                         # the colour gate and the red ramp
            {"piece": "gap", "length": 15},       # the flame ring over it
            straight(130),                        # the door, the checkpoint, the barrels
            bend(-90, 14, radius=70),
            cp(40),
            straight(100, rings=[0.5]),
            bend(90, 14, radius=70),
            *jump(kick=12, gap=14, angle=13),
            straight(100, item("NosPickUp", 0.5)),
            bend(90, 14),
            cp(40),
            straight(90, item("TimePick", 0.8, offset=-2), rings=[0.3]),
            bend(-90, 14),
            straight(80, item("NosPickUp", 0.4)),
            *finish(),
        ],
        "pieces": [
            {"shape": "ramp", "position": [0, 1.25, 100], "size": [10, 2.5, 10], "color": [0.2, 0.6, 0.95], "texture": "stripes"},
            {"shape": "ramp", "position": [0, 2, 184], "size": [10, 4, 12], "color": [0.95, 0.3, 0.25], "texture": "stripes"},
        ],
        "extra": {
            "volumes": [
                {"tag": "NosPickUp", "position": [0, 1.2, 30], "size": [2, 2, 2]},
                {"tag": "Stunt", "position": [0, 3, 105], "size": [10, 6, 2]},
                {"tag": "TimePick", "position": [0, 1.2, 150], "size": [2, 2, 2]},
                {"tag": "ColorChange", "position": [0, 2, 160], "size": [14, 5, 2]},
                {"tag": "Stunt", "position": [0, 5, 190], "size": [10, 6, 2]},
                {"tag": "door", "position": [0, 2, 260], "size": [14, 5, 2],
                 "door": {"position": [0, 3, 280], "size": [14, 6, 0.5], "color": [0.55, 0.3, 0.15], "lift": 7, "seconds": 0.6}},
            ],
            "checkpoints": [{"position": [0, 1.5, 300], "size": [14, 14, 2]}],
            "openingShots": {
                "shots": [
                    {"position": [0.5, 2.4, 7], "lookAt": [5, 0.9, 20], "time": 3},
                    {"position": [3.2, 1.7, 15], "lookAt": [6.2, 1.1, 21], "time": 3},
                    {"position": [0, 6, -8], "lookAt": [0, 1, 60], "time": 2.5},
                ],
                "passengers": {"position": [5, 0, 20], "rotation": [0, 180, 0]},
            },
            "flameRings": [{"position": [0, 6.5, 202], "rotation": [0, 0, 0], "radius": 4.5}],
            "breakables": [{"kind": "barrels", "position": [3.5, 0, 300], "columns": 3, "layers": 2, "pieceSize": 1.0}],
        },
        "scenery": [{"kind": "rock", "along": 0, "every": 35, "offset": 10},
                    {"kind": "flag", "along": 0, "every": 50, "offset": 3}],
    }


def mode0_3():
    return {
        "name": "Harbour Loop", "mode": 0, "number": 3, "totalTime": 90, "light": LEVEL_LIGHTS[(0, 3)],
        "groundColor": [0.76, 0.7, 0.52], "groundTexture": "sand",
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["banked", "narrow", "jump"],
        "track": [
            straight(70, item("NosPickUp", 0.6)),
            bend(90, 12, radius=70),
            cp(40),
            {"piece": "ramp", "length": 60, "rise": 6},
            bridge(110, 8, items=[item("TimePick", 0.5), item("LevelFail", 0.5, height=-5)]),
            {"piece": "ramp", "length": 60, "rise": -6},
            bend(-90, 12, radius=70),
            straight(80, item("NosPickUp", 0.5)),
            cp(40),
            *jump(kick=12, gap=14, angle=12),
            straight(90, item("Stunt", 0.1, height=3)),
            bend(-90, 14, radius=70),
            straight(80),
            bend(90, 14),
            cp(40),
            bridge(90, 7.5),
            straight(80, item("NosPickUp", 0.4)),
            straight(40),
            *detour(-60, 14, 80, item("TimePick", 0.5)),
            *finish(),
        ],
        "scenery": [{"kind": "flag", "along": 0, "every": 30, "offset": 3},
                    {"kind": "crowdStand", "position": [-22, -12.0, 30], "yaw": 90},
                    {"kind": "billboard", "position": [20, -12.0, 20], "yaw": -90},
                    {"kind": "water", "position": [-120, -11.97, 200], "scale": 0.35},
                    {"kind": "building", "along": 0, "every": 90, "offset": 45},
                    {"kind": "cloud", "position": [60, 70, 200]}],
    }


def mode0_4():
    return {
        "name": "Pine Ridge", "mode": 0, "number": 4, "totalTime": 90, "light": LEVEL_LIGHTS[(0, 4)],
        "groundColor": [0.25, 0.42, 0.2], "groundTexture": "grass",
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["banked", "jump", "narrow"],
        "track": [
            straight(60, item("NosPickUp", 0.5)),
            bend(-60, 12),
            straight(40, item("TimePick", 0.5)),
            bend(60, 12),
            {"piece": "ramp", "length": 50, "rise": 5},
            {"piece": "ramp", "length": 50, "rise": -4},
            cp(40),
            *jump(kick=12, gap=15, angle=13),
            {"piece": "tunnel", "length": 60},
            bend(90, 15, radius=70),
            straight(70, item("NosPickUp", 0.5)),
            bend(-120, 15, radius=70),
            cp(40),
            bridge(100, 7.5),
            bend(30, 10, radius=90),
            straight(60, item("Stunt", 0.5)),
            straight(80, item("NosPickUp", 0.4)),
            straight(40),
            *detour(60, 15, 80, item("TimePick", 0.5)),
            *finish(),
        ],
        "scenery": [{"kind": "pine", "along": 0, "every": 14, "offset": 6},
                    {"kind": "pine", "along": 0, "every": 22, "offset": 16},
                    {"kind": "rock", "along": 0, "every": 40, "offset": 3},
                    {"kind": "crowdStand", "position": [-24, -12.0, 30], "yaw": 90},
                    {"kind": "cloud", "position": [-50, 80, 150]}],
    }


def mode0_5():
    return {
        "name": "Desert Dash", "mode": 0, "number": 5, "totalTime": 90, "light": LEVEL_LIGHTS[(0, 5)],
        "groundColor": [0.8, 0.6, 0.38], "groundTexture": "sand",
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["jump", "banked", "timed-hazard"],
        "track": [
            straight(70, item("NosPickUp", 0.5)),
            cp(30),
            *jump(kick=12, gap=14, angle=13),
            straight(40, item("TimePick", 0.5)),
            bend(75, 14),
            straight(100, rings=[0.35, 0.75]),
            bend(-75, 14),
            cp(40),
            *jump(kick=12, gap=16, angle=14),
            straight(60, item("Stunt", 0.1, height=3)),
            bend(-90, 16, radius=70),
            straight(90, item("NosPickUp", 0.5), rings=[0.6]),
            bend(90, 16, radius=70),
            cp(40),
            *jump(kick=12, gap=16, angle=14),
            straight(60),
            straight(80, item("NosPickUp", 0.4)),
            straight(40),
            *detour(60, 16, 100, item("TimePick", 0.5), radius=70),
            straight(60),
            *detour(-45, 14, 60, radius=90),
            *finish(),
        ],
        "scenery": [{"kind": "rock", "along": 0, "every": 25, "offset": 5},
                    {"kind": "barrel", "along": 0, "every": 45, "offset": 2},
                    {"kind": "billboard", "position": [22, -12.0, 40], "yaw": -90},
                    {"kind": "cloud", "position": [30, 90, 250]}],
    }


def mode0_6():
    return {
        "name": "City Lights", "mode": 0, "number": 6, "totalTime": 90, "light": LEVEL_LIGHTS[(0, 6)],
        "groundColor": [0.3, 0.3, 0.32], "groundTexture": "concrete",
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["banked", "narrow", "timed-hazard"],
        "track": [
            straight(60, item("NosPickUp", 0.5)),
            {"piece": "tunnel", "length": 60},
            bend(90, 14, radius=60),
            straight(60, item("TimePick", 0.5)),
            bend(-90, 14, radius=60),
            cp(40),
            bridge(90, 7.5, items=[item("ColorChange", 0.5)]),
            bend(-60, 12, radius=70),
            straight(100, item("NosPickUp", 0.2), rings=[0.45, 0.8]),
            bend(120, 16, radius=60),
            cp(40),
            bridge(80, 7, rings=[0.5], ringRadius=3.8),
            bend(-60, 14, radius=70),
            straight(60, item("Stunt", 0.5)),
            {"piece": "tunnel", "length": 60, "rings": [0.8]},
            straight(80, item("NosPickUp", 0.4)),
            straight(40),
            *detour(-60, 16, 80, item("TimePick", 0.5), radius=70),
            *finish(),
        ],
        "scenery": [{"kind": "building", "along": 0, "every": 40, "offset": 14},
                    {"kind": "billboard", "along": 0, "every": 70, "offset": 4},
                    {"kind": "tyreStack", "along": 0, "every": 25, "offset": 1.5},
                    {"kind": "crowdStand", "position": [-24, -12.0, 25], "yaw": 90}],
    }


def mode0_7():
    return {
        "name": "Snow Pass", "mode": 0, "number": 7, "totalTime": 90, "light": LEVEL_LIGHTS[(0, 7)], "rain": True,
        "groundColor": [0.92, 0.94, 0.97], "groundTexture": "snow",
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["banked", "narrow", "jump"],
        "track": [
            straight(60, item("NosPickUp", 0.5)),
            bend(-80, 16, radius=70),
            straight(50, item("TimePick", 0.5)),
            {"piece": "ramp", "length": 60, "rise": 6},
            bend(100, 18, radius=60),
            cp(40),
            bridge(100, 7),
            bend(-60, 14, radius=70),
            {"piece": "tunnel", "length": 50},
            straight(50, item("NosPickUp", 0.5)),
            cp(30),
            *jump(kick=12, gap=16, drop=-2, land_rise=1.5, angle=13),
            {"piece": "ramp", "length": 60, "rise": -3},
            bend(-100, 18, radius=60),
            cp(40),
            bridge(80, 7),
            bend(140, 18, radius=60),
            straight(60, item("Stunt", 0.5)),
            straight(80, item("NosPickUp", 0.4)),
            *finish(),
        ],
        "scenery": [{"kind": "pine", "along": 0, "every": 12, "offset": 6},
                    {"kind": "pine", "along": 0, "every": 20, "offset": 18},
                    {"kind": "rock", "along": 0, "every": 50, "offset": 4},
                    {"kind": "cloud", "position": [-40, 70, 200]},
                    {"kind": "cloud", "position": [80, 90, 380]}],
    }


def mode0_8():
    return {
        "name": "Quarry Run", "mode": 0, "number": 8, "totalTime": 90, "light": LEVEL_LIGHTS[(0, 8)],
        "groundColor": [0.55, 0.45, 0.35], "groundTexture": "dirt",
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["jump", "banked", "narrow", "timed-hazard"],
        "track": [
            straight(60, item("NosPickUp", 0.5)),
            cp(30),
            *jump(kick=12, gap=16, angle=14),
            bend(90, 16, radius=70),
            straight(60, item("TimePick", 0.5), rings=[0.6]),
            cp(30),
            *jump(kick=12, gap=18, drop=-1, angle=14),
            bend(-90, 18, radius=70),
            cp(40),
            bridge(90, 7),
            bend(-90, 18, radius=60),
            straight(80, item("NosPickUp", 0.2), rings=[0.5, 0.85]),
            bend(90, 18, radius=60),
            cp(40),
            *jump(kick=12, gap=18, angle=15),
            straight(60, item("Stunt", 0.1, height=3)),
            bridge(70, 7),
            straight(80, item("NosPickUp", 0.4)),
            straight(40),
            *detour(-60, 18, 100, item("TimePick", 0.5), radius=70),
            straight(60),
            *detour(45, 16, 60, radius=80),
            *finish(),
        ],
        "scenery": [{"kind": "rock", "along": 0, "every": 18, "offset": 4},
                    {"kind": "barrel", "along": 0, "every": 30, "offset": 1.5},
                    {"kind": "tyreStack", "along": 0, "every": 40, "offset": 2},
                    {"kind": "crowdStand", "position": [24, -12.0, 40], "yaw": -90}],
    }


def mode0_9():
    return {
        "name": "Sunset Ring", "mode": 0, "number": 9, "totalTime": 90, "light": LEVEL_LIGHTS[(0, 9)],
        "groundColor": [0.35, 0.45, 0.25], "groundTexture": "grass",
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["banked", "timed-hazard", "jump", "narrow"],
        "track": [
            straight(80, item("NosPickUp", 0.5)),
            bend(180, 20, radius=70),
            straight(80, item("TimePick", 0.4), item("ColorChange", 0.8), rings=[0.6]),
            bend(-90, 18, radius=70),
            cp(40),
            *jump(kick=12, gap=18, angle=15),
            straight(60, item("NosPickUp", 0.5)),
            bend(-90, 20, radius=60),
            cp(40),
            bridge(90, 7, rings=[0.5], ringRadius=3.8),
            bend(-90, 20, radius=60),
            straight(90, rings=[0.3, 0.7]),
            bend(90, 18, radius=70),
            cp(40),
            *jump(kick=12, gap=20, angle=15),
            straight(60, item("Stunt", 0.1, height=3)),
            bend(90, 16, radius=80),
            straight(80, item("NosPickUp", 0.4)),
            *finish(),
        ],
        "scenery": [{"kind": "flag", "along": 0, "every": 20, "offset": 2},
                    {"kind": "tyreStack", "along": 0, "every": 16, "offset": 1.5},
                    {"kind": "tree", "along": 0, "every": 30, "offset": 10},
                    {"kind": "crowdStand", "position": [-24, -12.0, 40], "yaw": 90},
                    {"kind": "cloud", "position": [100, 60, 100]}],
    }


def mode0_10():
    return {
        "name": "Grand Circuit", "mode": 0, "number": 10, "totalTime": 90, "light": LEVEL_LIGHTS[(0, 10)],
        "groundColor": [0.28, 0.35, 0.3], "groundTexture": "grass",
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["jump", "banked", "timed-hazard", "narrow"],
        "track": [
            straight(70, item("NosPickUp", 0.5)),
            bend(90, 18, radius=70),
            bridge(60, 8, items=[item("TimePick", 0.5)]),
            bend(-90, 18, radius=70),
            cp(40),
            *jump(kick=12, gap=18, angle=15),
            {"piece": "tunnel", "length": 60, "rings": [0.8]},
            bend(-120, 20, radius=70),
            straight(60, item("NosPickUp", 0.5), item("ColorChange", 0.8)),
            bend(120, 20, radius=70),
            cp(40),
            bridge(100, 7, rings=[0.5], ringRadius=3.8),
            bend(90, 20, radius=60),
            straight(80, rings=[0.35, 0.75]),
            bend(-90, 20, radius=60),
            cp(40),
            *jump(kick=12, gap=20, drop=-1, angle=15),
            straight(60, item("Stunt", 0.1, height=3), item("TimePick", 0.7, offset=2)),
            bend(-60, 16, radius=80),
            straight(60),
            bend(60, 16, radius=80),
            straight(80, item("NosPickUp", 0.4)),
            *finish(),
        ],
        "scenery": [{"kind": "tree", "along": 0, "every": 20, "offset": 8},
                    {"kind": "billboard", "along": 0, "every": 90, "offset": 5},
                    {"kind": "building", "along": 0, "every": 60, "offset": 40},
                    {"kind": "crowdStand", "position": [-24, -12.0, 30], "yaw": 90},
                    {"kind": "cloud", "position": [0, 90, 300]}],
    }


def mode1_1():
    return {
        "name": "Mega Ramp", "mode": 1, "number": 1, "totalTime": 90, "light": LEVEL_LIGHTS[(1, 1)],
        "groundColor": [0.3, 0.55, 0.28], "groundTexture": "grass", "startY": 40, "startZ": -5, "spawn": [0, 40.8, 0],
        "cutscene": {"contains": True, "isFirstLevel": True},
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["mega-ramp", "jump", "banked", "low-gravity"],
        "width": 12,
        "track": [
            {"piece": "platform", "length": 40, "items": [item("NosPickUp", 0.62)]},   # the runway lights
            {"piece": "megaRamp", "length": 150, "rise": 40},
            straight(80, item("TimePick", 0.5)),
            cp(40),
            *jump(kick=12, gap=14, drop=-1, land=60, land_rise=6, angle=10),
            straight(120, item("NosPickUp", 0.5), item("Stunt", 0.05, height=4)),
            bend(90, 12, radius=120),
            straight(60),
            cp(40),
            {"piece": "ramp", "length": 90, "rise": 12},
            bridge(80, 10),
            {"piece": "megaRamp", "length": 90, "rise": 12},
            straight(60),
            bend(-90, 12, radius=120),
            straight(80, item("TimePick", 0.5, offset=2)),
            cp(40),
            *jump(kick=12, gap=12, drop=-0.5, land=40, land_rise=3, angle=10),
            straight(100),
            cp(40),
            *moon_finish(runout=300),
        ],
        "extra": {
            "runwayLights": [
                {"from": [-5.4, 40, -3], "to": [-5.4, 40, 34], "count": 14, "delay": 0.07, "color": [0.3, 0.9, 1.0]},
                {"from": [5.4, 40, -3], "to": [5.4, 40, 34], "count": 14, "delay": 0.07, "color": [0.3, 0.9, 1.0]},
            ],
        },
        "scenery": [{"kind": "flag", "along": 0, "every": 30, "offset": 3},
                    {"kind": "tree", "along": 0, "every": 35, "offset": 14}],
    }


def mode1_2():
    return {
        "name": "Sky Bridge", "mode": 1, "number": 2, "totalTime": 90, "light": LEVEL_LIGHTS[(1, 2)], "rain": True,
        "groundColor": [0.2, 0.3, 0.42], "groundTexture": "water", "groundY": -30, "fallY": -12,
        "startZ": -10, "spawn": [0, 0.8, 0], "cutscene": None, "width": 10,
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": ["jump", "narrow", "banked", "mega-ramp"],
        "track": [
            straight(140),                        # the yellow ramp
            {"piece": "gap", "length": 45},       # over the water, past the waterfall
            straight(150),                        # the crates and the checkpoint
            bend(-90, 14),
            bridge(100, 7),
            bend(90, 14),
            cp(40),
            {"piece": "ramp", "length": 100, "rise": 20},
            {"piece": "platform", "length": 30, "width": 12, "items": [item("NosPickUp", 0.5)]},
            {"piece": "megaRamp", "length": 120, "rise": 20},
            straight(60),
            *jump(kick=12, gap=16, angle=12, land=30, land_rise=2),
            cp(40),
            bend(90, 14),
            bridge(80, 7),
            bend(-90, 14),
            straight(80, item("TimePick", 0.5, offset=2)),
            *finish(),
        ],
        "pieces": [
            {"shape": "ramp", "position": [0, 2.5, 125], "size": [10, 5, 18], "color": [0.95, 0.75, 0.1], "texture": "stripes"},
            {"shape": "cylinder", "position": [0, -15, 60], "size": [4, 30, 4], "color": [0.55, 0.55, 0.6]},
            {"shape": "cylinder", "position": [0, -15, 250], "size": [4, 30, 4], "color": [0.55, 0.55, 0.6]},
        ],
        "extra": {
            "volumes": [
                {"tag": "NosPickUp", "position": [0, 1.2, 40], "size": [2, 2, 2]},
                {"tag": "TimePick", "position": [2, 1.2, 90], "size": [2, 2, 2]},
                {"tag": "Stunt", "position": [0, 6, 133], "size": [10, 8, 2]},
                {"tag": "LevelFail", "position": [0, -26, 250], "size": [800, 2, 900]},
            ],
            "checkpoints": [{"position": [0, 1.5, 250], "size": [10, 14, 2]}],
            "waterfalls": [{"position": [-12, -6, 100], "rotation": [0, 140, 0], "size": [12, 44, 0.6], "speed": 0.8}],
            "breakables": [{"kind": "crates", "position": [0, 0, 232], "columns": 3, "layers": 2, "pieceSize": 0.9}],
        },
        "scenery": [{"kind": "cloud", "along": 0, "every": 90, "offset": 40}],
    }


def mega(name, number, start_y, challenges, track, ground, scenery, width=12):
    return {
        "name": name, "mode": 1, "number": number, "totalTime": 90, "light": LEVEL_LIGHTS[(1, number)], "startY": start_y,
        "groundColor": ground[0], "groundTexture": ground[1], "groundY": -60,
        "medals": {"gold": 50, "silver": 58, "bronze": 72},
        "challenges": challenges, "width": width, "track": track,
        "scenery": scenery + [{"kind": "building", "along": 0, "every": 70, "offset": 34, "scale": 2.6},
                              {"kind": "cloud", "along": 0, "every": 90, "offset": 40}],
    }


def mode1_3():
    return mega("Sky Drop", 3, 40, ["mega-ramp", "jump", "banked"], [
        tower(),
        {"piece": "megaRamp", "length": 150, "rise": 36},
        straight(40, item("TimePick", 0.5)),
        cp(30),
        *jump(kick=12, gap=16, drop=-1, land=60, land_rise=6, angle=11),
        straight(80, item("NosPickUp", 0.5)),
        bend(90, 14),
        cp(40),
        {"piece": "ramp", "length": 80, "rise": 10},
        {"piece": "platform", "length": 40, "items": [item("NosPickUp", 0.5)]},
        {"piece": "megaRamp", "length": 100, "rise": 14},
        bend(-90, 14),
        straight(60),
        cp(30),
        *jump(kick=12, gap=18, drop=-1, land=40, land_rise=4, angle=12),
        straight(80, item("Stunt", 0.1, height=4)),
        bend(60, 14, radius=90),
        straight(80, item("NosPickUp", 0.5)),
        bend(-60, 14, radius=90),
        straight(60, item("NosPickUp", 0.3)),
        *finish(),
    ], ([0.2, 0.45, 0.6], "water"), [{"kind": "cloud", "position": [40, 60, 120]}])


def mode1_4():
    return mega("Twin Kickers", 4, 45, ["mega-ramp", "jump", "banked", "narrow"], [
        tower(),
        {"piece": "megaRamp", "length": 160, "rise": 40},
        straight(40, item("NosPickUp", 0.5)),
        cp(30),
        *jump(kick=12, gap=16, drop=-1, land=60, land_rise=8, angle=11),
        cp(100, 0.4),
        *jump(kick=12, gap=18, drop=-1, land=50, land_rise=6, angle=12),
        straight(60),
        bend(-90, 16),
        cp(40),
        bridge(100, 7.5),
        bend(90, 16),
        {"piece": "ramp", "length": 80, "rise": 10},
        {"piece": "megaRamp", "length": 100, "rise": 12},
        straight(60, item("TimePick", 0.5)),
        cp(30),
        *jump(kick=12, gap=18, drop=-1, land=40, land_rise=4, angle=12),
        straight(60, item("Stunt", 0.1, height=4)),
        straight(60, item("NosPickUp", 0.3)),
        *detour(60, 16, 100, item("TimePick", 0.5), radius=90),
        *finish(),
    ], ([0.33, 0.55, 0.28], "grass"), [{"kind": "tree", "along": 0, "every": 25, "offset": 10},
                                        {"kind": "pine", "along": 0, "every": 40, "offset": 25}])


def mode1_5():
    return mega("Moon Jump", 5, 50, ["mega-ramp", "jump", "banked", "low-gravity"], [
        tower(),
        {"piece": "megaRamp", "length": 170, "rise": 46},
        straight(40, item("TimePick", 0.5)),
        cp(30),
        *jump(kick=12, gap=18, drop=-1, land=50, land_rise=6, angle=12),
        bend(90, 16),
        straight(80, item("NosPickUp", 0.5)),
        cp(40),
        {"piece": "ramp", "length": 80, "rise": 10},
        bridge(60, 9),
        {"piece": "megaRamp", "length": 100, "rise": 14},
        bend(-90, 16),
        straight(60, item("NosPickUp", 0.5)),
        cp(30),
        *jump(kick=12, gap=20, drop=-1, land=40, land_rise=4, angle=13),
        straight(60),
        bend(60, 16, radius=90),
        straight(60, item("TimePick", 0.5)),
        bend(-60, 16, radius=90),
        straight(60),
        cp(40),
        *moon_finish(runout=300),
    ], ([0.45, 0.45, 0.48], "rock"), [{"kind": "rock", "along": 0, "every": 30, "offset": 8}])


def mode1_6():
    return mega("Narrow Ridge", 6, 40, ["mega-ramp", "narrow", "jump", "banked"], [
        tower(),
        {"piece": "megaRamp", "length": 150, "rise": 36},
        straight(40, item("TimePick", 0.5), width=8),
        cp(30),
        bridge(70, 6.5),
        straight(20, width=8),
        *jump(kick=12, gap=16, drop=-1, land=60, land_rise=8, angle=11),
        cp(100, 0.6),
        bend(-90, 16),
        straight(40),
        bridge(80, 7),
        straight(30),
        bend(90, 16),
        {"piece": "ramp", "length": 80, "rise": 10},
        {"piece": "megaRamp", "length": 100, "rise": 12},
        cp(40, extra=[item("NosPickUp", 0.8)]),
        *jump(kick=12, gap=18, drop=-1, land=40, land_rise=4, angle=12),
        bridge(50, 6.5, items=[item("Stunt", 0.1, height=4)]),
        bend(60, 16, radius=90),
        cp(40),
        bridge(80, 7),
        bend(-60, 16, radius=90),
        straight(60, item("NosPickUp", 0.3)),
        *finish(),
    ], ([0.25, 0.42, 0.2], "grass"), [{"kind": "pine", "along": 0, "every": 20, "offset": 12}])


def mode1_7():
    return mega("Cloud Highway", 7, 45, ["mega-ramp", "banked", "jump", "timed-hazard"], [
        tower(),
        {"piece": "megaRamp", "length": 120, "rise": 20},
        bend(60, 14, radius=90),
        straight(60, item("TimePick", 0.3), rings=[0.6]),
        bend(-60, 14, radius=90),
        cp(40),
        {"piece": "megaRamp", "length": 100, "rise": 18},
        straight(40),
        *jump(kick=12, gap=16, drop=-1, land=60, land_rise=8, angle=11),
        cp(40, extra=[item("NosPickUp", 0.8)]),
        straight(80, rings=[0.3, 0.7]),
        bend(90, 18, radius=70),
        {"piece": "ramp", "length": 80, "rise": 10},
        {"piece": "megaRamp", "length": 90, "rise": 12},
        bend(-90, 18, radius=70),
        cp(30),
        *jump(kick=12, gap=18, drop=-1, land=40, land_rise=4, angle=13),
        straight(60, item("Stunt", 0.1, height=4)),
        straight(60, item("NosPickUp", 0.3)),
        *detour(-60, 16, 100, item("TimePick", 0.5), radius=90),
        *finish(),
    ], ([0.2, 0.45, 0.6], "water"), [{"kind": "cloud", "position": [30, 35, 180]},
                                      {"kind": "cloud", "position": [-50, 30, 300]}])


def mode1_8():
    return mega("Double Drop", 8, 60, ["mega-ramp", "jump", "narrow", "timed-hazard"], [
        tower(),
        {"piece": "megaRamp", "length": 140, "rise": 30},
        cp(30, extra=[item("NosPickUp", 0.7)]),
        {"piece": "megaRamp", "length": 140, "rise": 20},
        straight(100, item("TimePick", 0.5)),
        cp(30),
        *jump(kick=12, gap=18, drop=-1, land=60, land_rise=8, angle=12),
        cp(40),
        bridge(90, 7, rings=[0.5], ringRadius=3.8),
        bend(90, 18),
        {"piece": "ramp", "length": 90, "rise": 14},
        {"piece": "megaRamp", "length": 110, "rise": 16},
        bend(-90, 18),
        straight(60, item("NosPickUp", 0.2), rings=[0.6]),
        cp(30),
        *jump(kick=12, gap=20, drop=-1, land=40, land_rise=4, angle=13),
        straight(60, item("Stunt", 0.1, height=4)),
        straight(60, item("NosPickUp", 0.3)),
        *detour(60, 18, 100, item("TimePick", 0.5), radius=80),
        straight(60),
        *detour(-45, 16, 80, radius=90),
        *finish(),
    ], ([0.8, 0.6, 0.38], "sand"), [{"kind": "rock", "along": 0, "every": 35, "offset": 10}])


def mode1_9():
    return mega("Canyon Leap", 9, 55, ["mega-ramp", "jump", "air-control", "banked"], [
        tower(),
        {"piece": "megaRamp", "length": 180, "rise": 50},
        straight(60, item("TimePick", 0.5)),
        cp(30),
        {"piece": "kicker", "length": 12, "angle": 12},
        {"piece": "gap", "length": 24, "rise": -3},
        {"piece": "landingRamp", "length": 60, "rise": 8, "width": 10.5},
        cp(40, extra=[item("NosPickUp", 0.8)]),
        bend(-90, 18, radius=70),
        straight(60),
        bend(90, 18, radius=70),
        {"piece": "ramp", "length": 90, "rise": 14},
        {"piece": "megaRamp", "length": 110, "rise": 16},
        cp(40),
        *jump(kick=12, gap=20, drop=-1, land=40, land_rise=4, angle=13),
        straight(120, item("Stunt", 0.05, height=4)),
        bend(-60, 18, radius=80),
        straight(80, item("NosPickUp", 0.5)),
        bend(60, 18, radius=80),
        straight(60, item("NosPickUp", 0.3)),
        *finish(),
    ], ([0.55, 0.45, 0.35], "dirt"), [{"kind": "rock", "along": 0, "every": 20, "offset": 6},
                                       {"kind": "rock", "along": 0, "every": 33, "offset": 20}])


def mode1_10():
    return mega("Titan Ramp", 10, 75, ["mega-ramp", "jump", "banked", "narrow", "timed-hazard"], [
        tower(),
        {"piece": "megaRamp", "length": 210, "rise": 60},
        straight(40, item("NosPickUp", 0.5)),
        cp(30),
        *jump(kick=12, gap=18, drop=-1, land=60, land_rise=8, angle=12),
        cp(40),
        bend(60, 18),
        bridge(90, 7, rings=[0.5], ringRadius=3.8),
        bend(-60, 18),
        {"piece": "ramp", "length": 100, "rise": 16},
        {"piece": "megaRamp", "length": 120, "rise": 20},
        cp(40, extra=[item("TimePick", 0.8, offset=2)]),
        straight(70, rings=[0.35, 0.75]),
        bend(-90, 20, radius=70),
        cp(30),
        *jump(kick=12, gap=22, drop=-1, land=40, land_rise=4, angle=14),
        bend(90, 18),
        straight(60, item("Stunt", 0.1, height=4)),
        straight(60, item("NosPickUp", 0.3)),
        *detour(-60, 18, 120, item("TimePick", 0.5), radius=80),
        straight(60),
        *detour(45, 18, 100, radius=80),
        *finish(),
    ], ([0.35, 0.45, 0.25], "grass"), [{"kind": "flag", "along": 0, "every": 25, "offset": 3},
                                        {"kind": "tree", "along": 0, "every": 35, "offset": 12}])


ALL = [mode0_1, mode0_2, mode0_3, mode0_4, mode0_5, mode0_6, mode0_7, mode0_8, mode0_9, mode0_10,
       mode0_11, mode0_12, mode0_13, mode0_14, mode0_15,
       mode1_1, mode1_2, mode1_3, mode1_4, mode1_5, mode1_6, mode1_7, mode1_8, mode1_9, mode1_10,
       mode1_11, mode1_12, mode1_13, mode1_14, mode1_15]

def check_times(path):
    """From the output of `stunt-drive --check-levels`: per level (mode,
    number), the best clean run's time (every vehicle, nitrous watched) and the
    slowest finished run's time."""
    import re
    best, worst = {}, {}
    run = re.compile(r"^mode (\d)  level +(\d+)  .*?completed +time +([\d.]+) s")
    verdict = re.compile(r"^level  mode (\d)  level +(\d+)  .*?best +([\d.]+) s")
    for line in open(path):
        m = verdict.match(line)
        if m:
            best[(int(m.group(1)), int(m.group(2)))] = float(m.group(3))
            continue
        m = run.match(line)
        if m:
            key = (int(m.group(1)), int(m.group(2)))
            worst[key] = max(worst.get(key, 0.0), float(m.group(3)))
    return best, worst


def medals_from_check(best, worst):
    """The rule of medals_for, from the check's times: gold a whisker over the
    best clean run; the clock gives the slowest car a good third more than it
    took, and bronze stays within it."""
    half = lambda t: math.ceil(t * 2) / 2
    gold = half(best * 1.03)
    silver = half(gold * 1.25)
    clock = max(half(gold * 1.6), 5 * math.ceil(worst * 1.35 / 5))
    bronze = min(half(gold * 1.6), clock)
    return {"gold": gold, "silver": silver, "bronze": bronze}, clock


if __name__ == "__main__":
    import sys
    args = sys.argv[1:]
    measure = "--measure" in args
    # --open-times: write the named levels with a long clock and loose medals,
    # for a first --check-levels to time them; --medals-from FILE: set the
    # named levels' medals and clock from that check's output.
    open_times = "--open-times" in args
    check_file = args[args.index("--medals-from") + 1] if "--medals-from" in args else None
    wanted = [a for a in args if not a.startswith("--") and a != check_file]
    binary = os.path.join(ROOT, "build", "release", "stunt-drive")
    checked = check_times(check_file) if check_file else None
    for fn in ALL:
        if wanted and fn.__name__ not in wanted:
            continue
        spec = fn()
        path = level_path(spec)
        if measure:
            spec["totalTime"] = 600
            spec["medals"] = {"gold": 1, "silver": 2, "bronze": 3}
            write(spec)
            medals, clock, best, worst = medals_for(drive_times(path, binary))
            print("%s: best %.1f s with nitrous, slowest %.1f s declining -> medals %s, clock %d" % (fn.__name__, best, worst, medals, clock))
            spec = fn()
            spec["medals"], spec["totalTime"] = medals, clock
        elif open_times:
            spec["totalTime"] = 300
            spec["medals"] = {"gold": 150, "silver": 200, "bronze": 300}
        elif checked is not None:
            key = (spec["mode"], spec["number"])
            if key not in checked[0]:
                raise SystemExit("%s: no clean run in %s" % (fn.__name__, check_file))
            spec["medals"], spec["totalTime"] = medals_from_check(checked[0][key], checked[1][key])
            print("%s: best %.1f s, slowest %.1f s -> medals %s, clock %d" % (fn.__name__, checked[0][key], checked[1][key],
                                                                          spec["medals"], spec["totalTime"]))
        elif os.path.exists(path):
            # Keep the times the last measuring run wrote.
            old = json.load(open(path))
            spec["medals"], spec["totalTime"] = old.get("medals", spec["medals"]), old.get("totalTime", spec["totalTime"])
        write(spec)
