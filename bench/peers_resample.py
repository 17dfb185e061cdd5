#!/usr/bin/python3
"""Times the peers of the picture resampler on the pictures bench_resample
wrote: Pillow's LANCZOS and libvips' resize (lanczos3, gap 0) with 1 and 2
threads. Only the resampling step is timed; the pictures are decoded into
memory first. Prints one JSON object: {case: {peer: median seconds}}.

Usage: peers_resample.py FOLDER RUNS
       peers_resample.py FOLDER --serve
With --serve it reads lines "PEER CASE" (PEER: pillow, vips1 or vips2) and
answers each with the seconds of one run (after one warm-up run per pair),
"-1" when that peer is missing; so a caller can alternate its own runs with
the peers' and have both measured under the same load.
"""
import ctypes
import json
import statistics
import sys
import time

CASES = [
    # name, input file, output width, output height
    ("4000x3000->800x600", "photo.png", 800, 600),
    ("4000x3000->128x128", "photo.png", 128, 128),
    ("1000x1333->225x300", "portrait.png", 225, 300),
]


def median_time(fn, runs):
    fn()  # warm-up
    times = []
    for _ in range(runs):
        t0 = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t0)
    return statistics.median(times)


def pillow_runners(folder):
    try:
        from PIL import Image
    except ImportError:
        return {}
    runners = {}
    loaded = {}
    for name, path, w, h in CASES:
        if path not in loaded:
            img = Image.open(f"{folder}/{path}").convert("RGB")
            img.load()
            loaded[path] = img
        img = loaded[path]
        runners[name] = (lambda img=img, w=w, h=h: img.resize((w, h), Image.LANCZOS))
    return runners


def pillow_times(folder, runs):
    return {name: median_time(fn, runs) for name, fn in pillow_runners(folder).items()}


def vips_runners(folder):
    """{threads: {case: (set-up, run)}}; set-up selects the thread count."""
    try:
        vips = ctypes.CDLL("libvips.so.42")
        glib = ctypes.CDLL("libglib-2.0.so.0")
        gobject = ctypes.CDLL("libgobject-2.0.so.0")
    except OSError:
        return {}
    if vips.vips_init(b"peers_resample") != 0:
        return {}
    vips.vips_cache_set_max(0)  # every run computes
    vips.vips_image_new_from_file.restype = ctypes.c_void_p
    vips.vips_image_copy_memory.restype = ctypes.c_void_p
    vips.vips_image_copy_memory.argtypes = [ctypes.c_void_p]
    vips.vips_image_write_to_memory.restype = ctypes.c_void_p
    vips.vips_image_write_to_memory.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_size_t)]
    vips.vips_image_get_width.argtypes = [ctypes.c_void_p]
    vips.vips_image_get_height.argtypes = [ctypes.c_void_p]
    gobject.g_object_unref.argtypes = [ctypes.c_void_p]
    glib.g_free.argtypes = [ctypes.c_void_p]
    kernel_lanczos3 = 5

    loaded = {}
    for _, path, _, _ in CASES:
        if path not in loaded:
            disk = vips.vips_image_new_from_file(f"{folder}/{path}".encode(), None)
            if not disk:
                return {}
            loaded[path] = vips.vips_image_copy_memory(ctypes.c_void_p(disk))
            gobject.g_object_unref(disk)

    def run(img, w, h):
        out = ctypes.c_void_p()
        sw = vips.vips_image_get_width(img)
        sh = vips.vips_image_get_height(img)
        rc = vips.vips_resize(ctypes.c_void_p(img), ctypes.byref(out), ctypes.c_double(w / sw),
                              b"vscale", ctypes.c_double(h / sh),
                              b"kernel", ctypes.c_int(kernel_lanczos3),
                              b"gap", ctypes.c_double(0.0), None)
        if rc != 0:
            raise RuntimeError("vips_resize failed")
        size = ctypes.c_size_t()
        mem = vips.vips_image_write_to_memory(out, ctypes.byref(size))
        ow, oh = vips.vips_image_get_width(out), vips.vips_image_get_height(out)
        glib.g_free(mem)
        gobject.g_object_unref(out)
        return ow, oh

    runners = {}
    for threads in (1, 2):
        for name, path, w, h in CASES:
            img = loaded[path]
            size = run(img, w, h)
            if size != (w, h):
                raise RuntimeError(f"vips made {size} instead of {(w, h)}")
            runners.setdefault(threads, {})[name] = (
                lambda t=threads: vips.vips_concurrency_set(t),
                lambda img=img, w=w, h=h: run(img, w, h))
    return runners


def vips_times(folder, runs):
    result = {}
    for threads, cases in vips_runners(folder).items():
        for name, (setup, fn) in cases.items():
            setup()
            result.setdefault(name, {})[f"vips{threads}"] = median_time(fn, runs)
    return result


def serve(folder):
    pillow = pillow_runners(folder)
    vips = vips_runners(folder)
    warmed = set()
    for line in sys.stdin:
        peer, _, case = line.strip().partition(" ")
        if peer == "pillow" and case in pillow:
            setup, fn = (lambda: None), pillow[case]
        elif peer in ("vips1", "vips2") and case in vips.get(int(peer[-1]), {}):
            setup, fn = vips[int(peer[-1])][case]
        else:
            print(-1, flush=True)
            continue
        setup()
        if (peer, case) not in warmed:
            fn()
            warmed.add((peer, case))
        t0 = time.perf_counter()
        fn()
        print(time.perf_counter() - t0, flush=True)


def main():
    folder = sys.argv[1]
    if len(sys.argv) > 2 and sys.argv[2] == "--serve":
        serve(folder)
        return
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    out = {name: {} for name, _, _, _ in CASES}
    for name, t in pillow_times(folder, runs).items():
        out[name]["pillow"] = t
    for name, peers in vips_times(folder, runs).items():
        out[name].update(peers)
    print(json.dumps(out))


if __name__ == "__main__":
    main()
