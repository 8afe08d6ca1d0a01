#!/usr/bin/env python3
"""Writes the pictures of Lumeth Day as SVG: dawn.svg, dusk.svg, logo.svg and icon.svg.

Everything comes from fixed seeds, so running this twice gives the same files.
Only the standard library is used; render.sh turns the SVGs into PNGs.

Layout of the landscapes (1920 x 640): the app lays a veil over the left ~40 %
and fades it out by ~78 %, so the left half stays plain and the scenery builds
up towards the right edge. Panels crop the picture with background-size: cover,
which usually keeps the band y = 130..510, so the sun, the moon, the ridge line
and the near shore all sit inside that band.
"""

import math
import os
import random

W, H = 1920, 640
HZ = 452  # the far shore, where the mountains meet the water
HERE = os.path.dirname(os.path.abspath(__file__))


# --------------------------------------------------------------------------
# Small geometry helpers


def f(v):
    """Short number format for path data."""
    s = "%.1f" % v
    return "0" if s == "-0.0" else (s[:-2] if s.endswith(".0") else s)


def path_from(points, close=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    return d + (" Z" if close else "")


def smooth_path(points, close=True):
    """Catmull-Rom curve through the points, written as cubic Beziers."""
    n = len(points)
    if n < 3:
        return path_from(points, close)
    pts = list(points)
    out = ["M%s %s" % (f(pts[0][0]), f(pts[0][1]))]
    for i in range(n if close else n - 1):
        p0 = pts[(i - 1) % n] if (close or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (close or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append("C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    return " ".join(out) + (" Z" if close else "")


def midpoint_noise(rnd, n, rough=0.55):
    """1-D fractal noise, n+1 samples in about -1..1."""
    size = 1
    while size < n:
        size *= 2
    a = [0.0] * (size + 1)
    a[0] = rnd.uniform(-0.3, 0.3)
    a[size] = rnd.uniform(-0.3, 0.3)
    step, amp = size, 1.0
    while step > 1:
        half = step // 2
        for i in range(half, size, step):
            a[i] = (a[i - half] + a[i + half]) / 2 + rnd.uniform(-amp, amp)
        step, amp = half, amp * rough
    return a[: n + 1]


def ridge(seed, base, peaks, x0=-40, x1=W + 40, step=5, rough=0.56, jag=14.0):
    """Top edge of a mountain ridge as a list of (x, y).

    peaks: (centre x, height, half width, sharpness) bumps over the base line.
    """
    rnd = random.Random(seed)
    n = int((x1 - x0) / step)
    noise = midpoint_noise(rnd, n, rough)
    pts = []
    for i in range(n + 1):
        x = x0 + i * step
        h = 0.0
        for cx, ph, hw, sharp in peaks:
            t = abs(x - cx) / hw
            h += ph * math.exp(-(t ** sharp))
        # high ground is craggier than the foothills
        y = base - h - noise[i] * jag * (0.3 + h / 150.0)
        pts.append((x, y))
    return pts


def ridge_shape(pts, bottom):
    return path_from(pts + [(pts[-1][0], bottom), (pts[0][0], bottom)])


def rugged(points, rnd, amp, depth=3):
    """Roughen a closed outline by displacing edge midpoints sideways."""
    pts = list(points)
    for level in range(depth):
        out = []
        a = amp * (0.55 ** level)
        for i in range(len(pts)):
            x0, y0 = pts[i]
            x1, y1 = pts[(i + 1) % len(pts)]
            dx, dy = x1 - x0, y1 - y0
            ln = math.hypot(dx, dy) or 1.0
            k = rnd.uniform(-a, a) * min(1.0, ln / 40.0)
            out.append((x0, y0))
            out.append(((x0 + x1) / 2 - dy / ln * k, (y0 + y1) / 2 + dx / ln * k))
        pts = out
    return pts


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []

    def d(self, s):
        self.defs.append(s)

    def add(self, s):
        self.body.append(s)

    def text(self):
        return (
            '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>\n%s\n</defs>\n%s\n</svg>\n'
            % (self.w, self.h, self.w, self.h, "\n".join(self.defs), "\n".join(self.body))
        )


def fade_mask(svg, mid, x_from, x_to):
    """A mask that is clear left of x_from and opaque right of x_to (smoothstep)."""
    stops = []
    for i in range(17):
        t = i / 16
        v = t * t * (3 - 2 * t)
        stops.append('<stop offset="%.3f" stop-color="#fff" stop-opacity="%.3f"/>' % (t, v))
    svg.d(
        '<linearGradient id="%s-g" gradientUnits="userSpaceOnUse" x1="%s" y1="0" x2="%s" y2="0">%s</linearGradient>'
        % (mid, x_from, x_to, "".join(stops))
    )
    svg.d(
        '<mask id="%s" maskUnits="userSpaceOnUse" x="-100" y="-700" width="%d" height="%d">'
        '<rect x="-100" y="-700" width="%d" height="%d" fill="url(#%s-g)"/></mask>'
        % (mid, W + 200, H + 1400, W + 200, H + 1400, mid)
    )


def ink_filter(svg, fid, seed, disp=10, blur=1.4, mottle=0.5, freq="0.006 0.03", spot="0.012 0.06"):
    """Brushy edge and uneven tone, as ink soaking into paper."""
    svg.d(
        '<filter id="%s" x="-3%%" y="-12%%" width="106%%" height="130%%" color-interpolation-filters="sRGB">'
        '<feTurbulence type="fractalNoise" baseFrequency="%s" numOctaves="3" seed="%d" result="n"/>'
        '<feDisplacementMap in="SourceGraphic" in2="n" scale="%s" xChannelSelector="R" yChannelSelector="G" result="d"/>'
        '<feGaussianBlur in="d" stdDeviation="%s" result="b"/>'
        '<feTurbulence type="fractalNoise" baseFrequency="%s" numOctaves="2" seed="%d" result="m"/>'
        '<feColorMatrix in="m" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  %s 0 0 0 %s" result="ma"/>'
        '<feComposite in="b" in2="ma" operator="in"/>'
        "</filter>" % (fid, freq, seed, disp, blur, spot, seed + 17, f(mottle * 2), f(1 - mottle))
    )


def blur_filter(svg, fid, sd, pad=30):
    svg.d(
        '<filter id="%s" x="-%d%%" y="-%d%%" width="%d%%" height="%d%%"><feGaussianBlur stdDeviation="%s"/></filter>'
        % (fid, pad, pad * 3, 100 + 2 * pad, 100 + 6 * pad, sd)
    )


def grain(svg, colour, amount, mask, cut=0.5):
    """Paper grain: sparse short fibres, only where the picture shows.

    Kept sparse on purpose: an even noise over the whole sky would cost
    several hundred kilobytes in the PNG for a barely visible effect.
    """
    svg.d(
        '<filter id="grain" x="0" y="0" width="%d" height="%d" filterUnits="userSpaceOnUse" '
        'color-interpolation-filters="sRGB">'
        '<feTurbulence type="turbulence" baseFrequency="0.35 0.9" numOctaves="1" seed="11" result="t"/>'
        '<feColorMatrix in="t" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  %s 0 0 0 %s" result="a"/>'
        '<feFlood flood-color="%s"/><feComposite in2="a" operator="in"/>'
        "</filter>" % (W, H, "%.4f" % (amount * 9), "%.4f" % (-amount * 9 * cut), colour)
    )
    svg.add('<g mask="url(#%s)"><rect width="%d" height="%d" filter="url(#grain)"/></g>' % (mask, W, H))


# --------------------------------------------------------------------------
# Trees, rocks, birds


def ink_pine(rnd, bx, by, height, lean, scale=1.0, reach_side=-1):
    """An ink-wash pine: a bent trunk and flat, domed clouds of needles.

    Returns (wash, trunk, needles) as lists of SVG fragments.
    """
    segs = 18
    bend = rnd.uniform(8, 16) * scale
    spine = []
    for i in range(segs + 1):
        t = i / segs
        x = bx + lean * height * t * t + bend * math.sin(t * math.pi * 1.3)
        y = by - t * height
        spine.append((x, y))
    left, right = [], []
    for i, (x, y) in enumerate(spine):
        t = i / segs
        wdt = (9.5 * (1 - t) ** 1.4 + 1.8) * scale
        if i == 0:
            wdt *= 1.5  # the trunk spreads where it grips the rock
        left.append((x - wdt, y))
        right.append((x + wdt, y))
    trunk = ['<path d="%s"/>' % smooth_path(left + right[::-1], close=True)]
    wash, needles = [], []

    tiers = 5 if height > 180 else 4
    for k in range(tiers):
        t = 0.4 + 0.6 * k / (tiers - 1)
        i = min(segs, int(round(t * segs)))
        sx, sy = spine[i]
        if k == tiers - 1:
            side = 0
        else:
            side = reach_side if k % 2 == 0 else -reach_side
        long_side = side == reach_side
        reach = height * (0.34 if long_side else 0.22) * (1.2 - 0.5 * t) * rnd.uniform(0.85, 1.1)
        px = sx + side * reach
        py = sy + rnd.uniform(-4, 6) * scale
        pw = (reach * 1.25 + 26 * scale) if side else 44 * scale
        ph = max(16 * scale, min(30 * scale, pw * 0.28))
        if side:
            # the branch: a tapered stroke that rises, then dips to the pad
            bw = (3.6 - 1.6 * t) * scale
            mx = sx + side * reach * 0.45
            my = sy - 10 * scale
            trunk.append(
                '<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Z"/>'
                % (
                    f(sx), f(sy - bw), f(mx), f(my - bw), f(px), f(py - 2),
                    f(mx), f(my + bw * 1.2), f(sx), f(sy + bw * 2),
                )
            )
        # a pale wash behind the pad, then the dark clumps of needles
        wash.append(
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"/>'
            % (f(px - side * 6), f(py - ph * 0.45), f(pw * 0.62), f(ph * 0.95))
        )
        count = int(14 + pw / 3.5)
        for _ in range(count):
            u = rnd.uniform(-1, 1)
            dome = math.sqrt(max(0.0, 1 - u * u))
            x = px + u * pw * 0.5
            y = py - rnd.uniform(0.05, 1) * ph * dome * 0.9
            r = rnd.uniform(4.5, 9.5) * scale * (0.6 + 0.4 * dome)
            needles.append('<circle cx="%s" cy="%s" r="%s"/>' % (f(x), f(y), f(r)))
        needles.append(
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"/>' % (f(px), f(py - ph * 0.1), f(pw * 0.46), f(ph * 0.3))
        )
    return wash, trunk, needles


def fir(rnd, cx, by, height, width):
    """Silhouette of a fir with drooping tiers, as one closed path."""
    tiers = max(7, int(height / 12))
    left, right = [], []
    for k in range(tiers):
        t = k / tiers  # 0 at the bottom, 1 at the top
        y = by - t * height * 0.96
        wdt = width * (1 - t) ** 1.1 * rnd.uniform(0.82, 1.1) + 2
        droop = 6 * (1 - t) + 2
        notch = height / tiers * 0.5
        inner = wdt * rnd.uniform(0.3, 0.5)
        left.append([(cx - wdt, y + droop), (cx - inner, y - notch)])
        right.append([(cx + inner * rnd.uniform(0.85, 1.15), y - notch), (cx + wdt * rnd.uniform(0.88, 1.05), y + droop)])
    pts = [(cx - 2.5, by + 8)]
    for a, b in left:
        pts += [a, b]
    pts.append((cx + rnd.uniform(-1, 1), by - height))
    for a, b in reversed(right):
        pts += [a, b]
    pts.append((cx + 2.5, by + 8))
    return path_from(pts)


def bird(x, y, s, tilt=0.0):
    """A bird in flight as one tapering brush stroke with a slight body."""
    lx, ly = x - 12 * s, y - 3 * s + tilt * s
    rx, ry = x + 13 * s, y - 5 * s - tilt * s
    return (
        "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z"
        % (
            f(lx), f(ly),
            f(x - 5 * s), f(y - 7 * s), f(x), f(y + 0.5 * s),
            f(x + 5 * s), f(y - 8 * s), f(rx), f(ry),
            f(x + 5 * s), f(y - 5 * s), f(x), f(y + 2.2 * s),
            f(x - 5 * s), f(y - 4 * s), f(lx), f(ly),
        )
    )


def streaks(rnd, x, y0, y1, width, colour, opacity, height=2.0, spread=7):
    """Broken horizontal strokes on still water under a light."""
    out = []
    y = y0
    while y < y1:
        t = (y - y0) / (y1 - y0)
        w = width * (1 - 0.55 * t) * rnd.uniform(0.55, 1.25)
        out.append(
            '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" opacity="%s"/>'
            % (
                f(x - w / 2 + rnd.uniform(-spread, spread)), f(y), f(w), f(height + t),
                f((height + t) / 2), colour, f(opacity * (1 - t) + 0.06),
            )
        )
        y += 6 + t * 13 + rnd.uniform(0, 4)
    return "".join(out)


# --------------------------------------------------------------------------
# Dawn


def water_lines(s, rnd, colour, opacity, count, top, height, span, longest):
    """Thin horizontal glints on still water, one every 12 px from top downwards."""
    s.add('<g fill="%s" mask="url(#fadeNear)" opacity="%s">' % (colour, opacity))
    for i in range(count):
        yy = top + i * 12 + rnd.uniform(0, 8)
        s.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>'
              % (f(rnd.uniform(*span)), f(yy), f(rnd.uniform(60, longest)), height, height / 2))
    s.add("</g>")


def dawn():
    s = Svg(W, H)
    paper = "#f3ede1"

    s.d(
        '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#f2ebdf"/><stop offset="0.6" stop-color="#f4ece0"/>'
        '<stop offset="1" stop-color="#f5ecde"/></linearGradient>'
    )
    SX, SY, SR = 1388, 238, 45
    s.d(
        '<radialGradient id="glow" cx="%d" cy="%d" r="480" gradientUnits="userSpaceOnUse" '
        'gradientTransform="translate(%d %d) scale(1.3 0.72) translate(%d %d)">'
        '<stop offset="0" stop-color="#f6c08d" stop-opacity="0.95"/>'
        '<stop offset="0.1" stop-color="#f6cda4" stop-opacity="0.75"/>'
        '<stop offset="0.35" stop-color="#f4d9bd" stop-opacity="0.4"/>'
        '<stop offset="1" stop-color="#f3ede1" stop-opacity="0"/></radialGradient>'
        % (SX, SY, SX, SY, -SX, -SY)
    )
    s.d(
        '<radialGradient id="sun" cx="0.4" cy="0.38" r="0.7">'
        '<stop offset="0" stop-color="#f8a463"/><stop offset="0.65" stop-color="#ec7e40"/>'
        '<stop offset="1" stop-color="#e26c33"/></radialGradient>'
    )
    fade_mask(s, "fadeSky", 760, 1480)
    fade_mask(s, "fadeFar", 800, 1400)
    fade_mask(s, "fadeMid", 940, 1540)
    fade_mask(s, "fadeNear", 1100, 1620)
    fade_mask(s, "fadeGrain", 700, 1150)
    blur_filter(s, "b2", 2)
    blur_filter(s, "b4", 4)
    blur_filter(s, "b12", 12)
    blur_filter(s, "b26", 26)
    s.d('<filter id="refl" x="-5%" y="-20%" width="110%" height="140%"><feGaussianBlur stdDeviation="2 6"/></filter>')
    s.d('<filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="0.8 0.5"/></filter>')
    s.d('<filter id="sunsoft" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="1.1"/></filter>')

    s.add('<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H))
    s.add('<g mask="url(#fadeSky)"><rect width="%d" height="%d" fill="url(#glow)"/></g>' % (W, HZ + 30))

    # the sun with a soft halo
    s.add('<g mask="url(#fadeSky)">')
    s.add('<circle cx="%d" cy="%d" r="%d" fill="#f2a872" opacity="0.4" filter="url(#b12)"/>' % (SX, SY, SR + 22))
    s.add('<circle cx="%d" cy="%d" r="%d" fill="url(#sun)" filter="url(#sunsoft)"/>' % (SX, SY, SR))
    s.add("</g>")
    # a thin cloud drawn across the sun
    s.add(
        '<g mask="url(#fadeSky)"><path d="M1250 262 q70 -10 150 -4 q90 6 170 -2 q-60 14 -150 12 q-90 -2 -170 -6 Z" '
        'fill="%s" opacity="0.75" filter="url(#b4)"/></g>' % paper
    )

    # birds crossing the light
    birds = [(1282, 170, 1.2, 0.5), (1318, 152, 0.95, -0.6), (1252, 196, 0.78, 0.2), (1540, 146, 0.72, 0.7), (1570, 164, 0.56, -0.3)]
    s.add('<g fill="#2a3430" opacity="0.85" mask="url(#fadeSky)">')
    for bx, by, bs, tl in birds:
        s.add('<path d="%s"/>' % bird(bx, by, bs, tl))
    s.add("</g>")

    # ridges, far to near: seed, base, peaks, ink tone, opacity at the crest, (disp, blur, mottle), mask
    layers = [
        (11, HZ - 74, [(1170, 66, 250, 1.6), (1560, 118, 210, 1.3), (1830, 96, 250, 1.5), (880, 26, 300, 2)], "#8f9d98", 0.5, (4, 2.8, 0.3), "fadeFar"),
        (23, HZ - 44, [(1290, 96, 165, 1.25), (1700, 146, 175, 1.15), (1020, 40, 220, 1.8)], "#6e7e78", 0.6, (6, 2.0, 0.4), "fadeFar"),
        (37, HZ - 16, [(1475, 72, 145, 1.35), (1190, 44, 190, 1.6), (1880, 118, 160, 1.3)], "#4d5e58", 0.72, (8, 1.4, 0.45), "fadeMid"),
        (41, HZ + 2, [(1350, 40, 125, 1.4), (1610, 58, 115, 1.3), (1110, 22, 160, 2.0)], "#33423d", 0.85, (9, 1.0, 0.5), "fadeNear"),
    ]
    ridge_svg = []
    for li, (seed, base, peaks, col, op, (disp, bl, mot), mk) in enumerate(layers):
        pts = ridge(seed, base, peaks, rough=0.66, jag=13 + li * 4)
        top = min(p[1] for p in pts)
        gid = "rg%d" % li
        s.d(
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">'
            '<stop offset="0" stop-color="%s" stop-opacity="%s"/>'
            '<stop offset="0.4" stop-color="%s" stop-opacity="%s"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0.03"/></linearGradient>'
            % (gid, f(top), f(HZ + 6), col, op, col, f(op * 0.6), col)
        )
        ink_filter(s, "ink%d" % li, 100 + li, disp=disp, blur=bl, mottle=mot)
        ridge_svg.append(
            '<g mask="url(#%s)"><path d="%s" fill="url(#%s)" filter="url(#ink%d)"/></g>'
            % (mk, ridge_shape(pts, HZ + 8), gid, li)
        )
        # a darker brush line along the crest of the nearer ridges
        if li >= 2:
            ridge_svg.append(
                '<g mask="url(#%s)"><path d="%s" fill="none" stroke="%s" stroke-width="2.2" opacity="0.55" filter="url(#ink%d)"/></g>'
                % (mk, smooth_path(pts[::2], close=False), col, li)
            )
        # mist lying in the valley in front of the ridge
        if li < 3:
            ridge_svg.append(
                '<g mask="url(#fadeFar)"><rect x="640" y="%s" width="1400" height="%d" fill="%s" opacity="0.9" filter="url(#b12)"/></g>'
                % (f(base - 4 - li * 2), 24 + li * 5, paper)
            )
    s.d('<g id="ridges">%s</g>' % "\n".join(ridge_svg))
    s.add('<use xlink:href="#ridges"/>')

    # the still lake
    s.d(
        '<linearGradient id="lake" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#efe6d6"/><stop offset="1" stop-color="#e7e1d4"/></linearGradient>'
    )
    s.add('<g mask="url(#fadeSky)"><rect x="0" y="%d" width="%d" height="%d" fill="url(#lake)"/></g>' % (HZ, W, H - HZ))
    s.add(
        '<g opacity="0.45" filter="url(#refl)" transform="translate(0 %d) scale(1 -1)"><use xlink:href="#ridges"/></g>'
        % (2 * HZ + 6)
    )
    s.add(
        '<g mask="url(#fadeSky)" opacity="0.55"><ellipse cx="%d" cy="%d" rx="320" ry="60" fill="#f4cca2" filter="url(#b26)"/></g>'
        % (SX, HZ + 56)
    )
    rnd = random.Random(5)
    s.add('<g mask="url(#fadeSky)" filter="url(#soft)">%s</g>' % streaks(rnd, SX, HZ + 8, H - 14, 40, "#ee8a4c", 0.62, 2.4, 9))
    # calm light lines on the water
    water_lines(s, rnd, "#fbf6ec", 0.85, 13, HZ + 16, 1.8, (1040, 1720), 240)
    s.add(
        '<g mask="url(#fadeMid)"><rect x="700" y="%d" width="1300" height="9" fill="#f7f0e3" opacity="0.9" filter="url(#b2)"/></g>'
        % (HZ - 2)
    )

    # the rocky slope with its pines, mirrored in the water first
    slope = dawn_slope(s)
    s.d('<g id="slope">%s</g>' % slope)
    s.d('<clipPath id="water"><rect x="0" y="%d" width="%d" height="%d"/></clipPath>' % (HZ, W, H - HZ))
    s.add(
        '<g clip-path="url(#water)"><g opacity="0.3" filter="url(#refl)" transform="translate(0 %d) scale(1 -1)">'
        '<use xlink:href="#slope"/></g></g>' % (2 * 600)
    )
    s.add('<use xlink:href="#slope"/>')

    # a low bank of mist along the waterline
    s.add(
        '<g mask="url(#fadeFar)"><rect x="600" y="%d" width="1100" height="26" fill="%s" opacity="0.6" filter="url(#b12)"/></g>'
        % (HZ - 22, paper)
    )
    grain(s, "#5a4a32", 0.045, "fadeGrain", cut=0.57)
    return s.text()


def dawn_slope(s):
    """Boulders climbing to the right edge, pines growing out of them."""
    rnd = random.Random(77)
    ink = "#26312d"
    ink_filter(s, "inkRock", 300, disp=6, blur=0.8, mottle=0.35, freq="0.02 0.03", spot="0.02 0.05")
    ink_filter(s, "inkLine", 305, disp=5, blur=0.6, mottle=0.3, freq="0.04 0.04", spot="0.03 0.08")
    ink_filter(s, "inkTree", 310, disp=5, blur=0.5, mottle=0.15, freq="0.06 0.06", spot="0.04 0.04")
    blur_filter(s, "bw", 5)
    out = []
    # boulders, back to front, each given by the line over its crown; it is
    # shaded from a dark crown down to pale mist at its foot
    boulders = [
        ([(1744, 520), (1752, 470), (1772, 396), (1812, 342), (1860, 300), (1900, 266), (1950, 244)], 540),
        ([(1650, 560), (1660, 530), (1682, 478), (1722, 448), (1770, 432), (1812, 446), (1850, 478), (1866, 520), (1872, 560)], 580),
        ([(1818, 600), (1826, 556), (1848, 502), (1890, 468), (1950, 454)], 620),
        ([(1546, 660), (1552, 630), (1570, 598), (1606, 568), (1652, 550), (1712, 554), (1760, 580), (1786, 620), (1792, 660)], 660),
        ([(1732, 660), (1740, 630), (1768, 590), (1820, 558), (1880, 542), (1950, 538)], 660),
    ]
    for i, (crown_anchors, foot) in enumerate(boulders):
        crown = [crown_anchors[0]]
        for a, b in zip(crown_anchors, crown_anchors[1:]):
            seg = rugged([a, b], rnd, 10, 3)
            # rugged() closes the outline; keep the way out from a to b only
            crown += seg[1 : len(seg) // 2 + 1]
        top = min(p[1] for p in crown)
        gid = "rock%d" % i
        s.d(
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">'
            '<stop offset="0" stop-color="#46544e"/><stop offset="0.35" stop-color="#6a7772"/>'
            '<stop offset="1" stop-color="#b3bab3" stop-opacity="0.75"/></linearGradient>' % (gid, f(top), f(foot))
        )
        shape = crown + [(crown[-1][0], foot), (crown[0][0], foot)]
        out.append('<path d="%s" fill="url(#%s)" filter="url(#inkRock)"/>' % (path_from(shape), gid))
        # the contour: a dark brush line over the crown, lighter where it runs down
        line = [p for p in crown if p[1] < foot - 24]
        out.append(
            '<path d="%s" fill="none" stroke="%s" stroke-width="4.2" stroke-linecap="round" stroke-linejoin="round" '
            'opacity="0.78" filter="url(#inkLine)"/>' % (path_from(line, close=False), ink)
        )
        # texture strokes running down the rock face
        for _ in range(5):
            u = rnd.uniform(0.2, 0.85)
            p = line[int(u * (len(line) - 1))]
            ln = rnd.uniform(16, 36)
            out.append(
                '<path d="M%s %s q%s %s %s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                'opacity="0.45" filter="url(#inkLine)"/>'
                % (f(p[0] + 4), f(p[1] + 9), f(-4), f(ln * 0.5), f(rnd.uniform(-12, 4)), f(ln), ink, f(rnd.uniform(2, 3.2)))
            )
        # moss dots along the crown
        for _ in range(9):
            p = line[rnd.randrange(len(line))]
            out.append(
                '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.85"/>'
                % (f(p[0] + rnd.uniform(-6, 6)), f(p[1] + rnd.uniform(-1, 5)), f(rnd.uniform(2.5, 4.5)), f(rnd.uniform(1.4, 2.4)), ink)
            )
    # stones at the water's edge
    for cx, cy, rx, ry in [(1530, 612, 20, 8), (1502, 624, 11, 5), (1574, 630, 16, 6)]:
        out.append(
            '<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="#3b4843" opacity="0.75" filter="url(#inkRock)"/>' % (cx, cy, rx, ry)
        )

    # pines: base, height, lean, scale, side their long branches reach to
    pines = [
        (1724, 450, 290, -0.42, 1.05, -1),
        (1868, 296, 250, -0.1, 1.0, -1),
        (1620, 556, 150, -0.35, 0.68, -1),
    ]
    for i, (bx, by, ht, lean, sc, side) in enumerate(pines):
        wash, trunk, needles = ink_pine(random.Random(900 + i), bx, by, ht, lean, sc, side)
        out.append('<g fill="#7d8a84" opacity="0.24" filter="url(#bw)">%s</g>' % "".join(wash))
        out.append('<g fill="#2b322f" filter="url(#inkTree)">%s</g>' % "".join(trunk))
        out.append('<g fill="#1e2925" opacity="0.94" filter="url(#inkTree)">%s</g>' % "".join(needles))
    return "\n".join(out)


# --------------------------------------------------------------------------
# Dusk


def dusk():
    s = Svg(W, H)
    s.d(
        '<linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="%d">'
        '<stop offset="0" stop-color="#091729"/><stop offset="0.5" stop-color="#0c2036"/>'
        '<stop offset="0.8" stop-color="#112a45"/><stop offset="1" stop-color="#163352"/></linearGradient>' % HZ
    )
    AX, AY = 1600, HZ - 60
    s.d(
        '<radialGradient id="after" cx="%d" cy="%d" r="680" gradientUnits="userSpaceOnUse" '
        'gradientTransform="translate(%d %d) scale(1.25 0.42) translate(%d %d)">'
        '<stop offset="0" stop-color="#ffbd72" stop-opacity="1"/>'
        '<stop offset="0.16" stop-color="#f7994f" stop-opacity="0.9"/>'
        '<stop offset="0.4" stop-color="#d2704f" stop-opacity="0.52"/>'
        '<stop offset="0.7" stop-color="#6c5566" stop-opacity="0.22"/>'
        '<stop offset="1" stop-color="#163352" stop-opacity="0"/></radialGradient>'
        % (AX, AY, AX, AY, -AX, -AY)
    )
    fade_mask(s, "fadeSky", 760, 1480)
    fade_mask(s, "fadeFar", 800, 1400)
    fade_mask(s, "fadeMid", 940, 1540)
    fade_mask(s, "fadeNear", 1100, 1620)
    fade_mask(s, "fadeStar", 640, 1400)
    fade_mask(s, "fadeGrain", 700, 1150)
    blur_filter(s, "b1", 1)
    blur_filter(s, "b3", 3)
    blur_filter(s, "b10", 10)
    blur_filter(s, "b24", 24)
    s.d('<filter id="refl" x="-5%" y="-20%" width="110%" height="140%"><feGaussianBlur stdDeviation="2 6"/></filter>')

    s.add('<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, HZ + 2))
    s.add('<g mask="url(#fadeSky)"><rect width="%d" height="%d" fill="url(#after)"/></g>' % (W, HZ + 40))

    # starfield: a fixed seed, denser to the right and higher up, thinning into the afterglow
    rnd = random.Random(2024)
    stars = []
    for _ in range(360):
        x = 640 + 1280 * (rnd.random() ** 0.75)
        y = (rnd.random() ** 1.4) * (HZ - 70)
        in_glow = max(0.0, (y - 220) / 170.0) * max(0.0, 1 - abs(x - AX) / 760)
        a = rnd.uniform(0.35, 1.0) * (1 - 0.9 * min(1.0, in_glow))
        r = 0.6 + rnd.random() ** 3 * 1.5
        if r < 0.8:
            a *= 0.75
        col = rnd.choice(["#ffffff", "#fdf1dc", "#dce8ff", "#ffffff"])
        stars.append('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%.2f"/>' % (f(x), f(y), f(r), col, a))
    s.add('<g mask="url(#fadeStar)">%s</g>' % "".join(stars))
    # a few brighter stars with a halo and a faint cross
    bright = [(1118, 72), (1256, 222), (1502, 94), (1672, 44), (1764, 176), (1876, 112), (1006, 162), (1590, 250), (1410, 300)]
    s.add('<g mask="url(#fadeStar)">')
    for bx, by in bright:
        s.add('<circle cx="%d" cy="%d" r="6" fill="#dce8ff" opacity="0.32" filter="url(#b3)"/>' % (bx, by))
        s.add('<circle cx="%d" cy="%d" r="1.8" fill="#ffffff"/>' % (bx, by))
        s.add(
            '<path d="M%d %d h18 M%d %d v18" stroke="#ffffff" stroke-width="0.9" stroke-linecap="round" opacity="0.4"/>'
            % (bx - 9, by, bx, by - 9)
        )
    s.add("</g>")

    # the crescent moon and its glow
    MX, MY, MR = 1326, 150, 33
    s.d(
        '<radialGradient id="moonglow" cx="%d" cy="%d" r="180" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#fde8c2" stop-opacity="0.4"/><stop offset="0.28" stop-color="#c4d3e6" stop-opacity="0.13"/>'
        '<stop offset="1" stop-color="#c4d3e6" stop-opacity="0"/></radialGradient>' % (MX, MY)
    )
    s.d(
        '<mask id="crescent" maskUnits="userSpaceOnUse" x="%d" y="%d" width="120" height="120">'
        '<circle cx="%d" cy="%d" r="%d" fill="#fff"/><circle cx="%s" cy="%s" r="%s" fill="#000"/></mask>'
        % (MX - 60, MY - 60, MX, MY, MR, f(MX + 15), f(MY - 10), f(MR * 0.9))
    )
    s.add('<circle cx="%d" cy="%d" r="180" fill="url(#moonglow)"/>' % (MX, MY))
    s.add('<circle cx="%d" cy="%d" r="%d" fill="#fbe7c0" opacity="0.35" mask="url(#crescent)" filter="url(#b10)"/>' % (MX, MY, MR + 4))
    s.add('<circle cx="%d" cy="%d" r="%d" fill="#fbefd6" mask="url(#crescent)"/>' % (MX, MY, MR))

    # blue ridges, far to near; the far ones catch the afterglow on their crests
    layers = [
        (12, HZ - 66, [(1200, 58, 260, 1.6), (1600, 112, 220, 1.3), (1850, 82, 240, 1.5), (920, 24, 300, 2)], "#4f6a8c", "#2c4564", "fadeFar", (5, 1.8, 0.2), 0.5),
        (29, HZ - 38, [(1330, 88, 170, 1.3), (1730, 138, 180, 1.2), (1050, 36, 220, 1.8)], "#344f71", "#1f3553", "fadeFar", (6, 1.4, 0.2), 0.32),
        (33, HZ - 12, [(1480, 60, 150, 1.4), (1210, 40, 200, 1.6), (1905, 108, 160, 1.3)], "#203858", "#142840", "fadeMid", (8, 1.1, 0.2), 0.14),
    ]
    ridge_svg = []
    for li, (seed, base, peaks, top_col, foot_col, mk, (disp, bl, mot), rim) in enumerate(layers):
        pts = ridge(seed, base, peaks, rough=0.7, jag=15 + li * 4)
        top = min(p[1] for p in pts)
        gid = "rg%d" % li
        s.d(
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            % (gid, f(top), f(HZ + 6), top_col, foot_col)
        )
        s.d(
            '<linearGradient id="rim%d" gradientUnits="userSpaceOnUse" x1="1000" y1="0" x2="1920" y2="0">'
            '<stop offset="0" stop-color="#e58b5e" stop-opacity="0"/>'
            '<stop offset="0.55" stop-color="#f4a26a" stop-opacity="%s"/>'
            '<stop offset="1" stop-color="#d98460" stop-opacity="%s"/></linearGradient>' % (li, f(rim), f(rim * 0.35))
        )
        ink_filter(s, "ink%d" % li, 200 + li, disp=disp, blur=bl, mottle=mot)
        ink_filter(s, "rimf%d" % li, 200 + li, disp=disp, blur=bl + 1.2, mottle=mot)
        shape = ridge_shape(pts, HZ + 8)
        # lit crest: the ridge in glow colour, the ridge itself drawn a few pixels lower over it
        ridge_svg.append(
            '<g mask="url(#%s)"><path d="%s" fill="url(#rim%d)" filter="url(#rimf%d)"/>'
            '<path d="%s" transform="translate(0 2.6)" fill="url(#%s)" filter="url(#ink%d)"/></g>'
            % (mk, shape, li, li, shape, gid, li)
        )
    s.d('<g id="ridges">%s</g>' % "\n".join(ridge_svg))
    s.add('<use xlink:href="#ridges"/>')
    # night mist in the valleys
    for li, (seed, base, *_rest) in enumerate(layers):
        s.add(
            '<g mask="url(#fadeFar)"><rect x="700" y="%s" width="1300" height="%d" fill="#3c5b80" opacity="%s" filter="url(#b10)"/></g>'
            % (f(base - 6), 22 + li * 4, f(0.42 - li * 0.1))
        )

    # the lake: it starts in the sky's horizon colour, so the left half stays one calm blue
    s.d(
        '<linearGradient id="lake" gradientUnits="userSpaceOnUse" x1="0" y1="%d" x2="0" y2="%d">'
        '<stop offset="0" stop-color="#163352"/><stop offset="1" stop-color="#0b1b2e"/></linearGradient>' % (HZ, H)
    )
    s.add('<rect x="0" y="%d" width="%d" height="%d" fill="url(#lake)"/>' % (HZ, W, H - HZ))
    s.add(
        '<g mask="url(#fadeSky)" opacity="0.55" filter="url(#refl)" transform="translate(0 %d) scale(1 -1)">'
        '<rect width="%d" height="%d" fill="url(#after)"/></g>' % (2 * HZ, W, HZ + 40)
    )
    s.add(
        '<g opacity="0.65" filter="url(#refl)" transform="translate(0 %d) scale(1 -1)"><use xlink:href="#ridges"/></g>'
        % (2 * HZ + 4)
    )
    rnd = random.Random(8)
    s.add('<g mask="url(#fadeSky)">%s</g>' % streaks(rnd, MX, HZ + 36, H - 10, 24, "#f4e6c8", 0.45, 1.8, 5))
    water_lines(s, rnd, "#8fb0d0", 0.3, 12, HZ + 18, 1.4, (1000, 1660), 220)
    s.add(
        '<g mask="url(#fadeMid)"><rect x="700" y="%d" width="1300" height="7" fill="#ee9a62" opacity="0.4" filter="url(#b3)"/></g>'
        % (HZ - 2)
    )

    # the near shore with firs and the cabin, and its reflection
    shore, win = dusk_shore(s)
    s.d('<g id="shore">%s</g>' % shore)
    s.d('<clipPath id="water"><rect x="0" y="%d" width="%d" height="%d"/></clipPath>' % (480, W, H - 480))
    s.add(
        '<g clip-path="url(#water)"><g opacity="0.55" filter="url(#refl)" transform="translate(0 %d) scale(1 -1)">'
        '<use xlink:href="#shore"/></g></g>' % (2 * 497)
    )
    s.add('<use xlink:href="#shore"/>')
    wx, wy = win
    s.add('<ellipse cx="%s" cy="%s" rx="46" ry="56" fill="#ffb35c" opacity="0.16" filter="url(#b24)"/>' % (f(wx), f(2 * 497 - wy + 10)))
    s.add(streaks(random.Random(9), wx, 502, 610, 18, "#ffc273", 0.75, 2.0, 3))
    grain(s, "#c9d8ec", 0.012, "fadeGrain")
    return s.text()


def dusk_shore(s):
    rnd = random.Random(55)
    out = []
    s.d(
        '<linearGradient id="bank" gradientUnits="userSpaceOnUse" x1="0" y1="440" x2="0" y2="500">'
        '<stop offset="0" stop-color="#0d1a2b"/><stop offset="1" stop-color="#09141f"/></linearGradient>'
    )
    ink_filter(s, "inkShore", 400, disp=4, blur=0.7, mottle=0.05, freq="0.03 0.05", spot="0.03 0.05")

    def bank_y(xx):
        return 492 - max(0.0, xx - 1480) * 0.13

    pts = [(1430, 500), (1462, 493)]
    x = 1462
    while x < W + 30:
        x += rnd.uniform(18, 36)
        pts.append((x, bank_y(x) + rnd.uniform(-4, 3)))
    pts.append((W + 40, 500))
    out.append('<path d="%s" fill="url(#bank)" filter="url(#inkShore)"/>' % path_from(pts))

    # firs behind the cabin, then the cabin, then firs in front at the edges of the clearing
    back = [(1534, 112, 22), (1566, 154, 30), (1604, 204, 36), (1640, 172, 31), (1752, 166, 31), (1786, 236, 40),
            (1818, 186, 34), (1856, 262, 44), (1898, 222, 38)]
    out.append('<g fill="#0c1828" filter="url(#inkShore)">')
    for cx, ht, wd in back:
        out.append('<path d="%s"/>' % fir(rnd, cx, bank_y(cx) + 2, ht, wd))
    out.append("</g>")

    cx = 1700
    by = bank_y(cx) + 3
    w, wall, roof = 84, 36, 32
    x0, x1 = cx - w / 2, cx + w / 2
    out.append('<g filter="url(#inkShore)">')
    out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="#182638"/>' % (f(x0), f(by - wall), f(w), f(wall)))
    # log lines on the wall
    for k in range(1, 4):
        out.append('<path d="M%s %s h%s" stroke="#101c2b" stroke-width="1.4"/>' % (f(x0), f(by - wall + k * 9), f(w)))
    out.append('<rect x="%s" y="%s" width="10" height="26" fill="#111d2c"/>' % (f(x1 - 24), f(by - wall - roof + 2)))
    out.append(
        '<path d="M%s %s L%s %s L%s %s Z" fill="#0e1826"/>'
        % (f(x0 - 10), f(by - wall + 3), f(cx), f(by - wall - roof), f(x1 + 10), f(by - wall + 3))
    )
    out.append(
        '<path d="M%s %s L%s %s" stroke="#e39766" stroke-width="1.8" opacity="0.6"/>'
        % (f(cx + 1), f(by - wall - roof + 1), f(x1 + 9), f(by - wall + 2.5))
    )
    out.append("</g>")
    # the lit window, its glow and the light on the ground
    wx, wy = cx - 16, by - 20
    out.append('<circle cx="%s" cy="%s" r="52" fill="#ffb35c" opacity="0.26" filter="url(#b24)"/>' % (f(wx), f(wy)))
    out.append('<rect x="%s" y="%s" width="20" height="16" rx="1" fill="#ffcf7e"/>' % (f(wx - 10), f(wy - 8)))
    out.append('<rect x="%s" y="%s" width="20" height="16" rx="1" fill="#fff0c2" opacity="0.55" filter="url(#b3)"/>' % (f(wx - 10), f(wy - 8)))
    out.append('<path d="M%s %s v16 M%s %s h20" stroke="#5a3d22" stroke-width="1.8"/>' % (f(wx), f(wy - 8), f(wx - 10), f(wy)))
    out.append('<rect x="%s" y="%s" width="12" height="22" fill="#09121e"/>' % (f(cx + 12), f(by - 22)))
    out.append('<ellipse cx="%s" cy="%s" rx="26" ry="4" fill="#ffb35c" opacity="0.25" filter="url(#b3)"/>' % (f(wx), f(by + 3)))
    # smoke from the chimney
    out.append(
        '<path d="M%s %s c-6 -16 10 -22 2 -38 c-6 -12 8 -20 4 -34" fill="none" stroke="#8ea6c2" stroke-width="6" '
        'stroke-linecap="round" opacity="0.16" filter="url(#b3)"/>' % (f(x1 - 19), f(by - wall - roof))
    )

    front = [(1652, 124, 26), (1764, 146, 29), (1496, 84, 18), (1884, 132, 30), (1468, 56, 14), (1912, 90, 22)]
    out.append('<g fill="#070f1a" filter="url(#inkShore)">')
    for fx, ht, wd in front:
        out.append('<path d="%s"/>' % fir(rnd, fx, bank_y(fx) + 6, ht, wd))
    out.append("</g>")
    # the waterline catching a little sky
    out.append(
        '<path d="M1432 499 Q1640 496 1920 488" fill="none" stroke="#56769e" stroke-width="1.4" opacity="0.45"/>'
    )
    return "\n".join(out), (wx, wy)


# --------------------------------------------------------------------------
# Logo: a rising sun over a cupped leaf, in cream, bold enough for 32 px.


def logo():
    cream = "#fbf4e9"
    cx, cy, sun_r = 256, 300, 90
    rays = []
    for a, r0, r1 in [(-90, 126, 200), (-58, 126, 196), (-122, 126, 196), (-26, 128, 182), (-154, 128, 182)]:
        t = math.radians(a)
        rays.append(
            '<line x1="%s" y1="%s" x2="%s" y2="%s"/>'
            % (f(cx + r0 * math.cos(t)), f(cy + r0 * math.sin(t)), f(cx + r1 * math.cos(t)), f(cy + r1 * math.sin(t)))
        )
    # the cupped leaf: a crescent whose pointed tips curl up around the sun
    cup = "M40 274 C68 464 444 464 472 274 C404 368 108 368 40 274 Z"
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
        "<defs>\n"
        '<mask id="cut" maskUnits="userSpaceOnUse" x="0" y="0" width="512" height="512">'
        '<rect width="512" height="512" fill="#fff"/>'
        '<path d="%s" fill="#000" stroke="#000" stroke-width="44" stroke-linejoin="round"/></mask>\n'
        "</defs>\n"
        # centred on the tile and drawn a little larger than the construction grid
        '<g transform="translate(256 256) scale(1.04) translate(-256 -248)">\n'
        '<g fill="%s" mask="url(#cut)"><circle cx="%d" cy="%d" r="%d"/></g>\n'
        '<g stroke="%s" stroke-width="44" stroke-linecap="round">%s</g>\n'
        '<path d="%s" fill="%s"/>\n'
        "</g>\n</svg>\n" % (cup, cream, cx, cy, sun_r, cream, "".join(rays), cup, cream)
    )


def icon():
    """The desktop's icon: the emblem on the green tile the app itself puts it on."""
    emblem = logo().split("\n", 1)[1].rsplit("</svg>", 1)[0]
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
        '<rect x="16" y="16" width="480" height="480" rx="112" fill="#07644f"/>\n'
        '<g transform="translate(256 256) scale(0.82) translate(-256 -256)">\n%s</g>\n</svg>\n' % emblem
    )


def main():
    for name, fn in (("dawn.svg", dawn), ("dusk.svg", dusk), ("logo.svg", logo), ("icon.svg", icon)):
        with open(os.path.join(HERE, name), "w", encoding="utf-8") as fh:
            fh.write(fn())


if __name__ == "__main__":
    main()
