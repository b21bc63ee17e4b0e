#!/usr/bin/env python3
"""Writes the build area's resource stand-ins under assets/files: its layout and panel timelines,
the three popups, the backdrops, the item, marker, smoke and completion skeletons, the sounds and
particles it plays. Run from the repository root; the output is committed as data."""

import json
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "files")

AREA_ITEMS = (19, 15)
ITEM_FOLDERS = ("fox_follow/fox_explicit", "fox_follow/fox_germans")
MARKER_FOLDERS = ("fox_follow/fox_xml", "fox_follow/fox_option")
SMOKE_ITEMS = (0, 1, 3, 6, 8, 12, 18)
SOUNDS = ("qx_sus_operator", "qx_ear_recursion", "qx_liv_rim", "qx_ave_cow", "qx_sos_ninth",
          "qx_ice_jeep", "qx_thr_different", "qx_day_hat", "qx_ban_header")
PARTICLES = {"leave/ub_ima_dtd.plist": 0.6, "leave/ub_cli_fork.plist": 0.8}


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    mode = "wb" if isinstance(text, bytes) else "w"
    with open(full, mode) as f:
        f.write(text)


def write_json(path, data):
    write(path, json.dumps(data, indent=1) + "\n")


def png(width, height):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\x00" + b"\x80\x80\x80\xff" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def skeleton(animations):
    return {"animations": [{"name": n, "duration": round(d, 4)} for n, d in animations]}


def text(name, pos, size, font=26):
    return {"type": "Text", "name": name, "position": pos, "size": size, "text": "",
            "fontSize": font, "ComExtensionData": "%d*%d" % tuple(size)}


def button(name, pos, size, children=()):
    node = {"type": "Button", "name": name, "position": pos, "size": size,
            "children": [text("Text", [size[0] / 2, size[1] / 2], [size[0] - 10, 40])]}
    node["children"] += list(children)
    return node


def sprite(name, pos):
    return {"type": "Sprite", "name": name, "position": pos}


def slide_timeline(child, shown, hidden):
    """Frame 0 and 40 show the child at shown; frame 20 holds it hidden at hidden."""
    return {"duration": 40,
            "animations": [{"name": "hide", "start": 0, "end": 20},
                           {"name": "show", "start": 20, "end": 40}],
            "tracks": [{"node": child,
                        "visible": [{"frame": 0, "value": True}, {"frame": 20, "value": False},
                                    {"frame": 21, "value": True}],
                        "position": [{"frame": 0, "value": shown}, {"frame": 20, "value": hidden},
                                     {"frame": 40, "value": shown}]}]}


def popup_timeline(duration, opening, closing):
    return {"duration": duration,
            "animations": [{"name": "open", "start": 0, "end": opening},
                           {"name": "close", "start": closing[0], "end": closing[1]}],
            "tracks": [{"node": "panel",
                        "scale": [{"frame": 0, "value": 0.6}, {"frame": opening, "value": 1.0},
                                  {"frame": closing[0], "value": 1.0},
                                  {"frame": closing[1], "value": 0.2}]}]}


def guard():
    return {"type": "Node", "name": "touch_guard", "size": [720, 1280]}


def build_layout():
    bottom = {"type": "Node", "name": "build_bottom", "children": [
        {"type": "Node", "name": "coin_panel", "position": [360, 40], "children": [
            button("btn_back", [-250, 0], [140, 60]),
            button("btn_build_area", [200, 0], [200, 60], [
                {"type": "Node", "name": "badge", "position": [190, 50], "size": [40, 40],
                 "children": [text("Text", [20, 20], [40, 30], 24)]}])]}]}
    styles = [button("style_btn%d" % k, [-160 + 160 * k, 0], [120, 120],
                     [sprite("style_mark", [60, 60]), sprite("journey_die", [60, 60])])
              for k in range(3)]
    style_panel = {"type": "Node", "name": "build_styles", "children": [
        {"type": "Node", "name": "coin_panel", "position": [360, 640], "children": styles + [
            button("btn_confirm", [-90, -160], [160, 80]),
            button("btn_confirm_b", [90, -160], [160, 80])]}]}
    top = {"type": "Node", "name": "build_top", "children": [
        {"type": "Node", "name": "top_bar", "position": [360, 1220], "children": [
            {"type": "ProjectNode", "name": "home_villa_stars", "file": "lead/hud/villa_stars.csb",
             "position": [100, -30]}]}]}
    root = {"type": "Node", "name": "surf_serialize", "size": [720, 1280], "children": [
        {"type": "Node", "name": "build_backdrop", "position": [360, 0]},
        {"type": "Node", "name": "build_stage"}, bottom, style_panel, top]}
    write_json("kitchen/surf_serialize.csb",
               {"root": root, "timeline": {"duration": 1,
                                           "animations": [{"name": "idle", "start": 0, "end": 0}]}})
    write_json("kitchen/build_bottom.csb",
               {"root": {"type": "Node", "name": "build_bottom"},
                "timeline": slide_timeline("coin_panel", [360, 40], [360, -200])})
    write_json("kitchen/build_styles.csb",
               {"root": {"type": "Node", "name": "build_styles"},
                "timeline": slide_timeline("coin_panel", [360, 640], [360, -300])})
    write_json("kitchen/build_top.csb",
               {"root": {"type": "Node", "name": "build_top"},
                "timeline": slide_timeline("top_bar", [360, 1220], [360, 1480])})


def select_popup():
    offers = [{"type": "Node", "name": "level_%d" % k, "position": [0, 180 - 190 * k],
               "children": [text("Text", [-120, 50], [200, 36]),
                            button("btn_build", [150, 0], [180, 90]),
                            sprite("journey_die", [-150, 0])]} for k in range(3)]
    content = {"type": "Node", "name": "content", "children": offers + [
        {"type": "Node", "name": "title", "position": [0, 420],
         "children": [text("Text", [0, 0], [400, 50], 34)]},
        {"type": "Node", "name": "build_progress", "position": [0, 330], "children": [
            {"type": "LoadingBar", "name": "bar", "position": [-150, 0], "size": [300, 24],
             "percent": 0},
            text("progress_text", [0, 0], [140, 30], 24)]},
        button("btn_close", [260, 420], [70, 70])]}
    root = {"type": "Node", "name": "build_select", "size": [720, 1280], "children": [
        guard(), {"type": "Node", "name": "panel", "position": [360, 640], "children": [content]}]}
    write_json("kitchen/build_select.csb", {"root": root, "timeline": popup_timeline(100, 20, (80, 100))})


def not_enough_popup():
    content = {"type": "Node", "name": "content", "children": [
        {"type": "Node", "name": "title", "position": [0, 200],
         "children": [text("Text", [0, 0], [400, 50], 34)]},
        text("message", [0, 60], [420, 120]),
        button("btn_ok", [0, -120], [260, 100]),
        button("btn_close", [230, 200], [70, 70])]}
    root = {"type": "Node", "name": "build_not_enough", "size": [720, 1280], "children": [
        guard(), {"type": "Node", "name": "panel", "position": [360, 640], "children": [content]}]}
    write_json("kitchen/build_not_enough.csb",
               {"root": root, "timeline": popup_timeline(100, 20, (80, 100))})


def reward_popup():
    slots = [{"type": "Node", "name": "reward_slot_%d" % i,
              "position": [-240 + 160 * (i % 4), 100 - 180 * (i // 4)]} for i in range(8)]
    panel = {"type": "Node", "name": "panel", "position": [360, 640],
             "children": slots + [text("description", [0, 300], [500, 80], 30)]}
    root = {"type": "Node", "name": "build_reward", "size": [720, 1280], "children": [
        guard(), panel, button("btn_claim", [360, 280], [260, 100])]}
    write_json("kitchen/build_reward.csb", {"root": root, "timeline": popup_timeline(200, 20, (180, 200))})


def skeletons():
    for area, count in enumerate(AREA_ITEMS):
        for item in range(count):
            name = "%s/Abuild_%d" % (ITEM_FOLDERS[area], item + 1)
            # Build animations differ a little from item to item, as the drawn ones do.
            builds = [("ani_%d" % k, 1.2 + 0.1 * ((item + k) % 5) + 0.2 * area) for k in (1, 2, 3)]
            stops = [("ani_%d_stop" % k, 2.0) for k in (1, 2, 3)]
            lights = [("select_light_%d" % k, 1.0) for k in (1, 2, 3)]
            write_json(name + ".skel", skeleton(builds + stops + lights))
            write(name + ".atlas", "Abuild_%d.png\n" % (item + 1))
            write_json("%s/sta_%d.skel" % (MARKER_FOLDERS[area], item + 1),
                       skeleton([("star_style_%d" % k, 0.8) for k in (1, 2, 3)]))
        write(MARKER_FOLDERS[area] + "/select_star.atlas", "select_star.png\n")
    for item in SMOKE_ITEMS:
        write_json("fox_follow/fox_argument/AbuildSmoke_%d.skel" % (item + 1),
                   skeleton([("smoke_%d" % k, 1.1) for k in (1, 2, 3)]))
    write("fox_follow/fox_argument/AbuildSmoke.atlas", "AbuildSmoke.png\n")
    write_json("fox_follow/fox_explicit/Area_complete.skel", skeleton([("Area_complete", 4.0)]))
    write("fox_follow/fox_explicit/Area_complete.atlas", "Area_complete.png\n")


def media():
    write("kitchen/allocator/inva_robot.jpg", png(4, 4))
    write("kitchen/allocator/inva_telegraph.jpg", png(4, 4))
    write("kitchen/allocator.png", png(4, 4))
    for sound in SOUNDS:
        write("wonderful/%s.ogg" % sound, b"")
    for path, seconds in PARTICLES.items():
        write_json(path, {"duration": seconds})


if __name__ == "__main__":
    build_layout()
    select_popup()
    not_enough_popup()
    reward_popup()
    skeletons()
    media()
