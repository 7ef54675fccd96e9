#!/usr/bin/env python3
"""Checks that sound a Windows program played through waveOut under Wine, as ALSA's file
device caught it, is the sound the Linux program makes for the same words.
    compare_sound.py REFERENCE.wav CAPTURE.wav [CAPTURE.wav.0001 ...]
The reference is a WAV file the Linux program wrote. The captures are the WAV files the
file device wrote, one per opening of the sound output (ALSA numbers the later ones), in
the order they were played; their sound, one after the other, is what was heard.

Both are read as samples between -1 and 1. Wine ends each opening with up to one period
(10 ms) of silence of its own, so silence is set aside: the lengths must agree within a
few milliseconds and a period per opening, and the loudness of the sound, 10 ms by 10 ms
with the silent stretches left out, must follow the same course: a missing or repeated
word, a stretch played twice or at the wrong speed, or silence all fail. When the two share
their rate, the sound's samples themselves must agree too, once every silent sample is
left out of both (waveOut hands the voice's own samples through, at most rounded to the
device's sample size). Exits 1 with the reason on a mismatch."""
import math
import struct
import sys

LENGTH_TOLERANCE_S = 0.05
PADDING_PER_OPENING_S = 0.011  # Wine's last period of each opening, filled with silence
SILENT_FRAME = 1e-3
MIN_ENVELOPE_CORRELATION = 0.95
SAMPLE_TOLERANCE = 2 / 128  # one step of 8-bit sound, and a little
MIN_CLOSE_SAMPLES = 0.98


def read_wave(path):
    """(rate, first channel's samples in [-1, 1]) of a PCM WAV file."""
    data = open(path, 'rb').read()
    if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        sys.exit(f'{path}: not a WAV file')
    at, rate, bits, channels, samples = 12, 0, 0, 0, None
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack('<I', data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if kind == b'fmt ':
            tag, channels, rate = struct.unpack('<HHI', body[:8])
            bits = struct.unpack('<H', body[14:16])[0]
            if tag != 1 or bits not in (8, 16):
                sys.exit(f'{path}: not 8- or 16-bit PCM (tag {tag}, {bits} bits)')
        elif kind == b'data':
            step = channels * bits // 8
            frames = len(body) // step
            if bits == 8:
                samples = [(body[i * step] - 128) / 128 for i in range(frames)]
            else:
                samples = [struct.unpack_from('<h', body, i * step)[0] / 32768
                           for i in range(frames)]
        at += 8 + size + (size & 1)
    if samples is None or rate == 0:
        sys.exit(f'{path}: no format or no data')
    return rate, samples


def envelope(rate, samples):
    """Root-mean-square loudness of each 10 ms that is not silent."""
    frame = rate // 100
    loudness = [math.sqrt(sum(s * s for s in samples[i:i + frame]) / frame)
                for i in range(0, len(samples) - frame + 1, frame)]
    return [value for value in loudness if value > SILENT_FRAME]


def correlation(a, b):
    n = min(len(a), len(b))
    a, b = a[:n], b[:n]
    mean_a, mean_b = sum(a) / n, sum(b) / n
    cov = sum((x - mean_a) * (y - mean_b) for x, y in zip(a, b))
    var_a = sum((x - mean_a) ** 2 for x in a)
    var_b = sum((y - mean_b) ** 2 for y in b)
    return cov / math.sqrt(var_a * var_b) if var_a > 0 and var_b > 0 else 0.0


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    rate, reference = read_wave(sys.argv[1])
    captured, captured_rate = [], None
    for path in sys.argv[2:]:
        this_rate, samples = read_wave(path)
        if samples and captured_rate not in (None, this_rate):
            sys.exit(f'{path}: {this_rate} Hz after {captured_rate} Hz')
        if samples:
            captured_rate = this_rate
        captured += samples
    if not captured:
        sys.exit('nothing was captured')
    if max(abs(s) for s in captured) < 0.05:
        sys.exit('the capture is silence')
    openings = len(sys.argv) - 2
    seconds, captured_seconds = len(reference) / rate, len(captured) / captured_rate
    print(f'reference {seconds:.3f} s at {rate} Hz; captured {captured_seconds:.3f} s '
          f'at {captured_rate} Hz in {openings} openings')
    if not (seconds - LENGTH_TOLERANCE_S <= captured_seconds
            <= seconds + LENGTH_TOLERANCE_S + openings * PADDING_PER_OPENING_S):
        sys.exit(f'the lengths differ: {seconds:.3f} s against {captured_seconds:.3f} s')
    expected, heard = envelope(rate, reference), envelope(captured_rate, captured)
    if abs(len(expected) - len(heard)) > 0.05 * len(expected):
        sys.exit(f'{len(heard)} sounding 10 ms frames where {len(expected)} were expected')
    r = correlation(expected, heard)
    print(f'loudness correlation {r:.3f}')
    if r < MIN_ENVELOPE_CORRELATION:
        sys.exit(f'the loudness does not follow the reference (correlation {r:.3f})')
    if rate == captured_rate:
        expected = [s for s in reference if s != 0]
        heard = [s for s in captured if s != 0]
        if abs(len(expected) - len(heard)) > 0.01 * len(expected):
            sys.exit(f'{len(heard)} sounding samples where {len(expected)} were expected')
        n = min(len(expected), len(heard))
        close = sum(abs(a - b) <= SAMPLE_TOLERANCE for a, b in zip(expected, heard)) / n
        print(f'{close:.1%} of the sounding samples agree')
        if close < MIN_CLOSE_SAMPLES:
            sys.exit(f'only {close:.1%} of the sounding samples agree with the reference')

main()
